#pragma once

namespace tendril {

class Tour;

// The home page as timeline and as grid, a photo in the full-screen viewer, the followed feed
// and the show feed.
void tourBrowse(Tour& tour);

} // namespace tendril
