// The command-line program: starts on a data folder, serves, and stops cleanly on a signal.
#include "net/JsonParser.h"
#include "support/TempFolder.h"

#include <arpa/inet.h>
#include <chrono>
#include <csignal>
#include <gtest/gtest.h>
#include <httplib.h>
#include <netinet/in.h>
#include <spawn.h>
#include <sys/socket.h>
#include <sys/wait.h>
#include <thread>
#include <unistd.h>

extern char** environ;

namespace tendril::service::testing {
namespace {

int freePort() {
    int fd = socket(AF_INET, SOCK_STREAM, 0);
    sockaddr_in address{};
    address.sin_family = AF_INET;
    address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    bind(fd, reinterpret_cast<sockaddr*>(&address), sizeof address);
    socklen_t length = sizeof address;
    getsockname(fd, reinterpret_cast<sockaddr*>(&address), &length);
    close(fd);
    return ntohs(address.sin_port);
}

class ServiceProcess {
public:
    ServiceProcess(const std::string& data, int port, bool seed) {
        std::vector<std::string> arguments{TENDRIL_SERVICE_PROGRAM, "--port", std::to_string(port), "--data",
                                           data};
        if (seed) arguments.insert(arguments.end(), {"--seed", "demo"});
        std::vector<char*> argv;
        for (std::string& argument : arguments) argv.push_back(argument.data());
        argv.push_back(nullptr);
        EXPECT_EQ(posix_spawn(&pid_, argv[0], nullptr, nullptr, argv.data(), environ), 0);
        httplib::Client probe("127.0.0.1", port);
        // Seeding paints pictures and hashes passwords: slow in the sanitizer builds.
        for (int i = 0; i < 1200 && !probe.Get("/download"); ++i)
            std::this_thread::sleep_for(std::chrono::milliseconds(50));
    }
    // Sends the signal and answers the exit status (-1 when it did not exit normally).
    int stop(int signal) {
        kill(pid_, signal);
        int status = 0;
        waitpid(pid_, &status, 0);
        pid_ = -1;
        return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
    }
    ~ServiceProcess() {
        if (pid_ > 0) stop(SIGKILL);
    }

private:
    pid_t pid_ = -1;
};

std::string login(int port) {
    httplib::Client client("127.0.0.1", port);
    httplib::Params params{{"appid", "tendril-ios"},
                           {"token", "5f1c0e7a9b3d4e21"},
                           {"username", "doudou_mama"},
                           {"password", "tendril123"}};
    auto result = client.Post("/api/login", params);
    if (!result) return "no reply";
    return JsonParser().objectWithString(result->body)["code"].textOr("");
}

TEST(ServiceProcessTest, StopsCleanlyOnSignalsAndKeepsItsData) {
    tendril::testing::TempFolder folder;
    int port = freePort();
    {
        ServiceProcess process(folder.path().string(), port, true);
        EXPECT_EQ(login(port), "1");
        EXPECT_EQ(process.stop(SIGINT), 0);
    }
    {
        ServiceProcess process(folder.path().string(), port, false);
        EXPECT_EQ(login(port), "1");
        EXPECT_EQ(process.stop(SIGTERM), 0);
    }
}

} // namespace
} // namespace tendril::service::testing
