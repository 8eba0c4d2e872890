/*
 * Builds the effects screen and routes its taps into an EffectEditor, which holds the working
 * picture, the chosen effect and the rotation. viewDidLoad creates the editor, sized to 320 × 2 =
 * 640 pixels. Two views share the picture area: the zoomable view shows the working picture, and
 * the plain image view shows a rendered preview. doRender shows one and hides the other according
 * to isRendered, and doRotate refreshes whichever one is active. Thumbnails in the strip start as
 * the plain picture and are replaced by effect previews rendered on worker threads; a preview is
 * dropped if the destructor has already cleared the shared alive flag. Saving hands the editor's
 * final picture and the shooting date to a new describe screen.
 */
#include "upload/screens/RenderViewController.h"

#include "platform/foundation/RunLoop.h"
#include "platform/foundation/WorkerPool.h"
#include "platform/ui/NavigationController.h"
#include "shared/NaviTitle.h"
#include "shared/OpenScreen.h"
#include "shared/routes/BrowseRoutes.h"
#include "upload/Effects.h"
#include "upload/ImageUtil.h"
#include "upload/screens/DescribeViewController.h"

namespace tendril {

using namespace tendril::platform;

namespace {

// The picture area is 320 points square; previews are made for a 2x screen.
constexpr double pictureSide = 320;
// screenScale returns this constant whatever the real display is, so every pixel size below is
// twice its point size.
constexpr double previewScale = 2;
// Five buttons of 77 points span 385, the strip's content width, which is wider than the 320-point
// screen, so the strip scrolls sideways.
constexpr double stripButtonWidth = 77;
constexpr double thumbnailSide = 65;

// The border of the chosen effect's thumbnail; every other thumbnail gets a white border.
const Color selectedBorder = Color::rgb(228, 104, 99);

// Makes a 50 × 31 bar button with a white 13-point title and a separate background for the
// highlighted state.
std::shared_ptr<Button> barButton(const std::string& title, const std::string& normal,
                                  const std::string& pressed) {
    auto button = std::make_shared<Button>(Rect{0, 0, 50, 31});
    button->setTitle(title);
    button->setTitleColor(Color::white());
    button->titleLabel().setFont(Font::systemFont(13));
    button->setBackgroundImageNamed(normal);
    button->setBackgroundImageNamed(pressed, ControlState::Highlighted);
    return button;
}

std::shared_ptr<Button> toolButton(Rect frame, const std::string& artwork, int tag) {
    auto button = std::make_shared<Button>(frame);
    button->setImageNamed(artwork);
    button->setTag(tag);
    return button;
}

} // namespace

// Only the picture is kept here. The editor is built in viewDidLoad, so until then every do*
// method returns early on the empty editor_.
RenderViewController::RenderViewController(ImageRef picture) : originalData_(std::move(picture)) {
    setTitle("照片处理");
}

double RenderViewController::screenScale() const { return previewScale; }

void RenderViewController::loadView() {
    auto root = std::make_shared<View>(Rect{0, 0, 320, 416});
    root->setBackgroundColor(Color::rgb(38, 34, 34));
    setView(root);
}

void RenderViewController::viewDidLoad() {
    setNaviTitle(*this, "照片处理");
    auto back = barButton("返回", "btn01.png", "btn01_h.png");
    back->onTap = [this] { pressBack(); };
    navigationItem().setLeftBarButtonItem(std::make_shared<BarButtonItem>(back));
    auto save = barButton("保存", "btn02.png", "btn02_h.png");
    save->setTag(saveTag);
    save->onTap = [this] { doSave(); };
    navigationItem().setRightBarButtonItem(std::make_shared<BarButtonItem>(save));

    // The editor works on the original at 320 × 2 = 640 pixels.
    editor_.emplace(originalData_, pictureSide * screenScale());

    imageScrollView_ = std::make_shared<ZoomableImageView>(Rect{0, 0, pictureSide, pictureSide});
    imageScrollView_->setBackgroundColor(Color::clear());
    view()->addSubview(imageScrollView_);
    // The screen opens on the original in the zoomable view; imageView_ stays hidden until
    // doRender finds the editor rendered.
    imageScrollView_->displayImage(originalData_);

    imageView_ = std::make_shared<ImageView>(Rect{0, 0, pictureSide, pictureSide});
    imageView_->setContentMode(ContentMode::ScaleAspectFit);
    imageView_->setBackgroundColor(Color::clear());
    imageView_->setHidden(true);
    view()->addSubview(imageView_);

    buildToolbar();
    buildStrip();
}

void RenderViewController::buildToolbar() {
    // The bar overlays the bottom 36 points of the picture area, from y 284 to 320.
    auto toolbar = std::make_shared<View>(Rect{0, pictureSide - 36, 320, 36});
    toolbar->setBackgroundColor(Color::black().withAlpha(0.35));
    toolbar->setTag(toolbarTag);
    auto rotate = toolButton({8, 4, 28, 28}, "ico_rotate.png", rotateTag);
    rotate->onTap = [this] { doRotate(); };
    auto big = toolButton({284, 4, 28, 28}, "ico_fullscreen.png", fullScreenTag);
    big->onTap = [this] { showBigImage(); };
    toolbar->addSubview(rotate);
    toolbar->addSubview(big);
    view()->addSubview(toolbar);
}

void RenderViewController::buildStrip() {
    // The strip sits right under the picture: 320 + 96 = 416, the root view's full height.
    scrollView_ = std::make_shared<ScrollView>(Rect{0, pictureSide, 320, 96});
    scrollView_->setContentSize({385, 96});
    scrollView_->setBackgroundColor(Color::clear());
    scrollView_->setShowsHorizontalScrollIndicator(false);
    scrollView_->setTag(stripTag);
    view()->addSubview(scrollView_);

    ImageRef thumbnail;
    Size size{thumbnailSide, thumbnailSide};
    // A missing picture or a zero side leaves the thumbnail null and the size at 65 × 65, which
    // also avoids dividing by zero.
    if (originalData_ && originalData_->width() > 0 && originalData_->height() > 0) {
        const double w = originalData_->width(), h = originalData_->height();
        // The longer side becomes 65 points. A 3000 × 2000 picture gives 65 × 43.3, a 2000 × 3000
        // one gives 43.3 × 65, and the pixels are then fitted at twice that.
        size =
            h > w ? Size{w * thumbnailSide / h, thumbnailSide} : Size{thumbnailSide, h * thumbnailSide / w};
        thumbnail =
            ImageUtil::fitInSize(*originalData_, size.width * screenScale(), size.height * screenScale());
    }
    for (int tag = 0; tag < effectCount; ++tag) {
        auto button = std::make_shared<Button>(Rect{tag * stripButtonWidth, 0, stripButtonWidth, 96});
        button->setTag(tag);
        button->onTap = [this, tag] { doRender(tag); };
        auto image = std::make_shared<ImageView>(
            Rect{(stripButtonWidth - size.width) / 2, (96 - size.height) / 2, size.width, size.height});
        image->setTag(thumbnailTag);
        image->setImage(thumbnail);
        image->setCornerRadius(3);
        image->setClipsToBounds(true);
        image->setBorderWidth(1);
        image->setBorderColor(tag == 0 ? selectedBorder : Color::white());
        // Taps pass through the image to the button under it, which calls doRender with its tag.
        image->setUserInteractionEnabled(false);
        button->addSubview(image);
        scrollView_->addSubview(button);
        // buttons_ is indexed by effect tag; doRender and the worker callbacks find the buttons
        // through it.
        buttons_[static_cast<std::size_t>(tag)] = button;
    }
    // Without a thumbnail there is nothing to render, and every button keeps a null image.
    if (thumbnail) renderThumbnailsOffTheMainThread(thumbnail);
}

void RenderViewController::renderThumbnailsOffTheMainThread(const ImageRef& thumbnail) {
    const float scale = static_cast<float>(screenScale());
    // Tag 0 keeps the plain thumbnail. Tag 1 gets the enhancement colour matrix, and tags from 2
    // up get their frame overlay.
    for (int tag = 1; tag < effectCount; ++tag) {
        // The overlay is read here, so the workers touch nothing but pictures.
        ImageRef mark;
        if (tag >= 2) {
            mark = ImageUtil::resourceImage(effectOverlayName(tag, EffectSize::Thumbnail));
            // A frame whose overlay cannot be loaded is skipped, so its button keeps the plain
            // thumbnail.
            if (!mark) continue;
        }
        // The worker holds only a weak button pointer and the shared alive flag, never the
        // controller itself.
        std::weak_ptr<Button> weak = buttons_[static_cast<std::size_t>(tag)];
        auto alive = alive_;
        WorkerPool::shared().submit([weak, alive, thumbnail, mark, scale] {
            ImageRef rendered = mark ? ImageUtil::setMark(*thumbnail, *mark)
                                     : ImageUtil::processImage(*thumbnail, enhanceColorMatrix);
            if (!rendered) return;
            // Marks the rendered pixels with scale 2 so they draw at the thumbnail's point size.
            ImageRef sharp = makeImage(rendered->withScale(scale));
            // The image view is changed only on the main run loop, and only if the controller is
            // still alive and the button still exists.
            RunLoop::main().post([weak, alive, sharp] {
                if (!*alive) return;
                if (auto button = weak.lock())
                    if (auto* image = dynamic_cast<ImageView*>(button->viewWithTag(thumbnailTag)))
                        image->setImage(sharp);
            });
        });
    }
}

void RenderViewController::doRender(int tag) {
    // Ignores taps before the editor exists or after pressBack, and any tag outside 0 to
    // effectCount - 1.
    if (!editor_ || tag < 0 || tag >= effectCount) return;
    // Re-borders every thumbnail, so only the tapped one is highlighted.
    for (const auto& button : buttons_)
        if (auto* image = button->viewWithTag(thumbnailTag))
            image->setBorderColor(button->tag() == tag ? selectedBorder : Color::white());
    // When choose returns null, the image view keeps its previous image.
    if (ImageRef shown = editor_->choose(tag)) imageView_->setImage(shown);
    const bool rendered = editor_->isRendered();
    imageScrollView_->setHidden(rendered);
    imageView_->setHidden(!rendered);
}

void RenderViewController::doRotate() {
    if (!editor_) return;
    editor_->rotate();
    if (editor_->isRendered())
        imageView_->setImage(editor_->renderedPreview());
    else
        imageScrollView_->displayImage(editor_->editData());
}

void RenderViewController::doSave() {
    if (!editor_) return;
    // With no final picture, the screen stays where it is.
    ImageRef picture = editor_->finalPicture();
    if (!picture) return;
    auto describe = std::make_shared<DescribeViewController>();
    // The date is set before the push and the picture after it.
    describe->setShootDate(shootDate_);
    if (auto* navigation = navigationController()) navigation->pushViewController(describe, true);
    describe->setDataWithImage(picture);
}

void RenderViewController::pressBack() {
    // Releasing the editor makes every later do* call return early, even while the pop animates.
    editor_.reset();
    if (auto* navigation = navigationController()) {
        // Shows the navigation bar again before popping.
        navigation->setNavigationBarHidden(false, false);
        navigation->popViewController(true);
    }
}

void RenderViewController::showBigImage() {
    if (!editor_) return;
    // In the original state the result view is empty: show the working picture instead.
    ImageRef shown = editor_->isRendered() && editor_->renderedPreview() ? editor_->renderedPreview()
                                                                         : editor_->editData();
    // Nothing opens when the editor has neither image.
    if (shown) pushScreen(*this, PhotoViewerRoute{shown, ""});
}

} // namespace tendril
