#pragma once

namespace tendril {

class Tour;

// The message centre's two lists with the demo parent's data ("messages-blessings",
// "messages-notices").
void tourMessages(Tour& tour);

} // namespace tendril
