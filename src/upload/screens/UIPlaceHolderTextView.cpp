/*
 * Keeps the hint label in step with the text. The constructor subscribes to this view's own
 * text-change notification, and setText covers text set by code; both go through textChanged,
 * which sets the label's alpha. makeLabel creates the label on the first non-empty placeholder and
 * reuses it after that. The destructor unsubscribes.
 */
#include "upload/screens/UIPlaceHolderTextView.h"

#include "platform/ui/NotificationCenter.h"

namespace tendril {

using namespace tendril::platform;

UIPlaceHolderTextView::UIPlaceHolderTextView(Rect frame) : TextView(frame) {
    // Registered with this view as both observer and object, so only its own changes arrive. The
    // lambda captures this, which is why the destructor removes the observer.
    NotificationCenter::defaultCenter().addObserver(
        this, textViewTextDidChangeNotification, [this](const Notification&) { textChanged(); }, this);
}

UIPlaceHolderTextView::~UIPlaceHolderTextView() { NotificationCenter::defaultCenter().removeObserver(this); }

void UIPlaceHolderTextView::setPlaceholder(std::string placeholder) {
    placeholder_ = std::move(placeholder);
    // An empty placeholder hides the existing label but keeps it.
    if (placeholder_.empty()) {
        if (placeHolderLabel_) placeHolderLabel_->setAlpha(0);
        return;
    }
    makeLabel();
    placeHolderLabel_->setText(placeholder_);
    // The height fits the wrapped hint within the width less 16; for a 200-point view the label is
    // 184 wide.
    Size fitted = placeHolderLabel_->sizeThatFits({bounds().width() - 16, 10000});
    placeHolderLabel_->setFrame({8, 8, bounds().width() - 16, fitted.height});
    textChanged();
}

void UIPlaceHolderTextView::setPlaceholderColor(Color color) {
    placeholderColor_ = color;
    if (placeHolderLabel_) placeHolderLabel_->setTextColor(color);
}

void UIPlaceHolderTextView::setText(std::string text) {
    TextView::setText(std::move(text));
    textChanged();
}

void UIPlaceHolderTextView::touchesBegan(const Touch& touch) {
    // While editable, a touch that begins is not passed to the base class.
    if (!isEditable()) TextView::touchesBegan(touch);
}

void UIPlaceHolderTextView::touchesEnded(const Touch& touch) {
    // The end of a touch is passed on only if the view is not editable or is not first responder.
    if (!isEditable() || !isFirstResponder()) TextView::touchesEnded(touch);
}

void UIPlaceHolderTextView::makeLabel() {
    // An existing label only picks up the current font; setPlaceholder then updates its text and
    // frame.
    if (placeHolderLabel_) {
        placeHolderLabel_->setFont(font());
        return;
    }
    placeHolderLabel_ = std::make_shared<Label>(Rect{8, 8, bounds().width() - 16, 0});
    placeHolderLabel_->setLineBreakMode(LineBreakMode::WordWrap);
    placeHolderLabel_->setNumberOfLines(0);
    placeHolderLabel_->setFont(font());
    placeHolderLabel_->setBackgroundColor(Color::clear());
    placeHolderLabel_->setTextColor(placeholderColor_);
    placeHolderLabel_->setTag(placeHolderTag);
    // The label starts hidden; textChanged decides whether it shows.
    placeHolderLabel_->setAlpha(0);
    placeHolderLabel_->setUserInteractionEnabled(false);
    addSubview(placeHolderLabel_);
    sendSubviewToBack(placeHolderLabel_.get());
}

void UIPlaceHolderTextView::textChanged() {
    // Without a placeholder or a label there is nothing to show or hide.
    if (placeholder_.empty() || !placeHolderLabel_) return;
    placeHolderLabel_->setAlpha(text().empty() ? 1 : 0);
}

} // namespace tendril
