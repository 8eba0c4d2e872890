/*
 * Runs the photo tab. Two cards call takePhoto, which presents an image picker on the camera or
 * the photo library; when no camera is available, an alert appears first and the library opens
 * after it. The picker reports back through three delegate calls. On a pick, takeInPicture turns
 * the picked data into a picture and shooting time, reading from the same library the picker was
 * given. A camera shot is also saved to the device album, and the picture goes on to a
 * RenderViewController along with the date. The tab bar hides while a picker is up and returns on
 * cancel or whenever this screen appears.
 */
#include "upload/screens/ShareViewController.h"

#include "platform/device/ImagePicker.h"
#include "platform/device/PhotoAlbum.h"
#include "platform/foundation/Log.h"
#include "platform/graphics/ImageCodec.h"
#include "platform/ui/AlertView.h"
#include "platform/ui/Button.h"
#include "platform/ui/Label.h"
#include "platform/ui/NavigationController.h"
#include "shared/AppDelegate.h"
#include "shared/FailureAlert.h"
#include "shared/FormControls.h"
#include "shared/NaviTitle.h"
#include "upload/ImageUtil.h"
#include "upload/PhotoIntake.h"
#include "upload/screens/RenderViewController.h"

namespace tendril {

using namespace tendril::platform;

namespace {

// Does nothing when there is no shared app delegate.
void showTabbar(bool shown) {
    if (auto* delegate = AppDelegate::shared()) delegate->showTabbar(shown);
}

std::shared_ptr<Button> intakeCard(Rect frame, const std::string& normal, const std::string& pressed,
                                   int tag) {
    auto card = std::make_shared<Button>(frame);
    card->setBackgroundImageNamed(normal);
    card->setBackgroundImageNamed(pressed, ControlState::Highlighted);
    card->setTag(tag);
    return card;
}

} // namespace

ShareViewController::ShareViewController() { setTitle("拍照"); }

void ShareViewController::loadView() {
    auto root = std::make_shared<View>(Rect{0, 0, 320, 416});
    root->setBackgroundColor(form::pageColor());
    setView(root);
}

void ShareViewController::viewDidLoad() {
    setNaviTitle(*this, "拍照");
    View& root = *view();
    auto heading = std::make_shared<Label>(Rect{20, 40, 280, 28});
    heading->setText("记录宝宝的成长瞬间");
    heading->setFont(Font::boldSystemFont(20));
    heading->setTextColor(form::brandColor());
    heading->setTextAlignment(TextAlignment::Center);
    heading->setBackgroundColor(Color::clear());
    root.addSubview(heading);
    auto hint = form::makeCaption({20, 72, 280, 20}, "拍一张照片，或从相册里挑一张");
    hint->setTextAlignment(TextAlignment::Center);
    root.addSubview(hint);

    // Two 130-point squares side by side, 16 points apart: 22 + 130 = 152, then 168.
    auto camera = intakeCard({22, 118, 130, 130}, "intake_camera.png", "intake_camera_h.png", cameraTag);
    camera->onTap = [this] { takePhoto(cameraTag); };
    auto album = intakeCard({168, 118, 130, 130}, "intake_album.png", "intake_album_h.png", albumTag);
    album->onTap = [this] { takePhoto(albumTag); };
    root.addSubview(camera);
    root.addSubview(album);

    auto note =
        form::makeCaption({30, 268, 260, 40},
                          "照片先存在手机里，再上传到宝宝的相册；\n没传成功的照片会留在首页，可以再传。", 12);
    note->setNumberOfLines(0);
    note->setTextAlignment(TextAlignment::Center);
    root.addSubview(note);
}

void ShareViewController::viewWillAppear(bool) { showTabbar(true); }

void ShareViewController::takePhoto(int tag) {
    // Any tag other than cameraTag goes straight to the library.
    if (tag != cameraTag) {
        presentPicker(ImagePickerSource::PhotoLibrary);
        return;
    }
    if (isSourceTypeAvailable(ImagePickerSource::Camera)) {
        presentPicker(ImagePickerSource::Camera);
        return;
    }
    auto alert = std::make_shared<AlertView>("", "这台设备没有相机\n请从相册中选择照片", nullptr, "确定");
    std::weak_ptr<ViewController> weak = weak_from_this();
    // Dismissing the alert with any button opens the library. The weak pointer means the alert
    // does not keep this controller alive, and nothing opens once the controller is gone.
    alert->onDismiss = [weak](int) {
        if (auto self = weak.lock())
            static_cast<ShareViewController&>(*self).presentPicker(ImagePickerSource::PhotoLibrary);
    };
    alert->show();
}

void ShareViewController::presentPicker(ImagePickerSource source) {
    // The library as it is now: its folder may change while the app runs.
    library_ = PhotoLibrary::open();
    auto picker = std::make_shared<ImagePickerController>(library_);
    picker->setDelegate(this);
    picker->setSourceType(source);
    // Remembered so that only camera shots are saved to the album.
    cameraPicker_ = source == ImagePickerSource::Camera;
    presentModalViewController(picker, true);
    showTabbar(false);
}

void ShareViewController::imagePickerControllerDidCancel(ImagePickerController&) {
    dismissModalViewController(true);
    showTabbar(true);
}

void ShareViewController::imagePickerControllerDidFailToOpen(ImagePickerController&, const Error& error) {
    // The picker is not dismissed here; only the message is chosen, matching the error text
    // against pictureTooLargeMessage.
    showMessageAlert(error.message == pictureTooLargeMessage
                         ? "这张照片太大了，无法打开\n请换一张照片"
                         : "无法打开这张照片\n它可能已损坏，或者不是图片");
}

void ShareViewController::imagePickerControllerDidFinishPicking(ImagePickerController& picker,
                                                                const PickedPicture& info) {
    // The strong reference keeps this controller alive to the end of the method, whatever
    // dismissing the picker releases.
    auto keep = shared_from_this();
    // Detaches the picker from this controller before it is dismissed.
    picker.setDelegate(nullptr);
    dismissModalViewController(true);
    TakenPhoto taken = takeInPicture(info, library_);
    // A failed album save is only logged; the picture still goes on to the effects screen.
    if (cameraPicker_ && info.image) {
        if (auto saved = PhotoAlbum::open().save(*ImageUtil::fixOrientation(info.image)); !saved)
            logWarning("cannot save the photo to the album: ", saved.error().message);
    }
    // Stored before showPhoto, which passes it to the effects screen.
    shoottime_ = taken.shoottime;
    showPhoto(taken.picture);
}

void ShareViewController::showPhoto(const ImageRef& picture) {
    // A null picture pushes nothing, and since the picker is already dismissed, the user is back
    // on this tab.
    if (!picture) return;
    auto render = std::make_shared<RenderViewController>(picture);
    if (auto* navigation = navigationController()) navigation->pushViewController(render, true);
    render->setShootDate(shoottime_);
}

} // namespace tendril
