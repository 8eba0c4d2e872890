#pragma once

#include "platform/foundation/AppHome.h"
#include "platform/foundation/Bundle.h"
#include "platform/foundation/RunLoop.h"
#include "support/LoopbackServer.h"
#include "support/TempFolder.h"

#include <gtest/gtest.h>

#include <functional>
#include <string>

namespace tendril::testing {

// The main run loop on this thread, a bundle of the test's own and a scripted QQ platform
// on a loopback server whose base is the string table's QQ_GRAPH_BASE.
class QQTest : public ::testing::Test {
protected:
    void SetUp() override {
        platform::RunLoop::main().adoptCurrentThread();
        platform::AppHome::current().configure(home_.path());
        server_.start();
        platform::Bundle::main().setString("QQ_GRAPH_BASE", server_.url("/qq/"));
        platform::Bundle::main().setString("QQ_REDIRECT_URI", "www.qarto.com");
        platform::Bundle::main().setString("QQ_SCHEME_PREFIX", "qqlogin");
    }
    void TearDown() override { server_.stop(); }

    void answer(const std::string& path, std::string body, std::string type = "text/plain") {
        server_.route("*", path,
                      [body = std::move(body), type = std::move(type)](const RecordedRequest&,
                                                                       httplib::Response& reply) {
                          reply.set_content(body, type);
                      });
    }
    std::vector<RecordedRequest> requestsTo(const std::string& path) {
        std::vector<RecordedRequest> found;
        for (auto& request : server_.requests())
            if (request.path == path) found.push_back(request);
        return found;
    }
    bool runUntil(const std::function<bool()>& done, double seconds = 10) {
        return platform::RunLoop::main().runUntil(done, platform::RunLoopMode::Default, seconds);
    }
    // Lets answers that should not come have their chance.
    void runFor(double seconds) {
        runUntil([] { return false; }, seconds);
    }

    platform::BundleScope bundle_;
    TempFolder home_;
    LoopbackServer server_;
};

} // namespace tendril::testing
