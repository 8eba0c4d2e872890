/*
 * Covers View's tree and geometry: the order of tag lookups, subview ordering, coordinate
 * conversion through bounds and transforms, autoresizing when the superview's frame changes, the
 * rules of hit testing, and the ScreenTester's lookups and layout timing. tagged builds a plain
 * view with a tag and a frame for these cases. HitTestTest runs one scenario over each HitCase
 * row, changing only the front view's visibility, interaction and alpha.
 */
#include "platform/ui/Button.h"
#include "platform/ui/testing/ScreenTester.h"

#include <gtest/gtest.h>

using namespace tendril::platform;

namespace {

std::shared_ptr<View> tagged(int tag, Rect frame = {0, 0, 10, 10}) {
    auto view = std::make_shared<View>(frame);
    view->setTag(tag);
    return view;
}

} // namespace

TEST(ViewTest, ViewWithTagAnswersItselfFirstThenDepthFirst) {
    auto root = tagged(7);
    auto a = tagged(1);
    auto aChild = tagged(2);
    auto b = tagged(2);
    a->addSubview(aChild);
    root->addSubview(a);
    root->addSubview(b);

    EXPECT_EQ(root->viewWithTag(7), root.get());
    // The child of the first subview comes before the second subview with the same tag.
    EXPECT_EQ(root->viewWithTag(2), aChild.get());
    // b answers with itself before any of its children are searched.
    EXPECT_EQ(b->viewWithTag(2), b.get());
    EXPECT_EQ(root->viewWithTag(99), nullptr);
    // Tag 0 is every untagged view's tag, so the view itself answers.
    a->setTag(0);
    EXPECT_EQ(a->viewWithTag(0), a.get());
}

TEST(ViewTest, SubviewOrderOperations) {
    auto root = tagged(0);
    auto a = tagged(1), b = tagged(2), c = tagged(3);
    root->addSubview(a);
    root->addSubview(b);
    root->insertSubviewBelow(c, a.get());
    auto tags = [&] {
        std::vector<int> out;
        for (auto& v : root->subviews()) out.push_back(v->tag());
        return out;
    };
    // Subviews are listed back to front, and c was inserted below a, so it comes first.
    EXPECT_EQ(tags(), (std::vector<int>{3, 1, 2}));
    root->bringSubviewToFront(c.get());
    EXPECT_EQ(tags(), (std::vector<int>{1, 2, 3}));
    // a is already a subview, so this moves it to just above b.
    root->insertSubviewAbove(a, b.get());
    EXPECT_EQ(tags(), (std::vector<int>{2, 1, 3}));
    // Index 0 is the back, so c moves from the front to the back.
    root->insertSubview(c, 0);
    EXPECT_EQ(tags(), (std::vector<int>{3, 2, 1}));
    b->removeFromSuperview();
    EXPECT_EQ(tags(), (std::vector<int>{3, 1}));
    EXPECT_EQ(b->superview(), nullptr);
    // Adding to another parent moves the view.
    auto other = tagged(9);
    other->addSubview(a);
    // Adding a to another parent also removes it from root.
    EXPECT_EQ(tags(), (std::vector<int>{3}));
    EXPECT_EQ(a->superview(), other.get());
}

TEST(ViewTest, FrameBoundsAndCoordinateConversion) {
    auto root = std::make_shared<View>(Rect{0, 0, 320, 480});
    auto outer = std::make_shared<View>(Rect{10, 20, 200, 200});
    auto inner = std::make_shared<View>(Rect{5, 5, 50, 50});
    root->addSubview(outer);
    outer->addSubview(inner);
    // The center is given in superview coordinates: 5 + 50 / 2 = 30.
    EXPECT_EQ(inner->center(), (Point{30, 30}));
    // The origin of inner maps to (5 + 10, 5 + 20) in the root.
    EXPECT_EQ(inner->convertPointTo({0, 0}, nullptr), (Point{15, 25}));
    EXPECT_EQ(inner->convertPointFrom({15, 25}, nullptr), (Point{0, 0}));
    // Moving the outer bounds origin (scrolling) moves what is inside.
    outer->setBounds({0, 5, 200, 200});
    // Raising outer's bounds origin by 5 shifts its contents up by 5, so 25 becomes 20.
    EXPECT_EQ(inner->convertPointTo({0, 0}, nullptr), (Point{15, 20}));
    // A half-turn about the centre maps the top-left corner to the bottom-right.
    inner->setTransform(AffineTransform::rotation(3.14159265358979));
    Point p = inner->convertPointTo({0, 0}, outer.get());
    EXPECT_NEAR(p.x, 55, 1e-9);
    // Inner spans 5..55 in outer. Its own corner (0, 0) turns into its opposite corner (50, 50),
    // which is (55, 55) in outer.
    EXPECT_NEAR(p.y, 55, 1e-9);
    // A half turn leaves the square's bounding box unchanged, so the frame is still 50 wide.
    EXPECT_NEAR(inner->frame().width(), 50, 1e-9);
}

TEST(ViewTest, AutoresizingFollowsTheSuperview) {
    auto parent = std::make_shared<View>(Rect{0, 0, 320, 480});
    auto centred = std::make_shared<View>(Rect{100, 180, 120, 120});
    centred->setAutoresizingMask(Autoresizing::FlexibleLeftMargin | Autoresizing::FlexibleRightMargin |
                                 Autoresizing::FlexibleTopMargin | Autoresizing::FlexibleBottomMargin);
    auto filling = std::make_shared<View>(Rect{0, 44, 320, 436});
    filling->setAutoresizingMask(Autoresizing::FlexibleWidth | Autoresizing::FlexibleHeight);
    parent->addSubview(centred);
    parent->addSubview(filling);
    parent->setFrame({0, 0, 480, 320});
    // The width grows by 160 and the height shrinks by 160. With flexible margins each change is
    // split evenly (100 + 100 and 180 + 180), so x becomes 100 + 80 and y becomes 180 - 80.
    EXPECT_EQ(centred->frame(), (Rect{180, 100, 120, 120}));
    // Only the flexible width and height change; the 44-point top margin stays fixed.
    EXPECT_EQ(filling->frame(), (Rect{0, 44, 480, 276}));
}

struct HitCase {
    const char* name;
    bool hidden;
    bool interactive;
    double alpha;
    // Whether the hit at the test points is expected to land on the front view rather than the
    // back view.
    bool expectFront;
};

class HitTestTest : public ::testing::TestWithParam<HitCase> {};

TEST_P(HitTestTest, PassesOverHiddenTransparentAndNonInteractiveViews) {
    const auto& c = GetParam();
    ScreenTester screen;
    auto back = tagged(1, {0, 0, 320, 480});
    auto front = tagged(2, {50, 50, 100, 100});
    auto inside = tagged(3, {10, 10, 20, 20});
    front->addSubview(inside);
    front->setHidden(c.hidden);
    front->setUserInteractionEnabled(c.interactive);
    front->setAlpha(c.alpha);
    screen.window().addSubview(back);
    screen.window().addSubview(front);

    // The point (55, 55) is inside front (50..150) but outside inside, which covers 60..80.
    auto hit = screen.window().hitTest({55, 55});
    EXPECT_EQ(hit.get(), c.expectFront ? front.get() : back.get()) << c.name;
    // The subview goes with its parent.
    auto hitInside = screen.window().hitTest({65, 65});
    EXPECT_EQ(hitInside.get(), c.expectFront ? inside.get() : back.get()) << c.name;
}

INSTANTIATE_TEST_SUITE_P(Cases, HitTestTest,
                         ::testing::Values(HitCase{"visible", false, true, 1, true},
                                           HitCase{"hidden", true, true, 1, false},
                                           HitCase{"not interactive", false, false, 1, false},
                                           HitCase{"transparent", false, true, 0.005, false},
                                           HitCase{"faint but visible", false, true, 0.02, true}));

TEST(ViewTest, HitTestDoesNotReachSubviewsOutsideTheirParent) {
    ScreenTester screen;
    auto parent = tagged(1, {0, 0, 100, 100});
    auto outside = tagged(2, {150, 0, 50, 50});
    parent->addSubview(outside);
    screen.window().addSubview(parent);
    // (160, 10) is within outside's frame but beyond its parent's 100 by 100 frame, so the window
    // itself is hit.
    EXPECT_EQ(screen.window().hitTest({160, 10}).get(), &screen.window());
}

TEST(ViewTest, TesterFindsVisibleViewsByTextClassAndTitle) {
    ScreenTester screen;
    auto label = std::make_shared<Label>(Rect{0, 0, 100, 20});
    label->setText("最后更新");
    auto hiddenLabel = std::make_shared<Label>(Rect{0, 30, 100, 20});
    hiddenLabel->setText("hidden");
    hiddenLabel->setHidden(true);
    auto button = std::make_shared<Button>(Rect{0, 60, 80, 40});
    button->setTitle("确定");
    screen.window().addSubview(label);
    screen.window().addSubview(hiddenLabel);
    screen.window().addSubview(button);

    EXPECT_EQ(screen.viewWithText("最后更新"), label.get());
    EXPECT_EQ(screen.viewWithText("hidden"), nullptr);
    EXPECT_EQ(screen.button("确定"), button.get());
    EXPECT_EQ(screen.viewWithClass("Button"), button.get());
    // The hidden label is not counted, but the button's title label is.
    EXPECT_EQ(screen.all<Label>().size(), 2u); // the visible label and the button's title
    // Each dump line holds the class, the frame and the text.
    EXPECT_NE(screen.dump().find("Button (0, 60, 80, 40) \"确定\""), std::string::npos);
}

TEST(ViewTest, LayoutRunsOnTheNextTurnOfTheRunLoop) {
    struct Counting : View {
        using View::View;
        int layouts = 0;
        // Counts every layoutSubviews pass.
        void layoutSubviews() override { ++layouts; }
    };
    ScreenTester screen;
    auto view = std::make_shared<Counting>(Rect{0, 0, 10, 10});
    screen.window().addSubview(view);
    // Settling first keeps the initial layout out of the count.
    screen.settle();
    int before = view->layouts;
    view->setFrame({0, 0, 20, 20});
    view->setNeedsLayout();
    // Neither a frame change nor setNeedsLayout lays the view out at once; the layout waits for
    // the next settle.
    EXPECT_EQ(view->layouts, before);
    screen.settle();
    EXPECT_EQ(view->layouts, before + 1);
}
