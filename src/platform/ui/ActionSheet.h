#pragma once

#include "platform/ui/AlertPanel.h"

#include <functional>
#include <string>
#include <vector>

namespace tendril::platform {

class ActionSheet;

class ActionSheetDelegate {
public:
    virtual ~ActionSheetDelegate() = default;
    virtual void actionSheetClickedButtonAtIndex(ActionSheet& /*sheet*/, int /*index*/) {}
    virtual void actionSheetWillDismiss(ActionSheet& /*sheet*/, int /*index*/) {}
    virtual void actionSheetDidDismiss(ActionSheet& /*sheet*/, int /*index*/) {}
};

// A list of choices sliding up from the bottom. Index order as on the phone: the
// destructive button first (index 0) when given, then the other buttons, then the cancel
// button last.
class ActionSheet : public AlertPanel {
public:
    ActionSheet(std::string title, ActionSheetDelegate* delegate, std::string cancelButtonTitle,
                std::string destructiveButtonTitle, std::vector<std::string> otherButtonTitles = {});
    const char* className() const override { return "ActionSheet"; }

    int destructiveButtonIndex() const { return destructiveIndex_; }
    ActionSheetDelegate* delegate() const { return delegate_; }
    void setDelegate(ActionSheetDelegate* delegate) { delegate_ = delegate; }
    int addButtonWithTitle(std::string title);

    std::function<void(int index)> onDismiss;

    // Queues the sheet over the window that holds `view`.
    void showInView(View& view);

protected:
    void notifyClicked(int index) override;
    void notifyWillDismiss(int index) override;
    void notifyDidDismiss(int index) override;
    void buildContent(Rect bounds) override;

private:
    ActionSheetDelegate* delegate_;
    int destructiveIndex_ = -1;
};

} // namespace tendril::platform
