/*
 * Checks the reader that turns the game's text files into numbers and lists counted from 1, and
 * the balance tables built with it. The first tests feed short strings to the reader and look at
 * cells, rows and the line named in an error. Then the shipped files are read and loaded, and
 * their row counts and some values are compared. The last part replaces one file at a time by a
 * damaged text and expects a refusal both when the files are read and when the model builds from
 * them.
 */
#include "model/economy/TextTable.h"
#include "model/economy/BalanceTables.h"

#include "model/economy/ModelFixture.h"

#include <gtest/gtest.h>

#include <cmath>

namespace vellmoor {
namespace {

TEST(TextTable, ReadsTheShippedNumberFormsAndNothingElse) {
    // Blanks around a number are dropped, and a cell with nothing else in it counts as 0, not as
    // an error.
    const std::pair<const char*, double> numbers[] = {
        {"200", 200},
        {"1.074", 1.074},
        {"7815871440", 7815871440},
        {"9.63675E+13", 9.63675e13},
        {"5.00E+03", 5000},
        {"0.00E+00", 0},
        {"5E+14", 5e14},
        {"3 ", 3},
        {"  -2.5 ", -2.5},
        {"", 0},
        {"   ", 0},
        {"1e-3", 0.001},
    };
    for (const auto& [cell, value] : numbers) EXPECT_EQ(TextTable::number(cell), value) << '"' << cell << '"';
    // The whole cell has to be one finite decimal number. That rules out trailing characters as in
    // 5x, hexadecimal, a leading plus, the words inf and nan, and 1e400, which is too large for a
    // double.
    for (const char* cell : {"abc", "1e", "inf", "nan", "0x10", "1,5", "+3", "1e400", "--1", ".", "1.2.3", "3 4", "5x"})
        EXPECT_FALSE(TextTable::number(cell).has_value()) << '"' << cell << '"';
}

TEST(TextTable, SplitsRowsAndCellsIntoOneBasedLists) {
    // A carriage return ends a row and a TAB ends a cell. For texts the cells are joined again
    // with carriage returns, and blanks are kept because they are part of what is displayed.
    const auto texts = TextTable::_textSetString("t.txt", "one\ttwo \tthree\rplain\rlast ", 3);
    ASSERT_EQ(texts.count(), 3);
    EXPECT_EQ(texts[1], "one\rtwo \rthree");
    EXPECT_EQ(texts[2], "plain");
    EXPECT_EQ(texts[3], "last ");
    // Entry 0 exists but is empty, so that entry 1 is the first line of the file.
    EXPECT_EQ(texts[0], "");

    // The 1 and the 2 are minimums: a second row and a third cell are accepted and kept.
    const auto rows = TextTable::_textSetVecVecNumber("r.txt", "40\t2 \r80\t4\t9", 1, 2);
    ASSERT_EQ(rows.count(), 2);
    EXPECT_EQ(rows[1].count(), 2);
    EXPECT_EQ(rows[2][3], 9);
    EXPECT_EQ(rows[0].count(), 0);

    EXPECT_EQ(TextTable::rows("").size(), 1u) << "an empty text is one empty row";
    EXPECT_EQ(TextTable::_textSetVecNumber("n.txt", "7\r\r8", 3)[2], 0) << "an empty line reads as 0";
}

TEST(TextTable, RefusesShortTablesAndBadCellsNamingFileAndLine) {
    // Runs a read and returns the line and message of its error. The line is -1 if nothing was
    // thrown, so an accepted table shows up as a wrong line number.
    const auto line = [](auto read) {
        try {
            read();
        } catch (const TextTableError& error) {
            return std::pair(error.line, std::string(error.what()));
        }
        return std::pair(-1, std::string());
    };
    auto [shortLine, shortText] = line([] { (void)TextTable::_textSetVecNumber("c.txt", "1\r2", 17); });
    EXPECT_EQ(shortLine, 3);
    // rfind() from position 0 returns 0 only if the message starts with this text.
    EXPECT_EQ(shortText.rfind("textfile/c.txt, line 3: ", 0), 0u) << shortText;
    EXPECT_EQ(line([] { (void)TextTable::_textSetVecVecNumber("g.txt", "0\t1\r5.00E+03\r", 1, 2); }).first, 2);
    EXPECT_EQ(line([] { (void)TextTable::_textSetVecVecNumber("g.txt", "0\t1\r5\tmany", 1, 2); }).first, 2);
    // A list of single numbers takes one cell per line, so a second cell is refused and not
    // ignored.
    EXPECT_EQ(line([] { (void)TextTable::_textSetVecNumber("n.txt", "1\t2", 1); }).first, 1);
}

using testing_support::ModelTest;

TEST_F(ModelTest, ShippedTablesHaveTheRowsTheGameReads) {
    // readAll() has to come before load(), which builds the tables from the texts that were read.
    BalanceTables::readAll(texts);
    const BalanceTables tables = BalanceTables::load(texts);

    EXPECT_EQ(tables.setsubi_status.count(), 15);
    EXPECT_EQ(tables.setsubi_status[1][2], 200);
    EXPECT_EQ(tables.setsubi_status[4][1], 9.63675e13);
    EXPECT_EQ(tables.setsubi_status[15][4], 4.38603e22);
    EXPECT_EQ(tables.gift_esa.count(), 20);
    EXPECT_EQ(tables.gift_esa[2][1], 5000);
    EXPECT_EQ(tables.gift_houchi[20][2], 21);
    EXPECT_EQ(tables.gift_tap[20][1], 6.85e75);
    EXPECT_EQ(tables.charge_kingaku.count(), 17);
    EXPECT_EQ(tables.charge_kingaku[0], 0);
    EXPECT_EQ(tables.charge_kingaku[1], 600) << "the tutorial's first goal";
    for (int kind = 1; kind <= 3; ++kind) EXPECT_EQ(tables.machi_bonus[kind].count(), 6);

    const int levels[] = {41, 33, 38, 15, 16, 6, 6, 6, 49, 27};
    // The array counts from 0 and the achievements from 1, hence c - 1.
    for (int c = 1; c <= 10; ++c) EXPECT_EQ(tables.tassei[c].count(), levels[c - 1]) << c;
    // This value is 2 to the 41st, and the one for achievement 3 is 2 to the 38th, so a double
    // holds both exactly.
    EXPECT_EQ(tables.tassei[1][41][2], 2199023255552.0);
    EXPECT_EQ(tables.tassei[2][33][1], 1e77);
    EXPECT_EQ(tables.tassei[3][38][2], 274877906944.0);
    EXPECT_EQ(tables.tassei[4][15][1], 1e73);
    EXPECT_EQ(tables.tassei[9][49][1], 50);
    EXPECT_EQ(tables.tassei[10][27][1], 200);

    EXPECT_EQ(tables.textNameSetsumei[1][1], "톱니바퀴");
    EXPECT_EQ(tables.textNameSetsumei[1][15], "도르래 장치");
    EXPECT_EQ(tables.textNameSetsumei[2][5].back(), ' ') << "the blank at the end of machine 5's text stays";
    for (int no = 1; no <= 15; ++no) {
        EXPECT_FALSE(tables.textNameSetsumei[1][no].empty()) << no;
        EXPECT_FALSE(tables.textNameSetsumei[2][no].empty()) << no;
    }
}

struct Damage {
    const char* file;
    std::optional<std::string> text;
    int line;
};

class DamagedTable : public ModelTest, public ::testing::WithParamInterface<Damage> {};

TEST_P(DamagedTable, StopsStartUpBeforeAnyProgressChanges) {
    const Damage& damage = GetParam();
    // Passes only if the read throws a TextTableError that names this file and line. Reaching the
    // statement after read() means the table was accepted.
    const auto expectRefused = [&](auto&& read) {
        try {
            read();
            ADD_FAILURE() << "the damaged table was accepted";
        } catch (const TextTableError& error) {
            EXPECT_EQ(error.file, damage.file);
            EXPECT_EQ(error.line, damage.line) << error.what();
        }
    };
    device.replaced[std::string("textfile/") + damage.file] = damage.text;
    expectRefused([&] { BalanceTables::readAll(texts); });

    // The model refuses the same table when it builds from it, and changes nothing.
    device.replaced.clear();
    // The model is created from good files and the damage follows, so that the refusal falls to
    // onCompleteLoader() and not to an earlier step.
    create();
    device.replaced[std::string("textfile/") + damage.file] = damage.text;
    texts.addFile(damage.file);
    // A full copy of the stored data is compared afterwards, which would reveal any key that
    // start-up had touched before it stopped.
    const StoredObject before = data;
    expectRefused([&] { model->onCompleteLoader(); });
    EXPECT_EQ(data, before) << "no login counted, no range mended";
}

INSTANTIATE_TEST_SUITE_P(ModelTest, DamagedTable,
                         ::testing::Values(Damage{"setsubi_status.txt", "200\t200\t1.074\t10\r42250\t17500\t1.072", 2},
                                           Damage{"setsubi_name.txt", "", 2},
                                           Damage{"gift_esa.txt", "0\t10\r5.00E+03", 2},
                                           Damage{"charge_hitsuyou.txt", "600\r10000\rlots", 3},
                                           Damage{"machi_bonus_tap.txt", "10\r0\r1\r1\r1\r1", 2},
                                           Damage{"machi_bonus_gift.txt", "1\r2\r4\r8\r16", 6},
                                           Damage{"tassei_Login.txt", std::nullopt, 0}));

} // namespace
} // namespace vellmoor
