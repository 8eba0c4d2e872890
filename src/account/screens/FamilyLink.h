#pragma once

#include "platform/ui/ViewController.h"

#include <string>

namespace tendril {

// Links the account `username` / `password` to the signed-in account's family
// (`URL_ADDFAMILYUSER`), shows the failure alert when the service refuses, and pushes a
// fresh family list either way, as both ways of adding an account end.
void linkFamilyAccount(platform::ViewController& from, const std::string& username,
                       const std::string& password);

} // namespace tendril
