/*
 * Exercises TextField editing through simulated taps, typing and the return key. The tests check
 * the delegate's veto of changes, begin, return and end callbacks, end requests that the delegate
 * may refuse, keyboard notifications that move a view, focus passing between fields, and how
 * secure entry is displayed. LimitingDelegate records the calls and proposed ranges, and its
 * allowEnd flag controls whether editing may end. Observers added to the shared default
 * NotificationCenter are keyed by a pointer and removed with that pointer before the test ends.
 */
#include "platform/ui/TextField.h"
#include "platform/ui/Keyboard.h"
#include "platform/ui/NotificationCenter.h"
#include "platform/ui/testing/ScreenTester.h"

#include <gtest/gtest.h>

using namespace tendril::platform;

namespace {

// Accepts a change only while the resulting text stays under `limit` bytes, the way the
// screens limit their inputs.
struct LimitingDelegate : TextFieldDelegate {
    // The comparison is strict, so a limit of 6 accepts results of at most 5 bytes.
    std::size_t limit = 6;
    std::vector<std::string> calls;
    // Every proposed range is recorded, including those the delegate refuses.
    std::vector<TextRange> ranges;
    bool allowEnd = true;

    bool textFieldShouldChangeCharacters(TextField& field, TextRange range,
                                         const std::string& replacement) override {
        ranges.push_back(range);
        // The length is taken from std::string::size, so it counts UTF-8 bytes, while the range
        // positions count characters, as the tests below show.
        return replacingCharacters(field.text(), range, replacement).size() < limit;
    }
    void textFieldDidBeginEditing(TextField&) override { calls.push_back("begin"); }
    bool textFieldShouldEndEditing(TextField&) override { return allowEnd; }
    void textFieldDidEndEditing(TextField&) override { calls.push_back("end"); }
    bool textFieldShouldReturn(TextField& field) override {
        calls.push_back("return");
        // Resigning here is what ends editing, so the trace shows "end" after "return".
        field.resignFirstResponder();
        return true;
    }
};

} // namespace

TEST(TextFieldTest, ShouldChangeRefusesInputPastTheLimit) {
    ScreenTester screen;
    LimitingDelegate delegate;
    auto field = std::make_shared<TextField>(Rect{10, 10, 200, 31});
    field->setDelegate(&delegate);
    screen.window().addSubview(field);

    ASSERT_TRUE(screen.tap(*field));
    EXPECT_TRUE(field->isFirstResponder());
    // The call still succeeds even though the final "c" is refused; it fails only when no field is
    // editing, as a later test shows.
    EXPECT_TRUE(screen.type("ab宝c"));
    // "ab宝" is 5 bytes; "c" would make 6, which the delegate refuses.
    EXPECT_EQ(field->text(), "ab宝");
    // The refused "c" was offered as an insertion at character position 3, after the three
    // characters of "ab宝", with length 0.
    EXPECT_EQ(delegate.ranges.back(), (TextRange{3, 0}));
    EXPECT_TRUE(field->deleteBackward());
    EXPECT_EQ(field->text(), "ab");
    // Deleting backward proposes replacing the last character, at position 2 with length 1.
    EXPECT_EQ(delegate.ranges.back(), (TextRange{2, 1}));
    // Text set by code is not offered to the delegate.
    field->setText("a longer text");
    EXPECT_EQ(field->text(), "a longer text");
}

TEST(TextFieldTest, EditingCallsAndReturnKey) {
    ScreenTester screen;
    LimitingDelegate delegate;
    auto field = std::make_shared<TextField>(Rect{10, 10, 200, 31});
    field->setDelegate(&delegate);
    int changes = 0;
    NotificationCenter::defaultCenter().addObserver(
        &changes, textFieldTextDidChangeNotification, [&](const Notification&) { ++changes; }, field.get());
    screen.window().addSubview(field);

    screen.tap(*field);
    screen.type("hi");
    // One change notification is sent for each typed character.
    EXPECT_EQ(changes, 2);
    EXPECT_TRUE(screen.pressReturn());
    EXPECT_EQ(delegate.calls, (std::vector<std::string>{"begin", "return", "end"}));
    EXPECT_FALSE(field->isFirstResponder());
    // With no first responder, typing has nowhere to go and reports failure.
    EXPECT_FALSE(screen.type("x"));
    NotificationCenter::defaultCenter().removeObserver(&changes);
}

TEST(TextFieldTest, EndEditingAsksTheDelegate) {
    ScreenTester screen;
    LimitingDelegate delegate;
    auto form = std::make_shared<View>(Rect{0, 0, 320, 480});
    auto field = std::make_shared<TextField>(Rect{10, 10, 200, 31});
    field->setDelegate(&delegate);
    form->addSubview(field);
    screen.window().addSubview(form);
    screen.tap(*field);
    delegate.allowEnd = false;
    // endEditing on an ancestor asks the focused field's delegate; a refusal returns false and the
    // field stays focused.
    EXPECT_FALSE(form->endEditing());
    EXPECT_TRUE(field->isFirstResponder());
    delegate.allowEnd = true;
    EXPECT_TRUE(form->endEditing());
    EXPECT_FALSE(field->isFirstResponder());
    // Leaving the window ends editing even when the delegate would refuse.
    screen.tap(*field);
    delegate.allowEnd = false;
    // Removing the form from the window ends editing and hides the keyboard even though allowEnd
    // is false.
    form->removeFromSuperview();
    EXPECT_EQ(screen.firstResponder(), nullptr);
    EXPECT_FALSE(field->isEditing());
    EXPECT_FALSE(screen.window().keyboard().isVisible());
}

TEST(TextFieldTest, KeyboardNotificationsMoveAView) {
    // A reply bar that follows the keyboard, as a detail screen's input bar does.
    struct ReplyBar {
        // The bar sits at y 301 and is 73 points tall.
        std::shared_ptr<View> bar = std::make_shared<View>(Rect{0, 301, 320, 73});
        std::vector<std::string> seen;
        ReplyBar() {
            auto& center = NotificationCenter::defaultCenter();
            center.addObserver(this, keyboardWillShowNotification, [this](const Notification& n) {
                auto info = std::any_cast<KeyboardInfo>(n.payload);
                seen.push_back("show");
                Animation::animate(info.animationDuration, [&] {
                    // The target y is 301 minus the keyboard height plus 43. With a 216-point
                    // keyboard this gives 128, the value checked after the animation.
                    bar->setFrame({0, 301 - info.frameEnd.height() + 43, 320, 73});
                });
            });
            center.addObserver(this, keyboardWillHideNotification, [this](const Notification& n) {
                auto info = std::any_cast<KeyboardInfo>(n.payload);
                seen.push_back("hide");
                Animation::animate(info.animationDuration, [&] { bar->setFrame({0, 301, 320, 73}); });
            });
            center.addObserver(this, keyboardDidShowNotification,
                               [this](const Notification&) { seen.push_back("didShow"); });
        }
        // Removes every observer keyed by this, so the lambdas that capture this are not called
        // after the object is gone.
        ~ReplyBar() { NotificationCenter::defaultCenter().removeObserver(this); }
    };
    ScreenTester screen;
    ReplyBar reply;
    auto field = std::make_shared<TextField>(Rect{10, 20, 230, 31});
    reply.bar->addSubview(field);
    screen.window().addSubview(reply.bar);

    screen.tap(*field);
    EXPECT_TRUE(screen.window().keyboard().isVisible());
    EXPECT_EQ(reply.bar->frame().y(), 301 - Keyboard::height + 43);
    // The model frame moved at once, but the presentation frame stays at 301 until the animation
    // runs.
    EXPECT_EQ(reply.bar->presentationFrame().y(), 301);
    screen.advance(Keyboard::animationDuration);
    EXPECT_EQ(reply.bar->presentationFrame().y(), 128);
    // The keyboard occupies the bottom 216 points of the 480-point window, starting at y 264.
    EXPECT_EQ(screen.window().keyboard().frame(), (Rect{0, 264, 320, 216}));

    field->resignFirstResponder();
    EXPECT_FALSE(screen.window().keyboard().isVisible());
    EXPECT_EQ(reply.bar->frame().y(), 301);
    // No didHide observer is registered, so three entries are expected.
    EXPECT_EQ(reply.seen, (std::vector<std::string>{"show", "didShow", "hide"}));
}

TEST(TextFieldTest, MovingFocusBetweenFieldsKeepsTheKeyboardUp) {
    ScreenTester screen;
    auto first = std::make_shared<TextField>(Rect{10, 10, 200, 31});
    auto second = std::make_shared<TextField>(Rect{10, 60, 200, 31});
    screen.window().addSubview(first);
    screen.window().addSubview(second);
    int shows = 0, hides = 0;
    auto& center = NotificationCenter::defaultCenter();
    center.addObserver(&shows, keyboardWillShowNotification, [&](const Notification&) { ++shows; });
    // Both observers share the &shows key, so the single removeObserver call at the end removes
    // both.
    center.addObserver(&shows, keyboardWillHideNotification, [&](const Notification&) { ++hides; });
    screen.tap(*first);
    screen.tap(*second);
    EXPECT_TRUE(second->isFirstResponder());
    EXPECT_FALSE(first->isEditing());
    EXPECT_EQ(shows, 1);
    // Moving focus from one field to another keeps the keyboard up: one show and no hide.
    EXPECT_EQ(hides, 0);
    // Removing the focused field from the window gives up the keyboard.
    second->removeFromSuperview();
    EXPECT_EQ(hides, 1);
    EXPECT_EQ(screen.firstResponder(), nullptr);
    center.removeObserver(&shows);
}

TEST(TextFieldTest, SecureEntryShowsBullets) {
    TextField field(Rect{0, 0, 100, 30});
    field.setPlaceholder("密码");
    // The placeholder is shown while the text is empty.
    EXPECT_EQ(field.shownText(), "密码");
    field.setSecureTextEntry(true);
    field.setText("ab宝");
    // One bullet is shown per character, so "ab宝" gives three bullets, not five.
    EXPECT_EQ(field.shownText(), "\u25CF\u25CF\u25CF");
}
