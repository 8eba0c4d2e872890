#pragma once

#include <string>

namespace tendril::platform {

// What the running machine says about itself, standing in for the phone's device record.
// Values are read once from the system (DMI product name, uname, the locale environment).
// Any thread may call these.
class DeviceInfo {
public:
    static const DeviceInfo& current();

    const std::string& name() const { return name_; }                   // the host name
    const std::string& model() const { return model_; }                 // e.g. "ThinkPad X1 Carbon"
    const std::string& systemName() const { return systemName_; }       // "Linux"
    const std::string& systemVersion() const { return systemVersion_; } // e.g. "6.1.0"
    const std::string& localeIdentifier() const { return locale_; }     // e.g. "zh_CN"
    // The window is phone-sized, so screens that ask for the device kind see a phone.
    bool isPhone() const { return true; }

    // The leading "major.minor" of the system version as a number (6.1 for "6.1.0-13").
    double systemVersionNumber() const;

    // Builds a record from explicit values (tests, and the reader below).
    DeviceInfo(std::string name, std::string model, std::string systemName, std::string systemVersion,
               std::string locale);

private:
    static DeviceInfo readFromSystem();

    std::string name_;
    std::string model_;
    std::string systemName_;
    std::string systemVersion_;
    std::string locale_;
};

} // namespace tendril::platform
