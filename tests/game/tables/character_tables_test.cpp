/*
 * Checks the lookups of the character data, like level and link ability tables: the answers for
 * missing ids, the choice among rows that share an id, and the fate of rows past the announced
 * count. Each test writes a table file through the fixture, constructs the table class, which
 * loads it, and then queries it. Game flags are changed between queries on the same object, so
 * conditions are evaluated at each lookup and not at loading.
 */
#include "game/tables/character_tables.h"
#include "tests/game/tables/table_fixture.h"

namespace {

using TableTest::row;
using TableTest::TableFixture;
using N = std::int64_t;
using S = std::string;

TEST_F(TableFixture, CharDataLookups) {
    writeRows("t_chrdata",
              {row("CharData", {{"id", N{1}}, {"order", N{3}}, {"expRate", 1.25}, {"longName", S("0")}}),
               row("CharData", {{"id", N{2}}, {"order", N{4}}, {"longName", S("00")}, {"display9", N{-7}}, {"portrait", N{4161}},
                                   {"portraitHeight", 1.4}, {"portraitHeightAlt", 0.9}, {"portraitDistance", 2.5},
                                   {"coverItem", N{1201}}, {"pictureOffset", -12.5}}),
               row("CharData", {{"id", N{3}}, {"longName", S("1")}}),
               row("CheckEquipFlag", {{"id", N{2}}, {"mask", N{0x30}}}),
               row("VardanPilotData", {{"pilotId", N{5}}, {"robotId", N{90}}, {"model", S("RB01")}}),
               row("VardanPilotData", {{"pilotId", N{5}}, {"robotId", N{91}}, {"requiredFlag", N{40}}, {"model", S("x")}}),
               row("VardanPilotData", {{"pilotId", N{5}}, {"robotId", N{92}}, {"excludingFlag", N{41}}}),
               row("VardanPartnerData", {{"value0", N{6}}, {"value7", N{77}}}),
               row("CharVoiceData", {{"id", N{1}}, {"requiredFlag", N{50}}, {"voice0", N{100}}}),
               row("CharVoiceData", {{"id", N{1}}, {"voice0", N{200}}})});
    CharDataTable table;
    EXPECT_EQ(table.getOrder(1), 3);
    // 0xFFFF stands for an unknown id here and for an unknown order in the reverse lookup below,
    // so a caller has to test for it before using the value.
    EXPECT_EQ(table.getOrder(9), 0xFFFF);
    EXPECT_EQ(table.findIdByOrder(4), 2);
    EXPECT_EQ(table.findIdByOrder(8), 0xFFFF);
    EXPECT_FLOAT_EQ(table.getExpRate(1), 1.25f);
    // An unknown character has rate 1.0, so multiplying by it changes nothing.
    EXPECT_FLOAT_EQ(table.getExpRate(9), 1.0f);
    // The long name "0" counts as no name and gives null, while "00" and "1" are returned as text.
    EXPECT_EQ(table.getLongName(1), nullptr);
    EXPECT_STREQ(table.getLongName(2), "00");
    EXPECT_STREQ(table.getLongName(3), "1");
    EXPECT_EQ(table.find(2)->display[9], -7);
    EXPECT_EQ(table.find(2)->portrait, 4161);
    // The portrait, cover and picture words between the layout words and the
    // picture id.
    const CharDataTable::CharData& second = *table.find(2);
    EXPECT_FLOAT_EQ(CharDataTable::portraitHeight(second, false), 1.4f);
    EXPECT_FLOAT_EQ(CharDataTable::portraitHeight(second, true), 0.9f);
    EXPECT_FLOAT_EQ(CharDataTable::portraitDistance(second), 2.5f);
    EXPECT_EQ(CharDataTable::defaultCover(second), 1201);
    EXPECT_FLOAT_EQ(CharDataTable::pictureOffset(second), -12.5f);
    EXPECT_EQ(table.findEquipFlag(2)->mask, 0x30);
    EXPECT_EQ(table.findEquipFlag(1), nullptr);

    // Pilots by id never carry a model name of 2 or more characters.
    ASSERT_NE(table.findPilot(5), nullptr);
    // No flag is set yet. Row 90 is passed over for its model RB01, row 91 waits for flag 40, and
    // row 92 is open until flag 41 is set.
    EXPECT_EQ(table.findPilot(5)->robotId, 92);
    m_app.setFlag(40);
    // Now rows 91 and 92 both qualify and the earlier one wins. Its model "x" is a single
    // character, so it does not rule the row out.
    EXPECT_EQ(table.findPilot(5)->robotId, 91);
    m_app.resetFlag(40);
    m_app.setFlag(41);
    // Flag 40 is clear again and flag 41 excludes row 92, so no row is left.
    EXPECT_EQ(table.findPilot(5), nullptr);
    // The model lookup ignores case. A name of one character finds nothing, although a row holds
    // "x".
    ASSERT_NE(table.findPilotByModel("rb01"), nullptr);
    EXPECT_EQ(table.findPilotByModel("rb01")->robotId, 90);
    EXPECT_EQ(table.findPilotByModel("x"), nullptr);
    EXPECT_EQ(table.findPilotByModel(""), nullptr);
    EXPECT_EQ(table.findPartner(6)->values[7], 77);

    ASSERT_NE(table.findActive(1), nullptr);
    // The first row for id 1 needs flag 50, so the second, which has no condition, answers until
    // the flag is set. A conditional row therefore has to stand before its fallback in the file.
    EXPECT_EQ(table.findActive(1)->voices[0], 200);
    m_app.setFlag(50);
    EXPECT_EQ(table.findActive(1)->voices[0], 100);
}

TEST_F(TableFixture, CharDataOverCountDropsTheRow) {
    TblTool::Table t;
    t.rows = {row("CharData", {{"id", N{1}}}), row("CharData", {{"id", N{2}}}), row("CheckEquipFlag", {{"id", N{2}}})};
    // The list announces one CharData row where the file has two. The second is dropped, yet the
    // row of the next kind is still read.
    t.computedKinds = false;
    t.kinds = {{"CharData", 1}, {"CheckEquipFlag", 1}};
    writeTable("t_chrdata", t);
    CharDataTable table;
    EXPECT_NE(table.find(1), nullptr);
    EXPECT_EQ(table.find(2), nullptr);
    EXPECT_NE(table.findEquipFlag(2), nullptr);
    EXPECT_TRUE(logged(1, "CharDataTable():構造体件数をオーバーした。\n"));
}

TEST_F(TableFixture, LikeLevels) {
    writeRows("t_likelv", {row("LikeChara", {{"slot", N{0}}, {"chrId", N{3}}, {"maxLevel", N{9}}}),
                           row("LikeChara", {{"slot", N{1}}, {"chrId", N{4}}, {"maxLevel", N{2}}}),
                           row("LikeLevelExp", {{"level", N{1}}, {"points", N{30}}})});
    LikeLvTable table;
    ASSERT_NE(table.find(3), nullptr);
    // The file says 9; the table lowers it to 5 and logs a line.
    EXPECT_EQ(table.find(3)->maxLevel, 5);
    EXPECT_EQ(table.getCount(), 2u);
    EXPECT_EQ(table.getByIndex(1)->chrId, 4);
    EXPECT_EQ(table.getByIndex(2), nullptr);
    EXPECT_EQ(table.getLevelExp(1), 30);
    EXPECT_EQ(table.getLevelExp(2), 0);
    // Counting the lines shows that the 9 is reported once and that the valid 2 of the other row
    // is not.
    int lines = 0;
    for (const auto& line : m_log.lines()) {
        lines += line == "LikeLvTable():最大レベルが不正です。\n" ? 1 : 0;
    }
    EXPECT_EQ(lines, 1);
}

TEST_F(TableFixture, LinkAbilities) {
    TblTool::Table t;
    t.rows = {row("LinkAbList", {{"chrId", N{1}}, {"linkLevel", N{2}}, {"abilityId", N{700}}}),
              row("LinkAbList", {{"chrId", N{1}}, {"linkLevel", N{3}}, {"abilityId", N{701}}}),
              row("LinkAbText", {{"abilityId", N{700}}, {"name", S("first")}, {"text", S("t1")}}),
              row("LinkAbText", {{"abilityId", N{700}}, {"name", S("second")}, {"text", S("t2")}, {"value", N{5}}}),
              row("LinkLevelExp", {{"key", N{7}}, {"value", N{777}}}),
              row("LinkLevelGetExp", {{"key", N{2}}, {"value", N{20}}}),
              row("LinkAbRateA", {{"key", N{1}}, {"rate", 80.0}}),
              row("LinkAbRateA", {{"key", N{2}}, {"rate", 40.0}}),
              row("LinkAbRateA", {{"key", N{255}}, {"rate", 1.5}}),
              row("LinkAbRateB", {{"key", N{1}}, {"rate", 0.5}})};
    TblTool::Row longer = row("LinkAbText", {{"abilityId", N{701}}, {"name", S("never")}});
    // The new kind name contains "LinkAbText" without being equal to it, and the row must not be
    // taken as a text.
    longer.kind = "LinkAbTextX";
    t.rows.push_back(longer);
    writeTable("t_linkab", t);
    LinkAbilityTable table;
    ASSERT_NE(table.findAbility(1, 2), nullptr);
    // Ability 700 has two texts. The ability itself shows the later one, while findText returns
    // the earlier one, whose value is 0 and not 5.
    EXPECT_STREQ(table.findAbility(1, 2)->name.c_str(), "second");
    EXPECT_STREQ(table.findAbility(1, 2)->text.c_str(), "t2");
    // Ability 701 has no text row of the right kind, so its name is empty.
    EXPECT_STREQ(table.findAbility(1, 3)->name.text(), "");
    EXPECT_EQ(table.findAbility(2, 2), nullptr);
    EXPECT_EQ(table.findText(700)->value, 0);
    EXPECT_EQ(table.findText(701), nullptr);
    EXPECT_EQ(table.m_texts.count(), 2u);
    // Level 12 gets the value stored under key 7, as 7 itself does, while 6 gets 9999.
    EXPECT_EQ(table.getLevelExp(12), 777);
    EXPECT_EQ(table.getLevelExp(7), 777);
    EXPECT_EQ(table.getLevelExp(6), 9999);
    EXPECT_EQ(table.getLevelGetExp(2), 20);
    EXPECT_EQ(table.getLevelGetExp(3), 0);
    // With true the rate is multiplied by the row of key 255: 40 * 1.5 = 60, and 80 * 1.5 = 120 is
    // capped at 100.
    EXPECT_FLOAT_EQ(table.getRateA(1, true), 100.0f);
    EXPECT_FLOAT_EQ(table.getRateA(1, false), 80.0f);
    EXPECT_FLOAT_EQ(table.getRateA(2, true), 60.0f);
    EXPECT_FLOAT_EQ(table.getRateA(9, false), 0.0f);
    EXPECT_FLOAT_EQ(table.getRateB(1), 0.5f);
}

}  // namespace
