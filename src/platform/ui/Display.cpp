/*
 * Hands out the one Display for the process, built on first use.
 */
#include "platform/ui/Display.h"

namespace tendril::platform {

Display& Display::shared() {
    static Display display;
    return display;
}

} // namespace tendril::platform
