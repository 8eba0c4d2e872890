#pragma once

namespace tendril {

class Tour;

// The photo detail page of the demo parent's most blessed photo, its blessings with a reply,
// and the input bar with the keyboard up.
void tourDetail(Tour& tour);

} // namespace tendril
