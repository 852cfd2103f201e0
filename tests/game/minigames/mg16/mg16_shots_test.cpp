// The shooter's shots: speed and size by side and difficulty, the pool of
// 768 with its warning, delayed starts, the ten-second end, lobs, homing
// windows and turns.
#include <gtest/gtest.h>

#include "tests/game/minigames/mg16/mg16_combat_fixture.h"

namespace {

using Mg16Test::Mg16Combat;
using Mg16Test::playerRow;
using Zizuz::Math::Vector3;

using Mg16Test::kFrame;

TEST(Mg16ShotSpeed, EnemiesSlowByDifficultyPlayersGoFaster) {
    MG16Shot enemy;
    const struct {
        float speed;
        std::int32_t difficulty;
        float want;
    } cases[] = {{54.0f, 1, 42.0f}, {54.0f, 2, 47.0f}, {54.0f, 3, 51.0f}, {54.0f, 0, 42.0f},
                 {80.0f, 1, 42.0f}, {2.0f, 1, 4.0f},   {0.0f, 1, 0.0f},   {-5.0f, 3, -5.0f}};
    for (const auto& c : cases) {
        enemy.speed = c.speed;
        EXPECT_FLOAT_EQ(MG16::shotSpeed(enemy, c.difficulty), c.want) << c.speed << " at " << c.difficulty;
    }
    MG16Shot player = playerRow(1);
    player.speed = 40.0f;
    EXPECT_FLOAT_EQ(MG16::shotSpeed(player, 1), 47.0f);
    EXPECT_FLOAT_EQ(MG16::shotSpeed(player, 3), 47.0f);
}

TEST_F(Mg16Combat, ShotSizeBySideDifficultyChargeAndAssist) {
    MG16Shot enemy;
    enemy.power = 2.0f;
    const float byDifficulty[] = {2.0f, 1.26f, 1.64f, 1.9f, 2.0f};
    for (std::int32_t d = 0; d <= 4; ++d) {
        game().play.difficulty = d;
        EXPECT_FLOAT_EQ(game().shotSize(nullptr, enemy), byDifficulty[d]) << d;
    }
    enemy.shotFlags = MG16Shot::kAttached;
    EXPECT_FLOAT_EQ(game().shotSize(nullptr, enemy), 2.0f) << "attached: no difficulty";

    MG16Shot player = playerRow(1);
    player.power = 2.0f;
    game().play.compositionValues[17] = 1.5f;
    Mg16::Shot charged;
    charged.powerScale = 2.0f;
    EXPECT_FLOAT_EQ(game().shotSize(nullptr, player), 3.0f);
    EXPECT_FLOAT_EQ(game().shotSize(&charged, player), 6.0f);
    // Assist 1 running from slot 0 with a row of 0.5.
    Mg16::UIMgr& hud = *game().uiMgr;
    hud.assistSlots[0].row = game().dataTable->findAssist(5);
    ASSERT_NE(hud.assistSlots[0].row, nullptr);
    hud.runningAssistSlot = 0;
    game().play.lastAssistResult = 3;
    game().play.assistEffectRow = 1;
    EXPECT_FLOAT_EQ(game().shotSize(nullptr, player), 3.0f * 0.5f * 1.45f);
    player.shotFlags |= MG16Shot::kSpecial;
    EXPECT_FLOAT_EQ(game().shotSize(nullptr, player), 3.0f) << "special rows keep their size";
    player.shotFlags &= ~MG16Shot::kSpecial;
    hud.runningAssistSlot = 1;
    EXPECT_FLOAT_EQ(game().shotSize(nullptr, player), 3.0f) << "a slot without a row applies nothing";
}

TEST_F(Mg16Combat, ThePoolHolds768AndWarnsOnceForTheNext) {
    Mg16::Chr& enemy = enemyAt(Vector3(0, 0, 30));
    for (int n = 0; n < 769; ++n) {
        game().fireShot(enemy, 0, Vector3(0, 0, 0), 0.0f, 0.0f, 0.0f, 0.0f, 0.0f);
    }
    int active = 0;
    for (std::uint32_t n = 0; n < MG16::kShotCount; ++n) {
        active += game().shots[n].active ? 1 : 0;
    }
    EXPECT_EQ(active, 768);
    int warnings = 0;
    for (const std::string& line : m_log.lines()) {
        warnings += line == "shot aki nai\n" ? 1 : 0;
    }
    EXPECT_EQ(warnings, 1);
    EXPECT_TRUE(logged(1, "shot aki nai\n"));
    // An index past the rows fires nothing and keeps the record free.
    game().endShot(game().shots[5], 1, false, false);
    game().fireShot(enemy, 7, Vector3(0, 0, 0), 0.0f, 0.0f, 0.0f, 0.0f, 0.0f);
    EXPECT_TRUE(game().shots[5].isFree());
}

TEST_F(Mg16Combat, ADelayedShotKeepsItsSlotThenStartsWhereItWasFired) {
    Mg16::Chr& enemy = enemyAt(Vector3(1, 2, 30));
    game().fireShot(enemy, 0, Vector3(0, 0, 0), 0.5f, 0.0f, 0.0f, 0.0f, 0.0f);
    Mg16::Shot& s = game().shots[0];
    EXPECT_FALSE(s.active);
    EXPECT_FALSE(s.isFree()) << "the delay keeps the slot";
    game().fireShot(enemy, 0, Vector3(0, 0, 0), 0.0f, 0.0f, 0.0f, 0.0f, 0.0f);
    EXPECT_TRUE(game().shots[1].active) << "the next shot takes the next record";
    for (int n = 0; n < 14; ++n) {
        game().moveShots(kFrame);
    }
    EXPECT_FALSE(s.active) << "0.47 s";
    EXPECT_FLOAT_EQ(s.position.getZ(), 30.0f);
    game().moveShots(kFrame);
    game().moveShots(kFrame);
    EXPECT_TRUE(s.active);
    EXPECT_FLOAT_EQ(s.origin.getX(), 1.0f);
    EXPECT_LT(s.position.getZ(), 30.0f) << "flying toward the player";
}

TEST_F(Mg16Combat, ShotsEndAtTenSecondsOrTheirLifetime) {
    Mg16::Chr& enemy = enemyAt(Vector3(0, 0, 30));
    game().fireShot(enemy, 1, Vector3(0, 0, 0), 0.0f, 0.0f, 0.0f, 0.0f, 0.0f);
    Mg16::Shot& s = game().shots[0];
    ASSERT_TRUE(s.active);
    ASSERT_EQ(s.row->lifetime, 0.0f);
    for (int n = 0; n < 299; ++n) {
        game().moveShots(kFrame);
    }
    EXPECT_TRUE(s.active) << "9.97 s";
    game().moveShots(kFrame);
    game().moveShots(kFrame);
    EXPECT_FALSE(s.active);
    EXPECT_TRUE(s.spent);
    EXPECT_EQ(s.owner, nullptr);
}

TEST_F(Mg16Combat, ALobFallsNoFasterThanTwiceItsSpeed) {
    Mg16::Chr& enemy = enemyAt(Vector3(0, 0, 30));
    game().fireShot(enemy, 1, Vector3(0, 0, 0), 0.0f, 0.5f, 1.0f, 0.0f, 0.0f);
    Mg16::Shot& s = game().shots[0];
    const float speed = MG16::shotSpeed(*s.row, 1);
    EXPECT_FLOAT_EQ(s.velocity.getY(), speed * 1.5f);
    EXPECT_FLOAT_EQ(s.windowStart, 40.0f) << "gravity";
    float lowest = s.velocity.getY();
    for (int n = 0; n < 120; ++n) {
        game().moveShots(kFrame);
        lowest = std::min(lowest, s.velocity.getY());
    }
    EXPECT_FLOAT_EQ(lowest, -2.0f * speed);
}

TEST_F(Mg16Combat, HomingWindowsAndTurns) {
    armedParty();
    MG16Shot row = playerRow(1, MG16Shot::kHoming);
    Mg16::Chr& owner = *game().play.player();
    // No enemy: the shot turns to +z.
    Mg16::Shot& lone = flying(0, owner, row, Vector3(0, 0, 0), Vector3(30, 0, 0));
    lone.windowStart = 512.0f;
    lone.windowEnd = 512.0f;
    lone.turnRate = 30.0f;
    game().moveShots(kFrame);
    EXPECT_NEAR(lone.velocity.getX(), 0.0f, 1e-4f);
    EXPECT_NEAR(lone.velocity.getZ(), MG16::shotSpeed(row, 1), 1e-3f);
    // A closed window keeps its course.
    Mg16::Shot& outside = flying(1, owner, row, Vector3(0, 0, 0), Vector3(30, 0, 0));
    outside.windowStart = 5.0f;
    outside.windowEnd = 512.0f;
    outside.turnRate = 30.0f;
    game().moveShots(kFrame);
    EXPECT_FLOAT_EQ(outside.velocity.getX(), 30.0f) << "z 0 is not above 5";
    game().endShot(lone, 1, false, false);
    game().endShot(outside, 1, false, false);

    // An enemy ahead is turned to; once passed, the shot flies on straight.
    Mg16::Chr& enemy = enemyAt(Vector3(4, 0, 10));
    Mg16::Shot& s = flying(2, owner, row, Vector3(0, 0, 0), Vector3(0, 0, 30));
    s.windowStart = s.windowEnd = 512.0f;
    s.turnRate = 3.0f;
    game().moveShots(kFrame);
    EXPECT_GT(s.velocity.getX(), 0.0f) << "toward the enemy";
    s.position = s.previousPosition = Vector3(0, 0, 12);
    s.velocity = Vector3(0, 0, 30);
    game().moveShots(kFrame);
    EXPECT_FLOAT_EQ(s.velocity.getX(), 0.0f) << "past it: no turn";
    (void)enemy;
}

}  // namespace
