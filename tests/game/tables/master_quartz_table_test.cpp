/*
 * Writes t_mstqrt rows through the fixture, constructs a MasterQuartzTable and checks how rows of
 * several kinds are joined into one record by quartz id. The level lookup and the ability text are
 * then read from that record, the text taking its numbers from the level's effect values. The rows
 * have to be written before the table is constructed, because construction reads them.
 * formatFloatsOnly, the formatter with float-only conversions, is checked by itself at the end.
 */
#include "game/tables/master_quartz_table.h"
#include "tests/game/tables/table_fixture.h"

namespace {

using TableTest::row;
using TableTest::TableFixture;
using N = std::int64_t;
using S = std::string;

TEST_F(TableFixture, MasterQuartzBuild) {
    // Status slot 0 names a kind that has rows and slot 1 a kind that has none, so one record
    // covers both the direct lookup and the fallback.
    TblTool::NamedValues base = {{"id", N{3570}}, {"baseA", N{4}}, {"baseB", N{2}}, {"statusKind0", N{1}}, {"statusKind1", N{9}}};
    writeRows("t_mstqrt",
              {row("MasterQuartzStatus", {{"statusKind", N{1}}, {"level", N{1}}, {"value0", N{10}}, {"value1", N{11}}, {"value7", N{17}}}),
               row("MasterQuartzStatus", {{"statusKind", N{1}}, {"level", N{2}}, {"value0", N{20}}}),
               row("MasterQuartzBase", base),
               row("MasterQuartzBase", {{"id", N{3000}}}),
               row("MasterQuartzBase2", {{"id", N{3570}}, {"ability0", N{500}}, {"ability1", N{501}}}),
               row("MasterQuartzData", {{"id", N{3570}}, {"level", N{2}}, {"effect0Value0", 12.5}, {"memo0_0", N{1}},
                                        {"memo0_1", N{-1}}, {"dataA", N{7}}}),
               row("MasterQuartzData", {{"id", N{3570}}, {"level", N{16}}}),
               row("MasterQuartzDummy", {{"aliasId", N{3655}}, {"targetId", N{3570}}}),
               row("MasterQuartzDummy", {{"aliasId", N{3700}}, {"targetId", N{3570}}}),
               row("MasterQuartzChrLv", {{"key", N{-3}}, {"value", N{33}}})});
    MasterQuartzTable table;
    const MasterQuartzRecord* r = table.find(3570);
    ASSERT_NE(r, nullptr);
    // An alias id leads to the target's own record, hence the pointer comparison. 3656 has no
    // dummy row and 3571 no base row, so both give null.
    EXPECT_EQ(table.find(3655), r);
    EXPECT_EQ(table.find(3656), nullptr);
    EXPECT_EQ(table.find(3571), nullptr);
    // This is a range check on the id alone: 3689 passes although no dummy row names it.
    EXPECT_TRUE(MasterQuartzTable::isAliasId(3689));
    EXPECT_FALSE(MasterQuartzTable::isAliasId(3690));
    EXPECT_EQ(r->baseB, 2);
    EXPECT_EQ(r->levels[0].level, 1);
    EXPECT_EQ(r->levels[14].level, 15);
    // The data row for level 16 is not stored, so entry 15 keeps level 0.
    EXPECT_EQ(r->levels[15].level, 0);
    // Status kind 1 has rows for levels 1 and 2; kind 9 none: value j of the first status row.
    EXPECT_EQ(r->levels[0].statusValues[0], 10);
    EXPECT_EQ(r->levels[1].statusValues[0], 20);
    EXPECT_EQ(r->levels[1].statusValues[1], 11);
    EXPECT_EQ(r->levels[0].statusValues[7], 17);  // statusKinds[7 mod 7] is kind 1 again
    // The level 2 row exists but has no value7, so the result is 0. A missing cell does not bring
    // in the first row's 17; a missing row would.
    EXPECT_EQ(r->levels[1].statusValues[7], 0);
    EXPECT_EQ(r->levels[5].statusValues[0], 10);
    const MasterQuartzLevel* two = table.getLevelData(3570, 2);
    ASSERT_NE(two, nullptr);
    // Effect types come from the MasterQuartzBase2 row, while the values come from the data row of
    // the level.
    EXPECT_EQ(two->effects[0].type, 500);
    EXPECT_EQ(two->effects[1].type, 501);
    EXPECT_FLOAT_EQ(two->effects[0].values[0], 12.5f);
    EXPECT_EQ(two->dataA, 7);
    EXPECT_EQ(two->dataB, 0);
    // Levels outside 1 to 15 give null and log nothing. The logged fallback is for a level in
    // range that was not filled.
    EXPECT_EQ(table.getLevelData(3570, 0), nullptr);
    EXPECT_EQ(table.getLevelData(3570, 16), nullptr);
    EXPECT_FALSE(logged(1, "マスタークオーツデータのレベル参照"));
    EXPECT_EQ(table.findChrLv(-3)->value, 33);
}

TEST_F(TableFixture, MasterQuartzUnfilledLevelFallsBack) {
    writeRows("t_mstqrt", {row("MasterQuartzBase", {{"id", N{3571}}})});
    MasterQuartzTable table;
    const MasterQuartzRecord* r = table.find(3571);
    ASSERT_NE(r, nullptr);
    EXPECT_EQ(table.getLevelData(3571, 7), &r->levels[0]);
    EXPECT_TRUE(logged(1, "マスタークオーツデータのレベル参照がおかしいと思われる id:3571 lv:7\n"));
}

TEST_F(TableFixture, MasterQuartzAbilityText) {
    // Memo rows with the same abilityId form a list in file order. memo0_0 picks the row that
    // supplies text0 and memo0_1 the row for text1. Index 5 lies past the two rows of ability 600
    // and adds no line.
    writeRows("t_mstqrt",
              {row("MasterQuartzStatus", {{"statusKind", N{0}}, {"level", N{1}}}),
               row("MasterQuartzBase", {{"id", N{3572}}}),
               row("MasterQuartzBase2", {{"id", N{3572}}, {"ability0", N{600}}, {"ability1", N{601}}}),
               row("MasterQuartzAbilityMemo", {{"abilityId", N{1000}}, {"text0", S("* ")}}),
               row("MasterQuartzAbilityMemo", {{"abilityId", N{600}}, {"text0", S("ATK +%.0f%%")}, {"text1", S("xx")}}),
               row("MasterQuartzAbilityMemo", {{"abilityId", N{600}}, {"text0", S("%s%n %d %5.1f")}}),
               row("MasterQuartzAbilityMemo", {{"abilityId", N{601}}, {"text0", S("a")}, {"text1", S("bb")}}),
               row("MasterQuartzData", {{"id", N{3572}}, {"level", N{1}}, {"effect0Value0", 15.0}, {"effect0Value1", 2.25},
                                        {"memo0_0", N{0}}, {"memo0_1", N{0}}, {"memo0_2", N{5}},
                                        {"memo1_0", N{0}}, {"memo1_1", N{0}}})});
    MasterQuartzTable table;
    char out[MasterQuartzTable::kTextCapacity];
    // h = 2: list 0 and list 1 both start with a text longer than one character.
    table.buildAbilityText(3572, 0, 1, 0, out, 1);
    EXPECT_STREQ(out, "#966c* ATK +15%\n  xx\n");
    table.buildAbilityText(3572, 0, 1, 1, out, 0);
    EXPECT_STREQ(out, "* ATK +15%\n#432c  xx\n");
    table.buildAbilityText(3572, 0, 1, 0, out, 3);
    EXPECT_STREQ(out, "#966c  xx\n");
    // The second text of list 0 holds conversions that are not floats: they stay as written.
    MasterQuartzTable& editable = table;
    // Quartz 3572 is in slot 2 although it is the sole base row: the slot follows from the id, not
    // from the row order.
    editable.quartz[2].levels[0].memoIndex[0][0] = 1;
    table.buildAbilityText(3572, 0, 1, 0, out, 4);
    // The conversions left as written use up no value, so %5.1f still gets the first one, 15.0,
    // padded to five columns.
    EXPECT_STREQ(out, "* %s%n %d  15.0\n  xx\n");
    // h = 1 for "a", "bb": mode 2 starts with the colour.
    table.buildAbilityText(3572, 1, 1, 1, out, 2);
    EXPECT_STREQ(out, "#422ca\n  bb\n");
    table.buildAbilityText(3572, 3, 1, 0, out, 1);
    EXPECT_STREQ(out, "");
    table.buildAbilityText(3572, 2, 1, 0, out, 1);
    EXPECT_STREQ(out, "");
}

TEST(FloatFormatting, OnlyFloatConversions) {
    char out[64];
    const float values[3] = {1.5f, 2.0f, -3.25f};
    // Only float conversions advance through the values: %.1f takes 1.5, %g takes 2.0 and %+e
    // takes -3.25. A lone % at the end is copied.
    formatFloatsOnly(out, sizeof out, "%.1f|%%|%s|%d|%x|%g|%+e|%", values, 3);
    EXPECT_STREQ(out, "1.5|%|%s|%d|%x|2|-3.250000e+00|%");
    // A capacity of 8 leaves room for seven characters and the terminator.
    formatFloatsOnly(out, 8, "abcdefghijk", values, 3);
    EXPECT_STREQ(out, "abcdefg");
    // The fourth conversion has no value left and prints zero.
    formatFloatsOnly(out, sizeof out, "%f %f %f %f", values, 3);
    EXPECT_STREQ(out, "1.500000 2.000000 -3.250000 0.000000");
    // A conversion with an overlong width is copied as text instead of being formatted.
    formatFloatsOnly(out, sizeof out, "%999999.1f", values, 3);
    EXPECT_STREQ(out, "%999999.1f");
}

}  // namespace
