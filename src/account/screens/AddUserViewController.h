#pragma once

#include "platform/ui/TextField.h"
#include "platform/ui/ViewController.h"

#include <memory>

namespace tendril {

// "添加账号": links an existing account to the family. The account is checked by signing in
// with it (nothing of that sign-in is kept), then linked; a fresh family list follows.
class AddUserViewController : public platform::ViewController {
public:
    AddUserViewController();
    const char* className() const override { return "AddUserViewController"; }

    platform::TextField& tfUserName() { return *tfUserName_; }
    platform::TextField& tfPassword() { return *tfPassword_; }

    void login();
    void goRegister();

protected:
    void loadView() override;
    void viewDidLoad() override;

private:
    std::shared_ptr<platform::TextField> tfUserName_;
    std::shared_ptr<platform::TextField> tfPassword_;
};

} // namespace tendril
