#pragma once

#include <filesystem>
#include <optional>

namespace tendril::platform {

// The application's home: Documents (store, image cache, local album) and Library
// (preferences, keychain). Chosen once at start from, in order, the --home option, the
// TENDRIL_HOME environment variable, and $XDG_DATA_HOME/tendril (~/.local/share/tendril).
class AppHome {
public:
    static AppHome& current();

    // Sets the home folder and creates its standard folders. Call before any store access.
    void configure(std::filesystem::path root);
    static std::filesystem::path defaultRoot();

    const std::filesystem::path& root();
    std::filesystem::path documents();
    std::filesystem::path library();
    std::filesystem::path preferences();

private:
    AppHome() = default;
    std::optional<std::filesystem::path> root_;
};

} // namespace tendril::platform
