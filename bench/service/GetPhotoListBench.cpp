// Load on the busiest endpoint: the first page of a photo wall (URL_GETPHOTOLIST), over
// kept-alive loopback connections, one client per benchmark thread. Reports requests per
// second (items_per_second) and the 99th-percentile latency in milliseconds (p99_ms,
// averaged over the threads).
#include "Images.h"
#include "ServiceContext.h"
#include "TendrilService.h"
#include "net/JsonParser.h"
#include "support/TempFolder.h"

#include <algorithm>
#include <benchmark/benchmark.h>
#include <chrono>
#include <httplib.h>
#include <memory>
#include <mutex>

using namespace tendril;
using namespace tendril::service;

namespace {

// Everything the benchmark threads share: the folder holding the service's data, the running
// service, and the session and user ids returned by registration.
struct Wall {
    tendril::testing::TempFolder folder;
    std::unique_ptr<TendrilService> service;
    std::string sid;
    std::string userid;
};

// Every request carries the config's appid and token.
httplib::Params common(const ServiceConfig& config) {
    return {{"appid", config.appid}, {"token", config.token}};
}

// One service for the whole program: an account with 40 photos.
Wall& wall() {
    // The lambda runs once, even when several benchmark threads call wall() at the same time. The
    // Wall is never deleted, so the service stays up until the program exits.
    static Wall* shared = [] {
        auto* made = new Wall;
        ServiceConfig config;
        // Port 0 lets the service pick a free port, which is read back through port().
        config.port = 0;
        config.dataFolder = made->folder.path();
        config.hashStrength = HashStrength::Minimal;
        config.threads = 8;
        made->service = std::make_unique<TendrilService>(config);
        // Without a running service, no benchmark can produce a result, so setup aborts the
        // program.
        if (!made->service->start()) std::abort();
        httplib::Client client("127.0.0.1", made->service->port());
        auto params = common(config);
        params.emplace("username", "benchmark");
        params.emplace("password", "secret99");
        params.emplace("email", "bench@example.com");
        JsonParser parser;
        JsonValue reply = parser.objectWithString(client.Post("/api/register", params)->body);
        // If the reply lacks either field, textOr leaves an empty string.
        made->sid = reply["sid"].textOr("");
        made->userid = reply["userid"].textOr("");
        // A uniform 320 × 240 RGB picture, every byte 200, is encoded once and reused for all
        // uploads.
        RgbImage image{320, 240, std::vector<std::uint8_t>(320 * 240 * 3, 200)};
        std::string jpeg = encodeJpeg(image, 80);
        // Forty uploads give the account two full pages at 20 items per page.
        for (int i = 0; i < 40; ++i) {
            httplib::MultipartFormDataItems items{{"appid", config.appid, "", ""},
                                                  {"token", config.token, "", ""},
                                                  {"sid", made->sid, "", ""},
                                                  {"userid", made->userid, "", ""},
                                                  {"shoottime", "2012-05-01 10:00:00", "", ""},
                                                  {"desc", "宝宝", "", ""},
                                                  {"photo", jpeg, "image.jpg", "image/jpeg"}};
            client.Post("/api/lssuephoto", items);
        }
        return made;
    }();
    return *shared;
}

void BM_GetPhotoList(benchmark::State& state) {
    Wall& shared = wall();
    const ServiceConfig& config = shared.service->context().config;
    // Each benchmark thread makes its own client, so no connection is shared between threads.
    httplib::Client client("127.0.0.1", shared.service->port());
    client.set_keep_alive(true);
    client.set_tcp_nodelay(true);
    httplib::Params params = common(config);
    params.emplace("sid", shared.sid);
    params.emplace("userid", shared.userid);
    params.emplace("pageoffset", "1");
    params.emplace("hitperpage", "20");
    std::vector<double> latencies;
    latencies.reserve(1 << 16);
    for (auto _ : state) {
        // Only the request itself sits between the two clock reads.
        auto start = std::chrono::steady_clock::now();
        auto result = client.Post("/api/getphotolist", params);
        auto end = std::chrono::steady_clock::now();
        // A transport failure, a non-200 status or a reply without "code":1 marks this thread's
        // run as errored and stops its loop.
        if (!result || result->status != 200 || result->body.find("\"code\":1") == std::string::npos) {
            state.SkipWithError("getphotolist failed");
            break;
        }
        latencies.push_back(std::chrono::duration<double, std::milli>(end - start).count());
    }
    state.SetItemsProcessed(state.iterations());
    if (!latencies.empty()) {
        std::sort(latencies.begin(), latencies.end());
        // The index size * 99 / 100 picks the 99th percentile; e.g. with 1000 samples it is index
        // 990. kAvgThreads averages the per-thread values.
        state.counters["p99_ms"] =
            benchmark::Counter(latencies[latencies.size() * 99 / 100], benchmark::Counter::kAvgThreads);
    }
}

} // namespace

// Runs once with 1 thread and once with 4, timed on wall-clock time, for at least 3 seconds each.
BENCHMARK(BM_GetPhotoList)->Threads(1)->Threads(4)->UseRealTime()->MinTime(3.0);

BENCHMARK_MAIN();
