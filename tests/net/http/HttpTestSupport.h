#pragma once

#include "net/FormDataRequest.h"
#include "platform/foundation/RunLoop.h"
#include "platform/net/HttpSession.h"

#include "support/Gzip.h"
#include "support/LoopbackServer.h"

#include <gtest/gtest.h>

namespace tendril::testing {

// A loopback server with an echo route, the main run loop bound to the test's thread and
// an empty cookie store.
class EngineTest : public ::testing::Test {
protected:
    void SetUp() override {
        platform::RunLoop::main().adoptCurrentThread();
        platform::HttpSession::shared().clearCookies();
        server_.route("*", "/echo", [](const RecordedRequest& request, httplib::Response& reply) {
            reply.set_content(request.method + " " + request.body, "text/plain; charset=utf-8");
        });
        server_.start();
    }
    void TearDown() override {
        server_.stop();
        platform::HttpSession::shared().clearCookies();
    }

    // Runs the main loop until `done` or a few seconds pass.
    static bool spinUntil(const std::function<bool()>& done, double seconds = 5) {
        return platform::RunLoop::main().runUntil(done, platform::RunLoopMode::Default, seconds);
    }

    LoopbackServer server_;
};

} // namespace tendril::testing
