/*
 * The tests load player and enemy status rows, with the smaller tables stored beside the player
 * rows, and check field placement, lookups, defaults and level revision. StatusTable reads both
 * t_status and t_mons when constructed, so the files must be in place first. Records from both
 * files share statusRows, and lookups by id or name then pick from that one list. Fallback rows,
 * declared row counts and log messages are covered with small files that leave fields or rows out.
 * The ailment functions are static and need no table.
 */
#include <filesystem>

#include "game/tables/status_table.h"
#include "tests/game/tables/table_fixture.h"

namespace {

using TableTest::row;
using TableTest::TableFixture;
using N = std::int64_t;

// A first revision value of 0 leaves level revision on for players, while the enemy rows below use
// -1 to turn it off.
TblTool::Row player(int chrId, const std::string& name, const std::string& flags = "") {
    return row("status_p", {{"chrId", N{chrId}}, {"name", name}, {"flags", flags}, {"revise0", N{0}}});
}
TblTool::Row enemy(const std::string& name, const std::string& flags, int chrId) {
    return row("status", {{"name", name}, {"flags", flags}, {"chrId", N{chrId}}, {"revise0", N{-1}}});
}

TEST_F(TableFixture, HandWrittenEnemyRowLandsInEveryField) {
    std::filesystem::create_directories("data/text/dat");
    // The row comes from a stored file instead of writeRows, so these checks do not depend on how
    // the test's own writer lays out fields. Nearly every field has its own number, which makes a
    // shifted read visible.
    std::filesystem::copy_file(TableTest::dataPath("status_enemy.tbl"), "data/text/dat/t_mons.tbl");
    StatusTable table;
    ASSERT_EQ(table.statusRows.count(), 1u);
    const StatusData* r = table.findByName("Slime");
    ASSERT_NE(r, nullptr);
    EXPECT_STREQ(r->text3.c_str(), "t3");
    float scale;
    // The parameter is stored as raw 32 bits, so the bytes are copied into a float; a numeric
    // conversion would give a different value.
    std::memcpy(&scale, &r->params[0], 4);
    EXPECT_FLOAT_EQ(scale, 1.5f);
    EXPECT_EQ(r->word1, 11);
    EXPECT_EQ(r->word2, 12);
    EXPECT_EQ(r->byte1, 13);
    EXPECT_EQ(r->byte2, 14);
    EXPECT_EQ(r->dword1, 15u);
    EXPECT_EQ(r->dword2, 16u);
    EXPECT_EQ(r->words[3], 24);
    EXPECT_EQ(r->dwords[7], 38u);
    EXPECT_EQ(r->pairs.a0, 1);
    EXPECT_EQ(r->pairs.c1, 6);
    EXPECT_EQ(r->pairs.c2, 7u);
    EXPECT_EQ(r->pairs.f1, 13u);
    EXPECT_EQ(r->bytesB[0], 41);
    EXPECT_EQ(r->bytesB[6], 47);
    EXPECT_EQ(r->conditionRates[0], 51);
    EXPECT_EQ(r->conditionRates[15], 66);
    EXPECT_EQ(r->reviseParams[0], -1);
    EXPECT_EQ(r->reviseParams[3], 4);
    EXPECT_EQ(r->bytesC[7], 78);
    EXPECT_EQ(r->dwordsB[0], 81u);
    // The first index is the slot and the second the half of the pair: slot 0 holds 101 and 201,
    // slot 2 holds 103 and 203.
    EXPECT_EQ(r->dropPairs[0][0], 101);
    EXPECT_EQ(r->dropPairs[2][0], 103);
    EXPECT_EQ(r->rateA, 50);
    EXPECT_EQ(r->dropPairs[0][1], 201);
    EXPECT_EQ(r->dropPairs[2][1], 203);
    EXPECT_EQ(r->rateB, 60);
    EXPECT_FLOAT_EQ(r->scaleA, 2.5f);
    EXPECT_FLOAT_EQ(r->scaleB, 0.75f);
    EXPECT_EQ(r->flags, 0x3u);
    EXPECT_EQ(r->chrId, 0xFFFF);
    EXPECT_STREQ(r->text4.c_str(), "four");
    EXPECT_STREQ(r->text5.c_str(), "five");
    EXPECT_FALSE(logged(1, "shorter than its fields"));
}

TEST_F(TableFixture, StatusRowsFromBothFiles) {
    // The two revision rows form one level span from 10 to 20, over which the first rate rises
    // from 0 to 50 and the first value rate falls from 0 to -50.
    writeRows("t_status", {player(7, "Hero"), player(8, "Mage"),
                           row("status_lv_revise", {{"level", N{10}}, {"rate0", N{0}}, {"rates0", N{0}}}),
                           row("status_lv_revise", {{"level", N{20}}, {"rate0", N{50}}, {"rates0", N{-50}}})});
    // The enemy Hero repeats the player's name and id 7, Bat has flags but the id 0xFFFF, and Odd
    // has an id without the enemy flag.
    writeRows("t_mons", {enemy("Hero", "M", 7), enemy("Bat", "ZM", 0xFFFF), enemy("Odd", "", 9)});
    StatusTable table;
    // Two player rows and three enemy rows; the level revision rows are kept elsewhere.
    ASSERT_EQ(table.statusRows.count(), 5u);
    ASSERT_NE(table.find(7), nullptr);
    EXPECT_STREQ(table.find(7)->name.c_str(), "Hero");
    // The player rows come first in the list. The enemy with id 7 carries the M flag and is passed
    // over.
    EXPECT_EQ(table.find(7), &table.statusRows[0]);
    // The enemy record keeps its defaults where the row has none.
    const StatusData* bat = table.findByName("Bat");
    ASSERT_NE(bat, nullptr);
    EXPECT_EQ(bat->flags, 0x8001u);
    // Fields the row leaves out get defaults that are not all 0: 9999 in a drop slot and 1.0 for a
    // scale.
    EXPECT_EQ(table.statusRows[0].dropPairs[0][0], 9999);
    EXPECT_FLOAT_EQ(table.statusRows[0].scaleA, 1.0f);
    // Kept with its id (and logged): only the enemy flag hides a record from find.
    ASSERT_NE(table.find(9), nullptr);
    EXPECT_STREQ(table.find(9)->name.c_str(), "Odd");
    EXPECT_TRUE(logged(1, "t_mons:エネミーでないのにキャラIDが指定されている。Odd\n"));
    EXPECT_EQ(table.find(0xFFFF), nullptr);

    std::int32_t index = -1;
    // findByName compares with case, while findReviseParams below ignores it.
    EXPECT_EQ(table.findByName("hero"), nullptr);
    EXPECT_NE(table.findByName("Mage", &index), nullptr);
    // The optional second argument receives the position in statusRows, so Mage, the second player
    // row, gives 1.
    EXPECT_EQ(index, 1);
    EXPECT_NE(table.findReviseParams("hERO"), nullptr);

    // Level revision: the lower bound is exclusive, the upper inclusive.
    StatusLevelStats stats{10, 1000, 5, {100, 200, 300, 400}};
    // Level 10 equals the lower bound and is outside the span, so nothing changes and the same
    // stats can be used again for level 20.
    table.applyLevelRevise(stats, table.find(7));
    EXPECT_EQ(stats.first, 1000);
    stats.level = 20;
    table.applyLevelRevise(stats, table.find(7));
    // At level 20 the full rates apply: 1000 plus 50 percent is 1500, and 100 minus 50 percent is
    // 50. The second value has no rate and stays 200.
    EXPECT_EQ(stats.first, 1500);
    EXPECT_EQ(stats.values[0], 50);
    EXPECT_EQ(stats.values[1], 200);
    EXPECT_EQ(stats.untouched, 5);
    // Level 15 is halfway between the rows, so half of each rate applies: 1000 plus 25 percent is
    // 1250, and 100 minus 25 percent is 75.
    StatusLevelStats mid{15, 1000, 0, {100, 0, 0, 0}};
    table.applyLevelRevise(mid, table.find(7));
    EXPECT_EQ(mid.first, 1250);
    EXPECT_EQ(mid.values[0], 75);
    StatusLevelStats none{15, 1000, 0, {}};
    table.applyLevelRevise(none, bat);  // a first revision value of -1: no level revision
    EXPECT_EQ(none.first, 1000);
    // A null record is accepted and leaves the stats as they are.
    table.applyLevelRevise(none, nullptr);
    EXPECT_EQ(none.first, 1000);
}

TEST_F(TableFixture, StatusSmallTables) {
    writeRows("t_status",
              {row("char_revise", {{"name", std::string("null")}, {"value0", N{90}}, {"extra", N{80}}}),
               row("char_revise", {{"name", std::string("Hero")}, {"value0", N{120}}}),
               row("burn_resist", {{"name", std::string("null")}, {"value", N{3}}}),
               row("burn_resist", {{"name", std::string("Bat")}, {"value", N{7}}}),
               row("game_difficulty", {{"key", N{-2}}, {"value", N{4}}, {"valueOn", N{5}}, {"valueOff", N{6}}}),
               row("status_factor", {{"key", N{100000}}, {"value", N{-9}}}),
               row("status_revise", {{"id", N{3}}, {"value0", N{50}}}),
               row("field_attack_data", {{"id", N{4}}, {"kind", N{3}}, {"valueA", N{11}}, {"group0_0", N{1}}, {"group1_0", N{2}},
                                         {"entry1D", N{9}}}),
               row("field_attack_data", {{"id", N{4}}, {"kind", N{2}}})});
    StatusTable table;
    CharReviseValues values;
    // A matching row is used as a whole. Its missing extra value is 0 and is not filled in from
    // the row named null.
    table.getCharRevise("Hero", values);
    EXPECT_EQ(values.values[0], 120);
    EXPECT_EQ(values.extra, 0);
    // The row named null serves as the fallback for unknown names, here and for burn resistance.
    table.getCharRevise("Nobody", values);
    EXPECT_EQ(values.values[0], 90);
    EXPECT_EQ(values.extra, 80);
    ASSERT_NE(table.findBurnResist("Bat"), nullptr);
    EXPECT_EQ(table.findBurnResist("Bat")->value, 7);
    EXPECT_EQ(table.findBurnResist("Unknown")->value, 3);
    EXPECT_EQ(table.getDifficultyValue(-2), 4);
    // The key is matched on 16 bits: 0xFFFE is the same pattern as -2.
    EXPECT_EQ(table.getDifficultyValue(0xFFFE), 4);
    EXPECT_EQ(table.getDifficultyValueBySide(-2, true), 5);
    EXPECT_EQ(table.getDifficultyValueBySide(-2, false), 6);
    // An unknown difficulty key gives 0.
    EXPECT_EQ(table.getDifficultyValue(1), 0);
    // 100000 does not fit in 16 bits, so this key has to be kept wider than the difficulty key.
    EXPECT_EQ(table.getStatusFactor(100000), -9);
    ASSERT_NE(table.findStatusRevise(3), nullptr);
    EXPECT_EQ(table.findStatusRevise(3)[0], 50);
    // The file's order (id, kind, valueA ...) differs from the record's.
    const FieldAttackData* attack = table.findFieldAttack(4);
    ASSERT_NE(attack, nullptr);
    EXPECT_EQ(attack->kind, 3);
    EXPECT_EQ(attack->valueA, 11u);
    EXPECT_EQ(attack->entries[1].d, 9);
    EXPECT_EQ(table.getFieldAttackGroup(4, 0)[0], 1);
    // Selectors 0 and 2 both lead to group 0, selector 1 leads to group 1, and 3 has no group and
    // gives null.
    EXPECT_EQ(table.getFieldAttackGroup(4, 2)[0], 1);
    EXPECT_EQ(table.getFieldAttackGroup(4, 1)[0], 2);
    EXPECT_EQ(table.getFieldAttackGroup(4, 3), nullptr);
    EXPECT_EQ(table.getFieldAttackGroup(5, 0), nullptr);
    // Two rows share id 4. findFieldAttack returned the first, with kind 3, while this call gives
    // 2, the kind of the later row.
    EXPECT_EQ(table.getFieldAttackKind(4), 2);
}

TEST_F(TableFixture, StatusDefaultsWithoutRowsAndOverCount) {
    TblTool::Table t;
    t.rows = {row("char_revise", {{"name", std::string("A")}}), row("char_revise", {{"name", std::string("B")}})};
    t.computedKinds = false;
    // The file declares one row of each kind but holds two char_revise rows and no status_revise
    // row, so one count is too low and the other too high.
    t.kinds = {{"char_revise", 1}, {"status_revise", 1}};
    writeTable("t_status", t);
    StatusTable table;
    CharReviseValues values;
    table.getCharRevise("Nobody", values);
    // There is no row named null here, so the built-in value of 100 is used.
    EXPECT_EQ(values.values[7], 100);
    EXPECT_TRUE(logged(1, "StatusTable():構造体件数をオーバーした。(char_revise)\n"));
    // The declared count alone creates the record, which keeps its default values of 100.
    ASSERT_EQ(table.statusReviseRows.count(), 1u);
    EXPECT_EQ(table.statusReviseRows[0].values[8], 100);
    // A record that no row has filled must not be found under id 0.
    EXPECT_EQ(table.findStatusRevise(0), nullptr);
    // Without any rows there is no fallback either, so callers can get null for an unknown name.
    EXPECT_EQ(table.findBurnResist("x"), nullptr);
}

TEST(StatusAilments, NamesBySet) {
    EXPECT_STREQ(StatusTable::getAilmentName(0x1, 0), "毒");
    EXPECT_STREQ(StatusTable::getAilmentName(0x80000000, 0), "死亡");
    // The second argument selects the set of names. The bit 0x8000 has a name in set 0 but not in
    // set 1, where the text for an unknown ailment is returned.
    EXPECT_STREQ(StatusTable::getAilmentName(0x8000, 0), "STR UPDONW");
    EXPECT_STREQ(StatusTable::getAilmentName(0x80000, 1), "炎化身");
    EXPECT_STREQ(StatusTable::getAilmentName(0x8000, 1), "不明な状態異常");
    // Only a single bit has a name; a mask of several bits, or 0, gives the unknown text.
    EXPECT_STREQ(StatusTable::getAilmentName(3, 0), "不明な状態異常");
    EXPECT_STREQ(StatusTable::getAilmentName(0, 0), "不明な状態異常");
    // Each character adds its bits to the result and case matters: e alone is 0x8000000, and the
    // other characters supply the remaining 0x40000001.
    EXPECT_EQ(StatusTable::parseStatusFlags("Me@m"), 0x48000001u);
    EXPECT_EQ(StatusTable::parseStatusFlags("e"), 0x8000000u);
}

}  // namespace
