/*
 * Maps `BabyInfoRoute` to a factory that builds a new `BabyInfoViewController` each time; the
 * route's contents are ignored.
 */
#include "calendar/screens/CalendarScreens.h"

#include "calendar/screens/BabyInfoViewController.h"
#include "shared/routes/CalendarRoutes.h"

namespace tendril {

void registerCalendarScreens(ScreenRegistry& registry) {
    registry.add<BabyInfoRoute>(
        [](const BabyInfoRoute&) { return std::make_shared<BabyInfoViewController>(); });
}

} // namespace tendril
