/*
 * Adapts SDL2 to the shell backend. Open brings up the video subsystem, a window, a renderer and a
 * streaming texture, in that order. Poll drains SDL's queue until one event translates into a
 * shell event. Wait blocks without consuming events. Present uploads a Cairo frame into the
 * texture and shows it. translateSdlEvent turns window pixels into points by dividing by the
 * scale.
 */
#include "platform/shell/SdlBackend.h"

#include <cmath>

namespace tendril::platform {
namespace {

// One wheel notch scrolls this many points, about two table rows.
constexpr double pointsPerNotch = 40;

} // namespace

std::optional<ShellEvent> translateSdlEvent(const SDL_Event& event, double scale) {
    using Kind = ShellEvent::Kind;
    // With a scale of 2, window pixel (640, 960) becomes point (320, 480).
    auto at = [scale](double x, double y) { return Point{x / scale, y / scale}; };
    switch (event.type) {
    case SDL_QUIT: {
        ShellEvent quit;
        quit.kind = Kind::Quit;
        return quit;
    }
    case SDL_MOUSEBUTTONDOWN:
        // Only the left button acts as a finger; other buttons produce no event.
        if (event.button.button != SDL_BUTTON_LEFT) return std::nullopt;
        return ShellEvent::pointer(Kind::PointerDown, at(event.button.x, event.button.y));
    case SDL_MOUSEBUTTONUP:
        if (event.button.button != SDL_BUTTON_LEFT) return std::nullopt;
        return ShellEvent::pointer(Kind::PointerUp, at(event.button.x, event.button.y));
    case SDL_MOUSEMOTION: return ShellEvent::pointer(Kind::PointerMove, at(event.motion.x, event.motion.y));
    case SDL_MOUSEWHEEL: {
        int x = 0, y = 0;
        // The wheel's position is taken from the current mouse state.
        SDL_GetMouseState(&x, &y);
        // With flipped scrolling, SDL reports reversed deltas, so this sign restores the physical
        // direction.
        double sign = event.wheel.direction == SDL_MOUSEWHEEL_FLIPPED ? -1 : 1;
        // Wheel up (positive y) shows what is above: the offset goes down.
        bool control = (SDL_GetModState() & KMOD_CTRL) != 0;
        // One notch up (y = 1) in the normal direction gives dy = -40, and x = 1 gives dx = 40.
        return ShellEvent::wheel(at(x, y), sign * event.wheel.x * pointsPerNotch,
                                 -sign * event.wheel.y * pointsPerNotch, control);
    }
    case SDL_TEXTINPUT: return ShellEvent::typed(event.text.text);
    case SDL_KEYDOWN:
        switch (event.key.keysym.sym) {
        case SDLK_RETURN:
        case SDLK_KP_ENTER: return ShellEvent::pressed(ShellKey::Return);
        case SDLK_BACKSPACE: return ShellEvent::pressed(ShellKey::Backspace);
        case SDLK_LEFT: return ShellEvent::pressed(ShellKey::Left);
        case SDLK_RIGHT: return ShellEvent::pressed(ShellKey::Right);
        case SDLK_UP: return ShellEvent::pressed(ShellKey::Up);
        case SDLK_DOWN: return ShellEvent::pressed(ShellKey::Down);
        case SDLK_ESCAPE: return ShellEvent::pressed(ShellKey::Escape);
        default: return std::nullopt;
        }
    case SDL_WINDOWEVENT:
        // Exposure and resizing only ask for a redraw; other window events are dropped.
        if (event.window.event == SDL_WINDOWEVENT_EXPOSED ||
            event.window.event == SDL_WINDOWEVENT_SIZE_CHANGED) {
            ShellEvent redraw;
            redraw.kind = Kind::Redraw;
            return redraw;
        }
        return std::nullopt;
    default: return std::nullopt;
    }
}

SdlBackend::~SdlBackend() {
    // Releases the texture, the renderer and then the window, the reverse of creation, before the
    // video subsystem is shut down.
    texture_.reset();
    renderer_.reset();
    window_.reset();
    // The subsystem is quit only after an initialisation that succeeded.
    if (initialised_) SDL_QuitSubSystem(SDL_INIT_VIDEO);
}

Result<void> SdlBackend::open(int pixelWidth, int pixelHeight, const std::string& title) {
    if (SDL_InitSubSystem(SDL_INIT_VIDEO) != 0) return Error{std::string("SDL video: ") + SDL_GetError()};
    initialised_ = true;
    window_.reset(SDL_CreateWindow(title.c_str(), SDL_WINDOWPOS_CENTERED, SDL_WINDOWPOS_CENTERED, pixelWidth,
                                   pixelHeight, SDL_WINDOW_SHOWN));
    if (!window_) return Error{std::string("SDL window: ") + SDL_GetError()};
    renderer_.reset(
        SDL_CreateRenderer(window_.get(), -1, SDL_RENDERER_ACCELERATED | SDL_RENDERER_PRESENTVSYNC));
    // Falls back to the software renderer when no accelerated renderer with vsync can be made.
    if (!renderer_) renderer_.reset(SDL_CreateRenderer(window_.get(), -1, SDL_RENDERER_SOFTWARE));
    if (!renderer_) return Error{std::string("SDL renderer: ") + SDL_GetError()};
    // Cairo's ARGB32 is a native-endian 32-bit word per pixel, which SDL calls ARGB8888.
    texture_.reset(SDL_CreateTexture(renderer_.get(), SDL_PIXELFORMAT_ARGB8888, SDL_TEXTUREACCESS_STREAMING,
                                     pixelWidth, pixelHeight));
    if (!texture_) return Error{std::string("SDL texture: ") + SDL_GetError()};
    // Text input starts off; setTextInput turns it on when the shell asks.
    SDL_StopTextInput();
    return {};
}

std::optional<ShellEvent> SdlBackend::poll() {
    SDL_Event event;
    // Events that do not translate are consumed and skipped. The loop returns at the first mapped
    // one and leaves the rest queued for the next call.
    while (SDL_PollEvent(&event)) {
        if (auto mapped = translateSdlEvent(event, scale_)) return mapped;
    }
    return std::nullopt;
}

void SdlBackend::wait(double seconds) {
    // Rounds up, so a wait of 0.0001 s still waits 1 ms; zero or negative waits return at once.
    int ms = static_cast<int>(std::ceil(seconds * 1000));
    if (ms <= 0) return;
    // Peek only: the event stays queued for poll().
    if (SDL_WaitEventTimeout(nullptr, ms) == 0) return;
}

void SdlBackend::present(cairo_surface_t* frame) {
    // Flushes pending Cairo drawing before SDL reads the pixels. The whole texture is then
    // replaced using the frame's own stride.
    cairo_surface_flush(frame);
    SDL_UpdateTexture(texture_.get(), nullptr, cairo_image_surface_get_data(frame),
                      cairo_image_surface_get_stride(frame));
    SDL_RenderClear(renderer_.get());
    SDL_RenderCopy(renderer_.get(), texture_.get(), nullptr, nullptr);
    SDL_RenderPresent(renderer_.get());
}

void SdlBackend::setTextInput(bool on) {
    // The shell calls this every turn, so a call that repeats the current state does nothing.
    if (on == textInput_) return;
    textInput_ = on;
    if (on)
        SDL_StartTextInput();
    else
        SDL_StopTextInput();
}

} // namespace tendril::platform
