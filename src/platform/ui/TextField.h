#pragma once

#include "platform/graphics/Font.h"
#include "platform/ui/Control.h"
#include "platform/ui/Label.h"
#include "platform/ui/TextFieldDelegate.h"
#include "platform/ui/TextInput.h"

#include <string>

namespace tendril::platform {

enum class TextBorderStyle { None, Line, Bezel, RoundedRect };

// A one-line text input. Tapping it makes it first responder (the keyboard comes up);
// typed text goes through the delegate's should-change first. Text set by code is not
// offered to the delegate, as on the phone. The delegate is not owned.
class TextField : public Control, public TextInput {
public:
    TextField();
    explicit TextField(Rect frame);
    const char* className() const override { return "TextField"; }
    std::string displayedText() const override { return text_; }

    const std::string& text() const { return text_; }
    void setText(std::string text) { text_ = std::move(text); }
    const std::string& placeholder() const { return placeholder_; }
    void setPlaceholder(std::string placeholder) { placeholder_ = std::move(placeholder); }
    const Font& font() const { return font_; }
    void setFont(Font font) { font_ = std::move(font); }
    Color textColor() const { return textColor_; }
    void setTextColor(Color color) { textColor_ = color; }
    TextAlignment textAlignment() const { return alignment_; }
    void setTextAlignment(TextAlignment alignment) { alignment_ = alignment; }
    bool isSecureTextEntry() const { return secure_; }
    void setSecureTextEntry(bool secure) { secure_ = secure; }
    TextBorderStyle borderStyle() const { return borderStyle_; }
    void setBorderStyle(TextBorderStyle style) { borderStyle_ = style; }
    ReturnKeyType returnKeyType() const override { return returnKeyType_; }
    void setReturnKeyType(ReturnKeyType type) { returnKeyType_ = type; }
    KeyboardType keyboardType() const override { return keyboardType_; }
    void setKeyboardType(KeyboardType type) { keyboardType_ = type; }
    bool clearsOnBeginEditing() const { return clearsOnBeginEditing_; }
    void setClearsOnBeginEditing(bool clears) { clearsOnBeginEditing_ = clears; }
    TextFieldDelegate* delegate() const { return delegate_; }
    void setDelegate(TextFieldDelegate* delegate) { delegate_ = delegate; }
    bool isEditing() const { return editing_; }
    // What the field shows: bullets for secure entry, the placeholder when empty.
    std::string shownText() const;

    std::function<void()> onReturn;

    bool insertText(const std::string& text) override;
    bool deleteBackward() override;
    void returnKeyPressed() override;
    // Clears the text when the delegate agrees (the clear button).
    bool clear();

    bool canBecomeFirstResponder() const override;
    bool canResignFirstResponder() override;
    bool wantsKeyboard() const override { return true; }
    void didBecomeFirstResponder() override;
    void didResignFirstResponder() override;
    void touchesEnded(const Touch& touch) override;

private:
    bool change(TextRange range, const std::string& replacement);

    std::string text_;
    std::string placeholder_;
    Font font_ = Font::systemFont(17);
    Color textColor_ = Color::black();
    TextFieldDelegate* delegate_ = nullptr;
    TextAlignment alignment_ = TextAlignment::Left;
    TextBorderStyle borderStyle_ = TextBorderStyle::None;
    ReturnKeyType returnKeyType_ = ReturnKeyType::Default;
    KeyboardType keyboardType_ = KeyboardType::Default;
    bool secure_ = false;
    bool editing_ = false;
    bool clearsOnBeginEditing_ = false;
};

} // namespace tendril::platform
