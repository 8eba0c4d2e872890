#include "platform/shell/Shell.h"

#include "platform/foundation/Clock.h"
#include "platform/foundation/Date.h"
#include "platform/foundation/DateFormatter.h"
#include "platform/foundation/RunLoop.h"
#include "platform/ui/Application.h"
#include "platform/ui/Display.h"
#include "platform/ui/Keyboard.h"
#include "platform/ui/Window.h"

#include <algorithm>
#include <cmath>

namespace tendril::platform {

Shell::Shell(std::shared_ptr<Window> window, std::unique_ptr<ShellBackend> backend, double scale)
    : window_(std::move(window)), backend_(std::move(backend)), renderer_(scale), mapper_(*window_) {}

Shell::~Shell() {
    Display::shared().setDrawHandler({});
    RunLoop::main().setPrivateModeObserver({});
}

Result<void> Shell::open(const std::string& title) {
    Rect bounds = window_->bounds();
    int width = static_cast<int>(std::lround(bounds.width() * renderer_.scale()));
    int height = static_cast<int>(std::lround(bounds.height() * renderer_.scale()));
    if (auto opened = backend_->open(width, height, title); !opened) return opened;
    Display::shared().setDrawHandler([this] { drawFrame(); });
    RunLoop::main().setPrivateModeObserver([this](bool ranWork) { serveWhileBlocked(ranWork); });
    return {};
}

int Shell::run() {
    while (!quit_) turn(0.01);
    return 0;
}

void Shell::turn(double maxWait) {
    bool changed = RunLoop::main().runPending() > 0;
    // What a synchronous call held back, before anything newer.
    while (!afterBlocking_.empty() && !quit_) {
        ShellEvent event = std::move(afterBlocking_.front());
        afterBlocking_.pop_front();
        changed = mapper_.handle(event) || changed;
        changed = RunLoop::main().runPending() > 0 || changed;
    }
    while (!quit_) {
        auto event = backend_->poll();
        if (!event) break;
        if (event->kind == ShellEvent::Kind::Quit) {
            quit_ = true;
            break;
        }
        // An event may start a synchronous call, during which a close request can come.
        changed = mapper_.handle(*event) || changed;
        // Posted work and layout the event caused run before the next event arrives.
        changed = RunLoop::main().runPending() > 0 || changed;
    }
    if (quit_) return;
    backend_->setTextInput(window_->keyboard().isVisible());
    if (statusTime() != shownTime_) changed = true;
    dirty_ = dirty_ || changed || renderer_.lastFrameAnimates();

    if (dirty_ && frameDue()) {
        drawFrame();
        return;
    }
    // Sleep until the next frame is due, or a little while when idle (posted work from
    // workers and timers are served on the next turn).
    double sinceDraw = lastDraw_ < 0 ? frameInterval : Clock::shared()->monotonicSeconds() - lastDraw_;
    backend_->wait(dirty_ ? std::max(0.0, frameInterval - sinceDraw) : maxWait);
}

bool Shell::frameDue() const {
    if (lastDraw_ < 0) return true;
    return Clock::shared()->monotonicSeconds() - lastDraw_ >= frameInterval - 0.0005;
}

void Shell::serveWhileBlocked(bool ranWork) {
    while (auto event = backend_->poll()) {
        switch (event->kind) {
        case ShellEvent::Kind::Quit: quit_ = true; break;
        case ShellEvent::Kind::Redraw: dirty_ = true; break;
        case ShellEvent::Kind::PointerUp:
            // A finger that went down before the call began is let go afterwards, so the view
            // it pressed is not left holding the touch.
            if (mapper_.isPointerDown() && afterBlocking_.empty()) afterBlocking_.push_back(*event);
            break;
        default: break; // blocked behind the busy indicator
        }
    }
    if (statusTime() != shownTime_) dirty_ = true;
    dirty_ = dirty_ || ranWork || renderer_.lastFrameAnimates();
    if (dirty_ && frameDue()) drawFrame();
}

void Shell::drawFrame() {
    window_->layoutIfNeeded();
    shownTime_ = statusTime();
    frame_ = renderer_.render(*window_, WindowChrome{!Application::shared().isStatusBarHidden(), shownTime_});
    backend_->present(frame_.get());
    lastDraw_ = Clock::shared()->monotonicSeconds();
    dirty_ = false;
    ++frames_;
}

std::string Shell::statusTime() const { return DateFormatter("HH:mm").format(Date::now()); }

} // namespace tendril::platform
