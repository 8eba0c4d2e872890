/*
 * Maps each of the two detail routes to a factory that builds its page controller from the route,
 * so other code opens these pages by route alone.
 */
#include "detail/screens/DetailScreens.h"

#include "detail/screens/AttentionPhotoDetailViewController.h"
#include "detail/screens/MyPhotoDetailViewController.h"
#include "shared/routes/DetailRoutes.h"

namespace tendril {

void registerDetailScreens(ScreenRegistry& registry) {
    registry.add<MyPhotoDetailRoute>(
        [](const MyPhotoDetailRoute& route) { return std::make_shared<MyPhotoDetailViewController>(route); });
    registry.add<AttentionPhotoDetailRoute>([](const AttentionPhotoDetailRoute& route) {
        return std::make_shared<AttentionPhotoDetailViewController>(route);
    });
}

} // namespace tendril
