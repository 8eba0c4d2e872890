/*
 * Runs the two-feed photo wall. getPhotos cancels any running call, then either asks the service
 * (online) or reads the store (offline). requestFinished records the page and total, rewrites the
 * store and draws through showData. showData lays tiles out with WaterfallLayout, sizes the
 * content, shows or hides load-more and updates tile residency. A tap waits briefly, then opens
 * the detail route after a synchronous view-count call.
 */
#include "browse/screens/AttentionViewController.h"

#include "browse/TileResidency.h"
#include "messages/TDActivityIndicator.h"
#include "model/Database.h"
#include "model/RecordsFromReplies.h"
#include "net/CommonNetwork.h"
#include "net/LoginState.h"
#include "platform/foundation/RunLoop.h"
#include "platform/ui/ImageView.h"
#include "platform/ui/TapGestureRecognizer.h"
#include "shared/AppDelegate.h"
#include "shared/FailureAlert.h"
#include "shared/OpenScreen.h"
#include "shared/routes/DetailRoutes.h"

#include <algorithm>

namespace tendril {

using namespace platform;

namespace {

// Used for the page size asked for, for the global tile index kept in each tag, and for turning a
// tag back into a page.
constexpr int pageSize = 20;
constexpr double delaySeconds = 0.1;
constexpr double bottomMargin = 15;

void showBusy() { TDActivityIndicator::currentIndicator()->displayActivity(); }
void hideBusy() { TDActivityIndicator::currentIndicator()->hide(); }

// Empty when there is no app delegate; callers then skip every store read and write.
std::optional<Database> database() {
    if (auto* delegate = AppDelegate::shared()) return Database(delegate->storeStack());
    return std::nullopt;
}

std::shared_ptr<Button> makeFeedButton(Rect frame, const std::string& title, int tag) {
    auto button = std::make_shared<Button>(frame, ButtonType::Custom);
    button->setTitle(title);
    button->setTitleColor(Color::white());
    button->titleLabel().setFont(Font::systemFont(13));
    button->setTag(tag);
    return button;
}

// A size kept as text: its leading integer, or 0.
long long sizeOf(const MaybeText& text) { return JsonValue::string(text.value_or("")).intValue(); }

} // namespace

AttentionViewController::AttentionViewController() { setTitle("我关注的"); }

// Cancels the running call and detaches the views' delegate pointers, so a view that outlives the
// controller cannot call back into it.
AttentionViewController::~AttentionViewController() {
    cancelRequest();
    if (scrollView_ && scrollView_->delegate() == this) scrollView_->setDelegate(nullptr);
    if (refreshView_) refreshView_->setDelegate(nullptr);
    if (moreView_) moreView_->setDelegate(nullptr);
}

void AttentionViewController::viewDidLoad() {
    view()->setBackgroundColor(Color::white(0.95));
    setNaviButton();
    // Paging, column positions and feed start over on each load of the view.
    pageOffset_ = 1;
    layout_ = WaterfallLayout();
    showFlg_ = 0;

    scrollView_ = std::make_shared<ScrollView>(Rect{0, 0, 320, 368});
    scrollView_->setBackgroundColor(Color::clear());
    scrollView_->setAlwaysBounceVertical(true);
    scrollView_->setDelegate(this);
    view()->addSubview(scrollView_);
    refreshView_ = std::make_shared<RefreshView>();
    refreshView_->setupWithOwner(*scrollView_, this);
    moreView_ = std::make_shared<LoadMoreView>();
    moreView_->setOwner(*scrollView_);
    moreView_->setDelegate(this);
    // Inserted at index 0, so it sits beneath the tiles added later.
    scrollView_->insertSubview(moreView_, 0);
    moreView_->setHidden(true);
    scrollView_->setContentInset({60, 0, 33, 0});
    scrollView_->setContentOffset({0, 0});
    refresh();
}

void AttentionViewController::setNaviButton() {
    auto title = std::make_shared<View>(Rect{0, 0, 120, 31});
    title->setBackgroundColor(Color::clear());
    followedButton_ = makeFeedButton({0, 0, 60, 31}, "我关注的", followedButtonTag);
    followedButton_->setBackgroundImageNamed("btnl3.png");
    followedButton_->setBackgroundImageNamed("btnl2.png", ControlState::Highlighted);
    showButton_ = makeFeedButton({60, 0, 60, 31}, "zev", showButtonTag);
    showButton_->setBackgroundImageNamed("btnr1.png");
    showButton_->setBackgroundImageNamed("btnr2.png", ControlState::Highlighted);
    for (const auto& button : {followedButton_, showButton_}) {
        // The raw button pointer stays valid because the controller's fields own both buttons.
        button->onTap = [this, raw = button.get()] { changeBtnClick(*raw); };
        title->addSubview(button);
    }
    navigationItem().setTitleView(title);
}

void AttentionViewController::refresh() {
    pageOffset_ = 1;
    getPhotos(1);
    // Loading stops as soon as the call is started, not when its answer comes.
    refreshView_->stopLoading();
}

void AttentionViewController::changeBtnClick(Control& button) {
    // Any tag other than showButtonTag selects feed 0.
    selectFeed(button.tag() == showButtonTag ? 1 : 0);
    getPhotos(1);
}

void AttentionViewController::selectFeed(int showFlg) {
    showFlg_ = showFlg;
    followedButton_->setBackgroundImageNamed(showFlg == 1 ? "btnl1.png" : "btnl3.png");
    showButton_->setBackgroundImageNamed(showFlg == 1 ? "btnr3.png" : "btnr1.png");
}

void AttentionViewController::closeGuideView() {
    selectFeed(1);
    getPhotos(1);
}

void AttentionViewController::cancelRequest() {
    if (request_) request_->clearDelegatesAndCancel();
    request_.reset();
}

void AttentionViewController::getPhotos(int page) {
    // The photos on screen stay the list a tap opens until another page has come.
    showBusy();
    // Cancelling first keeps at most one feed call running. A late answer for an earlier feed or
    // page is dropped.
    cancelRequest();
    const std::string feed = std::to_string(showFlg_);
    // Nonzero means a network is there: ask the service. Zero: draw from the store.
    if (common::checkNetwork() != 0) {
        std::weak_ptr<ViewController> weak = weak_from_this();
        // The feed and page are captured as asked, so the answer is stored under them whatever
        // showFlg_ later holds.
        const int showFlg = showFlg_;
        request_ =
            ServiceCall(showFlg_ == 1 ? "URL_GETSHOWPHOTOS" : "URL_GETATTENPHOTOS")
                .field("pageoffset", page)
                .field("hitperpage", pageSize)
                .startAsynchronous([weak, showFlg, page](const ServiceReply& reply) {
                    // If the screen is gone, the answer is ignored.
                    if (auto self = weak.lock())
                        static_cast<AttentionViewController&>(*self).requestFinished(reply, showFlg, page);
                });
        return;
    }
    pageOffset_ = page;
    // With no store, arrPhotos_ keeps its previous photos. An empty result leaves total_ as it
    // was.
    if (auto db = database()) arrPhotos_ = db->selectAttenPhotoInfoList(page, feed);
    if (!arrPhotos_.empty()) total_ = arrPhotos_.front().total;
    showData();
    hideBusy();
}

void AttentionViewController::requestFinished(const ServiceReply& reply, int showFlg, int page) {
    // Clearing the request makes isLoading false before the answer is handled.
    request_.reset();
    hideBusy();
    if (!reply.succeeded()) {
        // The tiles already drawn stay.
        showFailureAlert(*this, reply);
        return;
    }
    const JsonValue& answer = reply.reply;
    const long long replied = answer["pageoffset"].intValue();
    // The service's pageoffset wins when positive: asking for 2 and getting 0 keeps 2.
    pageOffset_ = replied > 0 ? static_cast<int>(replied) : page;
    total_ = answer["total"].intValue();
    const std::string feed = std::to_string(showFlg);
    const MaybeText viewer = LoginState().userid();
    auto db = database();
    // The first page clears the feed's stored photos before the new ones are written, so the store
    // holds only the run starting at that page.
    if (db && pageOffset_ == 1) db->deleteAttenPhotoInfo(feed);
    std::vector<AttenPhotoInfo> photos;
    std::size_t index = 0;
    for (const JsonValue& item : answer["searchresult"].items()) {
        // A non-object item is skipped and takes no index.
        if (!item.isObject()) continue;
        AttenPhotoInfo photo =
            records::attenPhotoInfoFromFeedItem(item, viewer, feed, pageOffset_, index++, answer["total"]);
        if (db) db->updateAttenPhotoInfo(photo);
        photos.push_back(std::move(photo));
    }
    // arrPhotos_ holds only the latest page, not every page drawn.
    arrPhotos_ = std::move(photos);
    showData();
}

int AttentionViewController::tileHeight(const MaybeText& width, const MaybeText& height) {
    long long w = sizeOf(width);
    long long h = sizeOf(height);
    // A missing or non-positive size counts as square. 640×960 gives floor(100 / 640 × 960) = 150.
    if (w <= 0 || h <= 0) w = h = 100;
    return static_cast<int>(std::floor(tileWidth / static_cast<double>(w) * static_cast<double>(h)));
}

void AttentionViewController::showData() {
    const int page = pageOffset_;
    // Page 1 removes only photo tiles, leaving the refresh and load-more views. The columns
    // restart when indexes 0–2 reach getLayout.
    if (page == 1) {
        const auto children = scrollView_->subviews();
        for (const auto& child : children)
            if (dynamic_cast<AsyncImageView*>(child.get())) child->removeFromSuperview();
        scrollView_->setContentOffset({0, 0});
    }
    if (page == 1 && arrPhotos_.empty()) {
        // The tag check adds the tip only once. Tapping it switches to feed 1 and reloads.
        if (!view()->viewWithTag(tipTag)) {
            auto tip = std::make_shared<ImageView>(view()->bounds(), "tip_attention.png");
            tip->setTag(tipTag);
            tip->setUserInteractionEnabled(true);
            auto tap = std::make_shared<TapGestureRecognizer>();
            tap->onAction = [this](GestureRecognizer& gesture) {
                if (gesture.state() == GestureState::Ended) closeGuideView();
            };
            tip->addGestureRecognizer(tap);
            view()->addSubview(tip);
        }
        moreView_->setHidden(true);
        return;
    }
    if (auto* tip = view()->viewWithTag(tipTag)) tip->removeFromSuperview();

    std::weak_ptr<ViewController> weak = weak_from_this();
    for (std::size_t i = 0; i < arrPhotos_.size(); ++i) {
        const AttenPhotoInfo& photo = arrPhotos_[i];
        // Page 3, i 4 gives index 44. goDetailView turns it back into page 44 / 20 + 1 = 3.
        const int index = pageSize * (page - 1) + static_cast<int>(i);
        const int height = tileHeight(photo.size_width, photo.size_height);
        auto tile =
            std::make_shared<AsyncImageView>(layout_.getLayout(static_cast<int>(tileWidth), height, index));
        tile->setDefaultImage("photo_default.png");
        tile->setAttenPhotoInfo(photo);
        tile->setTag(index);
        // The tile owns this closure, so its raw pointer is valid whenever the closure runs.
        tile->onTap = [weak, raw = tile.get()] {
            if (auto self = weak.lock()) static_cast<AttentionViewController&>(*self).photoClick(*raw);
        };
        scrollView_->addSubview(tile);
        tile->loadImage(photo.photo_name.value_or(""));
    }
    const int tallest =
        std::max({layout_.imageOriginY_1(), layout_.imageOriginY_2(), layout_.imageOriginY_3()});
    // The content height is the tallest column plus bottomMargin.
    scrollView_->setContentSize({view()->bounds().width(), static_cast<double>(tallest) + bottomMargin});
    // Total 45: page 2 (40) still shows load-more; page 3 (60) hides it.
    if (total_ <= static_cast<long long>(pageSize) * page) {
        moreView_->setHidden(true);
    } else {
        moreView_->setHidden(false);
        moreView_->setupWithOwner();
    }
    // Tiles just added beyond the kept band let their pictures go at once.
    TileResidency::update(*scrollView_);
}

void AttentionViewController::refreshViewDidCallBack() {
    refreshView_->startLoading();
    refresh();
}

void AttentionViewController::moreViewDidCallBack() {
    if (!moreView_->isHidden()) more();
}

// showData for a page above 1 adds tiles under those already there and removes none.
void AttentionViewController::more() { getPhotos(pageOffset_ + 1); }

void AttentionViewController::photoClick(Control& sender) {
    auto* tile = dynamic_cast<AsyncImageView*>(&sender);
    if (!tile || !tile->attenPhotoInfo()) return;
    // Offline, a tap shows the failure message and opens nothing.
    if (common::checkNetwork() == 0) {
        showMessageAlert(ServiceReply{}.failureMessage());
        return;
    }
    showBusy();
    std::weak_ptr<ViewController> weak = weak_from_this();
    RunLoop::main().performAfterDelay(
        delaySeconds, [weak, photo = *tile->attenPhotoInfo(), tag = tile->tag()] {
            if (auto self = weak.lock())
                static_cast<AttentionViewController&>(*self).goDetailView(photo, tag);
        });
}

void AttentionViewController::goDetailView(const AttenPhotoInfo& photo, int tag) {
    AttentionPhotoDetailRoute route;
    route.photoid = photo.photo_id.value_or("");
    route.userid = photo.userid.value_or("");
    route.total = static_cast<int>(total_);
    route.pageIndex = tag / pageSize + 1;
    // The list is handed on only when the tapped tile is on the page now held in arrPhotos_.
    if (route.pageIndex == pageOffset_) route.listData = arrPhotos_;
    route.interfaceFlg = showFlg_ == 1 ? PhotoListKind::ShowFeed : PhotoListKind::MainList;
    // This runs synchronously on the main thread, before the push.
    addViewnum(route.photoid);
    pushScreen(*this, route);
    hideBusy();
}

void AttentionViewController::addViewnum(const std::string& photoid) {
    const ServiceReply reply = ServiceCall("URL_VIEWPHOTO").field("photoid", photoid).startSynchronous();
    // Only a not-found answer alerts; any other failure passes silently.
    if (reply.isNotFound()) showFailureAlert(*this, reply, true);
}

void AttentionViewController::scrollViewDidScroll(ScrollView& scrollView) {
    refreshView_->scrollViewDidScroll(scrollView);
    moreView_->scrollViewDidScroll(scrollView);
    // Residency is recomputed on every scroll step.
    TileResidency::update(scrollView);
}

void AttentionViewController::scrollViewWillBeginDragging(ScrollView& scrollView) {
    refreshView_->scrollViewWillBeginDragging(scrollView);
    moreView_->scrollViewWillBeginDragging(scrollView);
}

void AttentionViewController::scrollViewDidEndDragging(ScrollView& scrollView, bool willDecelerate) {
    refreshView_->scrollViewDidEndDragging(scrollView, willDecelerate);
    moreView_->scrollViewDidEndDragging(scrollView, willDecelerate);
}

void AttentionViewController::scrollViewWillBeginDecelerating(ScrollView& scrollView) {
    moreView_->scrollViewWillBeginDecelerating(scrollView);
}

void AttentionViewController::scrollViewDidEndDecelerating(ScrollView& scrollView) {
    moreView_->scrollViewDidEndDecelerating(scrollView);
}

} // namespace tendril
