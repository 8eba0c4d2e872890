#pragma once

#include "platform/ui/GestureRecognizer.h"

namespace tendril::platform {

// A single tap: the finger lifts within 10 points of where it went down.
class TapGestureRecognizer : public GestureRecognizer {
public:
    static constexpr double allowableMovement = 10;

protected:
    void touchBegan(const Touch&) override {}
    void touchMoved(const Touch& touch) override;
    void touchEnded(const Touch& touch) override;
};

} // namespace tendril::platform
