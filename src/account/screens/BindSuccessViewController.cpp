/*
 * Shows the already bound number with two wide buttons. Contacts matching and unbinding each go
 * through a confirmation alert first. The single alert callback tells the two alerts apart by
 * address, and only their first button acts. Contacts matching uploads the whole phone book, then
 * opens the contacts screen. Unbinding tells the service, clears the stored number and status, and
 * pops this screen. Back walks down the navigation stack to the screen where binding began.
 */
#include "account/screens/BindSuccessViewController.h"

#include "account/MobileNumber.h"
#include "account/PhoneBook.h"
#include "account/screens/BusyCall.h"
#include "messages/TDActivityIndicator.h"
#include "net/LoginState.h"
#include "platform/ui/Button.h"
#include "platform/ui/ImageView.h"
#include "platform/ui/NavigationController.h"
#include "shared/FailureAlert.h"
#include "shared/FormControls.h"
#include "shared/NaviTitle.h"
#include "shared/OpenScreen.h"
#include "shared/routes/SocialRoutes.h"

#include <cstring>

namespace tendril {

using namespace tendril::platform;

namespace {

// Index of the alert button that carries out the action; every other index only dismisses the
// alert.
constexpr int firstButton = 0;

// A primary button gets white text on the btn07 pictures, any other gets black text on btn08, and
// the highlighted state uses the matching _h picture.
std::shared_ptr<Button> wideButton(Rect frame, const std::string& title, bool primary) {
    auto button = std::make_shared<Button>(frame, ButtonType::Custom);
    button->setTitle(title);
    button->titleLabel().setFont(Font::systemFont(15));
    button->setTitleColor(primary ? Color::white() : Color::black());
    button->setBackgroundImageNamed(primary ? "btn07.png" : "btn08.png");
    button->setBackgroundImageNamed(primary ? "btn07_h.png" : "btn08_h.png", ControlState::Highlighted);
    return button;
}

} // namespace

// The number is kept as given; viewDidLoad formats it through displayMobile only for the label.
BindSuccessViewController::BindSuccessViewController(std::string mobile) : mobile_(std::move(mobile)) {
    setTitle("手机号码验证");
}

// Each alert exists only once its button was tapped, hence the null check; detaching the delegates
// keeps a late click from reaching this destroyed controller.
BindSuccessViewController::~BindSuccessViewController() {
    for (auto* alert : {contactsAlert_.get(), unbindAlert_.get()})
        if (alert) alert->setDelegate(nullptr);
}

// Fixed 320 by 416 layout; lblMobile_ is created here but filled in viewDidLoad, which relies on
// it existing.
void BindSuccessViewController::loadView() {
    auto root = std::make_shared<View>(Rect{0, 0, 320, 416});
    root->setBackgroundColor(form::pageColor());
    root->addSubview(std::make_shared<ImageView>(Rect{140, 30, 40, 40}, "ico_phone.png"));
    lblMobile_ = std::make_shared<Label>(Rect{0, 80, 320, 30});
    lblMobile_->setFont(Font::boldSystemFont(22));
    lblMobile_->setTextColor(form::brandColor());
    lblMobile_->setTextAlignment(TextAlignment::Center);
    lblMobile_->setBackgroundColor(Color::clear());
    root->addSubview(lblMobile_);
    auto bound = form::makeCaption({0, 112, 320, 20}, "已绑定", 14);
    bound->setTextAlignment(TextAlignment::Center);
    root->addSubview(bound);

    // Neither button acts directly: each only raises its confirmation alert.
    auto contacts = wideButton({10, 160, 300, 45}, "匹配手机通讯录亲友", true);
    contacts->onTap = [this] { goContacts(); };
    root->addSubview(contacts);
    auto unbindButton = wideButton({10, 215, 300, 45}, "解除绑定", false);
    unbindButton->onTap = [this] { cancleBindMobile(); };
    root->addSubview(unbindButton);
    setView(root);
}

void BindSuccessViewController::viewDidLoad() {
    setNaviTitle(*this, "手机号码验证");
    auto back = makeBackButton(*this);
    back->onTap = [this] { pressBack(); };
    navigationItem().setLeftBarButtonItem(std::make_shared<BarButtonItem>(back));
    lblMobile_->setText(displayMobile(mobile_));
}

// Takes the first matching screen in stack order, so a stack of More, EditUser, BindMobile,
// BindSuccess pops straight to EditUser and skips the binding screen; with neither screen present
// it pops one level.
void BindSuccessViewController::pressBack() {
    auto* navigation = navigationController();
    if (!navigation) return;
    // The invitations belong to another part of the app, so they are known by name only.
    for (const auto& screen : navigation->viewControllers()) {
        // className returns a C string, so the names are compared by content with strcmp, not by
        // pointer.
        if (std::strcmp(screen->className(), "EditUserViewController") == 0 ||
            std::strcmp(screen->className(), "inviteViewController") == 0) {
            navigation->popToViewController(screen.get(), true);
            return;
        }
    }
    navigation->popViewController(true);
}

void BindSuccessViewController::goContacts() {
    // Converting here picks the private AlertViewDelegate base, which only this class's members
    // can reach.
    AlertViewDelegate* delegate = this;
    // Kept in a member so the callback can match it by address; a second tap replaces it, and then
    // only the newest alert matches.
    contactsAlert_ = std::make_shared<AlertView>(
        "匹配手机通讯录亲友", "看看手机通讯录里谁也在使用Tendril，需要读取上传通讯录匹配。", delegate,
        "找亲友", std::vector<std::string>{"取消"});
    contactsAlert_->show();
}

void BindSuccessViewController::cancleBindMobile() {
    AlertViewDelegate* delegate = this;
    unbindAlert_ = std::make_shared<AlertView>("手机号码解绑",
                                               "解绑后，你手机通讯录中的亲友将无法找到你，你也无法找到他们。",
                                               delegate, "是", std::vector<std::string>{"否"});
    unbindAlert_->show();
}

void BindSuccessViewController::alertViewClickedButtonAtIndex(AlertView& alert, int index) {
    if (index != firstButton) return;
    if (&alert == contactsAlert_.get())
        uploadContacts();
    else if (&alert == unbindAlert_.get())
        unbind();
}

// The upload is synchronous between showing and hiding the indicator; on failure the alert shows
// and the screen stays put.
void BindSuccessViewController::uploadContacts() {
    TDActivityIndicator::currentIndicator()->displayActivity();
    ServiceReply reply = uploadPhoneBook(common::getAllContacts());
    TDActivityIndicator::currentIndicator()->hide();
    if (!reply.succeeded()) {
        showFailureAlert(*this, reply);
        return;
    }
    pushScreen(*this, ContactsRoute{});
}

void BindSuccessViewController::unbind() {
    ServiceReply reply = callWhileBusy(ServiceCall("URL_CANCLEBINDMOBILE").field("mobile", mobile_));
    if (!reply.succeeded()) {
        showFailureAlert(*this, reply);
        return;
    }
    // After the service confirms, the stored account gets an empty number and status 0, so screens
    // that read LoginState see no binding; synchronize stores it before the pop.
    LoginState state;
    state.setMobile("");
    state.setStatus(0);
    state.synchronize();
    if (auto* navigation = navigationController()) navigation->popViewController(true);
}

} // namespace tendril
