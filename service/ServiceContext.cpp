#include "ServiceContext.h"

#include "CalendarText.h"
#include "Schema.h"

namespace tendril::service {

namespace {
std::filesystem::path prepared(const std::filesystem::path& folder) {
    std::filesystem::create_directories(folder / "files");
    return folder;
}
} // namespace

ServiceContext::ServiceContext(ServiceConfig settings)
    : config(std::move(settings)), fileFolder(prepared(config.dataFolder) / "files"),
      db(config.dataFolder / "tendril-service.sqlite") {
    createSchema(db);
}

std::string ServiceContext::fileUrl(std::string_view name) const {
    if (name.empty()) return {};
    return publicBase + "/files/" + std::string(name);
}

std::string ServiceContext::nowText() const { return formatDateTime(platform::Date::now()); }

} // namespace tendril::service
