// tendril-controlled --home DIR: the application, headless, driven by the line protocol of
// ControlSession on standard input and output. End-to-end tests start one per family member.
#include "app/TendrilAppDelegate.h"
#include "e2e/ControlSession.h"
#include "platform/foundation/AppHome.h"
#include "platform/foundation/Clock.h"
#include "platform/foundation/RunLoop.h"

#include <cstdio>
#include <cstring>
#include <iostream>

using namespace tendril;
using namespace tendril::platform;

int main(int argc, char** argv) {
    if (argc != 3 || std::strcmp(argv[1], "--home") != 0) {
        std::fprintf(stderr, "usage: tendril-controlled --home DIR\n");
        return 2;
    }
    AppHome::current().configure(argv[2]);
    RunLoop::main().adoptCurrentThread();
    // Virtual time that starts at the real time, so the dates the service writes read as
    // they would; installed before the application so all its timers run on it.
    ScreenTester tester(SystemClock().wallSeconds());
    TendrilAppDelegate app;
    app.applicationDidFinishLaunching();
    tester.adopt(app.windowShared());
    int status = runControlled(app, tester, std::cin, std::cout);
    app.applicationWillTerminate();
    return status;
}
