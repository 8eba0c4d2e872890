#pragma once

#include <memory>
#include <mutex>

namespace tendril::platform {

// Where "now" comes from. The run loop reads monotonic time for its timers and the
// calendar reads wall time; tests install a VirtualClock so both move only when told.
class Clock {
public:
    virtual ~Clock() = default;
    // Seconds on a clock that never goes backwards; only differences mean anything.
    virtual double monotonicSeconds() const = 0;
    // Seconds since 1970-01-01 00:00:00 UTC.
    virtual double wallSeconds() const = 0;
    virtual bool isVirtual() const { return false; }

    // The process-wide clock: the system clock unless a test installed another.
    static std::shared_ptr<Clock> shared();
    static void install(std::shared_ptr<Clock> clock);
};

class SystemClock final : public Clock {
public:
    double monotonicSeconds() const override;
    double wallSeconds() const override;
};

// A clock that stands still until advanced. Safe to read from any thread.
class VirtualClock final : public Clock {
public:
    explicit VirtualClock(double wallStartSeconds = 1'700'000'000.0);

    double monotonicSeconds() const override;
    double wallSeconds() const override;
    bool isVirtual() const override { return true; }

    void advance(double seconds);
    void setWallSeconds(double seconds);

private:
    mutable std::mutex lock_;
    double elapsed_ = 0;
    double wallStart_;
};

// Installs a virtual clock for the lifetime of the guard and restores the previous one.
class VirtualClockScope {
public:
    explicit VirtualClockScope(double wallStartSeconds = 1'700'000'000.0);
    ~VirtualClockScope();
    VirtualClockScope(const VirtualClockScope&) = delete;
    VirtualClockScope& operator=(const VirtualClockScope&) = delete;

    VirtualClock& clock() { return *clock_; }

private:
    std::shared_ptr<VirtualClock> clock_;
    std::shared_ptr<Clock> previous_;
};

} // namespace tendril::platform
