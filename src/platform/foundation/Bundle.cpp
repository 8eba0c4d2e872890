/*
 * Loads localized strings and info values from resource folders and answers lookups on them.
 * Bundle::main() builds one process-wide bundle on first use, unless a BundleScope has installed
 * its own, which wins until the scope ends. Strings from earlier folders override later ones. A
 * settings.strings file in the app home and then TENDRIL_SERVICE override those. References like
 * "${NAME}" are expanded at lookup.
 */
#include "platform/foundation/Bundle.h"

#include "platform/foundation/AppHome.h"
#include "platform/foundation/Files.h"
#include "platform/foundation/Log.h"

#include <atomic>
#include <cstdlib>

namespace tendril::platform {
namespace {

// The bundle a BundleScope installed, if any.
std::atomic<Bundle*> scopedBundle{nullptr};

std::string_view trim(std::string_view text) {
    while (!text.empty() && (text.front() == ' ' || text.front() == '\t' || text.front() == '\r'))
        text.remove_prefix(1);
    while (!text.empty() && (text.back() == ' ' || text.back() == '\t' || text.back() == '\r'))
        text.remove_suffix(1);
    return text;
}

// "\n" and "\t" become a line break and a tab; any other escaped character stands for itself.
std::string unescapeValue(std::string_view text) {
    std::string out;
    for (std::size_t i = 0; i < text.size(); ++i) {
        if (text[i] == '\\' && i + 1 < text.size()) {
            char next = text[++i];
            out.push_back(next == 'n' ? '\n' : next == 't' ? '\t' : next);
        } else {
            out.push_back(text[i]);
        }
    }
    return out;
}

} // namespace

std::map<std::string, std::string, std::less<>> parseStringTable(std::string_view text) {
    std::map<std::string, std::string, std::less<>> table;
    while (!text.empty()) {
        auto end = text.find('\n');
        std::string_view line = text.substr(0, end);
        text.remove_prefix(end == std::string_view::npos ? text.size() : end + 1);
        line = trim(line);
        // Lines are trimmed of spaces, tabs and CR first, so CRLF files and indented "#" comments
        // work.
        if (line.empty() || line.front() == '#') continue;
        // Splits at the first "=", so a value may contain "="; a line without one is skipped.
        auto equals = line.find('=');
        if (equals == std::string_view::npos) continue;
        auto key = trim(line.substr(0, equals));
        if (key.empty()) continue;
        // A key repeated in one table keeps its last value. "GREETING = Hi\nthere" gives key
        // "GREETING" and a two-line value.
        table.insert_or_assign(std::string(key), unescapeValue(trim(line.substr(equals + 1))));
    }
    return table;
}

Bundle::Bundle(std::vector<std::filesystem::path> resourceFolders) : folders_(std::move(resourceFolders)) {
    // Later folders are the fallbacks: read them first so earlier ones override.
    for (auto folder = folders_.rbegin(); folder != folders_.rend(); ++folder) {
        if (auto text = files::readFile(*folder / "Localizable.strings")) {
            for (auto& [key, value] : parseStringTable(*text)) strings_.insert_or_assign(key, value);
        }
        if (auto text = files::readFile(*folder / "Info.strings")) {
            for (auto& [key, value] : parseStringTable(*text)) info_.insert_or_assign(key, value);
        }
    }
}

std::vector<std::filesystem::path> Bundle::builtInResourceFolders() {
    return {TENDRIL_BUILD_RESOURCES, TENDRIL_SOURCE_RESOURCES};
}

Bundle& Bundle::main() {
    // A scoped bundle takes precedence even after the static bundle has been built.
    if (Bundle* scoped = scopedBundle.load(std::memory_order_acquire)) return *scoped;
    static Bundle bundle = [] {
        std::vector<std::filesystem::path> folders;
        // TENDRIL_RESOURCES goes first, so its strings override the built-in folders.
        if (const char* resources = std::getenv("TENDRIL_RESOURCES");
            resources != nullptr && *resources != '\0')
            folders.emplace_back(resources);
        for (auto& folder : builtInResourceFolders()) folders.push_back(std::move(folder));
        Bundle made(std::move(folders));
        // Reading the root fixes the app home at defaultRoot() if AppHome was not configured
        // before this first call; the settings override strings only, not info values.
        made.applyOverrides(AppHome::current().root() / "settings.strings");
        // Applied after the settings file, so the variable wins over a SERVICE set there.
        if (const char* service = std::getenv("TENDRIL_SERVICE"); service != nullptr && *service != '\0')
            made.pointAtService(service);
        return made;
    }();
    return bundle;
}

BundleScope::BundleScope(std::optional<std::filesystem::path> resourceFolder) {
    // A scope bundle gets neither TENDRIL_RESOURCES, the settings file nor TENDRIL_SERVICE.
    std::vector<std::filesystem::path> folders;
    if (resourceFolder) folders.push_back(std::move(*resourceFolder));
    for (auto& folder : Bundle::builtInResourceFolders()) folders.push_back(std::move(folder));
    bundle_ = std::make_unique<Bundle>(std::move(folders));
    // The previous pointer is kept so scopes nest: each destructor restores the one before, as
    // long as scopes end in reverse order.
    previous_ = scopedBundle.exchange(bundle_.get(), std::memory_order_acq_rel);
}

BundleScope::~BundleScope() { scopedBundle.store(previous_, std::memory_order_release); }

void Bundle::applyOverrides(const std::filesystem::path& settingsFile) {
    auto text = files::readFile(settingsFile);
    if (!text) return;
    auto overrides = parseStringTable(*text);
    for (auto& [key, value] : overrides) strings_.insert_or_assign(key, value);
    // The shipped host is the loopback one: kept beside another address, the app would call
    // the new service but judge itself online by the old host.
    if (overrides.contains("SERVICE") && !overrides.contains("SERVICE_HOST")) strings_.erase("SERVICE_HOST");
    logInfo("settings applied from ", settingsFile.string());
}

void Bundle::pointAtService(std::string address) {
    strings_.insert_or_assign("SERVICE", std::move(address));
    strings_.erase("SERVICE_HOST");
}

void Bundle::setString(std::string_view key, std::string value) {
    strings_.insert_or_assign(std::string(key), std::move(value));
}

std::string Bundle::expand(std::string_view value, int depth) const {
    std::string out;
    while (!value.empty()) {
        auto start = value.find("${");
        if (start == std::string_view::npos) break;
        auto end = value.find('}', start + 2);
        // An unclosed "${" ends expansion, and the rest is copied as written.
        if (end == std::string_view::npos) break;
        out.append(value.substr(0, start));
        auto name = value.substr(start + 2, end - start - 2);
        // An unknown name expands to nothing. With A = "x${B}" and B = "y", A gives "xy"; a
        // self-reference like A = "${A}" stops after eight levels with an empty piece.
        auto found = strings_.find(name);
        // A reference cycle stops expanding rather than recursing forever.
        if (found != strings_.end() && depth < 8) out += expand(found->second, depth + 1);
        value.remove_prefix(end + 1);
    }
    out.append(value);
    return out;
}

std::string Bundle::localizedString(std::string_view key) const {
    auto found = strings_.find(key);
    // A missing key gives "" rather than the key itself.
    if (found == strings_.end()) return "";
    return expand(found->second, 0);
}

std::optional<std::string> Bundle::infoValue(std::string_view key) const {
    auto found = info_.find(key);
    if (found == info_.end()) return std::nullopt;
    return found->second;
}

std::optional<std::filesystem::path> Bundle::pathForResource(std::string_view name) const {
    auto safe = files::safeFileName(name);
    // Only a name that safeFileName returns unchanged is looked up; anything it would alter gives
    // no path.
    if (!safe || *safe != name) return std::nullopt;
    // Folders are searched in order, so the first match wins, as with strings.
    for (const auto& folder : folders_) {
        auto candidate = folder / *safe;
        if (files::exists(candidate)) return candidate;
    }
    return std::nullopt;
}

std::string Bundle::displayName() const {
    if (auto name = infoValue("CFBundleDisplayName")) return *name;
    return infoValue("CFBundleName").value_or("");
}

std::string Bundle::bundleVersion() const { return infoValue("CFBundleVersion").value_or(""); }
std::string Bundle::shortVersion() const { return infoValue("CFBundleShortVersionString").value_or(""); }

} // namespace tendril::platform
