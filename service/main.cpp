// tendril-service --port N --data DIR [--seed demo] [options]: runs the Tendril service
// until SIGINT or SIGTERM.
#include "ServiceContext.h"
#include "TendrilService.h"
#include "platform/foundation/Log.h"

#include <csignal>
#include <cstdio>
#include <cstring>
#include <fstream>
#include <sstream>
#include <string>

using namespace tendril;

namespace {

void usage() {
    std::fprintf(
        stderr,
        "usage: tendril-service [--port N] [--data DIR] [--database postgresql://USER@HOST:PORT/DB]\n"
        "                       [--seed demo] [--host ADDRESS]\n"
        "                       [--public-base URL] [--appid ID] [--token TOKEN] [--dev-codes]\n"
        "                       [--feature-likes N] [--threads N] [--notice FILE] [--notice-height N]\n"
        "                       [--verbose]\n");
}

// Height 40 applies when --notice-height is not given.
struct Notice {
    std::string file;
    int height = 40;
};

// Throws invalid_argument, so main reports a missing notice file as a usage error with exit code
// 2.
std::string readFile(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    if (!in) throw std::invalid_argument("cannot read " + path);
    std::ostringstream text;
    text << in.rdbuf();
    return text.str();
}

// value() consumes the next argument and advances i, so options and their values can't be
// confused. std::stoi throws on non-numbers, and that reaches main's catch. When an option
// repeats, the later value wins. The return is always true, since failures are exceptions.
bool parseArguments(int argc, char** argv, service::ServiceConfig& config, bool& seed, Notice& notice) {
    for (int i = 1; i < argc; ++i) {
        std::string option = argv[i];
        auto value = [&]() -> std::string {
            if (i + 1 >= argc) throw std::invalid_argument(option + " needs a value");
            return argv[++i];
        };
        if (option == "--port")
            config.port = std::stoi(value());
        else if (option == "--data")
            config.dataFolder = value();
        else if (option == "--database")
            config.databaseUrl = value();
        else if (option == "--host")
            config.host = value();
        else if (option == "--public-base")
            config.publicBase = value();
        else if (option == "--appid")
            config.appid = value();
        else if (option == "--token")
            config.token = value();
        else if (option == "--feature-likes")
            config.featureLikes = std::stoi(value());
        else if (option == "--threads")
            config.threads = std::stoi(value());
        else if (option == "--notice")
            notice.file = value();
        else if (option == "--notice-height")
            notice.height = std::stoi(value());
        else if (option == "--dev-codes")
            config.exposeVerifyCodes = true;
        else if (option == "--verbose")
            platform::setMinimumLogLevel(platform::LogLevel::Debug);
        else if (option == "--seed") {
            if (value() != "demo") throw std::invalid_argument("the only seed is \"demo\"");
            seed = true;
        } else if (option == "--help" || option == "-h") {
            usage();
            // --help ends the process at once with status 0, even when options follow it.
            std::exit(0);
        } else {
            throw std::invalid_argument("unknown option " + option);
        }
    }
    return true;
}

} // namespace

// Exit codes: 2 for bad arguments or an unreadable notice file, 1 when the service cannot be built
// or started, 0 after a signal stops it.
int main(int argc, char** argv) {
    service::ServiceConfig config;
    bool seed = false;
    Notice notice;
    std::string noticeHtml;
    try {
        parseArguments(argc, argv, config, seed, notice);
        if (!notice.file.empty()) noticeHtml = readFile(notice.file);
    } catch (const std::exception& error) {
        std::fprintf(stderr, "tendril-service: %s\n", error.what());
        usage();
        return 2;
    }

    // Signals are taken by sigwait below; every thread started from here on inherits the mask.
    sigset_t signals;
    sigemptyset(&signals);
    sigaddset(&signals, SIGINT);
    sigaddset(&signals, SIGTERM);
    pthread_sigmask(SIG_BLOCK, &signals, nullptr);

    try {
        service::TendrilService tendril(config);
        // Seeding and the banner are written before start(), so the first requests already see
        // them.
        if (seed) service::seedDemo(tendril.context());
        if (!notice.file.empty()) service::setNoticeBanner(tendril.context(), noticeHtml, notice.height);
        if (auto started = tendril.start(); !started) {
            platform::logError(started.error().message);
            return 1;
        }
        int received = 0;
        // Blocks until SIGINT or SIGTERM arrives; received tells which one.
        sigwait(&signals, &received);
        platform::logInfo("tendril-service stopping (", received == SIGINT ? "SIGINT" : "SIGTERM", ")");
        tendril.stop();
    } catch (const std::exception& error) {
        platform::logError("tendril-service: ", error.what());
        return 1;
    }
    platform::logInfo("tendril-service stopped");
    return 0;
}
