/*
 * Shared fixture for cache tests. It points the app home at a fresh temporary folder, so every
 * cache and album directory lands there, and it runs a loopback server whose routes serve given
 * bytes as JPEG. It also counts how many recorded requests hit a path and builds real JPEG
 * pictures of any size.
 */
#pragma once

#include "platform/foundation/AppHome.h"
#include "platform/graphics/ImageCodec.h"
#include "support/LoopbackServer.h"
#include "support/TempFolder.h"

#include <gtest/gtest.h>

namespace tendril::testing {

// A fresh app home and a loopback server that serves pictures by path.
class CacheHome : public ::testing::Test {
protected:
    // Configures the app home before any test body runs, so cache paths resolve inside this test's
    // own folder.
    CacheHome() { platform::AppHome::current().configure(home_.path()); }
    // Stops the server explicitly so no request is served while the fixture's members are being
    // destroyed.
    ~CacheHome() override { server_.stop(); }

    void servePicture(const std::string& path, const std::string& bytes) {
        // The bytes are captured by value, so the route keeps serving them after the caller's
        // string is gone.
        server_.route("GET", path, [bytes](const RecordedRequest&, httplib::Response& reply) {
            reply.set_content(bytes, "image/jpeg");
        });
    }

    static std::string jpegOf(int width, int height) {
        platform::Image picture(width, height);
        for (int y = 0; y < height; ++y) {
            for (int x = 0; x < width; ++x) {
                // A horizontal gradient in red over fixed green, blue and full alpha, so the
                // picture is not uniform.
                picture.setPixel(x, y, {static_cast<std::uint8_t>(x % 256), 90, 200, 255});
            }
        }
        // Quality 0.9; value() assumes the encoding succeeded.
        return platform::encodeJpeg(picture, 0.9).value();
    }

    std::size_t requestsFor(const std::string& path) const {
        std::size_t count = 0;
        for (const auto& request : server_.requests()) {
            // Matches the request path exactly; a reference with "?t=123" is counted under the
            // path without its query.
            count += request.path == path ? 1 : 0;
        }
        return count;
    }

    TempFolder home_;
    LoopbackServer server_;
};

} // namespace tendril::testing
