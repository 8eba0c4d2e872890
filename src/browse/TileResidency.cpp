/*
 * Marks each picture tile resident when its frame, in scroll view coordinates, meets the visible
 * bounds grown by marginScreens of visible height above and below.
 */
#include "browse/TileResidency.h"

#include <functional>

namespace tendril {

void TileResidency::update(platform::ScrollView& scrollView) {
    const platform::Rect visible = scrollView.bounds();
    const double margin = visible.height() * marginScreens;
    // Visible y 400, height 368: kept spans 32 to 1136.
    const platform::Rect kept{visible.x(), visible.y() - margin, visible.width(),
                              visible.height() + 2 * margin};
    std::function<void(platform::View&)> visit = [&](platform::View& view) {
        for (const auto& child : view.subviews()) {
            // Descent stops at a ResidentPicture; its subviews are not visited.
            if (auto* tile = dynamic_cast<ResidentPicture*>(child.get())) {
                tile->setPictureResident(child->convertRectTo(child->bounds(), &scrollView).intersects(kept));
            } else {
                visit(*child);
            }
        }
    };
    visit(scrollView);
}

} // namespace tendril
