/*
 * Builds the root tab shell: five navigation stacks are created up front, and one at a time is
 * shown beneath a tab bar drawn from pictures. The bar's tag holds the selected tab as 10 + tab.
 * selectTab swaps the stacks and the button pictures and forwards the appearance calls between the
 * two stacks, while the navigation-delegate callbacks forward appearance within a stack and hide
 * the bar off the root screens. viewDidLoad builds the bar, attaches the stacks, starts a
 * repeating timer that polls the blessing count into a badge, and trims the cache. Marking
 * blessings read runs on the worker pool and removes the badge back on the main run loop.
 */
#include "app/TendrilViewController.h"

#include "account/screens/InformationViewController.h"
#include "app/CacheCleaner.h"
#include "app/TabBarGeometry.h"
#include "browse/screens/AttentionViewController.h"
#include "browse/screens/MyInfoViewController.h"
#include "messages/screens/MessageViewController.h"
#include "net/BlessNewCount.h"
#include "platform/foundation/AppHome.h"
#include "platform/foundation/Bundle.h"
#include "platform/foundation/Date.h"
#include "platform/foundation/WorkerPool.h"
#include "platform/ui/Label.h"
#include "platform/ui/Window.h"
#include "shared/AppDelegate.h"
#include "shared/NaviTitle.h"
#include "upload/screens/ShareViewController.h"

namespace tendril {

using namespace platform;

namespace {

// Tests by type, not by depth in the stack, so a pushed screen of one of these five classes also
// counts as a root screen and keeps the bar visible.
bool isRootScreen(const ViewController& screen) {
    return dynamic_cast<const MyInfoViewController*>(&screen) ||
           dynamic_cast<const AttentionViewController*>(&screen) ||
           dynamic_cast<const ShareViewController*>(&screen) ||
           dynamic_cast<const MessageViewController*>(&screen) ||
           dynamic_cast<const InformationViewController*>(&screen);
}

} // namespace

TendrilViewController::TendrilViewController() {
    // The order of this array fixes the tab numbering: index i is tab i + 1, which matches the
    // accessors in the header and the button tags.
    const std::array<std::shared_ptr<ViewController>, tabCount> roots{
        std::make_shared<MyInfoViewController>(), std::make_shared<AttentionViewController>(),
        std::make_shared<ShareViewController>(), std::make_shared<MessageViewController>(),
        std::make_shared<InformationViewController>()};
    for (int i = 0; i < tabCount; ++i)
        stacks_[i] = std::make_shared<NavigationController>(roots[i], MyUINavigationBar::make);
}

// The timer is cancelled so it cannot fire into a destroyed controller, and a stack's delegate is
// cleared only while it still points here, so a delegate set elsewhere is left alone.
TendrilViewController::~TendrilViewController() {
    if (pollTimer_ != 0) RunLoop::main().cancel(pollTimer_);
    for (auto& stack : stacks_)
        if (stack->delegate() == this) stack->setDelegate(nullptr);
}

void TendrilViewController::loadView() {
    // The fixed 320 by 480 frame is the size the tab bar geometry assumes; autoresizing then fits
    // the subviews to the real window.
    auto view = std::make_shared<View>(Rect{0, 0, 320, 480});
    view->setBackgroundColor(Color::white());
    view->setAutoresizesSubviews(true);
    setView(view);
}

void TendrilViewController::viewDidLoad() {
    // The bar must exist before the stacks are placed, because showStack inserts each stack's view
    // below it.
    buildTabBar();
    for (auto& stack : stacks_) {
        auto stackView = stack->viewShared();
        stackView->setFrame({0, 0, view()->bounds().width(), view()->bounds().height()});
        stackView->setAutoresizingMask(Autoresizing::FlexibleWidth | Autoresizing::FlexibleHeight);
        stack->navigationBar().setFrame({0, 0, stackView->bounds().width(), NavigationBar::height});
        stack->setDelegate(this);
    }
    // Tag 11 selects tab 1, so selectedTab() reads 1 from the start.
    tabView_->setTag(10 + 1);
    showStack(1);
    if (auto* delegate = AppDelegate::shared()) delegate->setTabBarView(tabView_);

    // The timer holds only a weak reference, so the controller's lifetime is not extended, and a
    // tick after its release does nothing.
    std::weak_ptr<ViewController> weak = weak_from_this();
    pollTimer_ = RunLoop::main().scheduleTimer(pollInterval, true, [weak] {
        if (auto self = weak.lock()) static_cast<TendrilViewController&>(*self).getBlessNewCount();
    });
    // The cache is trimmed on the main thread during load, and the count of deleted files is
    // discarded.
    cacheOperation();
}

void TendrilViewController::buildTabBar() {
    Rect bounds = view()->bounds();
    // The bar sits on the bottom edge of the view, and FlexibleTopMargin keeps it there when the
    // view's height changes.
    tabView_ = std::make_shared<View>(Rect{0, bounds.height() - tabbar::barHeight, 320, tabbar::barHeight});
    tabView_->setBackgroundColor(Color::clear());
    tabView_->setOpaque(false);
    tabView_->setAutoresizingMask(Autoresizing::FlexibleTopMargin);
    auto background = std::make_shared<ImageView>(tabView_->bounds(), "tab_bg.png");
    background->setTag(tabbar::backgroundTag);
    tabView_->addSubview(background);

    // The buttons get a weak target, so the view tree that owns them does not keep this controller
    // alive.
    auto weakSelf = std::weak_ptr<TendrilViewController>(
        std::static_pointer_cast<TendrilViewController>(shared_from_this()));
    // Tabs run from 1 to tabCount, and each button's tag is its tab number. Only tab 1 starts with
    // its selected picture, matching the initial tag of 11.
    for (int tab = 1; tab <= tabCount; ++tab) {
        auto button = std::make_shared<Button>(tabbar::buttonFrame(tab), ButtonType::Custom);
        button->setTag(tab);
        button->setImageNamed(tabbar::buttonImage(tab, tab == 1));
        button->addTarget(weakSelf, &TendrilViewController::tabBarSelect, ControlEvent::TouchUpInside);
        tabView_->addSubview(button);
        buttons_[tab - 1] = button;
    }
    view()->addSubview(tabView_);
}

void TendrilViewController::showStack(int tab) {
    // Inserting the stack below tabView_ keeps the bar drawn on top of the stack's full-size view.
    auto stackView = stacks_[tab - 1]->viewShared();
    stackView->setFrame(view()->bounds());
    view()->insertSubviewBelow(stackView, tabView_.get());
}

bool TendrilViewController::isOnScreen() { return isViewLoaded() && view()->window() != nullptr; }

// Before the bar exists, this reports tab 1, the tab viewDidLoad shows first.
int TendrilViewController::selectedTab() const { return tabView_ ? tabView_->tag() - 10 : 1; }

void TendrilViewController::tabBarSelect(Control& button) { selectTab(button.tag()); }

void TendrilViewController::selectTab(int tab) {
    // The view is asked for before the selected tab is read, so an early call reads the bar's tag
    // rather than the fallback.
    viewShared();
    int previous = selectedTab();
    // Values outside 1 to tabCount, and a repeat of the current tab, are ignored.
    if (tab < 1 || tab > tabCount || tab == previous) return;
    // Holds a strong reference for the whole switch, because the appearance calls below run other
    // screens' code.
    auto keep = shared_from_this();
    const bool onScreen = isOnScreen();
    auto& arriving = stacks_[tab - 1];
    // The stacks are swapped in a fixed order: the arriving one is shown and begins to appear,
    // then the leaving one begins to disappear and is detached, and both end their calls last.
    // Appearance calls are sent only when this controller is in a window.
    auto& leaving = stacks_[previous - 1];

    buttons_[tab - 1]->setImageNamed(tabbar::buttonImage(tab, true));
    showStack(tab);
    // The arriving stack tells its top screen (the home page reloads on this) and this
    // controller, as its delegate, which hides or shows the bar for that screen.
    if (onScreen) arriving->beginAppearance(true, false);
    // Opening the message tab while a badge is up marks the blessings read, and the badge goes
    // once that succeeds.
    if (tab == tabbar::messageTab && isBadgeShown()) updateBlessNewFlag();

    buttons_[previous - 1]->setImageNamed(tabbar::buttonImage(previous, false));
    if (onScreen) leaving->beginAppearance(false, false);
    leaving->view()->removeFromSuperview();
    // The tag is updated after both stacks have been touched, so the leaving stack was looked up
    // by its old number, previous.
    tabView_->setTag(10 + tab);
    if (onScreen) {
        leaving->endAppearance();
        arriving->endAppearance();
    }
}

void TendrilViewController::willShowViewController(NavigationController& navigation,
                                                   ViewController& controller, bool animated) {
    auto& item = controller.navigationItem();
    // A back button is added only on a screen pushed above a root (stack size 2 or more) that has
    // no left item of its own and does not hide the back button.
    if (navigation.viewControllers().size() >= 2 && !item.leftBarButtonItem() && !item.hidesBackButton())
        item.setLeftBarButtonItem(std::make_shared<BarButtonItem>(makeBackButton(controller)));

    // previousNavStack_ is the last stack any of the five navigation controllers reported. Its
    // top, if it is not the incoming screen, is told to disappear and remembered weakly so didShow
    // can end the call.
    if (!previousNavStack_.empty() && previousNavStack_.back().get() != &controller) {
        auto previousTop = previousNavStack_.back();
        previousTop->beginAppearance(false, animated);
        forwardedAway_.push_back(previousTop);
    }
    controller.beginAppearance(true, animated);
    // The snapshot is taken after the calls above, so the next willShow compares against this
    // stack.
    previousNavStack_ = navigation.viewControllers();

    if (tabView_) tabView_->setHidden(!isRootScreen(controller));
}

void TendrilViewController::didShowViewController(NavigationController&, ViewController&, bool) {
    // The list is moved out and emptied before the loop, so screens forwarded away during these
    // endAppearance calls wait for the next didShow instead of changing the vector being walked.
    auto away = std::move(forwardedAway_);
    forwardedAway_.clear();
    for (auto& weak : away)
        if (auto screen = weak.lock()) screen->endAppearance();
}

// Each of these four forwards this controller's own appearance call to the selected stack alone;
// the hidden stacks are not in the view tree.
void TendrilViewController::viewWillAppear(bool animated) {
    stacks_[selectedTab() - 1]->beginAppearance(true, animated);
}

void TendrilViewController::viewDidAppear(bool) { stacks_[selectedTab() - 1]->endAppearance(); }

void TendrilViewController::viewWillDisappear(bool animated) {
    stacks_[selectedTab() - 1]->beginAppearance(false, animated);
}

void TendrilViewController::viewDidDisappear(bool) { stacks_[selectedTab() - 1]->endAppearance(); }

void TendrilViewController::getBlessNewCount() {
    // An empty result leaves the current badge as it is.
    auto count = BlessNewCount::getBlessNewCount();
    if (count) showBadge(*count);
}

void TendrilViewController::showBadge(long long count) {
    // Any earlier badge is removed first, so the bar never carries two of them.
    removeBadge();
    // badgeFor picks the frame and picture from the count, and the label spans the badge's width
    // in a 16-point strip at its top.
    tabbar::Badge badge = tabbar::badgeFor(count);
    badgeImageView_ = std::make_shared<ImageView>(badge.frame, badge.imageName);
    auto label = std::make_shared<Label>(Rect{0, 0, badge.frame.width(), 16});
    label->setBackgroundColor(Color::clear());
    label->setOpaque(false);
    label->setTextColor(Color::white());
    label->setFont(Font::systemFont(13));
    label->setTextAlignment(TextAlignment::Center);
    label->setText(std::to_string(count));
    badgeImageView_->addSubview(label);
    tabView_->addSubview(badgeImageView_);
}

void TendrilViewController::removeBadge() {
    if (badgeImageView_) badgeImageView_->removeFromSuperview();
    badgeImageView_.reset();
}

void TendrilViewController::updateBlessNewFlag() {
    // Selecting the message tab and the message centre's first refresh both ask; one call
    // marks everything read.
    if (markingRead_) return;
    // The flag is set on the main thread before submitting, and cleared only in the posted reply,
    // so at most one call is in flight.
    markingRead_ = true;
    std::weak_ptr<ViewController> weak = weak_from_this();
    WorkerPool::shared().submit([weak] {
        const bool marked = BlessNewCount::updateBlessNewFlag().succeeded();
        // The result is handed back to the main run loop. A controller released meanwhile is
        // skipped, and a failed call clears the flag but keeps the badge.
        RunLoop::main().post([weak, marked] {
            auto self = weak.lock();
            if (!self) return;
            auto& tabs = static_cast<TendrilViewController&>(*self);
            tabs.markingRead_ = false;
            if (marked) tabs.removeBadge();
        });
    });
}

int TendrilViewController::cacheOperation() {
    const auto& bundle = Bundle::main();
    // The three settings come from the string table keys CACHE_OPERATION, CACHE_SIZE and
    // CACHE_DAY. The cleaner works on the cache folder under the documents directory, measured
    // against the current time in seconds.
    CacheSettings settings{bundle.localizedString("CACHE_OPERATION"), bundle.localizedString("CACHE_SIZE"),
                           bundle.localizedString("CACHE_DAY")};
    return CacheCleaner(AppHome::current().documents() / "cache")
        .cacheOperation(settings, Date::now().secondsSince1970);
}

} // namespace tendril
