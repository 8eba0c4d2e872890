/*
 * Reads what the machine says about itself and caches it for the life of the process. current()
 * builds the record once through readFromSystem, which takes the host, kernel name, release and
 * architecture from uname, the model from the first line of the DMI product name, and the locale
 * from the environment. systemVersionNumber then turns the stored release string into a number
 * that can be compared.
 */
#include "platform/device/DeviceInfo.h"

#include "platform/foundation/Files.h"

#include <sys/utsname.h>

#include <cstdlib>

namespace tendril::platform {
namespace {

// Cuts at the first CR or LF, or keeps the whole text when there is neither, then drops trailing
// spaces only: "ThinkPad X1  \n" gives "ThinkPad X1".
std::string firstLine(const std::string& text) {
    auto end = text.find_first_of("\r\n");
    std::string line = text.substr(0, end);
    while (!line.empty() && line.back() == ' ') line.pop_back();
    return line;
}

// LC_ALL beats LC_MESSAGES, which beats LANG, and the first non-empty one decides. "C" or "POSIX"
// maps to en_US instead of falling through to the next variable, and en_US is also the answer when
// none is set.
std::string localeFromEnvironment() {
    for (const char* name : {"LC_ALL", "LC_MESSAGES", "LANG"}) {
        const char* value = std::getenv(name);
        if (value == nullptr || *value == '\0') continue;
        std::string locale(value);
        // "zh_CN.UTF-8@variant" → "zh_CN".
        locale = locale.substr(0, locale.find_first_of(".@"));
        if (locale == "C" || locale == "POSIX") return "en_US";
        return locale;
    }
    return "en_US";
}

} // namespace

DeviceInfo::DeviceInfo(std::string name, std::string model, std::string systemName, std::string systemVersion,
                       std::string locale)
    : name_(std::move(name)), model_(std::move(model)), systemName_(std::move(systemName)),
      systemVersion_(std::move(systemVersion)), locale_(std::move(locale)) {}

const DeviceInfo& DeviceInfo::current() {
    // A function-local static is initialised exactly once, even when threads race to the first
    // call. The system is never read again, so later changes to the locale or host name do not
    // show up.
    static const DeviceInfo info = readFromSystem();
    return info;
}

DeviceInfo DeviceInfo::readFromSystem() {
    utsname system{};
    // These are the values kept when uname fails: host "localhost", kernel "Linux", and an empty
    // release and machine.
    std::string host = "localhost", kernel = "Linux", release, machine;
    if (uname(&system) == 0) {
        host = system.nodename;
        kernel = system.sysname;
        release = system.release;
        machine = system.machine;
    }
    std::string model;
    if (auto product = files::readFile("/sys/devices/virtual/dmi/id/product_name"))
        model = firstLine(*product);
    // Virtual machines and containers often report nothing useful; the architecture is honest.
    if (model.empty() || model == "To be filled by O.E.M.")
        model = machine.empty() ? "PC" : "PC (" + machine + ")";
    return DeviceInfo(host, model, kernel, release, localeFromEnvironment());
}

double DeviceInfo::systemVersionNumber() const {
    // Only digits and the first dot count: "6.1.0-13-amd64" reads 6.1.
    std::string number;
    // A dot is taken only once and only after at least one digit, and any other character ends the
    // scan. "6.1.0-13" gives "6.1", while ".5" stops at the first character and yields 0.0.
    bool dot = false;
    for (char c : systemVersion_) {
        if (c >= '0' && c <= '9') {
            number.push_back(c);
        } else if (c == '.' && !dot && !number.empty()) {
            number.push_back(c);
            dot = true;
        } else {
            break;
        }
    }
    return number.empty() ? 0.0 : std::strtod(number.c_str(), nullptr);
}

} // namespace tendril::platform
