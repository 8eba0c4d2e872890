/*
 * Specialises the shared photo detail page for the signed-in family's own photos by filling in its
 * hooks. The pages' data lives in listData_, a list of PhotoInfo records. It comes from the route,
 * is read back from the local database after a list reply is stored, or holds the single record of
 * a message photo. Each page button carries its record, so counts, edits and deletion act on the
 * page in view. Delete and upload run synchronous service calls behind the busy indicator and end
 * in an alert that closes the page.
 */
#include "detail/screens/MyPhotoDetailViewController.h"

#include "browse/ImageCache.h"
#include "detail/DetailPaging.h"
#include "messages/TDActivityIndicator.h"
#include "model/RecordsFromReplies.h"
#include "net/CommonText.h"
#include "net/LoginState.h"
#include "platform/foundation/Files.h"
#include "platform/ui/AlertView.h"
#include "platform/ui/NavigationItem.h"
#include "shared/FailureAlert.h"
#include "shared/FormControls.h"
#include "shared/NaviTitle.h"
#include "shared/OpenScreen.h"
#include "shared/routes/UploadRoutes.h"
#include "upload/PhotoUpload.h"

#include <charconv>

namespace tendril {

using namespace tendril::platform;

namespace {

constexpr const char* uploadedMessage = "照片上传成功";
constexpr const char* uploadFailedMessage = "上传失败，信号不太好\n建议您在Wi-Fi环境中上传";
constexpr const char* deletedMessage = "删除成功";

// Copies the route's opening fields into the shared page's opening.
DetailOpening openingOf(const MyPhotoDetailRoute& route) {
    return {route.photoid, route.userid, route.pageIndex, route.total, route.interfaceFlg};
}

// Reads a leading number from an optional text. A missing text, or one that does not start with a
// number, gives 0; "480px" gives 480.
double numberOf(const MaybeText& text) {
    double value = 0;
    if (!text) return 0;
    std::from_chars(text->data(), text->data() + text->size(), value);
    return value;
}

} // namespace

MyPhotoDetailViewController::MyPhotoDetailViewController(const MyPhotoDetailRoute& route)
    : PhotoDetailViewController(openingOf(route)), listData_(route.listData), uploadflg_(route.uploadflg) {}

void MyPhotoDetailViewController::viewDidLoad() {
    setNaviTitle(*this, "照片详情");
    PhotoDetailViewController::viewDidLoad();
    toolBar().toolUploadButton().onTap = [this] { uploadClick(); };
}

// A page without a record shows an empty DetailPhoto.
DetailPhoto MyPhotoDetailViewController::photoOf(const MyUIButton& page) const {
    return page.photoInfo() ? detailPhotoOf(*page.photoInfo()) : DetailPhoto{};
}

std::optional<PhotoInfo> MyPhotoDetailViewController::recordInView() const {
    auto* page = pageInView();
    if (!page || !page->photoInfo()) return std::nullopt;
    return page->photoInfo();
}

ServiceCall MyPhotoDetailViewController::listCall() const {
    // The main list and the attention list use different service keys. Both ask for listPageSize
    // items at the current pageIndex.
    const char* key = interfaceFlg_ == PhotoListKind::MainList ? "URL_GETPHOTOLIST" : "URL_GETATTENPHOTOS";
    ServiceCall call(key);
    call.field("pageoffset", pageIndex()).field("hitperpage", detailpaging::listPageSize);
    return call;
}

void MyPhotoDetailViewController::storeListReply(const JsonValue& reply) {
    Database store = database();
    const MaybeText babyid = LoginState().babyid();
    // Each search result becomes a record tagged with the signed-in baby id and is written through
    // updatePhotoInfo, so readListPage can read the page back.
    for (const JsonValue& item : reply["searchresult"].items()) {
        PhotoInfo info = records::photoInfoFromListItem(item, babyid);
        store.updatePhotoInfo(info);
    }
}

void MyPhotoDetailViewController::readListPage() {
    // Replaces the whole list with the stored page for the current baby, with no second filter.
    listData_ = database().selectPhotoInfoList(pageIndex(), std::nullopt, LoginState().babyid());
}

// Adds one page per record in list order, and gives each page button its record for later saves
// and deletes.
void MyPhotoDetailViewController::buildPages() {
    if (!listData_) return;
    for (std::size_t position = 0; position < listData_->size(); ++position) {
        const PhotoInfo& record = (*listData_)[position];
        MyUIButton& page = addPhotoPage(static_cast<int>(position), detailPhotoOf(record));
        page.setPhotoInfo(record);
    }
}

void MyPhotoDetailViewController::storeDetailReply(const JsonValue& photodetail) {
    LoginState login;
    PhotoInfo info = records::photoInfoFromDetail(photodetail, login.userid(), login.username());
    database().updatePhotoInfo(info);
}

void MyPhotoDetailViewController::readMessagePhoto() {
    // A message photo is paged alone. emplace resets the list to empty, then the one stored record
    // is added; if none is found the list stays empty.
    listData_.emplace();
    if (auto record = database().selectPhotoInfo(photoid_)) listData_->push_back(std::move(*record));
}

// Writes one count into the page's record, stores it and hands it back to the page. Only a view
// count for the page in view also updates the facts label.
void MyPhotoDetailViewController::saveCount(MyUIButton& page, Count count, const std::string& value) {
    if (!page.photoInfo()) return;
    PhotoInfo record = *page.photoInfo();
    switch (count) {
    case Count::Likes: record.likenum = value; break;
    case Count::Views: record.viewnum = value; break;
    case Count::Blessings: record.blessnum = value; break;
    }
    database().updatePhotoInfo(record);
    page.setPhotoInfo(record);
    if (count == Count::Views && &page == pageInView()) facts().setViewCount(value);
}

// Blessing and liking are refused only while the shown photo is pending; with no photo shown they
// are allowed.
bool MyPhotoDetailViewController::acceptsBlessings() const {
    auto photo = photoShown();
    return !photo || !photo->isPending();
}

void MyPhotoDetailViewController::setUpRightButton() {
    // uploadflg_ is refreshed from the shown photo on every call, but the edit button is added
    // only once.
    if (auto photo = photoShown()) uploadflg_ = photo->uploadflg;
    if (navigationItem().rightBarButtonItem()) return;
    auto edit = form::makeBarButton("编辑");
    edit->onTap = [this] { editClick(); };
    navigationItem().setRightBarButtonItem(std::make_shared<BarButtonItem>(edit));
}

void MyPhotoDetailViewController::editClick() {
    if (auto record = recordInView()) pushScreen(*this, DescribeEditRoute{*record});
}

void MyPhotoDetailViewController::deleteConfirmed() {
    auto record = recordInView();
    if (!record) return;
    // A photo never uploaded has no server copy, so it skips the service call and goes straight to
    // local removal.
    if (record->uploadflg == "0") {
        showDeleteMsg("");
        return;
    }
    TDActivityIndicator::currentIndicator()->displayActivity();
    const ServiceReply reply = ServiceCall("URL_DELETEPHOTO", CommonFields::AppOnly)
                                   .field("sid", LoginState().sid())
                                   .field("userid", userid_)
                                   .field("photoid", photoid_)
                                   .startSynchronous();
    TDActivityIndicator::currentIndicator()->hide();
    // On failure the local record stays and the page stays open.
    if (!reply.succeeded()) {
        showFailure(reply);
        return;
    }
    showDeleteMsg(reply.reply["message"].textOr(""));
}

void MyPhotoDetailViewController::showDeleteMsg(const std::string& message) {
    if (auto record = recordInView(); record && record->uploadflg == "0") {
        // A photo that never left the phone leaves its picture and thumbnail behind in the
        // album unless they go with its record.
        for (const MaybeText& name : {record->photo_name, record->small_photo_name}) {
            if (!name) continue;
            if (auto path = common::localAlbumFilePath(*name)) (void)files::removeItem(*path);
        }
    }
    // The record is removed whether or not the photo was uploaded, before the alert that closes
    // the page.
    database().deletePhotoInfo(photoid_);
    showClosingAlert(common::isEmptyString(message) ? deletedMessage : message);
}

void MyPhotoDetailViewController::forgetPhoto(const std::string& photoid) {
    // Records still only on the phone are kept, since they exist nowhere else.
    if (auto record = database().selectPhotoInfo(photoid); record && record->uploadflg != "0")
        database().deletePhotoInfo(photoid);
}

void MyPhotoDetailViewController::uploadClick() {
    auto record = recordInView();
    // Only a photo still on the phone (uploadflg "0") can be uploaded. The draft takes its stored
    // description, place, time and size; missing texts become empty and missing sizes 0.
    if (!record || record->uploadflg != "0") return;
    PhotoDraft draft;
    draft.desc = record->desc.value_or("");
    draft.shootplace = record->shootplace.value_or("");
    draft.shoottime = record->shoottime.value_or("");
    draft.width = numberOf(record->size_width);
    draft.height = numberOf(record->size_height);

    TDActivityIndicator::currentIndicator()->displayActivity("正在上传");
    Database store = database();
    const UploadReply reply = PhotoUpload(store).publishPending(record->photo_name.value_or(""), draft);
    TDActivityIndicator::currentIndicator()->hide();
    // After a successful upload the pending local record is dropped, and the alert closes the
    // page.
    if (reply.succeeded()) {
        database().deletePhotoInfo(photoid_);
        showClosingAlert(uploadedMessage);
        return;
    }
    const std::string message = reply.message();
    auto alert = std::make_shared<AlertView>(
        "", common::isEmptyString(message) ? uploadFailedMessage : message, nullptr, "确定");
    // The alert's tag carries the reply code.
    alert->setTag(static_cast<int>(reply.code()));
    // An expired sign-in sends the user back to sign in once the alert is dismissed. The weak
    // handle means the alert does not keep the page alive.
    if (reply.code() == loginExpiredCode) {
        std::weak_ptr<ViewController> weak = weak_from_this();
        alert->onDismiss = [weak](int) {
            if (auto self = weak.lock()) returnToNewSignIn(*self);
        };
    }
    alert->show();
}

} // namespace tendril
