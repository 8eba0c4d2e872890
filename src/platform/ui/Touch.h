#pragma once

#include "platform/ui/Geometry.h"

#include <memory>

namespace tendril::platform {

class View;
class Window;

enum class TouchPhase { Began, Moved, Stationary, Ended, Cancelled };

// One finger on the screen. Locations are kept in window coordinates; ask a view for its
// own with locationIn(view).
struct Touch {
    Point windowLocation;
    Point previousWindowLocation;
    TouchPhase phase = TouchPhase::Began;
    int tapCount = 1;
    double timestamp = 0;
    std::weak_ptr<View> view;

    Point locationIn(const View& view) const;
    Point previousLocationIn(const View& view) const;
};

} // namespace tendril::platform
