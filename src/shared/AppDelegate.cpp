/*
 * Holds the shared delegate pointer in a function-local static; SharedScope swaps a delegate in
 * and back, and the base returnToSignIn pushes a sign-in that waits for the user.
 */
#include "shared/AppDelegate.h"

#include "shared/OpenScreen.h"
#include "shared/routes/AccountRoutes.h"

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

// Puts back the pointer this scope replaced, so nested scopes must end in reverse order of
// creation to leave the right delegate installed.
AppDelegate::SharedScope::~SharedScope() { sharedSlot() = previous_; }

void AppDelegate::returnToSignIn(platform::ViewController& from) {
    pushScreen(from, LoginRoute{"changeUser"});
}

} // namespace tendril
