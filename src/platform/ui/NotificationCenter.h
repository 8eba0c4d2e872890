#pragma once

#include <any>
#include <cstdint>
#include <functional>
#include <string>
#include <vector>

namespace tendril::platform {

// A notification: a name, the object that sent it (compared by address only) and a payload
// whose type each name documents.
struct Notification {
    std::string name;
    const void* object = nullptr;
    std::any payload;
};

// Names the platform posts.
inline constexpr const char* keyboardWillShowNotification = "KeyboardWillShow";
inline constexpr const char* keyboardDidShowNotification = "KeyboardDidShow";
inline constexpr const char* keyboardWillHideNotification = "KeyboardWillHide";
inline constexpr const char* keyboardDidHideNotification = "KeyboardDidHide";
inline constexpr const char* keyboardWillChangeFrameNotification = "KeyboardWillChangeFrame";
// object: the TextField or TextView whose text changed; no payload.
inline constexpr const char* textFieldTextDidChangeNotification = "TextFieldTextDidChange";
inline constexpr const char* textViewTextDidChangeNotification = "TextViewTextDidChange";
// payload: DeviceOrientation.
inline constexpr const char* deviceOrientationDidChangeNotification = "DeviceOrientationDidChange";

// The main thread's notification centre. Observers are kept by key (usually `this`) and
// must remove themselves before they go; an observer removed during a post is not called.
// Main thread only.
class NotificationCenter {
public:
    using Handler = std::function<void(const Notification&)>;

    static NotificationCenter& defaultCenter();

    // Observes `name` (from `object` only, when not null).
    void addObserver(const void* observer, std::string name, Handler handler, const void* object = nullptr);
    void removeObserver(const void* observer);
    void removeObserver(const void* observer, const std::string& name);
    void post(const Notification& notification);
    void post(std::string name, const void* object = nullptr, std::any payload = {});

private:
    struct Entry {
        std::uint64_t id;
        const void* observer;
        std::string name;
        const void* object;
        Handler handler;
    };
    std::vector<Entry> entries_;
    std::uint64_t nextId_ = 1;
};

} // namespace tendril::platform
