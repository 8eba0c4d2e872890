/*
 * Implements the multi-line text view. Every text or font change re-measures the text to set the
 * scroll content size, and editing follows the first-responder cycle with the delegate able to
 * refuse. Keyboard input goes through change(), which works only while editing, lets the delegate
 * veto, splices by character range, re-measures, then calls textViewDidChange and posts the
 * notification. The return key is just an inserted newline.
 */
#include "platform/ui/TextView.h"

#include "platform/graphics/TextMetrics.h"
#include "platform/ui/NotificationCenter.h"

namespace tendril::platform {

namespace {
constexpr double padding = 8;
}

TextView::TextView(Rect frame) : ScrollView(frame) { setBackgroundColor(Color::white()); }

void TextView::setDelegate(TextViewDelegate* delegate) {
    delegate_ = delegate;
    // The same pointer also becomes the scroll delegate, so one object gets both the scroll and
    // the text callbacks.
    ScrollView::setDelegate(delegate);
}

void TextView::setText(std::string text) {
    text_ = std::move(text);
    updateContentSize();
}

void TextView::setFont(Font font) {
    font_ = std::move(font);
    updateContentSize();
}

void TextView::updateContentSize() {
    // Wraps at the width inside 8 points of padding on each side; a view 10 wide leaves -6, so the
    // text is measured unwrapped. Content height is the text height plus 16.
    double width = bounds().width() - 2 * padding;
    auto size = TextMetrics::measure(text_, font_, width > 0 ? width : TextMetrics::unlimited);
    setContentSize({bounds().width(), size.height + 2 * padding});
}

bool TextView::canBecomeFirstResponder() const {
    if (!editable_) return false;
    return !delegate_ || delegate_->textViewShouldBeginEditing(const_cast<TextView&>(*this));
}

bool TextView::canResignFirstResponder() { return !delegate_ || delegate_->textViewShouldEndEditing(*this); }

void TextView::didBecomeFirstResponder() {
    auto protector = shared_from_this();
    editing_ = true;
    if (delegate_) delegate_->textViewDidBeginEditing(*this);
}

void TextView::didResignFirstResponder() {
    auto protector = shared_from_this();
    editing_ = false;
    if (delegate_) delegate_->textViewDidEndEditing(*this);
}

void TextView::touchesEnded(const Touch& touch) {
    // A tap that makes the view first responder is consumed; any other touch goes on to scrolling.
    if (editable_ && !isFirstResponder() && bounds().contains(touch.locationIn(*this))) {
        becomeFirstResponder();
        return;
    }
    ScrollView::touchesEnded(touch);
}

bool TextView::change(TextRange range, const std::string& replacement) {
    if (!editing_) return false;
    auto protector = shared_from_this();
    if (delegate_ && !delegate_->textViewShouldChangeText(*this, range, replacement)) return false;
    text_ = replacingCharacters(text_, range, replacement);
    updateContentSize();
    if (delegate_) delegate_->textViewDidChange(*this);
    NotificationCenter::defaultCenter().post(textViewTextDidChangeNotification, this);
    return true;
}

bool TextView::insertText(const std::string& text) { return change({characterCount(text_), 0}, text); }

bool TextView::deleteBackward() {
    std::size_t count = characterCount(text_);
    // On empty text the short-circuit skips change(), so the delegate is never asked.
    return count > 0 && change({count - 1, 1}, "");
}

void TextView::returnKeyPressed() { insertText("\n"); }

} // namespace tendril::platform
