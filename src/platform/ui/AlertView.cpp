/*
 * Message-box panel: the constructor places the cancel button at index 0 and the others after it,
 * buildContent lays title, message and buttons into a centred fixed-width box, and the notify
 * methods pass the panel's events to the delegate, the did-dismiss one also to onDismiss. show()
 * only queues it; AlertQueue decides when it appears.
 */
#include "platform/ui/AlertView.h"

namespace tendril::platform {

AlertView::AlertView(std::string title, std::string message, AlertViewDelegate* delegate,
                     std::string cancelButtonTitle, std::vector<std::string> otherButtonTitles)
    : message_(std::move(message)), delegate_(delegate) {
    title_ = std::move(title);
    if (!cancelButtonTitle.empty()) {
        // Without a cancel title cancelIndex_ stays -1 and the other buttons start at 0.
        cancelIndex_ = 0;
        buttonTitles_.push_back(std::move(cancelButtonTitle));
    }
    for (auto& other : otherButtonTitles) buttonTitles_.push_back(std::move(other));
}

int AlertView::addButtonWithTitle(std::string title) {
    // Appended after all others, the cancel button included, since here it is first rather than
    // last.
    buttonTitles_.push_back(std::move(title));
    return numberOfButtons() - 1;
}

void AlertView::show() { enqueue(); }

void AlertView::notifyClicked(int index) {
    if (delegate_) delegate_->alertViewClickedButtonAtIndex(*this, index);
}

void AlertView::notifyWillDismiss(int index) {
    if (delegate_) delegate_->alertViewWillDismiss(*this, index);
}

void AlertView::notifyDidDismiss(int index) {
    if (delegate_) delegate_->alertViewDidDismiss(*this, index);
    if (onDismiss) {
        // Copied so the callback may reassign or clear onDismiss while it runs.
        auto callback = onDismiss;
        callback(index);
    }
}

void AlertView::buildContent(Rect bounds) {
    // A 284-point box with 12-point margins leaves 260 for content; each label advances y by its
    // fitted height plus 8.
    const double width = 284;
    const double inner = width - 24;
    double y = 16;
    auto box = std::make_shared<View>();
    box->setBackgroundColor(Color::rgb(20, 40, 90, 0.9));
    box->setCornerRadius(10);
    auto addLabel = [&](const std::string& text, Font font) {
        if (text.empty()) return;
        auto label = std::make_shared<Label>(Rect{12, y, inner, 0});
        label->setText(text);
        label->setFont(font);
        label->setNumberOfLines(0);
        label->setTextColor(Color::white());
        label->setBackgroundColor(Color::clear());
        label->setTextAlignment(TextAlignment::Center);
        Size fitted = label->sizeThatFits({inner, 0});
        label->setFrame({12, y, inner, fitted.height});
        box->addSubview(label);
        y += fitted.height + 8;
    };
    addLabel(title_, Font::boldSystemFont(17));
    addLabel(message_, Font::systemFont(16));
    y += 4;
    int count = numberOfButtons();
    // Exactly two buttons sit side by side: each is (260 - 10) / 2 = 125 wide, the second at x 22
    // + 125 = 147, leaving a 10-point gap. Any other count stacks them full width, 51 points
    // apart.
    if (count == 2) {
        double half = (inner - 10) / 2;
        box->addSubview(makeButton(0, {12, y, half, 43}));
        box->addSubview(makeButton(1, {22 + half, y, half, 43}));
        y += 43 + 12;
    } else {
        for (int i = 0; i < count; ++i) {
            box->addSubview(makeButton(i, {12, y, inner, 43}));
            y += 43 + 8;
        }
        y += 4;
    }
    // Centred in both directions within the panel's bounds.
    box->setFrame({(bounds.width() - width) / 2, (bounds.height() - y) / 2, width, y});
    addSubview(box);
}

} // namespace tendril::platform
