/*
 * Checks certificate validation on HTTPS requests against a local server that has a self-signed
 * certificate. SetUp makes a fresh key and certificate in a temporary folder with the openssl
 * tool. It then starts an httplib SSL server on a free loopback port in its own thread and waits
 * until the server runs. TearDown stops the server and joins the thread. Requests come from
 * request(), which turns off persistent connections.
 */
#include "net/HTTPRequest.h"
#include "platform/foundation/RunLoop.h"

#include "support/TempFolder.h"

#include <gtest/gtest.h>
#include <httplib.h>

#include <cstdlib>
#include <thread>

namespace tendril::testing {
namespace {

// A self-signed HTTPS server on loopback, made with the openssl tool for this run.
class TlsTest : public ::testing::Test {
protected:
    void SetUp() override {
        platform::RunLoop::main().adoptCurrentThread();
        // Makes a P-256 certificate, valid for one day, whose subject and IP alternative name
        // match the address the requests use. The paths are quoted so that spaces in the folder
        // path survive the shell, and the tool's output is thrown away.
        std::string command = "openssl req -x509 -newkey ec -pkeyopt ec_paramgen_curve:prime256v1 -nodes "
                              "-days 1 -subj /CN=127.0.0.1 -addext subjectAltName=IP:127.0.0.1 -keyout '" +
                              (folder_ / "key.pem").string() + "' -out '" + (folder_ / "cert.pem").string() +
                              "' >/dev/null 2>&1";
        // Skips instead of failing when the tool is missing. server_ then stays null, which
        // TearDown checks for.
        if (std::system(command.c_str()) != 0) GTEST_SKIP() << "no openssl tool to make a certificate";
        server_ = std::make_unique<httplib::SSLServer>((folder_ / "cert.pem").c_str(),
                                                       (folder_ / "key.pem").c_str());
        ASSERT_TRUE(server_->is_valid());
        server_->Get("/secure", [](const httplib::Request&, httplib::Response& reply) {
            reply.set_content("secure", "text/plain");
        });
        // The system picks the port, so the test does not depend on any fixed port being free.
        port_ = server_->bind_to_any_port("127.0.0.1");
        // listen_after_bind blocks, so it runs on its own thread. The loop below waits until it is
        // running before any request is sent.
        thread_ = std::thread([this] { server_->listen_after_bind(); });
        while (!server_->is_running()) std::this_thread::sleep_for(std::chrono::milliseconds(1));
    }
    void TearDown() override {
        // SetUp may have skipped before the server or the thread was created.
        if (!server_) return;
        server_->stop();
        thread_.join();
    }

    std::shared_ptr<HTTPRequest> request() {
        auto made = HTTPRequest::requestWithURL("https://127.0.0.1:" + std::to_string(port_) + "/secure");
        // A closed connection lets the server stop without waiting out its keep-alive.
        made->setShouldAttemptPersistentConnection(false);
        return made;
    }

    TempFolder folder_;
    std::unique_ptr<httplib::SSLServer> server_;
    std::thread thread_;
    int port_ = -1;
};

TEST_F(TlsTest, SelfSignedCertificateIsRejectedUnlessVerificationIsOff) {
    auto verified = request();
    verified->startSynchronous();
    ASSERT_TRUE(verified->error().has_value());
    // Code 1 is what a certificate failure reports. Only the end of the description is compared.
    EXPECT_EQ(verified->error()->code, 1);
    const std::string suffix = ": SSL problem (possibly a bad/expired/self-signed certificate)";
    const std::string description = verified->error()->localizedDescription;
    // Asserted first so that the substr start below cannot wrap around as an unsigned value.
    ASSERT_GT(description.size(), suffix.size());
    EXPECT_EQ(description.substr(description.size() - suffix.size()), suffix);

    auto unverified = request();
    // Turning off validation is the only change from the request that failed.
    unverified->setValidatesSecureCertificate(false);
    unverified->startSynchronous();
    // The streamed message is only evaluated when the assertion fails, and at that point an error
    // is present.
    ASSERT_FALSE(unverified->error().has_value()) << unverified->error()->localizedDescription;
    EXPECT_EQ(unverified->responseString(), "secure");
}

} // namespace
} // namespace tendril::testing
