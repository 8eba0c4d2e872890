// Small keep-alive form POSTs to a loopback server: the request engine (FormDataRequest,
// synchronous) against a bare libcurl easy handle sending the same bytes in the same run.
// Compare the items_per_second of the two; the engine should keep at least 80 % of bare
// libcurl's rate.
//
//     build/http-release/bench/http/http_bench --benchmark_min_time=2

#include "net/FormDataRequest.h"
#include "platform/foundation/RunLoop.h"

#include "support/LoopbackServer.h"

#include <benchmark/benchmark.h>
#include <curl/curl.h>

#include <memory>

namespace {

using tendril::testing::LoopbackServer;
using tendril::testing::RecordedRequest;

// Both benchmarks compare replies byte for byte with this body; any other reply ends the run with
// an error.
const std::string replyBody = R"({"code":1,"newcount":3,"message":""})";

LoopbackServer& server() {
    // The lambda runs once: it registers the route before start, so the server handles the path
    // from its first request.
    static LoopbackServer* shared = [] {
        static LoopbackServer instance;
        instance.route("POST", "/api/getblessnewcount", [](const RecordedRequest&, httplib::Response& reply) {
            reply.set_content(replyBody, "application/octet-stream");
        });
        instance.start();
        return &instance;
    }();
    return *shared;
}

void EngineKeepAlivePost(benchmark::State& state) {
    tendril::platform::RunLoop::main().adoptCurrentThread();
    server().clearRequests();
    std::string url = server().url("/api/getblessnewcount");
    for (auto _ : state) {
        // A new request object each iteration. Its four form fields match the bare curl body
        // below, so both sides send the same data.
        auto request = tendril::FormDataRequest::requestWithURL(url);
        request->setRequestMethod("POST");
        request->setPostValue("tendril-ios", "appid");
        request->setPostValue("5f1c0e7a9b3d4e21", "token");
        request->setPostValue("S-123456", "sid");
        request->setPostValue("42", "userid");
        request->startSynchronous();
        if (request->responseStatusCode() != 200 || request->responseData() != replyBody) {
            state.SkipWithError("engine request failed");
            // break stops the loop at once after the error is recorded.
            break;
        }
    }
    // Items processed per iteration give the items_per_second to compare with the curl rate.
    state.SetItemsProcessed(state.iterations());
    // The number of connections the server saw shows whether requests reused one keep-alive
    // connection.
    state.counters["connections"] = static_cast<double>(server().connectionCount());
}
// Wall time, because most of the cost is waiting on the loopback server rather than CPU on this
// thread.
BENCHMARK(EngineKeepAlivePost)->UseRealTime();

// libcurl write callback. It appends size * count bytes and returns that same count; any other
// value makes libcurl fail the transfer.
std::size_t collect(char* data, std::size_t size, std::size_t count, void* body) {
    static_cast<std::string*>(body)->append(data, size * count);
    return size * count;
}

void BareCurlKeepAlivePost(benchmark::State& state) {
    server().clearRequests();
    std::string url = server().url("/api/getblessnewcount");
    // One easy handle for every iteration, so libcurl can keep reusing the same connection.
    std::unique_ptr<CURL, void (*)(CURL*)> easy(curl_easy_init(), curl_easy_cleanup);
    curl_slist* headers = nullptr;
    headers =
        curl_slist_append(headers, ("User-Agent: " + tendril::HTTPRequest::defaultUserAgentString()).c_str());
    headers = curl_slist_append(headers, "Accept-Encoding: gzip");
    headers = curl_slist_append(headers, "Content-Type: application/x-www-form-urlencoded; charset=utf-8");
    // An empty Expect header stops libcurl from adding its own Expect: 100-continue to the POST.
    headers = curl_slist_append(headers, "Expect:");
    std::unique_ptr<curl_slist, void (*)(curl_slist*)> headerList(headers, curl_slist_free_all);
    const std::string body = "appid=tendril-ios&token=5f1c0e7a9b3d4e21&sid=S-123456&userid=42";
    std::string reply;
    curl_easy_setopt(easy.get(), CURLOPT_URL, url.c_str());
    curl_easy_setopt(easy.get(), CURLOPT_HTTPHEADER, headers);
    // libcurl does not copy POSTFIELDS, so body must outlive every perform; the explicit size
    // spares a strlen each time.
    curl_easy_setopt(easy.get(), CURLOPT_POSTFIELDS, body.c_str());
    curl_easy_setopt(easy.get(), CURLOPT_POSTFIELDSIZE, static_cast<long>(body.size()));
    curl_easy_setopt(easy.get(), CURLOPT_WRITEFUNCTION, &collect);
    curl_easy_setopt(easy.get(), CURLOPT_WRITEDATA, &reply);
    curl_easy_setopt(easy.get(), CURLOPT_NOSIGNAL, 1L);
    for (auto _ : state) {
        // Cleared each time, because collect only appends.
        reply.clear();
        long status = 0;
        if (curl_easy_perform(easy.get()) != CURLE_OK ||
            curl_easy_getinfo(easy.get(), CURLINFO_RESPONSE_CODE, &status) != CURLE_OK || status != 200 ||
            reply != replyBody) {
            state.SkipWithError("curl request failed");
            break;
        }
    }
    state.SetItemsProcessed(state.iterations());
    state.counters["connections"] = static_cast<double>(server().connectionCount());
}
BENCHMARK(BareCurlKeepAlivePost)->UseRealTime();

} // namespace

BENCHMARK_MAIN();
