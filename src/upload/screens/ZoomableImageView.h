#pragma once

#include "platform/graphics/Image.h"
#include "platform/ui/ImageView.h"
#include "platform/ui/ScrollView.h"
#include "platform/ui/ScrollViewDelegate.h"

#include <memory>

namespace tendril {

// The effects screen's zoomable picture: opens fitted inside its bounds (never enlarged)
// and zooms up to one picture pixel per point, the picture centred while it is smaller
// than the bounds. It is its own scroll delegate.
class ZoomableImageView : public platform::ScrollView, private platform::ScrollViewDelegate {
public:
    explicit ZoomableImageView(platform::Rect frame);
    const char* className() const override { return "ZoomableImageView"; }

    // Shows `image` at the minimum zoom, replacing what was shown.
    void displayImage(const platform::ImageRef& image);
    const platform::ImageRef& image() const { return image_; }
    platform::ImageView* imageView() const { return imageView_.get(); }

    void layoutSubviews() override;

private:
    platform::View* viewForZoomingInScrollView(platform::ScrollView&) override { return imageView_.get(); }
    void scrollViewDidZoom(platform::ScrollView&) override { centreImage(); }
    void centreImage();

    platform::ImageRef image_;
    std::shared_ptr<platform::ImageView> imageView_;
};

} // namespace tendril
