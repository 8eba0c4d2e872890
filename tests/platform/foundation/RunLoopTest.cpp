/*
 * Tests for RunLoop and WorkerPool. Each fixture test runs under a VirtualClockScope, so advance()
 * moves time by hand and timers fire in due order without real waiting; one separate test uses the
 * real clock. The tests cover post order, delayed and repeating timers with cancellation, and a
 * worker blocking on postAndWait while the test thread runs the loop. They also check that Private
 * mode holds timers but delivers posts, and that the pool finishes every job.
 */
#include "platform/foundation/RunLoop.h"
#include "platform/foundation/Clock.h"
#include "platform/foundation/WorkerPool.h"

#include <gtest/gtest.h>

#include <atomic>
#include <thread>

using namespace tendril::platform;

namespace {

class RunLoopTest : public ::testing::Test {
protected:
    // Members are built in declaration order, so the virtual clock is in place before the loop
    // exists and outlives it.
    VirtualClockScope clockScope;
    RunLoop loop;
};

TEST_F(RunLoopTest, PostedTasksRunInPostingOrder) {
    std::string order;
    loop.post([&] { order += 'a'; });
    loop.post([&] {
        order += 'b';
        loop.post([&] { order += 'd'; });
    });
    loop.post([&] { order += 'c'; });
    loop.runPending();
    // Each runPending runs only the tasks that were queued when it began.
    EXPECT_EQ(order, "abc") << "a task posted while running waits for the next turn";
    loop.runPending();
    EXPECT_EQ(order, "abcd");
}

TEST_F(RunLoopTest, DelaysFireOnlyWhenTheClockPassesThemInDueOrder) {
    std::vector<int> fired;
    loop.performAfterDelay(2.0, [&] { fired.push_back(2); });
    loop.performAfterDelay(0.5, [&] { fired.push_back(1); });
    auto cancelled = loop.performAfterDelay(1.0, [&] { fired.push_back(99); });
    loop.cancel(cancelled);

    loop.advance(0.49);
    EXPECT_TRUE(fired.empty());
    // 0.49 + 0.01 reaches the 0.5 delay exactly and fires it.
    loop.advance(0.01);
    EXPECT_EQ(fired, (std::vector<int>{1}));
    loop.advance(10);
    EXPECT_EQ(fired, (std::vector<int>{1, 2}));
    EXPECT_FALSE(loop.isScheduled(cancelled));
}

TEST_F(RunLoopTest, RepeatingTimerFiresEachIntervalUntilCancelled) {
    int ticks = 0;
    RunLoop::TimerId timer = loop.scheduleTimer(60, true, [&] { ++ticks; });
    loop.advance(59.9);
    EXPECT_EQ(ticks, 0) << "the first fire comes one interval after scheduling";
    loop.advance(0.1);
    EXPECT_EQ(ticks, 1);
    // The clock now stands at 240 seconds, the fourth 60-second interval, so three more ticks.
    loop.advance(180);
    EXPECT_EQ(ticks, 4);
    loop.cancel(timer);
    loop.advance(600);
    EXPECT_EQ(ticks, 4);
}

TEST_F(RunLoopTest, TimerMayCancelItselfWhileFiring) {
    int ticks = 0;
    RunLoop::TimerId timer = 0;
    timer = loop.scheduleTimer(1, true, [&] {
        // timer is captured by reference, so the lambda sees the id assigned after scheduleTimer
        // returns.
        if (++ticks == 2) loop.cancel(timer);
    });
    loop.advance(10);
    EXPECT_EQ(ticks, 2);
}

TEST_F(RunLoopTest, PostAndWaitFromWorkerRunsOnLoopThreadAndBlocksUntilDone) {
    WorkerPool pool(1);
    std::atomic<bool> workerResumed = false;
    std::thread::id ranOn;
    int value = 0;
    pool.submit([&] {
        loop.postAndWait([&] {
            ranOn = std::this_thread::get_id();
            value = 42;
        });
        // The write above is visible here only because postAndWait waited for it.
        workerResumed = value == 42;
    });
    // The test thread runs the loop until the worker reports back, giving up after 10 seconds.
    EXPECT_TRUE(loop.runUntil([&] { return workerResumed.load(); }, RunLoopMode::Default, 10));
    EXPECT_EQ(ranOn, std::this_thread::get_id());
}

TEST_F(RunLoopTest, PrivateModeDeliversPostsButHoldsTimers) {
    bool timerFired = false;
    loop.performAfterDelay(0, [&] { timerFired = true; });
    WorkerPool pool(1);
    std::atomic<bool> callbackDelivered = false;
    pool.submit([&] { loop.post([&] { callbackDelivered = true; }); });
    EXPECT_TRUE(loop.runUntil([&] { return callbackDelivered.load(); }, RunLoopMode::Private, 10));
    EXPECT_FALSE(timerFired) << "a screen's timer must not re-enter a synchronous request";
    loop.runPending();
    EXPECT_TRUE(timerFired);
}

TEST(RunLoopRealClockTest, RunUntilTimesOutAndDelaysFireInRealTime) {
    RunLoop loop;
    bool fired = false;
    loop.performAfterDelay(0.02, [&] { fired = true; });
    EXPECT_TRUE(loop.runUntil([&] { return fired; }, RunLoopMode::Default, 5));
    EXPECT_FALSE(loop.runUntil([] { return false; }, RunLoopMode::Default, 0.02));
}

TEST(WorkerPoolTest, RunsEveryJobAndWaitsForIdle) {
    WorkerPool pool(3);
    std::atomic<int> done = 0;
    for (int i = 0; i < 100; ++i) pool.submit([&] { ++done; });
    pool.waitIdle();
    EXPECT_EQ(done.load(), 100);
}

} // namespace
