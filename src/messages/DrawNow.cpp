/*
 * Keeps one process-wide draw handler that request calls when set; setting another replaces it,
 * and setting an empty one makes requests do nothing.
 */
#include "messages/DrawNow.h"

namespace tendril {

namespace {
std::function<void()>& handler() {
    static std::function<void()> installed;
    return installed;
}
} // namespace

void DrawNow::setHandler(std::function<void()> drawHandler) { handler() = std::move(drawHandler); }

bool DrawNow::hasHandler() { return static_cast<bool>(handler()); }

void DrawNow::request() {
    if (auto& draw = handler()) draw();
}

} // namespace tendril
