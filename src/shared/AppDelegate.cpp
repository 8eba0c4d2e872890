#include "shared/AppDelegate.h"

namespace tendril {

namespace {
AppDelegate*& sharedSlot() {
    static AppDelegate* delegate = nullptr;
    return delegate;
}
} // namespace

AppDelegate* AppDelegate::shared() { return sharedSlot(); }

AppDelegate::SharedScope::SharedScope(AppDelegate& delegate) : previous_(sharedSlot()) {
    sharedSlot() = &delegate;
}

AppDelegate::SharedScope::~SharedScope() { sharedSlot() = previous_; }

} // namespace tendril
