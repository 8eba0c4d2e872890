#pragma once

#include "platform/ui/Button.h"
#include "platform/ui/Label.h"
#include "platform/ui/View.h"

#include <memory>
#include <string>
#include <vector>

namespace tendril::platform {

// What AlertView and ActionSheet share: a title, buttons by index and a place in the one
// queue of panels (AlertQueue), so only one is on screen at a time and the next shows when
// it is dismissed. A panel on screen is a full-window view over everything in the key
// window; its buttons are real buttons, so tapping them works like pressing the index.
class AlertPanel : public View {
public:
    const std::string& title() const { return title_; }
    void setTitle(std::string title) { title_ = std::move(title); }
    int numberOfButtons() const { return static_cast<int>(buttonTitles_.size()); }
    std::string buttonTitleAtIndex(int index) const;
    const std::vector<std::string>& buttonTitles() const { return buttonTitles_; }
    int cancelButtonIndex() const { return cancelIndex_; }
    void setCancelButtonIndex(int index) { cancelIndex_ = index; }

    // Queued or on screen.
    bool isVisible() const { return queued_; }
    bool isOnScreen() const { return window() != nullptr; }

    // A person pressed the button: clicked, will-dismiss and did-dismiss go to the delegate.
    void pressButton(int index);
    // Dismissed by code: only will-dismiss and did-dismiss are told.
    void dismissWithClickedButtonIndex(int index, bool animated);

    // Called by the queue.
    virtual void present(View& host);
    void setQueued(bool queued) { queued_ = queued; }

protected:
    virtual void notifyClicked(int index) = 0;
    virtual void notifyWillDismiss(int index) = 0;
    virtual void notifyDidDismiss(int index) = 0;
    // Builds the panel's box with its labels and buttons inside `bounds`.
    virtual void buildContent(Rect bounds) = 0;
    void enqueue();
    std::shared_ptr<Button> makeButton(int index, Rect frame);

    std::string title_;
    std::vector<std::string> buttonTitles_;
    int cancelIndex_ = -1;

private:
    void finish(int index, bool clicked);
    bool queued_ = false;
};

// The queue of alerts and action sheets of the application. Main thread only.
class AlertQueue {
public:
    static AlertQueue& shared();

    // Queues the panel; the first of the queue goes on the key window.
    void enqueue(const std::shared_ptr<AlertPanel>& panel);
    void remove(const AlertPanel* panel);
    // Puts the first panel on the key window when it is not on screen: it was queued while
    // no window was key, or the window it was on let it go. The window calls this when it
    // becomes key, and every enqueue does, so the queue never waits behind a panel nobody
    // can see.
    void presentIfNeeded();
    AlertPanel* visible() const { return panels_.empty() ? nullptr : panels_.front().get(); }
    std::size_t size() const { return panels_.size(); }
    // Drops every panel without telling delegates (a test tearing down its window).
    void clear();

private:
    std::vector<std::shared_ptr<AlertPanel>> panels_;
};

} // namespace tendril::platform
