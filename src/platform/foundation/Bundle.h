#pragma once

#include <filesystem>
#include <map>
#include <memory>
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

    // The application's bundle: the one a BundleScope installed, else the process's own,
    // made on first use: TENDRIL_RESOURCES if set, else the build's generated resources,
    // then the source tree's; settings from the current AppHome.
    static Bundle& main();

    // The build's generated resources, then the source tree's.
    static std::vector<std::filesystem::path> builtInResourceFolders();

    // The string table's value for `key`, or "" when there is none.
    std::string localizedString(std::string_view key) const;
    std::optional<std::string> infoValue(std::string_view key) const;
    std::optional<std::filesystem::path> pathForResource(std::string_view name) const;

    std::string displayName() const;
    std::string bundleVersion() const;
    std::string shortVersion() const;

    // Applies a settings file's keys over the string table (missing file: nothing). A file
    // that names another SERVICE without its SERVICE_HOST gets the host of that address.
    void applyOverrides(const std::filesystem::path& settingsFile);
    void setString(std::string_view key, std::string value);
    // Points the app at another service address; the reachability host follows it.
    void pointAtService(std::string address);

private:
    using Table = std::map<std::string, std::string, std::less<>>;
    std::string expand(std::string_view value, int depth) const;

    std::vector<std::filesystem::path> folders_;
    Table strings_;
    Table info_;
};

// Makes a fresh bundle the main one for the lifetime of the guard, then restores the
// previous one, so what a test reads and changes in the bundle is its own whatever ran
// before it in the process (the process's bundle is made once). Resources come from
// `resourceFolder` first, when given, then from the built-in folders; the environment and
// the settings file are not read. Install and remove it on the main thread while no worker
// reads the bundle, as with VirtualClockScope.
class BundleScope {
public:
    explicit BundleScope(std::optional<std::filesystem::path> resourceFolder = std::nullopt);
    ~BundleScope();
    BundleScope(const BundleScope&) = delete;
    BundleScope& operator=(const BundleScope&) = delete;

    Bundle& bundle() { return *bundle_; }

private:
    std::unique_ptr<Bundle> bundle_;
    Bundle* previous_;
};

// Parses the "KEY = value" text of a string table; malformed lines are skipped.
std::map<std::string, std::string, std::less<>> parseStringTable(std::string_view text);

} // namespace tendril::platform
