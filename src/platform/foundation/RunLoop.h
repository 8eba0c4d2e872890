#pragma once

#include <condition_variable>
#include <cstdint>
#include <deque>
#include <functional>
#include <limits>
#include <map>
#include <memory>
#include <mutex>
#include <optional>
#include <thread>
#include <unordered_map>

namespace tendril::platform {

// Which sources a spin of the run loop serves. Posted tasks run in every mode; timers and
// delayed performs run only in the default mode, so a synchronous request spinning in the
// private mode still receives main-thread callbacks but never re-enters a screen's timer.
enum class RunLoopMode { Default, Private };

// An event loop bound to one thread (the main run loop is bound to the thread that made it,
// or that called adoptCurrentThread). Any thread may post to it; only its own thread runs it.
//
// Time comes from Clock::shared(). Under a VirtualClock nothing fires until a test calls
// advance(), which moves the clock from one due timer to the next and runs each in order.
class RunLoop {
public:
    using Task = std::function<void()>;
    using TimerId = std::uint64_t;
    static constexpr double forever = std::numeric_limits<double>::infinity();

    RunLoop();
    ~RunLoop();
    RunLoop(const RunLoop&) = delete;
    RunLoop& operator=(const RunLoop&) = delete;

    // The application's main run loop.
    static RunLoop& main();

    void adoptCurrentThread();
    bool isCurrentThread() const;

    // Any thread. Runs in posting order on the loop's thread.
    void post(Task task);
    // Any thread. Runs `task` on the loop's thread and returns once it has run; on the
    // loop's own thread it runs at once.
    void postAndWait(Task task);

    // Loop thread only. A timer fires at most once per turn; a repeating timer is moved to
    // its next interval after firing. Cancelling an unknown or finished id does nothing.
    TimerId performAfterDelay(double seconds, Task task);
    TimerId scheduleTimer(double intervalSeconds, bool repeats, Task task);
    void cancel(TimerId id);
    bool isScheduled(TimerId id) const;

    // Runs tasks and due timers until `done` answers true, `stop()` is called, or
    // `timeoutSeconds` pass (clock seconds; real seconds under a virtual clock).
    // Answers whether `done` became true.
    bool runUntil(const std::function<bool()>& done, RunLoopMode mode = RunLoopMode::Default,
                  double timeoutSeconds = forever);
    // Runs until stop().
    void run();
    void stop();

    // Runs what is ready now (posted tasks, then due timers) without waiting; answers how
    // many ran.
    std::size_t runPending(RunLoopMode mode = RunLoopMode::Default);

    // Loop thread only. Called after each spin of the private mode (with whether posted work
    // ran), so the window shell can keep drawing and reading its events while a synchronous
    // call holds the main thread. One observer; an empty one removes it. It is not called
    // again while it runs.
    using PrivateModeObserver = std::function<void(bool ranWork)>;
    void setPrivateModeObserver(PrivateModeObserver observer);

    // Virtual clock only: advances it by `seconds`, firing every timer that falls due on
    // the way at its own time, with posted work drained between them.
    void advance(double seconds);

private:
    struct Timer {
        TimerId id;
        double interval;
        bool repeats;
        std::shared_ptr<Task> task;
    };
    using TimerKey = std::pair<double, TimerId>;

    bool runOneTask();
    bool fireOneDueTimer(double now);
    void waitForWork(double untilMonotonic, bool virtualTime);
    std::optional<double> nextTimerDue() const;

    mutable std::mutex lock_;
    std::condition_variable wake_;
    std::deque<Task> tasks_;
    std::map<TimerKey, Timer> timers_;
    std::unordered_map<TimerId, TimerKey> timerKeys_;
    TimerId nextTimerId_ = 1;
    std::thread::id owner_;
    bool stopRequested_ = false;
    // Loop thread only.
    std::shared_ptr<PrivateModeObserver> privateObserver_;
    bool observing_ = false;
};

} // namespace tendril::platform
