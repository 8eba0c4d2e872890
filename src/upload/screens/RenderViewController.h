#pragma once

#include "platform/graphics/Image.h"
#include "platform/ui/Button.h"
#include "platform/ui/ImageView.h"
#include "platform/ui/ScrollView.h"
#include "platform/ui/ViewController.h"
#include "upload/EffectEditor.h"
#include "upload/screens/ZoomableImageView.h"

#include <array>
#include <memory>
#include <optional>
#include <string>

namespace tendril {

// The effects screen ("照片处理"): the picture taken in, zoomable, over a strip of five
// effect buttons (0 the original, 1 the colour enhancement, 2-4 the frames) with a
// preview thumbnail each; a quarter turn, a full-screen look, and "保存" on to the
// describe screen with the picture as shown.
class RenderViewController : public platform::ViewController {
public:
    static constexpr int stripTag = 100;
    static constexpr int toolbarTag = 101;
    static constexpr int thumbnailTag = 99;
    static constexpr int saveTag = 3;
    static constexpr int rotateTag = 201;
    static constexpr int fullScreenTag = 202;

    // setImage: the picture handed in.
    explicit RenderViewController(platform::ImageRef picture);
    const char* className() const override { return "RenderViewController"; }

    void setShootDate(std::string shootDate) { shootDate_ = std::move(shootDate); }
    const std::string& shootDate() const { return shootDate_; }

    void doRender(int tag);
    void doRotate();
    void doSave();
    void pressBack();
    void showBigImage();

    // What is on screen, for tests and the walkthrough.
    const EffectEditor* editor() const { return editor_ ? &*editor_ : nullptr; }
    platform::ImageView& imageView() { return *imageView_; }
    ZoomableImageView& imageScrollView() { return *imageScrollView_; }
    platform::Button& effectButton(int tag) { return *buttons_.at(static_cast<std::size_t>(tag)); }

protected:
    void loadView() override;
    void viewDidLoad() override;

private:
    void buildToolbar();
    void buildStrip();
    void renderThumbnailsOffTheMainThread(const platform::ImageRef& thumbnail);
    double screenScale() const;

    platform::ImageRef originalData_;
    std::optional<EffectEditor> editor_;
    std::string shootDate_;
    std::shared_ptr<ZoomableImageView> imageScrollView_;
    std::shared_ptr<platform::ImageView> imageView_;
    std::shared_ptr<platform::ScrollView> scrollView_;
    std::array<std::shared_ptr<platform::Button>, 5> buttons_;
    std::shared_ptr<bool> alive_ = std::make_shared<bool>(true);

public:
    ~RenderViewController() override { *alive_ = false; }
};

} // namespace tendril
