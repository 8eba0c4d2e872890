#pragma once

#include "detail/DetailPhoto.h"
#include "platform/ui/ImageView.h"
#include "platform/ui/Label.h"
#include "platform/ui/View.h"

#include <memory>

namespace tendril {

// What the page says under the photo: the place (`shootplace`, "拍摄于：%@" beside the map
// icon `mapImageView`, or the empty place without the icon), the view count
// (`browseAmountLabel`, "浏览（ %@ ）"), both 80 % grey, and the description (`photoDescrip`
// in `photoDescripView`, 15-point 20 % grey, wrapped at 280 points). The view is as tall as
// its description needs.
class DetailFactsView : public platform::View {
public:
    static constexpr double placeRowHeight = 22;

    DetailFactsView();
    const char* className() const override { return "DetailFactsView"; }

    // Shows the photo's facts and takes the height they need; answers it.
    double show(const DetailPhoto& photo);
    // doSetPhotoDescrip: the description, measured; answers the view's new height.
    double doSetPhotoDescrip(const std::string& desc);
    void setViewCount(const std::string& viewnum);

    platform::Label& shootplace() { return *shootplace_; }
    platform::ImageView& mapImageView() { return *map_; }
    platform::Label& browseAmountLabel() { return *views_; }
    platform::Label& photoDescrip() { return *description_; }
    platform::View& photoDescripView() { return *descriptionView_; }

private:
    std::shared_ptr<platform::ImageView> map_;
    std::shared_ptr<platform::Label> shootplace_;
    std::shared_ptr<platform::Label> views_;
    std::shared_ptr<platform::View> descriptionView_;
    std::shared_ptr<platform::Label> description_;
};

} // namespace tendril
