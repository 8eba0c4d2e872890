/*
 * A zoomable scroll view that shows one picture and is its own delegate, naming the image view as
 * the view to zoom. displayImage replaces the image view and sizes the content to the picture's
 * pixels. It sets zoom limits so the picture fits but is never magnified past 1, then starts at
 * the fitted zoom. centreImage keeps a picture smaller than the bounds centred after zooms,
 * layouts and size changes.
 */
#include "browse/screens/ImageScrollView.h"

#include "platform/ui/LongPressGestureRecognizer.h"
#include "platform/ui/TapGestureRecognizer.h"

#include <algorithm>

namespace tendril {

using namespace platform;

ImageScrollView::ImageScrollView(Rect frame) : ScrollView(frame) {
    setShowsVerticalScrollIndicator(false);
    setShowsHorizontalScrollIndicator(false);
    setBounces(true);
    setDelegate(this);
}

double ImageScrollView::minimumZoomFor(Size bounds, Size picture) {
    // A picture without a size gets zoom 1.
    if (picture.width <= 0 || picture.height <= 0) return 1;
    // Bounds 320×480 and a 640×480 picture give min(0.5, 1, 1) = 0.5. A picture smaller than the
    // bounds stays at 1.
    return std::min({bounds.width / picture.width, bounds.height / picture.height, 1.0});
}

void ImageScrollView::displayImage(const ImageRef& image) {
    if (imageView_) {
        imageView_->removeFromSuperview();
        imageView_.reset();
    }
    // Resetting to 1 makes the new frame and content size below count at scale 1.
    setZoomScale(1);
    const Size size = image ? Size{image->width(), image->height()} : Size{};
    imageView_ = std::make_shared<ImageView>(Rect{{0, 0}, size});
    imageView_->setImage(image);
    // Gestures are added only if a delegate is set when the picture is shown. A delegate set later
    // gets none for this picture.
    if (myDelegate_) {
        imageView_->setUserInteractionEnabled(true);
        auto press = std::make_shared<LongPressGestureRecognizer>();
        press->onAction = [this](GestureRecognizer& gesture) {
            if (gesture.state() == GestureState::Began && myDelegate_) myDelegate_->imagelongPress();
        };
        // Lifting the finger after a long press is not also a tap.
        auto tap = std::make_shared<TapGestureRecognizer>();
        tap->onAction = [this,
                         pressed = std::weak_ptr<GestureRecognizer>(press)](GestureRecognizer& gesture) {
            const auto longPress = pressed.lock();
            if (longPress && longPress->hasRecognized()) return;
            if (gesture.state() == GestureState::Ended && myDelegate_) myDelegate_->imageClick();
        };
        imageView_->addGestureRecognizer(tap);
        imageView_->addGestureRecognizer(press);
    }
    addSubview(imageView_);
    setContentSize(size);
    setMaxMinZoomScalesForCurrentBounds();
    // Each new picture starts fully fitted.
    setZoomScale(minimumZoomScale());
    centreImage();
}

void ImageScrollView::setMaxMinZoomScalesForCurrentBounds() {
    if (!imageView_) return;
    setMaximumZoomScale(1.0);
    setMinimumZoomScale(minimumZoomFor(bounds().size, imageView_->bounds().size));
}

View* ImageScrollView::viewForZoomingInScrollView(ScrollView&) { return imageView_.get(); }

void ImageScrollView::scrollViewDidZoom(ScrollView&) { centreImage(); }

void ImageScrollView::layoutSubviews() {
    ScrollView::layoutSubviews();
    centreImage();
}

void ImageScrollView::boundsSizeChanged(Size oldSize) {
    ScrollView::boundsSizeChanged(oldSize);
    if (!imageView_) return;
    setMaxMinZoomScalesForCurrentBounds();
    // After a resize the current zoom is kept unless it is now below the new minimum.
    setZoomScale(std::max(zoomScale(), minimumZoomScale()));
    centreImage();
}

void ImageScrollView::centreImage() {
    if (!imageView_) return;
    const Size bounds = this->bounds().size;
    const double width = imageView_->bounds().width() * zoomScale();
    const double height = imageView_->bounds().height() * zoomScale();
    // Bounds 320 wide and a picture 200 wide at zoom 1 give x 60 and centre 160. A wider picture
    // gets x 0.
    const double x = width < bounds.width ? (bounds.width - width) / 2 : 0;
    const double y = height < bounds.height ? (bounds.height - height) / 2 : 0;
    imageView_->setCenter({x + width / 2, y + height / 2});
}

} // namespace tendril
