#pragma once

#include <arpa/inet.h>
#include <chrono>
#include <csignal>
#include <gtest/gtest.h>
#include <httplib.h>
#include <netinet/in.h>
#include <spawn.h>
#include <string>
#include <sys/socket.h>
#include <sys/wait.h>
#include <thread>
#include <unistd.h>
#include <vector>

extern char** environ;

namespace tendril::service::testing {

inline int freePort() {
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

// The command-line program on a data folder and port, started and waited for until it
// answers; killed if the test ends without stopping it.
class ServiceProcess {
public:
    ServiceProcess(const std::string& data, int port, std::vector<std::string> options = {}) {
        std::vector<std::string> arguments{TENDRIL_SERVICE_PROGRAM, "--port", std::to_string(port), "--data",
                                           data};
        arguments.insert(arguments.end(), options.begin(), options.end());
        std::vector<char*> argv;
        for (std::string& argument : arguments) argv.push_back(argument.data());
        argv.push_back(nullptr);
        EXPECT_EQ(posix_spawn(&pid_, argv[0], nullptr, nullptr, argv.data(), environ), 0);
        httplib::Client probe("127.0.0.1", port);
        // Seeding paints pictures and hashes passwords: slow in the sanitizer builds.
        for (int i = 0; i < 1200 && !probe.Get("/download"); ++i) {
            int status = 0;
            if (waitpid(pid_, &status, WNOHANG) == pid_) {
                ADD_FAILURE() << "the service exited before it answered (status " << status << ")";
                pid_ = -1;
                return;
            }
            std::this_thread::sleep_for(std::chrono::milliseconds(50));
        }
    }
    // Sends the signal and answers the exit status (-1 when it did not exit normally).
    int stop(int signal) {
        if (pid_ <= 0) return -1;
        kill(pid_, signal);
        int status = 0;
        waitpid(pid_, &status, 0);
        pid_ = -1;
        return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
    }
    ~ServiceProcess() {
        if (pid_ > 0) stop(SIGKILL);
    }
    ServiceProcess(const ServiceProcess&) = delete;
    ServiceProcess& operator=(const ServiceProcess&) = delete;

private:
    pid_t pid_ = -1;
};

} // namespace tendril::service::testing
