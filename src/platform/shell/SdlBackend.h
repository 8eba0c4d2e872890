#pragma once

#include "platform/shell/ShellBackend.h"

#include <SDL.h>

#include <memory>

namespace tendril::platform {

// The SDL2 window: frames are streamed into a texture and presented with vsync; mouse,
// wheel, keys and SDL text input (IME commits) become shell events. Create and use it on
// the main thread only.
class SdlBackend : public ShellBackend {
public:
    // `pixelsPerPoint`: window pixels per point (2 draws the 320 × 480 window at 640 × 960).
    explicit SdlBackend(double pixelsPerPoint) : scale_(pixelsPerPoint) {}
    ~SdlBackend() override;

    Result<void> open(int pixelWidth, int pixelHeight, const std::string& title) override;
    std::optional<ShellEvent> poll() override;
    void wait(double seconds) override;
    void present(cairo_surface_t* frame) override;
    void setTextInput(bool on) override;

private:
    struct WindowDeleter {
        void operator()(SDL_Window* window) const { SDL_DestroyWindow(window); }
    };
    struct RendererDeleter {
        void operator()(SDL_Renderer* renderer) const { SDL_DestroyRenderer(renderer); }
    };
    struct TextureDeleter {
        void operator()(SDL_Texture* texture) const { SDL_DestroyTexture(texture); }
    };

    double scale_;
    bool initialised_ = false;
    bool textInput_ = false;
    std::unique_ptr<SDL_Window, WindowDeleter> window_;
    std::unique_ptr<SDL_Renderer, RendererDeleter> renderer_;
    std::unique_ptr<SDL_Texture, TextureDeleter> texture_;
};

// One SDL event as a shell event (none for events the shell ignores). Window pixel
// coordinates are divided by `pixelsPerPoint`; ctrl comes from the event's key modifiers.
std::optional<ShellEvent> translateSdlEvent(const SDL_Event& event, double pixelsPerPoint);

} // namespace tendril::platform
