#pragma once

#include "browse/screens/ImageScrollView.h"
#include "platform/graphics/Image.h"
#include "platform/ui/ActionSheet.h"
#include "platform/ui/ViewController.h"

#include <memory>
#include <string>

namespace tendril {

// One picture full screen on a zoomable view, with the baby's age on the shooting day as a
// badge when `difftime` is not empty. A tap closes it, a long press offers to save the
// picture to the phone's photo album. Detail pages lay its view over the window; the album
// and the effects screen push it, and then its navigation bar is hidden while it shows.
class PhotoViewController : public platform::ViewController, public ImageScrollViewDelegate {
public:
    PhotoViewController(platform::ImageRef image, std::string difftime);
    const char* className() const override { return "PhotoViewController"; }

    const platform::ImageRef& image() const { return image_; }
    const std::string& difftime() const { return difftime_; }
    bool showsheet() const { return showsheet_; }
    ImageScrollView* scrollView() const { return scrollView_.get(); }
    platform::View* badge() const { return badge_.get(); }

    void imageClick() override;
    void imagelongPress() override;
    void savePhoto();
    void pressBack();

    // The badge's frame for an age text: 50, 75 or 100 points wide by its GB 18030 length
    // (up to 6, 7 to 10, 11 or more bytes), its right edge at 280, at y = 440.
    static platform::Rect badgeFrame(const std::string& difftime);

protected:
    void loadView() override;
    void viewDidLoad() override;
    void viewWillAppear(bool animated) override;
    void viewWillDisappear(bool animated) override;

private:
    platform::ImageRef image_;
    std::string difftime_;
    bool showsheet_ = false;
    std::shared_ptr<ImageScrollView> scrollView_;
    std::shared_ptr<platform::View> badge_;
    std::shared_ptr<platform::View> backButton_;
    std::shared_ptr<platform::ActionSheet> sheet_;
};

} // namespace tendril
