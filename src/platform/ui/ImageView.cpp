/*
 * Image views ignore touches in every constructor. They show either a decoded image, kept with a
 * name, or only a name.
 */
#include "platform/ui/ImageView.h"

namespace tendril::platform {

ImageView::ImageView() { setUserInteractionEnabled(false); }

ImageView::ImageView(Rect frame) : View(frame) { setUserInteractionEnabled(false); }

ImageView::ImageView(Rect frame, std::string imageName) : View(frame), imageName_(std::move(imageName)) {
    setUserInteractionEnabled(false);
}

void ImageView::setImage(ImageRef image, std::string name) {
    image_ = std::move(image);
    imageName_ = std::move(name);
}

void ImageView::setImageNamed(std::string name) {
    // Dropping the decoded image leaves only the name, so sizeThatFits reports zero until a
    // decoded image is set.
    image_.reset();
    imageName_ = std::move(name);
}

Size ImageView::sizeThatFits(Size) const {
    if (!image_) return {0, 0};
    return {image_->width(), image_->height()};
}

} // namespace tendril::platform
