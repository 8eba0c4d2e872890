/*
 * Shows and manages the mobile number bound to the signed-in account. Each time the screen
 * appears, readStatus asks URL_BINDSTATUS for the status and number, and rebuildControls replaces
 * the buttons and labels to match. Status 0 offers binding; any other status shows the number with
 * verify and delete buttons. Bind and verify push VerifyViewController. Delete asks for
 * confirmation, calls URL_DELETEBINDMOBILE, and clears the number and status in LoginState too.
 */
#include "account/screens/BindMobileViewController.h"

#include "account/MobileNumber.h"
#include "account/screens/BusyCall.h"
#include "account/screens/VerifyViewController.h"
#include "net/LoginState.h"
#include "platform/ui/NavigationController.h"
#include "shared/FailureAlert.h"
#include "shared/FormControls.h"
#include "shared/NaviTitle.h"

#include <charconv>

namespace tendril {

using namespace tendril::platform;

namespace {

// Reads a leading integer. from_chars leaves value at 0 when the text does not start with one, so
// "2" gives 2 while "" or "x" give 0, the unbound state.
int statusValue(const std::string& text) {
    int value = 0;
    std::from_chars(text.data(), text.data() + text.size(), value);
    return value;
}

} // namespace

BindMobileViewController::BindMobileViewController(std::string telNumber, std::string status)
    : telNumber_(std::move(telNumber)), status_(std::move(status)) {
    setTitle("绑定手机号码");
}

BindMobileViewController::~BindMobileViewController() {
    if (deleteAlert_) deleteAlert_->setDelegate(nullptr);
}

void BindMobileViewController::viewDidLoad() {
    view()->setBackgroundColor(form::pageColor());
    setNaviTitle(*this, "绑定手机号码");
    auto intro = form::makeCaption({20, 30, 280, 110},
                                   "绑定手机号码后，可以找到手机通讯录里也在使用Tendril的亲友，"
                                   "他们也能找到你。号码通过短信验证码验证，不会公开。",
                                   14);
    intro->setNumberOfLines(0);
    view()->addSubview(intro);
}

// Reading on every appearance picks up a binding or verification finished on the pushed verify
// screen.
void BindMobileViewController::viewWillAppear(bool) {
    readStatus();
    rebuildControls();
}

void BindMobileViewController::readStatus() {
    ServiceReply reply = callWhileBusy(ServiceCall("URL_BINDSTATUS"));
    if (reply.succeeded()) {
        // Missing fields count as unbound with no number.
        status_ = reply.reply["status"].textOr("0");
        telNumber_ = reply.reply["mobile"].textOr("");
        return;
    }
    showFailureAlert(*this, reply);
    // After a failed read the screen offers binding, as for status 0.
    telNumber_.clear();
    status_ = std::string("0"); // a whole string: GCC 12 -O3 reports a false -Wrestrict for a literal
}

std::shared_ptr<Button> BindMobileViewController::makeButton(Rect frame, const std::string& title, int tag,
                                                             bool primary) {
    auto button = std::make_shared<Button>(frame, ButtonType::Custom);
    button->setTitle(title);
    button->setTag(tag);
    button->titleLabel().setFont(Font::systemFont(15));
    button->setTitleColor(primary ? Color::white() : Color::black());
    button->setBackgroundImageNamed(primary ? "btn07.png" : "btn08.png");
    button->setBackgroundImageNamed(primary ? "btn07_h.png" : "btn08_h.png", ControlState::Highlighted);
    // The tag tells buttonPressed which action the button stands for.
    button->onTap = [this, tag] { buttonPressed(tag); };
    view()->addSubview(button);
    return button;
}

void BindMobileViewController::rebuildControls() {
    // Controls from a previous build are taken off the view first, so repeated rebuilds do not
    // stack them.
    for (auto* old : {static_cast<View*>(lbltelnumber_.get()), static_cast<View*>(lblstatus_.get()),
                      static_cast<View*>(verifyButton_.get()), static_cast<View*>(delButton_.get()),
                      static_cast<View*>(bindMobileButton_.get())})
        if (old) old->removeFromSuperview();
    lbltelnumber_.reset();
    lblstatus_.reset();
    verifyButton_.reset();
    delButton_.reset();
    bindMobileButton_.reset();

    int status = statusValue(status_);
    if (status == 0) {
        bindMobileButton_ = makeButton({10, 170, 300, 45}, "绑定手机号码", bindTag, true);
        return;
    }
    lbltelnumber_ = std::make_shared<Label>(Rect{0, 170, 320, 22});
    // A number that groupedMobile cannot format leaves the label empty.
    lbltelnumber_->setText(groupedMobile(telNumber_).value_or(""));
    lbltelnumber_->setFont(Font::systemFont(18));
    lbltelnumber_->setTextColor(Color::rgb(228, 104, 99));
    lbltelnumber_->setTextAlignment(TextAlignment::Center);
    lbltelnumber_->setBackgroundColor(Color::clear());
    view()->addSubview(lbltelnumber_);
    lblstatus_ = std::make_shared<Label>(Rect{0, 200, 320, 22});
    // A number the service already holds as verified says so rather than "未验证".
    lblstatus_->setText(status == 2 ? bindingStatusText(2) : "未验证");
    lblstatus_->setFont(Font::systemFont(14));
    lblstatus_->setTextAlignment(TextAlignment::Center);
    lblstatus_->setBackgroundColor(Color::clear());
    view()->addSubview(lblstatus_);
    verifyButton_ = makeButton({10, 235, 300, 45}, "马上验证", verifyTag, true);
    delButton_ = makeButton({10, 290, 300, 45}, "删除", deleteTag, false);
}

void BindMobileViewController::buttonPressed(int tag) {
    auto* navigation = navigationController();
    switch (tag) {
    case bindTag:
    case verifyTag:
        // The bind button opens the verify screen with "initVerify" and the verify button with
        // "fastVerify"; both pass the current number.
        if (navigation)
            navigation->pushViewController(std::make_shared<VerifyViewController>(
                                               telNumber_, tag == bindTag ? "initVerify" : "fastVerify"),
                                           true);
        break;
    case deleteTag: {
        AlertViewDelegate* delegate = this;
        deleteAlert_ = std::make_shared<AlertView>("", "是否删除手机号码？", delegate, "是",
                                                   std::vector<std::string>{"否"});
        deleteAlert_->show();
        break;
    }
    default: break;
    }
}

void BindMobileViewController::alertViewClickedButtonAtIndex(AlertView& alert, int index) {
    // Ignores any other alert and any button but index 0.
    if (&alert == deleteAlert_.get() && index == 0) deleteNumber();
}

void BindMobileViewController::deleteNumber() {
    ServiceReply reply = callWhileBusy(ServiceCall("URL_DELETEBINDMOBILE"));
    if (!reply.succeeded()) {
        showFailureAlert(*this, reply);
        return;
    }
    telNumber_.clear();
    status_ = std::string("0"); // a whole string: GCC 12 -O3 reports a false -Wrestrict for a literal
    LoginState state;
    // The stored copy in LoginState is cleared and saved as well, so later reads of it no longer
    // see the number.
    state.setMobile("");
    state.setStatus(0);
    state.synchronize();
    rebuildControls();
}

} // namespace tendril
