#pragma once

#include "platform/foundation/Result.h"
#include "platform/render/Renderer.h"
#include "platform/shell/EventMapper.h"

#include <filesystem>
#include <memory>
#include <string>
#include <vector>

namespace tendril::platform {

class Window;

// A screenshot walkthrough for machines without a display: the caller drives the screens
// (taps, waits) and captures each one; every capture is the window as the shell would show
// it (status bar included, 2x) written as NN-name.png into the folder, and the folder
// gets an "index.txt" listing them in order.
//
// Main thread only.
class Walkthrough {
public:
    Walkthrough(std::filesystem::path folder, std::shared_ptr<Window> window);

    // Lets posted work, layout and animations finish (`seconds` of run-loop time).
    void settle(double seconds = 0.5);
    // A tap at a window point, as the shell would make it from a click.
    void tap(Point at);
    Result<std::filesystem::path> capture(const std::string& name);

    const std::vector<std::filesystem::path>& captured() const { return captured_; }
    const std::filesystem::path& folder() const { return folder_; }

private:
    std::filesystem::path folder_;
    std::shared_ptr<Window> window_;
    Renderer renderer_{2.0};
    EventMapper mapper_;
    std::vector<std::filesystem::path> captured_;
};

} // namespace tendril::platform
