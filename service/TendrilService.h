#pragma once

#include "ServiceConfig.h"
#include "platform/foundation/Result.h"

#include <memory>
#include <thread>

namespace httplib {
class Server;
}

namespace tendril::service {

struct ServiceContext;

// The Tendril service: the API under /api/, picture files, the emulated QQ platform and
// application store, on one HTTP server. start() binds and serves on a thread of its
// own until stop(); tests run it in-process on a free loopback port, the command-line
// program runs it until a signal arrives.
class TendrilService {
public:
    explicit TendrilService(ServiceConfig config);
    ~TendrilService();
    TendrilService(const TendrilService&) = delete;
    TendrilService& operator=(const TendrilService&) = delete;

    platform::Result<void> start();
    void stop();
    // The port actually bound (useful with port 0).
    int port() const { return port_; }
    ServiceContext& context() { return *context_; }
    const ServiceContext& context() const { return *context_; }

private:
    std::unique_ptr<ServiceContext> context_;
    std::unique_ptr<httplib::Server> server_;
    std::thread listener_;
    int port_ = 0;
};

// Sets the banner HTML the home page shows on top (empty HTML removes it).
void setNoticeBanner(ServiceContext& context, const std::string& html, int height);

// Fills an empty service with demo families, photos, blessings, follows and notices.
// Does nothing when accounts exist already.
void seedDemo(ServiceContext& context);

} // namespace tendril::service
