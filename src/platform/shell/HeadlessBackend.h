#pragma once

#include "platform/graphics/CairoImage.h"
#include "platform/shell/ShellBackend.h"

#include <deque>

namespace tendril::platform {

// A backend without a display: events are injected, frames are counted and the last one is
// kept for inspection. Waiting does not sleep (time belongs to the test's clock).
class HeadlessBackend : public ShellBackend {
public:
    Result<void> open(int pixelWidth, int pixelHeight, const std::string& title) override;
    std::optional<ShellEvent> poll() override;
    void wait(double) override {}
    void present(cairo_surface_t* frame) override;
    void setTextInput(bool on) override { textInput_ = on; }

    void inject(ShellEvent event) { events_.push_back(std::move(event)); }
    int framesPresented() const { return frames_; }
    bool textInputOn() const { return textInput_; }
    cairo_surface_t* lastFrame() const { return last_.get(); }

private:
    std::deque<ShellEvent> events_;
    CairoSurface last_;
    int frames_ = 0;
    bool textInput_ = false;
};

} // namespace tendril::platform
