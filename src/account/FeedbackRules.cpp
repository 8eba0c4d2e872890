#include "account/FeedbackRules.h"

#include "account/Characters.h"
#include "net/CommonText.h"

namespace tendril {

std::string limitFeedback(std::string_view text, int limit) {
    if (common::convertToInt(text) <= limit) return std::string(text);
    // Keep the longest run of leading characters that fits: the same text the removal of
    // one last character at a time leaves, without measuring the whole text each time.
    std::string kept;
    int length = 0;
    for (std::string_view character : splitCharacters(text)) {
        int size = common::convertToInt(character);
        if (length + size > limit) break;
        length += size;
        kept += character;
    }
    return kept;
}

std::string feedbackContent(std::string_view text, std::string_view deviceModel,
                            std::string_view systemVersion) {
    return std::string(text) + "\n" + "手机型号：" + std::string(deviceModel) + "\n系统版本：" +
           std::string(systemVersion);
}

} // namespace tendril
