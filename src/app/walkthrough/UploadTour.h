#pragma once

namespace tendril {

class Tour;

// The photo tab: intake, picker, effects, the describe screen, publishing and the home tab
// after it. Uses a picture of its own, written into the walkthrough's home.
void tourUpload(Tour& tour);

} // namespace tendril
