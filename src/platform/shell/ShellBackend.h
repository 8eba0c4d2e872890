#pragma once

#include "platform/foundation/Result.h"
#include "platform/shell/ShellEvent.h"

#include <cairo.h>

#include <optional>
#include <string>

namespace tendril::platform {

// Where frames go and events come from: an SDL2 window, or nothing at all (CI). Kept narrow
// so the shell's loop and the event mapping run the same on both.
class ShellBackend {
public:
    virtual ~ShellBackend() = default;

    // Opens the output for frames of the given pixel size.
    virtual Result<void> open(int pixelWidth, int pixelHeight, const std::string& title) = 0;
    // The next pending event, without waiting.
    virtual std::optional<ShellEvent> poll() = 0;
    // Waits up to `seconds` for an event to become pending.
    virtual void wait(double seconds) = 0;
    // Shows a finished frame (a CAIRO_FORMAT_ARGB32 surface of the opened size).
    virtual void present(cairo_surface_t* frame) = 0;
    // Text input on or off (the platform's IME follows it).
    virtual void setTextInput(bool on) = 0;
};

} // namespace tendril::platform
