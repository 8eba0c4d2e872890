#pragma once

#include <condition_variable>
#include <deque>
#include <functional>
#include <mutex>
#include <thread>
#include <vector>

namespace tendril::platform {

// A fixed set of background threads for work that must not block the main run loop
// (tile loads, mark-as-read calls). Jobs never touch views: they post their results to
// RunLoop::main(). Destroying the pool drops jobs not yet started and joins the threads.
class WorkerPool {
public:
    explicit WorkerPool(std::size_t threads);
    ~WorkerPool();
    WorkerPool(const WorkerPool&) = delete;
    WorkerPool& operator=(const WorkerPool&) = delete;

    static WorkerPool& shared();

    void submit(std::function<void()> job);
    // Blocks until every submitted job has finished (for tests and orderly shutdown).
    void waitIdle();

private:
    void work();

    std::mutex lock_;
    std::condition_variable wake_;
    std::condition_variable idle_;
    std::deque<std::function<void()>> jobs_;
    std::size_t running_ = 0;
    bool stopping_ = false;
    std::vector<std::thread> threads_;
};

} // namespace tendril::platform
