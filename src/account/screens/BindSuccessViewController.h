#pragma once

#include "platform/ui/AlertView.h"
#include "platform/ui/Label.h"
#include "platform/ui/ViewController.h"

#include <memory>
#include <string>

namespace tendril {

// "手机号码验证": the bound number, with matching the phone's contacts (the phone book is
// uploaded, then the contacts screen opens) and unbinding. "返回" leads back past the
// binding screens to where the binding started (the own account or the invitations).
class BindSuccessViewController : public platform::ViewController, private platform::AlertViewDelegate {
public:
    explicit BindSuccessViewController(std::string mobile);
    ~BindSuccessViewController() override;
    const char* className() const override { return "BindSuccessViewController"; }

    const std::string& mobile() const { return mobile_; }
    platform::Label& lblMobile() { return *lblMobile_; }

    void pressBack();
    void goContacts();
    void cancleBindMobile();

protected:
    void loadView() override;
    void viewDidLoad() override;

private:
    void uploadContacts();
    void unbind();
    void alertViewClickedButtonAtIndex(platform::AlertView& alert, int index) override;

    std::string mobile_;
    std::shared_ptr<platform::Label> lblMobile_;
    std::shared_ptr<platform::AlertView> contactsAlert_;
    std::shared_ptr<platform::AlertView> unbindAlert_;
};

} // namespace tendril
