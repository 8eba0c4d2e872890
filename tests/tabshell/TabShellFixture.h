#pragma once

#include "app/TendrilViewController.h"
#include "model/StoreStack.h"
#include "platform/foundation/AppHome.h"
#include "platform/foundation/Bundle.h"
#include "platform/foundation/UserDefaults.h"
#include "platform/foundation/WorkerPool.h"
#include "platform/ui/testing/ScreenTester.h"
#include "shared/AppDelegate.h"

#include "support/LoopbackServer.h"
#include "support/TempFolder.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <mutex>
#include <string>

namespace tendril::testing {

// An application delegate that only keeps the tab bar.
class ShellTestDelegate : public AppDelegate {
public:
    StoreStack& storeStack() override { return store_; }

private:
    StoreStack store_;
};

// A fresh app home, a scripted service for the two new-blessing calls, and the root tab
// controller on screen under a virtual clock.
class TabShellTest : public ::testing::Test {
protected:
    void SetUp() override {
        platform::AppHome::current().configure(home_.path());
        platform::UserDefaults::resetStandard();
        server_.route("POST", "/api/getblessnewcount",
                      [this](const RecordedRequest&, httplib::Response& reply) {
                          std::lock_guard guard(lock_);
                          reply.set_content(countReply_, "application/json");
                      });
        server_.route("POST", "/api/updateblessnewflag",
                      [this](const RecordedRequest&, httplib::Response& reply) {
                          std::lock_guard guard(lock_);
                          reply.set_content(markReply_, "application/json");
                      });
        server_.start();
        auto& bundle = platform::Bundle::main();
        // The tab roots draw from the empty local store; any other call they make reaches
        // this server, which does not know it.
        setenv("TENDRIL_OFFLINE", "1", 1);
        bundle.setString("SERVICE", server_.url(""));
        bundle.setString("URL_GETBLESSNEWCOUNT", server_.url("/api/getblessnewcount"));
        bundle.setString("URL_UPDATEBLESSNEWFLAG", server_.url("/api/updateblessnewflag"));
        bundle.setString("CACHE_OPERATION", "false");
    }
    void TearDown() override {
        platform::WorkerPool::shared().waitIdle();
        server_.stop();
        unsetenv("TENDRIL_OFFLINE");
        platform::UserDefaults::resetStandard();
    }

    void open() {
        tabs_ = std::make_shared<TendrilViewController>();
        screen_.show(tabs_);
        screen_.advance(0.5);
    }
    void answerCount(const std::string& body) {
        std::lock_guard guard(lock_);
        countReply_ = body;
    }
    void answerMark(const std::string& body) {
        std::lock_guard guard(lock_);
        markReply_ = body;
    }
    std::size_t requestsTo(const std::string& path) const {
        std::size_t count = 0;
        for (const auto& request : server_.requests()) count += request.path == path;
        return count;
    }
    // Lets a worker's call finish and its result reach the main loop.
    void finishWorkers() {
        platform::WorkerPool::shared().waitIdle();
        screen_.settle();
    }
    // A poll with `newcount` n, through the 60-second timer.
    void pollWithCount(long long count) {
        answerCount(R"({"code":1,"newcount":)" + std::to_string(count) + "}");
        screen_.advance(TendrilViewController::pollInterval);
    }

    platform::ScreenTester screen_;
    TempFolder home_;
    LoopbackServer server_;
    ShellTestDelegate delegate_;
    AppDelegate::SharedScope scope_{delegate_};
    std::shared_ptr<TendrilViewController> tabs_;
    mutable std::mutex lock_;
    std::string countReply_ = R"({"code":1,"newcount":0})";
    std::string markReply_ = R"({"code":1})";
};

} // namespace tendril::testing
