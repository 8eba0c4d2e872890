#pragma once

#include "net/HTTPRequest.h"
#include "net/JsonValue.h"
#include "net/ServiceCall.h"
#include "platform/ui/AlertView.h"
#include "platform/ui/Button.h"
#include "platform/ui/ImageView.h"
#include "platform/ui/Label.h"
#include "platform/ui/ScrollView.h"
#include "platform/ui/TextView.h"
#include "platform/ui/ViewController.h"

#include <memory>
#include <vector>

namespace tendril {

// "意见反馈": the conversation with the service team as bubbles (the user's own on the
// right), and an input bar that rides above the keyboard. A text of at most 2000 GB 18030
// bytes is sent with the device's model and system version; the thread reloads once the
// user has read the thanks.
class opinionsViewController : public platform::ViewController,
                               private platform::TextViewDelegate,
                               private platform::AlertViewDelegate {
public:
    static constexpr double barTop = 344;
    static constexpr int thanksTag = 1;

    opinionsViewController();
    ~opinionsViewController() override;
    const char* className() const override { return "opinionsViewController"; }

    platform::ScrollView& scrollView() { return *scrollView_; }
    platform::View& feedbackSendedView() { return *feedbackSendedView_; }
    platform::TextView& feedbackTextField() { return *feedbackTextField_; }
    platform::Button& feedbackSendedButton() { return *feedbackSendedButton_; }
    const std::vector<JsonValue>& arrFeedbackList() const { return arrFeedbackList_; }
    // The bubbles on show, in order.
    const std::vector<std::shared_ptr<platform::Label>>& bubbleTexts() const { return bubbleTexts_; }

    void loadThread();
    void presssubmit();

protected:
    void loadView() override;
    void viewDidLoad() override;

private:
    void showThread();
    void submitted(const ServiceReply& reply);
    void moveBar(double y, double duration);
    void textViewDidChange(platform::TextView& view) override;
    void scrollViewWillBeginDragging(platform::ScrollView& scrollView) override;
    void alertViewDidDismiss(platform::AlertView& alert, int index) override;

    std::shared_ptr<platform::ScrollView> scrollView_;
    std::shared_ptr<platform::View> thread_;
    std::shared_ptr<platform::ImageView> feedbackSendedView_;
    std::shared_ptr<platform::TextView> feedbackTextField_;
    std::shared_ptr<platform::Label> placeholder_;
    std::shared_ptr<platform::Button> feedbackSendedButton_;
    std::shared_ptr<platform::AlertView> thanksAlert_;
    std::shared_ptr<HTTPRequest> submission_;
    std::vector<JsonValue> arrFeedbackList_;
    std::vector<std::shared_ptr<platform::Label>> bubbleTexts_;
};

} // namespace tendril
