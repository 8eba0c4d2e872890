/*
 * Keeps injected events in a first-in, first-out queue and copies each presented frame into a
 * surface made at open, so tests can read the last frame's pixels.
 */
#include "platform/shell/HeadlessBackend.h"

#include <cstring>

namespace tendril::platform {

Result<void> HeadlessBackend::open(int pixelWidth, int pixelHeight, const std::string&) {
    last_.reset(cairo_image_surface_create(CAIRO_FORMAT_ARGB32, pixelWidth, pixelHeight));
    return {};
}

std::optional<ShellEvent> HeadlessBackend::poll() {
    if (events_.empty()) return std::nullopt;
    ShellEvent event = std::move(events_.front());
    events_.pop_front();
    return event;
}

void HeadlessBackend::present(cairo_surface_t* frame) {
    ++frames_;
    // A frame is counted even when it is not copied, either before open or when its size differs
    // from the open size.
    if (!last_ || cairo_image_surface_get_width(frame) != cairo_image_surface_get_width(last_.get()) ||
        cairo_image_surface_get_height(frame) != cairo_image_surface_get_height(last_.get()))
        return;
    cairo_surface_flush(frame);
    cairo_surface_flush(last_.get());
    // Copies stride times height bytes. The flush before and the mark_dirty after keep Cairo in
    // step with the raw write.
    std::memcpy(cairo_image_surface_get_data(last_.get()), cairo_image_surface_get_data(frame),
                static_cast<std::size_t>(cairo_image_surface_get_stride(frame)) *
                    cairo_image_surface_get_height(frame));
    cairo_surface_mark_dirty(last_.get());
}

} // namespace tendril::platform
