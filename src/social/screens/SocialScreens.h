#pragma once

#include "shared/ScreenRegistry.h"

namespace tendril {

// Registers the social screens: another user's page, the follow and fan lists, the
// invitation screen, the matched contacts and the community friends.
void registerSocialScreens(ScreenRegistry& registry);

} // namespace tendril
