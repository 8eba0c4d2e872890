#pragma once

#include "platform/ui/GestureRecognizer.h"

namespace tendril::platform {

// A finger that moved more than 10 points: Began then, Changed while it moves, Ended
// when it lifts. Translation is in window coordinates from where the finger went down;
// velocity (points per second) comes from the last move.
class PanGestureRecognizer : public GestureRecognizer {
public:
    static constexpr double slop = 10;

    Point translation() const {
        return {lastLocation_.x - startLocation_.x, lastLocation_.y - startLocation_.y};
    }
    Point velocity() const { return velocity_; }
    Point startLocation() const { return startLocation_; }

protected:
    void touchBegan(const Touch& touch) override;
    void touchMoved(const Touch& touch) override;
    void touchEnded(const Touch& touch) override;

private:
    Point velocity_;
    double lastTime_ = 0;
};

} // namespace tendril::platform
