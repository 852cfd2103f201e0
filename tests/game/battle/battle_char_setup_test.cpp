// A fighter's status from its status row: sized by its random size, its size
// values rounded, the break gauge full, and enemies scaled by the
// level-scaling rows.
#include <gtest/gtest.h>

#include <cstdint>
#include <memory>
#include <vector>

#include "game/tables/status_table.h"
#include "tests/game/battle/at_bar_fixture.h"

namespace {

using N = std::int64_t;
using S = std::string;

// Fixture for setupFromRow on enemy fighters. writeTables builds the rows that the tests look up
// by name through m_status, and enemy() makes a bare fighter on which each test then calls
// setupFromRow itself. The app holds only a raw pointer to the StatusTable owned here, so TearDown
// has to take it back.
class BattleCharSetup : public BattleTest::AtBarFixture {
protected:
    void writeTables() override {
        writeRows("t_status", {TblTool::schemaRow("status_p", {{"chrId", N{70}}, {"name", S("p_x")}})});
        const TblTool::Row enemy =
            TblTool::schemaRow("status", {{"name", S("mon_a")}, {"dword1", N{1000}}, {"pairA0", N{200}},
                                          {"pairB0", N{101}}, {"words0", N{20}}, {"word1", N{80}}, {"byte1", N{30}},
                                          {"flags", S("M")}});
        // Its shape: scale 1.5, height factor 1.2, width factor 0.5 or 0.6,
        // turn speed 7.5 and a display name.
        const TblTool::Row shaped = TblTool::schemaRow(
            "status", {{"name", S("mon_shaped")}, {"text3", S("Shaped One")}, {"dword1", N{100}}, {"param0", 1.5},
                       {"param1", 1.2}, {"param2", 0.6}, {"param4", 7.5}, {"flags", S("M")}});
        const TblTool::Row whole = TblTool::schemaRow(
            "status", {{"name", S("mon_whole")}, {"dword1", N{100}}, {"param0", 1.0}, {"param1", 1.0},
                       {"param2", 1.0}, {"flags", S("M")}});
        // Sizes 3 and 2; the second row keeps its level (flag 0x8000000, 'e').
        const TblTool::Row sized = TblTool::schemaRow(
            "status", {{"name", S("mon_sized")}, {"dword1", N{100}}, {"words2", N{3}}, {"words3", N{2}},
                       {"flags", S("M")}});
        const TblTool::Row fixedLevel = TblTool::schemaRow(
            "status", {{"name", S("mon_fixed")}, {"dword1", N{100}}, {"flags", S("Me")}});
        std::vector<TblTool::Row> rows = {enemy, shaped, whole, sized, fixedLevel};
        // The two rows span levels 10 to 20. rate0 is a percentage added to HP and rates0 one
        // added to strength: at level 20 mon_a's 1000 HP become 2000 and its strength of 200
        // becomes 100.
        rows.push_back(TblTool::schemaRow("status_lv_revise", {{"level", N{10}}, {"rate0", N{0}}}));
        rows.push_back(TblTool::schemaRow("status_lv_revise", {{"level", N{20}}, {"rate0", N{100}}, {"rates0", N{-50}}}));
        writeRows("t_mons", rows);
        m_status = std::make_unique<StatusTable>();
        m_app.getTables().status = m_status.get();
    }
    // m_status is freed with this derived fixture, before the base members go, so the app's
    // pointer is cleared first and cannot dangle.
    void TearDown() override {
        m_app.getTables().status = nullptr;
        AtBarFixture::TearDown();
    }
    const StatusData& row() const { return *m_status->findByName("mon_a"); }
    // The id grows with the number of models, which keeps several enemies in one test apart.
    // baseScale must be set before setupFromRow, because the size values are worked out from it
    // there.
    BattleCharWork* enemy(float baseScale = 1.0f) {
        BattleCharWork* c = fighter(static_cast<std::uint16_t>(2600 + m_models.size()), 10, true, false);
        c->baseScale = baseScale;
        return c;
    }

    std::unique_ptr<StatusTable> m_status;
};

TEST_F(BattleCharSetup, TheSizeScalesEveryValueAsAWholePercentage) {
    ASSERT_NE(m_status->findByName("mon_a"), nullptr);
    BattleCharWork* c = enemy();
    // A size of 1.25 acts as 125 %: 1000 HP give 1250 and a strength of 200 gives 250. The row's
    // 80 EP and break rate of 30 come through unscaled.
    ASSERT_TRUE(c->setupFromRow(row(), 5, 1.25f));
    const BattleCharWork::CharacterStatus& s = c->status;
    EXPECT_EQ(s.maxHp, 1250);
    EXPECT_EQ(s.hp, 1250);
    EXPECT_EQ(s.str, 250);
    EXPECT_EQ(s.def, 126) << "101 x 125 / 100, truncated";
    EXPECT_EQ(s.spd, 25);
    EXPECT_EQ(s.maxEp, 80);
    EXPECT_EQ(s.breakRate, 30);
    EXPECT_EQ(s.maxBreakGauge, 375);
    EXPECT_EQ(s.breakGauge, 375);
    EXPECT_EQ(s.level, 5);
    EXPECT_EQ(c->statusRow.name.c_str(), S("mon_a"));

    // 0.999 is 99 %, not 100 %.
    ASSERT_TRUE(c->setupFromRow(row(), 5, 0.999f));
    // The second setup on the same fighter starts again from the row: 990 is 99 % of 1000, not of
    // the 1250 left by the first.
    EXPECT_EQ(c->status.maxHp, 990);
}

TEST_F(BattleCharSetup, SizeValuesRoundUpOnlyAboveFourTenths) {
    struct Case {
        float baseScale;
        std::int16_t sizeA;
    };
    // 2.4 sits on the limit and stays 2, while 2.41 goes up to 3. The result has no minimum of 1,
    // as 0.3 gives 0. Size B is 0 in the row and stays 0; only size A counts a 0 as 1.
    for (const Case& k : {Case{1.0f, 1}, Case{2.4f, 2}, Case{2.41f, 3}, Case{0.3f, 0}}) {
        BattleCharWork* c = enemy(k.baseScale);
        ASSERT_TRUE(c->setupFromRow(row(), 5, 1.0f));
        EXPECT_EQ(c->status.sizeA, k.sizeA) << "row size 0 counts as 1, times " << k.baseScale;
        EXPECT_EQ(c->status.sizeB, 0);
    }
}

TEST_F(BattleCharSetup, TheRowShapesTheCharacterAndTurnSpeed) {
    BattleCharWork* c = enemy();
    ASSERT_TRUE(c->setupFromRow(*m_status->findByName("mon_shaped"), 5, 2.0f));
    EXPECT_NEAR(c->chara->getHeight(), 1.2f * 1.5f * 2.0f, 1e-5f) << "height factor x scale x size";
    EXPECT_NEAR(c->chara->getCollisionRadius(), 0.6f * 1.5f * 2.0f, 1e-5f);
    EXPECT_STREQ(c->chara->getName(), "Shaped One");
    EXPECT_FLOAT_EQ(c->turnSpeed, 7.5f);
    // The size of 2.0 passed to setupFromRow does not enter here: 1 x 1.5 rounds up to 2, where
    // 1.5 x 2.0 would have given 3. Height and collision radius do include it.
    EXPECT_EQ(c->status.sizeA, 2) << "row size 0 counts as 1, times the scale 1.5";
    EXPECT_FLOAT_EQ(c->statusRow.paramFloat(StatusData::kWidthFactor), 0.6f) << "radius 0.9 truncates to 0, not 2";

    // Scale 1 x width factor 1 is a radius of exactly size A (1): the width
    // factor gives way by a tenth.
    BattleCharWork* w = enemy();
    // The radius is truncated and compared with size A. Here 1 equals 1, so the factor in the
    // fighter's statusRow drops from 1.0 to 0.9 and getRadius follows it.
    ASSERT_TRUE(w->setupFromRow(*m_status->findByName("mon_whole"), 5, 1.0f));
    EXPECT_EQ(w->status.sizeA, 1);
    EXPECT_NEAR(w->statusRow.paramFloat(StatusData::kWidthFactor), 0.9f, 1e-6f);
    EXPECT_NEAR(w->getRadius(), 0.9f, 1e-6f);
}

TEST_F(BattleCharSetup, RowSizesAndTheLevelOffset) {
    BattleCharWork* c = enemy(1.2f);
    ASSERT_TRUE(c->setupFromRow(*m_status->findByName("mon_sized"), 5, 1.0f));
    EXPECT_EQ(c->status.sizeA, 4) << "3 x 1.2 = 3.6";
    EXPECT_EQ(c->status.sizeB, 2) << "2 x 1.2 = 2.4";

    // The game's level offset moves an enemy's level unless its row keeps it;
    // the level asked for stays as its base level.
    m_app.setWork(27, 1);
    const std::int32_t offset = m_app.getLevelOffset();
    // A zero offset would make the moved and the kept fighter look alike, so the test stops here
    // rather than pass without proving anything.
    ASSERT_NE(offset, 0);
    m_app.setMaxLevel(200);
    BattleCharWork* moved = enemy();
    // The last argument asks for the level offset; the one before it, the scaling by level rows,
    // stays off so that only the level moves.
    ASSERT_TRUE(moved->setupFromRow(row(), 5, 1.0f, false, true));
    EXPECT_EQ(moved->status.level, 5 + offset);
    EXPECT_EQ(moved->status.baseLevel, 5);
    BattleCharWork* kept = enemy();
    ASSERT_TRUE(kept->setupFromRow(*m_status->findByName("mon_fixed"), 5, 1.0f, false, true));
    EXPECT_EQ(kept->status.level, 5);
    EXPECT_EQ(kept->status.baseLevel, 5);
    m_app.setWork(27, 0);
}

TEST_F(BattleCharSetup, AMissingRowLeavesTheStatus) {
    BattleCharWork* c = enemy();
    c->status.hp = 77;
    // Only the name is filled in. Handing over a row object is not enough: its name must be found
    // in the status table, or setupFromRow returns false, logs the name and leaves values such as
    // the 77 HP alone.
    StatusData missing;
    (void)missing.name.assign("no_such");
    EXPECT_FALSE(c->setupFromRow(missing, 5, 1.0f));
    EXPECT_EQ(c->status.hp, 77);
    EXPECT_TRUE(logged(1, "t_statusにデータが存在しません。(no_such)\n"));
}

TEST_F(BattleCharSetup, EnemiesScaleBetweenTheLevelRows) {
    struct Case {
        std::uint16_t level;
        std::int32_t hp;
        std::int32_t str;
    };
    // Level 15 lies halfway: HP + 50 %, STR - 25 %; outside the rows unscaled.
    for (const Case& k : {Case{15, 1500, 150}, Case{20, 2000, 100}, Case{10, 1000, 200}, Case{25, 1000, 200}}) {
        BattleCharWork* c = enemy();
        // The fourth argument turns the scaling on. Level 25 lies beyond the last row and gets the
        // plain 1000 HP; the rates of level 20 are not carried on.
        ASSERT_TRUE(c->setupFromRow(row(), k.level, 1.0f, true));
        EXPECT_EQ(c->status.maxHp, k.hp) << k.level;
        EXPECT_EQ(c->status.hp, k.hp) << k.level;
        EXPECT_EQ(c->status.str, k.str) << k.level;
    }
    // Level 15 again, which gave 1500 HP above, so the 1000 here can come only from the flag being
    // off.
    BattleCharWork* unscaled = enemy();
    ASSERT_TRUE(unscaled->setupFromRow(row(), 15, 1.0f, false));
    EXPECT_EQ(unscaled->status.maxHp, 1000) << "without scaling asked for";
}

}  // namespace
