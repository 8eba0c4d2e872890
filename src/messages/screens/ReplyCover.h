#pragma once

#include "platform/ui/Button.h"
#include "platform/ui/Control.h"
#include "platform/ui/Keyboard.h"
#include "platform/ui/TextView.h"

#include <functional>
#include <memory>

namespace tendril {

// What replying from the blessing list puts over the screen: a transparent control over the
// whole screen (tag 401) that closes when touched outside the bar, and on it the input bar
// "texbg.png" (tag 301, 320 × 73 at y 301) with the text view (tag 302, 15-point system
// font, corner radius 6, clear background) and "发送" (white 15-point title on "btn02.png" /
// "btn02_h.png").
//
// While it is in a window the bar follows the keyboard: with a keyboard of height k it
// rests at 301 − k + 43, and back at 301 when the keyboard goes, moving with the keyboard's
// own slide from where it is.
class ReplyCover : public platform::Control {
public:
    static constexpr int coverTag = 401;
    static constexpr int barTag = 301;
    static constexpr int textTag = 302;
    static constexpr double barY = 301;
    static constexpr double barHeight = 73;
    static constexpr double keyboardOverlap = 43;

    // Covers `bounds` for a reply to the blessing of row `row`.
    ReplyCover(platform::Rect bounds, int row);
    ~ReplyCover() override;
    const char* className() const override { return "ReplyCover"; }

    int row() const { return row_; }
    platform::View& bar() { return *bar_; }
    platform::TextView& textView() { return *textView_; }
    platform::Button& sendButton() { return *send_; }

    // "发送" was pressed.
    std::function<void()> onSend;
    // The cover was touched outside the bar.
    std::function<void()> onOutside;

    // The bar's y for a keyboard `keyboardHeight` high (0: no keyboard).
    static double barYForKeyboard(double keyboardHeight);

protected:
    void didMoveToWindow() override;

private:
    void observeKeyboard();
    void stopObserving();
    void keyboardMoved(const platform::KeyboardInfo& info, bool showing);

    int row_;
    std::shared_ptr<platform::Control> bar_;
    std::shared_ptr<platform::TextView> textView_;
    std::shared_ptr<platform::Button> send_;
    bool observing_ = false;
};

} // namespace tendril
