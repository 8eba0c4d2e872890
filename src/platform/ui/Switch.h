#pragma once

#include "platform/ui/Control.h"

namespace tendril::platform {

// An on/off switch, 94 × 27 as on the phone. A tap flips it and sends ValueChanged;
// setOn from code does not.
class Switch : public Control {
public:
    explicit Switch(Point origin = {});
    const char* className() const override { return "Switch"; }

    bool isOn() const { return on_; }
    void setOn(bool on, bool animated = false);
    void touchesEnded(const Touch& touch) override;

private:
    bool on_ = false;
};

} // namespace tendril::platform
