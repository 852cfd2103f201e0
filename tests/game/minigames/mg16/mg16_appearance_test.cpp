// The formation time-line: nothing in the first second, the skip that
// keeps an empty screen from waiting, rows a long frame passes over, and
// cells without an idle enemy of their kind.
#include <gtest/gtest.h>

#include "tests/game/minigames/mg16/mg16_fixture.h"

namespace {

using Mg16Test::N;
using Mg16Test::S;

class Mg16Appearance : public Mg16Test::Mg16Game {
protected:
    void addRows(std::vector<TblTool::Row>& rows) override {
        // Stage 1's first group; lists run in reverse file order.
        rows.push_back(TblTool::schemaRow("MG16Arrange", {{"group", N{0}}, {"interval", N{20}}, {"cell4", S{"b"}}}));
        rows.push_back(TblTool::schemaRow("MG16Arrange", {{"group", N{0}}, {"interval", N{2}}, {"cell1", S{"a"}},
                                                          {"cell7", S{"a4"}}}));
        rows.push_back(TblTool::schemaRow("MG16Arrange", {{"group", N{0}}, {"interval", N{0}}, {"cell0", S{"c"}}}));
    }
    void SetUp() override {
        Mg16Game::SetUp();
        game().course.stage = 1;
        game().startFormation(0);
        ASSERT_NE(game().course.formationGroups[0], nullptr);
        ASSERT_EQ(game().course.formationGroups[0]->count(), 3u);
    }
    // The mark of the group's row with the interval.
    bool cameOn(std::uint16_t interval) {
        const auto& group = *game().course.formationGroups[0];
        for (std::uint32_t r = 0; r < group.count(); ++r) {
            if (group[r]->interval == interval) {
                return game().course.rowDone[0][r] != 0;
            }
        }
        ADD_FAILURE() << "no row at " << interval;
        return false;
    }
    int warnings(const std::string& text) {
        int n = 0;
        for (const std::string& line : m_log.lines()) {
            n += line.find(text) != std::string::npos ? 1 : 0;
        }
        return n;
    }
};

TEST_F(Mg16Appearance, RowsComeOnAtTheirSecondNeverAtZero) {
    float wait = 0.0f;
    EXPECT_TRUE(game().stepTimeline(0.5f, wait));
    EXPECT_TRUE(game().dueCells.empty()) << "nothing in the first second";
    EXPECT_TRUE(game().stepTimeline(0.6f, wait));
    EXPECT_FLOAT_EQ(wait, 1.0f) << "the row at 2 is next";
    EXPECT_TRUE(game().dueCells.empty());
    EXPECT_TRUE(game().stepTimeline(1.0f, wait));
    ASSERT_EQ(game().dueCells.size(), 2u) << "both cells of the row at 2";
    EXPECT_EQ(game().dueCells[0].column, -3);
    EXPECT_EQ(game().dueCells[1].column, 3);
    EXPECT_TRUE(cameOn(2));
    EXPECT_FALSE(cameOn(0)) << "interval 0 is never due";
    EXPECT_FLOAT_EQ(wait, 18.0f);
}

TEST_F(Mg16Appearance, AnEmptyScreenWaitsAtMostFiveSeconds) {
    // A frame over a second passes the row at 2 by.
    game().updateAppearance(0.5f);
    game().updateAppearance(2.6f);
    EXPECT_FALSE(cameOn(2));
    // Second 3: the row at 20 is 17 away, 12 are skipped.
    EXPECT_TRUE(logged(0, "add time: 12.0\n"));
    EXPECT_NEAR(game().course.timelineTime, 15.1f, 1e-4f);
    int frames = 0;
    while (!cameOn(20) && frames < 1000) {
        game().updateAppearance(1.0f / 30.0f);
        ++frames;
    }
    EXPECT_NEAR(frames / 30.0f, 4.9f, 0.05f) << "the row about 5 s later";
    EXPECT_FALSE(cameOn(2)) << "a passed row never comes";
    EXPECT_EQ(warnings("index:1"), 1) << "no 'b' enemy to bring";
    game().updateAppearance(1.0f / 30.0f);
    EXPECT_FALSE(game().course.timelineOn) << "no row left, nobody busy";
}

TEST_F(Mg16Appearance, TheSkipFromTheFirstSecond) {
    restart();
    game().course.stage = 1;
    game().startFormation(0);
    game().course.rowDone[0][1] = 1;  // the row at 2 already came
    game().updateAppearance(1.0f);
    EXPECT_TRUE(logged(0, "add time: 14.0\n")) << "wait 19 at second 1";
}

TEST_F(Mg16Appearance, CellsWithoutAnIdleEnemyOfTheirKindWarn) {
    Mg16::Chr& enemy = character("enemy_a", 4400);
    enemy.charWork->setBaseId(7);
    character("boss_10", 4560);
    game().updateAppearance(1.0f);
    game().updateAppearance(1.0f);
    EXPECT_TRUE(cameOn(2));
    // The last cell to bring it on gives its count to the script's attribute
    // 9; the character keeps its base id for its clips.
    EXPECT_EQ(enemy.charWork->getValue16(1), 4);
    EXPECT_EQ(enemy.charWork->getBaseId(), 7);
    EXPECT_EQ(warnings("同時出現キャラ数が多すぎます（index:0）"), 0) << "4400 is an 'a'";
    EXPECT_EQ(MG16::enemyTypeOf(4400), 0);
    EXPECT_EQ(MG16::enemyTypeOf(4548), 5);
    EXPECT_EQ(MG16::enemyTypeOf(4549), 6);
    EXPECT_EQ(MG16::enemyTypeOf(4560), 6);
    restart();
    game().course.stage = 1;
    game().startFormation(0);
    game().updateAppearance(1.0f);
    game().updateAppearance(1.0f);
    EXPECT_EQ(warnings("同時出現キャラ数が多すぎます（index:0）"), 2) << "no 'a' at all: both cells warn";
}

}  // namespace
