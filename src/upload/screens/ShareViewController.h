#pragma once

#include "platform/device/ImagePickerController.h"
#include "platform/device/PhotoLibrary.h"
#include "platform/ui/ViewController.h"

#include <string>

namespace tendril {

// The photo tab ("拍照"): take a photo with the camera or pick one from the photo library,
// then go on to the effects screen with the picture upright, dated and scaled. This
// desktop has no camera: the camera card says so and opens the library instead.
class ShareViewController : public platform::ViewController, private platform::ImagePickerControllerDelegate {
public:
    static constexpr int cameraTag = 1;
    static constexpr int albumTag = 2;

    ShareViewController();
    const char* className() const override { return "ShareViewController"; }

    // `tag` 1: the camera when there is one, else the library; any other: the library.
    void takePhoto(int tag);
    // The shooting time of the picture being taken in.
    const std::string& shoottime() const { return shoottime_; }

protected:
    void loadView() override;
    void viewDidLoad() override;
    void viewWillAppear(bool animated) override;

private:
    void presentPicker(platform::ImagePickerSource source);
    void imagePickerControllerDidFinishPicking(platform::ImagePickerController& picker,
                                               const platform::PickedPicture& info) override;
    void imagePickerControllerDidCancel(platform::ImagePickerController& picker) override;
    void imagePickerControllerDidFailToOpen(platform::ImagePickerController& picker,
                                            const platform::Error& error) override;
    void showPhoto(const platform::ImageRef& picture);

    platform::PhotoLibrary library_{platform::PhotoLibrary::defaultFolder()};
    std::string shoottime_;
    bool cameraPicker_ = false;
};

} // namespace tendril
