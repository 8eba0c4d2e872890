#pragma once

#include "platform/ui/AlertView.h"
#include "platform/ui/Button.h"
#include "platform/ui/Label.h"
#include "platform/ui/ViewController.h"

#include <memory>
#include <string>
#include <vector>

namespace tendril {

// "绑定手机号码": the binding state, asked from the service each time the screen shows.
// Without a number it offers a binding; with one it shows it and offers to verify it now
// or delete it.
class BindMobileViewController : public platform::ViewController, private platform::AlertViewDelegate {
public:
    static constexpr int bindTag = 1;
    static constexpr int verifyTag = 2;
    static constexpr int deleteTag = 3;

    // The number and the state (decimal text) the opener knew.
    BindMobileViewController(std::string telNumber = "", std::string status = "0");
    ~BindMobileViewController() override;
    const char* className() const override { return "BindMobileViewController"; }

    const std::string& telNumber() const { return telNumber_; }
    const std::string& status() const { return status_; }
    platform::Label* lbltelnumber() const { return lbltelnumber_.get(); }
    platform::Label* lblstatus() const { return lblstatus_.get(); }

    // The buttons' action, by tag.
    void buttonPressed(int tag);

protected:
    void viewDidLoad() override;
    void viewWillAppear(bool animated) override;

private:
    void readStatus();
    void rebuildControls();
    void deleteNumber();
    std::shared_ptr<platform::Button> makeButton(platform::Rect frame, const std::string& title, int tag,
                                                 bool primary);
    void alertViewClickedButtonAtIndex(platform::AlertView& alert, int index) override;

    std::string telNumber_;
    std::string status_;
    std::shared_ptr<platform::Label> lbltelnumber_;
    std::shared_ptr<platform::Label> lblstatus_;
    std::shared_ptr<platform::Button> verifyButton_;
    std::shared_ptr<platform::Button> delButton_;
    std::shared_ptr<platform::Button> bindMobileButton_;
    std::shared_ptr<platform::AlertView> deleteAlert_;
};

} // namespace tendril
