#pragma once

#include "account/qq/QQOAuth.h"
#include "platform/ui/ViewController.h"

#include <memory>
#include <string>
#include <vector>

namespace tendril {

// The sign-in screen's side of QQ sign-in: it owns the QQ client (for as long as the
// screen lives), runs the authorisation in the embedded dialog, fetches the QQ profile and
// signs in with URL_LOGINBYQQ. An identity bound to no account goes on to the completion
// screen (LoginByQQRoute); every failure ends in its alert and leaves the login state as it
// was.
class QQSignIn : public QQSessionDelegate {
public:
    explicit QQSignIn(platform::ViewController& screen);

    // The QQ button.
    void loginWithQQ();
    QQOAuth& client() { return *qqOAuth_; }
    const std::vector<std::string>& permissions() const { return permissions_; }

    void qqDidLogin() override;
    void qqDidNotLogin(bool cancelled) override;
    void qqDidNotNetWork() override;
    void getUserInfoResponse(const QQApiResponse& response) override;

private:
    platform::ViewController& screen_;
    std::unique_ptr<QQOAuth> qqOAuth_;
    std::vector<std::string> permissions_{"get_user_info"};
};

} // namespace tendril
