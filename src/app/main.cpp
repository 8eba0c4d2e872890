/*
 * Parses the command line, chooses and configures the data home, then runs the application
 * delegate either in a window or through the scripted walkthrough. Launch and termination bracket
 * both modes, and the exit status comes from whichever mode ran.
 */
#include "app/AppWalkthrough.h"
#include "app/TendrilAppDelegate.h"
#include "platform/foundation/AppHome.h"
#include "platform/foundation/Bundle.h"
#include "platform/foundation/RunLoop.h"
#include "platform/shell/AppWindow.h"

#include <cstdio>
#include <cstring>
#include <string>

using namespace tendril;
using namespace tendril::platform;

namespace {

void printUsage() {
    std::puts("usage: tendril [--home DIR] [--walkthrough DIR] [--version]\n"
              "  --home DIR         keep the app's data in DIR (default: $TENDRIL_HOME, else "
              "$XDG_DATA_HOME/tendril)\n"
              "  --walkthrough DIR  without a window: photograph the main screens into DIR (a fresh home\n"
              "                     under DIR unless --home is given)\n"
              "  --version          print the version and exit\n"
              "The service address comes from the string table; TENDRIL_SERVICE overrides it.");
}

} // namespace

int main(int argc, char** argv) {
    std::string home;
    std::string walkthrough;
    for (int i = 1; i < argc; ++i) {
        // An option missing its value falls through to the usage text and exit status 2.
        if (std::strcmp(argv[i], "--home") == 0 && i + 1 < argc) {
            home = argv[++i];
        } else if (std::strcmp(argv[i], "--walkthrough") == 0 && i + 1 < argc) {
            walkthrough = argv[++i];
        } else if (std::strcmp(argv[i], "--version") == 0) {
            std::printf("Tendril %s\n", TENDRIL_VERSION);
            return 0;
        } else {
            printUsage();
            // Only --help exits 0. Any other unknown argument prints the usage and exits 2.
            return std::strcmp(argv[i], "--help") == 0 ? 0 : 2;
        }
    }
    if (home.empty() && !walkthrough.empty()) {
        // A walkthrough starts as a first launch would, so it begins with a fresh home of its own.
        auto fresh = std::filesystem::path(walkthrough) / "home";
        std::error_code ignored;
        // The error_code overload means a missing folder, or one that cannot be removed, does not
        // stop the run.
        std::filesystem::remove_all(fresh, ignored);
        home = fresh.string();
    }
    AppHome::current().configure(home.empty() ? AppHome::defaultRoot() : std::filesystem::path(home));
    // The main run loop takes over this thread before the delegate starts, since the controllers
    // schedule timers and posts on it.
    RunLoop::main().adoptCurrentThread();

    auto& bundle = Bundle::main();
    std::printf("%s %s (build %s), data in %s, service %s\n", bundle.displayName().c_str(),
                bundle.shortVersion().c_str(), bundle.bundleVersion().c_str(),
                AppHome::current().root().c_str(), bundle.localizedString("SERVICE").c_str());

    TendrilAppDelegate app;
    app.applicationDidFinishLaunching();
    // applicationWillTerminate runs after either mode returns.
    int status = walkthrough.empty() ? runInWindow(app.windowShared()) : runWalkthrough(app, walkthrough);
    app.applicationWillTerminate();
    return status;
}
