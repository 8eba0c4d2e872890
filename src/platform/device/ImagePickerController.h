#pragma once

#include "platform/device/ImagePicker.h"
#include "platform/device/PhotoLibrary.h"
#include "platform/ui/ViewController.h"

#include <memory>
#include <vector>

namespace tendril::platform {

class Button;
class ImagePickerController;
class ImageView;
class ScrollView;

class ImagePickerControllerDelegate {
public:
    virtual ~ImagePickerControllerDelegate() = default;
    virtual void imagePickerControllerDidFinishPicking(ImagePickerController& picker,
                                                       const PickedPicture& info) = 0;
    virtual void imagePickerControllerDidCancel(ImagePickerController& picker) = 0;
    // A tapped picture that cannot be opened (damaged, not a picture, or too large: the
    // error's message is then pictureTooLargeMessage). The picker stays open.
    virtual void imagePickerControllerDidFailToOpen(ImagePickerController& /*picker*/,
                                                    const Error& /*error*/) {}
};

// The photo picker: the library folder as a grid of thumbnails under a bar with "取消".
// Tapping a picture hands it to the delegate; with editing allowed a square crop preview
// comes first ("选取" / "重选"), and the crop goes along as `editedImage`. The camera is
// unavailable here (isSourceTypeAvailable), so asking for it shows the library.
//
// Present it modally; the delegate dismisses it. Thumbnails are made on the worker pool and
// handed back on the main run loop. Main thread only; the delegate is not owned.
class ImagePickerController : public ViewController {
public:
    static constexpr int columns = 4;
    static constexpr double cell = 79;
    static constexpr std::size_t maxShown = 400;

    explicit ImagePickerController(PhotoLibrary library = PhotoLibrary::open());
    ~ImagePickerController() override;
    const char* className() const override { return "ImagePickerController"; }

    void setDelegate(ImagePickerControllerDelegate* delegate) { delegate_ = delegate; }
    void setSourceType(ImagePickerSource source) { source_ = source; }
    ImagePickerSource sourceType() const { return source_; }
    void setAllowsEditing(bool allows) { allowsEditing_ = allows; }
    bool allowsEditing() const { return allowsEditing_; }

    const std::vector<PhotoAsset>& assets() const { return assets_; }
    // What a tap on thumbnail `index` does (also used by tests and walkthroughs).
    void choose(std::size_t index);
    void cancel();
    // Editing preview: accept the crop, or go back to the grid.
    void useCrop();
    void chooseAgain();

protected:
    void loadView() override;
    void viewDidLoad() override;

private:
    void finish(PickedPicture picked);
    void showCrop(PickedPicture picked);

    PhotoLibrary library_;
    ImagePickerControllerDelegate* delegate_ = nullptr;
    ImagePickerSource source_ = ImagePickerSource::PhotoLibrary;
    bool allowsEditing_ = false;
    std::vector<PhotoAsset> assets_;
    std::shared_ptr<ScrollView> grid_;
    std::shared_ptr<View> cropPanel_;
    std::shared_ptr<PickedPicture> pending_;
    std::shared_ptr<bool> alive_ = std::make_shared<bool>(true);
};

} // namespace tendril::platform
