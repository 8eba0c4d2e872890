#pragma once

#include "platform/store/StoreValue.h"

#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace tendril::platform {

struct AttributeDescription {
    std::string name;
    AttributeType type = AttributeType::Text;
};

// An entity of the object model: a name and its typed attributes, in a fixed order. The
// store keeps each entity in a table of the same name with one column per attribute.
// Names become SQL identifiers, so they must be plain words (letters, digits, underscores,
// not starting with a digit); isValid() tells, and the coordinator refuses a model with a
// bad name.
class EntityDescription {
public:
    EntityDescription(std::string name, std::vector<AttributeDescription> attributes);

    const std::string& name() const { return name_; }
    const std::vector<AttributeDescription>& attributes() const { return attributes_; }
    std::optional<std::size_t> indexOf(std::string_view attribute) const;

    // Attributes the store should find rows by quickly; each list becomes one index.
    void addIndex(std::vector<std::string> attributes) { indexes_.push_back(std::move(attributes)); }
    const std::vector<std::vector<std::string>>& indexes() const { return indexes_; }

    bool isValid() const;
    static bool isPlainName(std::string_view name);

private:
    std::string name_;
    std::vector<AttributeDescription> attributes_;
    std::vector<std::vector<std::string>> indexes_;
};

} // namespace tendril::platform
