#pragma once

#include "ServiceContext.h"
#include "TendrilService.h"
#include "support/TempFolder.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <memory>
#include <mutex>
#include <string>

namespace tendril::testing {

// The real local service in the test's process, for screen tests: a fresh data folder, a free
// loopback port, the demo families (unless asked not to), cheap password hashing and the SMS
// codes readable at GET /dev/verifycode. stop() and start() again keep the data, so a test can
// take the service away and bring it back.
//
// Painting and storing the demo families takes seconds, so a process seeds them once into a
// template folder and every service starts on a copy of it.
class LocalService {
public:
    // `featureLikes`: the likes that put a photo on the show feed.
    explicit LocalService(bool demoSeed = true, int featureLikes = 3) : featureLikes_(featureLikes) {
        if (demoSeed)
            std::filesystem::copy(seededTemplate(), data_.path(), std::filesystem::copy_options::recursive);
        start();
    }
    ~LocalService() { stop(); }
    LocalService(const LocalService&) = delete;
    LocalService& operator=(const LocalService&) = delete;

    void start() {
        auto settings = config(data_.path(), port_);
        settings.featureLikes = featureLikes_;
        service_ = std::make_unique<service::TendrilService>(settings);
        auto started = service_->start();
        ASSERT_TRUE(started.ok()) << started.error().message;
        port_ = service_->port();
    }
    void stop() { service_.reset(); }
    bool running() const { return service_ != nullptr; }

    int port() const { return port_; }
    // "http://127.0.0.1:<port>", the value of the string table's SERVICE entry.
    std::string base() const { return "http://127.0.0.1:" + std::to_string(port_); }
    service::ServiceContext& context() { return service_->context(); }

private:
    static service::ServiceConfig config(const std::filesystem::path& data, int port) {
        service::ServiceConfig config;
        config.port = port; // 0 the first time; the same port after a stop
        config.dataFolder = data;
        config.hashStrength = service::HashStrength::Minimal;
        config.exposeVerifyCodes = true;
        config.verifyCodeInterval = 0;
        // The server waits this long for a request on a connection, the first one included: with
        // 0 a request that reaches a busy machine a few milliseconds after its connection is
        // dropped unanswered ("empty reply").
        config.keepAliveSeconds = 1;
        return config;
    }

    static const std::filesystem::path& seededTemplate() {
        static TempFolder folder;
        static std::once_flag seeded;
        std::call_once(seeded, [] {
            service::TendrilService seeding(config(folder.path(), 0));
            auto started = seeding.start();
            if (!started.ok()) {
                ADD_FAILURE() << "demo seed: " << started.error().message;
                return;
            }
            service::seedDemo(seeding.context());
            seeding.stop();
        });
        return folder.path();
    }

    TempFolder data_;
    int featureLikes_;
    int port_ = 0;
    std::unique_ptr<service::TendrilService> service_;
};

} // namespace tendril::testing
