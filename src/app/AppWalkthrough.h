#pragma once

#include <filesystem>

namespace tendril {

class TendrilAppDelegate;

// Photographs every screen for a machine without a display: the first-launch guide,
// sign-in, registration, the baby-profile entry and, after signing in with a demo account
// of the local service, each subsystem's tour; then writes index.html, the contact sheet of
// the pictures. Answers the process exit status.
int runWalkthrough(TendrilAppDelegate& app, const std::filesystem::path& folder);

} // namespace tendril
