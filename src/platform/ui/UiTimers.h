#pragma once

#include "platform/foundation/RunLoop.h"

namespace tendril::platform {

// The run loop timers the UI layer itself schedules (animation ends, scroll motion, the
// keyboard's slide, long presses). They are tracked so that a test tearing down its window
// can cancel every one of them; a completion written against a finished test's locals
// must never fire in the next test. Main thread only.
class UiTimers {
public:
    static RunLoop::TimerId after(double seconds, RunLoop::Task task);
    static RunLoop::TimerId every(double seconds, RunLoop::Task task);
    static void cancel(RunLoop::TimerId id);
    static void cancelAll();
    static std::size_t pending();
};

} // namespace tendril::platform
