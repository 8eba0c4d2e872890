#include "app/ScreenCatalogue.h"

#include "account/screens/AccountScreens.h"
#include "app/TendrilViewController.h"
#include "calendar/screens/CalendarScreens.h"
#include "shared/routes/AppRoutes.h"
#include "social/screens/SocialScreens.h"

namespace tendril {

void registerAllScreens(ScreenRegistry& registry) {
    registry.add<RootTabsRoute>(
        [](const RootTabsRoute&) { return std::make_shared<TendrilViewController>(); });
    registerAccountScreens(registry);
    registerCalendarScreens(registry);
    registerSocialScreens(registry);
}

} // namespace tendril
