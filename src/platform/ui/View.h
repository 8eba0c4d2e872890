#pragma once

#include "platform/ui/Animation.h"
#include "platform/ui/Color.h"
#include "platform/ui/Geometry.h"
#include "platform/ui/Responder.h"

#include <map>
#include <memory>
#include <string>
#include <vector>

namespace tendril::platform {

class GestureRecognizer;
class ViewController;
class Window;

enum class ContentMode {
    ScaleToFill,
    ScaleAspectFit,
    ScaleAspectFill,
    Redraw,
    Center,
    Top,
    Bottom,
    Left,
    Right,
    TopLeft,
    TopRight,
    BottomLeft,
    BottomRight
};

// Which edges and sizes follow the superview when its size changes.
namespace Autoresizing {
constexpr unsigned None = 0;
constexpr unsigned FlexibleLeftMargin = 1;
constexpr unsigned FlexibleWidth = 2;
constexpr unsigned FlexibleRightMargin = 4;
constexpr unsigned FlexibleTopMargin = 8;
constexpr unsigned FlexibleHeight = 16;
constexpr unsigned FlexibleBottomMargin = 32;
} // namespace Autoresizing

// A rectangle on screen with a tree of subviews, the phone's view model. Views are shared:
// the superview holds its subviews, a subview knows its superview without owning it. Create
// them with std::make_shared; a view must be owned by a shared_ptr before it joins a tree
// (a view may add parts to itself in its constructor).
//
// Geometry: `center` and `bounds` are stored, `frame` is derived (and undefined, as on the
// phone, while a non-identity transform is set). Changes made inside an Animation are
// recorded as tracks, so the presentation values move over time while the model values
// are final at once.
//
// Main thread only.
class View : public Responder, public std::enable_shared_from_this<View> {
public:
    View();
    explicit View(Rect frame);
    ~View() override;
    View(const View&) = delete;
    View& operator=(const View&) = delete;

    virtual const char* className() const { return "View"; }
    // The text a person reads on the view (a label's text, a button's title); empty when none.
    virtual std::string displayedText() const { return {}; }

    // Geometry
    Rect frame() const;
    virtual void setFrame(Rect frame);
    Rect bounds() const { return bounds_; }
    virtual void setBounds(Rect bounds);
    Point center() const { return center_; }
    void setCenter(Point center);
    AffineTransform transform() const { return transform_; }
    void setTransform(AffineTransform transform);

    // Appearance
    int tag() const { return tag_; }
    void setTag(int tag) { tag_ = tag; }
    bool isHidden() const { return hidden_; }
    void setHidden(bool hidden);
    double alpha() const { return alpha_; }
    void setAlpha(double alpha);
    Color backgroundColor() const { return backgroundColor_; }
    void setBackgroundColor(Color color) { backgroundColor_ = color; }
    bool isOpaque() const { return opaque_; }
    void setOpaque(bool opaque) { opaque_ = opaque; }
    bool clipsToBounds() const { return clipsToBounds_; }
    void setClipsToBounds(bool clips) { clipsToBounds_ = clips; }
    double cornerRadius() const { return cornerRadius_; }
    void setCornerRadius(double radius) { cornerRadius_ = radius; }
    double borderWidth() const { return borderWidth_; }
    void setBorderWidth(double width) { borderWidth_ = width; }
    Color borderColor() const { return borderColor_; }
    void setBorderColor(Color color) { borderColor_ = color; }
    ContentMode contentMode() const { return contentMode_; }
    void setContentMode(ContentMode mode) { contentMode_ = mode; }
    bool isUserInteractionEnabled() const { return userInteractionEnabled_; }
    void setUserInteractionEnabled(bool enabled) { userInteractionEnabled_ = enabled; }
    unsigned autoresizingMask() const { return autoresizingMask_; }
    void setAutoresizingMask(unsigned mask) { autoresizingMask_ = mask; }
    bool autoresizesSubviews() const { return autoresizesSubviews_; }
    void setAutoresizesSubviews(bool resizes) { autoresizesSubviews_ = resizes; }

    // What the renderer draws now: the model values moved along their running animations.
    Rect presentationFrame() const;
    Rect presentationBounds() const;
    double presentationAlpha() const;
    AffineTransform presentationTransform() const;
    bool hasRunningAnimations() const;

    // The tree
    View* superview() const { return superview_; }
    std::shared_ptr<View> superviewShared() const {
        return superview_ ? superview_->shared_from_this() : nullptr;
    }
    const std::vector<std::shared_ptr<View>>& subviews() const { return subviews_; }
    Window* window() const;
    void addSubview(const std::shared_ptr<View>& view);
    void insertSubview(const std::shared_ptr<View>& view, std::size_t index);
    void insertSubviewBelow(const std::shared_ptr<View>& view, const View* sibling);
    void insertSubviewAbove(const std::shared_ptr<View>& view, const View* sibling);
    void bringSubviewToFront(const View* view);
    void sendSubviewToBack(const View* view);
    void removeFromSuperview();
    bool isDescendantOf(const View* view) const;
    // Navigation changes hold the views they move: a held view that is removed from its
    // superview before the change ends (a screen removing its own view while the next one
    // slides in) stays drawn where it was, below its former siblings, until the hold is
    // released. Meanwhile it is out of the tree: no window, no touches, not found by tag.
    void holdOnScreenWhileMoving() { heldOnScreen_ = true; }
    void releaseHold();
    // The views this view keeps drawing after they left it (see above).
    const std::vector<std::shared_ptr<View>>& departingViews() const { return departing_; }
    // The view that still draws this one after it left (null when none).
    View* departedFrom() const { return departedFrom_.lock().get(); }
    // This view when its tag matches, else the first match depth-first through subviews.
    View* viewWithTag(int tag);
    std::shared_ptr<View> viewWithTagShared(int tag);

    // Layout: setNeedsLayout marks the view; the window lays out marked views on the next
    // turn of the run loop, or at once through layoutIfNeeded.
    void setNeedsLayout();
    void layoutIfNeeded();
    bool needsLayout() const { return needsLayout_; }
    virtual void layoutSubviews() {}
    virtual Size sizeThatFits(Size size) const {
        return size.width == 0 && size.height == 0 ? bounds_.size : size;
    }
    void sizeToFit();

    // Coordinates. With `to`/`from` null the point is in window (root) coordinates.
    Point convertPointTo(Point point, const View* to) const;
    Point convertPointFrom(Point point, const View* from) const;
    Rect convertRectTo(Rect rect, const View* to) const;
    Point pointFromSuperview(Point point) const;
    Point pointToSuperview(Point point) const;

    // The deepest visible, interactive view under `point` (in this view's coordinates).
    // Hidden views, views with alpha below 0.01 and views that ignore touches are passed
    // over with their subtrees; points outside a view never reach its subviews.
    virtual std::shared_ptr<View> hitTest(Point point);
    virtual bool pointInside(Point point) const;

    // Gestures
    void addGestureRecognizer(const std::shared_ptr<GestureRecognizer>& recognizer);
    void removeGestureRecognizer(const GestureRecognizer* recognizer);
    const std::vector<std::shared_ptr<GestureRecognizer>>& gestureRecognizers() const { return gestures_; }

    // The responder chain and first responder.
    Responder* nextResponder() const override;
    virtual bool canBecomeFirstResponder() const { return false; }
    bool becomeFirstResponder();
    bool resignFirstResponder();
    bool isFirstResponder() const;
    // A first responder may refuse to let go (a text field whose delegate says no).
    virtual bool canResignFirstResponder() { return true; }
    // Text inputs bring up the keyboard while they are first responder.
    virtual bool wantsKeyboard() const { return false; }
    // Called by the window when the first responder changes.
    virtual void didBecomeFirstResponder() {}
    virtual void didResignFirstResponder() {}
    // Makes the first responder inside this view resign; answers whether one did.
    bool endEditing();
    void setOwnerController(ViewController* controller) { ownerController_ = controller; }
    ViewController* ownerController() const { return ownerController_; }

protected:
    enum class Animated { Center, Bounds, Alpha, Transform, Extra1, Extra2 };
    // Records a change of an animatable property (and its track when an animation is open).
    void recordChange(Animated property, const Animation::Values& from, const Animation::Values& to);
    Animation::Values presented(Animated property, const Animation::Values& model) const;

    virtual void didMoveToSuperview() {}
    virtual void willMoveToWindow(Window* /*window*/) {}
    virtual void didMoveToWindow() {}
    virtual void boundsSizeChanged(Size oldSize);

private:
    void attach(const std::shared_ptr<View>& view, std::size_t index);
    void notifyWindowChange(Window* from, Window* to);
    // Stops being drawn by the view it departed from.
    void leaveDepartures();
    void resizeSubviews(Size oldSize);

    // Plain pointer: the superview holds this view and clears the pointer when it goes, and
    // views may build their own parts in their constructors.
    View* superview_ = nullptr;
    std::vector<std::shared_ptr<View>> subviews_;
    std::vector<std::shared_ptr<GestureRecognizer>> gestures_;
    std::vector<std::shared_ptr<View>> departing_;
    std::weak_ptr<View> departedFrom_;
    std::map<Animated, std::shared_ptr<Animation::Track>> tracks_;
    ViewController* ownerController_ = nullptr;
    Point center_;
    Rect bounds_;
    AffineTransform transform_;
    Color backgroundColor_;
    Color borderColor_ = Color::black();
    double alpha_ = 1;
    double cornerRadius_ = 0;
    double borderWidth_ = 0;
    int tag_ = 0;
    unsigned autoresizingMask_ = Autoresizing::None;
    ContentMode contentMode_ = ContentMode::ScaleToFill;
    bool hidden_ = false;
    bool opaque_ = true;
    bool clipsToBounds_ = false;
    bool userInteractionEnabled_ = true;
    bool autoresizesSubviews_ = true;
    bool needsLayout_ = true;
    bool heldOnScreen_ = false;
};

} // namespace tendril::platform
