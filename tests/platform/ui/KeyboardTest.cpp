/*
 * Checks the on-screen keyboard that appears when a text field becomes first responder. It covers
 * the keyboard's frame, the caps shown for each keyboard and return-key type, typing by tapping
 * caps, and the slide in and out over Keyboard::animationDuration. The fixture holds a two-field
 * form: return in the name field moves focus to the e-mail field, and return in the e-mail field
 * is counted. The keyboard view is looked up by class name each time, because these tests show it
 * is absent before a field is focused and after it has slid away.
 */
#include "platform/ui/Keyboard.h"
#include "platform/ui/KeyboardView.h"
#include "platform/ui/TextField.h"
#include "platform/ui/testing/ScreenTester.h"

#include <gtest/gtest.h>

using namespace tendril::platform;

namespace {

// A form with two fields: a name that goes on to the next, and an e-mail that is done.
class KeyboardTest : public ::testing::Test {
protected:
    // The return-key type sets the return cap's caption: Next shows "下一项" and Done shows "完成". The
    // EmailAddress type adds "@" and "." caps.
    KeyboardTest() {
        name->setReturnKeyType(ReturnKeyType::Next);
        email->setReturnKeyType(ReturnKeyType::Done);
        email->setKeyboardType(KeyboardType::EmailAddress);
        name->onReturn = [this] { email->becomeFirstResponder(); };
        email->onReturn = [this] { ++returns; };
        screen.window().addSubview(name);
        screen.window().addSubview(email);
    }
    // Returns null while no keyboard view is in the window.
    KeyboardView* keys() { return dynamic_cast<KeyboardView*>(screen.viewWithClass("KeyboardView")); }
    // Returns false if the keyboard is absent, no cap has that title, or the tap does not land, so
    // the callers' ASSERT messages name the failing cap.
    bool press(const std::string& cap) {
        auto* view = keys();
        if (!view) return false;
        auto* button = screen.button(cap, view);
        return button && screen.tap(*button);
    }

    ScreenTester screen;
    std::shared_ptr<TextField> name = std::make_shared<TextField>(Rect{10, 40, 300, 31});
    std::shared_ptr<TextField> email = std::make_shared<TextField>(Rect{10, 90, 300, 31});
    int returns = 0;
};

TEST_F(KeyboardTest, EveryCapIsLabelledAndTheKeyboardSlidesUpUnderTheFingers) {
    EXPECT_EQ(keys(), nullptr);
    ASSERT_TRUE(screen.tap(*name));
    screen.advance(Keyboard::animationDuration);
    auto* view = keys();
    ASSERT_NE(view, nullptr);
    EXPECT_EQ(view->frame(), screen.window().keyboard().frame());
    // The keyboard sits at the bottom of the 320 by 480 window and is 216 tall, so its top is at y
    // 264.
    EXPECT_EQ(view->frame(), (Rect{0, 480 - 216, 320, 216}));
    ASSERT_FALSE(view->caps().empty());
    // Every cap needs a title, and its centre must lie inside the keyboard's bounds.
    for (const auto& cap : view->caps()) {
        EXPECT_FALSE(cap->currentTitle().empty())
            << "a blank cap at " << cap->frame().x() << ", " << cap->frame().y();
        Rect frame = cap->frame();
        EXPECT_TRUE(view->bounds().contains({frame.midX(), frame.midY()}));
    }
    for (const char* title : {"q", "p", "a", "l", "z", "m", "⇧", "删除", "123", "空格", "下一项"})
        EXPECT_NE(screen.button(title, view), nullptr) << title;
    // The name field uses the default keyboard type, which has no "@" cap.
    EXPECT_EQ(screen.button("@", view), nullptr) << "no e-mail keys for a name";
}

TEST_F(KeyboardTest, TappingCapsTypesIntoTheFocusedField) {
    ASSERT_TRUE(screen.tap(*name));
    screen.advance(Keyboard::animationDuration);
    // Shift makes the next letter cap "M", and the caps return to lowercase after that one letter;
    // the space cap adds the trailing space.
    for (const char* cap : {"⇧", "M", "a", "m", "a", "空格"}) ASSERT_TRUE(press(cap)) << cap;
    EXPECT_EQ(name->text(), "Mama ");
    // Delete removes the space, and "123" switches to the number caps, giving "Mama01".
    ASSERT_TRUE(press("删除"));
    ASSERT_TRUE(press("123"));
    ASSERT_TRUE(press("0"));
    ASSERT_TRUE(press("1"));
    EXPECT_EQ(name->text(), "Mama01");
    EXPECT_TRUE(name->isFirstResponder()) << "tapping caps keeps the field focused";

    // Return goes on to the e-mail field, whose keyboard has "@", "." and "完成".
    ASSERT_TRUE(press("下一项"));
    EXPECT_TRUE(email->isFirstResponder());
    EXPECT_FALSE(keys()->showsNumbers()) << "a new field starts on the letters";
    for (const char* cap : {"m", "@", "x", ".", "c", "n"}) ASSERT_TRUE(press(cap)) << cap;
    EXPECT_EQ(email->text(), "m@x.cn");
    ASSERT_TRUE(press("完成"));
    EXPECT_EQ(returns, 1);

    // The computer's keyboard types into the same field as before.
    EXPECT_TRUE(screen.type("!"));
    EXPECT_EQ(email->text(), "m@x.cn!");
}

TEST_F(KeyboardTest, TheKeyboardLeavesWhenEditingEnds) {
    ASSERT_TRUE(screen.tap(*name));
    screen.advance(Keyboard::animationDuration);
    ASSERT_NE(keys(), nullptr);
    // endEditing resigns the field. The keyboard view stays for the slide down and is removed only
    // after the full duration.
    screen.window().endEditing();
    screen.advance(Keyboard::animationDuration / 2);
    ASSERT_NE(keys(), nullptr) << "still sliding down";
    screen.advance(Keyboard::animationDuration);
    EXPECT_EQ(keys(), nullptr);
    // Up again before an earlier slide down has ended: it stays.
    ASSERT_TRUE(screen.tap(*name));
    screen.window().endEditing();
    // A second tap during the slide down must leave the keyboard up, with its view's frame
    // matching the keyboard frame.
    ASSERT_TRUE(screen.tap(*name));
    screen.advance(1);
    ASSERT_NE(keys(), nullptr);
    EXPECT_EQ(keys()->frame(), screen.window().keyboard().frame());
}

} // namespace
