#include "platform/foundation/AppHome.h"
#include "platform/foundation/Bundle.h"

#include <cstdio>
#include <cstring>
#include <string>

using namespace tendril::platform;

namespace {

void printUsage() {
    std::puts(
        "usage: tendril [--home DIR] [--version]\n"
        "  --home DIR   keep the app's data in DIR (default: $TENDRIL_HOME, else $XDG_DATA_HOME/tendril)\n"
        "  --version    print the version and exit");
}

} // namespace

int main(int argc, char** argv) {
    std::string home;
    for (int i = 1; i < argc; ++i) {
        if (std::strcmp(argv[i], "--home") == 0 && i + 1 < argc) {
            home = argv[++i];
        } else if (std::strcmp(argv[i], "--version") == 0) {
            std::printf("Tendril %s\n", TENDRIL_VERSION);
            return 0;
        } else {
            printUsage();
            return std::strcmp(argv[i], "--help") == 0 ? 0 : 2;
        }
    }
    AppHome::current().configure(home.empty() ? AppHome::defaultRoot() : std::filesystem::path(home));
    auto& bundle = Bundle::main();
    std::printf("%s %s (build %s)\n", bundle.displayName().c_str(), bundle.shortVersion().c_str(),
                bundle.bundleVersion().c_str());
    std::printf("data: %s\n", AppHome::current().root().c_str());
    std::printf("service: %s\n", bundle.localizedString("SERVICE").c_str());
    return 0;
}
