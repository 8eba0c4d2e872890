#pragma once

#include "browse/screens/AttentionViewController.h"
#include "browse/screens/MyInfoViewController.h"
#include "model/StoreStack.h"
#include "platform/render/Renderer.h"
#include "platform/ui/NavigationController.h"
#include "platform/ui/Window.h"
#include "shared/AppDelegate.h"
#include "support/TempFolder.h"

#include <functional>
#include <memory>
#include <string>

namespace tendril::bench {

// The application around the browsing screens in a benchmark: the local service with the
// demo families in this process (the 小美 family grown to `photos` photos), a fresh client
// home, a delegate with a store, a headless key window, and a sign-in as xiaomei_mama.
class BrowseApp : public AppDelegate {
public:
    explicit BrowseApp(int photos);
    ~BrowseApp() override;

    StoreStack& storeStack() override { return *store_; }
    platform::Window& window() { return *window_; }

    // Shows `screen` on a navigation stack in the window and waits until its calls and
    // picture loads are over.
    void show(const std::shared_ptr<platform::ViewController>& screen);
    // Runs the main loop (delays included) until `done` or `seconds` pass.
    bool runUntil(const std::function<bool()>& done, double seconds = 60);
    // Lets every picture load finish and reach its view.
    void finishPictures();

private:
    struct Service;
    testing::TempFolder clientHome_;
    std::unique_ptr<Service> service_;
    std::unique_ptr<StoreStack> store_;
    std::unique_ptr<SharedScope> scope_;
    std::shared_ptr<platform::Window> window_;
};

// Resident memory of this process, in MiB.
double residentMiB();

// The bare Cairo floor of a frame: the fills, pictures and texts the renderer would draw for
// the window, collected once and painted straight onto one surface with no tree walk,
// clipping, corner rounding or alpha groups.
class CairoFloor {
public:
    CairoFloor(platform::Window& window, platform::Renderer& renderer);
    void paint(cairo_t* cr) const;
    std::size_t operations() const { return fills_.size() + pictures_.size() + texts_.size(); }

private:
    struct Fill {
        platform::Rect rect;
        platform::Color color;
    };
    struct Picture {
        platform::Rect rect;
        cairo_surface_t* surface;
        platform::ImageRef keep;
    };
    struct Text {
        platform::Rect rect;
        std::string text;
        platform::Font font;
    };
    std::vector<Fill> fills_;
    std::vector<Picture> pictures_;
    std::vector<Text> texts_;
};

} // namespace tendril::bench
