/*
 * The signed-in account's page. loadView builds the rows. Each viewWillAppear asks the service for
 * the binding state, stores it in LoginState, then showValues fills the labels from the stored
 * values. The mobile row opens the bound-number screen or the binding screen, depending on the
 * status. A picked avatar is saved to a local file and held in editPhotoname_/editPhotoFile_.
 * updateInfo uploads that file with the e-mail, then adopts what the service returns.
 */
#include "account/screens/EditUserViewController.h"

#include "account/MobileNumber.h"
#include "account/screens/BindMobileViewController.h"
#include "account/screens/BindSuccessViewController.h"
#include "account/screens/BusyCall.h"
#include "messages/TDActivityIndicator.h"
#include "net/CommonText.h"
#include "net/LoginState.h"
#include "platform/foundation/Log.h"
#include "platform/ui/Control.h"
#include "platform/ui/ImageView.h"
#include "platform/ui/NavigationController.h"
#include "shared/FailureAlert.h"
#include "shared/FormControls.h"
#include "shared/NaviTitle.h"

namespace tendril {

using namespace tendril::platform;

namespace {

// The rows stack from y 108: the mobile row covers 108 to 152, and the e-mail row starts at rowTop
// + rowHeight = 152.
constexpr double rowTop = 108;
constexpr double rowHeight = 44;

std::shared_ptr<Label> rowLabel(Rect frame, const std::string& text, double size, Color color) {
    auto label = std::make_shared<Label>(frame);
    label->setText(text);
    label->setFont(Font::systemFont(size));
    label->setTextColor(color);
    label->setBackgroundColor(Color::clear());
    return label;
}

} // namespace

EditUserViewController::EditUserViewController() { setTitle("家庭账号管理"); }

void EditUserViewController::loadView() {
    // A Control rather than a plain view, so a tap anywhere outside the field dismisses the e-mail
    // keyboard.
    auto background = std::make_shared<Control>(Rect{0, 0, 320, 416});
    background->setBackgroundColor(form::pageColor());
    background->onTap = [this] { lblEmail_->resignFirstResponder(); };
    View& root = *background;

    headImg_ = std::make_shared<AsyncImageView>(Rect{20, 18, 64, 64});
    headImg_->setCornerRadius(4);
    headImg_->setClipsToBounds(true);
    headImg_->onTap = [this] { headImgClick(); };
    root.addSubview(headImg_);
    lblUsername_ = rowLabel({100, 24, 200, 26}, "", 19, form::brandColor());
    root.addSubview(lblUsername_);
    root.addSubview(form::makeCaption({100, 54, 200, 18}, "点击头像可以更换"));

    // The mobile row leads to binding; the e-mail row is edited in place.
    auto mobileRow = std::make_shared<Control>(Rect{0, rowTop, 320, rowHeight});
    mobileRow->addSubview(std::make_shared<ImageView>(Rect{0, 0, 320, rowHeight}, "list_first.png"));
    mobileRow->addSubview(rowLabel({25, 0, 80, rowHeight}, "手机号码", 15, Color::rgb(120, 104, 100)));
    lblMobile_ = rowLabel({105, 0, 130, rowHeight}, "", 16, Color::rgb(60, 50, 48));
    // Right-aligned so the status text ends at x 292, just before the chevron at 296.
    lblStatus_ = rowLabel({230, 0, 62, rowHeight}, "", 14, Color::gray());
    lblStatus_->setTextAlignment(TextAlignment::Right);
    mobileRow->addSubview(lblMobile_);
    mobileRow->addSubview(lblStatus_);
    mobileRow->addSubview(rowLabel({296, 0, 14, rowHeight}, "›", 20, Color::gray()));
    mobileRow->onTap = [this] { goBind(); };
    root.addSubview(mobileRow);

    auto emailRow = std::make_shared<ImageView>(Rect{0, rowTop + rowHeight, 320, rowHeight}, "list_last.png");
    // Enabled so touches reach the e-mail field inside this picture row.
    emailRow->setUserInteractionEnabled(true);
    emailRow->addSubview(rowLabel({25, 0, 80, rowHeight}, "电子邮箱", 15, Color::rgb(120, 104, 100)));
    lblEmail_ = std::make_shared<TextField>(Rect{105, 5, 195, 34});
    lblEmail_->setFont(Font::systemFont(16));
    lblEmail_->setPlaceholder("未填写");
    lblEmail_->setKeyboardType(KeyboardType::EmailAddress);
    lblEmail_->setReturnKeyType(ReturnKeyType::Done);
    lblEmail_->setBackgroundColor(Color::clear());
    // Done only closes the keyboard; nothing is sent until "保存".
    lblEmail_->onReturn = [this] { lblEmail_->resignFirstResponder(); };
    emailRow->addSubview(lblEmail_);
    root.addSubview(emailRow);
    setView(background);
}

void EditUserViewController::viewDidLoad() {
    setNaviTitle(*this, "家庭账号管理");
    navigationItem().setLeftBarButtonItem(std::make_shared<BarButtonItem>(makeBackButton(*this)));
    auto save = form::makeBarButton("保存");
    save->setFrame({0, 0, 56, 31});
    save->onTap = [this] { updateInfo(); };
    navigationItem().setRightBarButtonItem(std::make_shared<BarButtonItem>(save));
}

void EditUserViewController::viewWillAppear(bool) {
    // Reading before showing matters: showValues uses only the members readValues just set.
    readValues();
    showValues();
}

// The binding changes on the binding screens, so it is asked again each time this screen
// comes back; the other values are the signed-in account's own.
void EditUserViewController::readValues() {
    ServiceReply reply = callWhileBusy(ServiceCall("URL_BINDSTATUS"));
    LoginState state;
    // On a failed call the stored state is left as it was, so the screen falls back to the last
    // known number and status.
    if (reply.succeeded()) {
        state.setStatus(static_cast<int>(reply.reply["status"].intValue()));
        state.setMobile(reply.reply["mobile"].textOr(""));
        state.synchronize();
    }
    // Missing stored values become empty strings, so the labels show blank rather than failing.
    username_ = state.username().value_or("");
    mobile_ = state.mobile().value_or("");
    status_ = state.status();
    email_ = state.email().value_or("");
    photoname_ = state.photo().value_or("");
}

void EditUserViewController::showValues() {
    lblUsername_->setText(username_);
    lblMobile_->setText(displayMobile(mobile_));
    lblStatus_->setText(bindingStatusText(status_));
    // An address being typed stays when the screen comes back from binding.
    if (!lblEmail_->isFirstResponder() && lblEmail_->text().empty()) lblEmail_->setText(email_);
    // A newly picked avatar stays on show until it is saved.
    if (editPhotoname_ || photoname_ == shownPhoto_) return;
    // shownPhoto_ remembers the last name loaded, so later appearances reload the avatar only when
    // the stored name has changed.
    shownPhoto_ = photoname_;
    headImg_->loadImage(photoname_);
}

void EditUserViewController::goBind() {
    auto* navigation = navigationController();
    if (!navigation) return;
    // Status 2 opens the bound-number screen; any other value opens the binding screen with the
    // status as decimal text, e.g. 1 becomes "1".
    if (status_ != 2)
        navigation->pushViewController(
            std::make_shared<BindMobileViewController>(mobile_, std::to_string(status_)), true);
    else
        navigation->pushViewController(std::make_shared<BindSuccessViewController>(mobile_), true);
}

void EditUserViewController::headImgClick() {
    lblEmail_->resignFirstResponder();
    // Created once, on the first tap, and reused afterwards; an empty picture from the chooser is
    // ignored.
    if (!avatarChooser_) {
        avatarChooser_ = std::make_unique<AvatarChooser>(*this, [this](const ImageRef& picture) {
            if (picture) useAvatar(*picture);
        });
    }
    avatarChooser_->ask();
}

// The picture is saved before anything changes on screen; on failure the error is logged, an alert
// asks for another pick, and any earlier pick stays in place.
void EditUserViewController::useAvatar(const Image& picture) {
    TDActivityIndicator::currentIndicator()->displayActivity();
    auto saved = saveAvatar(picture);
    TDActivityIndicator::currentIndicator()->hide();
    if (!saved) {
        logError("avatar: ", saved.error().message);
        showMessageAlert("图片保存失败，请重新选择");
        return;
    }
    // Shown at once, with name and file kept, so showValues leaves it alone and updateInfo uploads
    // it.
    headImg_->showPicture(saved.value().picture);
    editPhotoname_ = saved.value().name;
    editPhotoFile_ = saved.value().file;
}

void EditUserViewController::updateInfo() {
    lblEmail_->resignFirstResponder();
    // The photo file is attached only when a new avatar was picked; the whole view is blocked
    // while the call runs.
    ServiceCall call("URL_UPDATEUSERINFO");
    call.field("mobile", lblMobile_->text()).field("email", lblEmail_->text());
    if (editPhotoFile_) call.file("photo", *editPhotoFile_);
    ServiceReply reply = callWhileBusy(call, view());
    if (!reply.succeeded()) {
        showFailureAlert(*this, reply);
        return;
    }
    // The account values follow what the service now holds, so this screen and the
    // others show the new address and avatar when they next read them.
    const JsonValue& info = reply.reply["userinfo"];
    // Only the fields present in the reply's userinfo overwrite the stored ones, and the members
    // are then re-read from the store.
    LoginState state;
    if (auto email = info["email"].text()) state.setEmail(*email);
    if (auto avatar = info["avatar"].text()) state.setPhoto(*avatar);
    state.synchronize();
    email_ = state.email().value_or("");
    photoname_ = state.photo().value_or("");
    // Marking the new name as shown keeps the next showValues from reloading over the picture
    // already on screen; clearing the edits lets it resume following the store.
    shownPhoto_ = photoname_;
    editPhotoname_.reset();
    editPhotoFile_.reset();
    showMessageAlert("恭喜，保存成功");
}

} // namespace tendril
