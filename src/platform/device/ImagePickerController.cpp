/*
 * Builds the photo picker and carries a tap through to the delegate. loadView creates the root
 * view, the title bar with its cancel button and the scrolling grid, so it must run before
 * viewDidLoad, which fills that grid. viewDidLoad lists the library, keeps at most maxShown assets
 * and lays out one button per asset. Thumbnails are made on the worker pool and set on the main
 * run loop, guarded by the shared alive_ flag and a weak button pointer. choose picks the file and
 * then either opens the crop panel (showCrop, then useCrop or chooseAgain) or goes straight to
 * finish, which calls the delegate.
 */
#include "platform/device/ImagePickerController.h"

#include "platform/foundation/Log.h"
#include "platform/foundation/RunLoop.h"
#include "platform/foundation/WorkerPool.h"
#include "platform/ui/Button.h"
#include "platform/ui/ImageView.h"
#include "platform/ui/Label.h"
#include "platform/ui/ScrollView.h"

namespace tendril::platform {
namespace {

const Color barColor = Color::rgb(228, 104, 99);

// Shared styling for the bar and crop-panel buttons: a background image for each state, white
// 13-point titles.
std::shared_ptr<Button> barButton(const std::string& title, Rect frame) {
    auto button = std::make_shared<Button>(frame);
    button->setBackgroundImageNamed("btn02.png");
    button->setBackgroundImageNamed("btn02_h.png", ControlState::Highlighted);
    button->setTitle(title);
    button->setTitleColor(Color::white());
    button->titleLabel().setFont(Font::systemFont(13));
    return button;
}

// A 320x44 bar whose title label spans x 60 to 260, leaving room for the cancel button at x 262.
std::shared_ptr<View> titleBar(const std::string& title) {
    auto bar = std::make_shared<ImageView>(Rect{0, 0, 320, 44}, "bar_bg.png");
    bar->setBackgroundColor(barColor);
    bar->setUserInteractionEnabled(true);
    auto label = std::make_shared<Label>(Rect{60, 0, 200, 44});
    label->setText(title);
    label->setTextColor(Color::white());
    label->setFont(Font::boldSystemFont(19));
    label->setTextAlignment(TextAlignment::Center);
    label->setBackgroundColor(Color::clear());
    bar->addSubview(label);
    return bar;
}

} // namespace

ImagePickerController::ImagePickerController(PhotoLibrary library) : library_(std::move(library)) {}

// Worker tasks and posted callbacks hold their own copies of alive_, so this flag is how they
// learn the controller is gone without touching `this`.
ImagePickerController::~ImagePickerController() { *alive_ = false; }

void ImagePickerController::loadView() {
    // Presented screens fill the area below the status bar.
    auto root = std::make_shared<View>(Rect{0, 0, 320, 460});
    root->setBackgroundColor(Color::white());
    auto bar = titleBar("照片");
    auto cancelButton = barButton("取消", {262, 6, 50, 31});
    cancelButton->onTap = [this] { cancel(); };
    bar->addSubview(cancelButton);
    grid_ = std::make_shared<ScrollView>(Rect{0, 44, 320, 416});
    grid_->setAlwaysBounceVertical(true);
    root->addSubview(grid_);
    // The bar is added after the grid, so it is the later subview and lies above the grid.
    root->addSubview(bar);
    setView(root);
}

void ImagePickerController::viewDidLoad() {
    assets_ = library_.assets();
    // assets() comes back newest first, so the cap keeps the 400 newest pictures.
    if (assets_.size() > maxShown) assets_.resize(maxShown);
    if (assets_.empty()) {
        auto empty = std::make_shared<Label>(Rect{20, 120, 280, 60});
        empty->setText("没有照片\n把图片放进 " + library_.folder().string());
        empty->setNumberOfLines(0);
        empty->setTextAlignment(TextAlignment::Center);
        empty->setTextColor(Color::white(0.5));
        empty->setFont(Font::systemFont(14));
        grid_->addSubview(empty);
        return;
    }
    // Rounds up: 9 assets in 4 columns give (9 + 3) / 4 = 3 rows and a content height of 3 * 79 +
    // 4 = 241.
    int rows = static_cast<int>((assets_.size() + columns - 1) / columns);
    grid_->setContentSize({320, rows * cell + 4});
    for (std::size_t i = 0; i < assets_.size(); ++i) {
        // Index 5 falls in column 1, row 1, giving a frame at (83, 83) of 75x75 and a 4-point
        // gutter between cells.
        Rect frame{4 + static_cast<double>(i % columns) * cell, 4 + static_cast<double>(i / columns) * cell,
                   cell - 4, cell - 4};
        auto thumb = std::make_shared<Button>(frame);
        thumb->setBackgroundImageNamed("photo_default.png");
        thumb->setTag(static_cast<int>(i));
        thumb->onTap = [this, i] { choose(i); };
        grid_->addSubview(thumb);
        // Decode and shrink off the main thread; the button may be gone by the time it is done.
        std::weak_ptr<Button> weak = thumb;
        auto alive = alive_;
        std::string reference = assets_[i].referenceURL;
        PhotoLibrary library = library_;
        // The task captures only copies (the library, the reference string, the weak button and
        // the flag), so it never refers to the controller. A 150-pixel thumbnail at scale 2 is 75
        // points, which fits the 75-point cell.
        WorkerPool::shared().submit([weak, alive, reference, library] {
            auto picture = library.thumbnail(reference, 150);
            if (!picture) return;
            ImageRef image = makeImage(picture.value()->withScale(2.0f));
            // UI changes go back through the main run loop. Nothing happens if the controller was
            // destroyed or the button released meanwhile.
            RunLoop::main().post([weak, alive, image] {
                if (!*alive) return;
                if (auto button = weak.lock()) button->setImage(image, {});
            });
        });
    }
}

void ImagePickerController::choose(std::size_t index) {
    // An index past the end is ignored.
    if (index >= assets_.size()) return;
    auto picked = library_.pick(assets_[index].referenceURL);
    if (!picked) {
        logWarning("cannot open the picture: ", picked.error().message);
        // Keeps the controller alive while the delegate runs, since the delegate may dismiss and
        // release it. shared_from_this requires that the controller is owned by a shared_ptr.
        auto protector = shared_from_this();
        if (delegate_) delegate_->imagePickerControllerDidFailToOpen(*this, picked.error());
        return;
    }
    if (allowsEditing_)
        showCrop(std::move(picked).value());
    else
        finish(std::move(picked).value());
}

void ImagePickerController::showCrop(PickedPicture picked) {
    // The crop is made from the full decoded picture, and the original image stays in `image`
    // alongside it.
    picked.editedImage = makeImage(squareCrop(*picked.image));
    // pending_ holds the picture until useCrop takes it or chooseAgain drops it.
    pending_ = std::make_shared<PickedPicture>(std::move(picked));
    cropPanel_ = std::make_shared<View>(Rect{0, 0, 320, 460});
    cropPanel_->setBackgroundColor(Color::black());
    auto preview = std::make_shared<ImageView>(Rect{0, 60, 320, 320});
    preview->setImage(pending_->editedImage);
    preview->setContentMode(ContentMode::ScaleAspectFit);
    cropPanel_->addSubview(preview);
    auto again = barButton("重选", {20, 400, 60, 31});
    again->onTap = [this] { chooseAgain(); };
    auto use = barButton("选取", {240, 400, 60, 31});
    use->onTap = [this] { useCrop(); };
    cropPanel_->addSubview(again);
    cropPanel_->addSubview(use);
    // The panel covers the whole root view, hiding both the grid and the bar.
    view()->addSubview(cropPanel_);
}

void ImagePickerController::useCrop() {
    // A second tap after pending_ has been cleared does nothing, so the delegate hears of the
    // picture only once.
    if (!pending_) return;
    auto picked = std::move(*pending_);
    pending_.reset();
    finish(std::move(picked));
}

void ImagePickerController::chooseAgain() {
    // Goes back to the grid by discarding the crop. The grid itself was never changed.
    pending_.reset();
    if (cropPanel_) cropPanel_->removeFromSuperview();
    cropPanel_.reset();
}

void ImagePickerController::cancel() {
    auto protector = shared_from_this();
    if (delegate_) delegate_->imagePickerControllerDidCancel(*this);
}

void ImagePickerController::finish(PickedPicture picked) {
    auto protector = shared_from_this();
    // The panel goes before the delegate is called, so the grid shows again if the delegate keeps
    // the picker open.
    if (cropPanel_) cropPanel_->removeFromSuperview();
    cropPanel_.reset();
    if (delegate_) delegate_->imagePickerControllerDidFinishPicking(*this, picked);
}

} // namespace tendril::platform
