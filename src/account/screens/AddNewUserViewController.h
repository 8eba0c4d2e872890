#pragma once

#include "platform/ui/TextField.h"
#include "platform/ui/TextFieldDelegate.h"
#include "platform/ui/ViewController.h"

#include <memory>
#include <string>

namespace tendril {

// "注册" from the family list: creates an account with the registration form's rules and
// links it to the family; nothing of the new account is kept on this device.
class AddNewUserViewController : public platform::ViewController, private platform::TextFieldDelegate {
public:
    AddNewUserViewController();
    ~AddNewUserViewController() override;
    const char* className() const override { return "AddNewUserViewController"; }

    platform::TextField& tfUserName() { return *tfUserName_; }
    platform::TextField& tfPassword() { return *tfPassword_; }
    platform::TextField& tfConfirmPwd() { return *tfConfirmPwd_; }
    platform::TextField& tfEmail() { return *tfEmail_; }

    // Kept as the registration form keeps it; nothing reads it.
    std::string openId;

    void regist();
    void viewPressed();

protected:
    void loadView() override;
    void viewDidLoad() override;

private:
    void textFieldDidBeginEditing(platform::TextField& field) override;
    void textFieldDidEndEditing(platform::TextField& field) override;
    void slideForm(double offset);

    std::shared_ptr<platform::TextField> tfUserName_;
    std::shared_ptr<platform::TextField> tfPassword_;
    std::shared_ptr<platform::TextField> tfConfirmPwd_;
    std::shared_ptr<platform::TextField> tfEmail_;
    double slide_ = 0;
};

} // namespace tendril
