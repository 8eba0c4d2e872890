/*
 * A single-thread event loop built from a FIFO queue of posted tasks and a map of timers ordered
 * by due time, then id. A second map from id to key lets cancel find a timer directly. All shared
 * state sits under lock_, and tasks and timers run with the lock released, so they may post,
 * schedule or cancel. Each turn of runUntil calls runPending, which runs the queued tasks and then
 * the due timers, and sleeps on wake_ between turns; post, scheduleTimer and stop notify wake_.
 * Under a virtual clock, time moves only through advance.
 */
#include "platform/foundation/RunLoop.h"

#include "platform/foundation/Clock.h"

#include <cassert>
#include <chrono>
#include <future>

namespace tendril::platform {

// Binds the loop to the constructing thread, so main() belongs to whichever thread first calls it.
RunLoop::RunLoop() : owner_(std::this_thread::get_id()) {}
RunLoop::~RunLoop() = default;

RunLoop& RunLoop::main() {
    static RunLoop loop;
    return loop;
}

void RunLoop::adoptCurrentThread() {
    std::lock_guard guard(lock_);
    owner_ = std::this_thread::get_id();
}

bool RunLoop::isCurrentThread() const {
    std::lock_guard guard(lock_);
    return owner_ == std::this_thread::get_id();
}

void RunLoop::post(Task task) {
    {
        std::lock_guard guard(lock_);
        tasks_.push_back(std::move(task));
    }
    wake_.notify_all();
}

void RunLoop::postAndWait(Task task) {
    // Runs inline on the loop's own thread, because waiting there would block on a task that only
    // this thread can run.
    if (isCurrentThread()) {
        task();
        return;
    }
    std::promise<void> done;
    auto finished = done.get_future();
    // The captured references stay valid because this call does not return until set_value has
    // run.
    post([&task, &done] {
        task();
        done.set_value();
    });
    finished.wait();
}

RunLoop::TimerId RunLoop::performAfterDelay(double seconds, Task task) {
    return scheduleTimer(seconds, false, std::move(task));
}

RunLoop::TimerId RunLoop::scheduleTimer(double intervalSeconds, bool repeats, Task task) {
    // Due times are measured from now on the shared clock, and negative delays count as zero.
    double now = Clock::shared()->monotonicSeconds();
    if (intervalSeconds < 0) intervalSeconds = 0;
    // A repeating timer with no interval would starve the loop; the platform uses 0.1 ms.
    if (repeats && intervalSeconds <= 0) intervalSeconds = 0.0001;
    std::lock_guard guard(lock_);
    TimerId id = nextTimerId_++;
    // Keyed by due time and then by increasing id, so timers due at the same moment fire in the
    // order they were scheduled.
    TimerKey key{now + intervalSeconds, id};
    // The task is shared so it can be called after the lock is released, while a repeating timer
    // stays in the map.
    timers_.emplace(key, Timer{id, intervalSeconds, repeats, std::make_shared<Task>(std::move(task))});
    timerKeys_.emplace(id, key);
    // Wakes a sleeping loop so it can shorten its wait to this timer.
    wake_.notify_all();
    return id;
}

void RunLoop::cancel(TimerId id) {
    std::lock_guard guard(lock_);
    auto found = timerKeys_.find(id);
    if (found == timerKeys_.end()) return;
    timers_.erase(found->second);
    timerKeys_.erase(found);
}

bool RunLoop::isScheduled(TimerId id) const {
    std::lock_guard guard(lock_);
    return timerKeys_.contains(id);
}

bool RunLoop::runOneTask() {
    Task task;
    {
        std::lock_guard guard(lock_);
        if (tasks_.empty()) return false;
        task = std::move(tasks_.front());
        tasks_.pop_front();
    }
    // Runs outside the lock so the task may post again.
    task();
    return true;
}

bool RunLoop::fireOneDueTimer(double now) {
    std::shared_ptr<Task> task;
    {
        std::lock_guard guard(lock_);
        // Only the earliest timer is examined; if it is not yet due, no timer is.
        if (timers_.empty() || timers_.begin()->first.first > now) return false;
        // Extracting the node keeps the Timer in place while its key is changed and it is
        // reinserted.
        auto node = timers_.extract(timers_.begin());
        Timer& timer = node.mapped();
        task = timer.task;
        if (timer.repeats) {
            // The next fire keeps the timer's rhythm; missed intervals are skipped, not queued.
            double due = node.key().first + timer.interval;
            // Example with an interval of 1 and a due time of 10: firing at 10.4 gives a next due
            // time of 11. Firing at 12.5 would give 11, which has passed, so the next due time
            // becomes 13.5.
            if (due <= now) due = now + timer.interval;
            TimerKey key{due, timer.id};
            node.key() = key;
            timerKeys_[timer.id] = key;
            timers_.insert(std::move(node));
        } else {
            // A one-shot timer is forgotten before its task runs, so inside that task isScheduled
            // answers false and cancel does nothing.
            timerKeys_.erase(timer.id);
        }
    }
    (*task)();
    return true;
}

std::size_t RunLoop::runPending(RunLoopMode mode) {
    std::size_t ran = 0;
    std::size_t queued;
    {
        std::lock_guard guard(lock_);
        queued = tasks_.size();
    }
    // Only what was queued on entry, so a task that re-posts itself cannot spin forever.
    for (std::size_t i = 0; i < queued && runOneTask(); ++i) ++ran;
    if (mode == RunLoopMode::Private) {
        // observing_ stops a nested private-mode spin started from the observer from calling it
        // again.
        if (privateObserver_ && !observing_) {
            // Held for the call, so the observer may replace itself.
            auto observer = privateObserver_;
            observing_ = true;
            (*observer)(ran > 0);
            observing_ = false;
        }
        return ran;
    }
    // One clock reading serves the whole turn, so timers scheduled during it with a later due time
    // wait for the next turn.
    double now = Clock::shared()->monotonicSeconds();
    while (fireOneDueTimer(now)) {
        ++ran;
        // A zero-interval repeating timer is due again at once; one fire per turn is enough.
        std::lock_guard guard(lock_);
        if (!timers_.empty() && timers_.begin()->first.first > now) break;
        // A hard cap on the number of runs in one turn.
        if (ran > 10'000) break;
    }
    return ran;
}

std::optional<double> RunLoop::nextTimerDue() const {
    std::lock_guard guard(lock_);
    if (timers_.empty()) return std::nullopt;
    return timers_.begin()->first.first;
}

void RunLoop::waitForWork(double untilMonotonic, bool virtualTime) {
    std::unique_lock guard(lock_);
    // Returns at once when work is queued or a stop is pending. The check is made under the lock,
    // so a post made just before cannot be slept through.
    if (!tasks_.empty() || stopRequested_) return;
    double now = Clock::shared()->monotonicSeconds();
    double wakeAt = untilMonotonic;
    // In real time the sleep ends at the earlier of the deadline and the next timer's due time.
    if (!virtualTime && !timers_.empty()) wakeAt = std::min(wakeAt, timers_.begin()->first.first);
    if (virtualTime) {
        // Virtual time never passes by itself: wait a short real moment for posts.
        wake_.wait_for(guard, std::chrono::milliseconds(5));
        return;
    }
    if (wakeAt <= now) return;
    // Capped at an hour so an infinite deadline with no timers still gives a finite wait_for. An
    // early wake only leads to another turn.
    double seconds = std::min(wakeAt - now, 3600.0);
    wake_.wait_for(guard, std::chrono::duration<double>(seconds));
}

bool RunLoop::runUntil(const std::function<bool()>& done, RunLoopMode mode, double timeoutSeconds) {
    // Only the owning thread may spin its loop.
    assert(isCurrentThread());
    auto clock = Clock::shared();
    bool virtualTime = clock->isVirtual();
    // Under a virtual clock the timeout is measured in real seconds from here, because the clock
    // does not move by itself.
    auto realStart = std::chrono::steady_clock::now();
    double deadline = clock->monotonicSeconds() + timeoutSeconds;
    {
        std::lock_guard guard(lock_);
        // Discards a stop() made before this call.
        stopRequested_ = false;
    }
    while (true) {
        // done is checked before each turn, so a predicate that is already true returns without
        // running anything.
        if (done && done()) return true;
        {
            std::lock_guard guard(lock_);
            if (stopRequested_) {
                stopRequested_ = false;
                // After a stop, the answer is still whether done holds.
                return done ? done() : false;
            }
        }
        // When any work ran, the next turn starts at once, before the timeout is checked.
        if (runPending(mode) > 0) continue;
        if (virtualTime) {
            double waited =
                std::chrono::duration<double>(std::chrono::steady_clock::now() - realStart).count();
            if (waited >= timeoutSeconds) return done ? done() : false;
        } else if (clock->monotonicSeconds() >= deadline) {
            return done ? done() : false;
        }
        double waitUntil = deadline;
        if (mode != RunLoopMode::Default) {
            // Timers cannot run in this mode, so only posts or the deadline wake us.
            std::unique_lock guard(lock_);
            if (!tasks_.empty() || stopRequested_) continue;
            if (virtualTime) {
                wake_.wait_for(guard, std::chrono::milliseconds(5));
            } else {
                double seconds = std::min(deadline - clock->monotonicSeconds(), 3600.0);
                if (seconds > 0) wake_.wait_for(guard, std::chrono::duration<double>(seconds));
            }
            continue;
        }
        waitForWork(waitUntil, virtualTime);
    }
}

void RunLoop::setPrivateModeObserver(PrivateModeObserver observer) {
    // An empty function clears the observer instead of storing an empty one.
    privateObserver_ = observer ? std::make_shared<PrivateModeObserver>(std::move(observer)) : nullptr;
}

// With no done predicate, this returns only after stop().
void RunLoop::run() { runUntil(nullptr); }

void RunLoop::stop() {
    {
        std::lock_guard guard(lock_);
        stopRequested_ = true;
    }
    wake_.notify_all();
}

void RunLoop::advance(double seconds) {
    auto clock = std::dynamic_pointer_cast<VirtualClock>(Clock::shared());
    assert(clock && "RunLoop::advance needs a VirtualClock");
    if (!clock) return;
    // Negative advances count as zero.
    double target = clock->monotonicSeconds() + std::max(seconds, 0.0);
    // Work already posted runs first, at the current time.
    while (runPending() > 0) {
    }
    while (true) {
        auto due = nextTimerDue();
        if (!due || *due > target) break;
        double now = clock->monotonicSeconds();
        // The clock jumps exactly to each due time, so every timer fires at its own time. Timers
        // scheduled along the way that fall at or before the target are reached too, because the
        // next due time is looked up again each pass.
        if (*due > now) clock->advance(*due - now);
        while (runPending() > 0) {
        }
    }
    double now = clock->monotonicSeconds();
    // The clock ends at the target even when no timer fell due.
    if (target > now) clock->advance(target - now);
    while (runPending() > 0) {
    }
}

} // namespace tendril::platform
