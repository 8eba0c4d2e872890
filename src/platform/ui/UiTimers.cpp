/*
 * Wraps the main run loop's timers and records each live id in one static set, so pending() can
 * count them and cancelAll() can stop them all.
 */
#include "platform/ui/UiTimers.h"

#include <memory>
#include <set>

namespace tendril::platform {

namespace {
std::set<RunLoop::TimerId>& live() {
    static std::set<RunLoop::TimerId> ids;
    return ids;
}
} // namespace

RunLoop::TimerId UiTimers::after(double seconds, RunLoop::Task task) {
    // The task needs its own id to unregister itself, but the id exists only after scheduling, so
    // it is shared through a heap cell that is filled in afterwards.
    auto id = std::make_shared<RunLoop::TimerId>(0);
    *id = RunLoop::main().performAfterDelay(seconds, [id, task = std::move(task)] {
        live().erase(*id);
        task();
    });
    live().insert(*id);
    return *id;
}

RunLoop::TimerId UiTimers::every(double seconds, RunLoop::Task task) {
    auto id = RunLoop::main().scheduleTimer(seconds, true, std::move(task));
    live().insert(id);
    return id;
}

void UiTimers::cancel(RunLoop::TimerId id) {
    if (id == 0) return;
    RunLoop::main().cancel(id);
    live().erase(id);
}

void UiTimers::cancelAll() {
    // Takes the whole set first, so the registry is already empty while the cancels run.
    auto ids = std::move(live());
    live().clear();
    for (auto id : ids) RunLoop::main().cancel(id);
}

std::size_t UiTimers::pending() { return live().size(); }

} // namespace tendril::platform
