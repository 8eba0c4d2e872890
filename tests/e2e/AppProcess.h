#pragma once

#include <filesystem>
#include <string>
#include <vector>

#include <sys/types.h>

namespace tendril::testing {

// One application process driven through its control channel (tendril-controlled): a
// family member's phone. Each has its own home folder; all talk to the service at
// `serviceBase`.
class AppProcess {
public:
    struct Answer {
        bool ok = false;
        std::string error;
        std::vector<std::string> lines;
    };

    // `environment`: more "NAME=value" entries for the process (its photo folder).
    AppProcess(std::filesystem::path home, const std::string& serviceBase, bool offline = false,
               const std::vector<std::string>& environment = {});
    ~AppProcess();
    AppProcess(const AppProcess&) = delete;
    AppProcess& operator=(const AppProcess&) = delete;

    // Sends one command and waits for its answer (at most `timeoutSeconds`).
    Answer send(const std::string& command, double timeoutSeconds = 60);
    // The view tree on screen, one line a view, for failure messages.
    std::string screenText();
    // Ends the application as the platform would ("quit") and waits for the process.
    void quit();
    bool running() const { return pid_ > 0; }

    const std::filesystem::path& home() const { return home_; }

private:
    bool readLine(std::string& line, double timeoutSeconds);

    std::filesystem::path home_;
    pid_t pid_ = -1;
    int toChild_ = -1;
    int fromChild_ = -1;
    std::string buffered_;
};

} // namespace tendril::testing
