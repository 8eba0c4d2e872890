#pragma once

#include "platform/ui/ViewController.h"

#include <functional>
#include <memory>
#include <typeindex>
#include <unordered_map>

namespace tendril {

// Screens of one subsystem open screens of another without linking them: the opener names
// a route (a small struct in src/shared/routes carrying what the screen needs), and the
// application, which links every screen library, fills the registry with a factory per
// route at start-up. A route nobody registered makes no screen, so the opener's action does
// nothing visible until the screen exists.
//
//     registry.add<PhotoViewerRoute>([](const PhotoViewerRoute& r) { return makeViewer(r); });
//     if (auto viewer = registry.make(PhotoViewerRoute{url})) present(viewer);
//
// Main thread only, like the screens it makes.
class ScreenRegistry {
public:
    template <class Route>
    using Factory = std::function<std::shared_ptr<platform::ViewController>(const Route&)>;

    // Registers (or replaces) the factory for `Route`.
    template <class Route> void add(Factory<Route> factory) {
        factories_[std::type_index(typeid(Route))] = [factory = std::move(factory)](const void* route) {
            return factory(*static_cast<const Route*>(route));
        };
    }

    template <class Route> bool has() const { return factories_.contains(std::type_index(typeid(Route))); }

    // The screen for `route`, or null when no factory is registered for its type.
    template <class Route> std::shared_ptr<platform::ViewController> make(const Route& route) const {
        auto found = factories_.find(std::type_index(typeid(Route)));
        if (found == factories_.end()) return nullptr;
        return found->second(&route);
    }

private:
    std::unordered_map<std::type_index, std::function<std::shared_ptr<platform::ViewController>(const void*)>>
        factories_;
};

} // namespace tendril
