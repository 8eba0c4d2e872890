/*
 * Registers two screen factories. A RenderRoute builds a render screen from the route's image and
 * passes it the shoot date. A DescribeEditRoute builds a describe screen from the route's edit
 * photo info.
 */
#include "upload/screens/UploadScreens.h"

#include "shared/routes/UploadRoutes.h"
#include "upload/screens/DescribeViewController.h"
#include "upload/screens/RenderViewController.h"

namespace tendril {

void registerUploadScreens(ScreenRegistry& registry) {
    registry.add<RenderRoute>([](const RenderRoute& route) {
        auto screen = std::make_shared<RenderViewController>(route.image);
        screen->setShootDate(route.shootDate);
        return screen;
    });
    registry.add<DescribeEditRoute>([](const DescribeEditRoute& route) {
        return std::make_shared<DescribeViewController>(route.editPhotoInfo);
    });
}

} // namespace tendril
