/*
 * Checks the heights that blesslayout gives blessing and reply rows against TextMetrics
 * measurements at a 13-point system font and a 220-point column. A blessing row starts from 74
 * points and a reply row from 54, and each is adjusted for its text and reply count.
 * layoutBlessing stores computed heights on the items, which measuredTextHeight and tableHeight
 * then read.
 */
#include "detail/BlessLayout.h"

#include "platform/graphics/Font.h"
#include "platform/graphics/TextMetrics.h"

#include <gtest/gtest.h>

namespace tendril {
namespace {

using platform::Font;
using platform::TextMetrics;

// One line of text at the layout's font and width, the unit the expected heights are built from.
double oneLine() { return TextMetrics::measure("宝宝好可爱", Font::systemFont(13), 220).height; }

PhotoBlessInfo blessing(std::optional<std::string> text, std::optional<std::string> replies) {
    PhotoBlessInfo info;
    info.blessdesc = std::move(text);
    info.replyblessnum = std::move(replies);
    return info;
}

TEST(BlessLayout, BlessingRowsFollowTextAndReplies) {
    const double line = oneLine();
    ASSERT_GT(line, 0);
    struct Case {
        std::optional<std::string> text;
        std::optional<std::string> replies;
        double height;
    };
    // Non-empty text adds its measured height less 20. A reply count of zero or one that is not a
    // number takes off another 20. Empty and missing text add nothing.
    const Case cases[] = {
        {"", "0", 54}, // no text, no replies: 74 - 20
        {std::nullopt, std::nullopt, 54},
        {"", "2", 74}, // replies keep their 20 points
        {"宝宝好可爱", "1", 74 + line - 20},
        {"宝宝好可爱", "0", 74 + line - 40},
        {"宝宝好可爱", "not a number", 74 + line - 40},
    };
    for (const Case& c : cases) {
        EXPECT_DOUBLE_EQ(blesslayout::blessingRowHeight(blessing(c.text, c.replies)), c.height)
            << c.text.value_or("(none)") << " / " << c.replies.value_or("(none)");
    }
}

TEST(BlessLayout, ReplyRowsAre54PlusTheirTextLessTwenty) {
    ReplyInfo reply;
    EXPECT_DOUBLE_EQ(blesslayout::replyRowHeight(reply), 54);
    reply.replyblessdesc = "谢谢你的祝福！";
    EXPECT_DOUBLE_EQ(blesslayout::replyRowHeight(reply), 54 + oneLine() - 20);
}

TEST(BlessLayout, ChineseTextWrapsAtTheColumnWidthAndStopsAtTheLimit) {
    // Forty Chinese characters at 13 points do not fit on one 220-point line; without
    // spaces they still wrap, between characters.
    const std::string forty = [] {
        std::string text;
        for (int i = 0; i < 40; ++i) text += "福";
        return text;
    }();
    const double wrapped = blesslayout::textHeight(forty);
    EXPECT_GE(wrapped, 2 * oneLine() - 1);
    // textHeight matches TextMetrics given 1000 as its fourth argument. The 3000-character text
    // below shows textHeight stopping by 1000 and descriptionHeight by 2000.
    EXPECT_EQ(wrapped, TextMetrics::measure(forty, Font::systemFont(13), 220, 1000).height);

    std::string huge;
    for (int i = 0; i < 3000; ++i) huge += "福";
    EXPECT_LE(blesslayout::textHeight(huge), 1000);
    EXPECT_GT(blesslayout::textHeight(huge), 900);
    EXPECT_LE(blesslayout::descriptionHeight(huge), 2000);
    EXPECT_GT(blesslayout::descriptionHeight(huge), 1900);
    EXPECT_EQ(blesslayout::descriptionHeight(""), 0);
}

TEST(BlessLayout, ARowsTextHeightIsReadBackWhenItsReplyCountChanges) {
    for (const char* text :
         {"", "  ", "宝宝好可爱", "福福福福福福福福福福福福福福福福福福福福福福福福福福福福福福福福"}) {
        PhotoBlessInfo none = blessing(std::string(text), "0");
        blesslayout::layoutBlessing(none);
        PhotoBlessInfo some = blessing(std::string(text), "3");
        // The stored text height combined with a new count of 3 must give the same row height as
        // measuring from scratch, for empty, blank, short and wrapping text.
        EXPECT_DOUBLE_EQ(blesslayout::blessingRowHeight(blesslayout::measuredTextHeight(none), 3),
                         blesslayout::blessingRowHeight(some))
            << text;
    }
}

TEST(BlessLayout, TheTableHoldsEveryBlessingAndItsOpenReplies) {
    std::vector<PhotoBlessInfo> list{blessing("宝宝好可爱", "1"), blessing("", "0")};
    ReplyInfo reply;
    reply.replyblessdesc = "谢谢";
    list[0].replyList = {reply, reply};
    for (auto& item : list) blesslayout::layoutBlessing(item);
    EXPECT_DOUBLE_EQ(list[0].replyList[1].displayHeight, 54 + oneLine() - 20);
    // tableHeight adds every entry in replyList, here two, even though replyblessnum says 1. The
    // second blessing, with no text and no replies, adds 54.
    EXPECT_DOUBLE_EQ(blesslayout::tableHeight(list),
                     list[0].displayHeight + 2 * list[0].replyList[0].displayHeight + 54);
}

} // namespace
} // namespace tendril
