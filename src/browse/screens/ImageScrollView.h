#pragma once

#include "platform/graphics/Image.h"
#include "platform/ui/ImageView.h"
#include "platform/ui/ScrollView.h"

#include <memory>

namespace tendril {

// Who hears the picture's taps.
class ImageScrollViewDelegate {
public:
    virtual ~ImageScrollViewDelegate() = default;
    virtual void imageClick() = 0;
    virtual void imagelongPress() = 0;
};

// A zoomable scrolling view showing one picture. A picture larger than the view opens fitted
// inside it and zooms up to one picture pixel per point; a smaller one opens at its own size
// and does not zoom. While the picture is narrower or lower than the view it stays centred.
// It is its own scroll delegate. Main thread only; `myDelegate` is not owned.
class ImageScrollView : public platform::ScrollView, private platform::ScrollViewDelegate {
public:
    explicit ImageScrollView(platform::Rect frame);
    const char* className() const override { return "ImageScrollView"; }

    ImageScrollViewDelegate* myDelegate() const { return myDelegate_; }
    void setMyDelegate(ImageScrollViewDelegate* delegate) { myDelegate_ = delegate; }
    int index() const { return index_; }
    void setIndex(int index) { index_ = index; }
    platform::ImageView* imageView() const { return imageView_.get(); }

    void displayImage(const platform::ImageRef& image);
    void setMaxMinZoomScalesForCurrentBounds();

    // The zoom limits for a picture of `picture` points in a view of `bounds`: the
    // maximum is 1, the minimum the smaller of the two ratios but never above 1.
    static double minimumZoomFor(platform::Size bounds, platform::Size picture);

    void layoutSubviews() override;

protected:
    void boundsSizeChanged(platform::Size oldSize) override;

private:
    platform::View* viewForZoomingInScrollView(platform::ScrollView& scrollView) override;
    void scrollViewDidZoom(platform::ScrollView& scrollView) override;
    void centreImage();

    std::shared_ptr<platform::ImageView> imageView_;
    ImageScrollViewDelegate* myDelegate_ = nullptr;
    int index_ = 0;
};

} // namespace tendril
