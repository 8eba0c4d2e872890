/*
 * Fills the screen registry at start-up. The root tab route is registered here and makes a new
 * TendrilViewController each time it is built. After it, each screen library adds its own routes
 * in turn to the same registry.
 */
#include "app/ScreenCatalogue.h"

#include "account/screens/AccountScreens.h"
#include "app/TendrilViewController.h"
#include "browse/screens/BrowseScreens.h"
#include "calendar/screens/CalendarScreens.h"
#include "detail/screens/DetailScreens.h"
#include "shared/routes/AppRoutes.h"
#include "social/screens/SocialScreens.h"
#include "upload/screens/UploadScreens.h"

namespace tendril {

void registerAllScreens(ScreenRegistry& registry) {
    registry.add<RootTabsRoute>(
        [](const RootTabsRoute&) { return std::make_shared<TendrilViewController>(); });
    registerAccountScreens(registry);
    registerBrowseScreens(registry);
    registerCalendarScreens(registry);
    registerUploadScreens(registry);
    registerDetailScreens(registry);
    registerSocialScreens(registry);
}

} // namespace tendril
