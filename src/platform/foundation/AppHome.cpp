/*
 * Picks and prepares the app's home folder: root() fixes it on first use from defaultRoot() unless
 * configure ran first.
 */
#include "platform/foundation/AppHome.h"

#include "platform/foundation/Files.h"
#include "platform/foundation/Log.h"

#include <cstdlib>

namespace tendril::platform {

AppHome& AppHome::current() {
    static AppHome home;
    return home;
}

std::filesystem::path AppHome::defaultRoot() {
    // Tries TENDRIL_HOME, then XDG_DATA_HOME, HOME and the system temp folder; an empty variable
    // counts as unset.
    if (const char* home = std::getenv("TENDRIL_HOME"); home != nullptr && *home != '\0') return home;
    if (const char* data = std::getenv("XDG_DATA_HOME"); data != nullptr && *data != '\0')
        return std::filesystem::path(data) / "tendril";
    if (const char* user = std::getenv("HOME"); user != nullptr && *user != '\0')
        return std::filesystem::path(user) / ".local" / "share" / "tendril";
    return std::filesystem::temp_directory_path() / "tendril";
}

void AppHome::configure(std::filesystem::path root) {
    // Set before the loop so documents() and the others see it and do not call configure again.
    root_ = std::move(root);
    for (const auto& folder : {documents(), library(), preferences()}) {
        // A folder that cannot be made is logged, and the rest are still tried.
        if (auto made = files::createDirectories(folder); !made) logError(made.error().message);
    }
}

const std::filesystem::path& AppHome::root() {
    if (!root_) configure(defaultRoot());
    return *root_;
}

std::filesystem::path AppHome::documents() { return root() / "Documents"; }
std::filesystem::path AppHome::library() { return root() / "Library"; }
std::filesystem::path AppHome::preferences() { return library() / "Preferences"; }

} // namespace tendril::platform
