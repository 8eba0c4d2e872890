/*
 * Keeps observer entries in a vector in the order they were added, each with its own id. post
 * calls the matching entries in that order.
 */
#include "platform/ui/NotificationCenter.h"

#include <algorithm>

namespace tendril::platform {

NotificationCenter& NotificationCenter::defaultCenter() {
    static NotificationCenter center;
    return center;
}

void NotificationCenter::addObserver(const void* observer, std::string name, Handler handler,
                                     const void* object) {
    // Adding the same observer and name twice makes two entries, so the handler runs twice per
    // post.
    entries_.push_back({nextId_++, observer, std::move(name), object, std::move(handler)});
}

void NotificationCenter::removeObserver(const void* observer) {
    std::erase_if(entries_, [&](const Entry& e) { return e.observer == observer; });
}

void NotificationCenter::removeObserver(const void* observer, const std::string& name) {
    std::erase_if(entries_, [&](const Entry& e) { return e.observer == observer && e.name == name; });
}

void NotificationCenter::post(const Notification& notification) {
    // Matching ids are gathered first, and each is looked up again just before its call. Handlers
    // added during a post miss it, and handlers removed during it are skipped.
    std::vector<std::uint64_t> ids;
    for (const auto& e : entries_)
        if (e.name == notification.name && (!e.object || e.object == notification.object))
            ids.push_back(e.id);
    for (auto id : ids) {
        auto it = std::find_if(entries_.begin(), entries_.end(), [id](const Entry& e) { return e.id == id; });
        if (it == entries_.end()) continue;
        // Copied because a handler that removes observers may erase the entry it was called from.
        Handler handler = it->handler;
        handler(notification);
    }
}

void NotificationCenter::post(std::string name, const void* object, std::any payload) {
    post(Notification{std::move(name), object, std::move(payload)});
}

} // namespace tendril::platform
