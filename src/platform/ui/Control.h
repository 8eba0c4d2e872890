#pragma once

#include "platform/ui/View.h"

#include <functional>
#include <memory>
#include <vector>

namespace tendril::platform {

// Control events, combinable as a mask.
namespace ControlEvent {
constexpr unsigned TouchDown = 1 << 0;
constexpr unsigned TouchDragInside = 1 << 2;
constexpr unsigned TouchDragOutside = 1 << 3;
constexpr unsigned TouchUpInside = 1 << 6;
constexpr unsigned TouchUpOutside = 1 << 7;
constexpr unsigned TouchCancel = 1 << 8;
constexpr unsigned ValueChanged = 1 << 12;
constexpr unsigned EditingDidBegin = 1 << 16;
constexpr unsigned EditingChanged = 1 << 17;
constexpr unsigned EditingDidEnd = 1 << 18;
constexpr unsigned EditingDidEndOnExit = 1 << 19;
} // namespace ControlEvent

// Control states, combinable; Normal is the absence of the others.
namespace ControlState {
constexpr unsigned Normal = 0;
constexpr unsigned Highlighted = 1 << 0;
constexpr unsigned Disabled = 1 << 1;
constexpr unsigned Selected = 1 << 2;
} // namespace ControlState

// A view that turns touches into control events and sends them to its targets.
//
// Targets are weak: `addTarget(raw pointer, member)` keeps a plain pointer, so the target
// must remove itself (removeTarget) or outlive the control; `addTarget(weak_ptr, member)`
// skips a target that has gone. `onTap` and `onValueChanged` are the std::function form
// for our own code. The control keeps itself alive while it calls out, so a target may
// remove or drop the control from inside its action.
class Control : public View {
public:
    using View::View;
    const char* className() const override { return "Control"; }

    std::function<void()> onTouchDown;
    std::function<void()> onTap;
    std::function<void()> onValueChanged;

    template <typename Target>
    void addTarget(Target* target, void (Target::*action)(Control&), unsigned events) {
        actions_.push_back(
            {target, [target, action](Control& sender) { (target->*action)(sender); }, events});
    }
    template <typename Target> void addTarget(Target* target, void (Target::*action)(), unsigned events) {
        actions_.push_back({target, [target, action](Control&) { (target->*action)(); }, events});
    }
    template <typename Target>
    void addTarget(const std::weak_ptr<Target>& target, void (Target::*action)(Control&), unsigned events) {
        actions_.push_back({target.lock().get(),
                            [target, action](Control& sender) {
                                if (auto strong = target.lock()) ((*strong).*action)(sender);
                            },
                            events});
    }
    // Removes the actions of `target` for `events` (all events when ~0u).
    void removeTarget(const void* target, unsigned events = ~0u);
    std::size_t targetCount() const { return actions_.size(); }

    // Sends `events` to the targets registered for them, in registration order.
    void sendActions(unsigned events);

    bool isEnabled() const { return enabled_; }
    virtual void setEnabled(bool enabled);
    bool isSelected() const { return selected_; }
    virtual void setSelected(bool selected);
    bool isHighlighted() const { return highlighted_; }
    virtual void setHighlighted(bool highlighted);
    unsigned state() const;
    bool isTracking() const { return tracking_; }

    void touchesBegan(const Touch& touch) override;
    void touchesMoved(const Touch& touch) override;
    void touchesEnded(const Touch& touch) override;
    void touchesCancelled(const Touch& touch) override;

protected:
    virtual void stateChanged() {}
    // Touches count as inside within 70 points of the bounds, as a finger is wide.
    bool isTouchInside(const Touch& touch) const;

private:
    struct Action {
        const void* target;
        std::function<void(Control&)> invoke;
        unsigned events;
    };
    std::vector<Action> actions_;
    bool enabled_ = true;
    bool selected_ = false;
    bool highlighted_ = false;
    bool tracking_ = false;
};

} // namespace tendril::platform
