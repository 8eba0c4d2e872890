/*
 * Puts one image view inside the scroll view. It sets a zoom range so the picture opens fitted to
 * the bounds and never zooms past one picture pixel per point, and it re-centres the picture after
 * every zoom and every layout pass.
 */
#include "upload/screens/ZoomableImageView.h"

#include <algorithm>

namespace tendril {

using namespace tendril::platform;

ZoomableImageView::ZoomableImageView(Rect frame) : ScrollView(frame) {
    setShowsHorizontalScrollIndicator(false);
    setShowsVerticalScrollIndicator(false);
    setDelegate(this);
}

void ZoomableImageView::displayImage(const ImageRef& image) {
    if (imageView_) imageView_->removeFromSuperview();
    imageView_.reset();
    image_ = image;
    setMinimumZoomScale(1);
    setMaximumZoomScale(1);
    setZoomScale(1);
    // A null or zero-sized image leaves no image view and an empty content size, so centreImage
    // returns early from then on.
    if (!image || image->width() <= 0 || image->height() <= 0) {
        setContentSize({0, 0});
        return;
    }
    imageView_ = std::make_shared<ImageView>(Rect{0, 0, image->width(), image->height()});
    imageView_->setImage(image);
    addSubview(imageView_);
    setContentSize({image->width(), image->height()});
    // For 320x480 bounds and a 640x480 picture, fit is min(0.5, 1.0) = 0.5. Clamping the minimum
    // zoom to 1 keeps a picture smaller than the bounds at its natural size rather than enlarged.
    const double fit = std::min(bounds().width() / image->width(), bounds().height() / image->height());
    setMaximumZoomScale(1);
    setMinimumZoomScale(std::min(fit, 1.0));
    setZoomScale(minimumZoomScale());
    setContentOffset({0, 0});
    centreImage();
}

void ZoomableImageView::layoutSubviews() {
    ScrollView::layoutSubviews();
    centreImage();
}

void ZoomableImageView::centreImage() {
    if (!imageView_) return;
    Rect frame = imageView_->frame();
    const double width = bounds().width(), height = bounds().height();
    // On each axis where the zoomed frame is smaller than the bounds, the picture is padded by
    // half the spare space, otherwise by 0. For example, a 160-wide frame in 320-wide bounds gets
    // x = 80.
    double x = frame.width() < width ? (width - frame.width()) / 2 : 0;
    double y = frame.height() < height ? (height - frame.height()) / 2 : 0;
    imageView_->setCenter({x + frame.width() / 2, y + frame.height() / 2});
}

} // namespace tendril
