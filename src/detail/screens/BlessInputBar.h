#pragma once

#include "platform/ui/Button.h"
#include "platform/ui/ImageView.h"
#include "platform/ui/Keyboard.h"
#include "platform/ui/TextField.h"
#include "platform/ui/View.h"

#include <functional>
#include <memory>

namespace tendril {

// The bar in which a blessing or a reply is written: "texbg.png", 320 × 73, holding the
// text field (15-point system font, corner radius 6, clear background) and "发送" (white
// title on "btn02.png" / "btn02_h.png"), which calls `onSend`.
//
// While it is on screen it follows the keyboard notifications: with a keyboard of height
// k the bar rests at `restY` − k + 43, and at `restY` when the keyboard goes, moving with
// the keyboard's own slide. It stops listening when it leaves its superview.
class BlessInputBar : public platform::View {
public:
    static constexpr double height = 73;
    // Where the bar rests above the keyboard: 43 points lower than restY − k.
    static constexpr double keyboardOverlap = 43;

    explicit BlessInputBar(double restY);
    ~BlessInputBar() override;
    const char* className() const override { return "BlessInputBar"; }

    platform::TextField& blessTextField() { return *textField_; }
    platform::Button& blessSendedButton() { return *sendButton_; }
    double restY() const { return restY_; }

    std::function<void()> onSend;

    // The bar's y for a keyboard whose top edge is `keyboardHeight` above the bottom
    // (0 when the keyboard is gone).
    double yForKeyboard(double keyboardHeight) const;

protected:
    void didMoveToWindow() override;

private:
    void observeKeyboard();
    void stopObserving();
    void keyboardMoved(const platform::KeyboardInfo& info, bool showing);

    std::shared_ptr<platform::TextField> textField_;
    std::shared_ptr<platform::Button> sendButton_;
    double restY_;
    bool observing_ = false;
};

} // namespace tendril
