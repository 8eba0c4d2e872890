#pragma once

#include <filesystem>
#include <map>
#include <optional>
#include <string>
#include <vector>

namespace tendril {

// The provinces and their cities the baby profile's area picker offers, read from the
// application's resource "statedictionary.json": an object mapping each province key (a
// two-character sort prefix, then the name) to the list of its cities.
class StateDictionary {
public:
    // The bundle's list; an empty one (logged) when the resource is missing or damaged.
    static StateDictionary load();
    static StateDictionary fromFile(const std::filesystem::path& file);
    static StateDictionary fromJson(std::string_view text);

    // Province keys in ascending order.
    const std::vector<std::string>& states() const { return states_; }
    // The cities of a province key (none for an unknown key: an empty list).
    const std::vector<std::string>& zips(const std::string& state) const;

    // The first province whose key contains `province`, and the first of its cities that
    // contains `city`; row 0 when none does (and for an empty list, none).
    std::optional<std::size_t> stateContaining(const std::string& province) const;
    std::size_t zipContaining(const std::string& state, const std::string& city) const;

private:
    std::vector<std::string> states_;
    std::map<std::string, std::vector<std::string>> zips_;
};

} // namespace tendril
