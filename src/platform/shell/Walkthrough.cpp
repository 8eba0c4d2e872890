/*
 * Drives a window without a display: taps go through the same EventMapper the shell uses, settle()
 * lets the run loop catch up, and capture() renders the window at 2x with the shell's chrome and
 * writes numbered PNGs plus an index. The mapper is bound to *window_ in the constructor, so
 * window_ must be declared before mapper_, as the member order has it.
 */
#include "platform/shell/Walkthrough.h"

#include "platform/foundation/Clock.h"
#include "platform/foundation/Date.h"
#include "platform/foundation/DateFormatter.h"
#include "platform/foundation/Files.h"
#include "platform/foundation/RunLoop.h"
#include "platform/ui/Application.h"
#include "platform/ui/Window.h"

#include <cstdio>

namespace tendril::platform {

Walkthrough::Walkthrough(std::filesystem::path folder, std::shared_ptr<Window> window)
    : folder_(std::move(folder)), window_(std::move(window)), mapper_(*window_) {}

void Walkthrough::settle(double seconds) {
    auto& loop = RunLoop::main();
    // With a virtual clock no real time has to pass, so the loop is advanced by exactly `seconds`;
    // otherwise it runs until the monotonic clock reaches the deadline, with `seconds` also passed
    // as the run's limit.
    if (Clock::shared()->isVirtual()) {
        loop.advance(seconds);
    } else {
        double until = Clock::shared()->monotonicSeconds() + seconds;
        loop.runUntil([until] { return Clock::shared()->monotonicSeconds() >= until; }, RunLoopMode::Default,
                      seconds);
    }
    // Layout comes last so that changes made during the wait are laid out before the next tap or
    // capture.
    window_->layoutIfNeeded();
}

void Walkthrough::tap(Point at) {
    mapper_.handle(ShellEvent::pointer(ShellEvent::Kind::PointerDown, at));
    mapper_.handle(ShellEvent::pointer(ShellEvent::Kind::PointerUp, at));
    // Both events land on the same point, then 0.6 s of run-loop time passes so the tap's result
    // is on screen before the caller goes on.
    settle(0.6);
}

Result<std::filesystem::path> Walkthrough::capture(const std::string& name) {
    window_->layoutIfNeeded();
    auto safe = files::safeFileName(name, 60);
    if (!safe) return Error{"no usable file name in " + name};
    char number[8];
    // Numbers count from 1 in capture order: with two files already captured this writes "03-".
    std::snprintf(number, sizeof number, "%02zu-", captured_.size() + 1);
    auto file = folder_ / (number + *safe + ".png");
    // The status bar is drawn unless the application hides it, showing the current time as HH:mm.
    CairoSurface frame = renderer_.render(*window_, WindowChrome{!Application::shared().isStatusBarHidden(),
                                                                 DateFormatter("HH:mm").format(Date::now())});
    if (auto made = files::createDirectories(folder_); !made) return made.error();
    // A failed write leaves captured_ unchanged, so the next capture reuses the same number.
    if (cairo_surface_write_to_png(frame.get(), file.c_str()) != CAIRO_STATUS_SUCCESS)
        return Error{"cannot write " + file.string()};
    captured_.push_back(file);
    std::string index;
    // The index is rebuilt from every capture so far, one file name per line, and replaced whole.
    for (const auto& path : captured_) index += path.filename().string() + "\n";
    if (auto written = files::writeAtomically(folder_ / "index.txt", index); !written) return written.error();
    return file;
}

} // namespace tendril::platform
