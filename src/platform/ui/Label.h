#pragma once

#include "platform/graphics/Font.h"
#include "platform/graphics/TextMetrics.h"
#include "platform/ui/View.h"

#include <string>

namespace tendril::platform {

enum class TextAlignment { Left, Center, Right };

// Read-only text. Measurement goes through TextMetrics, the function the renderer draws
// with, so a label sized with sizeToFit shows its whole text.
class Label : public View {
public:
    Label();
    explicit Label(Rect frame);
    const char* className() const override { return "Label"; }
    std::string displayedText() const override { return text_; }

    const std::string& text() const { return text_; }
    void setText(std::string text) { text_ = std::move(text); }
    const Font& font() const { return font_; }
    void setFont(Font font) { font_ = std::move(font); }
    Color textColor() const { return textColor_; }
    void setTextColor(Color color) { textColor_ = color; }
    Color highlightedTextColor() const { return highlightedTextColor_; }
    void setHighlightedTextColor(Color color) { highlightedTextColor_ = color; }
    bool isHighlighted() const { return highlighted_; }
    void setHighlighted(bool highlighted) { highlighted_ = highlighted; }
    TextAlignment textAlignment() const { return alignment_; }
    void setTextAlignment(TextAlignment alignment) { alignment_ = alignment; }
    // 0 means as many lines as the height allows.
    int numberOfLines() const { return numberOfLines_; }
    void setNumberOfLines(int lines) { numberOfLines_ = lines; }
    LineBreakMode lineBreakMode() const { return lineBreakMode_; }
    void setLineBreakMode(LineBreakMode mode) { lineBreakMode_ = mode; }
    Color shadowColor() const { return shadowColor_; }
    void setShadowColor(Color color) { shadowColor_ = color; }
    Size shadowOffset() const { return shadowOffset_; }
    void setShadowOffset(Size offset) { shadowOffset_ = offset; }
    bool adjustsFontSizeToFitWidth() const { return adjustsFontSize_; }
    void setAdjustsFontSizeToFitWidth(bool adjusts) { adjustsFontSize_ = adjusts; }
    double minimumFontSize() const { return minimumFontSize_; }
    void setMinimumFontSize(double size) { minimumFontSize_ = size; }

    // The font the text is drawn in: smaller than `font` when shrinking to fit a
    // single-line label, never below the minimum size.
    Font effectiveFont() const;
    // The size the text takes wrapped at the label's line rules within `size`.
    Size sizeThatFits(Size size) const override;

private:
    std::string text_;
    Font font_ = Font::systemFont(17);
    Color textColor_ = Color::black();
    Color highlightedTextColor_ = Color::white();
    Color shadowColor_ = Color::clear();
    Size shadowOffset_{0, -1};
    double minimumFontSize_ = 0;
    int numberOfLines_ = 1;
    TextAlignment alignment_ = TextAlignment::Left;
    LineBreakMode lineBreakMode_ = LineBreakMode::TruncateTail;
    bool highlighted_ = false;
    bool adjustsFontSize_ = false;
};

} // namespace tendril::platform
