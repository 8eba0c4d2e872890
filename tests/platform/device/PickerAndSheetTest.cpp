/*
 * Drives the image picker controller and the system sheets through a real Window under
 * VirtualClockScope. A tap is sent as touch begin and end at a view's centre, and then the main
 * run loop is advanced so queued actions run. PickerTest opens a picker over a temporary Pictures
 * folder holding two PNGs and records what its delegate hears. Snapshots of the picker grid and
 * the message sheet are written under TENDRIL_SNAPSHOT_DIR.
 */
#include "platform/device/ImagePickerController.h"
#include "platform/device/SystemSheetView.h"

#include "platform/foundation/Clock.h"
#include "platform/foundation/Files.h"
#include "platform/foundation/RunLoop.h"
#include "platform/foundation/WorkerPool.h"
#include "platform/graphics/ImageCodec.h"
#include "platform/render/Renderer.h"
#include "platform/ui/Button.h"
#include "platform/ui/Window.h"
#include "support/TempFolder.h"

#include <gtest/gtest.h>

using namespace tendril::platform;

namespace {

const std::filesystem::path snapshots{TENDRIL_SNAPSHOT_DIR};

Image wide(int width, int height) {
    Image image(width, height);
    for (int y = 0; y < height; ++y)
        for (int x = 0; x < width; ++x)
            image.setPixel(x, y, Rgba{static_cast<std::uint8_t>(x * 255 / width), 120, 200, 255});
    return image;
}

// Finds a visible button by title under `root`.
Button* buttonTitled(View& root, const std::string& title) {
    // Searches depth first, checking the view itself before its children, and returns the first
    // button with that title, or nullptr if none matches.
    if (auto* button = dynamic_cast<Button*>(&root); button && button->currentTitle() == title) return button;
    for (const auto& child : root.subviews())
        if (auto* found = buttonTitled(*child, title)) return found;
    return nullptr;
}

void tap(Window& window, View& view) {
    Rect frame = view.convertRectTo(view.bounds(), nullptr);
    Point centre{frame.midX(), frame.midY()};
    window.touchBegan(centre);
    window.touchEnded(centre);
    // Advancing the main run loop lets the tap's effects be delivered before the test inspects
    // them.
    RunLoop::main().advance(0.1);
}

class PickerTest : public ::testing::Test, public ImagePickerControllerDelegate {
protected:
    PickerTest() {
        // The current thread becomes the main run loop's thread before any view is shown.
        RunLoop::main().adoptCurrentThread();
        window->makeKeyAndVisible();
        auto png = encodePng(wide(60, 40)).value();
        std::filesystem::create_directories(folder / "Pictures");
        EXPECT_TRUE(files::writeAtomically(folder / "Pictures" / "a.png", png));
        EXPECT_TRUE(files::writeAtomically(folder / "Pictures" / "b.png", png));
    }
    void imagePickerControllerDidFinishPicking(ImagePickerController&, const PickedPicture& info) override {
        picked = info;
        ++finished;
    }
    void imagePickerControllerDidCancel(ImagePickerController&) override { ++cancelled; }

    std::shared_ptr<ImagePickerController> open(bool editing) {
        auto picker = std::make_shared<ImagePickerController>(PhotoLibrary(folder / "Pictures"));
        picker->setDelegate(this);
        picker->setAllowsEditing(editing);
        window->addSubview(picker->viewShared());
        picker->view()->setFrame({0, 0, 320, 480});
        window->layoutIfNeeded();
        // Thumbnails are made on worker threads, so waiting for the pool and then advancing the
        // main loop lets them be set on the buttons before the test looks.
        WorkerPool::shared().waitIdle();
        RunLoop::main().advance(0.1);
        return picker;
    }

    // Declared first, so the clock scope is constructed before, and destroyed after, the folder
    // and window below.
    VirtualClockScope clock;
    tendril::testing::TempFolder folder;
    std::shared_ptr<Window> window = std::make_shared<Window>();
    PickedPicture picked;
    int finished = 0, cancelled = 0;
};

TEST_F(PickerTest, GridShowsThumbnailsAndATapHandsThePictureOver) {
    auto picker = open(false);
    ASSERT_EQ(picker->assets().size(), 2u);
    // The thumbnails are the untitled buttons.
    std::vector<Button*> thumbs;
    std::function<void(View&)> collect = [&](View& v) {
        if (auto* b = dynamic_cast<Button*>(&v); b && b->currentTitle().empty()) thumbs.push_back(b);
        for (auto& c : v.subviews()) collect(*c);
    };
    collect(*picker->view());
    ASSERT_EQ(thumbs.size(), 2u);
    ASSERT_NE(thumbs[0]->currentImage(), nullptr) << "thumbnail made on a worker and set on the main loop";
    // Thumbnails are 150 pixels wide, although the source is only 60.
    EXPECT_EQ(thumbs[0]->currentImage()->pixelWidth(), 150);
    ASSERT_TRUE(writeSnapshot(*window, snapshots / "device-picker.png"));

    tap(*window, *thumbs[1]);
    ASSERT_EQ(finished, 1);
    // Without editing, the original 60 by 40 picture is handed over and editedImage stays null.
    EXPECT_EQ(picked.image->pixelWidth(), 60);
    EXPECT_EQ(picked.editedImage, nullptr);
    EXPECT_EQ(picked.referenceURL, picker->assets()[1].referenceURL);

    tap(*window, *buttonTitled(*picker->view(), "取消"));
    EXPECT_EQ(cancelled, 1);
}

TEST_F(PickerTest, EditingOffersASquareCropFirst) {
    auto picker = open(true);
    // With editing on, choosing shows a crop preview instead of calling the delegate. The 重选
    // button goes back to the grid, and 选取 confirms the crop.
    picker->choose(0);
    EXPECT_EQ(finished, 0) << "the crop preview comes first";
    Button* again = buttonTitled(*picker->view(), "重选");
    ASSERT_NE(again, nullptr);
    tap(*window, *again);
    EXPECT_EQ(buttonTitled(*picker->view(), "选取"), nullptr) << "back to the grid";
    picker->choose(0);
    tap(*window, *buttonTitled(*picker->view(), "选取"));
    ASSERT_EQ(finished, 1);
    ASSERT_NE(picked.editedImage, nullptr);
    // The square crop of the 60 by 40 picture keeps its 40-pixel side.
    EXPECT_EQ(picked.editedImage->pixelWidth(), 40);
    EXPECT_EQ(picked.editedImage->pixelHeight(), 40);
}

TEST(SystemSheetViewTest, SheetsShowInTheWindowAndReportWhatWasPressed) {
    VirtualClockScope clock;
    RunLoop::main().adoptCurrentThread();
    tendril::testing::TempFolder folder;
    auto window = std::make_shared<Window>();
    window->setBackgroundColor(Color::white());
    window->makeKeyAndVisible();
    auto& sheets = SystemSheets::shared();
    // SystemSheets::shared is one object for the whole process, so its log and records are reset
    // before use.
    sheets.setLogFile(folder / "sheets.log");
    sheets.clearRecords();
    installSystemSheetPresenter();

    std::optional<SheetResult> result;
    sheets.composeMessage({"13800138000"}, "来看宝宝的照片吧", [&](SheetResult r) { result = r; });
    window->layoutIfNeeded();
    // The message sheet is added to the window as its only subview.
    ASSERT_EQ(window->subviews().size(), 1u);
    ASSERT_TRUE(writeSnapshot(*window, snapshots / "device-message-sheet.png"));
    Button* send = buttonTitled(*window, "发送");
    ASSERT_NE(send, nullptr);
    ASSERT_NE(buttonTitled(*window, "取消"), nullptr);
    tap(*window, *buttonTitled(*window, "取消"));
    ASSERT_TRUE(result.has_value());
    EXPECT_EQ(*result, SheetResult::Cancelled);
    EXPECT_TRUE(window->subviews().empty()) << "the sheet closed";

    // After the tap on 呼叫, the records hold the cancelled message and then the call, recorded as
    // Sent.
    sheets.call("10086", true);
    tap(*window, *buttonTitled(*window, "呼叫"));
    auto records = sheets.records();
    ASSERT_EQ(records.size(), 2u);
    EXPECT_EQ(records[1].request.kind, SheetKind::PhoneCall);
    EXPECT_EQ(records[1].result, SheetResult::Sent);

    // Clearing the presenter and the records keeps later users of the shared sheets from
    // inheriting this test's state.
    sheets.setPresenter({});
    sheets.clearRecords();
}

} // namespace
