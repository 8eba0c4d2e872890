/*
 * Starts the desktop run. It picks the pixel scale from the environment, builds a shell over an
 * SDL backend, opens the window, then runs the main loop with the system sheet presenter installed
 * for the length of the run.
 */
#include "platform/shell/AppWindow.h"

#include "platform/device/SystemSheetView.h"
#include "platform/device/SystemSheets.h"
#include "platform/foundation/Log.h"
#include "platform/shell/SdlBackend.h"
#include "platform/shell/Shell.h"
#include "platform/ui/Window.h"

#include <cstdlib>
#include <cstring>

namespace tendril::platform {

bool desktopPresent() { return hasDesktop(); }

int runInWindow(const std::shared_ptr<Window>& window, const std::string& title) {
    double scale = 2.0;
    // Only the exact value "1" selects 1x; any other value, or none, keeps 2x.
    if (const char* wanted = std::getenv("TENDRIL_SCALE"); wanted != nullptr && std::strcmp(wanted, "1") == 0)
        scale = 1.0;
    Shell shell(window, std::make_unique<SdlBackend>(scale), scale);
    if (auto opened = shell.open(title); !opened) {
        logError("cannot open the window: ", opened.error().message);
        return 1;
    }
    // On the desktop, messages, calls and addresses show as sheets in the window.
    installSystemSheetPresenter();
    int status = shell.run();
    // The presenter is reset to an empty one once the loop has returned.
    SystemSheets::shared().setPresenter({});
    return status;
}

} // namespace tendril::platform
