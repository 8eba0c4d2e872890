/*
 * Builds the baby-profile form in code and sends it. The chosen gender lives in `strGender_`, and
 * the birthday lives only as the birthday button's title. `submit` trims the nickname, turns the
 * title into the service's form, runs the entry checks and then calls the service synchronously.
 * The date panel is a hidden subview of the root: `chooseBirthday` places and shows it, and a
 * gender tap, a background tap, cancel, confirm or starting to type each hide it. On success the
 * returned baby id goes into `LoginState`, the tabs are presented, and this view removes itself.
 */
#include "calendar/screens/BabyInfoViewController.h"

#include "calendar/DateText.h"
#include "calendar/screens/BabyEntryRules.h"
#include "messages/TDActivityIndicator.h"
#include "net/CommonText.h"
#include "net/LoginState.h"
#include "net/ServiceCall.h"
#include "platform/foundation/Date.h"
#include "platform/ui/Animation.h"
#include "platform/ui/NavigationController.h"
#include "shared/AppDelegate.h"
#include "shared/FailureAlert.h"
#include "shared/FormControls.h"
#include "shared/OpenScreen.h"
#include "shared/routes/AppRoutes.h"

#include <algorithm>

namespace tendril {

using namespace tendril::platform;

namespace {
// `birthdayForService` reads this title back by character position (0-3, 5-6, 8-9), so the pattern
// and that conversion must change together.
constexpr const char* birthdayPattern = "yyyy年MM月dd日";
constexpr int maleTag = 0;
constexpr int femaleTag = 1;
// This shares the value 1 with `femaleTag`, but the two are read by different handlers on
// different buttons.
constexpr int confirmTag = 1;
constexpr int cancelTag = 2;
} // namespace

BabyInfoViewController::BabyInfoViewController() { setTitle("宝宝资料"); }

void BabyInfoViewController::loadView() {
    // The background is a `Control` rather than a plain view so that taps on empty space reach
    // `backgroundTapped`, which drops the keyboard and the panel.
    auto background = std::make_shared<Control>(Rect{0, 0, 320, 480});
    background->setBackgroundColor(form::pageColor());
    background->onTap = [this] { backgroundTapped(); };
    setView(background);
}

void BabyInfoViewController::viewDidLoad() {
    View& root = *view();
    auto heading = std::make_shared<Label>(Rect{20, 30, 280, 30});
    heading->setText("告诉我们宝宝的信息吧");
    heading->setFont(Font::boldSystemFont(20));
    heading->setTextColor(form::brandColor());
    heading->setTextAlignment(TextAlignment::Center);
    heading->setBackgroundColor(Color::clear());
    root.addSubview(heading);

    root.addSubview(form::makeCaption({30, 80, 260, 20}, "宝宝昵称"));
    tfNickname_ = form::makeInput({30, 102, 260, 40}, "最多8个汉字");
    tfNickname_->setReturnKeyType(ReturnKeyType::Done);
    tfNickname_->setDelegate(this);
    root.addSubview(tfNickname_);

    root.addSubview(form::makeCaption({30, 152, 260, 20}, "宝宝生日"));
    btnBirth_ = std::make_shared<Button>(Rect{30, 174, 260, 40});
    btnBirth_->setBackgroundColor(Color::white());
    btnBirth_->setCornerRadius(6);
    btnBirth_->setTitleColor(Color::rgb(60, 50, 48));
    btnBirth_->setContentHorizontalAlignment(ContentHorizontalAlignment::Left);
    btnBirth_->setContentEdgeInsets({0, 10, 0, 10});
    btnBirth_->onTap = [this] { chooseBirthday(); };
    root.addSubview(btnBirth_);

    root.addSubview(form::makeCaption({30, 224, 260, 20}, "宝宝性别"));
    btnMale_ = std::make_shared<Button>(Rect{60, 248, 80, 80});
    btnMale_->setTag(maleTag);
    btnFemale_ = std::make_shared<Button>(Rect{180, 248, 80, 80});
    btnFemale_->setTag(femaleTag);
    // The closure captures a raw pointer: capturing the `shared_ptr` in the button's own `onTap`
    // would make the button own itself.
    for (const auto& button : {btnMale_, btnFemale_}) {
        button->setBackgroundColor(Color::clear());
        Button* raw = button.get();
        button->onTap = [this, raw] { selectGender(*raw); };
        root.addSubview(button);
    }

    auto submitButton = form::makePrimaryButton({30, 350, 260, 42}, "完成");
    submitButton->onTap = [this] { submit(); };
    root.addSubview(submitButton);

    // The date panel slides over the bottom of the form.
    dateView_ = std::make_shared<View>(Rect{0, 480 - 260, 320, 260});
    dateView_->setBackgroundColor(Color::rgb(240, 236, 235));
    auto cancel = form::makeLinkButton({10, 4, 60, 36}, "取消");
    cancel->setTag(cancelTag);
    auto confirm = form::makeLinkButton({250, 4, 60, 36}, "确定");
    confirm->setTag(confirmTag);
    for (const auto& button : {cancel, confirm}) {
        Button* raw = button.get();
        button->onTap = [this, raw] { dateButtonPressed(*raw); };
        dateView_->addSubview(button);
    }
    datePicker_ = std::make_shared<DatePicker>(Point{0, 44});
    datePicker_->setMode(DatePickerMode::Date);
    datePicker_->setLocale("zh_CN");
    dateView_->addSubview(datePicker_);
    root.addSubview(dateView_);

    // On load: a boy, today's date, the panel hidden.
    strGender_ = "male";
    btnMale_->setImageNamed("male_selected.png");
    btnFemale_->setImageNamed("female.png");
    dateView_->setHidden(true);
    Date today = Date::now();
    datePicker_->setDate(today);
    // The title is what `submit` sends. Spinning the picker changes nothing until confirm copies
    // the picker's date here.
    btnBirth_->setTitle(common::getDateString(today, birthdayPattern));
}

void BabyInfoViewController::viewWillAppear(bool) {
    if (auto* navigation = navigationController()) navigation->setNavigationBarHidden(true, false);
}

void BabyInfoViewController::selectGender(Button& button) {
    if (button.tag() == femaleTag) {
        strGender_ = "female";
        btnFemale_->setImageNamed("female_selected.png");
        btnMale_->setImageNamed("male.png");
    } else {
        strGender_ = "male";
        btnMale_->setImageNamed("male_selected.png");
        btnFemale_->setImageNamed("female.png");
    }
    tfNickname_->resignFirstResponder();
    hideDatePanel();
}

void BabyInfoViewController::chooseBirthday() {
    tfNickname_->resignFirstResponder();
    placeDatePanel();
    dateView_->setHidden(false);
}

// The view is taller than the area it is shown in (its frame is 320 × 480 below the status
// bar), so the panel rests on the bottom edge of what is on screen, not on the view's.
void BabyInfoViewController::placeDatePanel() {
    View& root = *view();
    double shown = root.bounds().height();
    // The visible height is the smaller of the view's own height and the part of the superview
    // below the view's top. For example, a 480-high view at y 0 in a 460-high area gives 460, so
    // the 260-high panel goes to y 200.
    if (View* area = root.superview()) shown = std::min(shown, area->bounds().height() - root.frame().y());
    Rect panel = dateView_->frame();
    dateView_->setFrame({panel.x(), shown - panel.height(), panel.width(), panel.height()});
}

void BabyInfoViewController::dateButtonPressed(Button& button) {
    // Cancel leaves the title alone, but the picker keeps whatever date was spun, so it reopens on
    // that date.
    if (button.tag() == confirmTag)
        btnBirth_->setTitle(common::getDateString(datePicker_->date(), birthdayPattern));
    hideDatePanel();
}

void BabyInfoViewController::backgroundTapped() {
    tfNickname_->resignFirstResponder();
    hideDatePanel();
}

void BabyInfoViewController::hideDatePanel() {
    dateView_->setHidden(true);
    returnFormToPlace();
}

void BabyInfoViewController::returnFormToPlace() {
    View* root = view();
    AnimationOptions options;
    options.duration = 0.3;
    options.beginFromCurrentState = true;
    // `beginFromCurrentState` lets a repeated call start from wherever a running animation has got
    // to. The frame goes back to the origin either way.
    Animation::animate(options, [root] { root->setFrame({0, 0, 320, 480}); });
}

// Only hides the panel; the form is not animated back into place here.
void BabyInfoViewController::textFieldDidBeginEditing(TextField&) { dateView_->setHidden(true); }

bool BabyInfoViewController::textFieldShouldReturn(TextField& field) {
    field.resignFirstResponder();
    return true;
}

void BabyInfoViewController::submit() {
    // The checks expect the nickname already trimmed of spaces and tabs, so the trim must come
    // before `checkBabyEntry`.
    std::string nickname = common::trimmed(tfNickname_->text(), common::TrimSet::SpacesAndTabs);
    std::string birthday = birthdayForService(btnBirth_->titleForState(ControlState::Normal));
    // A failed check only shows the alert; every field keeps what was entered.
    if (auto problem = checkBabyEntry(nickname, birthday)) {
        showMessageAlert(*problem);
        return;
    }
    TDActivityIndicator::currentIndicator()->displayActivity();
    // The call blocks this thread until the reply arrives. The indicator is hidden before the
    // result is examined, so it goes away on failure too.
    ServiceReply reply = ServiceCall("URL_UPDATEBABYINFO")
                             .field("nickname", nickname)
                             .field("birthday", birthday)
                             .field("gender", strGender_)
                             .startSynchronous();
    TDActivityIndicator::currentIndicator()->hide();
    if (!reply.succeeded()) {
        showFailureAlert(*this, reply);
        return;
    }
    LoginState state;
    state.setBabyid(reply.reply["babyid"].text());
    state.synchronize();
    // This holds a reference to the controller until the method returns, so presenting the tabs
    // and removing the view cannot release it while `view()` is still being called.
    auto keepAlive = shared_from_this();
    presentScreen(*this, RootTabsRoute{}, true);
    view()->removeFromSuperview();
}

} // namespace tendril
