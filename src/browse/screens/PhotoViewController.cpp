/*
 * Shows one picture full screen and closes it two ways. When the controller sits in a navigation
 * stack, the navigation bar is hidden and a back button is added. When it has no navigation
 * controller, its view is removed from its superview. The scroll view reports taps and long
 * presses back through `imageClick` and `imagelongPress`. The status bar is hidden in
 * `viewDidLoad` and shown again by `viewWillDisappear`, `pressBack` and the overlay branch of
 * `imageClick`. `showsheet_` keeps a long press from opening a second sheet while one is open.
 */
#include "browse/screens/PhotoViewController.h"

#include "net/CommonText.h"
#include "platform/device/PhotoAlbum.h"
#include "platform/foundation/Log.h"
#include "platform/ui/Application.h"
#include "platform/ui/Label.h"
#include "platform/ui/NavigationController.h"
#include "shared/FailureAlert.h"
#include "shared/NaviTitle.h"

namespace tendril {

using namespace platform;

namespace {

// The badge's right edge, top and height, in the coordinates of the 320 × 480 root view built by
// `loadView`.
constexpr double badgeRight = 280;
constexpr double badgeTop = 440;
constexpr double badgeHeight = 20;

} // namespace

PhotoViewController::PhotoViewController(ImageRef image, std::string difftime)
    : image_(std::move(image)), difftime_(std::move(difftime)) {}

Rect PhotoViewController::badgeFrame(const std::string& difftime) {
    // A count of 8 gives width 75 and the frame {205, 440, 75, 20}; 6 or less gives 50 and 11 or
    // more gives 100.
    const int bytes = common::convertToInt(difftime);
    const double width = bytes <= 6 ? 50 : bytes <= 10 ? 75 : 100;
    return {badgeRight - width, badgeTop, width, badgeHeight};
}

void PhotoViewController::loadView() {
    auto view = std::make_shared<View>(Rect{0, 0, 320, 480});
    view->setBackgroundColor(Color::black());
    setView(view);
}

void PhotoViewController::viewDidLoad() {
    // The scroll view fills the root view and resizes with it. Setting the delegate here is what
    // routes its taps and long presses to this controller.
    scrollView_ = std::make_shared<ImageScrollView>(view()->bounds());
    scrollView_->setBackgroundColor(Color::clear());
    scrollView_->setAutoresizingMask(Autoresizing::FlexibleWidth | Autoresizing::FlexibleHeight);
    scrollView_->setMyDelegate(this);
    view()->addSubview(scrollView_);
    scrollView_->displayImage(image_);
    Application::shared().setStatusBarHidden(true);

    // A label sized to the badge's bounds is clipped by the badge's rounded corners, so the text
    // sits centred on the image.
    if (!common::isEmptyString(difftime_)) {
        badge_ = std::make_shared<ImageView>(badgeFrame(difftime_), "zpzz2.png");
        badge_->setCornerRadius(7);
        badge_->setClipsToBounds(true);
        auto text = std::make_shared<Label>(badge_->bounds());
        text->setFont(Font::boldSystemFont(12));
        text->setTextColor(Color::white());
        text->setTextAlignment(TextAlignment::Center);
        text->setBackgroundColor(Color::clear());
        text->setText(difftime_);
        badge_->addSubview(text);
        view()->addSubview(badge_);
    }
    showsheet_ = false;
}

void PhotoViewController::viewWillAppear(bool animated) {
    auto* navigation = navigationController();
    // Without a navigation controller there is no bar to hide and no back button is added.
    if (!navigation) return;
    navigation->setNavigationBarHidden(true, animated);
    // The view persists across appearances, so the button is created only once and is not stacked
    // again on each return.
    if (!backButton_) {
        auto back = makeBackButton(*this);
        backButton_ = back;
        // The closure holds only a weak reference, so the button does not keep the controller
        // alive. The cast is valid because the pointer comes from this object.
        std::weak_ptr<ViewController> weak = weak_from_this();
        back->onTap = [weak] {
            if (auto self = weak.lock()) static_cast<PhotoViewController&>(*self).pressBack();
        };
        view()->addSubview(backButton_);
    }
}

void PhotoViewController::viewWillDisappear(bool animated) {
    if (auto* navigation = navigationController()) navigation->setNavigationBarHidden(false, animated);
    Application::shared().setStatusBarHidden(false);
}

void PhotoViewController::imageClick() {
    // Pushed, the viewer is closed by leaving the stack: an empty screen must not stay on it.
    if (navigationController()) {
        pressBack();
        return;
    }
    // This keeps a strong reference for the rest of the call, so the controller survives its view
    // leaving the hierarchy.
    auto keepAlive = shared_from_this();
    view()->removeFromSuperview();
    Application::shared().setStatusBarHidden(false);
}

void PhotoViewController::pressBack() {
    auto keepAlive = shared_from_this();
    if (auto* navigation = navigationController()) {
        // The bar is restored without animation before the pop, so the screen below does not show
        // up with it hidden.
        navigation->setNavigationBarHidden(false, false);
        navigation->popViewController(true);
    }
    Application::shared().setStatusBarHidden(false);
}

void PhotoViewController::imagelongPress() {
    // The flag is cleared only in the dismiss closure, so repeated long presses open at most one
    // sheet.
    if (showsheet_) return;
    showsheet_ = true;
    sheet_ = std::make_shared<ActionSheet>("", nullptr, "取消", "", std::vector<std::string>{"保存照片"});
    std::weak_ptr<ViewController> weak = weak_from_this();
    sheet_->onDismiss = [weak, sheet = sheet_.get()](int index) {
        auto self = weak.lock();
        if (!self) return;
        auto& viewer = static_cast<PhotoViewController&>(*self);
        viewer.showsheet_ = false;
        // The tapped button is matched by its title, so the cancel button and any other index do
        // nothing.
        if (sheet->buttonTitleAtIndex(index) == "保存照片") viewer.savePhoto();
    };
    sheet_->showInView(*view());
}

void PhotoViewController::savePhoto() {
    // With no image, nothing is saved and no alert is shown.
    if (!image_) return;
    auto saved = PhotoAlbum::open().save(*image_);
    if (!saved) {
        // A picture that did not reach the album is not reported as saved.
        logError("saving to the photo album failed: " + saved.error().message);
        showMessageAlert("保存失败");
        return;
    }
    showMessageAlert("已成功保存到手机相册");
}

} // namespace tendril
