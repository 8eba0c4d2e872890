/*
 * Lets the user pick a new avatar and stores it. ask() shows a sheet with camera and library
 * choices, and the button chosen opens an image picker with editing allowed. The picked image, the
 * edited one when there is one, goes to onPicked_. saveAvatar() scales a picture to 120 and 36
 * pixel squares and writes both as JPEG files in the image cache folder. The chooser holds its
 * screen weakly and detaches itself as delegate from the sheet and the picker when it is
 * destroyed.
 */
#include "account/AvatarChooser.h"

#include "browse/ImageCache.h"
#include "net/CommonText.h"
#include "platform/device/ImagePicker.h"
#include "platform/foundation/Files.h"
#include "platform/graphics/ImageCodec.h"
#include "upload/ImageUtil.h"

namespace tendril {

using namespace tendril::platform;

namespace {
constexpr int cameraButton = 0;
constexpr int libraryButton = 1;
} // namespace

AvatarChooser::AvatarChooser(ViewController& screen, Picked onPicked)
    : screen_(screen.weak_from_this()), onPicked_(std::move(onPicked)) {}

AvatarChooser::~AvatarChooser() {
    if (sheet_) sheet_->setDelegate(nullptr);
    if (picker_) picker_->setDelegate(nullptr);
}

// Does nothing once the screen is gone or its view is not loaded. A new sheet replaces any earlier
// one in sheet_.
void AvatarChooser::ask() {
    auto screen = screen_.lock();
    if (!screen || !screen->isViewLoaded()) return;
    ActionSheetDelegate* delegate = this;
    sheet_ = std::make_shared<ActionSheet>("更换头像", delegate, "取消", "",
                                           std::vector<std::string>{"拍照", "相册"});
    sheet_->showInView(*screen->view());
}

void AvatarChooser::actionSheetClickedButtonAtIndex(ActionSheet& sheet, int index) {
    // Clicks from any sheet but the current one are ignored, and so are indices other than the two
    // choices.
    if (&sheet != sheet_.get()) return;
    if (index == cameraButton)
        openPicker(ImagePickerSource::Camera);
    else if (index == libraryButton)
        openPicker(ImagePickerSource::PhotoLibrary);
}

void AvatarChooser::openPicker(ImagePickerSource source) {
    auto screen = screen_.lock();
    if (!screen) return;
    // Falls back to the photo library when the requested source, such as the camera, is not
    // available.
    if (!isSourceTypeAvailable(source)) source = ImagePickerSource::PhotoLibrary;
    picker_ = std::make_shared<ImagePickerController>();
    picker_->setSourceType(source);
    picker_->setAllowsEditing(true);
    picker_->setDelegate(this);
    screen->presentModalViewController(picker_, true);
}

void AvatarChooser::imagePickerControllerDidFinishPicking(ImagePickerController& picker,
                                                          const PickedPicture& info) {
    // The edited image comes first because editing is allowed, and the original stands in when
    // there is none.
    ImageRef picture = info.editedImage ? info.editedImage : info.image;
    picker.setDelegate(nullptr);
    picker.dismissModalViewController(true);
    picker_.reset();
    // onPicked_ is called only with a picture, after the picker has been dismissed and released.
    if (picture && onPicked_) onPicked_(picture);
}

void AvatarChooser::imagePickerControllerDidCancel(ImagePickerController& picker) {
    picker.setDelegate(nullptr);
    picker.dismissModalViewController(true);
    picker_.reset();
}

// The name is "IMG_<uuid>.JPG" and the thumbnail "thumb_IMG_<uuid>.JPG", both at JPEG quality 1.0.
// The first failure is returned, so a failed thumbnail write leaves the full-size file already
// written.
Result<SavedAvatar> saveAvatar(const Image& picked) {
    SavedAvatar saved;
    saved.name = std::string("IMG_").append(common::createUUID()).append(".JPG");
    saved.picture = ImageUtil::centerInSize(picked, 120, 120);
    ImageRef thumb = ImageUtil::centerInSize(picked, 36, 36);
    if (!saved.picture || !thumb) return Error{"the picture cannot be scaled"};
    auto folder = common::imageCacheDirectory();
    if (auto made = files::createDirectories(folder); !made) return made.error();
    saved.file = folder / saved.name;
    for (auto [image, path] : {std::pair{saved.picture.get(), saved.file},
                               std::pair{thumb.get(), folder / std::string("thumb_").append(saved.name)}}) {
        auto jpeg = encodeJpeg(*image, 1.0);
        if (!jpeg) return jpeg.error();
        if (auto written = files::writeAtomically(path, jpeg.value()); !written) return written.error();
    }
    return saved;
}

} // namespace tendril
