#pragma once

#include "platform/foundation/UserDefaults.h"

#include <optional>
#include <string>

namespace tendril {

// The signed-in account as the user defaults keep it: the session pair "sid" / "userid",
// the account values the service answered at sign-in, and the mobile-binding state. This is
// the only place that spells those keys; every call, screen and test goes through it.
//
// A key never written reads as none, which is not the empty text. Setters change memory
// only; synchronize() writes the file (the sign-in, sign-out and binding writes do).
// Safe from any thread, as the user defaults are.
class LoginState {
public:
    explicit LoginState(platform::UserDefaults& defaults = platform::UserDefaults::standard())
        : defaults_(defaults) {}

    using Text = std::optional<std::string>;

    Text sid() const { return read("sid"); }
    Text userid() const { return read("userid"); }
    Text babyid() const { return read("babyid"); }
    Text username() const { return read("username"); }
    // Kept in the keychain, never in the plain preferences file.
    Text password() const { return read("password"); }
    Text email() const { return read("email"); }
    Text photo() const { return read("photo"); }
    Text firstLogin() const { return read("firstLogin"); }
    Text albumEncryption() const { return read("albumEncryption"); }
    Text mobile() const { return read("mobile"); }
    // The binding state: 0 no number, 1 registered but not verified, 2 verified and bound.
    // Readers compare its integer value; none or text that is not a number reads as 0.
    int status() const;

    void setSid(Text value) { write("sid", std::move(value)); }
    void setUserid(Text value) { write("userid", std::move(value)); }
    void setBabyid(Text value) { write("babyid", std::move(value)); }
    void setUsername(Text value) { write("username", std::move(value)); }
    void setPassword(Text value) { write("password", std::move(value)); }
    void setEmail(Text value) { write("email", std::move(value)); }
    void setPhoto(Text value) { write("photo", std::move(value)); }
    void setFirstLogin(Text value) { write("firstLogin", std::move(value)); }
    void setAlbumEncryption(Text value) { write("albumEncryption", std::move(value)); }
    void setMobile(Text value) { write("mobile", std::move(value)); }
    void setStatus(int status) { write("status", std::to_string(status)); }

    // Whether both halves of the session pair are present and not blank.
    bool hasSession() const;

    // Sign-out to change account: forgets the session and the credentials ("sid", "userid",
    // "username", "password") and writes the file. The baby, e-mail, avatar and binding
    // values stay until the next sign-in overwrites them.
    void signOut();
    // Sign-out that also forgets what described the account ("babyid", "email", "photo",
    // "firstLogin", "albumEncryption", "mobile", "status"), for changing to another account:
    // no sign-in writes the binding values, and a registration writes neither baby nor
    // avatar, so keeping them would show the previous account's on the next one's screens.
    void signOutAndForgetAccount();

    bool synchronize() { return defaults_.synchronize(); }

private:
    Text read(const char* key) const { return defaults_.stringForKey(key); }
    void write(const char* key, Text value) { defaults_.setString(key, std::move(value)); }

    platform::UserDefaults& defaults_;
};

// The flags kept next to the login state: shown-once guides.
class UserFlags {
public:
    explicit UserFlags(platform::UserDefaults& defaults = platform::UserDefaults::standard())
        : defaults_(defaults) {}

    // Each flag is tested for presence only: once written, whatever its value, it is set.
    bool firstLaunchGuideShown() const { return has("first_flg"); }
    bool blessGuideShown() const { return has("guide_bless"); }
    bool photoGuideShown() const { return has("guide_photo"); }
    // These write "false" (the guide need not show again) and synchronise.
    void setFirstLaunchGuideShown() { mark("first_flg"); }
    void setBlessGuideShown() { mark("guide_bless"); }
    void setPhotoGuideShown() { mark("guide_photo"); }

private:
    bool has(const char* key) const { return defaults_.stringForKey(key).has_value(); }
    void mark(const char* key) {
        defaults_.setString(key, "false");
        defaults_.synchronize();
    }

    platform::UserDefaults& defaults_;
};

} // namespace tendril
