#pragma once

#include "platform/ui/TextField.h"
#include "platform/ui/TextFieldDelegate.h"
#include "platform/ui/ViewController.h"

#include <memory>
#include <string>

namespace tendril {

// Creates an account. Inputs are checked in a fixed order before anything is sent; after
// a successful registration the baby-profile entry follows.
class RegisterViewController : public platform::ViewController, private platform::TextFieldDelegate {
public:
    RegisterViewController();
    const char* className() const override { return "RegisterViewController"; }

    void regist();
    void viewPressed();

    platform::TextField& tfUserName() { return *tfUserName_; }
    platform::TextField& tfPassword() { return *tfPassword_; }
    platform::TextField& tfConfirmPwd() { return *tfConfirmPwd_; }
    platform::TextField& tfEmail() { return *tfEmail_; }

    // Kept for the QQ sign-up, which no operation here reads.
    std::string openId;

protected:
    void loadView() override;
    void viewDidLoad() override;

private:
    void textFieldDidBeginEditing(platform::TextField& field) override;
    void textFieldDidEndEditing(platform::TextField& field) override;
    void slideForm(double y);

    std::shared_ptr<platform::TextField> tfUserName_;
    std::shared_ptr<platform::TextField> tfPassword_;
    std::shared_ptr<platform::TextField> tfConfirmPwd_;
    std::shared_ptr<platform::TextField> tfEmail_;
};

} // namespace tendril
