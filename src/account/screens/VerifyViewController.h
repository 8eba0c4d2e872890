#pragma once

#include "platform/ui/Button.h"
#include "platform/ui/TextField.h"
#include "platform/ui/TextFieldDelegate.h"
#include "platform/ui/ViewController.h"

#include <memory>
#include <string>

namespace tendril {

// "手机通讯录匹配": the number to bind, a code sent to it by SMS, and the check of the code
// the user types. `verifyFlg` "fastVerify" asks for a code as soon as the screen opens;
// "initVerify" waits for the number. The send-code button rests 30 seconds after a code
// went out.
class VerifyViewController : public platform::ViewController, private platform::TextFieldDelegate {
public:
    static constexpr int sendCodeTag = 101;
    static constexpr double resendDelay = 30;

    VerifyViewController(std::string mobile, std::string verifyFlg);
    ~VerifyViewController() override;
    const char* className() const override { return "VerifyViewController"; }

    platform::TextField& inputNumberField() { return *inputNumberField_; }
    platform::TextField& inputverifyNumber() { return *inputverifyNumber_; }
    platform::View& verifyView() { return *verifyView_; }
    platform::Button& sendCodeButton() { return *sendCodeButton_; }
    platform::Button& nextButton() { return *nextButton_; }

    // Sends a code to the number typed; answers the reply's code (1 on success).
    long long sendIdentifyingCode();
    // The send-code button: a code, then the code panel.
    void getVerifyView();
    // The next button: checks the typed code and binds the number.
    void goBind();

protected:
    void loadView() override;
    void viewDidLoad() override;

private:
    bool textFieldShouldChangeCharacters(platform::TextField& field, platform::TextRange range,
                                         const std::string& replacement) override;
    void textFieldDidBeginEditing(platform::TextField& field) override;
    void textFieldDidEndEditing(platform::TextField& field) override;

    std::string mobile_;
    std::string verifyFlg_;
    std::shared_ptr<platform::TextField> inputNumberField_;
    std::shared_ptr<platform::TextField> inputverifyNumber_;
    std::shared_ptr<platform::View> verifyView_;
    std::shared_ptr<platform::Button> sendCodeButton_;
    std::shared_ptr<platform::Button> nextButton_;
};

} // namespace tendril
