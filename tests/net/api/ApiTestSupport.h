#pragma once

#include "net/ServiceCall.h"
#include "platform/foundation/AppHome.h"
#include "platform/foundation/Bundle.h"
#include "platform/foundation/RunLoop.h"
#include "platform/foundation/UserDefaults.h"

#include "support/LoopbackServer.h"
#include "support/TempFolder.h"

#include <gtest/gtest.h>

namespace tendril::testing {

// A fresh app home (so user defaults start empty) and bundle (so endpoint keys pointed at
// the server stay this test's), the main run loop on this thread and a loopback server that
// answers every endpoint key a test points at it.
class ApiTest : public ::testing::Test {
protected:
    void SetUp() override {
        platform::RunLoop::main().adoptCurrentThread();
        platform::AppHome::current().configure(home_.path());
        platform::UserDefaults::resetStandard();
        server_.start();
    }
    void TearDown() override {
        server_.stop();
        platform::UserDefaults::resetStandard();
    }

    // Points `urlKey` at `path` on the server, which answers with `body` and `status`.
    void answer(const std::string& urlKey, const std::string& path, std::string body, int status = 200,
                std::string type = "application/json") {
        platform::Bundle::main().setString(urlKey, server_.url(path));
        server_.route("POST", path,
                      [body = std::move(body), status, type = std::move(type)](const RecordedRequest&,
                                                                               httplib::Response& reply) {
                          reply.status = status;
                          reply.set_content(body, type);
                      });
    }
    void signIn(const std::string& sid, const std::string& userid) {
        platform::UserDefaults::standard().setString("sid", sid);
        platform::UserDefaults::standard().setString("userid", userid);
    }

    platform::BundleScope bundle_;
    TempFolder home_;
    LoopbackServer server_;
};

} // namespace tendril::testing
