#pragma once

#include "Secrets.h"

#include <cstdint>
#include <filesystem>
#include <string>

namespace tendril::service {

// Everything the service can be told at start. The defaults match the client's shipped
// string table (resources/Localizable.strings), so an unconfigured client and an
// unconfigured service talk to each other.
struct ServiceConfig {
    std::string host = "127.0.0.1";
    int port = 8642; // 0 picks a free port (tests)
    std::filesystem::path dataFolder = "tendril-data";
    // A postgresql://USER@HOST:PORT/DBNAME URL; empty keeps everything in the SQLite file
    // of the data folder. The pictures stay in the data folder either way.
    std::string databaseUrl;
    // The address that goes into picture URLs; empty means http://host:port.
    std::string publicBase;

    std::string appid = "tendril-ios";
    std::string token = "5f1c0e7a9b3d4e21";

    // Emulated outside services.
    std::string qqAppid = "100289184";
    std::string qqRedirectUri = "www.qarto.com";
    std::string appStoreId = "588802125";
    std::string appStoreVersion = "0.1.0";
    std::string appStoreReleaseNotes = "日常改进与修复。";

    HashStrength hashStrength = HashStrength::Interactive;
    double sessionLifetimeSeconds = 30.0 * 86400;
    int loginAttemptLimit = 5;
    double loginLockSeconds = 15 * 60;

    // Development only: lets GET /dev/verifycode read the last code sent to a number.
    bool exposeVerifyCodes = false;
    double verifyCodeLifetimeSeconds = 10 * 60;
    double verifyCodeInterval = 30;

    // A multipart form as sent (a photo and its fields), a URL-encoded form as sent, one
    // text field, and the phone book field (several thousand contacts as JSON).
    std::size_t maxRequestBytes = 12 * 1024 * 1024;
    std::size_t maxFormBytes = 4 * 1024 * 1024;
    std::size_t maxFieldBytes = 64 * 1024;
    std::size_t maxPhoneBookBytes = 2 * 1024 * 1024;
    std::size_t maxPhotoBytes = 10 * 1024 * 1024;
    std::int64_t maxPhotoPixels = 40LL * 1000 * 1000;
    std::size_t maxTextBytes = 4000;
    std::size_t maxPhoneBookEntries = 5000;
    // A photo with this many likes joins the show feed (its owner gets a notice).
    int featureLikes = 3;

    // Workers of the HTTP server. Each holds one connection while it is open (a kept-alive
    // one until keepAliveSeconds pass without a request), so there are many more of them
    // than cores. A read or write that makes no progress for the time-out drops the
    // connection, so a client that sends slowly holds a worker only that long.
    int threads = 64;
    int readTimeoutSeconds = 5;
    int writeTimeoutSeconds = 5;
    // How long an idle kept-alive connection waits for its next request. stop() waits for
    // such connections to end, so in-process tests whose client keeps its connections (the
    // app's engine does) set 0: one request per connection, and a prompt stop.
    int keepAliveSeconds = 5;
};

} // namespace tendril::service
