#pragma once

#include "model/MaybeText.h"

namespace tendril {

// The signed-in account, also one row of the family-account list. The password travels in
// the record for the sign-in that just happened; the local store never keeps it.
struct LoginInfo {
    MaybeText sid;
    MaybeText userid;
    MaybeText username;
    MaybeText password;
    MaybeText avater;
    MaybeText email;
    MaybeText albumEncryption;
    MaybeText mobile;
    MaybeText status;
    MaybeText babyid;
    MaybeText isowner;

    bool operator==(const LoginInfo&) const = default;
};

} // namespace tendril
