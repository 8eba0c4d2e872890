/*
 * Builds the sheet's button list in phone order and lays it out as a box pinned to the bottom of
 * the host bounds. The constructor fixes destructiveIndex_ and cancelIndex_, addButtonWithTitle
 * keeps the cancel button last, and the notify methods forward the panel's clicked, will-dismiss
 * and did-dismiss events to the delegate, the last one also to onDismiss.
 */
#include "platform/ui/ActionSheet.h"

namespace tendril::platform {

ActionSheet::ActionSheet(std::string title, ActionSheetDelegate* delegate, std::string cancelButtonTitle,
                         std::string destructiveButtonTitle, std::vector<std::string> otherButtonTitles)
    : delegate_(delegate) {
    title_ = std::move(title);
    if (!destructiveButtonTitle.empty()) {
        // The destructive button is pushed first, so it is index 0 whenever given; an empty title
        // means none and leaves -1.
        destructiveIndex_ = 0;
        buttonTitles_.push_back(std::move(destructiveButtonTitle));
    }
    for (auto& other : otherButtonTitles) buttonTitles_.push_back(std::move(other));
    if (!cancelButtonTitle.empty()) {
        // Taken before the push, so it is the index the cancel title lands at: with a destructive
        // title and two others that is 3.
        cancelIndex_ = numberOfButtons();
        buttonTitles_.push_back(std::move(cancelButtonTitle));
    }
}

int ActionSheet::addButtonWithTitle(std::string title) {
    // Added buttons go before the cancel button, which stays last.
    if (cancelIndex_ >= 0 && cancelIndex_ == numberOfButtons() - 1) {
        buttonTitles_.insert(buttonTitles_.begin() + cancelIndex_, std::move(title));
        return cancelIndex_++;
    }
    buttonTitles_.push_back(std::move(title));
    return numberOfButtons() - 1;
}

// The view is not used; the queue shows the sheet on the key window.
void ActionSheet::showInView(View&) { enqueue(); }

void ActionSheet::notifyClicked(int index) {
    if (delegate_) delegate_->actionSheetClickedButtonAtIndex(*this, index);
}

void ActionSheet::notifyWillDismiss(int index) {
    if (delegate_) delegate_->actionSheetWillDismiss(*this, index);
}

void ActionSheet::notifyDidDismiss(int index) {
    if (delegate_) delegate_->actionSheetDidDismiss(*this, index);
    if (onDismiss) {
        // Copied so the callback may reassign or clear onDismiss while it runs without destroying
        // itself.
        auto callback = onDismiss;
        callback(index);
    }
}

void ActionSheet::buildContent(Rect bounds) {
    // A 20-point margin on each side. Height builds from the top: 14 of padding, the title plus
    // 12, then 52 per button (44 plus 8), 8 more before the cancel button and 6 at the end; with
    // no title and one button the box is 14 + 52 + 6 = 72 high.
    const double inner = bounds.width() - 40;
    double y = 14;
    auto box = std::make_shared<View>();
    box->setBackgroundColor(Color::black(0.8));
    if (!title_.empty()) {
        auto label = std::make_shared<Label>(Rect{20, y, inner, 0});
        label->setText(title_);
        label->setNumberOfLines(0);
        label->setFont(Font::systemFont(13));
        label->setTextColor(Color::white());
        label->setBackgroundColor(Color::clear());
        label->setTextAlignment(TextAlignment::Center);
        Size fitted = label->sizeThatFits({inner, 0});
        label->setFrame({20, y, inner, fitted.height});
        box->addSubview(label);
        y += fitted.height + 12;
    }
    for (int i = 0; i < numberOfButtons(); ++i) {
        if (i == cancelIndex_) y += 8;
        auto button = makeButton(i, {20, y, inner, 44});
        if (i == destructiveIndex_) button->setBackgroundColor(Color::rgb(190, 30, 30));
        box->addSubview(button);
        y += 44 + 8;
    }
    y += 6;
    // Pinned to the bottom edge by subtracting the total height.
    box->setFrame({0, bounds.height() - y, bounds.width(), y});
    addSubview(box);
}

} // namespace tendril::platform
