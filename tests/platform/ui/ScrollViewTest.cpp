/*
 * Drives a ScrollView with the ScreenTester's simulated drags, flings, touches and clock, then
 * checks the content offset and the delegate calls that a Recorder collects. Most tests build the
 * view through list, which gives a 320 by 416 scroll view with the Recorder as its delegate,
 * attached to the window so that simulated touches reach it. The cases cover bouncing past the
 * top, an inset set from inside a delegate call, a fling clamped at the bottom, paging, animated
 * offsets, zoom limits, and a drag that starts on a button.
 */
#include "platform/ui/ScrollView.h"
#include "platform/ui/testing/ScreenTester.h"

#include <gtest/gtest.h>

#include <sstream>

using namespace tendril::platform;

namespace {

// Writes the delegate calls as a compact trace: didScroll runs are folded into one entry.
struct Recorder : ScrollViewDelegate {
    // Calls in order, with back-to-back didScroll entries folded into one, so a test can compare
    // an exact sequence however many frames a bounce takes.
    std::vector<std::string> calls;
    // Gets one entry for every didScroll call, unlike calls, so its size counts frames and each
    // value can be checked against a bound.
    std::vector<double> offsetsY;
    // Returned as the view to zoom; while it is null, zoom requests are expected to change
    // nothing.
    View* zoomView = nullptr;

    void add(const std::string& call) {
        // Only a "scroll" that directly follows another "scroll" is dropped: the sequence scroll,
        // scroll, didEndDragging, scroll is stored as scroll, didEndDragging, scroll.
        if (call == "scroll" && !calls.empty() && calls.back() == "scroll") return;
        calls.push_back(call);
    }
    void scrollViewDidScroll(ScrollView& s) override {
        add("scroll");
        offsetsY.push_back(s.contentOffset().y);
    }
    void scrollViewWillBeginDragging(ScrollView&) override { add("willBeginDragging"); }
    void scrollViewDidEndDragging(ScrollView&, bool decelerate) override {
        // The decelerate flag goes into the entry so a trace shows whether deceleration was
        // announced at release.
        add(decelerate ? "didEndDragging(decelerate)" : "didEndDragging");
    }
    void scrollViewWillBeginDecelerating(ScrollView&) override { add("willBeginDecelerating"); }
    void scrollViewDidEndDecelerating(ScrollView&) override { add("didEndDecelerating"); }
    void scrollViewDidEndScrollingAnimation(ScrollView&) override { add("didEndScrollingAnimation"); }
    View* viewForZoomingInScrollView(ScrollView&) override { return zoomView; }
    void scrollViewDidZoom(ScrollView&) override { add("didZoom"); }
};

// The default content of 320 by 1000 is taller than the 416-point frame, so the largest vertical
// offset is 1000 - 416 = 584.
std::shared_ptr<ScrollView> list(ScreenTester& screen, Recorder& recorder, Size content = {320, 1000}) {
    auto scroll = std::make_shared<ScrollView>(Rect{0, 0, 320, 416});
    scroll->setContentSize(content);
    scroll->setDelegate(&recorder);
    screen.window().addSubview(scroll);
    return scroll;
}

} // namespace

TEST(ScrollViewTest, DragPastTheTopAndReleaseBouncesBack) {
    ScreenTester screen;
    Recorder recorder;
    auto scroll = list(screen, recorder);

    screen.drag(*scroll, {0, 30});
    screen.drag(*scroll, {0, 70});
    EXPECT_EQ(scroll->contentOffset().y, -70);
    // The finger has not been lifted yet, so the view still reports dragging.
    EXPECT_TRUE(scroll->isDragging());
    screen.release(*scroll);

    // The release comes at offset -70, outside the content, so it is reported with decelerate set.
    // The bounce back to 0 then folds into a single scroll entry between the two deceleration
    // calls.
    EXPECT_EQ(recorder.calls,
              (std::vector<std::string>{"willBeginDragging", "scroll", "didEndDragging(decelerate)",
                                        "willBeginDecelerating", "scroll", "didEndDecelerating"}));
    EXPECT_EQ(scroll->contentOffset().y, 0);
    EXPECT_FALSE(scroll->isDecelerating());
    // The bounce passes through the offsets in between.
    EXPECT_GT(recorder.offsetsY.size(), 5u);
}

TEST(ScrollViewTest, ReleaseInsideTheContentDoesNotDecelerate) {
    ScreenTester screen;
    Recorder recorder;
    auto scroll = list(screen, recorder);
    screen.dragAndRelease(*scroll, {0, -100});
    // The release leaves the offset at 100, inside 0..584, so no deceleration calls follow
    // didEndDragging.
    EXPECT_EQ(scroll->contentOffset().y, 100);
    EXPECT_EQ(recorder.calls, (std::vector<std::string>{"willBeginDragging", "scroll", "didEndDragging"}));
}

TEST(ScrollViewTest, InsetSetDuringDidEndDraggingHoldsTheContentOpen) {
    // A pull-to-refresh header sets a top inset when the user lets go past it.
    struct Refresher : Recorder {
        // Calls the base version first so the trace is still recorded. It then sets a top inset of
        // 60 only if the content was pulled 60 or more points past the top.
        void scrollViewDidEndDragging(ScrollView& s, bool decelerate) override {
            Recorder::scrollViewDidEndDragging(s, decelerate);
            if (s.contentOffset().y <= -60) s.setContentInset({60, 0, 0, 0});
        }
    } recorder;
    ScreenTester screen;
    auto scroll = list(screen, recorder);
    screen.dragAndRelease(*scroll, {0, 80});
    // The drag of 80 leaves the offset at -80, which meets the -60 test, so the view settles at
    // -60 against the new inset rather than at 0.
    EXPECT_EQ(scroll->contentOffset().y, -60);
}

TEST(ScrollViewTest, FlingComesToRestAtTheBottomWithoutOvershoot) {
    ScreenTester screen;
    Recorder recorder;
    auto scroll = list(screen, recorder);
    screen.fling(*scroll, {0, -5000});
    EXPECT_EQ(scroll->contentOffset().y, 1000 - 416);
    EXPECT_EQ(recorder.calls.back(), "didEndDecelerating");
    // Every recorded frame must stay at or above the bottom limit of 584, not only the last one.
    for (double y : recorder.offsetsY) EXPECT_LE(y, 1000 - 416);
}

TEST(ScrollViewTest, PagingSettlesOnPageN) {
    ScreenTester screen;
    Recorder recorder;
    // The frame is 320 wide, so each page is 320 points and the 3200-point content holds ten
    // pages.
    auto scroll = std::make_shared<ScrollView>(Rect{0, 0, 320, 300});
    scroll->setPagingEnabled(true);
    scroll->setContentSize({320 * 10, 300});
    scroll->setDelegate(&recorder);
    screen.window().addSubview(scroll);

    scroll->setContentOffset({320 * 3, 0});
    EXPECT_EQ(scroll->currentPageX(), 3);
    // A slow drag of just over half a page goes to the next page.
    screen.dragAndRelease(*scroll, {-170, 0});
    // Starting at page 3 (x 960), a drag of 170 reaches 1130, which is more than half of 320 (160)
    // past the page, so the view moves on to page 4 (1280).
    EXPECT_EQ(scroll->contentOffset().x, 320 * 4);
    // A slow drag of a third of a page falls back.
    screen.dragAndRelease(*scroll, {-100, 0});
    // A drag of 100 from 1280 stays under the 160-point half page, so the view returns to 1280.
    EXPECT_EQ(scroll->contentOffset().x, 320 * 4);
    // A quick flick moves one page even over a short distance.
    screen.drag(*scroll, {40, 0});
    screen.fling(*scroll, {800, 0});
    // The drag of 40 is far below half a page, but the fling toward the right still moves the view
    // back one page, from 4 to 3.
    EXPECT_EQ(scroll->contentOffset().x, 320 * 3);
    EXPECT_EQ(recorder.calls.back(), "didEndDecelerating");
    // Past the last page it settles on the last one.
    scroll->setContentOffset({320 * 9, 0});
    screen.dragAndRelease(*scroll, {-200, 0});
    // From the last page (2880), a drag of 200 would pass the half page, but there is no page 10,
    // so the view settles on page 9.
    EXPECT_EQ(scroll->contentOffset().x, 320 * 9);
}

TEST(ScrollViewTest, AnimatedOffsetEndsWithScrollingAnimationCall) {
    ScreenTester screen;
    Recorder recorder;
    auto scroll = list(screen, recorder);
    scroll->setContentOffset({0, 200}, true);
    // An animated set leaves the offset unchanged at first. The two advances show that the
    // animation is still running at 0.15 s and has finished by 0.35 s.
    EXPECT_EQ(scroll->contentOffset().y, 0);
    screen.advance(0.15);
    EXPECT_GT(scroll->contentOffset().y, 0);
    screen.advance(0.2);
    EXPECT_EQ(scroll->contentOffset().y, 200);
    EXPECT_EQ(recorder.calls.back(), "didEndScrollingAnimation");
}

TEST(ScrollViewTest, ZoomStaysWithinItsLimits) {
    ScreenTester screen;
    Recorder recorder;
    // The content is the same size as the frame, so the zoom scale maps straight onto the content
    // size: a scale of 2 gives 640 by 832.
    auto scroll = list(screen, recorder, {320, 416});
    auto photo = std::make_shared<View>(Rect{0, 0, 320, 416});
    scroll->addSubview(photo);
    scroll->setMinimumZoomScale(1);
    scroll->setMaximumZoomScale(3);

    // Without a zooming view nothing happens.
    scroll->setZoomScale(2);
    EXPECT_EQ(scroll->zoomScale(), 1);

    recorder.zoomView = photo.get();
    // Once the delegate returns the photo, pinching scales both the content size and the photo's
    // frame by the same factor.
    scroll->pinch(2);
    EXPECT_EQ(scroll->zoomScale(), 2);
    EXPECT_EQ(scroll->contentSize(), (Size{640, 832}));
    EXPECT_EQ(photo->frame(), (Rect{0, 0, 640, 832}));
    scroll->pinch(4);
    // A pinch of 4 exceeds the maximum, so the scale is clamped to 3.
    EXPECT_EQ(scroll->zoomScale(), 3);
    scroll->setZoomScale(0.2);
    // A scale of 0.2 is below the minimum, so it is clamped to 1.
    EXPECT_EQ(scroll->zoomScale(), 1);
    EXPECT_EQ(recorder.calls.back(), "didZoom");
}

TEST(ScrollViewTest, TouchDragOnAButtonScrollsInsteadOfTapping) {
    ScreenTester screen;
    Recorder recorder;
    auto scroll = list(screen, recorder);
    auto button = std::make_shared<Button>(Rect{0, 100, 320, 60});
    int taps = 0;
    button->onTap = [&] { ++taps; };
    scroll->addSubview(button);
    // The touch starts at y 130, inside the button, which covers y 100..160.
    screen.window().touchBegan({160, 130});
    screen.window().touchMoved({160, 110});
    screen.window().touchMoved({160, 80});
    screen.window().touchEnded({160, 80});
    screen.advance(1);
    EXPECT_EQ(taps, 0);
    // The finger moved 50 points up and the content followed. The advance of 1 s allows time for a
    // delayed tap, yet no tap is counted.
    EXPECT_EQ(scroll->contentOffset().y, 50);
    EXPECT_EQ(recorder.calls.front(), "willBeginDragging");
}
