#pragma once

#include "platform/ui/View.h"

namespace tendril {

// Takes every subview out of `view`, last first.
inline void removeAllSubviews(platform::View& view) {
    while (!view.subviews().empty()) {
        auto last = view.subviews().back();
        last->removeFromSuperview();
    }
}

} // namespace tendril
