#include "platform/shell/Shell.h"

#include "platform/foundation/Clock.h"
#include "platform/foundation/Date.h"
#include "platform/foundation/DateFormatter.h"
#include "platform/foundation/RunLoop.h"
#include "platform/shell/Display.h"
#include "platform/ui/Keyboard.h"
#include "platform/ui/Window.h"

#include <algorithm>
#include <cmath>

namespace tendril::platform {

Shell::Shell(std::shared_ptr<Window> window, std::unique_ptr<ShellBackend> backend, double scale)
    : window_(std::move(window)), backend_(std::move(backend)), renderer_(scale), mapper_(*window_) {}

Shell::~Shell() { Display::shared().setDrawHandler({}); }

Result<void> Shell::open(const std::string& title) {
    Rect bounds = window_->bounds();
    int width = static_cast<int>(std::lround(bounds.width() * renderer_.scale()));
    int height = static_cast<int>(std::lround(bounds.height() * renderer_.scale()));
    if (auto opened = backend_->open(width, height, title); !opened) return opened;
    Display::shared().setDrawHandler([this] { drawFrame(); });
    return {};
}

int Shell::run() {
    while (!quit_) turn(0.01);
    return 0;
}

void Shell::turn(double maxWait) {
    bool changed = RunLoop::main().runPending() > 0;
    while (auto event = backend_->poll()) {
        if (event->kind == ShellEvent::Kind::Quit) {
            quit_ = true;
            return;
        }
        changed = mapper_.handle(*event) || changed;
        // Posted work and layout the event caused run before the next event arrives.
        changed = RunLoop::main().runPending() > 0 || changed;
    }
    backend_->setTextInput(window_->keyboard().isVisible());
    if (statusTime() != shownTime_) changed = true;
    dirty_ = dirty_ || changed || renderer_.lastFrameAnimates();

    double now = Clock::shared()->monotonicSeconds();
    double sinceDraw = lastDraw_ < 0 ? frameInterval : now - lastDraw_;
    if (dirty_ && sinceDraw >= frameInterval - 0.0005) {
        drawFrame();
        return;
    }
    // Sleep until the next frame is due, or a little while when idle (posted work from
    // workers and timers are served on the next turn).
    backend_->wait(dirty_ ? std::max(0.0, frameInterval - sinceDraw) : maxWait);
}

void Shell::drawFrame() {
    window_->layoutIfNeeded();
    shownTime_ = statusTime();
    frame_ = renderer_.render(*window_, WindowChrome{true, shownTime_});
    backend_->present(frame_.get());
    lastDraw_ = Clock::shared()->monotonicSeconds();
    dirty_ = false;
    ++frames_;
}

std::string Shell::statusTime() const { return DateFormatter("HH:mm").format(Date::now()); }

} // namespace tendril::platform
