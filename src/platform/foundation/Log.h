#pragma once

#include <sstream>
#include <string_view>

namespace tendril::platform {

enum class LogLevel { Debug, Info, Warning, Error };

// The application log goes to standard error for developers; nothing here is ever
// shown to the user and nothing is written to a log file.
void logMessage(LogLevel level, std::string_view message);
void setMinimumLogLevel(LogLevel level);

// logInfo("opened ", path, " in ", ms, " ms"): the pieces are streamed one after another.
template <typename... Pieces> void log(LogLevel level, const Pieces&... pieces) {
    std::ostringstream text;
    (text << ... << pieces);
    logMessage(level, text.str());
}
template <typename... Pieces> void logInfo(const Pieces&... pieces) { log(LogLevel::Info, pieces...); }
template <typename... Pieces> void logWarning(const Pieces&... pieces) { log(LogLevel::Warning, pieces...); }
template <typename... Pieces> void logError(const Pieces&... pieces) { log(LogLevel::Error, pieces...); }

} // namespace tendril::platform
