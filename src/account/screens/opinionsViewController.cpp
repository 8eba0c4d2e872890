/*
 * Shows the feedback thread and sends new feedback. loadThread fetches the posts through a call
 * that returns its reply directly, and showThread rebuilds the whole bubble view from
 * arrFeedbackList_ on each load. presssubmit starts an asynchronous request held in submission_,
 * whose reply goes to submitted. On success a thanks alert is shown, and its dismissal reloads the
 * thread. Keyboard notifications move the input bar between barTop and a position the keyboard's
 * height above it.
 */
#include "account/screens/opinionsViewController.h"

#include "account/FeedbackRules.h"
#include "account/screens/BusyCall.h"
#include "net/CommonNetwork.h"
#include "net/CommonText.h"
#include "net/LoginState.h"
#include "platform/device/DeviceInfo.h"
#include "platform/graphics/TextMetrics.h"
#include "platform/ui/Animation.h"
#include "platform/ui/Keyboard.h"
#include "platform/ui/NotificationCenter.h"
#include "platform/ui/Window.h"
#include "shared/FailureAlert.h"
#include "shared/FormControls.h"
#include "shared/NaviTitle.h"

namespace tendril {

using namespace tendril::platform;

namespace {

// The service's answer for a user who has not written yet.
constexpr long long noThreadCode = 2002002;
// Bubble text is measured up to 245 points wide with a height cap of 2000. The bubble adds padding
// on both sides plus room for its tail.
constexpr double bubbleTextWidth = 245;
constexpr double bubbleTextHeight = 2000;
constexpr double bubblePadding = 10;
constexpr double bubbleTail = 8;

} // namespace

opinionsViewController::opinionsViewController() { setTitle("意见反馈"); }

// The observers capture this by raw pointer, and the views and alert hold it as a delegate, so all
// are detached here; a pending submission is also cancelled.
opinionsViewController::~opinionsViewController() {
    NotificationCenter::defaultCenter().removeObserver(this);
    if (submission_) submission_->clearDelegatesAndCancel();
    if (feedbackTextField_) feedbackTextField_->setDelegate(nullptr);
    if (scrollView_) scrollView_->setDelegate(nullptr);
    if (thanksAlert_) thanksAlert_->setDelegate(nullptr);
}

void opinionsViewController::loadView() {
    auto root = std::make_shared<View>(Rect{0, 0, 320, 416});
    root->setBackgroundColor(form::pageColor());
    root->setClipsToBounds(true);
    // The scroll view fills the area above the input bar, whose resting top is barTop.
    scrollView_ = std::make_shared<ScrollView>(Rect{0, 0, 320, barTop});
    scrollView_->setAlwaysBounceVertical(true);
    scrollView_->setBackgroundColor(Color::clear());
    root->addSubview(scrollView_);

    feedbackSendedView_ = std::make_shared<ImageView>(Rect{0, barTop, 320, 73}, "texbg.png");
    feedbackSendedView_->setUserInteractionEnabled(true);
    feedbackTextField_ = std::make_shared<TextView>(Rect{7, 8, 237, 57});
    feedbackTextField_->setFont(Font::systemFont(15));
    feedbackTextField_->setCornerRadius(6);
    feedbackTextField_->setClipsToBounds(true);
    feedbackTextField_->setBackgroundColor(Color::white());
    // The placeholder lies over the text view without taking touches, and textViewDidChange hides
    // it while there is text.
    placeholder_ = std::make_shared<Label>(Rect{13, 14, 225, 20});
    placeholder_->setText("您的意见是对我们的帮助");
    placeholder_->setFont(Font::systemFont(15));
    placeholder_->setTextColor(Color::lightGray());
    placeholder_->setBackgroundColor(Color::clear());
    placeholder_->setUserInteractionEnabled(false);
    feedbackSendedButton_ = std::make_shared<Button>(Rect{263, 21, 50, 31}, ButtonType::Custom);
    feedbackSendedButton_->setTitle("提交");
    feedbackSendedButton_->setTitleColor(Color::white());
    feedbackSendedButton_->titleLabel().setFont(Font::systemFont(15));
    feedbackSendedButton_->setBackgroundImageNamed("btn02.png");
    feedbackSendedButton_->setBackgroundImageNamed("btn02_h.png", ControlState::Highlighted);
    feedbackSendedButton_->onTap = [this] { presssubmit(); };
    feedbackSendedView_->addSubview(feedbackTextField_);
    feedbackSendedView_->addSubview(placeholder_);
    feedbackSendedView_->addSubview(feedbackSendedButton_);
    root->addSubview(feedbackSendedView_);
    setView(root);
}

void opinionsViewController::viewDidLoad() {
    setNaviTitle(*this, "意见反馈");
    feedbackTextField_->setDelegate(this);
    scrollView_->setDelegate(this);
    auto& center = NotificationCenter::defaultCenter();
    auto follow = [this](const Notification& note) {
        auto* info = std::any_cast<KeyboardInfo>(&note.payload);
        if (!info) return;
        // Example: a keyboard 216 high puts the bar's top at 344 - 216 = 128.
        moveBar(barTop - info->frameEnd.height(), info->animationDuration);
    };
    center.addObserver(this, keyboardWillShowNotification, follow);
    center.addObserver(this, keyboardWillChangeFrameNotification, [this](const Notification& note) {
        auto* info = std::any_cast<KeyboardInfo>(&note.payload);
        // Frame changes that end at or below the window's bottom are ignored, so a keyboard
        // sliding away does not move the bar; the hide notification handles that case.
        if (!info || !isViewLoaded() || !view()->window()) return;
        // Following a keyboard that changes size while it is up.
        if (info->frameEnd.minY() < view()->window()->bounds().height())
            moveBar(barTop - info->frameEnd.height(), info->animationDuration);
    });
    center.addObserver(this, keyboardWillHideNotification, [this](const Notification& note) {
        auto* info = std::any_cast<KeyboardInfo>(&note.payload);
        // Without keyboard info, the platform's default keyboard animation duration is used.
        moveBar(barTop, info ? info->animationDuration : Keyboard::animationDuration);
    });
    loadThread();
}

void opinionsViewController::moveBar(double y, double duration) {
    auto bar = feedbackSendedView_;
    Rect frame = bar->frame();
    // The animation is skipped when the bar is already at y.
    if (frame.origin.y == y) return;
    frame.origin.y = y;
    AnimationOptions options;
    options.duration = duration;
    options.beginFromCurrentState = true;
    Animation::animate(options, [bar, frame] { bar->setFrame(frame); });
}

void opinionsViewController::textViewDidChange(TextView& text) {
    // The text goes back into the view only when limitFeedback changed it, so typing within the
    // limit leaves the text view untouched.
    std::string limited = limitFeedback(text.text());
    if (limited != text.text()) text.setText(limited);
    placeholder_->setHidden(!text.text().empty());
}

void opinionsViewController::scrollViewWillBeginDragging(ScrollView&) {
    feedbackTextField_->resignFirstResponder();
}

void opinionsViewController::loadThread() {
    // When common::checkNetwork reports 0, nothing is fetched and the thread keeps what it shows.
    if (common::checkNetwork() == 0) return;
    LoginState state;
    ServiceReply reply = callWhileBusy(ServiceCall("URL_GETFEEDBACKLIST", CommonFields::AppOnly)
                                           .field("sid", state.sid())
                                           .field("uid", state.userid())
                                           .field("app_id", "2"));
    // The no-thread code is checked before success, so a first-time user sees the empty hint
    // instead of a failure alert.
    if (reply.code() == noThreadCode) {
        arrFeedbackList_.clear();
        showThread();
        return;
    }
    if (!reply.succeeded()) {
        feedbackTextField_->resignFirstResponder();
        showFailureAlert(*this, reply);
        return;
    }
    // The posts array is copied whole, and showThread draws the posts in that order.
    arrFeedbackList_.assign(reply.reply["posts"].items().begin(), reply.reply["posts"].items().end());
    showThread();
}

void opinionsViewController::showThread() {
    // The thread view is rebuilt from scratch each time, so the old one is removed and
    // bubbleTexts_ is cleared first.
    if (thread_) thread_->removeFromSuperview();
    bubbleTexts_.clear();
    thread_ = std::make_shared<View>(Rect{0, 0, 320, 0});
    thread_->setBackgroundColor(Color::clear());
    if (arrFeedbackList_.empty()) {
        auto hint = form::makeCaption({20, 40, 280, 40}, "还没有反馈。写下您的意见，我们会尽快回复。", 14);
        hint->setNumberOfLines(0);
        hint->setTextAlignment(TextAlignment::Center);
        thread_->addSubview(hint);
    }
    Font font = Font::systemFont(15);
    double y = 10;
    for (const auto& post : arrFeedbackList_) {
        // The user's own posts get the "我:" prefix and a right-aligned bubble; other posts get the
        // author's name and a colon and sit on the left.
        bool mine = post["isMy"].intValue() != 0;
        std::string text = mine ? std::string("我:").append(post["content"].textOr(""))
                                : post["author"].textOr("") + ":" + post["content"].textOr("");

        auto time = std::make_shared<Label>(Rect{0, y, 320, 16});
        time->setText(post["createdAt"].textOr(""));
        time->setFont(Font::systemFont(11));
        time->setTextColor(Color::gray());
        time->setTextAlignment(TextAlignment::Center);
        time->setBackgroundColor(Color::clear());
        thread_->addSubview(time);
        y += 20;

        TextSize size = TextMetrics::measure(text, font, bubbleTextWidth, bubbleTextHeight);
        // Example: text measured at 100 by 18 gives a bubble 128 by 38. An own bubble then starts
        // at x 320 - 10 - 128 = 182 with its label at x 10, while another's label starts at 18 to
        // clear the tail on the left.
        double width = size.width + 2 * bubblePadding + bubbleTail;
        double height = size.height + 2 * bubblePadding;
        double x = mine ? 320 - 10 - width : 10;
        auto bubble = std::make_shared<ImageView>(Rect{x, y, width, height}, mine ? "tlk2.png" : "tlk1.png");
        auto label = std::make_shared<Label>(
            Rect{bubblePadding + (mine ? 0 : bubbleTail), bubblePadding, size.width, size.height});
        label->setText(text);
        label->setFont(font);
        label->setNumberOfLines(0);
        label->setTextColor(Color::rgb(60, 50, 48));
        label->setBackgroundColor(Color::clear());
        bubble->addSubview(label);
        thread_->addSubview(bubble);
        bubbleTexts_.push_back(label);
        // Each post takes 20 for its time line, plus the bubble's height and 10 of spacing. The
        // final y becomes both the thread's height and the scroll content height.
        y += height + 10;
    }
    thread_->setFrame({0, 0, 320, y});
    scrollView_->addSubview(thread_);
    scrollView_->setContentSize({320, y});
}

void opinionsViewController::presssubmit() {
    std::string text = feedbackTextField_->text();
    // Text made only of spaces and tabs is refused, while accepted text is sent untrimmed.
    if (common::trimmed(text, common::TrimSet::SpacesAndTabs).empty()) {
        feedbackTextField_->resignFirstResponder();
        showMessageAlert("内容不能为空，请输入");
        return;
    }
    // While a submission is pending, further taps are ignored; submitted clears submission_.
    if (submission_) return;
    const auto& device = DeviceInfo::current();
    LoginState state;
    std::weak_ptr<ViewController> weakSelf = weak_from_this();
    // The callback keeps only a weak reference, so a reply that arrives after the screen has gone
    // is dropped.
    submission_ = ServiceCall("URL_FEEDBACK", CommonFields::AppOnly)
                      .field("sid", state.sid())
                      .field("authorUid", state.userid())
                      .field("author", state.username())
                      .field("app_id", "2")
                      .field("content", feedbackContent(text, device.model(), device.systemVersion()))
                      .startAsynchronous([weakSelf](const ServiceReply& reply) {
                          if (auto self = std::static_pointer_cast<opinionsViewController>(weakSelf.lock()))
                              self->submitted(reply);
                      });
}

void opinionsViewController::submitted(const ServiceReply& reply) {
    submission_.reset();
    feedbackTextField_->resignFirstResponder();
    if (!reply.succeeded()) {
        showFailureAlert(*this, reply);
        return;
    }
    // The text is cleared only on success, so a failed send keeps what the user wrote.
    feedbackTextField_->setText("");
    placeholder_->setHidden(false);
    AlertViewDelegate* delegate = this;
    thanksAlert_ = std::make_shared<AlertView>("", "提交成功，谢谢您的意见和建议\n产品经理收到后24小时内答复",
                                               delegate, "我知道了");
    thanksAlert_->setTag(thanksTag);
    thanksAlert_->show();
}

void opinionsViewController::alertViewDidDismiss(AlertView& alert, int) {
    feedbackTextField_->resignFirstResponder();
    // Only the thanks alert's dismissal reloads the thread.
    if (&alert == thanksAlert_.get()) loadThread();
}

} // namespace tendril
