/*
 * Writes small table files and loads them through BattleTable to check lookups by id and the
 * sharing out of voice rows among lists. The files must be in place before a BattleTable is
 * constructed, since construction does the reading. A voice row's kind picks its list, while the
 * letter in the row names decides how many rows that list can hold.
 */
#include "game/tables/battle_table.h"
#include "tests/game/tables/table_fixture.h"

namespace {

using TableTest::row;
using TableTest::TableFixture;
using N = std::int64_t;
using S = std::string;

TEST_F(TableFixture, BattleSettingsFromBothFiles) {
    writeRows("t_battle", {row("BattleUIData", {{"id", N{5}}, {"layout10", N{1}}}),
                           row("TacticalBonus", {{"id", N{2}}, {"name", S("first strike")}, {"bonus", 1.5}, {"bonusB", N{9}}}),
                           row("AtBonus", {{"id", N{65536}}, {"rate0", N{1}}}),
                           row("AtBonus", {{"id", N{0}}, {"rate24", N{25}}}),
                           row("BattleVoiceData_G", {{"voice0", N{100}}, {"kind", N{2}}, {"voice9", N{109}}}),
                           row("BattleVoiceData_C", {{"voice0", N{101}}, {"kind", N{14}}}),
                           row("BattleVoiceData_C", {{"voice0", N{102}}, {"kind", N{0xFFFF}}}),
                           {"BattleVoiceData_Cx", TblTool::RowBuilder().u16(1).u16(1).u16(2).bytes(), -1}});
    // Room in list 2 comes from its own kind's count.
    TblTool::Table second;
    second.rows = {row("BattleUIData", {{"id", N{5}}, {"layout10", N{2}}}), row("BattleUIData", {{"id", N{6}}})};
    writeTable("t_btlsys", second);
    BattleTable table;
    ASSERT_NE(table.find(5), nullptr);
    // Id 5 is in both files, and the t_battle row, with 1, is the one found. The duplicate is kept
    // as well, hence three rows.
    EXPECT_EQ(table.find(5)->layout[10], 1);
    EXPECT_NE(table.find(6), nullptr);
    EXPECT_EQ(table.uiRows.count(), 3u);
    EXPECT_STREQ(table.findTactical(2)->name.c_str(), "first strike");
    EXPECT_FLOAT_EQ(table.findTactical(2)->bonus, 1.5f);
    EXPECT_EQ(table.findTactical(2)->bonusB, 9);
    ASSERT_NE(table.findAtBonus(0), nullptr);
    // The row with id 65536 comes first and would match 0 if ids were cut to 16 bits; the 25 shows
    // that they are not.
    EXPECT_EQ(table.findAtBonus(0)->rates[24], 25);
    EXPECT_EQ(table.findAtBonus(1), nullptr);
    // The kind number decides the list: "G" with kind 2 goes to list 2, which has room from the "C" rows.
    EXPECT_EQ(table.voiceCount(2), 1u);
    EXPECT_EQ(table.voiceLists[2][0].voice[0], 100);
    EXPECT_EQ(table.voiceLists[2][0].voice[9], 109);
    EXPECT_EQ(table.voiceCount(6), 0u);
    EXPECT_FALSE(logged(1, "BattleVoiceData_?"));
}

TEST_F(TableFixture, BattleVoiceListFull) {
    // The single A row gives list 0 room for one. The B row also has kind 0, so it arrives as a
    // second and is turned away with the message.
    writeRows("t_battle", {row("BattleVoiceData_A", {{"kind", N{0}}}), row("BattleVoiceData_B", {{"kind", N{0}}})});
    BattleTable table;
    EXPECT_EQ(table.voiceCount(0), 1u);
    EXPECT_TRUE(logged(1, "BattleTable():BattleVoiceData_? 構造体件数をオーバーした。(kind:0) (1/1)\n"));
}

}  // namespace
