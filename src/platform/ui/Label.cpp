/*
 * Works out the font a label draws its text in and the size that text needs, both by measuring
 * with TextMetrics. sizeThatFits asks effectiveFont first, so a font shrunk to fit a single line
 * also shrinks the reported size.
 */
#include "platform/ui/Label.h"

#include <algorithm>

namespace tendril::platform {

Label::Label() { setUserInteractionEnabled(false); }

Label::Label(Rect frame) : View(frame) {
    setUserInteractionEnabled(false);
    setBackgroundColor(Color::white());
}

Font Label::effectiveFont() const {
    if (!adjustsFontSize_ || numberOfLines_ != 1 || text_.empty()) return font_;
    double width = bounds().width();
    double floor = std::max(minimumFontSize_, 1.0);
    Font font = font_;
    // Steps the size down one point at a time until the text fits the bounds width or reaches the
    // floor. For example, 17-point text with a floor of 12 that fits at 14 takes three steps. A
    // minimum of 0 still stops at 1.
    while (font.size > floor && TextMetrics::measure(text_, font).width > width)
        font.size = std::max(floor, font.size - 1);
    return font;
}

Size Label::sizeThatFits(Size size) const {
    if (text_.empty()) return {0, 0};
    Font font = effectiveFont();
    double maxWidth = size.width > 0 ? size.width : TextMetrics::unlimited;
    // A single-line label reports its unwrapped width and ignores the width it is given.
    if (numberOfLines_ == 1) {
        auto measured = TextMetrics::measure(text_, font, TextMetrics::unlimited, TextMetrics::unlimited,
                                             LineBreakMode::Clip);
        return {measured.width, measured.height};
    }
    // With 0 lines the height is unbounded. With 3 lines and a line height of 20, the wrapped text
    // is cut off at 60.
    double maxHeight =
        numberOfLines_ > 1 ? numberOfLines_ * TextMetrics::lineHeight(font) : TextMetrics::unlimited;
    auto measured = TextMetrics::measure(text_, font, maxWidth, maxHeight, LineBreakMode::WordWrap);
    return {measured.width, measured.height};
}

} // namespace tendril::platform
