#pragma once

#include "platform/ui/Button.h"
#include "platform/ui/Control.h"
#include "platform/ui/DatePicker.h"
#include "platform/ui/TextField.h"
#include "platform/ui/TextFieldDelegate.h"
#include "platform/ui/ViewController.h"

#include <memory>
#include <string>

namespace tendril {

// The first screen of a new account: the baby's nickname, birthday and gender, sent to
// the service before the tabs open. Every entered value stays after a failed check or a
// failed call, so the parent corrects and submits again.
class BabyInfoViewController : public platform::ViewController, private platform::TextFieldDelegate {
public:
    BabyInfoViewController();
    const char* className() const override { return "BabyInfoViewController"; }

    void selectGender(platform::Button& button);
    void chooseBirthday();
    void dateButtonPressed(platform::Button& button);
    void backgroundTapped();
    void submit();

    platform::TextField& tfNickname() { return *tfNickname_; }
    platform::Button& btnBirth() { return *btnBirth_; }
    platform::Button& btnMale() { return *btnMale_; }
    platform::Button& btnFemale() { return *btnFemale_; }
    platform::View& dateView() { return *dateView_; }
    platform::DatePicker& datePicker() { return *datePicker_; }
    const std::string& strGender() const { return strGender_; }

protected:
    void loadView() override;
    void viewDidLoad() override;
    void viewWillAppear(bool animated) override;

private:
    void textFieldDidBeginEditing(platform::TextField& field) override;
    bool textFieldShouldReturn(platform::TextField& field) override;
    void hideDatePanel();
    void placeDatePanel();
    void returnFormToPlace();

    std::shared_ptr<platform::TextField> tfNickname_;
    std::shared_ptr<platform::Button> btnBirth_;
    std::shared_ptr<platform::Button> btnMale_;
    std::shared_ptr<platform::Button> btnFemale_;
    std::shared_ptr<platform::View> dateView_;
    std::shared_ptr<platform::DatePicker> datePicker_;
    std::string strGender_ = "male";
};

} // namespace tendril
