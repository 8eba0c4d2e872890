#pragma once

#include "platform/foundation/RunLoop.h"
#include "platform/ui/GestureRecognizer.h"

namespace tendril::platform {

// A finger held still for `minimumPressDuration` seconds (run loop clock). Reports Began
// when the time is up, Changed as the finger moves and Ended when it lifts.
class LongPressGestureRecognizer : public GestureRecognizer {
public:
    ~LongPressGestureRecognizer() override;

    double minimumPressDuration = 0.5;
    double allowableMovement = 10;

    void reset() override;

protected:
    void touchBegan(const Touch& touch) override;
    void touchMoved(const Touch& touch) override;
    void touchEnded(const Touch& touch) override;
    void touchCancelled(const Touch& touch) override;

private:
    void cancelTimer();
    RunLoop::TimerId timer_ = 0;
};

} // namespace tendril::platform
