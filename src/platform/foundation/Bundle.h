#pragma once

#include <filesystem>
#include <map>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace tendril::platform {

// The application bundle: its resource folders, the string table (endpoint addresses,
// credentials and texts; "Localizable.strings") and the information values ("Info.strings").
//
// Both tables are plain text, one "KEY = value" per line, "#" starting a comment line and
// "\n" standing for a line break in a value. A value may refer to another key as ${KEY}.
// A "settings.strings" file in the app home overrides any key, and TENDRIL_SERVICE
// overrides SERVICE, the base address every endpoint is built on.
class Bundle {
public:
    // Resource folders are searched in order; the first that has a file wins.
    explicit Bundle(std::vector<std::filesystem::path> resourceFolders);

    // The application's bundle: TENDRIL_RESOURCES if set, else the build's generated
    // resources, then the source tree's; settings from the current AppHome.
    static Bundle& main();

    // The string table's value for `key`, or "" when there is none.
    std::string localizedString(std::string_view key) const;
    std::optional<std::string> infoValue(std::string_view key) const;
    std::optional<std::filesystem::path> pathForResource(std::string_view name) const;

    std::string displayName() const;
    std::string bundleVersion() const;
    std::string shortVersion() const;

    // Applies a settings file's keys over the string table (missing file: nothing).
    void applyOverrides(const std::filesystem::path& settingsFile);
    void setString(std::string_view key, std::string value);

private:
    using Table = std::map<std::string, std::string, std::less<>>;
    std::string expand(std::string_view value, int depth) const;

    std::vector<std::filesystem::path> folders_;
    Table strings_;
    Table info_;
};

// Parses the "KEY = value" text of a string table; malformed lines are skipped.
std::map<std::string, std::string, std::less<>> parseStringTable(std::string_view text);

} // namespace tendril::platform
