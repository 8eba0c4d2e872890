/*
 * Decides whether an entity can be mapped onto a table: its names must be plain ASCII words,
 * attribute names must be distinct without regard to case and must not clash with the row identity
 * column, and every index must name existing attributes.
 */
#include "platform/store/EntityDescription.h"

#include <algorithm>
#include <set>

namespace tendril::platform {

// The column the store adds to every table for row identity.
static constexpr std::string_view rowIdentityColumn = "_pk";

EntityDescription::EntityDescription(std::string name, std::vector<AttributeDescription> attributes)
    : name_(std::move(name)), attributes_(std::move(attributes)) {}

std::optional<std::size_t> EntityDescription::indexOf(std::string_view attribute) const {
    // Linear search with exact, case-sensitive comparison; the first attribute with the name wins.
    for (std::size_t index = 0; index < attributes_.size(); ++index) {
        if (attributes_[index].name == attribute) return index;
    }
    return std::nullopt;
}

bool EntityDescription::isPlainName(std::string_view name) {
    // Only ASCII letters, digits and underscores pass, and an empty name fails: "_x1" passes, "1x"
    // and "a-b" fail.
    if (name.empty() || (name[0] >= '0' && name[0] <= '9')) return false;
    for (char c : name) {
        bool plain = (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9') || c == '_';
        if (!plain) return false;
    }
    return true;
}

bool EntityDescription::isValid() const {
    if (!isPlainName(name_) || name_.starts_with("sqlite_")) return false;
    // SQLite compares column names without regard to case.
    std::set<std::string> seen;
    for (const auto& attribute : attributes_) {
        std::string folded = attribute.name;
        // ASCII folding only, so "_PK" folds to "_pk" and is refused, and "Title" next to "title"
        // counts as a duplicate.
        std::transform(folded.begin(), folded.end(), folded.begin(),
                       [](char c) { return c >= 'A' && c <= 'Z' ? static_cast<char>(c - 'A' + 'a') : c; });
        if (!isPlainName(attribute.name) || folded == rowIdentityColumn) return false;
        if (!seen.insert(folded).second) return false;
    }
    for (const auto& index : indexes_) {
        if (index.empty()) return false;
        for (const auto& attribute : index) {
            // Index attributes are matched through indexOf(), so they must use the exact case of
            // the attribute name.
            if (!indexOf(attribute)) return false;
        }
    }
    return true;
}

} // namespace tendril::platform
