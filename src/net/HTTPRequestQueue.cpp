/*
 * Runs queued requests on a fixed pool of maxConcurrentOperationCount worker threads, started when
 * shared() first builds the queue. add appends to the waiting FIFO under lock_ and wakes one
 * worker; that worker moves the front request into running_, calls its run() and erases it
 * afterwards, so running_ keeps each running request alive meanwhile. Shutdown sets stopping_,
 * empties waiting_, cancels running requests and joins the threads.
 */
#include "net/HTTPRequestQueue.h"

#include "net/HTTPRequest.h"
#include "platform/foundation/RunLoop.h"

namespace tendril {

HTTPRequestQueue& HTTPRequestQueue::shared() {
    // Requests post their callbacks to the main run loop, so it must outlive the queue:
    // making it first makes it go last.
    platform::RunLoop::main();
    static HTTPRequestQueue queue;
    return queue;
}

HTTPRequestQueue::HTTPRequestQueue() {
    for (std::size_t i = 0; i < maxConcurrentOperationCount; ++i) threads_.emplace_back([this] { work(); });
}

HTTPRequestQueue::~HTTPRequestQueue() {
    {
        std::lock_guard guard(lock_);
        stopping_ = true;
        waiting_.clear();
        for (const auto& request : running_) request->cancel();
    }
    wake_.notify_all();
    for (auto& thread : threads_) thread.join();
}

void HTTPRequestQueue::add(std::shared_ptr<HTTPRequest> request) {
    {
        std::lock_guard guard(lock_);
        // Once shutdown has begun, new requests are dropped without a word.
        if (stopping_) return;
        waiting_.push_back(std::move(request));
    }
    wake_.notify_one();
}

std::size_t HTTPRequestQueue::runningCount() const {
    std::lock_guard guard(lock_);
    return running_.size();
}

std::size_t HTTPRequestQueue::highestRunningCount() const {
    std::lock_guard guard(lock_);
    return highestRunning_;
}

void HTTPRequestQueue::work() {
    while (true) {
        std::shared_ptr<HTTPRequest> request;
        {
            std::unique_lock guard(lock_);
            wake_.wait(guard, [this] { return stopping_ || !waiting_.empty(); });
            if (stopping_) return;
            request = std::move(waiting_.front());
            waiting_.pop_front();
            running_.insert(request);
            highestRunning_ = std::max(highestRunning_, running_.size());
        }
        // Outside lock_, so a long exchange blocks neither add nor the other workers.
        request->run();
        std::lock_guard guard(lock_);
        running_.erase(request);
    }
}

} // namespace tendril
