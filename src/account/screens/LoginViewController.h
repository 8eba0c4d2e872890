#pragma once

#include "net/ServiceCall.h"
#include "platform/ui/Control.h"
#include "platform/ui/TextField.h"
#include "platform/ui/ViewController.h"

#include <memory>
#include <string>

namespace tendril {

class QQSignIn;

// The entry to the app: signs in with user name and password, leads to registration,
// and signs a returning user in again by itself (or, offline, opens the tabs on the
// cached data). Opened with `loginFlg` "changeUser" after an expired login or to change
// account, it only waits for the user.
class LoginViewController : public platform::ViewController {
public:
    explicit LoginViewController(std::string loginFlg = "");
    ~LoginViewController() override;
    const char* className() const override { return "LoginViewController"; }

    const std::string& loginFlg() const { return loginFlg_; }

    void login();
    void goRegister();
    // Sign-in through QQ: the authorisation dialog, then the service.
    void loginWithQQ();
    void viewPressed();

    platform::TextField& tfUserName() { return *tfUserName_; }
    platform::TextField& tfPassword() { return *tfPassword_; }

protected:
    void loadView() override;
    void viewDidLoad() override;
    void viewWillAppear(bool animated) override;
    void viewDidAppear(bool animated) override;

private:
    void signInAgainOnFirstAppearance();
    void openRootTabs(bool animated);
    void loginSucceeded(const ServiceReply& reply, const std::string& userName, const std::string& password);

    std::string loginFlg_;
    std::shared_ptr<platform::TextField> tfUserName_;
    std::shared_ptr<platform::TextField> tfPassword_;
    bool appearedOnce_ = false;
    std::unique_ptr<QQSignIn> qqSignIn_;
};

} // namespace tendril
