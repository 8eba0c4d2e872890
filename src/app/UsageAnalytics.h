#pragma once

#include <filesystem>
#include <string>

namespace tendril {

// The usage-analytics client. It counts launches and terminations in a small local file
// and sends nothing anywhere: the family's usage stays on the device.
class UsageAnalytics {
public:
    explicit UsageAnalytics(std::filesystem::path file) : file_(std::move(file)) {}

    // Starts the client for this run with the application's analytics key and channel.
    void start(const std::string& appKey, const std::string& channel, double nowSeconds);
    void recordTermination(double nowSeconds);

    long launches() const;
    long terminations() const;

private:
    long counter(const char* key) const;
    void update(const char* counterKey, const char* timeKey, double nowSeconds,
                const std::string& appKey = {}, const std::string& channel = {});

    std::filesystem::path file_;
};

} // namespace tendril
