#pragma once

#include "platform/foundation/Date.h"

#include <filesystem>
#include <functional>
#include <mutex>
#include <string>
#include <string_view>
#include <vector>

namespace tendril::platform {

// The phone's system sheets (message composer, call confirmation, opening an address in
// another app), standing in honestly: every request is recorded, shown as a sheet by the
// window when one is installed, and appended to "SystemSheets.log" in the app's Library
// (mode 0600: it holds phone numbers). Nothing is really sent or dialled. A web address is
// also handed to the desktop's browser (xdg-open, no shell) when a desktop is present and
// no test runs; other schemes are never launched.
//
// Call from the main thread. Completion callbacks run on the main run loop, later, as the
// phone's composer reports when it closes.
enum class SheetKind { Message, PhoneCall, OpenAddress };
enum class SheetResult { Sent, Cancelled, Failed };

struct SheetRequest {
    SheetKind kind = SheetKind::OpenAddress;
    std::vector<std::string> recipients; // Message
    std::string body;                    // Message
    std::string address;                 // PhoneCall: the number; OpenAddress: the URL
    bool confirm = false;                // PhoneCall: ask first ("telprompt")
};

struct SheetRecord {
    SheetRequest request;
    SheetResult result = SheetResult::Sent;
    Date when;
};

class SystemSheets {
public:
    using Finish = std::function<void(SheetResult)>;
    // Shows the sheet for `request` and calls `finish` once the person closes it.
    using Presenter = std::function<void(const SheetRequest& request, Finish finish)>;

    static SystemSheets& shared();

    // Without a presenter (headless runs) a sheet is accepted at once: "Sent".
    void setPresenter(Presenter presenter);
    void setLogFile(std::filesystem::path file);

    bool canSendText() const { return true; }
    void composeMessage(std::vector<std::string> recipients, std::string body, Finish onFinish = {});
    // "tel:" / "telprompt:" numbers; `confirm` shows the call confirmation first.
    void call(std::string number, bool confirm);
    // Answers whether an app takes the address: web, mail, "tel", "telprompt" and "sms"
    // addresses are taken (and shown); anything else is recorded and refused.
    bool openURL(std::string_view address);

    std::vector<SheetRecord> records() const;
    void clearRecords();

private:
    SystemSheets() = default;
    void present(SheetRequest request, Finish onFinish);
    void record(const SheetRequest& request, SheetResult result);

    mutable std::mutex mutex_;
    Presenter presenter_;
    std::filesystem::path logFile_;
    std::vector<SheetRecord> records_;
};

// True when a graphical desktop is present ($DISPLAY or $WAYLAND_DISPLAY).
bool hasDesktop();

} // namespace tendril::platform
