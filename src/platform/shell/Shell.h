#pragma once

#include "platform/render/Renderer.h"
#include "platform/shell/EventMapper.h"
#include "platform/shell/ShellBackend.h"

#include <deque>
#include <memory>
#include <string>

namespace tendril::platform {

class Window;

// The phone in a desktop window: a 320 × 480 point window drawn at 2x with a status bar,
// fed by a backend's events. Each turn runs the main run loop's ready work, maps pending
// events, and draws a frame only when something may have changed (an event, posted work, a
// timer, the clock's minute) or something moves by itself, at most once per display frame.
// Display::shared().drawNow() draws at once, for the busy indicator before a blocking call.
//
// While a synchronous call holds the main thread (it spins the run loop's private mode) the
// shell stays alive through the run loop's private-mode observer: it draws frames (the
// spinner turns) and reads the window's events. Touches, typing and keys are dropped then,
// as the busy indicator blocks them, except the release of a finger that was already down,
// which is delivered after the call; a close request ends the run when the call returns.
//
// Main thread only; the window and backend live as long as the shell.
class Shell {
public:
    static constexpr double frameInterval = 1.0 / 60;

    Shell(std::shared_ptr<Window> window, std::unique_ptr<ShellBackend> backend, double scale = 2.0);
    ~Shell();

    Result<void> open(const std::string& title = "Tendril");
    // Turns until quit or stop(); answers the exit status.
    int run();
    void stop() { quit_ = true; }
    bool isStopping() const { return quit_; }

    // One turn. Waits at most `maxWait` seconds for input when there is nothing to do.
    void turn(double maxWait);
    void drawFrame();

    int framesDrawn() const { return frames_; }
    EventMapper& events() { return mapper_; }
    Renderer& renderer() { return renderer_; }
    ShellBackend& backend() { return *backend_; }

private:
    std::string statusTime() const;
    // One spin of a synchronous call: events read (most dropped), a frame when one is due.
    void serveWhileBlocked(bool ranWork);
    bool frameDue() const;

    std::shared_ptr<Window> window_;
    std::unique_ptr<ShellBackend> backend_;
    Renderer renderer_;
    EventMapper mapper_;
    CairoSurface frame_;
    std::deque<ShellEvent> afterBlocking_;
    std::string shownTime_;
    double lastDraw_ = -1;
    int frames_ = 0;
    bool dirty_ = true;
    bool quit_ = false;
};

} // namespace tendril::platform
