#pragma once

namespace tendril {

class Tour;

// The social screens ("follow-list", "fan-list", "community-friends", "invite",
// "contacts").
void tourSocial(Tour& tour);

} // namespace tendril
