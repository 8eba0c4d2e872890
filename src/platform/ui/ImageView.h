#pragma once

#include "platform/graphics/Image.h"
#include "platform/ui/View.h"

#include <memory>
#include <string>

namespace tendril::platform {

using ImageRef = std::shared_ptr<const Image>;

// Shows a picture, either decoded already or named as a bundle resource ("tab_bg.png")
// that the renderer loads when it draws. The name is kept even with a decoded picture so
// tests and view dumps can say which artwork is on screen.
class ImageView : public View {
public:
    ImageView();
    explicit ImageView(Rect frame);
    ImageView(Rect frame, std::string imageName);
    const char* className() const override { return "ImageView"; }

    const ImageRef& image() const { return image_; }
    const std::string& imageName() const { return imageName_; }
    void setImage(ImageRef image, std::string name = {});
    void setImageNamed(std::string name);
    const ImageRef& highlightedImage() const { return highlightedImage_; }
    void setHighlightedImage(ImageRef image) { highlightedImage_ = std::move(image); }
    bool isHighlighted() const { return highlighted_; }
    void setHighlighted(bool highlighted) { highlighted_ = highlighted; }
    bool hasImage() const { return image_ || !imageName_.empty(); }

    // The picture's own size in points (zero for a named picture not yet decoded).
    Size sizeThatFits(Size size) const override;

private:
    ImageRef image_;
    ImageRef highlightedImage_;
    std::string imageName_;
    bool highlighted_ = false;
};

} // namespace tendril::platform
