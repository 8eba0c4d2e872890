// The home page's pictures from outside: the notice banner, the avatar change and taking a
// new photo.
#include "browse/screens/MyInfoViewController.h"
#include "browse/screens/TakenPicture.h"
#include "calendar/CommonCalendar.h"
#include "messages/TDActivityIndicator.h"
#include "net/CommonText.h"
#include "net/ServiceCall.h"
#include "platform/device/PhotoLibrary.h"
#include "platform/foundation/RunLoop.h"
#include "platform/foundation/WorkerPool.h"
#include "platform/graphics/ImageCodec.h"
#include "shared/AppDelegate.h"
#include "shared/FailureAlert.h"
#include "shared/OpenScreen.h"
#include "shared/routes/UploadRoutes.h"
#include "upload/ImageUtil.h"

namespace tendril {

using namespace platform;

namespace {

constexpr double avatarSide = 180;
constexpr double smallAvatarSide = 36;
constexpr double closeSide = 25;

void showTabbar(bool shown) {
    if (auto* delegate = AppDelegate::shared()) delegate->showTabbar(shown);
}

} // namespace

// Fetches the notice on the worker pool and reads the reply there; only the height and a copy of
// the html are posted to the main loop. The weak pointer lets the screen go away in the meantime,
// and the posted step then does nothing.
void MyInfoViewController::getNoticeUrl() {
    std::weak_ptr<ViewController> weak = weak_from_this();
    WorkerPool::shared().submit([weak] {
        const ServiceReply reply = ServiceCall("URL_GETNOTICEHTML").startSynchronous();
        // Any failure shows nothing.
        if (!reply.succeeded()) return;
        auto html = reply.reply["noticeresult"].text();
        // A missing or empty notice text shows no banner and leaves the wall at full height.
        if (common::isEmptyString(html)) return;
        const double height = static_cast<double>(reply.reply["height"].intValue());
        RunLoop::main().post([weak, height, html = *html] {
            if (auto self = weak.lock())
                static_cast<MyInfoViewController&>(*self).showNoticeUrl(height, html);
        });
    });
}

// The banner takes the top of the page and the scroll view the rest. For example, height 100 gives
// a web view from 0 to 100 and a scroll view from 100 that is 268 high (368 − 100).
void MyInfoViewController::showNoticeUrl(double height, const std::string& html) {
    // A banner taller than the page would leave no wall; it is kept within it.
    height = std::clamp(height, 0.0, wallHeight);
    // Removes an earlier banner first, so a second notice replaces the first instead of stacking a
    // second web view.
    closeNotice();
    scrollView_->setFrame({0, height, 320, wallHeight - height});
    webView_ = std::make_shared<WebView>(Rect{0, 0, 320, height});
    webView_->loadHTMLString(html, "");
    view()->addSubview(webView_);
    closeButton_ = std::make_shared<Button>(Rect{290, 10, closeSide, closeSide}, ButtonType::Custom);
    closeButton_->setBackgroundImageNamed("btn_close.png");
    closeButton_->onTap = [this] { closeNotice(); };
    view()->addSubview(closeButton_);
}

// Either view may be absent, so this can run with no banner shown. The scroll view is given back
// the whole wall height each time.
void MyInfoViewController::closeNotice() {
    if (webView_) webView_->removeFromSuperview();
    if (closeButton_) closeButton_->removeFromSuperview();
    webView_.reset();
    closeButton_.reset();
    scrollView_->setFrame({0, 0, 320, wallHeight});
}

// A tap on the header's avatar opens the change-avatar sheet, and only when a baby record is
// loaded. Any other sender, such as the timeline's camera buttons, goes straight to the camera for
// a new photo.
void MyInfoViewController::takePhoto(View& sender) {
    if (&sender == &header_->headImage()) {
        if (!babyInfo_) return;
        avatarSheet_ = std::make_shared<ActionSheet>("更换头像", nullptr, "取消", "",
                                                     std::vector<std::string>{"拍照", "相册"});
        avatarSheet_->setTag(1);
        std::weak_ptr<ViewController> weak = weak_from_this();
        // The sheet is held by avatarSheet_, so the raw pointer is captured only to read the
        // chosen title. The choice is matched by title, not by index, so the cancel button and
        // unknown titles do nothing.
        avatarSheet_->onDismiss = [weak, sheet = avatarSheet_.get()](int index) {
            auto self = weak.lock();
            if (!self) return;
            const std::string choice = sheet->buttonTitleAtIndex(index);
            auto& screen = static_cast<MyInfoViewController&>(*self);
            if (choice == "拍照") screen.presentPicker(false, ImagePickerSource::Camera);
            if (choice == "相册") screen.presentPicker(false, ImagePickerSource::PhotoLibrary);
        };
        avatarSheet_->showInView(*view());
        return;
    }
    presentPicker(true, ImagePickerSource::Camera);
}

// An unavailable source, such as a missing camera, falls back to the photo library. Editing is
// allowed only for avatars. The tag on the picker's view is what lets the finish callback tell a
// new photo from an avatar.
void MyInfoViewController::presentPicker(bool forNewPhoto, ImagePickerSource source) {
    auto picker = std::make_shared<ImagePickerController>();
    picker->setSourceType(isSourceTypeAvailable(source) ? source : ImagePickerSource::PhotoLibrary);
    picker->setAllowsEditing(!forNewPhoto);
    picker->setDelegate(this);
    if (forNewPhoto) picker->view()->setTag(newPhotoPickerTag);
    showTabbar(false);
    presentModalViewController(picker, true);
}

void MyInfoViewController::imagePickerControllerDidCancel(ImagePickerController& picker) {
    picker.setDelegate(nullptr);
    dismissModalViewController(true);
    showTabbar(true);
}

void MyInfoViewController::imagePickerControllerDidFinishPicking(ImagePickerController& picker,
                                                                 const PickedPicture& info) {
    // The tag is read before the delegate is cleared and the picker is dismissed.
    const bool forNewPhoto = picker.view()->tag() == newPhotoPickerTag;
    picker.setDelegate(nullptr);
    // Holds this screen alive through the dismissal and the handling that follows.
    auto keepAlive = shared_from_this();
    dismissModalViewController(true);
    // Nothing was picked: only the tab bar comes back.
    if (!info.image) {
        showTabbar(true);
        return;
    }
    if (!forNewPhoto) {
        // The user's crop is preferred; the untouched image is used when there is none.
        changeAvatar(info.editedImage ? info.editedImage : info.image);
        showTabbar(true);
        return;
    }
    // Shoot time comes from the picture's metadata, then from the library asset's date, and is
    // otherwise left empty.
    std::string shoottime;
    if (info.metadata.dateTime) {
        shoottime = *info.metadata.dateTime;
    } else if (auto date = PhotoLibrary::open().assetDate(info.referenceURL)) {
        shoottime = common::getDateString(*date);
    }
    // The tab bar stays hidden here; showPhoto brings it back only if the render screen cannot be
    // pushed.
    showPhoto(ImageUtil::fixOrientation(info.image), shoottime);
}

// Both sizes are centred and encoded as JPEG at full quality. If either encoding fails, nothing is
// sent. The whole baby record is resent with the two photos, synchronously behind the busy
// indicator. On failure an alert shows and the header keeps its old avatar; on success the header
// shows the large picture without reloading.
void MyInfoViewController::changeAvatar(const ImageRef& picture) {
    if (!babyInfo_ || !picture) return;
    const ImageRef large = ImageUtil::centerInSize(*picture, avatarSide, avatarSide);
    const ImageRef small = ImageUtil::centerInSize(*picture, smallAvatarSide, smallAvatarSide);
    auto largeJpeg = encodeJpeg(*large, 1.0);
    auto smallJpeg = encodeJpeg(*small, 1.0);
    if (!largeJpeg || !smallJpeg) return;
    const BabyInfo& baby = *babyInfo_;
    TDActivityIndicator::currentIndicator()->displayActivity();
    const ServiceReply reply = ServiceCall("URL_UPDATEBABYINFO")
                                   .field("babyid", baby.babyid)
                                   .field("nickname", baby.nickname)
                                   .field("birthday", baby.birthday)
                                   .field("gender", baby.gender)
                                   .field("province", baby.province)
                                   .field("city", baby.city)
                                   .data("photo", std::move(largeJpeg).value())
                                   .data("photo_s", std::move(smallJpeg).value())
                                   .startSynchronous();
    TDActivityIndicator::currentIndicator()->hide();
    if (!reply.succeeded()) {
        showFailureAlert(*this, reply);
        return;
    }
    header_->headImage().showPicture(large);
}

// Keeps the shoot time in its text form on the screen and hands a scaled copy of the picture to
// the render route.
void MyInfoViewController::showPhoto(const ImageRef& picture, std::string shoottime) {
    shoottime_ = takenpicture::dateTextForm(std::move(shoottime));
    const ImageRef scaled = takenpicture::scaledForRender(picture);
    if (!pushScreen(*this, RenderRoute{scaled, shoottime_})) showTabbar(true);
}

} // namespace tendril
