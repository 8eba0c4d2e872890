/*
 * Turns row text into heights using `TextMetrics` with the drawing fonts. `layoutBlessing` and
 * `layoutReply` store the heights in `displayHeight`, and `tableHeight` only sums those stored
 * values, so rows must be laid out before the sum is taken.
 */
#include "detail/BlessLayout.h"

#include "detail/DetailTexts.h"
#include "platform/graphics/Font.h"
#include "platform/graphics/TextMetrics.h"

namespace tendril::blesslayout {

using platform::Font;
using platform::TextMetrics;

double textHeight(std::string_view text) {
    return TextMetrics::measure(text, Font::systemFont(textFontSize), textWidth, maxTextHeight).height;
}

double descriptionHeight(std::string_view text) {
    return TextMetrics::measure(text, Font::systemFont(descriptionFontSize), descriptionWidth,
                                maxDescriptionHeight)
        .height;
}

double blessingRowHeight(std::optional<double> textHeight, int replies) {
    double height = blessingRowBase;
    // For example, text 40 high gives 74 + 40 − 20 = 94, and no replies takes it down to 74. With
    // no text the row starts at 74, and no replies takes it down to 54.
    if (textHeight) height = blessingRowBase + *textHeight - missingPartHeight;
    if (replies < 1) height -= missingPartHeight;
    return height;
}

double blessingRowHeight(const PhotoBlessInfo& blessing) {
    // A missing description and an empty one both count as no text.
    const std::string& text = blessing.blessdesc ? *blessing.blessdesc : std::string();
    return blessingRowHeight(text.empty() ? std::nullopt : std::optional<double>(textHeight(text)),
                             detailtexts::countOf(blessing.replyblessnum));
}

std::optional<double> measuredTextHeight(const PhotoBlessInfo& blessing) {
    if (!blessing.blessdesc || blessing.blessdesc->empty()) return std::nullopt;
    const bool replies = detailtexts::countOf(blessing.replyblessnum) >= 1;
    // This undoes `blessingRowHeight` using the current reply count. With replies, a
    // `displayHeight` of 94 gives 94 − 74 + 20 = 40. It has to be called before the count changes,
    // or it subtracts the wrong amount.
    return blessing.displayHeight - blessingRowBase + missingPartHeight * (replies ? 1 : 2);
}

double replyRowHeight(const ReplyInfo& reply) {
    const std::string& text = reply.replyblessdesc ? *reply.replyblessdesc : std::string();
    if (text.empty()) return replyRowBase;
    return replyRowBase + textHeight(text) - missingPartHeight;
}

void layoutBlessing(PhotoBlessInfo& blessing) {
    blessing.displayHeight = blessingRowHeight(blessing);
    for (ReplyInfo& reply : blessing.replyList) layoutReply(reply);
}

void layoutReply(ReplyInfo& reply) { reply.displayHeight = replyRowHeight(reply); }

double tableHeight(const std::vector<PhotoBlessInfo>& blessings) {
    double height = 0;
    for (const PhotoBlessInfo& blessing : blessings) {
        height += blessing.displayHeight;
        for (const ReplyInfo& reply : blessing.replyList) height += reply.displayHeight;
    }
    return height;
}

} // namespace tendril::blesslayout
