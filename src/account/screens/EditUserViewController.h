#pragma once

#include "account/AvatarChooser.h"
#include "browse/AsyncImageView.h"
#include "platform/ui/Button.h"
#include "platform/ui/Label.h"
#include "platform/ui/TextField.h"
#include "platform/ui/ViewController.h"

#include <filesystem>
#include <memory>
#include <optional>
#include <string>

namespace tendril {

// The signed-in account's own page under "家庭账号管理": avatar, user name, the mobile
// number with its binding state (which leads to binding or to the bound number) and the
// e-mail address. "保存" sends the avatar and e-mail.
class EditUserViewController : public platform::ViewController {
public:
    EditUserViewController();
    const char* className() const override { return "EditUserViewController"; }

    AsyncImageView& headImg() { return *headImg_; }
    platform::Label& lblUsername() { return *lblUsername_; }
    platform::Label& lblMobile() { return *lblMobile_; }
    platform::Label& lblStatus() { return *lblStatus_; }
    platform::TextField& lblEmail() { return *lblEmail_; }
    const std::optional<std::string>& editPhotoname() const { return editPhotoname_; }

    void goBind();
    void headImgClick();
    void updateInfo();
    // A picture picked as the new avatar.
    void useAvatar(const platform::Image& picture);

protected:
    void loadView() override;
    void viewDidLoad() override;
    void viewWillAppear(bool animated) override;

private:
    void readValues();
    void showValues();

    std::shared_ptr<AsyncImageView> headImg_;
    std::shared_ptr<platform::Label> lblUsername_;
    std::shared_ptr<platform::Label> lblMobile_;
    std::shared_ptr<platform::Label> lblStatus_;
    std::shared_ptr<platform::TextField> lblEmail_;
    std::unique_ptr<AvatarChooser> avatarChooser_;

    std::string username_;
    std::string mobile_;
    int status_ = 0;
    std::string email_;
    std::string photoname_;
    std::string shownPhoto_;
    std::optional<std::string> editPhotoname_;
    std::optional<std::filesystem::path> editPhotoFile_;
};

} // namespace tendril
