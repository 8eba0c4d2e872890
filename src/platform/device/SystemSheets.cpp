/*
 * Turns message, call and address requests into system sheets and keeps a record of how each one
 * closed. openURL sorts an address by its scheme into a call, a message or an open-address sheet,
 * and an unknown scheme gets a Failed record with no sheet. present hands the request to the
 * installed presenter, or finishes it at once as Sent when none is set. Each finish goes through
 * record, which adds to the in-memory list and appends one line to the log file; the caller's
 * callback is then posted to the main run loop. The presenter, log file and records share one
 * mutex.
 */
#include "platform/device/SystemSheets.h"

#include "platform/foundation/AppHome.h"
#include "platform/foundation/Files.h"
#include "platform/foundation/Log.h"
#include "platform/foundation/RunLoop.h"

#include <fcntl.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <cstdlib>

extern char** environ;

namespace tendril::platform {
namespace {

std::string lowerScheme(std::string_view address) {
    auto colon = address.find(':');
    if (colon == std::string_view::npos) return "";
    std::string scheme(address.substr(0, colon));
    std::transform(scheme.begin(), scheme.end(), scheme.begin(),
                   [](unsigned char c) { return std::tolower(c); });
    return scheme;
}

std::string afterScheme(std::string_view address) {
    auto colon = address.find(':');
    std::string_view rest = address.substr(colon + 1);
    while (rest.substr(0, 1) == "/") rest.remove_prefix(1);
    return std::string(rest);
}

const char* kindName(SheetKind kind) {
    switch (kind) {
    case SheetKind::Message: return "message";
    case SheetKind::PhoneCall: return "call";
    case SheetKind::OpenAddress: return "open";
    }
    return "?";
}

const char* resultName(SheetResult result) {
    switch (result) {
    case SheetResult::Sent: return "sent";
    case SheetResult::Cancelled: return "cancelled";
    case SheetResult::Failed: return "failed";
    }
    return "?";
}

// Log lines are one per request: line breaks inside a message body are written as "\n".
std::string flattened(std::string_view text) {
    std::string out;
    // Other control characters such as "\r" are dropped; bytes from 0x80 up pass through, so UTF-8
    // text stays whole.
    for (char c : text) {
        if (c == '\n')
            out += "\\n";
        else if (static_cast<unsigned char>(c) >= 0x20 || c == '\t')
            out.push_back(c);
    }
    return out;
}

bool launchBrowser(const std::string& address) {
    const char* test = std::getenv("TENDRIL_TEST");
    // Under a non-empty TENDRIL_TEST, or without a desktop, nothing is launched and the result is
    // false.
    if (!hasDesktop() || (test != nullptr && *test != '\0')) return false;
    // An argument vector, never a shell: the address cannot become a command.
    std::string program = "xdg-open";
    char* argv[] = {program.data(), const_cast<char*>(address.c_str()), nullptr};
    pid_t child = 0;
    if (posix_spawnp(&child, "xdg-open", nullptr, nullptr, argv, environ) != 0) return false;
    // xdg-open hands over to the browser and exits; reap it so no zombie is left.
    int status = 0;
    waitpid(child, &status, 0);
    // Blocks until xdg-open exits; true only for a normal exit with status 0.
    return WIFEXITED(status) && WEXITSTATUS(status) == 0;
}

} // namespace

bool hasDesktop() {
    for (const char* name : {"DISPLAY", "WAYLAND_DISPLAY"}) {
        const char* value = std::getenv(name);
        if (value != nullptr && *value != '\0') return true;
    }
    return false;
}

SystemSheets& SystemSheets::shared() {
    static SystemSheets sheets;
    return sheets;
}

void SystemSheets::setPresenter(Presenter presenter) {
    std::lock_guard lock(mutex_);
    presenter_ = std::move(presenter);
}

void SystemSheets::setLogFile(std::filesystem::path file) {
    std::lock_guard lock(mutex_);
    logFile_ = std::move(file);
}

void SystemSheets::composeMessage(std::vector<std::string> recipients, std::string body, Finish onFinish) {
    SheetRequest request;
    request.kind = SheetKind::Message;
    request.recipients = std::move(recipients);
    request.body = std::move(body);
    present(std::move(request), std::move(onFinish));
}

void SystemSheets::call(std::string number, bool confirm) {
    SheetRequest request;
    request.kind = SheetKind::PhoneCall;
    request.address = std::move(number);
    request.confirm = confirm;
    present(std::move(request), {});
}

bool SystemSheets::openURL(std::string_view address) {
    std::string scheme = lowerScheme(address);
    if (scheme == "tel" || scheme == "telprompt") {
        call(afterScheme(address), scheme == "telprompt");
        return true;
    }
    if (scheme == "sms") {
        std::string number = afterScheme(address);
        // "sms:" with no number opens the composer with no recipients rather than one empty
        // recipient.
        composeMessage(number.empty() ? std::vector<std::string>{} : std::vector<std::string>{number}, "");
        return true;
    }
    SheetRequest request;
    request.kind = SheetKind::OpenAddress;
    request.address = std::string(address);
    bool web = scheme == "http" || scheme == "https";
    // Any other scheme, including an address with no colon, is recorded as Failed without a sheet
    // and refused.
    if (!web && scheme != "mailto") {
        record(request, SheetResult::Failed);
        return false;
    }
    // Passed as a copy because request.address is still needed for the browser; the answer is true
    // whatever the launch returns.
    present(request, {});
    if (web) launchBrowser(request.address);
    return true;
}

void SystemSheets::present(SheetRequest request, Finish onFinish) {
    Presenter presenter;
    {
        std::lock_guard lock(mutex_);
        // Copied under the lock and called outside it, because a presenter that finishes at once
        // reaches record, which takes the same non-recursive mutex.
        presenter = presenter_;
    }
    // The request is captured by value, so the record matches what was shown even after the
    // caller's data is gone.
    auto finish = [this, request, onFinish = std::move(onFinish)](SheetResult result) {
        record(request, result);
        // Posted rather than called, so onFinish runs later on the main loop even when the
        // headless path finishes inside present.
        if (onFinish) RunLoop::main().post([onFinish, result] { onFinish(result); });
    };
    if (presenter)
        presenter(request, std::move(finish));
    else
        finish(SheetResult::Sent);
}

void SystemSheets::record(const SheetRequest& request, SheetResult result) {
    SheetRecord entry{request, result, Date::now()};
    std::filesystem::path file;
    {
        std::lock_guard lock(mutex_);
        records_.push_back(entry);
        // With no log file set, the path is Library/SystemSheets.log of the app home, looked up on
        // every record; this can fix the home at its default root if it was not configured yet.
        file = logFile_.empty() ? AppHome::current().library() / "SystemSheets.log" : logFile_;
    }
    std::string line = std::to_string(static_cast<long long>(entry.when.secondsSince1970)) + " " +
                       kindName(request.kind) + " " + resultName(result);
    // Lines look like "<seconds> message sent to=123,456 body=hi\nthere", or for calls and
    // addresses "<seconds> call sent confirm 123" and "<seconds> call cancelled 123".
    if (request.kind == SheetKind::Message) {
        std::string to;
        // Appended piece by piece: GCC 12's -Wrestrict misreads `"," + text` at -O3.
        for (const auto& recipient : request.recipients) {
            if (!to.empty()) to += ',';
            to += flattened(recipient);
        }
        line += " to=" + to + " body=" + flattened(request.body);
    } else {
        line += std::string(request.confirm ? " confirm" : "") + " " + flattened(request.address);
    }
    line += "\n";
    // The record is already in memory, so records() sees it even when the file cannot be written.
    if (!files::createDirectories(file.parent_path())) return;
    // O_APPEND with one write per line keeps lines whole; O_CLOEXEC keeps the descriptor out of a
    // spawned xdg-open; 0600 applies only when the file is created.
    int fd = ::open(file.c_str(), O_WRONLY | O_CREAT | O_APPEND | O_CLOEXEC, 0600);
    if (fd < 0) {
        logWarning("cannot record a system sheet in ", file.string());
        return;
    }
    ssize_t written = ::write(fd, line.data(), line.size());
    (void)written;
    ::close(fd);
}

std::vector<SheetRecord> SystemSheets::records() const {
    std::lock_guard lock(mutex_);
    return records_;
}

void SystemSheets::clearRecords() {
    std::lock_guard lock(mutex_);
    records_.clear();
}

} // namespace tendril::platform
