#pragma once

#include "platform/ui/Button.h"
#include "platform/ui/Label.h"
#include "platform/ui/TextField.h"
#include "platform/ui/ViewController.h"

#include <memory>
#include <string>

namespace tendril {

// Completes a first QQ sign-in ("QQ授权成功"): the QQ identity gets a new account, named in
// `tfUserName` (checked with URL_CHECKUSERNAME, which suggests free names when it is
// taken) and made by URL_REGISTERBYQQ, or is bound to an existing account with its name
// and password (URL_BINDACCOUNTBYQQ). Only a yes from the service writes the login state;
// then the baby-profile entry or the tabs follow. A failure leaves the screen as it was.
class LoginByQQViewController : public platform::ViewController {
public:
    // The tab tags: make a new account, or bind an existing one.
    static constexpr int registTag = 0;
    static constexpr int bindTag = 1;
    // The suggestion rows' radio buttons.
    static constexpr int recommend1Tag = 98;
    static constexpr int recommend2Tag = 99;

    LoginByQQViewController(std::string openId, std::string nickname, std::string accessToken,
                            std::string avatar);
    const char* className() const override { return "LoginByQQViewController"; }

    const std::string& openId() const { return openId_; }
    const std::string& nickname() const { return nickname_; }
    const std::string& avatar() const { return avatar_; }
    // 0 new account, 1 bind.
    int kbnLogin() const { return kbnLogin_; }

    // The "确定" button and the return key.
    void login();
    // " 返回": asks before leaving.
    void goBack();
    void selectRegistOrBind(int tag);
    // Answers whether the trimmed name is free; a taken one shows the suggestions (and,
    // with `showAlert`, the service's message).
    bool checkUserName(bool showAlert);
    void selectRecommend(int tag);

    platform::TextField& tfUserName() { return *tfUserName_; }
    platform::TextField& tfBindUserName() { return *tfBindUserName_; }
    platform::TextField& tfBindPassword() { return *tfBindPassword_; }
    platform::Button& btnRegist() { return *btnRegist_; }
    platform::Button& btnBind() { return *btnBind_; }
    platform::View& viewRegist() { return *viewRegist_; }
    platform::View& viewRecommend() { return *viewRecommend_; }
    platform::View& viewBind() { return *viewBind_; }
    platform::Label& lblRecommend1() { return *lblRecommend1_; }
    platform::Label& lblRecommend2() { return *lblRecommend2_; }

protected:
    void loadView() override;
    void viewDidLoad() override;
    void viewDidAppear(bool animated) override;

private:
    // The views, in LoginByQQLayout.cpp.
    void buildNavigationButtons();
    void buildTabs();
    void buildRegistPanel();
    void buildBindPanel();
    std::shared_ptr<platform::Button> makeRecommendRow(double y, int tag,
                                                       std::shared_ptr<platform::Label>& label);

    void showRecommendations(const std::string& recommend);
    void regist();
    void bind();
    void endEditing();

    std::string openId_;
    std::string nickname_;
    std::string accessToken_;
    std::string avatar_;
    int kbnLogin_ = registTag;
    bool checkedOnOpening_ = false;

    std::shared_ptr<platform::Button> btnRegist_;
    std::shared_ptr<platform::Button> btnBind_;
    std::shared_ptr<platform::View> viewRegist_;
    std::shared_ptr<platform::View> viewRecommend_;
    std::shared_ptr<platform::View> viewBind_;
    std::shared_ptr<platform::TextField> tfUserName_;
    std::shared_ptr<platform::TextField> tfBindUserName_;
    std::shared_ptr<platform::TextField> tfBindPassword_;
    std::shared_ptr<platform::Button> btnRecommend1_;
    std::shared_ptr<platform::Button> btnRecommend2_;
    std::shared_ptr<platform::Label> lblRecommend1_;
    std::shared_ptr<platform::Label> lblRecommend2_;
};

} // namespace tendril
