/*
 * Loads the area picker's province-to-cities table. load finds the bundled file, fromFile reads it
 * and fromJson parses it; each step logs and gives an empty dictionary on failure. Lookups then go
 * by province key in sorted order.
 */
#include "account/StateDictionary.h"

#include "net/JsonParser.h"
#include "platform/foundation/Bundle.h"
#include "platform/foundation/Files.h"
#include "platform/foundation/Log.h"

#include <algorithm>

namespace tendril {

StateDictionary StateDictionary::load() {
    auto file = platform::Bundle::main().pathForResource("statedictionary.json");
    if (!file) {
        platform::logError("statedictionary.json is not among the resources");
        return {};
    }
    return fromFile(*file);
}

StateDictionary StateDictionary::fromFile(const std::filesystem::path& file) {
    auto bytes = platform::files::readFile(file);
    if (!bytes) {
        platform::logError("cannot read ", file.string());
        return {};
    }
    return fromJson(*bytes);
}

StateDictionary StateDictionary::fromJson(std::string_view text) {
    StateDictionary dictionary;
    JsonParser parser;
    JsonValue root = parser.objectWithString(std::string(text));
    if (!root.isObject()) {
        platform::logError("statedictionary.json is not an object of provinces");
        return dictionary;
    }
    for (const auto& [key, cities] : root.entries()) {
        std::vector<std::string> names;
        // City entries that are not strings are skipped.
        for (const auto& city : cities.items())
            if (city.isString()) names.push_back(city.textOr(""));
        dictionary.states_.push_back(key);
        dictionary.zips_[key] = std::move(names);
    }
    // Sorting after the loop gives states() the ascending key order that zips_ also has, so a
    // picker row index maps straight back to its key.
    std::sort(dictionary.states_.begin(), dictionary.states_.end());
    return dictionary;
}

const std::vector<std::string>& StateDictionary::zips(const std::string& state) const {
    // A static empty list keeps the returned reference valid for unknown keys.
    static const std::vector<std::string> none;
    auto found = zips_.find(state);
    return found == zips_.end() ? none : found->second;
}

std::optional<std::size_t> StateDictionary::stateContaining(const std::string& province) const {
    if (states_.empty()) return std::nullopt;
    // This is a substring match in sorted order, and an empty `province` matches row 0.
    for (std::size_t i = 0; i < states_.size(); ++i)
        if (states_[i].find(province) != std::string::npos) return i;
    return 0;
}

std::size_t StateDictionary::zipContaining(const std::string& state, const std::string& city) const {
    const auto& cities = zips(state);
    for (std::size_t i = 0; i < cities.size(); ++i)
        if (cities[i].find(city) != std::string::npos) return i;
    // Row 0 also comes back for a province with no cities.
    return 0;
}

} // namespace tendril
