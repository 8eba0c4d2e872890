/*
 * Drives the home page's data. Loading builds the scroll view with the baby header and the
 * pull-to-refresh and load-more controls, then asks for the notice and refreshes. A refresh reads
 * the baby record from the service, or from the store when offline, draws the header, and 0.1 s
 * later loads page 1 of the photo list; its answer is written into the store and the page is then
 * read back and drawn. Load-more and the detail page go through the same delayed step, which holds
 * the screen only weakly. Scroll callbacks are forwarded to the two controls and to tile
 * residency.
 */
#include "browse/screens/MyInfoViewController.h"

#include "browse/PhotoGridLayout.h"
#include "browse/TileResidency.h"
#include "calendar/CommonCalendar.h"
#include "messages/TDActivityIndicator.h"
#include "messages/TipView.h"
#include "model/RecordsFromReplies.h"
#include "net/CommonNetwork.h"
#include "net/CommonText.h"
#include "net/LoginState.h"
#include "net/ServiceCall.h"
#include "platform/foundation/Date.h"
#include "platform/foundation/RunLoop.h"
#include "shared/AppDelegate.h"
#include "shared/FailureAlert.h"
#include "shared/NaviTitle.h"
#include "shared/OpenScreen.h"
#include "shared/PhoneContacts.h"
#include "shared/routes/DetailRoutes.h"
#include "shared/routes/SocialRoutes.h"

#include <cstdio>

namespace tendril {

using namespace platform;

namespace {

constexpr double delaySeconds = 0.1;

// Each path that shows the indicator must hide it. After a successful header load it stays up
// across the delay until getPhotoList hides it.
void showBusy() { TDActivityIndicator::currentIndicator()->displayActivity(); }
void hideBusy() { TDActivityIndicator::currentIndicator()->hide(); }

// A count kept as text in the store: its leading integer, 0 when there is none.
long long numberOf(const MaybeText& text) { return JsonValue::string(text.value_or("")).intValue(); }

// A 29×31 bar button; the second image is used while it is pressed.
std::shared_ptr<Button> makeBarImageButton(const std::string& image, const std::string& pressed) {
    auto button = std::make_shared<Button>(Rect{0, 0, 29, 31}, ButtonType::Custom);
    button->setBackgroundImageNamed(image);
    button->setBackgroundImageNamed(pressed, ControlState::Highlighted);
    return button;
}

} // namespace

MyInfoViewController::MyInfoViewController() { setTitle("我的"); }

// Detaches this screen from the views that keep a delegate pointer. The scroll view is detached
// only if it still points here.
MyInfoViewController::~MyInfoViewController() {
    if (scrollView_ && scrollView_->delegate() == this) scrollView_->setDelegate(nullptr);
    if (refreshView_) refreshView_->setDelegate(nullptr);
    if (moreView_) moreView_->setDelegate(nullptr);
}

// Wraps the app delegate's store stack in a new Database on each call. Without a delegate there is
// none, and callers then skip the store.
std::optional<Database> MyInfoViewController::database() const {
    if (auto* delegate = AppDelegate::shared()) return Database(delegate->storeStack());
    return std::nullopt;
}

void MyInfoViewController::viewDidLoad() {
    view()->setBackgroundColor(Color::white());
    setNaviTitle(*this, "我的");
    // The doRefresh at the end of this method sets the flag back to NO, so the first appearance
    // does not load a second time.
    if (auto* delegate = AppDelegate::shared()) delegate->setIsMyRefresh("YES");
    // Starts in the timeline layout; 1 means the grid.
    displayflg_ = 0;
    setNaviButtons();

    scrollView_ = std::make_shared<ScrollView>(Rect{0, 0, 320, wallHeight});
    scrollView_->setBackgroundColor(Color::white());
    scrollView_->setAlwaysBounceVertical(true);
    scrollView_->setDelegate(this);
    view()->addSubview(scrollView_);
    header_ = std::make_shared<BabyHeader>();
    // Passing the header image as the sender is what makes takePhoto open the avatar sheet.
    header_->headImage().onTap = [this] { takePhoto(header_->headImage()); };
    scrollView_->addSubview(header_);

    refreshView_ = std::make_shared<RefreshView>();
    refreshView_->setupWithOwner(*scrollView_, this);
    moreView_ = std::make_shared<LoadMoreView>();
    moreView_->setOwner(*scrollView_);
    moreView_->setDelegate(this);
    // Inserted at index 0, beneath the other subviews, and hidden until a drawn page shows there
    // are more photos.
    scrollView_->insertSubview(moreView_, 0);
    moreView_->setHidden(true);
    scrollView_->setContentInset({60, 0, 33, 0});
    scrollView_->setContentOffset({0, 0});

    getNoticeUrl();
    doRefresh();
}

void MyInfoViewController::setNaviButtons() {
    layoutButton_ = makeBarImageButton("btni2.png", "btni2_h.png");
    layoutButton_->onTap = [this] { changeLayout(); };
    navigationItem().setLeftBarButtonItem(std::make_shared<BarButtonItem>(layoutButton_));
    auto relativeButton = makeBarImageButton("btni3.png", "btni3_h.png");
    relativeButton->onTap = [this] { relative(); };
    navigationItem().setRightBarButtonItem(std::make_shared<BarButtonItem>(relativeButton));
}

void MyInfoViewController::viewWillAppear(bool) {
    auto* delegate = AppDelegate::shared();
    if (delegate) delegate->showTabbar(true);
    // Refreshes on appearance only while the flag is YES.
    if (delegate && delegate->isMyRefresh() == "YES") doRefresh();
    // The phone-book text is for the contacts matching; it is read once per launch, off
    // the main thread, not on every appearance.
    PhoneContacts::shared().scanOnce();
}

// Each refresh restarts at page 1. Because the load is synchronous, stopLoading ends the pull
// animation once the header is done.
void MyInfoViewController::doRefresh() {
    if (auto* delegate = AppDelegate::shared()) delegate->setIsMyRefresh("NO");
    pageoffset_ = 1;
    showMyInfoView();
    refreshView_->stopLoading();
}

// Online, the service's record is taken only when it is an object with a non-empty babyid, and
// that id is recorded in the store against the user. A failed call shows an alert and leaves the
// page as it was. Offline, the stored record is used, and its text counts become the totals. With
// no record the indicator is hidden and nothing is drawn.
void MyInfoViewController::showMyInfoView() {
    showBusy();
    LoginState login;
    std::optional<BabyInfo> baby;
    if (common::checkNetwork() != 0) {
        const ServiceReply reply =
            ServiceCall("URL_GETBABYINFO").field("babyid", login.babyid()).startSynchronous();
        if (!reply.succeeded()) {
            // The header and the wall keep what they show.
            showFailureAlert(*this, reply);
            hideBusy();
            return;
        }
        const JsonValue& babyinfo = reply.reply["babyinfo"];
        if (babyinfo.isObject() && !common::isEmptyString(babyinfo["babyid"].text())) {
            baby = records::babyInfoFromReply(babyinfo);
            if (auto db = database()) db->setBabyidByUserid(login.userid(), baby->babyid);
        }
    } else if (auto db = database()) {
        baby = db->selectBabyInfoByUserid(login.userid());
        if (baby) {
            total_ = numberOf(baby->photototal);
            blessnum_ = numberOf(baby->blesstotal);
        }
    }
    if (!baby) {
        hideBusy();
        return;
    }
    babyInfo_ = std::move(baby);
    showHeader();
    // The page is captured now, so the delayed step loads the page as it was at this moment.
    const int page = pageoffset_;
    afterDelay([page](MyInfoViewController& self) { self.getPhotoList(page); });
}

// If the screen is destroyed within the delay, the weak pointer fails and the step never runs.
void MyInfoViewController::afterDelay(std::function<void(MyInfoViewController&)> step) {
    std::weak_ptr<ViewController> weak = weak_from_this();
    RunLoop::main().performAfterDelay(delaySeconds, [weak, step = std::move(step)] {
        if (auto self = weak.lock()) step(static_cast<MyInfoViewController&>(*self));
    });
}

// The age runs from the birthday to today's date; missing fields are passed as empty text.
void MyInfoViewController::showHeader() {
    const BabyInfo& baby = *babyInfo_;
    const std::string now = common::getDateString(Date::now());
    header_->showBaby(baby.nickname.value_or(""), baby.gender.value_or(""),
                      common::babyAgeCountBirthDate(baby.birthday.value_or(""), now),
                      baby.photourl.value_or(""));
}

// Online, the answer's totals are written into the baby record as text, the record is updated in
// the store, and each object item of the list is stored. `added` counts the items whose update
// returned true, so 3 such items show a tip about 3 new photos. A failed call alerts and keeps the
// current page. Offline, the service is skipped. The page is always read back from the store
// before drawing.
void MyInfoViewController::getPhotoList(int page) {
    if (!babyInfo_) {
        hideBusy();
        return;
    }
    if (common::checkNetwork() != 0) {
        const ServiceReply reply = ServiceCall("URL_GETPHOTOLIST")
                                       .field("pageoffset", page)
                                       .field("hitperpage", photogrid::pageSize)
                                       .startSynchronous();
        if (!reply.succeeded()) {
            showFailureAlert(*this, reply);
            hideBusy();
            return;
        }
        const JsonValue& answer = reply.reply;
        total_ = answer["total"].intValue();
        blessnum_ = answer["blessnum"].intValue();
        babyInfo_->photototal = std::to_string(total_);
        babyInfo_->blesstotal = std::to_string(blessnum_);
        int added = 0;
        if (auto db = database()) {
            db->updateBabyInfo(*babyInfo_);
            for (const JsonValue& item : answer["searchresult"].items()) {
                if (!item.isObject()) continue;
                PhotoInfo photo = records::photoInfoFromListItem(item, babyInfo_->babyid);
                added += db->updatePhotoInfo(photo) ? 1 : 0;
            }
        }
        if (added > 0) {
            char text[64];
            std::snprintf(text, sizeof text, "您更新了%d张新照片", added);
            TipView::currTipView()->displayActivity(text, *this);
        }
    }
    // Without a store, arrPhotos_ keeps the page read last.
    if (auto db = database()) arrPhotos_ = db->selectPhotoInfoList(page, std::nullopt, babyInfo_->babyid);
    pageoffset_ = page;
    showPhotoList();
    hideBusy();
}

// Switches between timeline (0) and grid (1) and shows the button images for the other layout.
// arrPhotos_ holds only the latest page, so past page 1 the wall is reloaded from page 1, which
// clears it; on page 1 the current list is simply redrawn.
void MyInfoViewController::changeLayout() {
    if (displayflg_ == 1) {
        layoutButton_->setBackgroundImageNamed("btni2.png");
        layoutButton_->setBackgroundImageNamed("btni2_h.png", ControlState::Highlighted);
        displayflg_ = 0;
    } else {
        layoutButton_->setBackgroundImageNamed("btni1.png");
        layoutButton_->setBackgroundImageNamed("btni1_h.png", ControlState::Highlighted);
        displayflg_ = 1;
    }
    if (pageoffset_ >= 2) {
        showBusy();
        getPhotoList(1);
    } else {
        showPhotoList();
    }
}

void MyInfoViewController::relative() { pushScreen(*this, FansRoute{0}); }

void MyInfoViewController::refreshViewDidCallBack() {
    refreshView_->startLoading();
    doRefresh();
}

void MyInfoViewController::moreViewDidCallBack() {
    // Loads the next page only while the control is shown and the total exceeds what is loaded.
    // For example, with a page size of 20 and 45 photos, page 2 (40) still loads page 3, and page
    // 3 (60) stops.
    if (moreView_->isHidden() || total_ <= static_cast<long long>(photogrid::pageSize) * pageoffset_) return;
    showBusy();
    const int next = pageoffset_ + 1;
    afterDelay([next](MyInfoViewController& self) { self.getPhotoList(next); });
}

void MyInfoViewController::scrollViewDidScroll(ScrollView& scrollView) {
    refreshView_->scrollViewDidScroll(scrollView);
    moreView_->scrollViewDidScroll(scrollView);
    TileResidency::update(scrollView);
}

void MyInfoViewController::scrollViewWillBeginDragging(ScrollView& scrollView) {
    refreshView_->scrollViewWillBeginDragging(scrollView);
    moreView_->scrollViewWillBeginDragging(scrollView);
}

void MyInfoViewController::scrollViewDidEndDragging(ScrollView& scrollView, bool willDecelerate) {
    refreshView_->scrollViewDidEndDragging(scrollView, willDecelerate);
    moreView_->scrollViewDidEndDragging(scrollView, willDecelerate);
}

// Only the load-more control follows deceleration.
void MyInfoViewController::scrollViewWillBeginDecelerating(ScrollView& scrollView) {
    moreView_->scrollViewWillBeginDecelerating(scrollView);
}

void MyInfoViewController::scrollViewDidEndDecelerating(ScrollView& scrollView) {
    moreView_->scrollViewDidEndDecelerating(scrollView);
}

// A grid tile carries its own id, list index tag and upload flag.
void MyInfoViewController::photoClick(MyUIButton& tile) {
    openDetail(tile.photoid(), tile.tag(), tile.uploadflg());
}

// A timeline tile carries its photo record; a sender of another type, or one without a photo, is
// ignored.
void MyInfoViewController::photoOneClick(Control& sender) {
    auto* tile = dynamic_cast<AsyncImageView*>(&sender);
    if (!tile || !tile->photoInfo()) return;
    const PhotoInfo& photo = *tile->photoInfo();
    openDetail(photo.photo_id.value_or(""), tile->tag(), photo.uploadflg.value_or(""));
}

// Builds the detail route after the delay. The photo's page comes from its list index, and the
// loaded list is passed only when that page is the one on screen. The total is parsed from the
// header's count label, not from total_. A view is counted only for photos with upload flag "1",
// synchronously before the push.
void MyInfoViewController::openDetail(const std::string& photoid, int tag, const std::string& uploadflg) {
    showBusy();
    afterDelay([photoid, tag, uploadflg](MyInfoViewController& self) {
        MyPhotoDetailRoute route;
        route.photoid = photoid;
        route.userid = LoginState().userid().value_or("");
        route.pageIndex = photogrid::pageOfIndex(tag);
        if (route.pageIndex == self.pageoffset_) route.listData = self.arrPhotos_;
        route.total = static_cast<int>(JsonValue::string(self.header_->photoCount().text()).intValue());
        route.uploadflg = uploadflg;
        route.interfaceFlg = PhotoListKind::MainList;
        if (uploadflg == "1") self.addViewnum(photoid);
        pushScreen(self, route);
        hideBusy();
    });
}

// Only a not-found reply raises an alert; other failures pass silently.
void MyInfoViewController::addViewnum(const std::string& photoid) {
    const ServiceReply reply = ServiceCall("URL_VIEWPHOTO").field("photoid", photoid).startSynchronous();
    if (reply.isNotFound()) showFailureAlert(*this, reply, true);
}

} // namespace tendril
