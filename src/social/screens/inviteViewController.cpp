/*
 * Builds the invitation screen as a caption over three stacked row buttons, and routes each tap.
 * Contacts first asks the service for the mobile-binding state, then pushes either the contacts
 * list or the binding screen; friends pushes the community friends list; text message hands off to
 * the invitation SMS helper. The buttons are made in loadView and wired in viewDidLoad, so
 * loadView must run first.
 */
#include "social/screens/inviteViewController.h"

#include "messages/TDActivityIndicator.h"
#include "net/ServiceCall.h"
#include "platform/ui/ImageView.h"
#include "platform/ui/Label.h"
#include "shared/FailureAlert.h"
#include "shared/FormControls.h"
#include "shared/NaviTitle.h"
#include "shared/OpenScreen.h"
#include "shared/routes/AccountRoutes.h"
#include "shared/routes/SocialRoutes.h"

namespace tendril {

using namespace platform;

namespace {

constexpr double rowHeight = 44;

// The title is left-aligned with 30 points of right inset, leaving room for the chevron label
// drawn 28 points from the right edge; the chevron ignores touches so taps reach the button.
std::shared_ptr<Button> makeWayButton(Rect frame, const std::string& title, const std::string& background) {
    auto button = std::make_shared<Button>(frame);
    button->setTitle(title);
    button->setTitleColor(Color::white(0.2));
    button->titleLabel().setFont(Font::systemFont(16));
    button->setBackgroundImageNamed(background);
    button->setContentHorizontalAlignment(ContentHorizontalAlignment::Left);
    button->setContentEdgeInsets({0, 15, 0, 30});
    auto arrow = std::make_shared<Label>(Rect{frame.width() - 28, 12, 16, 20});
    arrow->setText("›");
    arrow->setFont(Font::boldSystemFont(20));
    arrow->setTextColor(Color::white(0.55));
    arrow->setBackgroundColor(Color::clear());
    arrow->setUserInteractionEnabled(false);
    button->addSubview(arrow);
    return button;
}

} // namespace

inviteViewController::inviteViewController() { setTitle("邀请亲友"); }

void inviteViewController::loadView() {
    auto root = std::make_shared<View>(Rect{0, 0, 320, 416});
    root->setBackgroundColor(form::pageColor());
    auto caption =
        form::makeCaption({15, 16, 290, 36}, "看看谁已经在用Tendril，或者邀请亲友一起记录宝宝的成长。", 13);
    caption->setNumberOfLines(2);
    root->addSubview(caption);
    // The three rows sit 44 points apart from y 62, and the first, middle and last background
    // images give them the look of one grouped list.
    contactsButton_ = makeWayButton({10, 62, 300, rowHeight}, "手机通讯录里的亲友", "list_first.png");
    friendsButton_ = makeWayButton({10, 62 + rowHeight, 300, rowHeight}, "Qarto上的好友", "list_normal.png");
    smsButton_ = makeWayButton({10, 62 + 2 * rowHeight, 300, rowHeight}, "发短信邀请亲友", "list_last.png");
    root->addSubview(contactsButton_);
    root->addSubview(friendsButton_);
    root->addSubview(smsButton_);
    setView(root);
}

void inviteViewController::viewDidLoad() {
    setNaviTitle(*this, "邀请亲友");
    contactsButton_->onTap = [this] { goContacts(); };
    friendsButton_->onTap = [this] { goFriends(); };
    smsButton_->onTap = [this] { sendSms(); };
}

void inviteViewController::goContacts() {
    TDActivityIndicator::currentIndicator()->displayActivity();
    // This blocks until the service answers, and the indicator is hidden before either branch
    // runs.
    const ServiceReply reply = ServiceCall("URL_BINDSTATUS").startSynchronous();
    TDActivityIndicator::currentIndicator()->hide();
    if (reply.succeeded()) {
        status_ = reply.reply["status"].textOr("0");
        mobile_ = reply.reply["mobile"].textOr("");
    } else {
        showFailureAlert(*this, reply);
    }
    // The route is chosen even when the call failed, from the state last fetched (initially "0"):
    // only status 2 opens the contacts list, and any other status pushes the binding screen with
    // the mobile number and status.
    if (JsonValue::string(status_).intValue() == 2)
        pushScreen(*this, ContactsRoute{});
    else
        pushScreen(*this, BindMobileRoute{mobile_, status_});
}

void inviteViewController::goFriends() { pushScreen(*this, FriendsRoute{}); }

void inviteViewController::sendSms() {
    if (sendInvitationSms({}, messaging_) == InvitationSmsOutcome::CannotSendText)
        showMessageAlert("您的设备不支持短信发送功能");
}

} // namespace tendril
