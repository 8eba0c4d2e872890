/*
 * Checks TextMetrics::measure for single-line width, wrapping to a width, keeping only whole lines
 * within a height, and truncation to one line. It also checks that Label's sizeToFit and its font
 * shrinking use the same measure.
 */
#include "platform/graphics/TextMetrics.h"
#include "platform/ui/Label.h"

#include <gtest/gtest.h>

using namespace tendril::platform;

TEST(TextMetricsTest, ChineseCharactersAreOneEmWide) {
    // The CJK face draws every Han character one em wide, so ten characters at 15 points
    // take 150 points on one line.
    auto size = TextMetrics::measure("宝宝宝宝宝宝宝宝宝宝", Font::systemFont(15));
    EXPECT_EQ(size.width, 150);
    EXPECT_EQ(size.height, TextMetrics::lineHeight(Font::systemFont(15)));
    EXPECT_GT(size.height, 15);
    // Empty text measures 0 by 0, not one line tall.
    EXPECT_EQ(TextMetrics::measure("", Font::systemFont(15)), (TextSize{0, 0}));
}

TEST(TextMetricsTest, WrapsAtTheWidthAndKeepsWholeLinesWithinTheHeight) {
    Font font = Font::systemFont(15);
    double line = TextMetrics::lineHeight(font);
    std::string text;
    for (int i = 0; i < 40; ++i) text += "照";
    // 40 characters of 15 points at 280 points: 18 per line, three lines.
    auto wrapped = TextMetrics::measure(text, font, 280);
    EXPECT_LE(wrapped.width, 280);
    EXPECT_NEAR(wrapped.height, 3 * line, 1.0);
    // A limit of 2.5 lines keeps only the two lines that fit whole.
    auto limited = TextMetrics::measure(text, font, 280, 2.5 * line);
    EXPECT_NEAR(limited.height, 2 * line, 1.0);
    // TruncateTail allows a single line even though a height of 2000 would fit all three.
    auto oneLine = TextMetrics::measure(text, font, 280, 2000, LineBreakMode::TruncateTail);
    EXPECT_NEAR(oneLine.height, line, 1.0);
}

TEST(TextMetricsTest, LabelSizeToFitUsesTheSameMeasurement) {
    Label label(Rect{0, 0, 10, 10});
    label.setFont(Font::systemFont(13));
    label.setText("你好 world");
    label.sizeToFit();
    auto measured = TextMetrics::measure("你好 world", Font::systemFont(13));
    EXPECT_EQ(label.frame().size, (Size{measured.width, measured.height}));

    label.setFrame({0, 0, 60, 20});
    label.setText("一二三四五六七八九十");
    label.setAdjustsFontSizeToFitWidth(true);
    label.setMinimumFontSize(4);
    // Ten characters fit in 60 points only at 6 points each or smaller, and the minimum of 4
    // allows the font to shrink that far.
    EXPECT_LE(label.effectiveFont().size, 6);
    EXPECT_LE(TextMetrics::measure(label.text(), label.effectiveFont()).width, 60);
}
