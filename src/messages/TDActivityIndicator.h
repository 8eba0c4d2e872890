#pragma once

#include "messages/ActivitySpinner.h"
#include "platform/ui/Label.h"
#include "platform/ui/View.h"

#include <atomic>
#include <memory>
#include <optional>
#include <string>

namespace tendril {

// The shared busy indicator: a dark rounded square with a spinner and a message in the
// middle of the key window, shown while the user waits for a call.
//
//     TDActivityIndicator::currentIndicator()->displayActivity();
//     auto reply = call.startSynchronous();
//     TDActivityIndicator::currentIndicator()->hide();
//
// displayActivity only raises a pending-display flag and posts the display to the main
// loop, so it returns at once. A synchronous call keeps serving posted work while it waits,
// so the posted display runs inside the call, adds the indicator and asks for the window to
// be drawn (Display::drawNow) while the main thread is otherwise blocked. A hide that comes before
// the posted display has run clears the flag and the display shows nothing.
//
// There is one indicator at a time; hide drops it and the next currentIndicator makes a
// fresh one. Main thread only, except the flag, which is atomic.
class TDActivityIndicator : public platform::View {
public:
    static constexpr const char* defaultMessage = "正在加载…";
    static constexpr double side = 120;

    // The shared indicator, made (hidden, alpha 0, centred in the key window) when none exists.
    static std::shared_ptr<TDActivityIndicator> currentIndicator();
    // The shared indicator if one exists, without making one.
    static std::shared_ptr<TDActivityIndicator> existingIndicator();

    TDActivityIndicator();
    const char* className() const override { return "TDActivityIndicator"; }

    // Shows `text` (or "正在加载…") with the spinner; deferred, see above.
    void displayActivity(std::optional<std::string> text = std::nullopt);
    void hide();

    platform::Label* subMessageLabel() const { return subMessageLabel_.get(); }
    ActivitySpinner* spinner() const { return spinner_.get(); }
    static bool isDisplayPending() { return pendingDisplay().load(); }

private:
    static std::shared_ptr<TDActivityIndicator>& shared();
    static std::atomic<bool>& pendingDisplay();

    void showDeferred(const std::optional<std::string>& text);
    void show();
    void drawWhileFading();

    std::shared_ptr<platform::Label> subMessageLabel_;
    std::shared_ptr<ActivitySpinner> spinner_;
    static constexpr double frameInterval = 1.0 / 60;
    double fadeEndsAt_ = 0;
    double lastDrawnAt_ = -1;
    double lastStepAt_ = -1;
};

// The turn that keeps the indicator upright on a device held in `orientation` (portrait
// keeps it as it is).
enum class IndicatorOrientation { Portrait, PortraitUpsideDown, LandscapeLeft, LandscapeRight };
double indicatorTurn(IndicatorOrientation orientation);

} // namespace tendril
