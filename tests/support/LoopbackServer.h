#pragma once

// A scripted HTTP server on 127.0.0.1 for tests and benchmarks, built on cpp-httplib.
//
// Linking: Debian's cpp-httplib is not header-only. Its header declares the classes and
// libcpp-httplib.so holds the code, compiled with OpenSSL, zlib and Brotli support; the
// header must be compiled with the same CPPHTTPLIB_* switches or the class layouts differ.
// Link the `tendril_loopback_server` target (tests/support/CMakeLists.txt), which carries
// both the switches and the library:
//
//     tendril_test(my_tests SOURCES ... DEPS ... tendril_loopback_server)
//
// Use:
//     LoopbackServer server;
//     server.route("POST", "/api/login", [](const RecordedRequest& request, httplib::Response& reply) {
//         reply.set_content(R"({"code":1})", "application/json");
//     });
//     server.start();
//     auto url = server.url("/api/login");
//     ... server.requests() holds every request received, in order, body included.
//
// Routes may be added or replaced at any time, also while the server runs. A path without a
// route answers 404. Bodies arrive raw (multipart bodies are not parsed), so tests can
// compare them byte for byte. The server compresses text replies itself when the client
// asks for gzip (a cpp-httplib feature); give a reply the type "application/octet-stream"
// and your own "Content-Encoding" to send prepared compressed bytes untouched.

#include <httplib.h>

#include <algorithm>
#include <cassert>
#include <cctype>
#include <chrono>
#include <condition_variable>
#include <cstdio>
#include <filesystem>
#include <functional>
#include <map>
#include <mutex>
#include <set>
#include <string>
#include <thread>
#include <utility>
#include <vector>

#include <arpa/inet.h>
#include <netinet/in.h>
#include <sys/socket.h>

namespace tendril::testing {

struct RecordedRequest {
    std::string method;
    std::string path;  // without the query
    std::string query; // raw text after "?", if any
    std::vector<std::pair<std::string, std::string>> headers;
    std::string body;
    int remotePort = -1; // tells connections apart: one port per TCP connection

    // First value of a header, compared case-insensitively; "" when absent.
    std::string header(const std::string& name) const {
        for (const auto& [key, value] : headers) {
            if (equalsIgnoringCase(key, name)) return value;
        }
        return {};
    }
    bool hasHeader(const std::string& name) const {
        return std::any_of(headers.begin(), headers.end(),
                           [&](const auto& entry) { return equalsIgnoringCase(entry.first, name); });
    }

    // The body read as an "application/x-www-form-urlencoded" form, pairs in order
    // ("+" is taken as a space, as browsers send it).
    std::vector<std::pair<std::string, std::string>> formFields() const {
        std::vector<std::pair<std::string, std::string>> fields;
        std::size_t start = 0;
        while (start <= body.size() && !body.empty()) {
            std::size_t end = body.find('&', start);
            if (end == std::string::npos) end = body.size();
            std::string pair = body.substr(start, end - start);
            std::size_t equals = pair.find('=');
            if (equals == std::string::npos) {
                fields.emplace_back(percentDecode(pair), "");
            } else {
                fields.emplace_back(percentDecode(pair.substr(0, equals)),
                                    percentDecode(pair.substr(equals + 1)));
            }
            start = end + 1;
        }
        return fields;
    }

    static std::string percentDecode(const std::string& text) {
        std::string out;
        for (std::size_t i = 0; i < text.size(); ++i) {
            char c = text[i];
            if (c == '+') {
                out += ' ';
            } else if (c == '%' && i + 2 < text.size() && isHex(text[i + 1]) && isHex(text[i + 2])) {
                out += static_cast<char>(hexValue(text[i + 1]) * 16 + hexValue(text[i + 2]));
                i += 2;
            } else {
                out += c;
            }
        }
        return out;
    }

    static bool equalsIgnoringCase(const std::string& a, const std::string& b) {
        return a.size() == b.size() && std::equal(a.begin(), a.end(), b.begin(), [](char x, char y) {
                   return std::tolower(static_cast<unsigned char>(x)) ==
                          std::tolower(static_cast<unsigned char>(y));
               });
    }

private:
    static bool isHex(char c) { return std::isxdigit(static_cast<unsigned char>(c)) != 0; }
    static int hexValue(char c) {
        return std::isdigit(static_cast<unsigned char>(c))
                   ? c - '0'
                   : std::tolower(static_cast<unsigned char>(c)) - 'a' + 10;
    }
};

class LoopbackServer {
public:
    using Handler = std::function<void(const RecordedRequest&, httplib::Response&)>;

    LoopbackServer() {
        // Without it the reply head and body, written separately, wait out a delayed ACK (40 ms).
        server_.set_tcp_nodelay(true);
        server_.set_keep_alive_max_count(100000);
        server_.set_keep_alive_timeout(30);
        server_.set_payload_max_length(256u * 1024u * 1024u);
        auto serve = [this](const httplib::Request& request, httplib::Response& reply,
                            const httplib::ContentReader* reader) {
            RecordedRequest recorded;
            recorded.method = request.method;
            recorded.path = request.path;
            if (auto mark = request.target.find('?'); mark != std::string::npos)
                recorded.query = request.target.substr(mark + 1);
            for (const auto& [name, value] : request.headers) recorded.headers.emplace_back(name, value);
            recorded.remotePort = request.remote_port;
            if (reader != nullptr) {
                // cpp-httplib parses any body typed multipart/form-data itself (and answers
                // 400 when it does not parse), so tests could not see the raw bytes. The
                // request object is the server's own mutable one; renaming the type for the
                // read keeps the body raw. The recorded headers keep the real value.
                auto& parsed = const_cast<httplib::Request&>(request);
                for (auto& [name, value] : parsed.headers) {
                    if (RecordedRequest::equalsIgnoringCase(name, "Content-Type"))
                        value = "application/x-raw";
                }
                (*reader)([&recorded](const char* data, std::size_t length) {
                    recorded.body.append(data, length);
                    return true;
                });
            } else {
                recorded.body = request.body;
            }
            Handler handler;
            {
                std::lock_guard guard(lock_);
                requests_.push_back(recorded);
                auto found = routes_.find({recorded.method, recorded.path});
                if (found == routes_.end()) found = routes_.find({"*", recorded.path});
                if (found != routes_.end()) handler = found->second;
            }
            if (handler) {
                handler(recorded, reply);
            } else {
                reply.status = 404;
                reply.set_content("not found", "text/plain");
            }
        };
        auto withBody = [serve](const httplib::Request& request, httplib::Response& reply,
                                const httplib::ContentReader& reader) { serve(request, reply, &reader); };
        auto withoutBody = [serve](const httplib::Request& request, httplib::Response& reply) {
            serve(request, reply, nullptr);
        };
        server_.Get(".*", withoutBody);
        server_.Delete(".*", withoutBody);
        server_.Post(".*", withBody);
        server_.Put(".*", withBody);
        server_.Patch(".*", withBody);
    }

    ~LoopbackServer() { stop(); }
    LoopbackServer(const LoopbackServer&) = delete;
    LoopbackServer& operator=(const LoopbackServer&) = delete;

    // `method` is "GET", "POST", ... or "*" for any method.
    void route(const std::string& method, const std::string& path, Handler handler) {
        std::lock_guard guard(lock_);
        routes_[{method, path}] = std::move(handler);
    }

    // Binds an unused port on 127.0.0.1 and serves on a thread of its own.
    void start() {
        assert(!thread_.joinable());
        port_ = server_.bind_to_any_port("127.0.0.1");
        assert(port_ > 0);
        thread_ = std::thread([this] { server_.listen_after_bind(); });
        while (!server_.is_running()) std::this_thread::sleep_for(std::chrono::milliseconds(1));
    }

    // Stops listening, wakes handlers sleeping in waitOrStop() and joins the server thread.
    void stop() {
        {
            std::lock_guard guard(lock_);
            stopping_ = true;
        }
        stopped_.notify_all();
        if (thread_.joinable()) {
            server_.stop();
            closeClientConnections();
            thread_.join();
        }
    }

    int port() const { return port_; }
    std::string url(const std::string& path) const {
        return "http://127.0.0.1:" + std::to_string(port_) + path;
    }

    std::vector<RecordedRequest> requests() const {
        std::lock_guard guard(lock_);
        return requests_;
    }
    std::size_t requestCount() const {
        std::lock_guard guard(lock_);
        return requests_.size();
    }
    void clearRequests() {
        std::lock_guard guard(lock_);
        requests_.clear();
    }
    // Distinct client connections seen so far.
    std::size_t connectionCount() const {
        std::lock_guard guard(lock_);
        std::set<int> ports;
        for (const auto& request : requests_) ports.insert(request.remotePort);
        return ports.size();
    }

    // For handlers that stall on purpose (time-out tests): sleeps up to `seconds` but
    // returns at once when the server stops, so a test never waits for a stalled reply.
    // Answers false when woken by stop().
    bool waitOrStop(double seconds) {
        std::unique_lock guard(lock_);
        return !stopped_.wait_for(guard, std::chrono::duration<double>(seconds),
                                  [this] { return stopping_; });
    }

    httplib::Server& server() { return server_; }

private:
    // cpp-httplib only notices a stop between requests, so a kept-alive connection would
    // hold stop() for the whole keep-alive time-out. The server runs in this process:
    // shutting down the sockets it accepted (local port = ours, with a peer) ends those
    // waits at once.
    void closeClientConnections() const {
        std::error_code error;
        for (const auto& entry : std::filesystem::directory_iterator("/proc/self/fd", error)) {
            int fd = -1;
            try {
                fd = std::stoi(entry.path().filename().string());
            } catch (...) {
                continue;
            }
            sockaddr_storage local{};
            socklen_t length = sizeof local;
            if (getsockname(fd, reinterpret_cast<sockaddr*>(&local), &length) != 0 ||
                local.ss_family != AF_INET)
                continue;
            if (ntohs(reinterpret_cast<sockaddr_in*>(&local)->sin_port) != port_) continue;
            sockaddr_storage peer{};
            length = sizeof peer;
            if (getpeername(fd, reinterpret_cast<sockaddr*>(&peer), &length) != 0) continue;
            shutdown(fd, SHUT_RDWR);
        }
    }

    httplib::Server server_;
    std::thread thread_;
    int port_ = -1;
    mutable std::mutex lock_;
    std::condition_variable stopped_;
    bool stopping_ = false;
    std::map<std::pair<std::string, std::string>, Handler> routes_;
    std::vector<RecordedRequest> requests_;
};

} // namespace tendril::testing
