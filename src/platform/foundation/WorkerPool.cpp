/*
 * Runs submitted jobs in FIFO order on a fixed set of threads that share one queue. running_
 * counts jobs in progress, so waitIdle can tell an empty queue from finished work.
 */
#include "platform/foundation/WorkerPool.h"

namespace tendril::platform {

WorkerPool::WorkerPool(std::size_t threads) {
    // Zero is raised to one, so submitted jobs always have a thread.
    if (threads == 0) threads = 1;
    threads_.reserve(threads);
    for (std::size_t i = 0; i < threads; ++i) threads_.emplace_back([this] { work(); });
}

WorkerPool::~WorkerPool() {
    {
        std::lock_guard guard(lock_);
        stopping_ = true;
        // Jobs not yet taken are discarded; jobs already running finish before the joins return.
        jobs_.clear();
    }
    wake_.notify_all();
    for (auto& thread : threads_) thread.join();
}

WorkerPool& WorkerPool::shared() {
    // One shared pool of four threads, made on first use.
    static WorkerPool pool(4);
    return pool;
}

void WorkerPool::submit(std::function<void()> job) {
    {
        std::lock_guard guard(lock_);
        // Once the pool is stopping, new jobs are dropped without notice.
        if (stopping_) return;
        jobs_.push_back(std::move(job));
    }
    wake_.notify_one();
}

void WorkerPool::waitIdle() {
    std::unique_lock guard(lock_);
    idle_.wait(guard, [this] { return jobs_.empty() && running_ == 0; });
}

void WorkerPool::work() {
    while (true) {
        std::function<void()> job;
        {
            std::unique_lock guard(lock_);
            wake_.wait(guard, [this] { return stopping_ || !jobs_.empty(); });
            // Stopping takes precedence over jobs still queued.
            if (stopping_) return;
            job = std::move(jobs_.front());
            jobs_.pop_front();
            ++running_;
        }
        job();
        {
            std::lock_guard guard(lock_);
            --running_;
            // Idle is signalled only when the queue is empty and no other job is running.
            if (jobs_.empty() && running_ == 0) idle_.notify_all();
        }
    }
}

} // namespace tendril::platform
