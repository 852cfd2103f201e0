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

// Speeds of zero or below pass through unchanged, and a small positive one is held at 4: 2 at
// difficulty 1 gives 4, not a negative speed. Difficulty 0 acts as 1 here.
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
    // 40 * 1.175 = 47 at difficulty 1 and 3 alike; the player's side ignores the difficulty.
    EXPECT_FLOAT_EQ(MG16::shotSpeed(player, 1), 47.0f);
    EXPECT_FLOAT_EQ(MG16::shotSpeed(player, 3), 47.0f);
}

TEST_F(Mg16Combat, ShotSizeBySideDifficultyChargeAndAssist) {
    MG16Shot enemy;
    enemy.power = 2.0f;
    // The factors are 0.63, 0.82 and 0.95 for difficulties 1 to 3. Outside that range the row's
    // power stays as it is, so 0 does not act as 1 here, unlike in shotSpeed.
    const float byDifficulty[] = {2.0f, 1.26f, 1.64f, 1.9f, 2.0f};
    for (std::int32_t d = 0; d <= 4; ++d) {
        game().play.difficulty = d;
        EXPECT_FLOAT_EQ(game().shotSize(nullptr, enemy), byDifficulty[d]) << d;
    }
    enemy.shotFlags = MG16Shot::kAttached;
    EXPECT_FLOAT_EQ(game().shotSize(nullptr, enemy), 2.0f) << "attached: no difficulty";

    MG16Shot player = playerRow(1);
    player.power = 2.0f;
    // Entry 17 of the composition scales the player's size: 2 * 1.5 = 3. The shot's own powerScale
    // multiplies on top, 3 * 2 = 6, and a null shot leaves that step out.
    game().play.compositionValues[17] = 1.5f;
    Mg16::Shot charged;
    charged.powerScale = 2.0f;
    EXPECT_FLOAT_EQ(game().shotSize(nullptr, player), 3.0f);
    EXPECT_FLOAT_EQ(game().shotSize(&charged, player), 6.0f);
    // Assist 1 running from slot 0 with a row of 0.5.
    Mg16::UIMgr& hud = *game().uiMgr;
    hud.assistSlots[0]->assistRow = game().dataTable->findAssist(5);
    // Without the row the next checks would have no factor to apply, so the test ends here if the
    // table lacks it.
    ASSERT_NE(hud.assistSlots[0]->assistRow, nullptr);
    hud.runningAssistSlot = 0;
    game().play.lastAssistResult = 3;
    game().play.assistEffectRow = 1;
    // 3 * 0.5 * 1.45 = 2.175: the assist row's 0.5 and a further 1.45 both apply while the assist
    // runs.
    EXPECT_FLOAT_EQ(game().shotSize(nullptr, player), 3.0f * 0.5f * 1.45f);
    player.shotFlags |= MG16Shot::kSpecial;
    EXPECT_FLOAT_EQ(game().shotSize(nullptr, player), 3.0f) << "special rows keep their size";
    // The flag is taken off again so that the last check differs from the assisted one by its slot
    // alone.
    player.shotFlags &= ~MG16Shot::kSpecial;
    hud.runningAssistSlot = 1;
    EXPECT_FLOAT_EQ(game().shotSize(nullptr, player), 3.0f) << "a slot without a row applies nothing";
}

TEST_F(Mg16Combat, ThePoolHolds768AndWarnsOnceForTheNext) {
    Mg16::Chr& enemy = enemyAt(Vector3(0, 0, 30));
    // One call more than the pool has records, so the last is the one that finds none.
    for (int n = 0; n < 769; ++n) {
        game().fireShot(enemy, 0, Vector3(0, 0, 0), 0.0f, 0.0f, 0.0f, 0.0f, 0.0f);
    }
    int active = 0;
    // The count goes by active and not by isFree, as a delayed shot is neither active nor free.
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
    // The first float is the delay in seconds.
    game().fireShot(enemy, 0, Vector3(0, 0, 0), 0.5f, 0.0f, 0.0f, 0.0f, 0.0f);
    Mg16::Shot& s = game().shots[0];
    EXPECT_FALSE(s.active);
    EXPECT_FALSE(s.isFree()) << "the delay keeps the slot";
    // Fired while record 0 waits, this shot shows that the search goes by isFree; a search by
    // active alone would hand out record 0 again and lose the waiting shot.
    game().fireShot(enemy, 0, Vector3(0, 0, 0), 0.0f, 0.0f, 0.0f, 0.0f, 0.0f);
    EXPECT_TRUE(game().shots[1].active) << "the next shot takes the next record";
    // 14 frames are 14 / 30 = 0.47 s. The two steps after the loop reach 16 / 30 = 0.53 s, clear
    // of any rounding in a sum of fifteen frames that should come to 0.5.
    for (int n = 0; n < 14; ++n) {
        game().moveShots(kFrame);
    }
    EXPECT_FALSE(s.active) << "0.47 s";
    EXPECT_FLOAT_EQ(s.position.getZ(), 30.0f);
    game().moveShots(kFrame);
    game().moveShots(kFrame);
    EXPECT_TRUE(s.active);
    // The origin is the enemy's place, while the z below 30 shows that the shot has already moved
    // on from it.
    EXPECT_FLOAT_EQ(s.origin.getX(), 1.0f);
    EXPECT_LT(s.position.getZ(), 30.0f) << "flying toward the player";
}

TEST_F(Mg16Combat, ShotsEndAtTenSecondsOrTheirLifetime) {
    Mg16::Chr& enemy = enemyAt(Vector3(0, 0, 30));
    game().fireShot(enemy, 1, Vector3(0, 0, 0), 0.0f, 0.0f, 0.0f, 0.0f, 0.0f);
    Mg16::Shot& s = game().shots[0];
    ASSERT_TRUE(s.active);
    // A lifetime of 0 leaves the ten-second end as the only time limit, so the test needs a row
    // that has none of its own.
    ASSERT_EQ(s.row->lifetime, 0.0f);
    // 299 frames are 9.97 s and the two after the loop make 10.03 s, one on each side of the
    // limit.
    for (int n = 0; n < 299; ++n) {
        game().moveShots(kFrame);
    }
    EXPECT_TRUE(s.active) << "9.97 s";
    game().moveShots(kFrame);
    game().moveShots(kFrame);
    EXPECT_FALSE(s.active);
    // Ending a shot marks it spent and drops its owner as well as clearing active.
    EXPECT_TRUE(s.spent);
    EXPECT_EQ(s.owner, nullptr);
}

TEST_F(Mg16Combat, ALobFallsNoFasterThanTwiceItsSpeed) {
    Mg16::Chr& enemy = enemyAt(Vector3(0, 0, 30));
    game().fireShot(enemy, 1, Vector3(0, 0, 0), 0.0f, 0.5f, 1.0f, 0.0f, 0.0f);
    Mg16::Shot& s = game().shots[0];
    const float speed = MG16::shotSpeed(*s.row, 1);
    EXPECT_FLOAT_EQ(s.velocity.getY(), speed * 1.5f);
    // A lob has no homing window, so windowStart carries its pull instead; code that reads the
    // field must know which sort of shot it holds.
    EXPECT_FLOAT_EQ(s.windowStart, 40.0f) << "gravity";
    float lowest = s.velocity.getY();
    // Four seconds leave room to reach the limit: at a speed of 42 the fall runs from 63 to -84,
    // which a pull of 40 covers in 147 / 40 = 3.7 s. The lowest value is kept at each step, so an
    // overshoot on any frame would show.
    for (int n = 0; n < 120; ++n) {
        game().moveShots(kFrame);
        lowest = std::min(lowest, s.velocity.getY());
    }
    EXPECT_FLOAT_EQ(lowest, -2.0f * speed);
}

TEST_F(Mg16Combat, HomingWindowsAndTurns) {
    armedParty();
    // The row is a local that the flying shots are set up with, so it is declared before them and
    // lives through the whole test.
    MG16Shot row = playerRow(1, MG16Shot::kHoming);
    Mg16::Chr& owner = *game().play.player();
    // No enemy: the shot turns to +z.
    Mg16::Shot& lone = flying(0, owner, row, Vector3(0, 0, 0), Vector3(30, 0, 0));
    lone.windowStart = 512.0f;
    lone.windowEnd = 512.0f;
    // 30 * 1/30 = 1, a whole turn in a single frame, so the velocity ends exactly along +z. Its
    // length also becomes the row's shot speed and not the 30 it was launched with.
    lone.turnRate = 30.0f;
    game().moveShots(kFrame);
    EXPECT_NEAR(lone.velocity.getX(), 0.0f, 1e-4f);
    EXPECT_NEAR(lone.velocity.getZ(), MG16::shotSpeed(row, 1), 1e-3f);
    // A closed window keeps its course.
    Mg16::Shot& outside = flying(1, owner, row, Vector3(0, 0, 0), Vector3(30, 0, 0));
    // The window is measured on the shot's z. At 0 this one has not reached the start at 5, so
    // even the full turn rate does nothing.
    outside.windowStart = 5.0f;
    outside.windowEnd = 512.0f;
    outside.turnRate = 30.0f;
    game().moveShots(kFrame);
    EXPECT_FLOAT_EQ(outside.velocity.getX(), 30.0f) << "z 0 is not above 5";
    // Both are ended so that the last part moves only the shot it looks at.
    game().endShot(lone, 1, false, false);
    game().endShot(outside, 1, false, false);

    // An enemy ahead is turned to; once passed, the shot flies on straight.
    Mg16::Chr& enemy = enemyAt(Vector3(4, 0, 10));
    Mg16::Shot& s = flying(2, owner, row, Vector3(0, 0, 0), Vector3(0, 0, 30));
    s.windowStart = s.windowEnd = 512.0f;
    // 3 / 30 = 0.1 of a turn each frame, so the check can ask only for a lean toward the enemy's
    // side.
    s.turnRate = 3.0f;
    game().moveShots(kFrame);
    EXPECT_GT(s.velocity.getX(), 0.0f) << "toward the enemy";
    // z 12 lies beyond the enemy at 10. The previous place moves along with it, so the shot does
    // not seem to have just crossed the enemy.
    s.position = s.previousPosition = Vector3(0, 0, 12);
    s.velocity = Vector3(0, 0, 30);
    game().moveShots(kFrame);
    EXPECT_FLOAT_EQ(s.velocity.getX(), 0.0f) << "past it: no turn";
    (void)enemy;
}

}  // namespace

namespace {

// Builds a row by hand, with the side and kind chosen by the flags alone. Shots keep a pointer to
// their row, so a caller must hold the returned value in a local that outlives the volley.
MG16Shot playerShotRow(std::uint32_t flags, float power) {
    MG16Shot row;
    row.shotFlags = flags;
    row.damage = 10;
    row.speed = 40.0f;
    row.power = power;
    row.hitRadius = 0.5f;
    row.fireSeId = 0xFFFF;
    row.used = true;
    return row;
}

}  // namespace

TEST_F(Mg16Combat, APlayerVolleyFiresItsNormalOrChargeRowsStraightAhead) {
    armedParty();
    Mg16::Chr& player = *game().play.player();
    // The charge growth checked further down is character 1's, so another character would fail
    // there for the wrong reason.
    ASSERT_EQ(player.chara->charaId, 1);
    player.position = Vector3(1, 2, 0);
    const MG16Shot normal = playerShotRow(0x1 | MG16Shot::kGrouped, 1.0f);
    const MG16Shot second = playerShotRow(0x1 | MG16Shot::kGrouped, 2.0f);
    const MG16Shot special = playerShotRow(0x1 | MG16Shot::kSpecial, 1.0f);
    const MG16Shot charge = playerShotRow(0x1 | MG16Shot::kCharge, 1.0f);
    (void)player.shots.reset();
    // Special and charge rows sit between the two normal ones, so the volley has to skip over them
    // and still keep the list's order.
    for (const MG16Shot* row : {&normal, &special, &charge, &second}) {
        (void)player.shots.pushBack(row);
    }
    game().play.compositionValues[18] = 0.5f;
    game().firePlayerShots(false, 0.0f);
    std::vector<const Mg16::Shot*> fired;
    for (std::uint32_t n = 0; n < MG16::kShotCount; ++n) {
        if (game().shots[n].active) {
            fired.push_back(&game().shots[n]);
        }
    }
    ASSERT_EQ(fired.size(), 2u) << "special and charge rows stay out of a normal volley";
    EXPECT_EQ(fired[0]->row, &normal);
    EXPECT_EQ(fired[1]->row, &second);
    for (const Mg16::Shot* s : fired) {
        EXPECT_EQ(s->owner, &player);
        EXPECT_FLOAT_EQ(s->origin.getX(), 1.0f) << "no start node: the character's place";
        // 40 * 1.175 * 0.5 = 23.5: the player's speed factor, then entry 18 of the composition.
        EXPECT_FLOAT_EQ(s->velocity.getZ(), 40.0f * 1.175f * 0.5f) << "straight ahead, the composition's speed";
        EXPECT_FLOAT_EQ(s->powerScale, 1.0f);
        EXPECT_EQ(s->target, nullptr);
        // Each grouped shot lists the whole volley, itself included, in firing order. The first
        // shot can know of the second only once every row has been fired.
        ASSERT_EQ(s->group.count(), 2u) << "grouped rows know the whole volley";
        EXPECT_EQ(s->group[0], fired[0]);
        EXPECT_EQ(s->group[1], fired[1]);
    }
    EXPECT_GT(player.recoil.current, 0.0f) << "each row pushes back";

    // A partial charge grows the volley by 1.8 for character 1; a charged
    // volley fires only its charge rows and holds the input.
    game().clearShots();
    game().firePlayerShots(false, 0.5f);
    // 1 + 0.5 * 1.8 = 1.9.
    EXPECT_FLOAT_EQ(game().shots[0].powerScale, 1.9f);
    // With the pool emptied, the next volley begins at record 0 again, which the checks below read
    // directly.
    game().clearShots();
    static_cast<Mg16::ChrPlayer&>(player).chargeFullTime = 2.5f;
    game().firePlayerShots(true, 0.0f);
    EXPECT_EQ(game().shots[0].row, &charge);
    // The list holds one charge row, so a second active record would mean that a normal or special
    // row had slipped in.
    EXPECT_FALSE(game().shots[1].active);
    // Inputs 0 and 2 are held back for the same time; input 1 stays usable.
    EXPECT_FLOAT_EQ(game().inputDelay[0], 0.75f);
    EXPECT_FLOAT_EQ(game().inputDelay[2], 0.75f);
    EXPECT_FLOAT_EQ(game().inputDelay[1], 0.0f);
}

TEST_F(Mg16Combat, APlayerVolleyCurvesTowardTheLockAndStopsOnAFullPool) {
    armedParty();
    Mg16::Chr& player = *game().play.player();
    Mg16::Chr& enemy = enemyAt(Vector3(0, 0, 30));
    const MG16Shot normal = playerShotRow(0x1, 1.0f);
    (void)player.shots.reset();
    (void)player.shots.pushBack(&normal);
    (void)player.shots.pushBack(&normal);
    Mg16::LockOn& lock = game().lockOn;
    lock.locked = true;
    lock.target = &enemy;
    // The sweep's centre and the target's centre differ on purpose: the path's middle at z 7 is 28
    // / 4, where the target's 30 would give 7.5.
    lock.sweepCentre = Vector3(0, 0, 28);
    lock.targetCentre = Vector3(0, 1, 30);
    game().firePlayerShots(false, 0.0f);
    const Mg16::Shot& s = game().shots[0];
    EXPECT_EQ(s.target, &enemy);
    EXPECT_TRUE(s.isPathShot());
    EXPECT_FLOAT_EQ(s.pathMid.getZ(), 7.0f) << "a quarter of the way to the sweep's centre";
    // The path parameter does not start at 0 but where the curve is about 0.1 from its beginning,
    // hence the wide tolerance.
    EXPECT_NEAR(s.path.evaluate(s.pathParam, false).getZ(), 0.1f, 0.01f) << "starts a tenth ahead";
    EXPECT_GT(s.pathParam, 0.0f);
    // All but one record taken: the second row finds none and the volley stops.
    lock.locked = false;
    game().clearShots();
    // Clearing comes before this loop, which then leaves record 0 as the only free one. The first
    // row takes it and the second meets a full pool.
    for (std::uint32_t n = 1; n < MG16::kShotCount; ++n) {
        game().shots[n].active = true;
    }
    // Dropping earlier lines makes the count below cover this volley alone.
    m_log.clear();
    game().firePlayerShots(false, 0.0f);
    EXPECT_TRUE(game().shots[0].active);
    int warnings = 0;
    for (const std::string& line : m_log.lines()) {
        warnings += line == "shot aki nai\n" ? 1 : 0;
    }
    EXPECT_EQ(warnings, 1);
}
