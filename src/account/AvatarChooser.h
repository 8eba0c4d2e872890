#pragma once

#include "platform/device/ImagePickerController.h"
#include "platform/foundation/Result.h"
#include "platform/graphics/Image.h"
#include "platform/ui/ActionSheet.h"
#include "platform/ui/ViewController.h"

#include <functional>
#include <memory>
#include <string>

namespace tendril {

// Choosing a new head picture, as the own-account screen and the baby-profile editor do:
// an action sheet titled "更换头像" with "拍照", "相册" and "取消"; "拍照" opens the camera
// when the device has one (else the photo library), "相册" the library; editing is allowed,
// so the square crop comes back when the picker gives one.
//
// The screen owns its chooser; the chooser presents the picker over the screen (held
// weakly) and dismisses it, then hands the picture to `onPicked`. Main thread only.
class AvatarChooser : private platform::ActionSheetDelegate, private platform::ImagePickerControllerDelegate {
public:
    using Picked = std::function<void(const platform::ImageRef& picture)>;

    AvatarChooser(platform::ViewController& screen, Picked onPicked);
    ~AvatarChooser() override;
    AvatarChooser(const AvatarChooser&) = delete;
    AvatarChooser& operator=(const AvatarChooser&) = delete;

    // Shows the "更换头像" sheet.
    void ask();
    // What the sheet's buttons do: the picker from the camera or from the library.
    void openPicker(platform::ImagePickerSource source);

private:
    void actionSheetClickedButtonAtIndex(platform::ActionSheet& sheet, int index) override;
    void imagePickerControllerDidFinishPicking(platform::ImagePickerController& picker,
                                               const platform::PickedPicture& info) override;
    void imagePickerControllerDidCancel(platform::ImagePickerController& picker) override;

    std::weak_ptr<platform::ViewController> screen_;
    Picked onPicked_;
    std::shared_ptr<platform::ActionSheet> sheet_;
    std::shared_ptr<platform::ImagePickerController> picker_;
};

// A picked head picture as the screens keep it before sending: centre-filled into
// 120 × 120 and 36 × 36, both written as JPEG of quality 1.0 into the picture cache
// ("Documents/cache") as "IMG_<UUID>.JPG" and "thumb_IMG_<UUID>.JPG".
struct SavedAvatar {
    std::string name;           // "IMG_<UUID>.JPG"
    platform::ImageRef picture; // the 120 × 120 copy, to show at once
    std::filesystem::path file; // where the 120 × 120 JPEG lies
};
platform::Result<SavedAvatar> saveAvatar(const platform::Image& picked);

} // namespace tendril
