#pragma once

#include "net/ServiceCall.h"
#include "platform/ui/ViewController.h"

#include <string>

namespace tendril {

// Shows the shared failure alert for a call that did not succeed: no title, the reply's
// message (or the table's ERR_FAILED text), one "确定" button, tagged with the reply's code.
// Dismissing an alert tagged with the expired-login code takes the screen back to a new
// sign-in: the login screen, waiting for the user, is pushed onto the screen's stack
// without animation and the screen's own view is removed.
//
// `checkNotFound` is for the calls that look at the HTTP status first: a 404 shows the
// ERR_FAILED text whatever the reply says.
void showFailureAlert(platform::ViewController& screen, const ServiceReply& reply,
                      bool checkNotFound = false);

// A plain alert with one "确定" button and no title, for the screens' fixed texts.
void showMessageAlert(const std::string& message);

// What dismissing an expired-login alert does; exposed for screens that show their own
// alert with that tag.
void returnToNewSignIn(platform::ViewController& screen);

} // namespace tendril
