#include "messages/TDActivityIndicator.h"

#include "platform/foundation/Clock.h"
#include "platform/foundation/RunLoop.h"
#include "platform/ui/Display.h"
#include "platform/ui/Window.h"

#include <cmath>
#include <numbers>

namespace tendril {

using namespace platform;

double indicatorTurn(IndicatorOrientation orientation) {
    switch (orientation) {
    case IndicatorOrientation::LandscapeRight: return -std::numbers::pi / 2;
    case IndicatorOrientation::LandscapeLeft: return std::numbers::pi / 2;
    case IndicatorOrientation::PortraitUpsideDown: return std::numbers::pi;
    case IndicatorOrientation::Portrait: break;
    }
    return 0;
}

std::shared_ptr<TDActivityIndicator>& TDActivityIndicator::shared() {
    static std::shared_ptr<TDActivityIndicator> indicator;
    return indicator;
}

std::atomic<bool>& TDActivityIndicator::pendingDisplay() {
    static std::atomic<bool> pending{false};
    return pending;
}

std::shared_ptr<TDActivityIndicator> TDActivityIndicator::existingIndicator() { return shared(); }

std::shared_ptr<TDActivityIndicator> TDActivityIndicator::currentIndicator() {
    auto& indicator = shared();
    if (indicator) return indicator;
    indicator = std::make_shared<TDActivityIndicator>();
    Size window{320, 480};
    if (auto key = Window::keyWindow()) window = key->bounds().size;
    indicator->setFrame(
        {std::round(window.width / 2 - side / 2), std::round(window.height / 2 - side / 2), side, side});
    // The window never turns on this device, so the indicator keeps the portrait turn.
    indicator->setTransform(AffineTransform::rotation(indicatorTurn(IndicatorOrientation::Portrait)));
    pendingDisplay().store(false);
    return indicator;
}

TDActivityIndicator::TDActivityIndicator() {
    setBackgroundColor(Color::black(0.8));
    setOpaque(false);
    setAlpha(0);
    setCornerRadius(10);
    setUserInteractionEnabled(false);
    setAutoresizesSubviews(true);
    setAutoresizingMask(Autoresizing::FlexibleLeftMargin | Autoresizing::FlexibleRightMargin |
                        Autoresizing::FlexibleTopMargin | Autoresizing::FlexibleBottomMargin);
}

void TDActivityIndicator::displayActivity(std::optional<std::string> text) {
    pendingDisplay().store(true);
    std::weak_ptr<View> weak = weak_from_this();
    RunLoop::main().post([weak, text = std::move(text)] {
        auto self = std::static_pointer_cast<TDActivityIndicator>(weak.lock());
        // An indicator that was hidden (and dropped) since must not come back: a newer
        // indicator may have raised the flag meanwhile.
        if (self && self == shared()) self->showDeferred(text);
    });
}

void TDActivityIndicator::showDeferred(const std::optional<std::string>& text) {
    if (!subMessageLabel_) {
        subMessageLabel_ =
            std::make_shared<Label>(Rect{12, bounds().height() - 45, bounds().width() - 24, 30});
        subMessageLabel_->setBackgroundColor(Color::clear());
        subMessageLabel_->setOpaque(false);
        subMessageLabel_->setTextColor(Color::white());
        subMessageLabel_->setFont(Font::systemFont(15));
        subMessageLabel_->setTextAlignment(TextAlignment::Center);
        subMessageLabel_->setShadowColor(Color::darkGray());
        subMessageLabel_->setShadowOffset({1, 1});
        subMessageLabel_->setAdjustsFontSizeToFitWidth(true);
        subMessageLabel_->setMinimumFontSize(9);
        addSubview(subMessageLabel_);
    }
    subMessageLabel_->setText(text ? *text : std::string(defaultMessage));

    if (pendingDisplay().load()) {
        if (!spinner_) {
            spinner_ = std::make_shared<ActivitySpinner>(ActivitySpinner::Style::WhiteLarge);
            spinner_->setCenter({bounds().midX(), bounds().midY()});
            addSubview(spinner_);
        }
        spinner_->startAnimating();
    }

    if (pendingDisplay().exchange(false)) show();
}

void TDActivityIndicator::show() {
    auto key = Window::keyWindow();
    double fade = 0.3;
    if (superview() == nullptr) {
        if (!key) return;
        key->addSubview(shared_from_this());
        Animation::animate(fade, [this] { setAlpha(1); });
    } else {
        AnimationOptions options;
        options.duration = fade = 0.1;
        options.beginFromCurrentState = true;
        Animation::animate(options, [this] { setAlpha(1); });
    }
    const double now = Clock::shared()->monotonicSeconds();
    fadeEndsAt_ = now + fade;
    lastDrawnAt_ = -1;
    lastStepAt_ = -1;
    drawWhileFading();
}

// Draws the window now, and again at most once a display frame each time the main loop
// comes round until the fade is over: inside a synchronous call that is on the call's
// polls, so the indicator fades in although the main thread is blocked (the fade's own
// completion is a timer, which cannot fire there). A clock that stands still (a test's
// virtual clock) ends the chain too, as posted work would otherwise run forever.
void TDActivityIndicator::drawWhileFading() {
    if (superview() == nullptr) return;
    const double now = Clock::shared()->monotonicSeconds();
    const bool fadeOver = now >= fadeEndsAt_;
    if (lastDrawnAt_ < 0 || now - lastDrawnAt_ >= frameInterval || fadeOver) {
        lastDrawnAt_ = now;
        Display::shared().drawNow();
    }
    if (fadeOver || now == lastStepAt_) return;
    lastStepAt_ = now;
    std::weak_ptr<View> weak = weak_from_this();
    RunLoop::main().post([weak] {
        if (auto self = weak.lock()) static_cast<TDActivityIndicator&>(*self).drawWhileFading();
    });
}

void TDActivityIndicator::hide() {
    pendingDisplay().store(false);
    Animation::withoutAnimation([this] { setAlpha(0); });
    if (auto key = Window::keyWindow()) key->setUserInteractionEnabled(true);
    if (spinner_) spinner_->stopAnimating();
    auto keep = shared_from_this();
    removeFromSuperview();
    if (shared() == keep) shared().reset();
}

} // namespace tendril
