#pragma once

#include <cstdint>
#include <optional>
#include <string>

namespace httplib {
class Server;
}

namespace tendril::service {

class Api;
class Call;
struct ServiceContext;

// Each family of endpoints registers its routes here.
void addAccountEndpoints(Api& api);
void addBabyEndpoints(Api& api);
void addPhotoEndpoints(Api& api);
void addBlessingEndpoints(Api& api);
void addMessageEndpoints(Api& api);
void addSocialEndpoints(Api& api);
void addFamilyEndpoints(Api& api);
void addMobileEndpoints(Api& api);
void addSettingsEndpoints(Api& api);

// Checks a user name and password, counting failures against the account's attempt
// limit. Answers the reason of a refusal, or none with `userid` set.
// The password check runs with the context's lock released.
std::optional<std::string> checkCredentials(Call& call, const std::string& username,
                                            const std::string& password, std::int64_t& userid);

// Plain GET routes: picture files, the emulated QQ platform and application store, the
// download page and (when enabled) the development code reader.
void addFileRoutes(httplib::Server& server, ServiceContext& context);
void addQqEmulator(httplib::Server& server, ServiceContext& context);
void addStoreEmulator(httplib::Server& server, ServiceContext& context);

} // namespace tendril::service
