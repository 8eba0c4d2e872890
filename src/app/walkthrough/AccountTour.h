#pragma once

namespace tendril {

class Tour;

// The settings tab and the account screens behind it ("settings-menu", "baby-profile-editor",
// "upload-settings", "family-accounts", "own-account", "bind-mobile", "verify-mobile",
// "feedback", "feedback-typing", "about", "log-out-question"), changing nothing on the service.
void tourAccount(Tour& tour);

} // namespace tendril
