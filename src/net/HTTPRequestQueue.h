#pragma once

#include <condition_variable>
#include <deque>
#include <memory>
#include <mutex>
#include <set>
#include <thread>
#include <vector>

namespace tendril {

class HTTPRequest;

// The one queue behind HTTPRequest::startAsynchronous: first come, first served, at most
// maxConcurrentOperationCount requests running at once, each on a thread of the queue.
// At process exit queued requests are dropped and running ones cancelled.
class HTTPRequestQueue {
public:
    static constexpr std::size_t maxConcurrentOperationCount = 4;

    static HTTPRequestQueue& shared();
    ~HTTPRequestQueue();
    HTTPRequestQueue(const HTTPRequestQueue&) = delete;
    HTTPRequestQueue& operator=(const HTTPRequestQueue&) = delete;

    void add(std::shared_ptr<HTTPRequest> request);
    // Requests running now (for tests that check the limit).
    std::size_t runningCount() const;
    std::size_t highestRunningCount() const;

private:
    HTTPRequestQueue();
    void work();

    mutable std::mutex lock_;
    std::condition_variable wake_;
    std::deque<std::shared_ptr<HTTPRequest>> waiting_;
    std::set<std::shared_ptr<HTTPRequest>> running_;
    std::size_t highestRunning_ = 0;
    bool stopping_ = false;
    std::vector<std::thread> threads_;
};

} // namespace tendril
