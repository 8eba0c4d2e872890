#pragma once

#include "net/FormDataRequest.h"
#include "platform/foundation/RunLoop.h"
#include "platform/net/HttpSession.h"

#include "support/LoopbackServer.h"

#include <gtest/gtest.h>
#include <zlib.h>

namespace tendril::testing {

inline std::string gzipped(const std::string& text) {
    z_stream zs{};
    deflateInit2(&zs, Z_DEFAULT_COMPRESSION, Z_DEFLATED, 31, 8, Z_DEFAULT_STRATEGY);
    std::string out(deflateBound(&zs, text.size()) + 32, '\0');
    zs.next_in = reinterpret_cast<Bytef*>(const_cast<char*>(text.data()));
    zs.avail_in = static_cast<uInt>(text.size());
    zs.next_out = reinterpret_cast<Bytef*>(out.data());
    zs.avail_out = static_cast<uInt>(out.size());
    deflate(&zs, Z_FINISH);
    out.resize(zs.total_out);
    deflateEnd(&zs);
    return out;
}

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
