/*
 * Runs the detail page that both photo-detail screens share. viewDidLoad builds the views, then
 * calls doPhotoListLoad or, for a message, doMsgPhotoLoad; each has the subclass store the answer,
 * read it back and build pages, and then finishShowData picks the page to show through
 * showPhotoInView. Swipes on the pager arrive through the scroll-view delegate methods, which load
 * earlier or later list pages and count views; events of the base scroll view go to the load-more
 * view once it is attached. photoid_, userid_, pageIndex_, total_ and inView_ are shared by all
 * these steps, and showPhotoInView keeps them in step with the page in view. When the service
 * answers that the photo itself is gone, forgetPhoto and a closing alert end the page.
 */
#include "detail/screens/PhotoDetailViewController.h"

#include "browse/ImageCache.h"
#include "calendar/BabyAge.h"
#include "detail/DetailPaging.h"
#include "messages/TDActivityIndicator.h"
#include "net/CommonNetwork.h"
#include "net/CommonText.h"
#include "net/LoginState.h"
#include "platform/foundation/Log.h"
#include "platform/foundation/RunLoop.h"
#include "platform/graphics/ImageCodec.h"
#include "platform/ui/AlertView.h"
#include "platform/ui/Control.h"
#include "platform/ui/NavigationController.h"
#include "platform/ui/Window.h"
#include "shared/AppDelegate.h"
#include "shared/FailureAlert.h"
#include "shared/NaviTitle.h"
#include "shared/OpenScreen.h"
#include "shared/routes/BrowseRoutes.h"

namespace tendril {

using namespace tendril::platform;

namespace {

// Widths add up to the 320-wide root: 20 + 280 + 20 for the pager and 10 + 300 + 10 for the
// blessing table.
constexpr double pagerX = 20;
constexpr double pagerWidth = 280;
constexpr double pagerGap = 8;
constexpr double factsGap = 6;
constexpr double tableGap = 10;
constexpr double tableX = 10;
constexpr double tableWidth = 300;
constexpr double likeSide = 60;

// Every Database here, including blessings_ in the constructor's initializer list, comes from the
// delegate's store stack, so the delegate must exist before a detail page is made; aborting keeps
// the reference return.
StoreStack& storeStackOfApp() {
    auto* delegate = AppDelegate::shared();
    if (!delegate) {
        // Screens exist only inside an application; a missing one is a programming error.
        logError("detail page made without an application delegate");
        std::abort();
    }
    return delegate->storeStack();
}

// The page's photo as the service knows it, asked by identifier only.
ServiceReply photoDetailCall(const std::string& photoid) {
    // Blocks until the service answers, sending the login's sid with the photoid; used to load a
    // message's photo and to confirm, after a failure, whether the photo still exists.
    return ServiceCall("URL_GETPHOTODETAIL", CommonFields::AppOnly)
        .field("sid", LoginState().sid())
        .field("photoid", photoid)
        .startSynchronous();
}

// A failed answer that the service gave about the photo itself (not a transport failure,
// a missing endpoint or an expired login).
bool isAnswerAboutPhoto(const ServiceReply& reply) {
    // All four must hold: a failure that carries an answer body (so not a transport failure), no
    // expired login and no not-found endpoint.
    return !reply.succeeded() && !reply.reply.isNone() && !reply.isLoginExpired() && !reply.isNotFound();
}

} // namespace

// blessTable_ is built from blessings_ by its default member initializer, which works only because
// blessings_ is declared before it.
PhotoDetailViewController::PhotoDetailViewController(DetailOpening opening)
    : photoid_(std::move(opening.photoid)), userid_(std::move(opening.userid)), pageIndex_(opening.pageIndex),
      total_(opening.total), interfaceFlg_(opening.interfaceFlg), blessings_(Database(storeStackOfApp())) {}

// The guide and the viewer sit in the key window, not in this view, so they stay on screen unless
// removed here; cancelling the timer keeps it from firing after destruction.
PhotoDetailViewController::~PhotoDetailViewController() {
    RunLoop::main().cancel(likeTimer_);
    if (guideImageView_) guideImageView_->removeFromSuperview();
    if (viewer_ && viewer_->isViewLoaded()) viewer_->view()->removeFromSuperview();
}

Database PhotoDetailViewController::database() const { return Database(storeStackOfApp()); }

bool PhotoDetailViewController::online() const { return common::checkNetwork() != 0; }

// buildViews reads this height: the tool bar sits at 416 minus its height, and the base scroll
// view fills everything above it.
void PhotoDetailViewController::loadView() {
    auto root = std::make_shared<View>(Rect{0, 0, 320, 416});
    root->setBackgroundColor(Color::white());
    setView(root);
}

void PhotoDetailViewController::viewDidLoad() {
    buildViews();
    blessings_.restart();
    const double pageWidth = pager_->pageWidth();
    // A message opener gives no page index: the pager gets exactly one page width, page 1 is
    // assumed, and attachMoreView is never called, so moreAttached_ stays false.
    if (!pageIndex_ && interfaceFlg_ == PhotoListKind::Message) {
        pager_->growContentWidth(pageWidth);
        pageIndex_ = 1;
        doMsgPhotoLoad();
        showGuide();
        return;
    }
    // An opener that passes no page, or page 0, gets page 1; the content width is sized before the
    // list loads.
    if (!pageIndex_ || *pageIndex_ < 1) pageIndex_ = 1;
    pager_->growContentWidth(
        detailpaging::contentWidth(pageWidth, *pageIndex_, static_cast<int>(listDataCount())));
    attachMoreView();
    doPhotoListLoad();
    showGuide();
}

void PhotoDetailViewController::buildViews() {
    View& root = *view();
    const double height = root.bounds().height();
    const double toolBarY = height - DetailToolBar::height;

    baseScrollView_ = std::make_shared<ScrollView>(Rect{0, 0, 320, toolBarY});
    baseScrollView_->setAutoresizingMask(Autoresizing::FlexibleHeight | Autoresizing::FlexibleWidth);
    baseScrollView_->setBackgroundColor(Color::white());
    baseScrollView_->setAlwaysBounceVertical(true);
    baseScrollView_->setDelegate(this);
    root.addSubview(baseScrollView_);

    ownerBar_ = std::make_shared<DetailOwnerBar>();
    // Does nothing until a photo is in view.
    ownerBar_->onOwner = [this] {
        if (auto photo = photoShown()) avatarAndUserNameButtonClick(photo->ownerUserid, photo->ownerName);
    };
    baseScrollView_->addSubview(ownerBar_);

    pager_ =
        std::make_unique<PhotoPager>(Rect{pagerX, DetailOwnerBar::height + pagerGap, pagerWidth, pagerWidth});
    pager_->scrollView().setDelegate(this);
    pager_->onPageTap = [this](MyUIButton& page) { showBigPhoto(page); };
    // Returns nullopt when the pager holds no page at that index; otherwise the subclass's record
    // for the page.
    pager_->photoAt = [this](int globalIndex) -> std::optional<DetailPhoto> {
        auto* page = pager_->page(globalIndex);
        if (!page) return std::nullopt;
        return photoOf(*page);
    };
    baseScrollView_->addSubview(pager_->scrollView().shared_from_this());

    facts_ = std::make_shared<DetailFactsView>();
    baseScrollView_->addSubview(facts_);

    blessTableView_ = std::make_shared<TableView>(Rect{tableX, 0, tableWidth, 0});
    blessTableView_->setHasSeparators(false);
    blessTableView_->setScrollEnabled(false);
    blessTableView_->setDataSource(&blessTable_);
    blessTableView_->setDelegate(&blessTable_);
    blessTable_.onToggle = [this](int section) { displayReply(section); };
    blessTable_.onAuthor = [this](const std::string& id, const std::string& name) {
        avatarAndUserNameButtonClick(id, name);
    };
    blessTable_.onReply = [this](AvatarButton& button) { replyButtonClick(button); };
    // Row 0 of a section is the blessing and later rows are its replies; on someone else's page
    // only a row whose author id equals a non-empty signed-in id can be deleted, so a missing id
    // never matches.
    blessTable_.canDelete = [this](IndexPath indexPath) {
        if (isOwnPage()) return true;
        const auto& row = indexPath.row == 0 ? blessings_.blessing(indexPath.section).userid
                                             : blessings_.reply(indexPath.section, indexPath.row).userid;
        const auto signedIn = LoginState().userid();
        return row && signedIn && !signedIn->empty() && *row == *signedIn;
    };
    blessTable_.onDelete = [this](IndexPath indexPath) { deleteBlessRow(indexPath); };
    baseScrollView_->addSubview(blessTableView_);

    // The like image and its "+1" label start hidden; relayout centres them over the pager.
    likeImageView_ = std::make_shared<ImageView>(Rect{0, 0, likeSide, likeSide}, "tab2_01h.png");
    likeImageView_->setHidden(true);
    baseScrollView_->addSubview(likeImageView_);
    likeLabel_ = std::make_shared<Label>(Rect{0, 0, likeSide, 20});
    likeLabel_->setText("+1");
    likeLabel_->setFont(Font::boldSystemFont(16));
    likeLabel_->setTextColor(Color::rgb(228, 104, 99));
    likeLabel_->setTextAlignment(TextAlignment::Center);
    likeLabel_->setBackgroundColor(Color::clear());
    likeLabel_->setHidden(true);
    baseScrollView_->addSubview(likeLabel_);

    toolBar_ = std::make_shared<DetailToolBar>(toolBarY);
    toolBar_->toolLikeButton().onTap = [this] { toolLikeButtonClick(); };
    toolBar_->btnPhotoBless().onTap = [this] { photoBlessClick(); };
    toolBar_->btnDelete().onTap = [this] { photoDeleteClick(); };
    // Zero counts until showInformation fills them for a photo.
    toolBar_->doSetToolLikeButton("0", false);
    toolBar_->doSetToolBlessButton("0");
    root.addSubview(toolBar_);

    // Created here but inserted only by attachMoreView; until then relayout and the scroll
    // forwarding skip it.
    moreView_ = std::make_shared<LoadMoreView>();
    moreView_->setHidden(true);
    relayout();
}

void PhotoDetailViewController::attachMoreView() {
    // Index 0 puts the load-more view behind every other subview; setupWithOwner runs after
    // insertion.
    moreView_->setOwner(*baseScrollView_);
    moreView_->setDelegate(this);
    baseScrollView_->insertSubview(moreView_, 0);
    moreAttached_ = true;
    moreView_->setupWithOwner();
}

void PhotoDetailViewController::showGuide() {
    UserFlags flags;
    // The delete button's visibility, set by showInformation, decides which guide appears.
    const bool photoGuide = !toolBar_->btnDelete().isHidden();
    if (photoGuide ? flags.photoGuideShown() : flags.blessGuideShown()) return;
    // The flag is stored before the window check, so each guide is attempted at most once even
    // when no key window exists.
    if (photoGuide)
        flags.setPhotoGuideShown();
    else
        flags.setBlessGuideShown();
    auto window = Window::keyWindow();
    if (!window) return;
    auto guide = std::make_shared<Control>(Rect{0, 20, 320, 460});
    guide->addSubview(std::make_shared<ImageView>(Rect{0, 0, 320, 460},
                                                  photoGuide ? "guide_photo.png" : "guide_bless.png"));
    guide->onTap = [this] { closeGuideView(); };
    window->addSubview(guide);
    guideImageView_ = guide;
}

void PhotoDetailViewController::closeGuideView() {
    if (!guideImageView_) return;
    // Moving the member out clears it first, so a later call from viewDidDisappear or the
    // destructor returns early.
    auto guide = std::move(guideImageView_);
    guide->removeFromSuperview();
}

void PhotoDetailViewController::viewDidDisappear(bool) { closeGuideView(); }

// Loading the opener's list.

void PhotoDetailViewController::doPhotoListLoad() {
    // Offline, the stored page is read straight away.
    if (online()) {
        const ServiceReply reply = listCall().startSynchronous();
        if (!reply.succeeded()) {
            // A failure with a message, or with nothing held to show, stops at the alert.
            if (!common::isEmptyString(reply.reply["message"]) || !hasListData()) {
                showFailureAlert(*this, reply);
                return;
            }
            // A failure without a message but with data held builds and shows that data, drops it,
            // and then reads the stored page and builds again below.
            buildPages();
            finishShowData();
            dropListData();
        } else {
            dropListData();
            storeListReply(reply.reply);
            // Example: an answer with pageoffset 3 and total 57 sets pageIndex_ to 3 and total_ to
            // 57; a pageoffset of 0 keeps the opener's page, while total is always taken.
            if (const long long page = reply.reply["pageoffset"].intValue(); page >= 1)
                pageIndex_ = static_cast<int>(page);
            total_ = static_cast<int>(reply.reply["total"].intValue());
        }
    }
    readListPage();
    pager_->growContentWidth(
        detailpaging::contentWidth(pager_->pageWidth(), pageIndex(), static_cast<int>(listDataCount())));
    buildPages();
    finishShowData();
}

void PhotoDetailViewController::doMsgPhotoLoad() {
    if (online()) {
        const ServiceReply reply = photoDetailCall(photoid_);
        if (!reply.succeeded()) {
            // Both failure branches return without reading the store; only an answer about the
            // photo closes the page.
            if (isAnswerAboutPhoto(reply)) {
                forgetPhoto(photoid_);
                showClosingAlert(reply.failureMessage());
            } else {
                showFailureAlert(*this, reply);
            }
            return;
        }
        dropListData();
        storeDetailReply(reply.reply["photodetail"]);
    }
    readMessagePhoto();
    buildPages();
    finishShowData();
}

MyUIButton& PhotoDetailViewController::addPhotoPage(int position, const DetailPhoto& photo) {
    // Positions count within the current list page; detailpaging turns them into the pager's
    // global index.
    return pager_->addPage(detailpaging::globalIndex(pageIndex(), position), photo);
}

void PhotoDetailViewController::finishShowData() {
    const int count = static_cast<int>(listDataCount());
    std::optional<int> found;
    // Searches only the current list page for photoid_.
    for (int position = 0; position < count && !found; ++position) {
        const int index = detailpaging::globalIndex(pageIndex(), position);
        if (auto* page = pager_->page(index); page && page->photoid() == photoid_) found = index;
    }
    if (found) {
        pager_->scrollToPage(*found);
        showPhotoInView(*found);
        return;
    }
    // Keeps an already shown photo in place, for example when another list page has just loaded.
    if (inView_ >= 0) return;
    // The photo the opener asked for is not in its list any more.
    if (online()) {
        const ServiceReply reply = photoDetailCall(photoid_);
        if (isAnswerAboutPhoto(reply)) {
            forgetPhoto(photoid_);
            showClosingAlert(reply.failureMessage());
            return;
        }
    }
    const int first = detailpaging::globalIndex(pageIndex(), 0);
    if (count > 0 && pager_->page(first)) {
        pager_->scrollToPage(first);
        showPhotoInView(first);
    }
}

// The photo in view.

MyUIButton* PhotoDetailViewController::pageInView() const {
    // Null before any photo is shown, or when the pager no longer holds a page at inView_.
    return inView_ >= 0 ? pager_->page(inView_) : nullptr;
}

std::optional<DetailPhoto> PhotoDetailViewController::photoShown() const {
    auto* page = pageInView();
    if (!page) return std::nullopt;
    return photoOf(*page);
}

void PhotoDetailViewController::showPhotoInView(int globalIndex) {
    auto* page = pager_->page(globalIndex);
    if (!page) return;
    const DetailPhoto photo = photoOf(*page);
    // photoid_, userid_ and likeNum_ now follow the page in view, so likes, deletion and detail
    // calls act on it rather than on the opener's photo; the layout comes after showPicture, and
    // the right button comes last.
    inView_ = globalIndex;
    photoid_ = photo.photoid;
    userid_ = photo.ownerUserid;
    likeNum_ = photo.likenum;
    showInformation(*page);
    pager_->showPicture(globalIndex, photo);
    doSetPhotoSizeAndOrigin(globalIndex);
    setUpRightButton();
}

void PhotoDetailViewController::showInformation(MyUIButton& page) {
    const DetailPhoto photo = photoOf(page);
    ownerBar_->show(photo);
    facts_->show(photo);
    viewNum_ = photo.viewnum;
    toolBar_->doSetToolBlessButton(photo.blessnum);
    // Reset before asking, so an offline, failed or skipped query shows the photo as not liked.
    isLike_ = 0;
    if (acceptsBlessings()) judgePhotoLiked(photo.photoid);
    toolBar_->doSetToolLikeButton(photo.likenum, isLike_ == 1);
    toolBar_->showUpload(isOwnPage() && photo.isPending());
    // showGuide reads this visibility to choose its guide.
    toolBar_->btnDelete().setHidden(!offersDelete());
    if (!isOwnPage()) setNaviTitle(*this, photo.babyname);
    refreshBlessList();
}

void PhotoDetailViewController::judgePhotoLiked(const std::string& photoid) {
    if (!online()) return;
    const ServiceReply reply = ServiceCall("URL_ISLIKE").field("photoid", photoid).startSynchronous();
    // An islike of 1 is the only value shown as liked.
    if (reply.succeeded()) isLike_ = static_cast<int>(reply.reply["islike"].intValue());
}

void PhotoDetailViewController::doSetPhotoSizeAndOrigin(int globalIndex) {
    // The pager may change the photo's frame, so the stack below it is laid out again.
    if (auto* page = pager_->page(globalIndex)) pager_->layoutPhoto(globalIndex, photoOf(*page));
    relayout();
}

void PhotoDetailViewController::relayout() {
    // Stacks vertically: owner bar, gap 8, pager, gap 6, facts, gap 10, table, gap 10.
    double y = DetailOwnerBar::height + pagerGap;
    ScrollView& paging = pager_->scrollView();
    Rect pagerFrame = paging.frame();
    pagerFrame.origin.y = y;
    paging.setFrame(pagerFrame);
    // Example: x = 160 - 30 = 130 centres the 60-wide image in the 320 width, and its top is half
    // an image above the pager's middle.
    likeImageView_->setFrame(
        {160 - likeSide / 2, y + pagerFrame.height() / 2 - likeSide / 2, likeSide, likeSide});
    likeLabel_->setFrame({160 - likeSide / 2, likeImageView_->frame().maxY(), likeSide, 20});
    y += pagerFrame.height() + factsGap;

    Rect factsFrame = facts_->frame();
    factsFrame.origin.y = y;
    facts_->setFrame(factsFrame);
    y += factsFrame.height() + tableGap;

    const double tableHeight = blessings_.tableHeight();
    blessTableView_->setFrame({tableX, y, tableWidth, tableHeight});
    // A table with no height is hidden; the base content then ends at the facts plus 20.
    blessTableView_->setHidden(tableHeight <= 0);
    y += tableHeight + tableGap;

    baseScrollView_->setContentSize({320, y});
    if (moreAttached_) {
        moreView_->setupWithOwner();
        moreView_->setHidden(blessings_.loadMoreHidden());
    }
}

// Swiping.

void PhotoDetailViewController::scrollViewDidScroll(ScrollView& scrollView) {
    // The pager's scroll view shares this delegate, so each method first checks which scroll view
    // sent the event.
    if (&scrollView == baseScrollView_.get() && moreAttached_) moreView_->scrollViewDidScroll(scrollView);
}

void PhotoDetailViewController::scrollViewWillBeginDragging(ScrollView& scrollView) {
    if (&scrollView == baseScrollView_.get() && moreAttached_)
        moreView_->scrollViewWillBeginDragging(scrollView);
}

void PhotoDetailViewController::scrollViewDidEndDragging(ScrollView& scrollView, bool willDecelerate) {
    if (&scrollView == baseScrollView_.get() && moreAttached_)
        moreView_->scrollViewDidEndDragging(scrollView, willDecelerate);
}

void PhotoDetailViewController::scrollViewWillBeginDecelerating(ScrollView& scrollView) {
    if (&scrollView == baseScrollView_.get()) {
        if (moreAttached_) moreView_->scrollViewWillBeginDecelerating(scrollView);
        return;
    }
    // Message pages never page further.
    if (&scrollView != &pager_->scrollView() || interfaceFlg_ == PhotoListKind::Message) return;
    const double width = pager_->pageWidth();
    const double contentWidth = scrollView.contentSize().width;
    if (!detailpaging::pulledPastEnd(scrollView.contentOffset().x, contentWidth, width)) return;
    // The page after the last one shown, whichever page was loaded last.
    const int next = detailpaging::pageAfterContent(contentWidth, width);
    if (!detailpaging::hasPageAfter(next, total_)) return;
    loadNextListPage(next);
}

void PhotoDetailViewController::loadNextListPage(int page) {
    // doPhotoListLoad reads pageIndex_, so it is set first.
    pageIndex_ = page;
    doPhotoListLoad();
    const int start = detailpaging::globalIndex(page, 0);
    // If the new page built no first photo, the pager is left where it is.
    if (!pager_->page(start)) return;
    // The deceleration that is starting would carry the pager back to the old last page;
    // go to the new page's first photo instead once it has begun.
    pendingPageStart_ = start;
    std::weak_ptr<ViewController> weak = weak_from_this();
    // Posting lets the deceleration begin before the scroll; the weak pointer skips a page that is
    // already gone.
    RunLoop::main().post([weak, start] {
        auto self = std::static_pointer_cast<PhotoDetailViewController>(weak.lock());
        // A later request replaces pendingPageStart_, so only the newest one scrolls.
        if (!self || self->pendingPageStart_ != start) return;
        self->pager_->scrollToPage(start, true);
    });
}

void PhotoDetailViewController::scrollViewDidEndDecelerating(ScrollView& scrollView) {
    if (&scrollView == baseScrollView_.get()) {
        if (moreAttached_) moreView_->scrollViewDidEndDecelerating(scrollView);
        return;
    }
    if (&scrollView != &pager_->scrollView() || pendingPageStart_) return;
    const int index = detailpaging::photoInView(scrollView.contentOffset().x, pager_->pageWidth());
    const int page = detailpaging::listPageOf(index);
    // Swiping back: for example, with pageIndex_ 3, landing on an index of list page 2 with no
    // page built yet loads page 2.
    if (page >= 1 && page < pageIndex() && !pager_->page(index)) {
        pageIndex_ = page;
        doPhotoListLoad();
    }
    auto* shown = pager_->page(index);
    if (!shown || index == inView_) return;
    const DetailPhoto photo = photoOf(*shown);
    // No view is counted when the photo matches photoid_ or is an own photo still waiting to
    // upload.
    if (photo.photoid != photoid_ && !(isOwnPage() && photo.isPending())) addViewnum(*shown);
    showPhotoInView(index);
}

void PhotoDetailViewController::scrollViewDidEndScrollingAnimation(ScrollView& scrollView) {
    if (&scrollView != &pager_->scrollView() || !pendingPageStart_) return;
    const int start = *pendingPageStart_;
    // Cleared before showing, which lets decelerations reach the pager handling again.
    pendingPageStart_.reset();
    auto* shown = pager_->page(start);
    if (!shown) return;
    if (!(isOwnPage() && photoOf(*shown).isPending())) addViewnum(*shown);
    showPhotoInView(start);
}

void PhotoDetailViewController::addViewnum(MyUIButton& page) {
    if (!online()) return;
    std::weak_ptr<View> alive = page.weak_from_this();
    const ServiceReply reply =
        ServiceCall("URL_VIEWPHOTO").field("photoid", page.photoid()).startSynchronous();
    // The page may be gone by the time the synchronous call returns; then nothing is written.
    if (alive.expired()) return;
    if (reply.succeeded()) {
        // An answer without viewnum stores an empty count.
        viewNum_ = reply.reply["viewnum"].textOr("");
        saveCount(page, Count::Views, viewNum_);
        return;
    }
    // true makes the alert also check for a not-found answer.
    showFailure(reply, true);
}

// The viewer.

void PhotoDetailViewController::showBigPhoto(MyUIButton& page) {
    const DetailPhoto photo = photoOf(page);
    // Downloads synchronously; an empty download or an undecodable image shows nothing.
    const auto bytes = common::getNSDataFromUrl(photo.photoName);
    if (!bytes) return;
    auto decoded = decodeImage(*bytes);
    if (!decoded) return;
    std::string difftime;
    // The age text is filled only when the owner's baby record has a birthday.
    if (auto baby = database().selectBabyInfoByUserid(photo.ownerUserid); baby && baby->birthday)
        difftime = common::dateTransformBirthDate(*baby->birthday, photo.shoottime);
    auto viewer = makeScreen(PhotoViewerRoute{makeImage(std::move(decoded).value()), difftime});
    auto window = Window::keyWindow();
    if (!viewer || !window) return;
    // Only one viewer is kept in the key window; a previous one is removed first.
    if (viewer_ && viewer_->isViewLoaded()) viewer_->view()->removeFromSuperview();
    viewer_ = viewer;
    window->addSubview(viewer_->viewShared());
}

// Deleting the photo, and leaving.

void PhotoDetailViewController::photoDeleteClick() {
    deleteSheet_ = std::make_shared<ActionSheet>("真舍得删宝宝照片呀？", this, "舍不得", "删除");
    deleteSheet_->showInView(*view());
}

void PhotoDetailViewController::actionSheetClickedButtonAtIndex(ActionSheet& sheet, int index) {
    // Other sheets are ignored, and only the destructive button deletes.
    if (&sheet != deleteSheet_.get()) return;
    if (index == sheet.destructiveButtonIndex()) deleteConfirmed();
}

void PhotoDetailViewController::showClosingAlert(const std::string& message) {
    auto alert = std::make_shared<AlertView>("", message, nullptr, "确定");
    alert->setTag(closingAlertTag);
    std::weak_ptr<ViewController> weak = weak_from_this();
    // The weak pointer leaves a page that has already closed untouched.
    alert->onDismiss = [weak](int) {
        if (auto self = std::static_pointer_cast<PhotoDetailViewController>(weak.lock())) self->closePage();
    };
    alert->show();
}

void PhotoDetailViewController::closePage() {
    // The delegate flag tells the home page to reload.
    if (auto* delegate = AppDelegate::shared()) delegate->setIsMyRefresh("YES");
    // Holds this controller alive while the pop releases the navigation's reference.
    auto keep = shared_from_this();
    if (auto* navigation = navigationController()) navigation->popViewController(true);
}

bool PhotoDetailViewController::photoIsGone(const ServiceReply& failed) {
    // A failure that is not about the photo, or an empty photoid_, never closes the page.
    if (!isAnswerAboutPhoto(failed) || photoid_.empty()) return false;
    // A pending own photo is not on the service yet, so its absence there is expected.
    if (auto photo = photoShown(); photo && photo->isPending()) return false;
    // A second detail call must confirm the absence before the page closes.
    return isAnswerAboutPhoto(photoDetailCall(photoid_));
}

void PhotoDetailViewController::showFailure(const ServiceReply& reply, bool checkNotFound) {
    // If the photo still exists, only the plain failure alert is shown.
    if (!photoIsGone(reply)) {
        showFailureAlert(*this, reply, checkNotFound);
        return;
    }
    forgetPhoto(photoid_);
    showClosingAlert(reply.failureAlert(checkNotFound).message);
}

} // namespace tendril
