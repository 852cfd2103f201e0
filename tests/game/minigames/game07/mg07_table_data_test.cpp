// The versus block puzzle's table from tools/tbl and a hand-written file:
// texts and characters by id, the first of two rows, an empty string before
// the fields after it, surplus rows, a row of another kind and a text that
// runs past its row.
#include <gtest/gtest.h>

#include "game/minigames/game07/mg07_table_data.h"
#include "tests/game/tables/table_fixture.h"

namespace {

using TableTest::row;
using TableTest::TableFixture;
using N = std::int64_t;
using S = std::string;

// Builds t_mg07 files in the scratch root and looks up what MG07TableData makes of them. Rows from
// text() and chr() are written to disk, the constructor loads them, and getText() and findChr()
// answer with a null pointer for an id that was not loaded. The file therefore has to be written
// before the table is constructed, and the log is cleared just before that where a test looks for
// warnings.
TblTool::Row text(N id, const S& value) { return row("text_lst", {{"id", id}, {"text", value}}); }

// The fields a test does not choose get values that differ from each other, so one read from a
// neighbour's place shows. -9 needs a signed field, and 60000 does not fit a signed 16-bit one.
TblTool::Row chr(N id, N level, const S& portrait, const S& effect, N unlock = 0) {
    return row("MG07ChrData", {{"id", id}, {"level", level}, {"style", N{2}}, {"portrait", portrait},
                               {"effect", effect}, {"voiceStart", N{7}}, {"voiceWin", N{8}}, {"voiceLose", N{-9}},
                               {"unlockFlag", unlock}, {"clearFlag", N{60000}}, {"pickFlag", N{12}}});
}

TEST_F(TableFixture, Mg07TableFindsTextsAndCharacters) {
    writeRows("t_mg07", {text(3, "Rematch"), chr(14, 3, "mg07_chr014", "mini07_14.eff", 401), text(3, "second"),
                         chr(14, 5, "other", "x"), chr(21, 0, "", "", 402)});
    MG07TableData table;
    EXPECT_STREQ(table.getText(3), "Rematch") << "the first of two rows";
    // 65539 keeps only its low 16 bits, which are 3.
    EXPECT_STREQ(table.getText(65536 + 3), "Rematch") << "ids compare as 16 bits";
    EXPECT_EQ(table.getText(4), nullptr);
    const MG07TableData::Chr* first = table.findChr(14);
    ASSERT_NE(first, nullptr);
    EXPECT_EQ(first->level, 3);
    EXPECT_EQ(first->style, 2);
    EXPECT_STREQ(first->portrait.text(), "mg07_chr014");
    EXPECT_STREQ(first->effect.text(), "mini07_14.eff");
    EXPECT_EQ(first->voiceLose, -9);
    EXPECT_EQ(first->unlockFlag, 401);
    EXPECT_EQ(first->clearFlag, 60000);
    EXPECT_EQ(first->pickFlag, 12);
    // Empty strings: the fields after them are still read right after each NUL.
    const MG07TableData::Chr* empty = table.findChr(21);
    ASSERT_NE(empty, nullptr);
    EXPECT_STREQ(empty->portrait.text(), "");
    EXPECT_STREQ(empty->effect.text(), "");
    EXPECT_EQ(empty->voiceStart, 7);
    EXPECT_EQ(empty->unlockFlag, 402);
    EXPECT_EQ(table.findChr(99), nullptr);
}

TEST_F(TableFixture, Mg07TableDropsSurplusRowsAndStopsAtAForeignRow) {
    TblTool::Table file;
    file.rows = {chr(1, 0, "a", "a"), chr(2, 0, "b", "b"), chr(3, 0, "c", "c"), chr(4, 0, "d", "d"), text(0, "Start"),
                 row("MGText", {{"id", N{16}}, {"text", S{"x"}}}), text(1, "after")};
    file.computedKinds = false;
    // The counts are given by hand: three characters are announced but four rows follow, so
    // character 4 is surplus.
    file.kinds = {{"MG07ChrData", 3}, {"text_lst", 2}, {"MGText", 1}};
    writeTable("t_mg07", file);
    m_log.clear();
    MG07TableData table;
    std::int32_t warnings = 0;
    for (const std::string& line : m_log.lines()) {
        warnings += line == "MG07TableData():over the structure number.\n" ? 1 : 0;
    }
    EXPECT_EQ(warnings, 1);
    EXPECT_NE(table.findChr(3), nullptr);
    EXPECT_EQ(table.findChr(4), nullptr);
    // A surplus row is skipped without ending the read: this text comes after character 4 and is
    // still found.
    EXPECT_STREQ(table.getText(0), "Start");
    // Two texts were announced, so there was room for this one; the MGText row before it ended the
    // read.
    EXPECT_EQ(table.getText(1), nullptr) << "rows after one of another kind are left out";
}

TEST_F(TableFixture, Mg07TableStopsAtAStringPastItsRow) {
    // The second text's stored length ends inside its text.
    const TblTool::Bytes cut = TblTool::RowBuilder().i16(5).str("running past").bytes();
    // The length of 5 covers the two bytes of the id and three letters of the text, so the
    // string's end lies outside the row.
    writeRows("t_mg07", {text(4, "kept"), {"text_lst", cut, 5}, text(6, "never read")});
    m_log.clear();
    MG07TableData table;
    EXPECT_STREQ(table.getText(4), "kept");
    // The id lay within the row, but a row with a broken string is dropped as a whole and the read
    // ends there.
    EXPECT_EQ(table.getText(5), nullptr);
    EXPECT_EQ(table.getText(6), nullptr);
    EXPECT_TRUE(logged(1, "MG07TableData():over the structure number.\n"));
}

TEST_F(TableFixture, Mg07TableReadsAHandWrittenFile) {
    TblTool::Bytes bytes;
    // These bytes do not pass through the row builders, so the reader is checked against a layout
    // the test tools did not produce.
    ASSERT_TRUE(TblTool::readFileBytes(TableTest::dataPath("mg07_rows.tbl"), bytes));
    writeFile("t_mg07", bytes);
    MG07TableData table;
    EXPECT_STREQ(table.getText(10), "Pick a rival");
    const MG07TableData::Chr* extra = table.findChr(29);
    ASSERT_NE(extra, nullptr);
    EXPECT_EQ(extra->level, 4);
    EXPECT_EQ(extra->style, 1);
    EXPECT_STREQ(extra->portrait.text(), "");
    EXPECT_STREQ(extra->effect.text(), "mini07_29.eff");
    EXPECT_EQ(extra->voiceWin, 102);
    EXPECT_EQ(extra->pickFlag, 502);
    // Being an extra character depends on the id alone; no table is asked.
    EXPECT_TRUE(MG07TableData::isExtraCharacter(29));
    EXPECT_FALSE(MG07TableData::isExtraCharacter(14));

    std::filesystem::remove(m_root / "data/text/dat/t_mg07.tbl");
    // A missing file gives an empty table whose lookups find nothing.
    MG07TableData missing;
    EXPECT_EQ(missing.getText(10), nullptr);
    EXPECT_EQ(missing.findChr(29), nullptr);
}

}  // namespace
