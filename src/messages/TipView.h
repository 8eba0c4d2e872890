#pragma once

#include "platform/foundation/RunLoop.h"
#include "platform/ui/ImageView.h"
#include "platform/ui/Label.h"
#include "platform/ui/ViewController.h"

#include <memory>
#include <string>

namespace tendril {

// The one-line banner that slides in above a screen for two seconds ("8张新照片").
// It sits just above the screen's view (y -33 inside it); showing moves the whole view
// down by the banner's height in 0.5 s, and 2 s after that it moves back and the banner
// goes. A screen rests at y 0 of the area below its navigation bar, so the view moves to
// y 33 and back to 0.
//
// One shared banner; the screen is held weakly. Main thread only.
class TipView : public platform::View {
public:
    static constexpr double height = 33;
    static constexpr double slideSeconds = 0.5;
    static constexpr double shownSeconds = 2;

    static std::shared_ptr<TipView> currTipView();

    TipView();
    const char* className() const override { return "TipView"; }

    void displayActivity(const std::string& text, platform::ViewController& delegate);

    platform::Label* messageLabel() const { return messageLabel_.get(); }
    platform::ViewController* delegate() const { return delegate_.lock().get(); }

private:
    void show();
    void hide();

    std::shared_ptr<platform::Label> messageLabel_;
    std::weak_ptr<platform::ViewController> delegate_;
    std::weak_ptr<platform::View> movedView_;
    platform::RunLoop::TimerId pendingHide_ = 0;
};

} // namespace tendril
