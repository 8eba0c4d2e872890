/*
 * Runs the one-line field's editing cycle. Becoming first responder sets editing, may clear the
 * text, and tells the delegate and then the targets; resigning reverses this with EditingDidEnd.
 * Keyboard input all goes through change(), which refuses input while not editing, lets the
 * delegate veto, splices the text by character range, then posts the text-did-change notification
 * and EditingChanged. The return key and the clear button also ask the delegate before acting.
 */
#include "platform/ui/TextField.h"

#include "platform/ui/NotificationCenter.h"

namespace tendril::platform {

TextField::TextField() = default;

TextField::TextField(Rect frame) : Control(frame) { setBackgroundColor(Color::clear()); }

std::string TextField::shownText() const {
    // An empty field shows its placeholder even when secure entry is on.
    if (text_.empty()) return placeholder_;
    if (!secure_) return text_;
    std::string bullets;
    // One bullet per code point, not per byte: "é!" is three bytes but gives two bullets.
    for (std::size_t i = 0; i < characterCount(text_); ++i) bullets += "\u25CF";
    return bullets;
}

bool TextField::canBecomeFirstResponder() const {
    if (!isEnabled()) return false;
    if (delegate_) return delegate_->textFieldShouldBeginEditing(const_cast<TextField&>(*this));
    return true;
}

bool TextField::canResignFirstResponder() {
    return !delegate_ || delegate_->textFieldShouldEndEditing(*this);
}

void TextField::didBecomeFirstResponder() {
    // Keeps the field alive through the delegate and action callbacks, even if they drop every
    // other owner.
    auto protector = shared_from_this();
    editing_ = true;
    if (clearsOnBeginEditing_) text_.clear();
    if (delegate_) delegate_->textFieldDidBeginEditing(*this);
    sendActions(ControlEvent::EditingDidBegin);
}

void TextField::didResignFirstResponder() {
    auto protector = shared_from_this();
    editing_ = false;
    if (delegate_) delegate_->textFieldDidEndEditing(*this);
    sendActions(ControlEvent::EditingDidEnd);
}

void TextField::touchesEnded(const Touch& touch) {
    auto protector = shared_from_this();
    Control::touchesEnded(touch);
    if (isEnabled() && isTouchInside(touch) && !isFirstResponder()) becomeFirstResponder();
}

bool TextField::change(TextRange range, const std::string& replacement) {
    if (!editing_) return false;
    auto protector = shared_from_this();
    if (delegate_ && !delegate_->textFieldShouldChangeCharacters(*this, range, replacement)) return false;
    text_ = replacingCharacters(text_, range, replacement);
    NotificationCenter::defaultCenter().post(textFieldTextDidChangeNotification, this);
    sendActions(ControlEvent::EditingChanged);
    return true;
}

// Appends: the range starts at the current character count and has length zero.
bool TextField::insertText(const std::string& text) { return change({characterCount(text_), 0}, text); }

bool TextField::deleteBackward() {
    std::size_t count = characterCount(text_);
    if (count == 0) return false;
    // Removes the last code point; an empty field answers false without asking the delegate.
    return change({count - 1, 1}, "");
}

void TextField::returnKeyPressed() {
    if (!editing_) return;
    auto protector = shared_from_this();
    if (delegate_ && !delegate_->textFieldShouldReturn(*this)) return;
    sendActions(ControlEvent::EditingDidEndOnExit);
    if (onReturn) {
        // Calls a copy, so the callback may reassign onReturn while it runs.
        auto callback = onReturn;
        callback();
    }
}

bool TextField::clear() {
    if (delegate_ && !delegate_->textFieldShouldClear(*this)) return false;
    text_.clear();
    NotificationCenter::defaultCenter().post(textFieldTextDidChangeNotification, this);
    sendActions(ControlEvent::EditingChanged);
    return true;
}

} // namespace tendril::platform
