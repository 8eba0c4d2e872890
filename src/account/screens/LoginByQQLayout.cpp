// The views of the QQ completion screen: bar buttons, the two tabs and the two panels.
#include "account/screens/LoginByQQViewController.h"

#include "platform/ui/NavigationItem.h"
#include "shared/FormControls.h"

namespace tendril {

using namespace tendril::platform;

namespace {
// Both panels start at y 64, below the tabs, which span y 16 to 52.
constexpr double panelTop = 64;
} // namespace

void LoginByQQViewController::buildNavigationButtons() {
    // A custom button with a leading space in its title, drawn from the btn01 pictures; it calls
    // goBack.
    auto back = std::make_shared<Button>(Rect{0, 0, 50, 31});
    back->setTitle(" 返回");
    back->setTitleColor(Color::white());
    back->titleLabel().setFont(Font::systemFont(13));
    back->setBackgroundImageNamed("btn01.png");
    back->setBackgroundImageNamed("btn01_h.png", ControlState::Highlighted);
    back->setBackgroundColor(Color::clear());
    back->onTap = [this] { goBack(); };
    navigationItem().setLeftBarButtonItem(std::make_shared<BarButtonItem>(back));

    auto confirm = form::makeBarButton("确定");
    confirm->onTap = [this] { login(); };
    navigationItem().setRightBarButtonItem(std::make_shared<BarButtonItem>(confirm));
}

void LoginByQQViewController::buildTabs() {
    // Two 140-wide tabs side by side, covering x 20 to 160 and 160 to 300.
    btnRegist_ = std::make_shared<Button>(Rect{20, 16, 140, 36});
    btnRegist_->setTag(registTag);
    btnRegist_->setBackgroundImageNamed("bb_tab_1.png");
    btnBind_ = std::make_shared<Button>(Rect{160, 16, 140, 36});
    btnBind_->setTag(bindTag);
    btnBind_->setBackgroundImageNamed("bb_tab_2.png");
    // Both tabs are added to view(), so this needs the view to exist.
    for (const auto& tab : {btnRegist_, btnBind_}) {
        tab->setBackgroundColor(Color::clear());
        // Highlight dimming is turned off, so the tab pictures show exactly as set.
        tab->setAdjustsImageWhenHighlighted(false);
        int tag = tab->tag();
        // The tag is copied into the closure, so each tab passes its own tag to
        // selectRegistOrBind.
        tab->onTap = [this, tag] { selectRegistOrBind(tag); };
        view()->addSubview(tab);
    }
}

// Also hands back the row's name label through the label argument for later filling.
std::shared_ptr<Button> LoginByQQViewController::makeRecommendRow(double y, int tag,
                                                                  std::shared_ptr<Label>& label) {
    // The whole row answers a tap; the radio sits at its left, the name beside it.
    auto row = std::make_shared<Button>(Rect{30, y, 260, 30});
    row->setTag(tag);
    row->setImageNamed("radio0.png");
    // A picture known only by name fills the content area: keep that to the 16-point radio.
    row->setContentEdgeInsets({7, 0, 7, 244});
    row->setBackgroundColor(Color::clear());
    row->setAdjustsImageWhenHighlighted(false);
    row->onTap = [this, tag] { selectRecommend(tag); };
    // Starts at x 26, 10 points past the radio, and takes the remaining 234 points of the row.
    label = std::make_shared<Label>(Rect{26, 0, 234, 30});
    label->setFont(Font::systemFont(15));
    label->setTextColor(Color::rgb(60, 50, 48));
    label->setBackgroundColor(Color::clear());
    row->addSubview(label);
    return row;
}

void LoginByQQViewController::buildRegistPanel() {
    viewRegist_ = std::make_shared<View>(Rect{0, panelTop, 320, 200});
    viewRegist_->setBackgroundColor(Color::clear());
    viewRegist_->addSubview(form::makeCaption({30, 0, 260, 20}, "为QQ账号起一个用户名（6－16个字符）"));
    tfUserName_ = form::makeInput({30, 24, 260, 40}, "用户名");
    tfUserName_->setReturnKeyType(ReturnKeyType::Done);
    // Done on the username submits straight away, as the bar button "确定" does.
    tfUserName_->onReturn = [this] { login(); };
    viewRegist_->addSubview(tfUserName_);

    // Sits at y 74 inside the panel, just below the username field, which ends at 64.
    viewRecommend_ = std::make_shared<View>(Rect{0, 74, 320, 100});
    viewRecommend_->setBackgroundColor(Color::clear());
    viewRecommend_->addSubview(form::makeCaption({30, 0, 260, 20}, "可以选用下面的用户名："));
    // The two rows sit at y 24 and 58, 34 points apart.
    btnRecommend1_ = makeRecommendRow(24, recommend1Tag, lblRecommend1_);
    btnRecommend2_ = makeRecommendRow(58, recommend2Tag, lblRecommend2_);
    viewRecommend_->addSubview(btnRecommend1_);
    viewRecommend_->addSubview(btnRecommend2_);
    // The suggestions stay hidden when built; only the registration panel itself starts visible.
    viewRecommend_->setHidden(true);
    viewRegist_->addSubview(viewRecommend_);
    view()->addSubview(viewRegist_);
}

void LoginByQQViewController::buildBindPanel() {
    viewBind_ = std::make_shared<View>(Rect{0, panelTop, 320, 200});
    viewBind_->setBackgroundColor(Color::clear());
    viewBind_->addSubview(form::makeCaption({30, 0, 260, 20}, "绑定后可以用QQ登录已有的账号"));
    tfBindUserName_ = form::makeInput({30, 24, 260, 40}, "用户名");
    tfBindPassword_ = form::makeInput({30, 74, 260, 40}, "密码");
    tfBindPassword_->setSecureTextEntry(true);
    tfBindPassword_->setReturnKeyType(ReturnKeyType::Done);
    // Return on the user name moves on to the password; Done on the password submits.
    tfBindUserName_->onReturn = [this] { tfBindPassword_->becomeFirstResponder(); };
    tfBindPassword_->onReturn = [this] { login(); };
    viewBind_->addSubview(tfBindUserName_);
    viewBind_->addSubview(tfBindPassword_);
    // Starts hidden, which leaves the registration panel, built at the same place, on show.
    viewBind_->setHidden(true);
    view()->addSubview(viewBind_);
}

} // namespace tendril
