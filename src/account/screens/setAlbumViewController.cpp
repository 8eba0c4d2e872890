/*
 * Runs the upload-settings screen: a switch for album visibility and a fixed-height table of
 * quality choices. loadView builds the views. viewDidLoad reads the current settings before it
 * attaches the controller as the table's data source and delegate, so the first reload already
 * knows quality_. The switch and a row selection each call the service first. Only on success do
 * they update local state: the login state for the switch, or the store, quality_ and the table
 * for a row. cellForRow checks quality_ to decide which row gets the checkmark.
 */
#include "account/screens/setAlbumViewController.h"

#include "account/UploadSettings.h"
#include "account/screens/BusyCall.h"
#include "account/screens/ListCells.h"
#include "model/Database.h"
#include "model/RecordsFromReplies.h"
#include "net/CommonNetwork.h"
#include "net/LoginState.h"
#include "platform/ui/AlertView.h"
#include "shared/AppDelegate.h"
#include "shared/FailureAlert.h"
#include "shared/FormControls.h"
#include "shared/NaviTitle.h"

namespace tendril {

using namespace tendril::platform;

namespace {

constexpr double qualityRowHeight = 46;
// cellForRow indexes this by row without a bound check, so it needs at least as many entries as
// qualityChoices has rows.
const char* const qualityBackgrounds[] = {"list_first.png", "list_normal.png", "list_normal.png",
                                          "list_last.png"};

// The quality the store keeps for the signed-in baby. The store learns the baby from the
// home page's profile load; until that has run (or after a change of account) the profile
// is fetched here, so that a choice made now is kept for the next upload.
MaybeText storedQuality() {
    // Without an app delegate there is no store to read, so no quality is known.
    auto* delegate = AppDelegate::shared();
    if (!delegate) return std::nullopt;
    LoginState state;
    Database database(delegate->storeStack());
    // A quality already stored for the baby wins, and no network call is made.
    if (auto quality = database.getQualityByBabyid(state.babyid())) return quality;
    // If the baby's profile is already stored but has no quality, or the network check answers 0,
    // the fetch is skipped and the caller falls back to its default row.
    if (database.selectBabyInfoByBabyid(state.babyid()) || common::checkNetwork() == 0) return std::nullopt;
    // startSynchronous blocks the caller until the service answers.
    ServiceReply reply = ServiceCall("URL_GETBABYINFO").field("babyid", state.babyid()).startSynchronous();
    if (!reply.succeeded() || !reply.reply["babyinfo"].isObject()) return std::nullopt;
    BabyInfo info = records::babyInfoFromReply(reply.reply["babyinfo"]);
    // A reply without a baby id is dropped, so nothing is stored under an empty id.
    if (!info.babyid || info.babyid->empty()) return std::nullopt;
    // The profile is saved and the user linked to this baby, so the next visit finds it in the
    // store without a fetch.
    database.updateBabyInfo(info);
    database.setBabyidByUserid(state.userid(), info.babyid);
    return info.photoquality;
}

} // namespace

setAlbumViewController::setAlbumViewController() { setTitle("上传设置"); }

// The table holds this controller as data source and delegate; both are cleared so a table that
// outlives the controller cannot call back into it.
setAlbumViewController::~setAlbumViewController() {
    if (qualityTable_) {
        qualityTable_->setDataSource(nullptr);
        qualityTable_->setDelegate(nullptr);
    }
}

void setAlbumViewController::loadView() {
    auto root = std::make_shared<View>(Rect{0, 0, 320, 416});
    root->setBackgroundColor(form::pageColor());

    auto albumRow = std::make_shared<ImageView>(Rect{0, 12, 320, 46}, "list_one.png");
    albumRow->setUserInteractionEnabled(true);
    auto albumTitle = makeRowTitle("相册公开", 46, 17);
    albumRow->addSubview(albumTitle);
    encryptSwitch_ = std::make_shared<Switch>(Point{206, 9.5});
    encryptSwitch_->onValueChanged = [this] { albumSwitchChanged(); };
    albumRow->addSubview(encryptSwitch_);
    root->addSubview(albumRow);
    root->addSubview(form::makeCaption({25, 60, 280, 18}, "关闭后，只有家人能看到宝宝的照片"));

    root->addSubview(form::makeCaption({25, 92, 280, 18}, "上传照片质量", 14));
    // The height is rows × 46, so four choices give 184 points and every row shows without
    // scrolling.
    qualityTable_ = std::make_shared<TableView>(Rect{0, 114, 320, qualityRowHeight * qualityChoices.size()});
    qualityTable_->setBackgroundColor(Color::clear());
    qualityTable_->setHasSeparators(false);
    qualityTable_->setScrollEnabled(false);
    root->addSubview(qualityTable_);
    setView(root);
}

void setAlbumViewController::viewDidLoad() {
    setNaviTitle(*this, "上传设置");
    readSettings();
    // The data source is attached only after readSettings, so the first reload already marks the
    // stored quality.
    qualityTable_->setDataSource(this);
    qualityTable_->setDelegate(this);
    qualityTable_->reloadData();
}

void setAlbumViewController::readSettings() {
    encryptSwitch_->setOn(albumSwitchOn(LoginState().albumEncryption()));
    // qualityRow maps the stored code, or its absence, to a row; quality_ then holds that row's
    // code rather than the stored text itself.
    quality_ = qualityChoices[qualityRow(storedQuality())].code;
}

void setAlbumViewController::albumSwitchChanged() {
    bool on = encryptSwitch_->isOn();
    // The switch already shows the new state when this runs.
    const char* encrypt = encryptValueFor(on);
    ServiceReply reply = callWhileBusy(ServiceCall("URL_ENCRYALBUM").field("encrypt", encrypt), view());
    if (!reply.succeeded()) {
        // On refusal the switch is reset from the saved login state, so it springs back to what
        // the service last accepted.
        encryptSwitch_->setOn(albumSwitchOn(LoginState().albumEncryption()));
        showFailureAlert(*this, reply);
        return;
    }
    LoginState state;
    // Login state changes only after a successful call; synchronize writes it out.
    state.setAlbumEncryption(std::string(encrypt));
    state.synchronize();
    showMessageAlert("提交成功");
}

void setAlbumViewController::chooseQuality(std::size_t row) {
    // An out-of-range row is ignored without any call.
    if (row >= qualityChoices.size()) return;
    const char* code = qualityChoices[row].code;
    ServiceReply reply = callWhileBusy(ServiceCall("URL_SETPHOTOQUALITY").field("quality", code));
    if (!reply.succeeded()) {
        showFailureAlert(*this, reply);
        return;
    }
    // The store is updated only when an app delegate exists; quality_ and the checkmark change
    // either way.
    if (auto* delegate = AppDelegate::shared())
        Database(delegate->storeStack()).setQualityByUserid(LoginState().userid(), std::string(code));
    quality_ = code;
    qualityTable_->reloadData();
}

int setAlbumViewController::numberOfRows(TableView&, int) { return static_cast<int>(qualityChoices.size()); }

std::shared_ptr<TableViewCell> setAlbumViewController::cellForRow(TableView&, IndexPath indexPath) {
    // at() throws for a row past the last choice.
    const auto& choice = qualityChoices.at(indexPath.row);
    auto cell = std::make_shared<TableViewCell>();
    cell->setFrame({0, 0, 320, qualityRowHeight});
    cell->setBackgroundView(
        std::make_shared<ImageView>(Rect{0, 0, 320, qualityRowHeight}, qualityBackgrounds[indexPath.row]));
    cell->setSelectionStyle(TableViewCellSelectionStyle::None);
    auto title = std::make_shared<Label>(Rect{12, 11, 40, 22});
    title->setText(choice.title);
    title->setFont(Font::systemFont(17));
    title->setBackgroundColor(Color::clear());
    auto hint = std::make_shared<Label>(Rect{50, 11, 180, 22});
    hint->setText(choice.hint);
    hint->setFont(Font::systemFont(16));
    hint->setTextColor(Color::white(0.5));
    hint->setBackgroundColor(Color::clear());
    cell->contentView().addSubview(title);
    cell->contentView().addSubview(hint);
    // Each cell is built new, so only the row whose code equals quality_ carries a checkmark.
    if (quality_ == choice.code) cell->setAccessoryType(TableViewCellAccessory::Checkmark);
    return cell;
}

std::optional<double> setAlbumViewController::heightForRow(TableView&, IndexPath) { return qualityRowHeight; }
// Zero header and footer heights keep the rows flush inside the table's fixed frame.
std::optional<double> setAlbumViewController::heightForHeader(TableView&, int) { return 0.0; }
std::optional<double> setAlbumViewController::heightForFooter(TableView&, int) { return 0.0; }

void setAlbumViewController::didSelectRow(TableView& table, IndexPath indexPath) {
    // The row is deselected at once without animation; the checkmark alone shows the choice.
    table.deselectRow(indexPath, false);
    chooseQuality(static_cast<std::size_t>(indexPath.row));
}

} // namespace tendril
