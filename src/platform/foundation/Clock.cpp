/*
 * Keeps one process-wide Clock behind a mutex, which the run loop and Date::now read through
 * Clock::shared(). A VirtualClockScope swaps in a VirtualClock and puts the previous clock back
 * when it is destroyed. Nested scopes get back to the original clock only if they are destroyed in
 * reverse order of creation.
 */
#include "platform/foundation/Clock.h"

#include <chrono>

namespace tendril::platform {
namespace {

struct SharedClock {
    std::mutex lock;
    std::shared_ptr<Clock> clock = std::make_shared<SystemClock>();
};

SharedClock& sharedClock() {
    static SharedClock instance;
    return instance;
}

} // namespace

// Returns a copy of the shared_ptr taken under the lock, so the caller keeps its clock alive even
// if another one is installed meanwhile.
std::shared_ptr<Clock> Clock::shared() {
    auto& shared = sharedClock();
    std::lock_guard guard(shared.lock);
    return shared.clock;
}

void Clock::install(std::shared_ptr<Clock> clock) {
    auto& shared = sharedClock();
    std::lock_guard guard(shared.lock);
    // Installing null puts a fresh system clock back.
    shared.clock = clock ? std::move(clock) : std::make_shared<SystemClock>();
}

double SystemClock::monotonicSeconds() const {
    using namespace std::chrono;
    return duration<double>(steady_clock::now().time_since_epoch()).count();
}

double SystemClock::wallSeconds() const {
    using namespace std::chrono;
    return duration<double>(system_clock::now().time_since_epoch()).count();
}

VirtualClock::VirtualClock(double wallStartSeconds) : wallStart_(wallStartSeconds) {}

// Monotonic time starts at 0 and is the sum of positive advances.
double VirtualClock::monotonicSeconds() const {
    std::lock_guard guard(lock_);
    return elapsed_;
}

double VirtualClock::wallSeconds() const {
    std::lock_guard guard(lock_);
    return wallStart_ + elapsed_;
}

void VirtualClock::advance(double seconds) {
    std::lock_guard guard(lock_);
    if (seconds > 0) elapsed_ += seconds;
}

void VirtualClock::setWallSeconds(double seconds) {
    std::lock_guard guard(lock_);
    // Moves the wall start so that monotonic time is unchanged. For example, with elapsed 5,
    // setWallSeconds(100) gives wallStart 95; after advance(2) the wall reads 102 and monotonic
    // time reads 7.
    wallStart_ = seconds - elapsed_;
}

VirtualClockScope::VirtualClockScope(double wallStartSeconds)
    : clock_(std::make_shared<VirtualClock>(wallStartSeconds)), previous_(Clock::shared()) {
    Clock::install(clock_);
}

VirtualClockScope::~VirtualClockScope() { Clock::install(previous_); }

} // namespace tendril::platform
