#pragma once

#include "platform/foundation/RunLoop.h"
#include "platform/ui/View.h"

namespace tendril {

// The turning wheel of twelve spokes the busy indicator and the list controls show while
// something loads. It turns in twelve steps a second on a main-loop timer while animating;
// stopped, it hides itself (as the phone's indicator does with hidesWhenStopped).
//
// Main thread only.
class ActivitySpinner : public platform::View {
public:
    enum class Style { White, WhiteLarge, Gray };

    explicit ActivitySpinner(Style style = Style::White);
    ~ActivitySpinner() override;
    const char* className() const override { return "ActivitySpinner"; }

    // The spinner's own size for a style: 37 for the large white wheel, 20 otherwise.
    static double sideFor(Style style);

    void startAnimating();
    void stopAnimating();
    bool isAnimating() const { return timer_ != 0; }
    // Which spoke is brightest now (0-11); moves one step per tick while animating.
    int phase() const { return phase_; }

private:
    void step();

    platform::RunLoop::TimerId timer_ = 0;
    int phase_ = 0;
};

} // namespace tendril
