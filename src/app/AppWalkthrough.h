#pragma once

#include <filesystem>

namespace tendril {

class TendrilAppDelegate;

// Photographs the main screens for a machine without a display: the first-launch guide,
// sign-in, registration, the baby-profile entry and, after signing in with a demo account
// of the local service, the tab shell. Answers the process exit status.
int runWalkthrough(TendrilAppDelegate& app, const std::filesystem::path& folder);

} // namespace tendril
