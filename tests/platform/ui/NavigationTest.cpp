/*
 * Tests the navigation controller, modal presentation and screen lifecycles. The checks cover the
 * order of load, appear and disappear calls and delegate notices for pushes and pops, the frames
 * of the bar and content area, and what stays drawn while a slide runs. Screen writes each
 * lifecycle call, with its name and an "(animated)" suffix, into a shared Log, and Delegate adds
 * the controller's notices, so a test compares one ordered list. Animated transitions finish only
 * as the ScreenTester clock advances; unanimated ones complete within the call.
 */
#include "platform/ui/Application.h"
#include "platform/ui/NavigationController.h"
#include "platform/ui/TextField.h"
#include "platform/ui/testing/ScreenTester.h"

#include <algorithm>

#include <gtest/gtest.h>

using namespace tendril::platform;

namespace {

using Log = std::vector<std::string>;

class Screen : public ViewController {
public:
    // The title is set to the name, so back buttons and delegate notices show it. The log is held
    // by reference and must outlive the Screen.
    Screen(std::string name, Log& log) : name_(std::move(name)), log_(log) { setTitle(name_); }

protected:
    void viewDidLoad() override { log_.push_back(name_ + " didLoad"); }
    void viewWillAppear(bool animated) override { log_.push_back(name_ + " willAppear" + flag(animated)); }
    void viewDidAppear(bool animated) override { log_.push_back(name_ + " didAppear" + flag(animated)); }
    void viewWillDisappear(bool animated) override {
        log_.push_back(name_ + " willDisappear" + flag(animated));
    }
    void viewDidDisappear(bool animated) override {
        log_.push_back(name_ + " didDisappear" + flag(animated));
    }

private:
    static std::string flag(bool animated) { return animated ? "(animated)" : ""; }
    std::string name_;
    Log& log_;
};

struct Delegate : NavigationControllerDelegate {
    Log& log;
    explicit Delegate(Log& l) : log(l) {}
    // depth is the stack size at willShow time: it already counts a pushed controller (2 after a
    // push) and already excludes a popped one (1 after a pop).
    void willShowViewController(NavigationController& nav, ViewController& vc, bool) override {
        log.push_back("delegate willShow " + vc.title() + " depth " +
                      std::to_string(nav.viewControllers().size()));
    }
    void didShowViewController(NavigationController&, ViewController& vc, bool) override {
        log.push_back("delegate didShow " + vc.title());
    }
};

} // namespace

TEST(NavigationTest, PushAndPopTellTheDelegateAndTheAppearanceCalls) {
    ScreenTester screen;
    Log log;
    Delegate delegate(log);
    auto home = std::make_shared<Screen>("home", log);
    auto nav = std::make_shared<NavigationController>(home);
    nav->setDelegate(&delegate);
    // Showing the controller loads home and runs its unanimated appearance, with the delegate's
    // willShow coming before willAppear.
    screen.show(nav);
    EXPECT_EQ(log, (Log{"home didLoad", "delegate willShow home depth 1", "home willAppear", "home didAppear",
                        "delegate didShow home"}));

    log.clear();
    auto detail = std::make_shared<Screen>("detail", log);
    // On an animated push, the delegate is told first, then the old screen's willDisappear. The
    // new screen is loaded just before its willAppear, and the did calls wait for the slide.
    nav->pushViewController(detail, true);
    EXPECT_EQ(log, (Log{"delegate willShow detail depth 2", "home willDisappear(animated)", "detail didLoad",
                        "detail willAppear(animated)"}));
    EXPECT_EQ(detail->navigationController(), nav.get());
    screen.advance(NavigationController::slideDuration);
    // The slide's end adds three entries: the old screen's didDisappear, then the new screen's
    // didAppear, then the delegate's didShow.
    EXPECT_EQ(log.size(), 7u);
    EXPECT_EQ(log[4], "home didDisappear(animated)");
    EXPECT_EQ(log[5], "detail didAppear(animated)");
    EXPECT_EQ(log[6], "delegate didShow detail");
    // The stack fills the window below the status bar; the screen fills the area below the
    // navigation bar and its frame is relative to that area.
    EXPECT_EQ(nav->view()->frame(), (Rect{0, 20, 320, 460}));
    EXPECT_EQ(detail->view()->frame(), (Rect{0, 0, 320, 416}));
    EXPECT_EQ(detail->view()->convertPointTo({0, 0}, nullptr), (Point{0, 64}));
    // Once the slide is over, the covered screen's view is no longer in any window.
    EXPECT_FALSE(home->view()->window());

    // The bar shows a back button titled after the screen below; it pops.
    log.clear();
    auto* back = nav->navigationBar().backButton();
    ASSERT_NE(back, nullptr);
    EXPECT_EQ(back->currentTitle(), "home");
    // Tapping the back button pops with animation, so the clock must advance before the did calls
    // arrive.
    ASSERT_TRUE(screen.tap(*back));
    screen.advance(NavigationController::slideDuration);
    EXPECT_EQ(log, (Log{"delegate willShow home depth 1", "detail willDisappear(animated)",
                        "home willAppear(animated)", "detail didDisappear(animated)",
                        "home didAppear(animated)", "delegate didShow home"}));
    EXPECT_EQ(nav->viewControllers().size(), 1u);
    // A popped screen loses its navigation controller, and the root screen shows no back button.
    EXPECT_EQ(detail->navigationController(), nullptr);
    EXPECT_EQ(nav->navigationBar().backButton(), nullptr);
}

TEST(NavigationTest, PopToRootAndToAController) {
    ScreenTester screen;
    Log log;
    auto root = std::make_shared<Screen>("root", log);
    auto nav = std::make_shared<NavigationController>(root);
    screen.show(nav);
    auto a = std::make_shared<Screen>("a", log);
    auto b = std::make_shared<Screen>("b", log);
    auto c = std::make_shared<Screen>("c", log);
    nav->pushViewController(a, false);
    nav->pushViewController(b, false);
    nav->pushViewController(c, false);
    // Unanimated pop back to a: b and c are returned, b first.
    auto popped = nav->popToViewController(a.get(), false);
    ASSERT_EQ(popped.size(), 2u);
    EXPECT_EQ(popped[0], b);
    EXPECT_EQ(nav->topViewController(), a.get());
    log.clear();
    nav->pushViewController(b, false);
    // The stack is now root, a, b, so two controllers are popped.
    popped = nav->popToRootViewController(false);
    EXPECT_EQ(popped.size(), 2u);
    EXPECT_EQ(nav->topViewController(), root.get());
    // Only the screen leaving the top is told, without animation.
    EXPECT_EQ(log, (Log{"a willDisappear", "b willAppear", "a didDisappear", "b didAppear", "b willDisappear",
                        "root willAppear", "b didDisappear", "root didAppear"}));
}

TEST(NavigationTest, BarItemsHiddenBackButtonAndHiddenBar) {
    ScreenTester screen;
    Log log;
    auto root = std::make_shared<Screen>("root", log);
    auto nav = std::make_shared<NavigationController>(root);
    screen.show(nav);
    auto next = std::make_shared<Screen>("next", log);
    auto save = std::make_shared<Button>(Rect{0, 0, 56, 31});
    save->setTitle("保存");
    next->navigationItem().setRightBarButtonItem(std::make_shared<BarButtonItem>(save));
    next->navigationItem().setHidesBackButton(true);
    nav->pushViewController(next, false);
    EXPECT_EQ(nav->navigationBar().backButton(), nullptr);
    EXPECT_EQ(nav->navigationBar().rightView(), save.get());
    // The right item is 5 points from the right edge: 320 - 5 - 56 = 259. Its y of 6.5 = (44 - 31)
    // / 2 centres the 31-tall button in the 44-tall bar.
    EXPECT_EQ(save->frame(), (Rect{320 - 5 - 56, 6.5, 56, 31}));
    EXPECT_EQ(screen.viewWithText("next"), nav->navigationBar().titleView());

    nav->setNavigationBarHidden(true, false);
    // With the bar hidden, the screen takes the full 460 below the status bar and starts at window
    // y 20.
    EXPECT_EQ(next->view()->frame(), (Rect{0, 0, 320, 460}));
    EXPECT_EQ(next->view()->convertPointTo({0, 0}, nullptr), (Point{0, 20}));
    EXPECT_TRUE(nav->navigationBar().isHidden());
}

TEST(NavigationTest, CustomBarSubclassDrawsItsOwnBackground) {
    struct PictureBar : NavigationBar {
        PictureBar() { setBackgroundImageName("bar_bg.png"); }
        const char* className() const override { return "MyUINavigationBar"; }
    };
    ScreenTester screen;
    Log log;
    // The second argument makes the bar the controller uses; PictureBar's className override is
    // what lets viewWithClass find it.
    auto nav = std::make_shared<NavigationController>(std::make_shared<Screen>("root", log),
                                                      [] { return std::make_shared<PictureBar>(); });
    screen.show(nav);
    EXPECT_EQ(nav->navigationBar().backgroundImageName(), "bar_bg.png");
    EXPECT_NE(screen.viewWithClass("MyUINavigationBar"), nullptr);
}

TEST(NavigationTest, ModalPresentationCoversTheWindowUntilDismissed) {
    ScreenTester screen;
    Log log;
    auto root = std::make_shared<Screen>("root", log);
    screen.show(root);
    log.clear();
    auto modal = std::make_shared<Screen>("modal", log);
    // Unlike a push, the presented screen's willAppear comes before the presenting screen's
    // willDisappear, and the same order holds for the did calls.
    root->presentModalViewController(modal, true);
    EXPECT_EQ(modal->presentingViewController(), root.get());
    screen.advance(0.3);
    EXPECT_EQ(modal->view()->frame(), (Rect{0, 20, 320, 460}));
    EXPECT_EQ(log, (Log{"modal didLoad", "modal willAppear(animated)", "root willDisappear(animated)",
                        "modal didAppear(animated)", "root didDisappear(animated)"}));
    log.clear();
    // An unanimated dismiss completes within the call: the modal's view leaves the window, and the
    // lifecycle calls run modal first.
    modal->dismissModalViewController(false);
    EXPECT_EQ(root->modalViewController(), nullptr);
    EXPECT_FALSE(modal->view()->window());
    EXPECT_EQ(log, (Log{"modal willDisappear", "root willAppear", "modal didDisappear", "root didAppear"}));
}

TEST(NavigationTest, ApplicationFrameLeavesRoomForTheStatusBar) {
    ScreenTester screen;
    // A 20-point status bar is left out of the application frame; hiding it gives back the full
    // 480.
    EXPECT_EQ(screen.window().applicationFrame(), (Rect{0, 20, 320, 460}));
    Application::shared().setStatusBarHidden(true);
    EXPECT_EQ(screen.window().applicationFrame(), (Rect{0, 0, 320, 480}));
}

TEST(NavigationTest, UnhandledTouchesReachTheScreenThroughTheResponderChain) {
    // A screen closes its keyboard when the background is tapped.
    class Form : public ViewController {
    public:
        std::shared_ptr<TextField> field = std::make_shared<TextField>(Rect{10, 10, 200, 31});
        std::shared_ptr<Label> caption = std::make_shared<Label>(Rect{10, 60, 200, 20});
        int backgroundTouches = 0;
        // A screen's touchesBegan gets touches that no view under the finger handled.
        void touchesBegan(const Touch&) override {
            ++backgroundTouches;
            view()->endEditing();
        }

    protected:
        void viewDidLoad() override {
            view()->addSubview(field);
            view()->addSubview(caption);
        }
    };
    ScreenTester screen;
    auto form = std::make_shared<Form>();
    screen.show(form);
    // A tap on the field makes it first responder and does not reach the screen's touchesBegan.
    ASSERT_TRUE(screen.tap(*form->field));
    EXPECT_TRUE(form->field->isFirstResponder());
    EXPECT_EQ(form->backgroundTouches, 0);
    // The caption ignores touches, so the tap lands on the screen's view and travels up.
    ASSERT_TRUE(screen.tap(Point{100, 70}));
    // One background tap gives one touchesBegan, whose endEditing resigns the field and puts the
    // keyboard away.
    EXPECT_EQ(form->backgroundTouches, 1);
    EXPECT_FALSE(form->field->isFirstResponder());
    EXPECT_FALSE(screen.window().keyboard().isVisible());
}

TEST(NavigationTest, PushDuringASlideFinishesTheFirstAndKeepsTheSecondRunning) {
    ScreenTester screen;
    Log log;
    auto nav = std::make_shared<NavigationController>(std::make_shared<Screen>("root", log));
    screen.show(nav);
    auto a = std::make_shared<Screen>("a", log);
    auto b = std::make_shared<Screen>("b", log);
    nav->pushViewController(a, true);
    screen.advance(0.2);
    log.clear();
    nav->pushViewController(b, true);
    // The second push first completes the pending first slide (root didDisappear, then a
    // didAppear) before starting its own calls.
    EXPECT_EQ(log, (Log{"root didDisappear(animated)", "a didAppear(animated)", "a willDisappear(animated)",
                        "b didLoad", "b willAppear(animated)"}));
    // The first slide's end comes while the second is still moving: it must not end it.
    screen.advance(0.2);
    // When the first slide would have ended, the log is still five entries long.
    EXPECT_EQ(log.size(), 5u);
    screen.advance(0.2);
    // The second slide, started 0.2 s in, has ended by 0.4 s after it began.
    EXPECT_EQ(log.back(), "b didAppear(animated)");
}

TEST(NavigationTest, AScreensOwnFrameIsRelativeToTheAreaBelowTheBar) {
    ScreenTester screen;
    Log log;
    auto root = std::make_shared<Screen>("root", log);
    auto nav = std::make_shared<NavigationController>(root);
    screen.show(nav);
    auto form = std::make_shared<Screen>("form", log);
    nav->pushViewController(form, true);
    screen.advance(NavigationController::slideDuration);
    View& view = *form->view();
    // The screen's origin in window coordinates: 20 for the status bar plus 44 for the bar gives
    // 64.
    auto windowTop = [&] { return view.convertPointTo({0, 0}, nullptr).y; };
    EXPECT_EQ(windowTop(), 64);

    // A form sliding up for the keyboard and back, as the registration screen does.
    Animation::animate(0.3, [&] { view.setFrame({0, -30, 320, 480}); });
    screen.advance(0.3);
    // Moving the frame to y -30 puts the screen's top at 64 - 30 = 34 in the window.
    EXPECT_EQ(windowTop(), 64 - 30);
    Animation::animate(0.3, [&] { view.setFrame({0, 0, 320, 480}); });
    screen.advance(0.3);
    EXPECT_EQ(windowTop(), 64) << "back just below the bar, not under it";
    // What moves above the content area is cut off there, not drawn over the bar.
    EXPECT_EQ(view.superview(), &nav->contentView());
    // The screen's view is a child of contentView at y 44, so its frame is relative to the area
    // below the bar. contentView clips, so a screen moved upward is cut off at the bar.
    EXPECT_TRUE(nav->contentView().clipsToBounds());
    EXPECT_EQ(nav->contentView().frame(), (Rect{0, 44, 320, 416}));
}

// Mid-slide, both screens are drawn and together they fill the width of the window, with
// no gap showing the black window behind them.
static void expectBothDrawn(ScreenTester& screen, View& leaving, View& arriving, const std::string& when) {
    // drawnFrame gives the view's frame as drawn on screen, and is empty when the view is not
    // drawn.
    auto left = screen.drawnFrame(leaving);
    auto right = screen.drawnFrame(arriving);
    ASSERT_TRUE(left.has_value()) << when << ": the leaving screen is gone";
    ASSERT_TRUE(right.has_value()) << when << ": the arriving screen is not drawn";
    double from = std::min(left->minX(), right->minX());
    double to = std::max(left->maxX(), right->maxX());
    bool gap = left->maxX() < right->minX() - 0.5 && right->maxX() < left->minX() - 0.5;
    EXPECT_LE(from, 0) << when;
    EXPECT_GE(to, 320) << when;
    EXPECT_FALSE(gap) << when;
    // The part of a frame inside the window's 0 to 320 width; a frame from -300 to 20 shows 20
    // points.
    auto shownWidth = [](Rect r) { return std::min(r.maxX(), 320.0) - std::max(r.minX(), 0.0); };
    EXPECT_GT(shownWidth(*left), 1) << when << ": the leaving screen is off screen";
    EXPECT_GT(shownWidth(*right), 1) << when << ": the arriving screen is off screen";
}

TEST(NavigationTest, BothScreensStayDrawnUntilThePushOrPopEnds) {
    // Runs twice, so the leaving screen stays drawn whether or not it removes its own view during
    // the slide.
    for (bool removesItsView : {false, true}) {
        SCOPED_TRACE(removesItsView ? "the leaving screen removes its own view" : "plain");
        ScreenTester screen;
        Log log;
        auto first = std::make_shared<Screen>("first", log);
        auto nav = std::make_shared<NavigationController>(first);
        screen.show(nav);
        auto second = std::make_shared<Screen>("second", log);
        nav->pushViewController(second, true);
        // Registration and sign-in remove their own view right after pushing the next screen.
        if (removesItsView) first->view()->removeFromSuperview();
        screen.advance(NavigationController::slideDuration / 2);
        expectBothDrawn(screen, *first->view(), *second->view(), "mid push");
        screen.advance(NavigationController::slideDuration / 2);
        EXPECT_FALSE(screen.drawnFrame(*first->view())) << "gone once the slide is over";
        EXPECT_TRUE(screen.drawnFrame(*second->view()));

        nav->popViewController(true);
        if (removesItsView) second->view()->removeFromSuperview();
        screen.advance(NavigationController::slideDuration / 2);
        expectBothDrawn(screen, *second->view(), *first->view(), "mid pop");
        screen.advance(NavigationController::slideDuration / 2);
        EXPECT_FALSE(screen.drawnFrame(*second->view()));
        EXPECT_TRUE(screen.drawnFrame(*first->view()));
        // Once the pop has ended, neither the screen's view nor contentView still holds departing
        // views.
        EXPECT_TRUE(first->view()->departingViews().empty());
        EXPECT_TRUE(nav->contentView().departingViews().empty());
    }
}

TEST(NavigationTest, BothScreensStayDrawnUntilAModalSlideEnds) {
    ScreenTester screen;
    Log log;
    auto root = std::make_shared<Screen>("root", log);
    auto nav = std::make_shared<NavigationController>(root);
    screen.show(nav);
    auto modal = std::make_shared<Screen>("modal", log);
    root->presentModalViewController(modal, true);
    // The baby profile removes its own view as soon as it has presented the tabs.
    root->view()->removeFromSuperview();
    screen.advance(0.15);
    // Halfway through the modal slide, the root screen stays at 64 below the bar, while the modal
    // is still rising between 64 and the bottom of the window.
    auto below = screen.drawnFrame(*root->view());
    auto above = screen.drawnFrame(*modal->view());
    ASSERT_TRUE(below && above);
    EXPECT_EQ(below->minY(), 64);
    EXPECT_GT(above->minY(), 64);
    EXPECT_LT(above->minY(), 480);
    screen.advance(0.15);
    EXPECT_FALSE(screen.drawnFrame(*root->view()));
    // At the end, the root is no longer drawn and the modal covers the window below the status
    // bar.
    EXPECT_EQ(screen.drawnFrame(*modal->view()), (Rect{0, 20, 320, 460}));

    auto other = std::make_shared<Screen>("other", log);
    screen.show(other);
    other->presentModalViewController(modal, false);
    // An animated dismiss keeps the modal drawn while it slides down, with the presenting screen
    // drawn under it.
    other->dismissModalViewController(true);
    screen.advance(0.15);
    auto leaving = screen.drawnFrame(*modal->view());
    ASSERT_TRUE(leaving);
    EXPECT_GT(leaving->minY(), 20);
    EXPECT_TRUE(screen.drawnFrame(*other->view()));
    screen.advance(0.15);
    EXPECT_FALSE(screen.drawnFrame(*modal->view()));
}

TEST(NavigationTest, TheRootScreenAppearsOnceItsWindowIsKey) {
    struct Root : ViewController {
        std::vector<std::string> calls;
        Window* windowAtDidAppear = nullptr;
        void viewWillAppear(bool) override { calls.push_back("will"); }
        void viewDidAppear(bool) override {
            calls.push_back("did");
            windowAtDidAppear = view()->window();
        }
    };
    ScreenTester screen;
    auto window = std::make_shared<Window>();
    auto root = std::make_shared<Root>();
    window->setRootViewController(root);
    // Setting the root controller and settling is not enough: nothing appears until the window is
    // made key.
    screen.settle();
    EXPECT_TRUE(root->calls.empty()) << "not key yet: nothing appears";
    window->makeKeyAndVisible();
    // willAppear runs within makeKeyAndVisible; didAppear waits for the next settle, when the view
    // is already in the window.
    EXPECT_EQ(root->calls, (std::vector<std::string>{"will"}));
    screen.settle();
    EXPECT_EQ(root->calls, (std::vector<std::string>{"will", "did"})) << "did-appear on the next turn";
    EXPECT_EQ(root->windowAtDidAppear, window.get());
    EXPECT_TRUE(window->isKeyWindow());
    // This window was built outside the ScreenTester, so it is torn down by hand.
    window->tearDown();
}
