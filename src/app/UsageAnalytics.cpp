/*
 * Keeps launch and termination counts in a small key-value file that is read whole and rewritten
 * on every update. Each recorded event reads the file, increments its counter, stamps its time in
 * whole seconds, and writes the result back atomically. Readers parse the file afresh on every
 * call, so the counts always reflect what is on disk, and a missing or undecodable file counts
 * from zero.
 */
#include "app/UsageAnalytics.h"

#include "platform/foundation/Files.h"
#include "platform/foundation/KeyValueFile.h"
#include "platform/foundation/Log.h"

#include <cstdio>
#include <cstdlib>

namespace tendril {

using namespace tendril::platform;

namespace {

KeyValueMap load(const std::filesystem::path& file) {
    auto text = files::readFile(file);
    if (!text) return {};
    auto decoded = decodeKeyValueFile(*text);
    // Counts are a nicety; a damaged file simply starts them again.
    return decoded ? std::move(decoded).value() : KeyValueMap{};
}

// Prints in fixed notation with no decimals, so 12.6 becomes "13" and large times never switch to
// exponent form.
std::string secondsText(double seconds) {
    char buffer[32];
    std::snprintf(buffer, sizeof buffer, "%.0f", seconds);
    return buffer;
}

} // namespace

void UsageAnalytics::start(const std::string& appKey, const std::string& channel, double nowSeconds) {
    update("launches", "lastLaunch", nowSeconds, appKey, channel);
}

void UsageAnalytics::recordTermination(double nowSeconds) {
    update("terminations", "lastTermination", nowSeconds);
}

long UsageAnalytics::launches() const { return counter("launches"); }
long UsageAnalytics::terminations() const { return counter("terminations"); }

long UsageAnalytics::counter(const char* key) const {
    auto entries = load(file_);
    auto found = entries.find(key);
    // A stored value that is not a number reads as 0.
    return found == entries.end() ? 0 : std::strtol(found->second.c_str(), nullptr, 10);
}

void UsageAnalytics::update(const char* counterKey, const char* timeKey, double nowSeconds,
                            const std::string& appKey, const std::string& channel) {
    auto entries = load(file_);
    long count = 0;
    if (auto found = entries.find(counterKey); found != entries.end())
        count = std::strtol(found->second.c_str(), nullptr, 10);
    // Both keys are overwritten. The time always records the latest event of that kind.
    entries.insert_or_assign(counterKey, std::to_string(count + 1));
    entries.insert_or_assign(timeKey, secondsText(nowSeconds));
    // Empty arguments leave any stored key or channel untouched, which is how recordTermination
    // keeps the ones start saved.
    if (!appKey.empty()) entries.insert_or_assign("appKey", appKey);
    if (!channel.empty()) entries.insert_or_assign("channel", channel);
    if (auto written = files::writeAtomically(file_, encodeKeyValueFile(entries)); !written)
        logWarning("usage analytics not saved: ", written.error().message);
}

} // namespace tendril
