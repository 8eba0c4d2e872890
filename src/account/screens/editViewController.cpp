/*
 * Builds and runs the baby-profile form. loadView lays out the photo, nickname, gender buttons,
 * four list rows and two hidden pickers. viewDidLoad wires their callbacks and keyboard observers,
 * then fetches the profile asynchronously. babyInfoLoaded fills the controls and takes a Values
 * snapshot in saved_; updateInfo refreshes that snapshot after each successful save, and pressBack
 * compares against it to decide whether to ask before leaving. While an input is edited, the whole
 * view is moved up by slide_ points, and each later move is made relative to the last one.
 */
#include "account/screens/editViewController.h"

#include "account/BabyProfileRules.h"
#include "account/ListRows.h"
#include "account/screens/BusyCall.h"
#include "browse/AsyncImageView.h"
#include "calendar/DateText.h"
#include "messages/TDActivityIndicator.h"
#include "net/CommonText.h"
#include "net/LoginState.h"
#include "platform/foundation/Log.h"
#include "platform/ui/Animation.h"
#include "platform/ui/ImageView.h"
#include "platform/ui/Keyboard.h"
#include "platform/ui/NavigationController.h"
#include "platform/ui/NotificationCenter.h"
#include "shared/AppDelegate.h"
#include "shared/FailureAlert.h"
#include "shared/FormControls.h"
#include "shared/NaviTitle.h"

namespace tendril {

using namespace tendril::platform;

namespace {

// Used both to format the birthday button's title and to parse it back in toggleDatePanel, so the
// picker can only open on the shown date while the two stay the same pattern.
constexpr const char* birthdayPattern = "yyyy年MM月dd日";
// Rows are stacked from rowTop in steps of rowHeight: for i from 0 to 3 their tops are 112, 156,
// 200 and 244.
constexpr double rowTop = 112;
constexpr double rowHeight = 44;
// The least upward slide while the birth weight is edited. It is applied as soon as editing starts
// and is kept by slideForKeyboard even when the keyboard would cover less.
constexpr double weightSlide = 49;
constexpr double slideDuration = 0.3;
// Room kept between an input being edited and the keyboard.
constexpr double keyboardMargin = 8;
// Indices into the leave sheet's button list, which holds the save button first and the
// leave-without-saving button second.
constexpr int saveButton = 0;
constexpr int leaveButton = 1;

// The row helpers share one layout: a caption at x 25, and a value control at x 105 that is 195
// wide and sits 5 points below the row's top, so the values line up in every row.
std::shared_ptr<Label> rowCaption(const std::string& text) {
    auto label = std::make_shared<Label>(Rect{25, 0, 80, rowHeight});
    label->setText(text);
    label->setFont(Font::systemFont(15));
    label->setTextColor(Color::rgb(120, 104, 100));
    label->setBackgroundColor(Color::clear());
    return label;
}

std::shared_ptr<TextField> rowInput(const std::string& placeholder) {
    auto field = std::make_shared<TextField>(Rect{105, 5, 195, 34});
    field->setPlaceholder(placeholder);
    field->setFont(Font::systemFont(16));
    field->setBorderStyle(TextBorderStyle::None);
    field->setBackgroundColor(Color::clear());
    field->setKeyboardType(KeyboardType::Default);
    field->setReturnKeyType(ReturnKeyType::Done);
    return field;
}

std::shared_ptr<Button> rowButton() {
    auto button = std::make_shared<Button>(Rect{105, 5, 195, 34});
    button->setBackgroundColor(Color::clear());
    button->setTitleColor(Color::rgb(60, 50, 48));
    button->titleLabel().setFont(Font::systemFont(16));
    button->setContentHorizontalAlignment(ContentHorizontalAlignment::Left);
    return button;
}

// The editing form, set by withoutUnit in textFieldDidBeginEditing, and the display form, set by
// shownMeasurement when editing ends, both pass through the same conversion here. hasChanges
// therefore compares like with like whichever form the field currently shows.
std::string normalisedMeasurement(const std::string& shown, const char* unit) {
    return twoDecimals(withoutUnit(shown, unit));
}

} // namespace

editViewController::editViewController() { setTitle("宝宝资料"); }

// The observer lambdas and the delegates refer to this by raw pointer, so each is detached here
// before the controller goes away; a pending profile request is also cancelled.
editViewController::~editViewController() {
    NotificationCenter::defaultCenter().removeObserver(this);
    if (babyInfoRequest_) babyInfoRequest_->clearDelegatesAndCancel();
    if (leaveSheet_) leaveSheet_->setDelegate(nullptr);
    for (auto* field : {textNickname_.get(), textBirthweight_.get(), textBirthheight_.get()})
        if (field) field->setDelegate(nullptr);
}

void editViewController::loadView() {
    // The root is a Control so that a tap on any empty part of the form ends editing and hides
    // both panels.
    auto background = std::make_shared<Control>(Rect{0, 0, 320, 416});
    background->setBackgroundColor(form::pageColor());
    background->onTap = [this] {
        endEditing();
        closePanels();
    };
    View& root = *background;

    btnPhoto_ = std::make_shared<AsyncImageView>(Rect{20, 12, 80, 80});
    btnPhoto_->setDefaultImage("head_l.png");
    btnPhoto_->setCornerRadius(6);
    btnPhoto_->setClipsToBounds(true);
    btnPhoto_->onTap = [this] { takePhoto(); };
    auto caption = std::make_shared<Label>(Rect{0, 64, 80, 16});
    caption->setText("点击更换头像");
    caption->setFont(Font::systemFont(11));
    caption->setTextColor(Color::white());
    caption->setTextAlignment(TextAlignment::Center);
    caption->setBackgroundColor(Color::black(0.45));
    // The caption takes no touches, so taps on it still reach btnPhoto_ and open the avatar
    // chooser.
    caption->setUserInteractionEnabled(false);
    btnPhoto_->addSubview(caption);
    root.addSubview(btnPhoto_);

    root.addSubview(form::makeCaption({115, 10, 185, 18}, "宝宝昵称"));
    textNickname_ = form::makeInput({115, 28, 185, 34}, "最多8个汉字");
    textNickname_->setReturnKeyType(ReturnKeyType::Done);
    root.addSubview(textNickname_);

    btnMale_ = std::make_shared<Button>(Rect{115, 66, 40, 40}, ButtonType::Custom);
    btnFemale_ = std::make_shared<Button>(Rect{165, 66, 40, 40}, ButtonType::Custom);
    btnMale_->onTap = [this] { selectGender(false); };
    btnFemale_->onTap = [this] { selectGender(true); };
    root.addSubview(btnMale_);
    root.addSubview(btnFemale_);

    const char* captions[] = {"生日", "出生体重", "出生身高", "地区"};
    std::shared_ptr<ImageView> rows[4];
    for (int i = 0; i < 4; ++i) {
        rows[i] =
            std::make_shared<ImageView>(Rect{0, rowTop + i * rowHeight, 320, rowHeight}, listRowImage(i, 4));
        // Interaction is turned on because the row images hold the value controls; without it the
        // buttons and fields inside would get no touches.
        rows[i]->setUserInteractionEnabled(true);
        rows[i]->addSubview(rowCaption(captions[i]));
        root.addSubview(rows[i]);
    }
    birthday_ = rowButton();
    birthday_->onTap = [this] { toggleDatePanel(); };
    rows[0]->addSubview(birthday_);
    textBirthweight_ = rowInput("例如 3.5");
    textBirthheight_ = rowInput("例如 50");
    rows[1]->addSubview(textBirthweight_);
    rows[2]->addSubview(textBirthheight_);
    // The area row shows its text in a Label and lays a clear button with the same frame over it;
    // that button opens the area panel.
    area_ = std::make_shared<Label>(Rect{105, 5, 195, 34});
    area_->setFont(Font::systemFont(16));
    area_->setTextColor(Color::rgb(60, 50, 48));
    area_->setBackgroundColor(Color::clear());
    areaButton_ = rowButton();
    areaButton_->onTap = [this] { toggleAreaPanel(); };
    rows[3]->addSubview(area_);
    rows[3]->addSubview(areaButton_);

    // Both panels sit at the bottom of the root and keep that place through the flexible top
    // margin when the root's height changes.
    double panelTop = root.bounds().height() - DatePanel::height;
    dateView_ = std::make_shared<DatePanel>(panelTop);
    dateView_->setAutoresizingMask(Autoresizing::FlexibleTopMargin);
    pickerView_ = std::make_shared<AreaPanel>(panelTop, StateDictionary::load());
    pickerView_->setAutoresizingMask(Autoresizing::FlexibleTopMargin);
    root.addSubview(dateView_);
    root.addSubview(pickerView_);
    setView(background);
}

void editViewController::viewDidLoad() {
    setNaviTitle(*this, "宝宝资料");
    auto back = makeBackButton(*this);
    back->onTap = [this] { pressBack(); };
    navigationItem().setLeftBarButtonItem(std::make_shared<BarButtonItem>(back));
    auto save = form::makeBarButton("保存");
    save->setFrame({0, 0, 56, 31});
    save->onTap = [this] { updateInfo(); };
    navigationItem().setRightBarButtonItem(std::make_shared<BarButtonItem>(save));

    // The three inputs report to this controller, which moves units in and out of the measurement
    // fields and tracks editing_ for the keyboard slide.
    for (auto* field : {textNickname_.get(), textBirthweight_.get(), textBirthheight_.get()})
        field->setDelegate(this);
    dateView_->setHidden(true);
    pickerView_->setHidden(true);
    dateView_->onCancel = [this] { dateView_->setHidden(true); };
    // Choosing a date only changes the button title; updateInfo derives the birthday it sends from
    // this title.
    dateView_->onChoose = [this](Date date) {
        birthday_->setTitle(common::getDateString(date, birthdayPattern));
        dateView_->setHidden(true);
    };
    pickerView_->onCancel = [this] { pickerView_->setHidden(true); };
    // The chosen area is stored in province_ and city_ and shown joined with no separator; for
    // example, province "A" and city "B" show as "AB".
    pickerView_->onChoose = [this](const std::string& province, const std::string& city) {
        province_ = province;
        city_ = city;
        area_->setText(province + city);
        pickerView_->setHidden(true);
    };
    // Shows the default male selection until the loaded profile says otherwise.
    showGender();

    auto& center = NotificationCenter::defaultCenter();
    // Converts the keyboard's final origin from window coordinates into those of the root's
    // superview, the same space in which slideForKeyboard measures the edited field. It returns
    // early while the view is not in a superview.
    auto follow = [this](const Notification& note) {
        auto* info = std::any_cast<KeyboardInfo>(&note.payload);
        if (!info || !isViewLoaded() || !view()->superview()) return;
        double top = view()->superview()->convertPointFrom(info->frameEnd.origin, nullptr).y;
        slideForKeyboard(top, info->animationDuration);
    };
    center.addObserver(this, keyboardWillShowNotification, follow);
    center.addObserver(this, keyboardWillChangeFrameNotification, follow);
    // On hide the view always slides back to 0 over slideDuration, whatever the keyboard's own
    // duration.
    center.addObserver(this, keyboardWillHideNotification,
                       [this](const Notification&) { slideTo(0, slideDuration); });

    // This snapshot of the unfilled form is what hasChanges compares against if the profile load
    // fails; babyInfoLoaded replaces it on success.
    saved_ = currentValues();
    loadBabyInfo();
}

void editViewController::viewWillDisappear(bool) {
    endEditing();
    slideTo(0, 0);
}

void editViewController::loadBabyInfo() {
    LoginState state;
    // Input is blocked and the activity indicator is shown until babyInfoLoaded runs, which undoes
    // both.
    view()->setUserInteractionEnabled(false);
    TDActivityIndicator::currentIndicator()->displayActivity();
    // Only a weak reference goes into the callback, so a reply arriving after the screen is gone
    // is dropped instead of reaching a destroyed controller.
    std::weak_ptr<ViewController> weakSelf = weak_from_this();
    babyInfoRequest_ = ServiceCall("URL_GETBABYINFO")
                           .field("babyid", state.babyid())
                           .startAsynchronous([weakSelf](const ServiceReply& reply) {
                               if (auto self = std::static_pointer_cast<editViewController>(weakSelf.lock()))
                                   self->babyInfoLoaded(reply);
                           });
}

void editViewController::babyInfoLoaded(const ServiceReply& reply) {
    // The request is dropped first, so the destructor does not try to cancel one that has already
    // answered.
    babyInfoRequest_.reset();
    TDActivityIndicator::currentIndicator()->hide();
    view()->setUserInteractionEnabled(true);
    // On failure the controls keep their current values and saved_ is left unchanged.
    if (!reply.succeeded()) {
        showFailureAlert(*this, reply);
        return;
    }
    const JsonValue& info = reply.reply["babyinfo"];
    textNickname_->setText(info["nickname"].textOr(""));
    // When shownMeasurement gives no value, the field is set empty.
    textBirthweight_->setText(shownMeasurement(info["birthweight"].textOr(""), "kg").value_or(""));
    textBirthheight_->setText(shownMeasurement(info["birthheight"].textOr(""), "cm").value_or(""));
    // The birthday title is replaced only when birthdayTitle yields one; otherwise the button
    // keeps what it shows.
    if (auto title = birthdayTitle(info["birthday"].textOr(""))) birthday_->setTitle(*title);
    babyid_ = info["babyid"].textOr("");
    // Any gender other than "female", an empty one included, is shown as male by showGender, while
    // strGender_ keeps the service's text.
    strGender_ = info["gender"].textOr("");
    showGender();
    province_ = info["province"].textOr("");
    city_ = info["city"].textOr("");
    pickerView_->selectContaining(province_, city_);
    area_->setText(province_ + city_);
    // A photo picked while the profile was loading stays.
    if (!editPhotoname_) btnPhoto_->loadImage(info["photourl"].textOr(""));
    // The snapshot is taken after every control is filled, so an untouched form compares equal and
    // pressBack leaves without asking.
    saved_ = currentValues();
}

void editViewController::showGender() {
    bool female = strGender_ == "female";
    btnMale_->setImageNamed(female ? "male.png" : "male_selected.png");
    btnFemale_->setImageNamed(female ? "female_selected.png" : "female.png");
}

void editViewController::selectGender(bool female) {
    strGender_ = female ? "female" : "male";
    showGender();
}

// The nickname is trimmed of spaces and tabs as in updateInfo, so added spaces alone do not count
// as a change. editPhotoname_ is included, so picking any photo does count.
editViewController::Values editViewController::currentValues() {
    return Values{common::trimmed(textNickname_->text(), common::TrimSet::SpacesAndTabs),
                  normalisedMeasurement(textBirthweight_->text(), "kg"),
                  normalisedMeasurement(textBirthheight_->text(), "cm"),
                  birthday_->titleForState(ControlState::Normal),
                  strGender_,
                  province_,
                  city_,
                  editPhotoname_};
}

bool editViewController::hasChanges() { return !(currentValues() == saved_); }

void editViewController::endEditing() {
    for (auto* field : {textNickname_.get(), textBirthweight_.get(), textBirthheight_.get()})
        field->resignFirstResponder();
}

void editViewController::closePanels() {
    dateView_->setHidden(true);
    pickerView_->setHidden(true);
}

// Opening the date panel first closes the keyboard and the area panel; a tap while the date panel
// is open just closes it.
void editViewController::toggleDatePanel() {
    endEditing();
    pickerView_->setHidden(true);
    if (!dateView_->isHidden()) {
        dateView_->setHidden(true);
        return;
    }
    std::string shown = birthday_->titleForState(ControlState::Normal);
    auto date = common::stringToDate(shown, birthdayPattern);
    // A title that does not parse with birthdayPattern is replaced with today's date, so the
    // button and the picker agree.
    if (!date) {
        date = Date::now();
        birthday_->setTitle(common::getDateString(*date, birthdayPattern));
    }
    dateView_->datePicker().setDate(*date);
    dateView_->setHidden(false);
}

void editViewController::toggleAreaPanel() {
    endEditing();
    dateView_->setHidden(true);
    pickerView_->setHidden(!pickerView_->isHidden());
}

void editViewController::takePhoto() {
    endEditing();
    closePanels();
    // The chooser is built once and reused. Its callback ignores an empty ImageRef, which leaves
    // the current photo in place.
    if (!avatarChooser_) {
        avatarChooser_ = std::make_unique<AvatarChooser>(*this, [this](const ImageRef& picture) {
            if (picture) usePhoto(*picture);
        });
    }
    avatarChooser_->ask();
}

void editViewController::usePhoto(const Image& picture) {
    TDActivityIndicator::currentIndicator()->displayActivity();
    // saveAvatar returns its result directly, between showing and hiding the indicator. On failure
    // the previous photo name and file stay as they were.
    auto saved = saveAvatar(picture);
    TDActivityIndicator::currentIndicator()->hide();
    if (!saved) {
        logError("baby photo: ", saved.error().message);
        showMessageAlert("图片保存失败，请重新选择");
        return;
    }
    // The saved name joins the snapshot comparison, and the file is attached to the next update
    // request.
    btnPhoto_->showPicture(saved.value().picture);
    editPhotoname_ = saved.value().name;
    editPhotoFile_ = saved.value().file;
}

void editViewController::textFieldDidBeginEditing(TextField& field) {
    // editing_ names the field that slideForKeyboard keeps above the keyboard.
    editing_ = &field;
    closePanels();
    if (&field == textBirthweight_.get()) {
        field.setText(withoutUnit(field.text(), "kg"));
        // The weight field slides at once to at least weightSlide, without waiting for a keyboard
        // notification; std::max keeps a larger slide that is already in place.
        slideTo(std::max(slide_, weightSlide), slideDuration);
    } else if (&field == textBirthheight_.get()) {
        field.setText(withoutUnit(field.text(), "cm"));
    }
}

void editViewController::textFieldDidEndEditing(TextField& field) {
    // editing_ is cleared only if it still names this field, so a field that has already taken
    // over is not forgotten.
    if (editing_ == &field) editing_ = nullptr;
    if (&field == textBirthweight_.get()) {
        // The unit is put back only when shownMeasurement gives a value; otherwise the typed text
        // stays as entered.
        if (auto shown = shownMeasurement(field.text(), "kg")) field.setText(*shown);
    } else if (&field == textBirthheight_.get()) {
        if (auto shown = shownMeasurement(field.text(), "cm")) field.setText(*shown);
    }
}

bool editViewController::textFieldShouldReturn(TextField& field) {
    field.resignFirstResponder();
    return true;
}

// Keeps the input being edited above the keyboard: the view slides up by what the
// keyboard would cover of it, and never less than the weight's own slide.
void editViewController::slideForKeyboard(double keyboardTop, double duration) {
    if (!editing_) return;
    View* root = view();
    Rect current = editing_->superview()->convertRectTo(editing_->frame(), root->superview());
    // current is measured in the already moved view, so adding slide_ gives the field's position
    // with no slide. Example: the view has slid 49, the field's bottom shows at 251 and the
    // keyboard top is at 200. Then needed = 251 + 49 + 8 - 200 = 108, and the view slides to 108.
    double needed = current.maxY() + slide_ + keyboardMargin - keyboardTop;
    double offset = std::max(needed, editing_ == textBirthweight_.get() ? weightSlide : 0.0);
    // Here the view only ever moves further up, and moving back down is left to the hide
    // notification. A zero duration falls back to slideDuration.
    if (offset > slide_) slideTo(offset, duration > 0 ? duration : slideDuration);
}

void editViewController::slideTo(double offset, double duration) {
    // Does nothing before the view exists or when the view is already at that offset.
    if (!isViewLoaded() || offset == slide_) return;
    View* root = view();
    Rect frame = root->frame();
    // Offsets are absolute: the frame moves by the difference from slide_, so going from 49 to 0
    // moves it 49 points down.
    frame.origin.y -= offset - slide_;
    slide_ = offset;
    // A zero duration, as used when the screen disappears, moves the frame at once.
    if (duration <= 0) {
        root->setFrame(frame);
        return;
    }
    AnimationOptions options;
    options.duration = duration;
    // beginFromCurrentState lets a new slide start from wherever a running one has got to.
    options.beginFromCurrentState = true;
    Animation::animate(options, [root, frame] { root->setFrame(frame); });
}

void editViewController::updateInfo() {
    endEditing();
    std::string nickname = common::trimmed(textNickname_->text(), common::TrimSet::SpacesAndTabs);
    std::string weight = withoutUnit(textBirthweight_->text(), "kg");
    std::string height = withoutUnit(textBirthheight_->text(), "cm");
    // Validation and the request use the same trimmed nickname and unit-free measurements.
    // checkBabyProfile yields a message only when a check fails, and then nothing is sent.
    if (auto problem = checkBabyProfile(nickname, weight, height)) {
        showMessageAlert(*problem);
        return;
    }
    // The birthday is sent in the form profileBirthdayForService makes from the button title, not
    // in birthdayPattern.
    std::string birthday = profileBirthdayForService(birthday_->titleForState(ControlState::Normal));
    LoginState state;
    ServiceCall call("URL_UPDATEBABYINFO", CommonFields::AppOnly);
    call.field("sid", state.sid())
        .field("babyid", babyid_)
        .field("userid", state.userid())
        .field("nickname", nickname)
        .field("birthday", birthday)
        .field("birthweight", weight)
        .field("birthheight", height)
        .field("gender", strGender_)
        .field("province", province_)
        .field("city", city_);
    // The photo is attached only when a new one was picked in usePhoto.
    if (editPhotoFile_) call.file("photo", *editPhotoFile_);
    // callWhileBusy returns the reply directly, so the rest of this method runs after the service
    // has answered.
    ServiceReply reply = callWhileBusy(call, view());
    if (!reply.succeeded()) {
        showFailureAlert(*this, reply);
        return;
    }
    // saved_ changes only after success, so a failed save still counts as unsaved when leaving.
    saved_ = currentValues();
    if (auto* delegate = AppDelegate::shared()) delegate->setIsMyRefresh("YES");
    showMessageAlert("恭喜，保存成功");
}

void editViewController::pressBack() {
    endEditing();
    closePanels();
    // With no changes the screen leaves at once; otherwise the leave sheet decides.
    if (!hasChanges()) {
        tendril::pressBack(*this);
        return;
    }
    ActionSheetDelegate* delegate = this;
    leaveSheet_ = std::make_shared<ActionSheet>("亲，宝宝资料已修改", delegate, "", "",
                                                std::vector<std::string>{"保存", "不保存"});
    leaveSheet_->showInView(*view());
}

void editViewController::actionSheetClickedButtonAtIndex(ActionSheet& sheet, int index) {
    if (&sheet != leaveSheet_.get()) return;
    // Choosing save runs updateInfo and stays on this screen. Any index other than the two
    // constants does nothing.
    if (index == saveButton)
        updateInfo();
    else if (index == leaveButton)
        tendril::pressBack(*this);
}

} // namespace tendril
