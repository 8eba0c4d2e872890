/*
 * Checks that a synchronous HTTP request made on the main thread keeps the shell presenting
 * frames. It also holds back injected touches and keeps an injected quit until the request
 * returns. A loopback server answers after 3 s. A helper thread posts two frame captures to the
 * main run loop 0.5 s apart, so they only happen if that loop is serviced during the wait.
 */
#include "net/HTTPRequest.h"
#include "platform/foundation/RunLoop.h"
#include "platform/shell/HeadlessBackend.h"
#include "platform/shell/Shell.h"
#include "platform/ui/ActivityIndicatorView.h"
#include "platform/ui/Button.h"
#include "platform/ui/Window.h"
#include "support/LoopbackServer.h"

#include <gtest/gtest.h>

#include <chrono>
#include <cstring>
#include <functional>
#include <string>
#include <thread>

using namespace tendril;
using namespace tendril::platform;
using tendril::testing::LoopbackServer;
using tendril::testing::RecordedRequest;

namespace {

// Flushes pending Cairo drawing, then copies stride × height bytes, row padding included, so two
// frames compare byte for byte.
std::string frameBytes(cairo_surface_t* frame) {
    cairo_surface_flush(frame);
    auto* data = reinterpret_cast<const char*>(cairo_image_surface_get_data(frame));
    return std::string(data, static_cast<std::size_t>(cairo_image_surface_get_stride(frame)) *
                                 cairo_image_surface_get_height(frame));
}

// A sign-in against a service that takes 3 s to answer: the call stays synchronous, yet the
// window goes on presenting frames with the spinner turning, a tap meanwhile is blocked, and
// a close request made during the call ends the run once the call is over.
TEST(BlockingCallTest, TheWindowStaysAliveWhileASynchronousCallWaits) {
    RunLoop::main().adoptCurrentThread();
    LoopbackServer server;
    server.route("GET", "/slow", [](const RecordedRequest&, httplib::Response& response) {
        std::this_thread::sleep_for(std::chrono::seconds(3));
        response.set_content("done", "text/plain");
    });
    server.start();

    auto window = std::make_shared<Window>();
    window->setBackgroundColor(Color::white());
    window->makeKeyAndVisible();
    auto button = std::make_shared<Button>(Rect{20, 20, 120, 40});
    int taps = 0;
    button->onTap = [&] { ++taps; };
    window->addSubview(button);
    auto spinner = std::make_shared<ActivityIndicatorView>(ActivityIndicatorStyle::Gray);
    spinner->setFrame({140, 220, 40, 40});
    spinner->startAnimating();
    window->addSubview(spinner);

    auto owned = std::make_unique<HeadlessBackend>();
    HeadlessBackend* backend = owned.get();
    // The shell takes the backend. The raw pointer kept above is used while shell lives to inject
    // events and read frames.
    Shell shell(window, std::move(owned), 1.0);
    ASSERT_TRUE(shell.open());
    shell.drawFrame();
    // Press and release at (80, 40), inside the button at {20, 20, 120, 40}; delivered, they would
    // raise taps.
    backend->inject(ShellEvent::pointer(ShellEvent::Kind::PointerDown, {80, 40}));
    backend->inject(ShellEvent::pointer(ShellEvent::Kind::PointerUp, {80, 40}));
    ShellEvent close;
    close.kind = ShellEvent::Kind::Quit;
    backend->inject(close);

    // Two looks at the presented frame a moment apart, from the main thread during the call.
    std::string early, late;
    // Captures are posted, not taken here, so they run on the main thread. early and late stay
    // empty unless the loop turns during the call.
    std::thread sampler([&] {
        std::this_thread::sleep_for(std::chrono::milliseconds(1000));
        RunLoop::main().post([&] { early = frameBytes(backend->lastFrame()); });
        std::this_thread::sleep_for(std::chrono::milliseconds(500));
        RunLoop::main().post([&] { late = frameBytes(backend->lastFrame()); });
    });

    auto request = HTTPRequest::requestWithURL(server.url("/slow"));
    request->setRequestMethod("GET");
    // Taken just before the call, so frames counts only those presented during it; 45 over about 3
    // s means at least 15 per second.
    const int before = backend->framesPresented();
    const auto started = std::chrono::steady_clock::now();
    request->startSynchronous();
    const double waited = std::chrono::duration<double>(std::chrono::steady_clock::now() - started).count();
    sampler.join();

    EXPECT_EQ(request->responseStatusCode(), 200);
    EXPECT_EQ(request->responseString(), "done");
    EXPECT_GE(waited, 2.9) << "the call stays synchronous";
    const int frames = backend->framesPresented() - before;
    EXPECT_GE(frames, 45) << "frames presented during " << waited << " s";
    ASSERT_FALSE(early.empty());
    ASSERT_FALSE(late.empty());
    EXPECT_NE(early, late) << "the spinner turns";
    EXPECT_EQ(taps, 0) << "touches are blocked during the call";
    EXPECT_TRUE(shell.isStopping()) << "the close request is kept for when the call returns";
    // The quit is already recorded, so run() is expected to return 0 straight away.
    EXPECT_EQ(shell.run(), 0);
    window->tearDown();
}

} // namespace
