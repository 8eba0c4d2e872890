/*
 * Builds and runs the service's HTTP server. The constructor initialises libsodium, then creates
 * the shared context and an unconfigured server. start() sets limits and timeouts, binds, derives
 * context publicBase, registers every route group, and then serves from listener_. stop() stops
 * the server and joins that thread, and the destructor calls it too. setNoticeBanner stores the
 * two notice settings together in one transaction.
 */
#include "TendrilService.h"

#include "Api.h"
#include "Endpoints.h"
#include "Secrets.h"
#include "ServiceContext.h"
#include "platform/foundation/Log.h"

#include <chrono>
#include <httplib.h>
#include <thread>

namespace tendril::service {

TendrilService::TendrilService(ServiceConfig config) {
    if (!initialiseSecrets()) throw std::runtime_error("libsodium could not be initialised");
    context_ = std::make_unique<ServiceContext>(std::move(config));
    server_ = std::make_unique<httplib::Server>();
}

TendrilService::~TendrilService() { stop(); }

platform::Result<void> TendrilService::start() {
    ServiceConfig& config = context_->config;
    httplib::Server& server = *server_;
    // The pool has at least 2 threads whatever the configuration asks for.
    int threads = std::max(2, config.threads);
    server.new_task_queue = [threads] { return new httplib::ThreadPool(static_cast<size_t>(threads)); };
    // The forms' own limits are lower (Api.h); up to this a refused body is read and dropped.
    server.set_payload_max_length(config.maxRequestBytes + config.maxFormBytes);
    server.set_keep_alive_max_count(1000);
    server.set_keep_alive_timeout(config.keepAliveSeconds);
    // Headers and body go out in separate writes; without this every reply waits for a delayed ACK.
    server.set_tcp_nodelay(true);
    server.set_read_timeout(config.readTimeoutSeconds, 0);
    server.set_write_timeout(config.writeTimeoutSeconds, 0);
    server.set_logger([](const httplib::Request& request, const httplib::Response& response) {
        platform::log(platform::LogLevel::Debug, request.method, " ", request.path, " ", response.status);
    });
    server.set_error_handler([](const httplib::Request&, httplib::Response& response) {
        if (response.body.empty()) response.set_content("", "text/plain");
    });

    // With port 0 the system picks a free port, and bind_to_any_port answers it or -1. Otherwise
    // the configured port counts only if binding succeeds, and -1 otherwise.
    if (config.port == 0) {
        port_ = server.bind_to_any_port(config.host);
    } else {
        port_ = server.bind_to_port(config.host, config.port) ? config.port : -1;
    }
    if (port_ <= 0)
        return platform::Error{"cannot listen on " + config.host + ":" + std::to_string(config.port)};
    context_->publicBase =
        config.publicBase.empty() ? "http://" + config.host + ":" + std::to_string(port_) : config.publicBase;

    // Every route is registered here, before the listener thread starts serving.
    Api api(server, *context_);
    addAccountEndpoints(api);
    addBabyEndpoints(api);
    addPhotoEndpoints(api);
    addBlessingEndpoints(api);
    addMessageEndpoints(api);
    addSocialEndpoints(api);
    addFamilyEndpoints(api);
    addMobileEndpoints(api);
    addSettingsEndpoints(api);
    addFileRoutes(server, *context_);
    addQqEmulator(server, *context_);
    addStoreEmulator(server, *context_);

    // The thread holds server by reference; stop() joins it before server_ can be destroyed. The
    // wait below gives up after about 5 s (5000 × 1 ms) and goes on even if the server is not
    // running yet.
    listener_ = std::thread([&server] { server.listen_after_bind(); });
    // A stop() that comes before the listener has started running is lost and leaves the
    // listener in accept() for good; the service counts as started once it runs.
    for (int i = 0; i < 5000 && !server.is_running(); ++i)
        std::this_thread::sleep_for(std::chrono::milliseconds(1));
    platform::logInfo("tendril-service listening on ", context_->publicBase, ", data in ",
                      context_->config.dataFolder.string());
    return {};
}

// Each setting is an upsert on its key. commit() is reached only when both writes succeeded.
void setNoticeBanner(ServiceContext& context, const std::string& html, int height) {
    auto db = context.database.lease();
    Transaction transaction(*db);
    const char* const setting =
        "INSERT INTO settings(key, value) VALUES(?, ?) ON CONFLICT(key) DO UPDATE SET value = excluded.value";
    db->run(setting, "notice_html", html);
    db->run(setting, "notice_height", std::to_string(height));
    transaction.commit();
}

// A later call, such as the destructor's after an explicit stop(), finds the thread already joined
// and does not join again.
void TendrilService::stop() {
    if (server_) server_->stop();
    if (listener_.joinable()) listener_.join();
}

} // namespace tendril::service
