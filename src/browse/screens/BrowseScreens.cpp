/*
 * Registers the full-screen viewer for PhotoViewerRoute, built from the route's image and
 * difftime.
 */
#include "browse/screens/BrowseScreens.h"

#include "browse/screens/PhotoViewController.h"
#include "shared/routes/BrowseRoutes.h"

namespace tendril {

void registerBrowseScreens(ScreenRegistry& registry) {
    registry.add<PhotoViewerRoute>([](const PhotoViewerRoute& route) {
        return std::make_shared<PhotoViewController>(route.image, route.difftime);
    });
}

} // namespace tendril
