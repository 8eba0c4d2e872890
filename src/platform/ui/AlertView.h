#pragma once

#include "platform/ui/AlertPanel.h"

#include <functional>
#include <string>
#include <vector>

namespace tendril::platform {

class AlertView;

class AlertViewDelegate {
public:
    virtual ~AlertViewDelegate() = default;
    virtual void alertViewClickedButtonAtIndex(AlertView& /*alert*/, int /*index*/) {}
    virtual void alertViewWillDismiss(AlertView& /*alert*/, int /*index*/) {}
    virtual void alertViewDidDismiss(AlertView& /*alert*/, int /*index*/) {}
};

// A message box: title, message and buttons. The cancel button, when given, has index 0
// and the other buttons follow in order. The delegate (not owned) hears which index was
// pressed and reads the alert's tag to know which alert it was.
class AlertView : public AlertPanel {
public:
    AlertView(std::string title, std::string message, AlertViewDelegate* delegate,
              std::string cancelButtonTitle, std::vector<std::string> otherButtonTitles = {});
    const char* className() const override { return "AlertView"; }

    const std::string& message() const { return message_; }
    void setMessage(std::string message) { message_ = std::move(message); }
    AlertViewDelegate* delegate() const { return delegate_; }
    void setDelegate(AlertViewDelegate* delegate) { delegate_ = delegate; }
    int addButtonWithTitle(std::string title);

    // For our own code: called with the index after the delegate's did-dismiss.
    std::function<void(int index)> onDismiss;

    // Queues the alert; it is on screen when no other alert or sheet is before it.
    void show();

protected:
    void notifyClicked(int index) override;
    void notifyWillDismiss(int index) override;
    void notifyDidDismiss(int index) override;
    void buildContent(Rect bounds) override;

private:
    std::string message_;
    AlertViewDelegate* delegate_;
};

} // namespace tendril::platform
