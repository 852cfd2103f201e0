// Character status on the tables: the level status of a t_status row, the
// base and effective status with their clamps, the EXP curve with the
// character table's growth, EXP and level changes and the status rank.
#include <gtest/gtest.h>

#include <cstdint>
#include <cstring>
#include <limits>

#include "framework/core/math_helpers.h"
#include "game/field/char_work.h"
#include "game/field/field_map.h"
#include "game/missions/item_manager.h"
#include "game/tables/character_tables.h"
#include "game/tables/master_quartz_table.h"
#include "game/tables/status_table.h"
#include "tests/game/tables/table_fixture.h"

namespace {

using N = std::int64_t;
using TableTest::row;

// Row cells are written as 64-bit integers, so a float growth has to travel as its raw bit
// pattern. 10.0f becomes 0x41200000 here; a plain conversion to N would store the integer 10,
// which is a tiny number when read back as a float.
N bits(float value) {
    std::uint32_t out = 0;
    std::memcpy(&out, &value, sizeof out);
    return out;
}

// One row per difficulty, with the same percentage in value0 to value8, so a test's result does
// not depend on which of the nine stats it scales.
TblTool::Row revise(std::int64_t id, std::int64_t percent) {
    TblTool::NamedValues values = {{"id", N{id}}};
    for (int n = 0; n < 9; ++n) {
        values.push_back({"value" + std::to_string(n), N{percent}});
    }
    return row("status_revise", values);
}

// The fixture owns both tables and lends the app raw pointers to them. A test that swaps in a
// table of its own must put the pointer back or null it before that table goes out of scope.
class CharacterStatusRules : public TableTest::TableFixture {
protected:
    void SetUp() override {
        // The base set-up runs first, because the rows and the app used below are inherited from
        // it.
        TableFixture::SetUp();
        // Character 3: maxHP 500 + 10 L, STR 50 + 2.5 L, SPD 20 + 0.5 L,
        // EXP reward 7 + 3 L, EP 100, BRK 30; character 4 grows EXP half
        // again as fast.
        writeRows("t_status",
                  {row("status_p", {{"chrId", N{3}}, {"name", std::string("chr003")}, {"dword1", N{500}},
                                    {"dword2", bits(10.0f)}, {"word1", N{100}}, {"pairA0", N{50}},
                                    {"pairA1", bits(2.5f)}, {"words0", N{20}}, {"dword0", bits(0.5f)},
                                    {"byte1", N{30}}, {"word2", N{7}}, {"dword4", bits(3.0f)}}),
                   row("status_p", {{"chrId", N{4}}, {"name", std::string("chr004")}, {"dword1", N{100}}}),
                   row("status_p", {{"chrId", N{5}}, {"name", std::string("chr005")}, {"dword1", N{3000000000}}}),
                   revise(0, 100), revise(1, 50)});
        writeRows("t_chrdata", {row("CharData", {{"id", N{3}}, {"order", N{5}}, {"expRate", 1.0}}),
                                row("CharData", {{"id", N{4}}, {"order", N{2}}, {"expRate", 1.5}})});
        // The tables are constructed after writeRows, so the rows above are already in place when
        // they load.
        m_status = std::make_unique<StatusTable>();
        m_chars = std::make_unique<CharDataTable>();
        m_app.getTables().status = m_status.get();
        m_app.getTables().charData = m_chars.get();
        // The cap of 50 is what the level, EXP and clamp expectations in the tests below rest on.
        m_app.setMaxLevel(50);
    }
    void TearDown() override {
        // The pointers are cleared before the unique_ptrs release the tables, so the app never
        // holds a dangling pointer while the base class tears down.
        m_app.getTables().status = nullptr;
        m_app.getTables().charData = nullptr;
        TableFixture::TearDown();
    }
    std::unique_ptr<StatusTable> m_status;
    std::unique_ptr<CharDataTable> m_chars;
};

TEST_F(CharacterStatusRules, TheBaseStatusGrowsWithTheLevelWithinTheCap) {
    struct Case {
        std::uint32_t level;
        std::int32_t maxHp;
        std::int32_t str;
        std::int16_t spd;
        std::uint16_t storedLevel;
    };
    // Fractions are cut, not rounded: level 0 is raised to 1, where STR is 50 + 2.5 = 52.5 and is
    // stored as 52. Level 80 is lowered to 50, giving 500 + 10 * 50 = 1000 HP and 50 + 125 = 175
    // STR.
    const Case cases[] = {{10, 600, 75, 25, 10}, {0, 510, 52, 20, 1}, {80, 1000, 175, 45, 50}};
    for (const Case& c : cases) {
        KX3App::CharacterStatus status;
        m_app.getBaseStatus(3, c.level, &status);
        EXPECT_EQ(status.maxHp, c.maxHp) << c.level;
        EXPECT_EQ(status.hp, c.maxHp);
        EXPECT_EQ(status.str, c.str);
        EXPECT_EQ(status.spd, c.spd);
        EXPECT_EQ(status.level, c.storedLevel);
        EXPECT_EQ(status.maxEp, 100);
        EXPECT_EQ(status.maxCp, 200);
        EXPECT_EQ(status.breakRate, 30);
    }
    // A row's HP past the signed range stops at its top, never below zero.
    KX3App::CharacterStatus huge;
    // The row holds 3000000000, which fits an unsigned 32-bit cell but would wrap to -1294967296
    // if it were simply cast to a signed one.
    m_app.getBaseStatus(5, 1, &huge);
    EXPECT_EQ(huge.maxHp, INT32_MAX);
    EXPECT_EQ(huge.hp, INT32_MAX);
    KX3App::LevelStatus level;
    ASSERT_TRUE(m_app.getLevelStatus("chr003", 4, &level));
    // The EXP reward follows the same base plus growth rule: 7 + 3 * 4 = 19.
    EXPECT_EQ(level.baseExp, 19);
    EXPECT_FALSE(m_app.getLevelStatus("nobody", 4, &level));
    EXPECT_TRUE(logged(1, "t_statusにデータが存在しません。(nobody)\n"));

    // A damaged row: growths that make no number keep the base, those past
    // any status value stop at the 32-bit range, and the row is named.
    writeRows("t_status", {row("status_p", {{"chrId", N{5}}, {"name", std::string("chr005")}, {"dword1", N{300}},
                                            {"dword2", bits(1e30f)}, {"pairA0", N{40}},
                                            {"pairA1", bits(std::numeric_limits<float>::quiet_NaN())},
                                            {"words0", N{9}}, {"dword0", bits(-1e30f)}})});
    // A second table is built from the rewritten rows, while m_status stays alive to be put back
    // afterwards.
    StatusTable damaged;
    m_app.getTables().status = &damaged;
    ASSERT_TRUE(m_app.getLevelStatus("chr005", 3, &level));
    // 300 + 3 * 1e30 lies far beyond the range, so HP stops at the top of the signed 32-bit range
    // although the field compares as unsigned.
    EXPECT_EQ(level.baseHp, 2147483647u);
    EXPECT_EQ(level.baseStr, 40);
    // The sum is first held at -2147483648, or 0x80000000, and only then narrowed to 16 bits,
    // which leaves 0.
    EXPECT_EQ(level.baseSpd, 0) << "the low 16 bits of the 32-bit floor";
    EXPECT_TRUE(logged(1, "t_status: the growth of chr005 at level 3 is out of range; its values are kept in range\n"));
    // The app must stop pointing at the local table before the test ends.
    m_app.getTables().status = m_status.get();

    // A character without a row leaves the record as it was.
    KX3App::CharacterStatus untouched;
    untouched.maxHp = 1234;
    m_app.getBaseStatus(9, 5, &untouched);
    EXPECT_EQ(untouched.maxHp, 1234);
    EXPECT_TRUE(logged(1, "t_statusにデータが存在しません。(chrid:9)\n"));
    // The same message was logged just above, so the log has to be emptied for its absence to mean
    // anything.
    m_log.clear();
    m_app.setStatusMessageSuppressed(true);
    m_app.getBaseStatus(9, 5, &untouched);
    EXPECT_FALSE(logged(1, "t_status"));
}

// The bonus is added to the base status first and the sum is clamped after: 600 + 120000 becomes
// 99999, and 75 - 200 becomes 0.
TEST_F(CharacterStatusRules, TheEffectiveStatusAddsTheBonusAndClamps) {
    KX3App::StatusBonus bonus;
    bonus.maxHp = 120000;
    bonus.str = -200;
    m_app.setStatusBonus(3, bonus);
    KX3App::CharacterStatus status;
    m_app.getEffectiveStatus(3, 10, &status);
    EXPECT_EQ(status.maxHp, 99999);
    EXPECT_EQ(status.str, 0);
    // Id 64 is outside the stored records. The output is still overwritten, with a default record
    // of level 1 and 0 HP, unlike getBaseStatus, which leaves its output alone when the row is
    // missing.
    m_app.getEffectiveStatus(64, 10, &status);
    EXPECT_EQ(status.level, 1);
    EXPECT_EQ(status.maxHp, 0);
}

TEST_F(CharacterStatusRules, TheExpCurveAndItsGrowth) {
    struct Case {
        std::uint32_t id;
        std::uint32_t level;
        bool force;
        std::int32_t exp;
    };
    // The curve is E(L) = L * (L + 3) * 100, times the character's expRate: E(1) = 400, or 600 for
    // character 4 at 1.5. Character 9 has no row and grows at the plain rate. Above the cap the
    // result is 0 unless force is set.
    const Case cases[] = {{3, 1, false, 400}, {3, 2, false, 1000}, {4, 1, false, 600},
                          {9, 1, false, 400}, {3, 51, false, 0},   {3, 51, true, 51 * 54 * 100}};
    for (const Case& c : cases) {
        EXPECT_EQ(m_app.getExpForLevel(c.id, c.level, c.force), c.exp) << c.id << " " << c.level;
    }
    m_app.setCharacterLevel(3, 2, false, false);
    // Setting level 2 also stores E(2) = 1000 as the EXP, so the distance to E(3) = 1800 is 800.
    EXPECT_EQ(m_app.getExpToNextLevel(3), 1800 - 1000);
    m_app.setCharacterLevel(3, 50, false, false);
    EXPECT_EQ(m_app.getExpToNextLevel(3), 0) << "at the cap";
    EXPECT_EQ(m_app.getExpToNextLevel(64), 0);
}

TEST_F(CharacterStatusRules, ExpChangesMoveTheLevelAndRefill) {
    // The largest 32-bit value is cut to the EXP of the cap level, E(50) = 265000, so the stored
    // EXP never runs past level 50.
    KX3App::CharacterStatus* status = m_app.setCharacterExp(3, 0xFFFFFFFF, true, true);
    ASSERT_NE(status, nullptr);
    EXPECT_EQ(status->level, 50);
    EXPECT_EQ(status->exp, static_cast<std::uint32_t>(50 * 53 * 100));
    EXPECT_EQ(status->hp, status->maxHp) << "refilled on the level change";
    EXPECT_EQ(status->maxHp, 1000);

    status = m_app.setCharacterExp(3, 100, true, true);
    EXPECT_EQ(status->level, 50) << "below E(1) the level stays";
    EXPECT_EQ(m_app.setCharacterExp(64, 1, true, true), nullptr);

    // Going down from 50 to 1 needs force, the last argument. No refill is asked, yet HP must drop
    // from 1000 to the new maximum of 510. The pointer returned earlier refers to the app's own
    // record, so it shows the change without being fetched again.
    m_app.setCharacterLevel(3, 1, false, true);
    ASSERT_EQ(status->level, 1);
    EXPECT_EQ(status->hp, 510) << "the pools stay within the new maxima";
    status->hp = 3;
    // Level 1 stored 400 EXP, and exactly E(2) = 1000 is already enough for level 2.
    m_app.addCharacterExp(3, 600, false);  // 400 + 600 reaches level 2
    EXPECT_EQ(status->level, 2);
    EXPECT_EQ(status->hp, 3) << "no refill asked";
}

TEST_F(CharacterStatusRules, LevelChangesAndAddedLevels) {
    m_app.setCharacterLevel(3, 10, false, false);
    KX3App::CharacterStatus* status = m_app.getCharacterStatus(3);
    status->hp = 1;
    // Refill and force are separate arguments: the level change is refused, but HP still goes from
    // 1 to the level 10 maximum.
    m_app.setCharacterLevel(3, 5, true, false);
    EXPECT_EQ(status->level, 10) << "a lower level needs force";
    EXPECT_EQ(status->hp, status->maxHp) << "but the refill happens";
    // Force also lifts the cap, so level 60 is stored as given. Its EXP is 0 because the curve
    // yields 0 beyond the cap.
    m_app.setCharacterLevel(3, 60, false, true);
    EXPECT_EQ(status->level, 60);
    EXPECT_EQ(status->exp, 0u) << "above the cap the EXP is 0";

    m_app.setCharacterLevel(3, 1, false, true);
    m_app.addCharacterLevels(3, 2, false);
    EXPECT_EQ(status->level, 3);
    EXPECT_EQ(status->exp, 1800u);
    // 3 + 48 = 51 is refused as a whole instead of being cut to 50, whereas 3 + 47 = 50 below just
    // fits.
    m_app.addCharacterLevels(3, 48, false);
    EXPECT_EQ(status->level, 3) << "passing the cap changes nothing";
    m_app.addCharacterLevels(3, 47, false);
    EXPECT_EQ(status->level, 50);
}

TEST_F(CharacterStatusRules, TheStatusRankFollowsTheDifficultyRow) {
    // Nine weights in percent, one for each stat from 0 to 8; stat 9 has no weight and passes
    // through unscaled.
    const std::uint16_t full[9] = {100, 100, 100, 100, 100, 100, 100, 100, 100};
    const std::uint16_t half[9] = {50, 50, 50, 50, 50, 50, 50, 50, 50};
    struct Case {
        std::int32_t difficulty;
        std::uint8_t stat;
        std::int8_t rank;
        std::uint32_t value;
        const std::uint16_t* row;
        std::uint32_t result;
    };
    // A rank step is worth 5 %. Rank 18 leaves 10 % of 5, which truncates to 0 and is raised to 1.
    // Stat 8 runs the other way, so a positive rank increases it. Its 10 % weighted by 50 % twice
    // is 2.5 %, and the expected 1020 instead of 1025 shows that the percentage is cut to a whole
    // 2.
    const Case cases[] = {
        {0, 0, 20, 1000, full, 100},   // floor 10 %
        {0, 0, -2, 1000, full, 1100},  // increases weighted 100 % x 100 %
        {1, 8, 2, 1000, half, 1020},   // 50 % x 50 % of the 10 % increase
        {0, 0, 18, 5, full, 1},        // never 0 for a value
        {0, 9, 5, 70, full, 70},       // other stats stay
        {7, 0, -2, 1000, full, 1000},  // no difficulty row
    };
    for (const Case& c : cases) {
        // Work 13 selects the difficulty row, so it has to be set before each call.
        m_app.setWork(13, c.difficulty);
        EXPECT_EQ(m_app.scaleStatByRank(c.stat, c.rank, c.value, c.row), c.result)
            << int(c.stat) << " " << int(c.rank);
    }
}

TEST_F(CharacterStatusRules, TheGiantRobotUnitScalesThePilotsStatus) {
    m_app.setCharacterLevel(3, 10, false, false);
    // This pointer leads to the stored bonus, so the edits below take effect without calling
    // setStatusBonus.
    KX3App::StatusBonus* bonus = m_app.getStatusBonus(3);
    ASSERT_NE(bonus, nullptr);
    bonus->maxHp = 10;
    bonus->str = 5;
    bonus->def = 3;
    KX3App::CharacterStatus unit;
    m_app.getVardanUnitStatus(&unit, 3);
    EXPECT_EQ(unit.maxHp, (600u + 10u) * 20u);
    EXPECT_EQ(unit.hp, unit.maxHp);
    EXPECT_EQ(unit.str, (75 + 5) * 20);
    // Character 3's row gives no DEF, so the bonus of 3 is the whole sum, and DEF is multiplied by
    // 40 where HP and STR take 20.
    EXPECT_EQ(unit.def, 3 * 40);
    EXPECT_EQ(unit.spd, 120) << "pilots without their own speed";
    EXPECT_EQ(unit.maxEp, 1000);
    EXPECT_EQ(unit.ep, 1000);
    EXPECT_EQ(unit.cp, 0);
    EXPECT_EQ(unit.sizeA, 10);

    m_app.setFlag(1061);
    m_app.getVardanUnitStatus(&unit, 3);
    EXPECT_EQ(unit.str, (75 + 5) * 30) << "flag 1061 adds half again";

    // A save's bonus near the 32-bit end: the unit's HP stops at the end
    // instead of an undefined conversion.
    bonus->maxHp = INT32_MAX - 100;
    m_app.getVardanUnitStatus(&unit, 3);
    EXPECT_EQ(unit.maxHp, INT32_MAX);
    EXPECT_EQ(unit.hp, unit.maxHp);

    // Id 10 has a speed of its own, so it gets 112 instead of the common 120.
    m_app.getVardanUnitStatus(&unit, 10);
    EXPECT_EQ(unit.spd, 112);
    m_app.getVardanUnitStatus(&unit, 64);
    EXPECT_EQ(unit.maxHp, 0) << "the default record beyond 63";
    EXPECT_EQ(unit.spd, 0);
    EXPECT_EQ(unit.level, 1);
}

// One master-quartz level entry: its effects as {kind, first value}.
void setQuartz(MasterQuartzRecord& row, std::uint16_t id, std::uint16_t level,
               std::initializer_list<std::pair<std::int32_t, float>> effects) {
    row.id = id;
    // The level is stored inside the entry, so a level 3 entry may sit at index 0: the lookup goes
    // by this value and not by the position.
    row.levels[0].level = level;
    std::uint32_t n = 0;
    for (const auto& [kind, value] : effects) {
        row.levels[0].effects[n].type = kind;
        row.levels[0].effects[n].values[0] = value;
        ++n;
    }
}

TEST_F(CharacterStatusRules, HealsTakeTheBonusesOfTheHealersMasterQuartz) {
    MasterQuartzTable quartz;
    // Main quartz: crafts x1.5 and items x2; sub quartz: items x1.25 first,
    // crafts x3 second (a sub quartz offers only its first effect).
    setQuartz(quartz.quartz[0], 3570, 3, {{44, 1.5f}, {55, 2.0f}});
    // The order of effects matters here: with 44 in second place, the x3 must never show up in a
    // craft heal.
    setQuartz(quartz.quartz[1], 3571, 3, {{55, 1.25f}, {44, 3.0f}});
    m_app.getTables().masterQuartz = &quartz;
    ItemArea& items = m_app.getItemManager()->area();
    items.quartz[3][0] = 3570;  // master quartz sit in quartz slots 0 and 1
    items.quartz[3][1] = 3571;
    // The owned record's level must equal the level of the table entry set up above, or no effects
    // would be found for it.
    items.findMasterQuartzRecord(3570)->level = 3;
    items.findMasterQuartzRecord(3571)->level = 3;
    FieldMap field(0, &m_app);
    m_app.m_currentScene = &field;
    // Field character 40 has no quartz of its own; its base id 3 leads to the slots filled above.
    field.addCharacter(40)->setBaseId(3);

    struct Case {
        std::uint16_t chr;
        bool battle;
        std::int32_t kind;
        std::uint8_t source;
        bool skipHp;
        std::int32_t result;
    };
    // Source 20 stands for a craft and 200 for an item, and the item bonuses multiply: 100 * 2 *
    // 1.25 = 250. The result is the healed amount, not the new pool.
    const Case cases[] = {
        {3, false, 100, 20, false, 150},   // craft: the main quartz's x1.5 only
        {3, false, 100, 20, true, 100},    // HP bonuses skipped
        {3, false, 100, 200, false, 250},  // item: x2, then x1.25
        {3, false, 101, 200, true, 250},   // EP bonuses ignore the skip
        {3, false, 102, 200, false, 100},  // CP has no bonus
        {3, false, 100, 128, false, 100},  // items only above 128
        {40, true, 100, 20, false, 150},   // a guest in battle heals with its base's quartz
        {40, false, 100, 20, false, 100},  // outside battle it has none
    };
    const std::int32_t values[3] = {100, 0, 0};
    for (const Case& c : cases) {
        field.setBattleRunning(c.battle);
        // calcHeal adds to the target, so each case needs a fresh one. Starting at 10 of 1000
        // leaves room for the largest heal, 250, so the maximum never hides a wrong bonus.
        KX3App::CharacterStatus target;
        target.hp = 10;
        target.maxHp = 1000;
        target.ep = 10;
        target.maxEp = 1000;
        target.cp = 10;
        target.maxCp = 1000;
        EXPECT_EQ(m_app.calcHeal(nullptr, &target, c.kind, values, c.chr, c.source, true, c.skipHp), c.result)
            << c.chr << " " << c.kind << " " << int(c.source);
        // The kind decides the pool: 100 heals HP, 101 EP and 102 CP.
        const std::int32_t healed = c.kind == 100 ? target.hp : c.kind == 101 ? target.ep : target.cp;
        EXPECT_EQ(healed, 10 + c.result);
    }
    // The scene and the quartz table are locals of this test, so the app must let go of both
    // before they are destroyed.
    m_app.m_currentScene = nullptr;
    m_app.getTables().masterQuartz = nullptr;
}

TEST_F(CharacterStatusRules, QuartzExperienceIsCorrectedByTheListedCharacterLevel) {
    writeRows("t_mstqrt", {row("MasterQuartzChrLv", {{"key", N{5}}, {"value", N{10}}}),
                           row("MasterQuartzChrLv", {{"key", N{14}}, {"value", N{40}}})});
    MasterQuartzTable quartz;
    m_app.getTables().masterQuartz = &quartz;
    EXPECT_EQ(m_app.getMasterQuartzChrLevel(5), 10);
    EXPECT_EQ(m_app.getMasterQuartzChrLevel(7), 0) << "a quartz level the table does not list";
    // The award is a tenth of the corrected experience, and a sub quartz gets a quarter of that:
    // 6000 / 10 / 4 = 150. The minimum of 1 applies to the award only, so 0 experience stays 0
    // when corrected but still awards 1.
    const struct {
        std::int32_t exp, quartzLevel, enemyLevel, slotKind, corrected, result;
    } cases[] = {
        {1000, 5, 10, 0, 1000, 100},  // the listed level itself: neutral
        {1000, 5, 30, 0, 6000, 600},  // twenty levels above: six times
        {1000, 5, 30, 1, 6000, 150},  // a sub quartz takes a quarter
        {1000, 5, 5, 0, 100, 10},     // five levels below: a tenth
        {1, 5, 10, 1, 1, 1},          // never below 1
        {0, 14, 40, 0, 0, 1},
        // Six times the largest experience saturates instead of overflowing.
        {INT32_MAX, 5, 30, 0, INT32_MAX, 214748368},
    };
    // The last case expects 214748368, not 214748364, because the tenth is taken in single
    // precision, where neighbouring values of this size are 16 apart.
    for (const auto& c : cases) {
        // Starting from -1, a value no case expects, shows up an output that was never written,
        // even in the case that expects 0.
        std::int32_t corrected = -1;
        EXPECT_EQ(m_app.correctMasterQuartzExp(c.exp, c.quartzLevel, c.enemyLevel, c.slotKind == 1, &corrected), c.result)
            << c.exp << " Lv" << c.quartzLevel << " enemy " << c.enemyLevel << " slot " << c.slotKind;
        EXPECT_EQ(corrected, c.corrected);
    }
    m_app.getTables().masterQuartz = nullptr;
}

TEST_F(CharacterStatusRules, TheHealsCoinFlipDrawsFromTheSharedCounter) {
    // The flip depends on the lowest bit of the counter's hash. Searching for an odd hash fixes
    // the outcome without tying the test to a particular counter value.
    std::uint32_t counter = 1;
    while ((randomHash(counter) & 1) == 0) {
        ++counter;
    }
    setRandomCounter(counter);
    KX3App::CharacterStatus target;
    target.hp = 500;
    target.maxHp = 1000;
    const std::int32_t values[3] = {30, 0, 0};
    // On this side of the flip the call returns 9999 while the target drops from 500 HP to 1, so
    // the result is not the amount added to the pool.
    EXPECT_EQ(m_app.calcHeal(nullptr, &target, 122, values, 3, 0, true, false), 9999);
    EXPECT_EQ(target.hp, 1);
    // An advance of exactly one proves that a single number was drawn.
    EXPECT_EQ(getRandomCounter(), counter + 1);

    KX3App::CharacterStatus user;
    user.ats = 200;
    // With HP at 0, any heal applied by mistake would be visible.
    target.hp = 0;
    const std::int32_t ats[3] = {100, 50, 0};
    // Kind 108 adds a share based on the user's ATS: 100 + 100 * 50 * 200 / 1000 = 1100. Without a
    // user the whole heal is 0, including the fixed part.
    EXPECT_EQ(m_app.calcHeal(&user, &target, 108, ats, 3, 0, false, false), 100 + 100 * 50 * 200 / 1000);
    EXPECT_EQ(target.hp, 0) << "not applied";
    EXPECT_EQ(m_app.calcHeal(nullptr, &target, 108, ats, 3, 0, true, false), 0) << "no user";
}

// The position comes from the order column, 2 for character 4 and 5 for character 3, so 4 goes in
// front although it is added later. The repeated 3 and the unknown 9 are ignored, which leaves two
// entries.
TEST_F(CharacterStatusRules, TheOrderedListKeepsTheTableOrder) {
    m_app.addToOrderedCharacterList(3);
    m_app.addToOrderedCharacterList(4);
    m_app.addToOrderedCharacterList(3);
    m_app.addToOrderedCharacterList(9);  // no row
    const CharacterList& list = m_app.getOrderedCharacterList();
    ASSERT_EQ(list.m_count, 2u);
    EXPECT_EQ(list.m_ids[0], 4);
    EXPECT_EQ(list.m_ids[1], 3);
}

TEST_F(CharacterStatusRules, TheOrderedListLeavesOutSupportMembers) {
    CharacterList support;
    support.add(4);
    // The support list is set before anything is added, so character 4 is turned away at the
    // moment it is offered.
    m_app.setFixedMemberList(support);
    m_app.addToOrderedCharacterList(4);
    m_app.addToOrderedCharacterList(3);
    const CharacterList& list = m_app.getOrderedCharacterList();
    ASSERT_EQ(list.m_count, 1u);
    EXPECT_EQ(list.m_ids[0], 3);
}

}  // namespace
