/*
 * Checks the fixed interface texts by index, because other code joins them to numbers and names
 * and depends on their exact blanks and line breaks. The lists count from 1, and a moved entry
 * would put a wrong word on the screen without an error.
 */
#include "model/text/UiTexts.h"

#include <gtest/gtest.h>

#include <fstream>
#include <sstream>

namespace vellmoor {
namespace {

TEST(UiTexts, FragmentsSitAtTheirIndexesWithTheirBlanks) {
    const UiTexts& texts = UiTexts::get();
    ASSERT_EQ(texts.textUIstr.count(), 48);
    for (int i : {7, 26, 28, 31, 33, 35, 40, 41, 42}) EXPECT_EQ(texts.textUIstr[i], "배") << i;
    // These fragments keep a blank at the end, and those in the next loop one at the front, since
    // a neighbouring text follows without a separator of its own.
    for (int i : {4, 5, 6, 8, 25, 27}) EXPECT_EQ(texts.textUIstr[i].back(), ' ') << i;
    for (int i : {8, 10, 29}) EXPECT_EQ(texts.textUIstr[i].front(), ' ') << i;
    // These entries are empty but hold their places, so the indexes after them stay as they are.
    for (int i = 12; i <= 17; ++i) EXPECT_EQ(texts.textUIstr[i], "") << i;
    EXPECT_EQ(texts.textUIstr[1], "랭크");
    EXPECT_EQ(texts.textUIstr[29], " / 초");
    EXPECT_EQ(texts.textUIstr[46], "시간분의");
    EXPECT_EQ(texts.textUIstr[48], "시간분의");

    ASSERT_EQ(texts.textSkillstr.count(), 4);
    EXPECT_EQ(texts.textSkillstr[4], texts.textSkillstr[1]);
}

TEST(UiTexts, EffectNamesEndInALineBreakWhereTheRewardFollowsBelow) {
    const auto& effects = UiTexts::get()._tassei_kouka_text;
    ASSERT_EQ(effects.count(), 18);
    for (int i : {1, 2, 3, 4, 5, 7, 8, 9, 10, 11, 12}) EXPECT_EQ(effects[i].back(), '\r') << i;
    for (int i : {6, 13, 14, 18}) EXPECT_NE(effects[i].back(), '\r') << i;
    // Entries 7 to 11 repeat 1 to 5, so an edit to one of them has to be made in both.
    for (int i = 1; i <= 5; ++i) EXPECT_EQ(effects[i], effects[i + 6]) << i;
    EXPECT_EQ(effects[13], "톱니바퀴 전체 발생량 ");
}

TEST(UiTexts, TownAndTutorialTexts) {
    const UiTexts& texts = UiTexts::get();
    ASSERT_EQ(texts._machi_setsumei.count(), 16);
    EXPECT_EQ(texts._machi_setsumei, texts.tweet_text);
    EXPECT_EQ(texts._machi_setsumei[16], "");
    for (int level = 1; level <= 15; ++level) {
        // Levels 13 and 14 have a description in one line, and the other levels up to 15 contain a
        // line break.
        const bool oneLine = level == 13 || level == 14;
        EXPECT_EQ(texts._machi_setsumei[level].find('\r') == std::string::npos, oneLine) << level;
    }
    ASSERT_EQ(texts._tutorial_mes.count(), 7);
    for (int i : {1, 4, 5}) EXPECT_NE(texts._tutorial_mes[i].find("<font color='#B13600'>A</font>"), std::string::npos);

    // The shipped copy of the tutorial holds the same messages, a line break as a TAB.
    std::ifstream file("textfile/tutorial_mes.txt");
    // The path is relative, so the test has to run in the folder that contains textfile. Without
    // this stop the loop would compare nothing and pass.
    ASSERT_TRUE(file);
    std::string line;
    for (int i = 1; std::getline(file, line); ++i) {
        for (char& c : line)
            if (c == '\t') c = '\r';
        EXPECT_EQ(line, texts._tutorial_mes[i]) << i;
    }
}

} // namespace
} // namespace vellmoor
