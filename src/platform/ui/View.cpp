/*
 * Implements the view tree. Each view keeps a model center, bounds and transform and derives its
 * frame from them; each animatable change is recorded as a track, so presentation values can be
 * read mid-animation. Subviews are owned in back-to-front order, attach() is the one path for
 * inserting or moving a view, and a view removed while held on screen stays owned by its old
 * parent's departing list. Layout requests go to the window, points convert by walking superview
 * chains, and hit testing tries the front-most child first.
 */
#include "platform/ui/View.h"

#include "platform/ui/GestureRecognizer.h"
#include "platform/ui/ViewController.h"
#include "platform/ui/Window.h"

#include <algorithm>
#include <cassert>

namespace tendril::platform {

namespace {

// Each animatable property travels as six numbers; unused slots are zero, and a transform fills
// all six.
Animation::Values pack(Point p) { return {{p.x, p.y, 0, 0, 0, 0}}; }
Animation::Values pack(Rect r) { return {{r.origin.x, r.origin.y, r.size.width, r.size.height, 0, 0}}; }
Animation::Values pack(double value) { return {{value, 0, 0, 0, 0, 0}}; }
Animation::Values pack(const AffineTransform& t) { return {{t.a, t.b, t.c, t.d, t.tx, t.ty}}; }
Rect unpackRect(const Animation::Values& v) { return {v.v[0], v.v[1], v.v[2], v.v[3]}; }

// The frame is the axis-aligned box around the transformed bounds, placed about the center.
Rect frameOf(Point center, Rect bounds, const AffineTransform& transform) {
    Size size = bounds.size;
    if (transform.isIdentity())
        return {center.x - size.width / 2, center.y - size.height / 2, size.width, size.height};
    // Corners relative to the center are transformed and then boxed: a 20 by 10 view turned a
    // quarter turn gives a 10 by 20 frame around the same center.
    Point corners[4] = {{-size.width / 2, -size.height / 2},
                        {size.width / 2, -size.height / 2},
                        {-size.width / 2, size.height / 2},
                        {size.width / 2, size.height / 2}};
    // Sentinels that any real corner replaces.
    double minX = 1e300, minY = 1e300, maxX = -1e300, maxY = -1e300;
    for (auto corner : corners) {
        Point p = transform.apply(corner);
        minX = std::min(minX, p.x);
        minY = std::min(minY, p.y);
        maxX = std::max(maxX, p.x);
        maxY = std::max(maxY, p.y);
    }
    return {center.x + minX, center.y + minY, maxX - minX, maxY - minY};
}

} // namespace

View::View() = default;

// The bounds origin starts at zero: a frame of 10,20,100,50 gives center 60,45 and bounds
// 0,0,100,50.
View::View(Rect frame) {
    center_ = {frame.midX(), frame.midY()};
    bounds_ = {0, 0, frame.width(), frame.height()};
}

View::~View() {
    for (auto& child : subviews_) child->superview_ = nullptr;
}

Rect View::frame() const { return frameOf(center_, bounds_, transform_); }

// Keeps the current bounds origin and takes only the size; the rect's midpoint becomes the center,
// so with a non-identity transform frame() will not return this rect.
void View::setFrame(Rect frame) {
    setCenter({frame.midX(), frame.midY()});
    Rect bounds = bounds_;
    bounds.size = frame.size;
    setBounds(bounds);
}

void View::setBounds(Rect bounds) {
    // Equal bounds record nothing, and only a change of size triggers layout and autoresizing, so
    // moving the bounds origin does neither.
    if (bounds == bounds_) return;
    Size oldSize = bounds_.size;
    recordChange(Animated::Bounds, pack(bounds_), pack(bounds));
    bounds_ = bounds;
    if (oldSize != bounds.size) boundsSizeChanged(oldSize);
}

void View::boundsSizeChanged(Size oldSize) {
    setNeedsLayout();
    if (autoresizesSubviews_) resizeSubviews(oldSize);
}

void View::setCenter(Point center) {
    if (center == center_) return;
    recordChange(Animated::Center, pack(center_), pack(center));
    center_ = center;
}

void View::setTransform(AffineTransform transform) {
    if (transform == transform_) return;
    recordChange(Animated::Transform, pack(transform_), pack(transform));
    transform_ = transform;
}

// Unlike alpha, hiding is not recorded as an animation track.
void View::setHidden(bool hidden) {
    if (hidden == hidden_) return;
    hidden_ = hidden;
}

void View::setAlpha(double alpha) {
    // Clamped before the comparison, so setting 1.5 on a fully opaque view does nothing.
    alpha = std::clamp(alpha, 0.0, 1.0);
    if (alpha == alpha_) return;
    recordChange(Animated::Alpha, pack(alpha_), pack(alpha));
    alpha_ = alpha;
}

// Builds a track from the old model value, the value now shown and the new value; a track already
// running on the property is interrupted by the new one and removed, and a null result leaves no
// track.
void View::recordChange(Animated property, const Animation::Values& from, const Animation::Values& to) {
    auto existing = tracks_.find(property);
    // Read before the old track is removed, so a change mid-animation starts from where the view
    // is currently shown.
    Animation::Values shown = presented(property, from);
    auto track = Animation::trackFor(from, shown, to);
    if (existing != tracks_.end()) {
        Animation::interrupt(existing->second, track);
        tracks_.erase(existing);
    }
    if (track) tracks_[property] = std::move(track);
}

Animation::Values View::presented(Animated property, const Animation::Values& model) const {
    auto it = tracks_.find(property);
    if (it == tracks_.end()) return model;
    // While a track exists, the shown value comes from interpolation at the current time, not from
    // the model.
    return Animation::interpolate(*it->second, Animation::now());
}

Rect View::presentationBounds() const { return unpackRect(presented(Animated::Bounds, pack(bounds_))); }

Rect View::presentationFrame() const {
    auto c = presented(Animated::Center, pack(center_));
    return frameOf({c.v[0], c.v[1]}, presentationBounds(), presentationTransform());
}

double View::presentationAlpha() const { return presented(Animated::Alpha, pack(alpha_)).v[0]; }

AffineTransform View::presentationTransform() const {
    auto v = presented(Animated::Transform, pack(transform_)).v;
    return {v[0], v[1], v[2], v[3], v[4], v[5]};
}

// Compares each stored track's end time with now, so tracks that have run out do not count.
bool View::hasRunningAnimations() const {
    double now = Animation::now();
    return std::any_of(tracks_.begin(), tracks_.end(), [now](const auto& entry) {
        return now < entry.second->start + entry.second->duration;
    });
}

// The top of the chain counts only if it is a Window; a detached subtree gives null.
Window* View::window() const {
    const View* view = this;
    while (auto* parent = view->superview()) view = parent;
    return dynamic_cast<Window*>(const_cast<View*>(view));
}

void View::addSubview(const std::shared_ptr<View>& view) { attach(view, subviews_.size()); }

void View::insertSubview(const std::shared_ptr<View>& view, std::size_t index) { attach(view, index); }

// When the sibling is not found, the view goes to the front-most end.
void View::insertSubviewBelow(const std::shared_ptr<View>& view, const View* sibling) {
    auto it =
        std::find_if(subviews_.begin(), subviews_.end(), [&](const auto& v) { return v.get() == sibling; });
    std::size_t index =
        it == subviews_.end() ? subviews_.size() : static_cast<std::size_t>(it - subviews_.begin());
    // If the view already sits earlier in this list, erasing it first shifts the target down by
    // one: with A,B,C, moving A below C gives index 1 and the order B,A,C.
    if (view->superview() == this) {
        auto own = std::find(subviews_.begin(), subviews_.end(), view);
        if (own < it) --index;
    }
    attach(view, index);
}

void View::insertSubviewAbove(const std::shared_ptr<View>& view, const View* sibling) {
    auto it =
        std::find_if(subviews_.begin(), subviews_.end(), [&](const auto& v) { return v.get() == sibling; });
    std::size_t index =
        it == subviews_.end() ? subviews_.size() : static_cast<std::size_t>(it - subviews_.begin()) + 1;
    if (view->superview() == this) {
        auto own = std::find(subviews_.begin(), subviews_.end(), view);
        if (own < it) --index;
    }
    attach(view, index);
}

// Keeps the view alive, drops it from any departing list, removes it from its old parent, inserts
// it at a clamped index, then sends the superview and window notifications and marks both views
// for layout.
void View::attach(const std::shared_ptr<View>& view, std::size_t index) {
    assert(view && view.get() != this && !isDescendantOf(view.get()));
    // A null view, this view or one of its ancestors is ignored, since adding an ancestor would
    // make a cycle.
    if (!view || view.get() == this || isDescendantOf(view.get())) return;
    // Holds a reference while the view is erased from its old list, which may have been its only
    // owner.
    auto keep = view;
    view->leaveDepartures();
    // Taken before reparenting, so window notifications go out only when the window actually
    // changes.
    Window* oldWindow = view->window();
    if (view->superview() == this) {
        subviews_.erase(std::find(subviews_.begin(), subviews_.end(), view));
    } else if (auto* parent = view->superview()) {
        parent->subviews_.erase(std::find(parent->subviews_.begin(), parent->subviews_.end(), view));
        parent->setNeedsLayout();
    }
    // An index past the end puts the view in front.
    index = std::min(index, subviews_.size());
    subviews_.insert(subviews_.begin() + static_cast<std::ptrdiff_t>(index), view);
    view->superview_ = this;
    view->didMoveToSuperview();
    Window* newWindow = window();
    if (oldWindow != newWindow) view->notifyWindowChange(oldWindow, newWindow);
    view->setNeedsLayout();
    setNeedsLayout();
}

void View::bringSubviewToFront(const View* view) {
    auto it =
        std::find_if(subviews_.begin(), subviews_.end(), [&](const auto& v) { return v.get() == view; });
    // Rotation moves the view to the end, the front-most slot, keeping the others in order.
    if (it != subviews_.end()) std::rotate(it, it + 1, subviews_.end());
}

void View::sendSubviewToBack(const View* view) {
    auto it =
        std::find_if(subviews_.begin(), subviews_.end(), [&](const auto& v) { return v.get() == view; });
    // Moves the view to index 0, the back, keeping the others in order.
    if (it != subviews_.end()) std::rotate(subviews_.begin(), it, it + 1);
}

void View::removeFromSuperview() {
    if (!superview_) return;
    // Parent and this are both held, so neither is destroyed while being erased and notified.
    auto parent = superview_->shared_from_this();
    auto keep = shared_from_this();
    Window* oldWindow = window();
    if (oldWindow) {
        // A view leaving the window cannot keep the keyboard, whatever its delegate says.
        auto* responder = oldWindow->firstResponder();
        // If the delegate refuses to end editing, the window drops its first responder without
        // asking again.
        if (responder && responder->isDescendantOf(this) && !endEditing()) oldWindow->dropFirstResponder();
    }
    auto& siblings = parent->subviews_;
    siblings.erase(std::find(siblings.begin(), siblings.end(), keep));
    superview_ = nullptr;
    // A view held on screen stays owned by the old parent's departing list until releaseHold or a
    // later attach removes it.
    if (heldOnScreen_) {
        parent->departing_.push_back(keep);
        departedFrom_ = parent;
    }
    parent->setNeedsLayout();
    didMoveToSuperview();
    if (oldWindow) notifyWindowChange(oldWindow, nullptr);
}

void View::releaseHold() {
    heldOnScreen_ = false;
    leaveDepartures();
}

void View::leaveDepartures() {
    // Reset first, so a second call finds nothing to do.
    auto holder = departedFrom_.lock();
    departedFrom_.reset();
    if (!holder) return;
    auto& departing = holder->departing_;
    auto it =
        std::find_if(departing.begin(), departing.end(), [this](const auto& v) { return v.get() == this; });
    if (it == departing.end()) return;
    // The holder's entry may be the last owner: let go of it only when this function ends.
    auto keep = std::move(*it);
    departing.erase(it);
}

void View::notifyWindowChange(Window* from, Window* to) {
    (void)from;
    willMoveToWindow(to);
    // Iterates a copy, so changes to subviews during the callbacks do not disturb the loop.
    auto children = subviews_;
    for (auto& child : children) child->notifyWindowChange(from, to);
    didMoveToWindow();
}

// A view counts as its own descendant.
bool View::isDescendantOf(const View* view) const {
    for (const View* v = this; v; v = v->superview())
        if (v == view) return true;
    return false;
}

// Depth-first, checking each view before its children in back-to-front order; the first match
// wins.
View* View::viewWithTag(int tag) {
    if (tag_ == tag) return this;
    for (auto& child : subviews_)
        if (auto* found = child->viewWithTag(tag)) return found;
    return nullptr;
}

std::shared_ptr<View> View::viewWithTagShared(int tag) {
    auto* found = viewWithTag(tag);
    return found ? found->shared_from_this() : nullptr;
}

void View::setNeedsLayout() {
    needsLayout_ = true;
    // Outside a window only the flag is set; the view is laid out when a layoutIfNeeded pass
    // reaches it.
    if (auto* w = window()) w->scheduleLayout();
}

void View::layoutIfNeeded() {
    if (needsLayout_) {
        // Cleared before layoutSubviews, so a layout that asks for layout again on this view
        // leaves the flag set for the next pass.
        needsLayout_ = false;
        auto keep = shared_from_this();
        layoutSubviews();
    }
    // Iterates a copy, since layout may add or remove subviews.
    auto children = subviews_;
    for (auto& child : children) child->layoutIfNeeded();
}

void View::sizeToFit() {
    Size fitted = sizeThatFits(bounds_.size);
    Rect f = frame();
    setFrame({f.origin, fitted});
}

// Splits each change of size among a child's flexible parts in proportion to their old sizes, or
// evenly when those sum to zero: width growing by 30 with flexible left margin 10 and width 50
// gives the left 5 and the width 25.
void View::resizeSubviews(Size oldSize) {
    double dw = bounds_.size.width - oldSize.width;
    double dh = bounds_.size.height - oldSize.height;
    for (auto& child : subviews_) {
        unsigned mask = child->autoresizingMask_;
        if (mask == Autoresizing::None) continue;
        Rect f = child->frame();
        auto share = [](double delta, bool first, bool middle, bool last, double a, double b, double c) {
            double total = (first ? a : 0) + (middle ? b : 0) + (last ? c : 0);
            int parts = int(first) + int(middle) + int(last);
            std::array<double, 3> out{0, 0, 0};
            if (parts == 0) return out;
            double pieces[3] = {a, b, c};
            bool flexible[3] = {first, middle, last};
            for (int i = 0; i < 3; ++i) {
                if (!flexible[i]) continue;
                out[static_cast<std::size_t>(i)] = total > 0 ? delta * pieces[i] / total : delta / parts;
            }
            return out;
        };
        auto h = share(dw, mask & Autoresizing::FlexibleLeftMargin, mask & Autoresizing::FlexibleWidth,
                       mask & Autoresizing::FlexibleRightMargin, f.x(), f.width(), oldSize.width - f.maxX());
        auto v =
            share(dh, mask & Autoresizing::FlexibleTopMargin, mask & Autoresizing::FlexibleHeight,
                  mask & Autoresizing::FlexibleBottomMargin, f.y(), f.height(), oldSize.height - f.maxY());
        // The first share moves the origin and the middle share grows the size; the last share
        // stays in the margin.
        child->setFrame({f.x() + h[0], f.y() + v[0], f.width() + h[1], f.height() + v[1]});
    }
}

// Undoes the center offset and the transform, then shifts to the bounds origin: with identity
// transform, center 60,45 and bounds 0,0,100,50, the point 60,45 maps to 50,25.
Point View::pointFromSuperview(Point p) const {
    Point relative = transform_.inverted().apply(p - center_);
    return {relative.x + bounds_.origin.x + bounds_.size.width / 2,
            relative.y + bounds_.origin.y + bounds_.size.height / 2};
}

Point View::pointToSuperview(Point p) const {
    Point relative{p.x - bounds_.origin.x - bounds_.size.width / 2,
                   p.y - bounds_.origin.y - bounds_.size.height / 2};
    return transform_.apply(relative) + center_;
}

Point View::convertPointTo(Point point, const View* to) const {
    // Converts one level at a time up to the root, whose own transform is not applied; a null
    // target leaves the point in the root's coordinates.
    for (const View* v = this; v && v->superview(); v = v->superview()) point = v->pointToSuperview(point);
    return to ? to->convertPointFrom(point, nullptr) : point;
}

Point View::convertPointFrom(Point point, const View* from) const {
    if (from) point = from->convertPointTo(point, nullptr);
    std::vector<const View*> chain;
    // Collects the chain below the root, then applies it from the top down.
    for (const View* v = this; v && v->superview(); v = v->superview()) chain.push_back(v);
    for (auto it = chain.rbegin(); it != chain.rend(); ++it) point = (*it)->pointFromSuperview(point);
    return point;
}

Rect View::convertRectTo(Rect rect, const View* to) const {
    Point a = convertPointTo(rect.origin, to);
    Point b = convertPointTo({rect.maxX(), rect.maxY()}, to);
    // min and abs keep the width and height non-negative when the conversion flips an axis.
    return {std::min(a.x, b.x), std::min(a.y, b.y), std::abs(b.x - a.x), std::abs(b.y - a.y)};
}

bool View::pointInside(Point point) const { return bounds_.contains(point); }

std::shared_ptr<View> View::hitTest(Point point) {
    // Hidden, non-interactive or nearly transparent views (alpha below 0.01) and their whole
    // subtrees take no touches.
    if (hidden_ || !userInteractionEnabled_ || alpha_ < 0.01) return nullptr;
    if (!pointInside(point)) return nullptr;
    auto children = subviews_;
    // Front-most child first, with the point converted into each child's space; this view is the
    // hit only when no child is.
    for (auto it = children.rbegin(); it != children.rend(); ++it) {
        if (auto hit = (*it)->hitTest((*it)->pointFromSuperview(point))) return hit;
    }
    return shared_from_this();
}

void View::addGestureRecognizer(const std::shared_ptr<GestureRecognizer>& recognizer) {
    // A recognizer belongs to one view at a time, so it is first taken from its previous view.
    if (auto* old = recognizer->view()) old->removeGestureRecognizer(recognizer.get());
    gestures_.push_back(recognizer);
    recognizer->attachTo(this);
}

void View::removeGestureRecognizer(const GestureRecognizer* recognizer) {
    auto it = std::find_if(gestures_.begin(), gestures_.end(),
                           [&](const auto& g) { return g.get() == recognizer; });
    if (it == gestures_.end()) return;
    (*it)->attachTo(nullptr);
    gestures_.erase(it);
}

Responder* View::nextResponder() const {
    // A view owned by a controller passes events to the controller instead of its superview.
    if (ownerController_) return ownerController_;
    return superview();
}

bool View::becomeFirstResponder() {
    if (!canBecomeFirstResponder()) return false;
    auto* w = window();
    if (!w) return false;
    // Only a view inside a window can become first responder; the window makes the final decision.
    return w->makeFirstResponder(this);
}

bool View::resignFirstResponder() {
    auto* w = window();
    if (!w || w->firstResponder() != this) return false;
    return w->makeFirstResponder(nullptr);
}

bool View::isFirstResponder() const {
    auto* w = window();
    return w && w->firstResponder() == this;
}

bool View::endEditing() {
    auto* w = window();
    if (!w) return false;
    auto* responder = w->firstResponder();
    // Succeeds only when the first responder lies in this subtree and agrees to resign.
    if (!responder || !responder->isDescendantOf(this)) return false;
    return responder->resignFirstResponder();
}

// Touch locations are kept in window coordinates and converted down the view's chain.
Point Touch::locationIn(const View& view) const { return view.convertPointFrom(windowLocation, nullptr); }
Point Touch::previousLocationIn(const View& view) const {
    return view.convertPointFrom(previousWindowLocation, nullptr);
}

} // namespace tendril::platform
