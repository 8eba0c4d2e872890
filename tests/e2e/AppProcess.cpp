/*
 * Runs the controlled app as a child process with pipes on its standard input and output, and
 * talks to it one line at a time. The constructor spawns the app with a filtered environment and
 * waits up to 60 seconds for a "ready" line. `send` writes a command and gathers the "| " lines
 * until "ok" or "error". `quit` asks the app to end and reaps it, while the destructor kills
 * whatever is still running. `readLine` keeps the bytes read past a line, so output that arrives
 * early belongs to the next answer.
 */
#include "e2e/AppProcess.h"

#include <gtest/gtest.h>

#include <cerrno>
#include <chrono>
#include <csignal>
#include <cstring>
#include <fcntl.h>

#include <poll.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

extern char** environ;

namespace tendril::testing {

namespace {

std::vector<std::string> childEnvironment(const std::string& serviceBase, bool offline,
                                          const std::vector<std::string>& extra) {
    std::vector<std::string> values;
    for (char** entry = environ; *entry; ++entry) {
        std::string_view text(*entry);
        // Inherited values of these five variables are dropped, so, for example, a
        // `TENDRIL_OFFLINE` left in the test process reaches the child only when `offline` asks
        // for it. Entries in `extra` are added unfiltered, before the service and offline entries.
        if (text.starts_with("TENDRIL_SERVICE=") || text.starts_with("TENDRIL_OFFLINE=") ||
            text.starts_with("TENDRIL_HOME=") || text.starts_with("TENDRIL_PICTURES=") ||
            text.starts_with("TENDRIL_CONTACTS="))
            continue;
        values.emplace_back(text);
    }
    values.insert(values.end(), extra.begin(), extra.end());
    values.push_back("TENDRIL_SERVICE=" + serviceBase);
    if (offline) values.push_back("TENDRIL_OFFLINE=1");
    return values;
}

} // namespace

AppProcess::AppProcess(std::filesystem::path home, const std::string& serviceBase, bool offline,
                       const std::vector<std::string>& environment)
    : home_(std::move(home)) {
    int in[2];
    int out[2];
    // With `O_CLOEXEC` the parent's pipe ends do not survive exec. The `dup2` actions make fresh
    // descriptors 0 and 1, which do not carry that flag, so the child keeps its stdin and stdout.
    if (pipe2(in, O_CLOEXEC) != 0 || pipe2(out, O_CLOEXEC) != 0) {
        ADD_FAILURE() << "pipe: " << std::strerror(errno);
        // `pid_` stays -1, so `send` reports the app as not running and the destructor kills
        // nothing.
        return;
    }
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    posix_spawn_file_actions_adddup2(&actions, in[0], STDIN_FILENO);
    posix_spawn_file_actions_adddup2(&actions, out[1], STDOUT_FILENO);

    std::string program = TENDRIL_CONTROLLED_APP;
    std::string homeText = home_.string();
    // `argv` needs mutable `char*`, so the program path and home are held in local strings that
    // outlive the spawn call.
    std::vector<char*> arguments{program.data(), const_cast<char*>("--home"), homeText.data(), nullptr};
    auto childValues = childEnvironment(serviceBase, offline, environment);
    std::vector<char*> environmentPointers;
    for (auto& value : childValues) environmentPointers.push_back(value.data());
    environmentPointers.push_back(nullptr);

    int spawned =
        posix_spawn(&pid_, program.c_str(), &actions, nullptr, arguments.data(), environmentPointers.data());
    posix_spawn_file_actions_destroy(&actions);
    // The parent closes the child's ends so that `read` sees end of file once the child exits,
    // instead of blocking.
    close(in[0]);
    close(out[1]);
    toChild_ = in[1];
    fromChild_ = out[0];
    // `posix_spawn` returns its error number rather than setting `errno`.
    if (spawned != 0) {
        pid_ = -1;
        ADD_FAILURE() << "cannot start " << program << ": " << std::strerror(spawned);
        return;
    }
    std::string line;
    if (!readLine(line, 60) || line != "ready") ADD_FAILURE() << "the app did not come up: " << line;
}

AppProcess::~AppProcess() {
    if (pid_ > 0) {
        kill(pid_, SIGKILL);
        waitpid(pid_, nullptr, 0);
    }
    if (toChild_ >= 0) close(toChild_);
    if (fromChild_ >= 0) close(fromChild_);
}

bool AppProcess::readLine(std::string& line, double timeoutSeconds) {
    // The deadline covers every poll and read within one call, so partial chunks that keep
    // arriving cannot stretch the wait.
    auto deadline = std::chrono::steady_clock::now() + std::chrono::duration<double>(timeoutSeconds);
    for (;;) {
        if (auto end = buffered_.find('\n'); end != std::string::npos) {
            line = buffered_.substr(0, end);
            buffered_.erase(0, end + 1);
            return true;
        }
        auto left = std::chrono::duration_cast<std::chrono::milliseconds>(deadline -
                                                                          std::chrono::steady_clock::now());
        if (left.count() <= 0) return false;
        pollfd ready{fromChild_, POLLIN, 0};
        int polled = poll(&ready, 1, static_cast<int>(left.count()));
        // A poll interrupted by a signal is retried against the same deadline.
        if (polled < 0 && errno == EINTR) continue;
        if (polled <= 0) return false;
        char chunk[4096];
        ssize_t got = read(fromChild_, chunk, sizeof chunk);
        // End of file or a read error ends the wait, and any partial line stays in `buffered_`.
        if (got <= 0) return false;
        buffered_.append(chunk, static_cast<std::size_t>(got));
    }
}

AppProcess::Answer AppProcess::send(const std::string& command, double timeoutSeconds) {
    Answer answer;
    if (pid_ <= 0) {
        answer.error = "the app is not running";
        return answer;
    }
    std::string line = command + "\n";
    // A short write counts as failure just like an error.
    if (write(toChild_, line.data(), line.size()) != static_cast<ssize_t>(line.size())) {
        answer.error = "the app does not listen";
        return answer;
    }
    std::string reply;
    // Each line gets the full timeout, so a long answer can take longer than `timeoutSeconds` in
    // total. Lines that match none of the forms below are skipped.
    while (readLine(reply, timeoutSeconds)) {
        if (reply.starts_with("| ")) {
            answer.lines.push_back(reply.substr(2));
        } else if (reply == "ok") {
            answer.ok = true;
            return answer;
        } else if (reply.starts_with("error")) {
            // This drops the leading "error " marker: "error no view" gives "no view", and a bare
            // "error" gives "error".
            answer.error = reply.size() > 6 ? reply.substr(6) : "error";
            return answer;
        }
    }
    answer.error = "no answer to \"" + command + "\"";
    return answer;
}

std::string AppProcess::screenText() {
    auto answer = send("dump", 10);
    std::string text;
    for (const auto& line : answer.lines) text += line + "\n";
    // Alert lines are added only when the "alert" command answers ok, each prefixed "alert: ".
    if (auto alert = send("alert", 10); alert.ok)
        for (const auto& line : alert.lines) text += "alert: " + line + "\n";
    return text;
}

void AppProcess::quit() {
    if (pid_ <= 0) return;
    send("quit");
    int status = 0;
    // The wait has no timeout. Setting `pid_` to -1 afterwards keeps the destructor from killing a
    // process that is already reaped.
    waitpid(pid_, &status, 0);
    pid_ = -1;
}

} // namespace tendril::testing
