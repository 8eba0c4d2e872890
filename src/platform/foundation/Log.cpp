/*
 * Writes level-filtered lines to standard error. The threshold is read from the environment on
 * first use and can be changed later from any thread.
 */
#include "platform/foundation/Log.h"

#include <atomic>
#include <cstdio>
#include <cstdlib>
#include <mutex>

namespace tendril::platform {
namespace {

// TENDRIL_LOG takes precedence over TENDRIL_TEST, and any value other than debug, info or error
// means warning. Without TENDRIL_LOG, a set TENDRIL_TEST means errors only and otherwise info.
LogLevel initialLevel() {
    // Tests keep the log quiet unless a developer asks for it.
    if (const char* level = std::getenv("TENDRIL_LOG"); level != nullptr) {
        std::string_view name(level);
        if (name == "debug") return LogLevel::Debug;
        if (name == "info") return LogLevel::Info;
        if (name == "error") return LogLevel::Error;
        return LogLevel::Warning;
    }
    return std::getenv("TENDRIL_TEST") != nullptr ? LogLevel::Error : LogLevel::Info;
}

std::atomic<LogLevel>& minimumLevel() {
    // The function-local static reads the environment on first use. The atomic lets the level
    // change without taking the output lock.
    static std::atomic<LogLevel> level{initialLevel()};
    return level;
}

const char* levelName(LogLevel level) {
    switch (level) {
    case LogLevel::Debug: return "debug";
    case LogLevel::Info: return "info";
    case LogLevel::Warning: return "warning";
    case LogLevel::Error: return "error";
    }
    return "?";
}

} // namespace

void setMinimumLogLevel(LogLevel level) { minimumLevel().store(level); }

void logMessage(LogLevel level, std::string_view message) {
    // Relies on the enum order Debug < Info < Warning < Error.
    if (level < minimumLevel().load()) return;
    static std::mutex outputLock;
    // Serialises whole lines so messages from different threads do not interleave.
    std::lock_guard lock(outputLock);
    // %.*s prints exactly message.size() bytes, since a string_view need not end in NUL.
    std::fprintf(stderr, "tendril [%s] %.*s\n", levelName(level), static_cast<int>(message.size()),
                 message.data());
}

} // namespace tendril::platform
