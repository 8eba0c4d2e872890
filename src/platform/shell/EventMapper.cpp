/*
 * Routes one shell event at a time into the window. Pointer events become a single touch, tracked
 * by pointerDown_. The wheel and arrow keys move the nearest scroll-enabled scroll view under the
 * last pointer position. Text and editing keys go to the first responder when it is a text input.
 * Every pointer and wheel event updates pointer_, so keys can find a scroll view without the
 * pointer moving.
 */
#include "platform/shell/EventMapper.h"

#include "platform/ui/ScrollView.h"
#include "platform/ui/TextInput.h"
#include "platform/ui/Window.h"

#include <algorithm>

namespace tendril::platform {

bool EventMapper::handle(const ShellEvent& event) {
    using Kind = ShellEvent::Kind;
    switch (event.kind) {
    case Kind::PointerDown:
        pointer_ = event.point;
        // A second down with no up between them is delivered as a move, so the tree never gets two
        // touchBegan calls for one finger.
        if (pointerDown_)
            window_.touchMoved(event.point);
        else
            window_.touchBegan(event.point);
        pointerDown_ = true;
        return true;
    case Kind::PointerMove:
        pointer_ = event.point;
        // Moves without a press are not delivered.
        if (!pointerDown_) return false;
        window_.touchMoved(event.point);
        return true;
    case Kind::PointerUp:
        pointer_ = event.point;
        if (!pointerDown_) return false;
        pointerDown_ = false;
        window_.touchEnded(event.point);
        return true;
    case Kind::Wheel: {
        pointer_ = event.point;
        ScrollView* view = scrollViewAt(event.point);
        if (!view) return false;
        if (event.control) {
            // A view with an empty zoom range declines the wheel, so nothing is reported as
            // changed.
            if (view->maximumZoomScale() <= view->minimumZoomScale()) return false;
            // Only the sign of dy counts. A dy of -40 or 0 pinches by 1.1, and a dy of 40 pinches
            // by about 0.909.
            double steps = -event.dy / arrowStep;
            view->pinch(steps >= 0 ? wheelZoomStep : 1 / wheelZoomStep);
            return true;
        }
        return scroll(*view, event.dx, event.dy);
    }
    case Kind::Text:
        if (auto* input = dynamic_cast<TextInput*>(window_.firstResponder())) {
            input->insertText(event.text);
            return true;
        }
        return false;
    case Kind::Key: return handleKey(event.key);
    case Kind::Redraw: return true;
    case Kind::Quit: return false;
    }
    return false;
}

bool EventMapper::handleKey(ShellKey key) {
    auto* input = dynamic_cast<TextInput*>(window_.firstResponder());
    if (input) {
        switch (key) {
        case ShellKey::Return: input->returnKeyPressed(); return true;
        case ShellKey::Backspace: input->deleteBackward(); return true;
        case ShellKey::Escape: return window_.endEditing();
        default: return false; // the inputs keep their caret at the end
        }
    }
    ScrollView* view = scrollViewAt(pointer_);
    if (!view) return false;
    // With paging on, left and right move a whole page width; up and down always move 40 points.
    double page = view->isPagingEnabled() ? view->bounds().width() : arrowStep;
    switch (key) {
    case ShellKey::Up: return scroll(*view, 0, -arrowStep);
    case ShellKey::Down: return scroll(*view, 0, arrowStep);
    case ShellKey::Left: return scroll(*view, -page, 0);
    case ShellKey::Right: return scroll(*view, page, 0);
    default: return false;
    }
}

ScrollView* EventMapper::scrollViewAt(Point point) const {
    auto hit = window_.hitTest(point);
    // Walks from the hit view up through its superviews, so input over any subview reaches the
    // nearest enclosing scroll view that has scrolling enabled.
    for (View* view = hit.get(); view != nullptr; view = view->superview()) {
        auto* scroll = dynamic_cast<ScrollView*>(view);
        if (scroll && scroll->isScrollEnabled()) return scroll;
    }
    return nullptr;
}

bool EventMapper::scroll(ScrollView& view, double dx, double dy) {
    Point min = view.minimumContentOffset(), max = view.maximumContentOffset();
    Point from = view.contentOffset();
    // Taking the max keeps clamp's range valid when the content is smaller than the view. For
    // example, with min.y 0 and max.y -20 the offset clamps to 0.
    Point to{std::clamp(from.x + dx, min.x, std::max(min.x, max.x)),
             std::clamp(from.y + dy, min.y, std::max(min.y, max.y))};
    // An offset already held at its edge answers false.
    if (to == from) return false;
    view.setContentOffset(to);
    return true;
}

} // namespace tendril::platform
