#pragma once

#include "platform/ui/Touch.h"

#include <functional>
#include <memory>

namespace tendril::platform {

class View;
class Window;

enum class GestureState { Possible, Began, Changed, Ended, Cancelled, Failed };

// Watches the touches that reach its view (or any view inside it) and calls `onAction`
// when it recognises its gesture. By default a recognised gesture cancels the touch in the
// view, as on the phone, so a tap recogniser over a button takes the tap away from it.
//
// The view holds its recognisers; a recogniser knows its view weakly. Main thread only.
class GestureRecognizer : public std::enable_shared_from_this<GestureRecognizer> {
public:
    virtual ~GestureRecognizer() = default;

    std::function<void(GestureRecognizer&)> onAction;

    View* view() const { return view_; }
    GestureState state() const { return state_; }
    bool isEnabled() const { return enabled_; }
    void setEnabled(bool enabled) { enabled_ = enabled; }
    bool cancelsTouchesInView() const { return cancelsTouchesInView_; }
    void setCancelsTouchesInView(bool cancels) { cancelsTouchesInView_ = cancels; }
    bool hasRecognized() const {
        return state_ == GestureState::Began || state_ == GestureState::Changed ||
               state_ == GestureState::Ended;
    }
    Point locationIn(const View& view) const;

    // Called by the window for each phase of the touch, and by the view when attached.
    void handleTouch(const Touch& touch, Window& window);
    virtual void reset();
    void attachTo(View* view) { view_ = view; }

protected:
    virtual void touchBegan(const Touch& touch) = 0;
    virtual void touchMoved(const Touch& touch) = 0;
    virtual void touchEnded(const Touch& touch) = 0;
    virtual void touchCancelled(const Touch& touch);
    // Moves to `state` and calls the action for the states that report.
    void transition(GestureState state);
    Window* window() const { return window_; }

    Point startLocation_;
    Point lastLocation_;

private:
    View* view_ = nullptr;
    Window* window_ = nullptr;
    GestureState state_ = GestureState::Possible;
    bool enabled_ = true;
    bool cancelsTouchesInView_ = true;
};

} // namespace tendril::platform
