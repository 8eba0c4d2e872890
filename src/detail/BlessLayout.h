#pragma once

#include "model/PhotoBlessInfo.h"
#include "model/ReplyInfo.h"

#include <optional>
#include <string_view>
#include <vector>

// Row heights of the blessing list under a photo and the height of the photo's
// description, measured with the fonts the rows are drawn in (TextMetrics, so Chinese text
// wraps as it will on screen). No window is needed: tests and benchmarks call these directly.
namespace tendril::blesslayout {

// The text column of a blessing or reply row.
inline constexpr double textWidth = 220;
inline constexpr double textFontSize = 13;
inline constexpr double maxTextHeight = 1000;
// The description under the photo.
inline constexpr double descriptionWidth = 280;
inline constexpr double descriptionFontSize = 15;
inline constexpr double maxDescriptionHeight = 2000;

inline constexpr double blessingRowBase = 74;
inline constexpr double replyRowBase = 54;
// What a row without text, or a blessing without replies, gives back of its base height.
inline constexpr double missingPartHeight = 20;

// The height of a row's text: 13-point system font wrapped at 220 points, at most 1000.
double textHeight(std::string_view text);
// The description's height: 15-point system font wrapped at 280 points, at most 2000.
double descriptionHeight(std::string_view text);

// 74, plus the text's height less 20 when the blessing has text; another 20 less when it
// has no replies (`replyblessnum` below 1).
double blessingRowHeight(const PhotoBlessInfo& blessing);
// 54, plus the text's height less 20 when the reply has text.
double replyRowHeight(const ReplyInfo& reply);

// The blessing's row height for a text `textHeight` high (none: no text) and `replies`
// replies.
double blessingRowHeight(std::optional<double> textHeight, int replies);
// The height of the blessing's text as its `displayHeight` holds it (measured before, with
// the reply count it has now); none for a blessing without text.
std::optional<double> measuredTextHeight(const PhotoBlessInfo& blessing);

// Sets `displayHeight` of the blessing and of every reply in its `replyList`.
void layoutBlessing(PhotoBlessInfo& blessing);
void layoutReply(ReplyInfo& reply);

// The table's height: every blessing row and the rows of the replies that are open.
double tableHeight(const std::vector<PhotoBlessInfo>& blessings);

} // namespace tendril::blesslayout
