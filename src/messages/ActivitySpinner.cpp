/*
 * Draws a wheel of twelve fading spokes as subviews and turns the whole view by one spoke on each
 * tick of a repeating main-loop timer. startAnimating shows the view and starts the timer only if
 * none runs; stopAnimating and the destructor cancel it, with timer_ 0 meaning no timer.
 */
#include "messages/ActivitySpinner.h"

#include <cmath>
#include <memory>
#include <numbers>

namespace tendril {

using namespace platform;

namespace {
constexpr int spokeCount = 12;
}

double ActivitySpinner::sideFor(Style style) { return style == Style::WhiteLarge ? 37 : 20; }

ActivitySpinner::ActivitySpinner(Style style) : View(Rect{0, 0, sideFor(style), sideFor(style)}) {
    setBackgroundColor(Color::clear());
    setOpaque(false);
    setUserInteractionEnabled(false);
    setHidden(true);
    const double side = sideFor(style);
    const double length = side * 0.28;
    // The large wheel gets spokes 37 × 0.28 ≈ 10.4 long and max(2, 3.3) thick; the 20-point wheels
    // get 5.6 long and the 2-point floor.
    const double thickness = std::max(2.0, side * 0.09);
    const Color ink = style == Style::Gray ? Color::gray() : Color::white();
    for (int i = 0; i < spokeCount; ++i) {
        // Each spoke is a rounded bar hung from the middle, turned into place, fading
        // towards the tail of the wheel.
        auto spoke = std::make_shared<View>(Rect{0, 0, thickness, length});
        spoke->setBackgroundColor(ink);
        spoke->setCornerRadius(thickness / 2);
        spoke->setUserInteractionEnabled(false);
        double angle = 2 * std::numbers::pi * i / spokeCount;
        // This radius puts each spoke's outer end on the view's edge.
        double radius = side / 2 - length / 2;
        spoke->setCenter({side / 2 + radius * std::sin(angle), side / 2 - radius * std::cos(angle)});
        spoke->setTransform(AffineTransform::rotation(angle));
        // Alpha climbs from about 0.31 at spoke 0 to 1 at spoke 11.
        spoke->setAlpha(0.25 + 0.75 * (i + 1) / spokeCount);
        addSubview(spoke);
    }
}

ActivitySpinner::~ActivitySpinner() {
    if (timer_ != 0) RunLoop::main().cancel(timer_);
}

void ActivitySpinner::startAnimating() {
    setHidden(false);
    // A second start only unhides; it adds no second timer.
    if (timer_ != 0) return;
    // The weak pointer keeps the timer from holding the view alive.
    std::weak_ptr<View> weak = weak_from_this();
    timer_ = RunLoop::main().scheduleTimer(1.0 / spokeCount, true, [weak] {
        if (auto self = weak.lock()) static_cast<ActivitySpinner&>(*self).step();
    });
}

void ActivitySpinner::stopAnimating() {
    if (timer_ != 0) RunLoop::main().cancel(timer_);
    timer_ = 0;
    setHidden(true);
}

void ActivitySpinner::step() {
    phase_ = (phase_ + 1) % spokeCount;
    // Turning by whole spokes without animation makes each tick a jump; phase wraps from 11 back
    // to 0.
    Animation::withoutAnimation(
        [this] { setTransform(AffineTransform::rotation(2 * std::numbers::pi * phase_ / spokeCount)); });
}

} // namespace tendril
