/*
 * Runs the describe screen, where a new photo gets its text, shooting date and place before it is
 * published, or where a pending or uploaded photo is edited. viewDidLoad builds a fixed 320 × 416
 * layout and fills it from editPhotoInfo_ in edit mode. layoutForPicture then sizes the text area,
 * and the rows beneath it, to the picture. The done button leads to doSave, which checks the
 * inputs and blocks touches. doSave then either sends an edit of an uploaded photo through
 * updatePhoto, or hands the draft to PhotoUpload in publish. The outcome alert finally leaves
 * through goHome or a new sign-in.
 */
#include "upload/screens/DescribeViewController.h"

#include "browse/ImageCache.h"
#include "calendar/DateText.h"
#include "messages/TDActivityIndicator.h"
#include "model/Database.h"
#include "net/CommonNetwork.h"
#include "net/CommonText.h"
#include "net/LoginState.h"
#include "net/ServiceCall.h"
#include "platform/foundation/Date.h"
#include "platform/graphics/ImageCodec.h"
#include "platform/ui/ActionSheet.h"
#include "platform/ui/AlertView.h"
#include "platform/ui/Animation.h"
#include "platform/ui/NavigationController.h"
#include "platform/ui/Window.h"
#include "shared/AppDelegate.h"
#include "shared/FailureAlert.h"
#include "shared/FormControls.h"
#include "shared/NaviTitle.h"
#include "shared/RootTabs.h"
#include "upload/DescribeRules.h"

#include <algorithm>

namespace tendril {

using namespace tendril::platform;

namespace {

constexpr const char* uploadFailedText = "上传失败，信号不太好\n建议您在Wi-Fi环境中上传";
constexpr double pictureWidth = 90;
constexpr double placeRowTop = 100;

const Color counterGrey = Color::rgb(207, 207, 207);
const Color counterRed = Color::rgb(230, 40, 40);
const Color ruleColour = Color::rgb(232, 218, 213);

// Each rule is a divider that ignores touches, so a tap on it reaches the view beneath.
std::shared_ptr<View> rule(Rect frame) {
    auto line = std::make_shared<View>(frame);
    line->setBackgroundColor(ruleColour);
    line->setUserInteractionEnabled(false);
    return line;
}

// Returns a Database over the app delegate's store, or none when there is no delegate. Callers
// then skip the store write or the whole publish.
std::optional<Database> database() {
    if (auto* delegate = AppDelegate::shared()) return Database(delegate->storeStack());
    return std::nullopt;
}

// Sets the delegate's flag that tells the home page to reload.
void raiseHomeRefresh() {
    if (auto* delegate = AppDelegate::shared()) delegate->setIsMyRefresh("YES");
}

// Loads an album picture by name for edit mode. Any read or decode failure gives no picture, and
// layoutForPicture then shows the default image instead.
ImageRef pictureOf(const std::string& reference) {
    auto bytes = common::getNSDataFromUrl(reference);
    if (!bytes) return nullptr;
    auto decoded = decodeImage(*bytes);
    return decoded ? makeImage(std::move(decoded).value()) : nullptr;
}

} // namespace

DescribeViewController::DescribeViewController(PhotoInfo editPhotoInfo)
    : editPhotoInfo_(std::move(editPhotoInfo)) {}

// Clears the text view's and field's delegates so that neither calls back into this controller
// once it is gone.
DescribeViewController::~DescribeViewController() {
    if (senddesc_) senddesc_->setDelegate(nullptr);
    if (takeplace_) takeplace_->setDelegate(nullptr);
}

void DescribeViewController::loadView() {
    // The background and the page are controls so that a tap on them, and only on them,
    // closes the keyboards.
    auto root = std::make_shared<Control>(Rect{0, 0, 320, 416});
    root->setBackgroundColor(form::pageColor());
    root->onTap = [this] { viewPressed(); };
    setView(root);
}

void DescribeViewController::viewDidLoad() {
    setNaviTitle(*this, "成长记录");
    auto done = form::makeBarButton("完成");
    done->onTap = [this] { doSave(); };
    navigationItem().setRightBarButtonItem(std::make_shared<BarButtonItem>(done));

    auto page = std::make_shared<Control>(Rect{0, 0, 320, 416});
    page->setBackgroundColor(Color::clear());
    page->onTap = [this] { viewPressed(); };
    page_ = page;
    view()->addSubview(page_);

    // The picture is always 90 points wide. Its height follows the picture's ratio in
    // layoutForPicture.
    imageview_ = std::make_shared<ImageView>(Rect{10, 10, pictureWidth, pictureWidth});
    imageview_->setContentMode(ContentMode::ScaleAspectFill);
    imageview_->setBackgroundColor(Color::white());
    imageview_->setCornerRadius(6);
    imageview_->setClipsToBounds(true);
    page_->addSubview(imageview_);

    // These three white strips, top, centre and foot, form the text view's background.
    // layoutForPicture stretches the centre strip with the text height.
    for (auto* piece : {&topImage_, &centerImage_, &footImage_}) {
        *piece = std::make_shared<View>(Rect{102, 10, 213, 17});
        (*piece)->setBackgroundColor(Color::white());
        (*piece)->setUserInteractionEnabled(false);
        page_->addSubview(*piece);
    }

    senddesc_ = std::make_shared<UIPlaceHolderTextView>(Rect{110, 10, 199, 113});
    senddesc_->setBackgroundColor(Color::clear());
    senddesc_->setTextColor(Color::rgb(51, 51, 51));
    senddesc_->setFont(Font::systemFont(13));
    senddesc_->setPlaceholder("用文字记录宝宝的成长瞬间");
    senddesc_->setDelegate(this);
    page_->addSubview(senddesc_);

    // The counter shows how many characters are left. textViewDidChange updates it on each edit
    // and deleteDesc resets it.
    labelWords_ = std::make_shared<Label>(Rect{242, 100, 42, 23});
    labelWords_->setText("140");
    labelWords_->setFont(Font::systemFont(12));
    labelWords_->setTextColor(counterGrey);
    labelWords_->setTextAlignment(TextAlignment::Right);
    labelWords_->setBackgroundColor(Color::clear());
    page_->addSubview(labelWords_);

    deleteButton_ = std::make_shared<Button>(Rect{287, 102, 20, 20});
    deleteButton_->setBackgroundImageNamed("closeimg.png");
    deleteButton_->onTap = [this] { deleteDesc(); };
    page_->addSubview(deleteButton_);

    borderView_ = std::make_shared<View>(Rect{0, 140, 320, 77});
    borderView_->setBackgroundColor(Color::white());
    borderView_->addSubview(rule({0, 0, 320, 1}));
    borderView_->addSubview(rule({12, 38, 308, 1}));
    borderView_->addSubview(rule({0, 76, 320, 1}));
    borderView_->addSubview(std::make_shared<ImageView>(Rect{12, 11, 16, 16}, "ico_date.png"));
    btnShootDate_ = std::make_shared<Button>(Rect{36, 1, 270, 37});
    btnShootDate_->setTitleColor(Color::rgb(92, 70, 68));
    btnShootDate_->titleLabel().setFont(Font::systemFont(14));
    btnShootDate_->setContentHorizontalAlignment(ContentHorizontalAlignment::Left);
    btnShootDate_->onTap = [this] { dateClick(); };
    borderView_->addSubview(btnShootDate_);
    // The prompt lies over the date button but ignores touches, so a tap on it still reaches the
    // button. showShootDate hides the prompt once a date is set.
    auto prompt = std::make_shared<Label>(Rect{36, 1, 270, 37});
    prompt->setText("请选择拍摄日期");
    prompt->setFont(Font::systemFont(14));
    prompt->setTextColor(form::brandColor());
    prompt->setBackgroundColor(Color::clear());
    prompt->setUserInteractionEnabled(false);
    prompt->setTag(datePromptTag);
    borderView_->addSubview(prompt);
    borderView_->addSubview(std::make_shared<ImageView>(Rect{12, 50, 16, 16}, "ico_place.png"));
    takeplace_ = std::make_shared<TextField>(Rect{36, 39, 270, 37});
    takeplace_->setPlaceholder("拍摄地点（选填）");
    takeplace_->setFont(Font::systemFont(14));
    takeplace_->setReturnKeyType(ReturnKeyType::Done);
    takeplace_->setDelegate(this);
    borderView_->addSubview(takeplace_);
    page_->addSubview(borderView_);

    // The date panel fills the bottom 260 points of the 416-point view and stays hidden until
    // dateClick. It is added to the root view rather than the page, so movePage does not shift it.
    dateView_ = std::make_shared<View>(Rect{0, 416 - 260, 320, 260});
    dateView_->setBackgroundColor(Color::white());
    auto panelBar = std::make_shared<View>(Rect{0, 0, 320, 44});
    panelBar->setBackgroundColor(form::brandColor());
    dateView_->addSubview(panelBar);
    auto cancel = form::makeBarButton("取消");
    cancel->setFrame({10, 6, 50, 31});
    // The tags mirror the argument that each button passes. dateSelected keeps the picked date
    // only for 1, so cancel just closes the panel.
    cancel->setTag(0);
    cancel->onTap = [this] { dateSelected(0); };
    auto confirm = form::makeBarButton("确定");
    confirm->setFrame({260, 6, 50, 31});
    confirm->setTag(1);
    confirm->onTap = [this] { dateSelected(1); };
    panelBar->addSubview(cancel);
    panelBar->addSubview(confirm);
    datePiker_ = std::make_shared<DatePicker>(Point{0, 44});
    dateView_->addSubview(datePiker_);
    dateView_->setHidden(true);
    view()->addSubview(dateView_);

    // In edit mode the fields come from the record, and the counter is computed here so that it
    // shows the loaded text's count before any typing.
    if (editPhotoInfo_) {
        shootDate_ = editPhotoInfo_->shoottime.value_or("");
        senddesc_->setText(editPhotoInfo_->desc.value_or(""));
        takeplace_->setText(editPhotoInfo_->shootplace.value_or(""));
        photoName_ = editPhotoInfo_->photo_name.value_or("");
        const DescriptionCount count = countDescription(senddesc_->text());
        labelWords_->setText(std::to_string(count.charactersLeft));
        labelWords_->setTextColor(count.overLimit ? counterRed : counterGrey);
        // A picture set through setDataWithImage before the view loaded takes precedence over the
        // album file.
        if (!picture_) picture_ = pictureOf(photoName_);
    }
    layoutForPicture();
    showShootDate();
}

// This may be called before the view loads. The layout then waits for viewDidLoad.
void DescribeViewController::setDataWithImage(const ImageRef& picture) {
    picture_ = picture;
    if (isViewLoaded()) layoutForPicture();
}

void DescribeViewController::layoutForPicture() {
    double pictureHeight = pictureWidth;
    // The picture's ratio sets its height. A zero width keeps the square 90-point frame and avoids
    // a division by zero.
    if (picture_ && picture_->width() > 0)
        pictureHeight = picture_->height() * pictureWidth / picture_->width();
    imageview_->setFrame({10, 10, pictureWidth, pictureHeight});
    imageview_->setImage(picture_);
    if (!picture_) imageview_->setImageNamed("photo_default.png");

    // The text area is 113 tall for pictures up to 120 high, and grows by whatever exceeds 120.
    // For example, a 1000 × 2000 picture shows as 90 × 180, so base = 180 − 120 + 113 = 173.
    const double base = pictureHeight <= 120 ? 113 : pictureHeight - 120 + 113;
    senddesc_->setFrame({110, 10, 199, base});
    senddesc_->setText(senddesc_->text()); // measures the text for the new width
    // The text view is at least base tall and grows with its content, and every row below is
    // placed from that height. For example, a height of 173 puts the date and place rows at 200.
    const double height = std::max(senddesc_->contentSize().height, base);
    senddesc_->setFrame({110, 10, 199, height});
    borderView_->setFrame({0, height + 27, 320, 77});
    topImage_->setFrame({102, 10, 213, 17});
    centerImage_->setFrame({102, 27, 213, height - 16});
    footImage_->setFrame({102, height + 10, 213, 9});
    labelWords_->setFrame({242, height - 13, 42, 23});
    deleteButton_->setFrame({287, height - 11, 20, 20});
}

void DescribeViewController::showShootDate() {
    // The prompt shows only while no date is set, and the button's title is then empty.
    if (auto* prompt = borderView_->viewWithTag(datePromptTag)) prompt->setHidden(!shootDate_.empty());
    btnShootDate_->setTitle(shootDate_.empty() ? "" : shootDateButtonText(shootDate_));
}

// Description.

void DescribeViewController::textViewDidBeginEditing(TextView&) { dateView_->setHidden(true); }

// A Return key in the description moves focus to the place field instead of inserting a line
// break. Any other replacement, including pasted text that holds line breaks, goes through.
bool DescribeViewController::textViewShouldChangeText(TextView&, TextRange, const std::string& replacement) {
    if (replacement != "\n") return true;
    takeplace_->becomeFirstResponder();
    return false;
}

void DescribeViewController::textViewDidChange(TextView&) {
    // When countDescription returns a shortened text, it replaces what was typed. The counter
    // turns red while overLimit holds.
    const DescriptionCount count = countDescription(senddesc_->text());
    if (count.shortened) senddesc_->setText(*count.shortened);
    labelWords_->setText(std::to_string(count.charactersLeft));
    labelWords_->setTextColor(count.overLimit ? counterRed : counterGrey);
}

void DescribeViewController::deleteDesc() {
    auto sheet = std::make_shared<ActionSheet>("", nullptr, "取消", "清除文字");
    std::weak_ptr<ViewController> weak = weak_from_this();
    // The weak pointer lets the sheet outlive a closed screen without touching it. Only the
    // destructive button clears the text.
    sheet->onDismiss = [weak, destructive = sheet->destructiveButtonIndex()](int index) {
        auto self = std::static_pointer_cast<DescribeViewController>(weak.lock());
        if (!self || index != destructive) return;
        self->senddesc_->setText("");
        self->labelWords_->setText(std::to_string(maxDescriptionBytes / 2));
        self->labelWords_->setTextColor(counterGrey);
    };
    sheet->showInView(*view());
}

// Place.

bool DescribeViewController::textFieldShouldChangeCharacters(TextField& field, TextRange range,
                                                             const std::string& replacement) {
    // placeAccepts judges the whole text as it would read after the edit, not just the inserted
    // part.
    return placeAccepts(replacingCharacters(field.text(), range, replacement));
}

void DescribeViewController::textFieldDidBeginEditing(TextField&) {
    // The page is lifted so that the place row's top comes to 100 points while the keyboard is up.
    // For example, a row at 200 moves the page by −100. A row already at or above 100 is left in
    // place.
    const double rowTop = borderView_->frame().y();
    if (rowTop > placeRowTop) movePage(placeRowTop - rowTop);
}

// Any end of editing puts the page back at 0.
void DescribeViewController::textFieldDidEndEditing(TextField&) { movePage(0); }

bool DescribeViewController::textFieldShouldReturn(TextField& field) {
    // Return only closes the keyboard. Returning false keeps the field from inserting anything.
    field.resignFirstResponder();
    return false;
}

void DescribeViewController::movePage(double y) {
    AnimationOptions options;
    options.duration = 0.3;
    // Starting from the current state lets a new move begin wherever a running one stands, for
    // example when focus passes straight between the fields.
    options.beginFromCurrentState = true;
    Animation::animate(options, [this, y] { page_->setFrame({0, y, 320, 416}); });
}

void DescribeViewController::viewPressed() {
    senddesc_->resignFirstResponder();
    takeplace_->resignFirstResponder();
}

// Date panel.

void DescribeViewController::dateClick() {
    // Both keyboards close first so that they do not cover the panel. A tap while the panel is
    // already open does nothing more.
    viewPressed();
    if (!dateView_->isHidden()) return;
    datePiker_->setLocale("zh_CN");
    datePiker_->setMode(DatePickerMode::Date);
    // With no parsable date, the picker starts at today and the button already shows today.
    // shootDate_ itself stays empty until the confirm button is tapped.
    if (auto date = common::stringToDate(shootDate_)) {
        datePiker_->setDate(*date);
    } else {
        datePiker_->setDate(Date::now());
        btnShootDate_->setTitle(common::getDateString(Date::now(), "yyyy年MM月dd日"));
        if (auto* prompt = borderView_->viewWithTag(datePromptTag)) prompt->setHidden(true);
    }
    dateView_->setHidden(false);
}

void DescribeViewController::dateSelected(int tag) {
    if (tag == 1) {
        shootDate_ = common::getDateString(datePiker_->date());
        showShootDate();
    }
    dateView_->setHidden(true);
}

// Publishing.

void DescribeViewController::doSave() {
    // The check runs on the trimmed text, and the same trimmed text is what both publishing paths
    // send.
    const std::string desc = common::trimmed(senddesc_->text(), common::TrimSet::SpacesAndTabs);
    if (common::isEmptyString(desc)) {
        showMessageAlert("内容不能为空，请输入");
        return;
    }
    if (shootDate_.empty()) {
        showMessageAlert("拍照时间不能为空，请输入");
        return;
    }
    viewPressed();
    // The window keeps reading events while the call blocks: no second "完成" meanwhile.
    // The indicator's hide lets touches in again.
    if (auto window = Window::keyWindow()) window->setUserInteractionEnabled(false);
    TDActivityIndicator::currentIndicator()->displayActivity("正在上传");
    // A record whose uploadflg is anything but "0" is already on the service, so only its text,
    // date and place are updated. A pending record or a new picture goes through publish instead.
    if (editPhotoInfo_ && editPhotoInfo_->uploadflg.value_or("") != "0") {
        updatePhoto(desc);
        return;
    }
    publish(desc);
}

void DescribeViewController::updatePhoto(const std::string& desc) {
    PhotoInfo record = *editPhotoInfo_;
    record.desc = desc;
    record.shoottime = shootDate_;
    record.shootplace = takeplace_->text();
    // The call blocks while touches are disabled. The indicator is hidden before any alert, which
    // lets touches in again.
    ServiceReply reply = ServiceCall("URL_UPDATEPHOTO")
                             .field("photoid", record.photo_id)
                             .field("shoottime", record.shoottime)
                             .field("shootplace", record.shootplace)
                             .field("desc", record.desc)
                             .startSynchronous();
    TDActivityIndicator::currentIndicator()->hide();
    if (!reply.succeeded()) {
        // The edit stays on screen to be sent again; an expired login leads to a new sign-in.
        showFailureAlert(*this, reply);
        return;
    }
    // The local record and this screen's copy take the new values only after the service has
    // accepted them.
    if (auto store = database()) store->updatePhotoInfo(record);
    editPhotoInfo_ = record;
    raiseHomeRefresh();
    auto alert = std::make_shared<AlertView>("", "照片修改成功", nullptr, "确定");
    std::weak_ptr<ViewController> weak = weak_from_this();
    alert->onDismiss = [weak](int) {
        if (auto self = weak.lock()) static_cast<DescribeViewController&>(*self).goHome();
    };
    alert->show();
}

void DescribeViewController::publish(const std::string& desc) {
    auto store = database();
    // Without a store, or with neither a record nor a picture, the indicator is hidden and nothing
    // is sent or shown.
    if (!store || (!editPhotoInfo_ && !picture_)) {
        TDActivityIndicator::currentIndicator()->hide();
        return;
    }
    // The quality matters only for a new picture. publishPending sends the album file as it was
    // stored.
    const double quality = uploadQuality(store->getQualityByBabyid(LoginState().babyid()),
                                         static_cast<NetworkKind>(common::checkNetwork()));
    PhotoDraft draft;
    draft.desc = desc;
    draft.shootplace = takeplace_->text();
    draft.shoottime = shootDate_;
    PhotoUpload upload(*store);
    UploadReply reply =
        editPhotoInfo_ ? upload.publishPending(photoName_, draft) : upload.publish(*picture_, quality, draft);
    TDActivityIndicator::currentIndicator()->hide();
    showUploadOutcome(reply);
}

void DescribeViewController::showUploadOutcome(const UploadReply& reply) {
    if (reply.localFailure == LocalFailure::AlbumWrite) {
        // Nothing was kept or sent: the text stays here for another try.
        showMessageAlert("照片无法保存到手机，请检查存储空间后再试");
        return;
    }
    // Every remaining outcome raises the home refresh, because the pending record may have been
    // stored, changed or removed.
    raiseHomeRefresh();
    std::shared_ptr<AlertView> alert;
    // The code goes to the dismiss handler, which chooses between a new sign-in and the home page.
    long long code = reply.code();
    if (reply.localFailure == LocalFailure::MissingPhoto) {
        alert = std::make_shared<AlertView>("", "这张照片已不在手机上，无法上传", nullptr, "确定");
    } else if (reply.succeeded()) {
        alert = std::make_shared<AlertView>("完成", "照片上传成功", nullptr, "确定");
    } else {
        const std::string message = reply.message();
        alert = std::make_shared<AlertView>("", common::isEmptyString(message) ? uploadFailedText : message,
                                            nullptr, "确定");
        alert->setTag(static_cast<int>(code));
    }
    std::weak_ptr<ViewController> weak = weak_from_this();
    // The weak pointer keeps the alert from holding the screen. A closed screen simply ignores the
    // dismissal.
    alert->onDismiss = [weak, code](int) {
        if (auto self = weak.lock()) static_cast<DescribeViewController&>(*self).afterAlert(code);
    };
    alert->show();
}

void DescribeViewController::afterAlert(long long code) {
    // Only the login-expired code leads to a new sign-in. Success, other failures and local
    // outcomes all go home.
    if (code == loginExpiredCode) {
        returnToNewSignIn(*this);
        return;
    }
    goHome();
}

void DescribeViewController::goHome() {
    // keep holds this controller while the popping releases the navigation stack's reference to
    // it. The tab at index 1 is selected and reset to its root before this screen's own stack is.
    auto keep = shared_from_this();
    auto* own = navigationController();
    if (auto* tabs = RootTabs::of(*this)) {
        tabs->selectTab(1);
        tabs->naviController(1).popToRootViewController(false);
    }
    if (own) own->popToRootViewController(false);
}

} // namespace tendril
