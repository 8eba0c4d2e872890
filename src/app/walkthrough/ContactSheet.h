#pragma once

#include "platform/foundation/Result.h"

#include <filesystem>
#include <string>
#include <vector>

namespace tendril {

// The walkthrough's pictures as one page a person opens in a browser: index.html beside the
// PNGs, every screen at phone size with its name and a line on what it shows. Plain HTML and
// CSS, no scripts, and paths relative to the folder so it can be copied whole.
struct ContactSheetEntry {
    std::string file;    // 11-home-timeline.png
    std::string screen;  // "home-timeline"
    std::string caption; // what the screen shows
};

// The caption for a screen name; screens without a written caption get their name in words.
std::string captionForScreen(const std::string& screen);

// Entries for the captured files, in capture order (NN-name.png → name, caption).
std::vector<ContactSheetEntry> contactSheetEntries(const std::vector<std::filesystem::path>& captured);

std::string contactSheetHtml(const std::vector<ContactSheetEntry>& entries, const std::string& generated);

// Writes folder/index.html.
platform::Result<std::filesystem::path> writeContactSheet(const std::filesystem::path& folder,
                                                          const std::vector<ContactSheetEntry>& entries,
                                                          const std::string& generated);

} // namespace tendril
