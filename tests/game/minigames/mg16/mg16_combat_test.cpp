// The shooter's combat: the swept-sphere test, which character a shot hits,
// invincibility and the assist that hides the player, the damage formula
// by side and difficulty, the hit stop, the score's limit and the death
// pass that brings the next party member forward.
#include <gtest/gtest.h>

#include "tests/game/minigames/mg16/mg16_combat_fixture.h"

namespace {

using Mg16Test::Mg16Combat;
using Mg16Test::playerRow;
using Zizuz::Math::Vector3;

using Mg16Test::kFrame;

// Arguments go centre, radius, motion for each sphere, and t is the fraction of the motion at
// first contact. Touching is not a hit: a distance of 1.5 with radii 1 and 0.5 misses. Only
// relative motion counts, so two spheres moving alike never close their gap, and a contact that
// lies in the past is refused.
TEST(Mg16Sweep, OverlapTouchPassAndRest) {
    const Vector3 still(0, 0, 0);
    const struct {
        const char* what;
        Vector3 a, ma, b, mb;
        float ra, rb;
        bool hit;
        float t;
    } cases[] = {
        {"overlapping at rest", Vector3(0, 0, 0), still, Vector3(1, 0, 0), still, 1.0f, 0.5f, true, 0.0f},
        {"exact touch", Vector3(0, 0, 0), Vector3(0, 1, 0), Vector3(1.5f, 0, 0), Vector3(0, 1, 0), 1.0f, 0.5f,
         false, 0.0f},
        {"touch at rest", Vector3(0, 0, 0), still, Vector3(2, 0, 0), still, 1.0f, 1.0f, false, 0.0f},
        {"passes through in one frame", Vector3(0, 0, -20), Vector3(0, 0, 40), Vector3(0, 0, 0), still, 0.25f,
         1.0f, true, (20.0f - 1.25f) / 40.0f},
        {"stops short", Vector3(0, 0, -20), Vector3(0, 0, 10), Vector3(0, 0, 0), still, 0.25f, 1.0f, false, 0.0f},
        {"moving together", Vector3(0, 0, 0), Vector3(5, 0, 0), Vector3(3, 0, 0), Vector3(5, 0, 0), 1.0f, 1.0f,
         false, 0.0f},
        {"already behind", Vector3(0, 0, 5), Vector3(0, 0, 10), Vector3(0, 0, 0), still, 0.25f, 1.0f, false, 0.0f},
        {"misses sideways", Vector3(3, 0, -20), Vector3(0, 0, 40), Vector3(0, 0, 0), still, 0.25f, 1.0f, false,
         0.0f},
    };
    for (const auto& c : cases) {
        Mg16::HitResult r;
        EXPECT_EQ(Mg16::sweepSpheres(c.a, c.ra, c.ma, c.b, c.rb, c.mb, r), c.hit) << c.what;
        if (c.hit) {
            // For the pass, the centres start 20 apart and touch at 1.25, so t = 18.75 / 40 =
            // 0.46875. An overlap at the start gives 0.
            EXPECT_NEAR(r.t, c.t, 1e-5f) << c.what;
        }
    }
    // Overlapping: the contact is the smaller sphere's centre.
    Mg16::HitResult r;
    ASSERT_TRUE(Mg16::sweepSpheres(Vector3(0, 0, 0), 2.0f, still, Vector3(1, 0, 0), 0.5f, still, r));
    EXPECT_FLOAT_EQ(r.contactPoint.getX(), 1.0f);
    // The same places with the radii swapped move the contact to the other centre, so size decides
    // and not argument order.
    ASSERT_TRUE(Mg16::sweepSpheres(Vector3(0, 0, 0), 0.5f, still, Vector3(1, 0, 0), 2.0f, still, r));
    EXPECT_FLOAT_EQ(r.contactPoint.getX(), 0.0f);
    // A pass: the contact lies between the centres at the radius fraction.
    ASSERT_TRUE(Mg16::sweepSpheres(Vector3(0, 0, -20), 0.25f, Vector3(0, 0, 40), Vector3(0, 0, 0), 1.0f, still, r));
    // -20 + 0.46875 x 40 = -1.25, where the first sphere stands at contact.
    EXPECT_NEAR(r.firstCentre.getZ(), -1.25f, 1e-4f);
    // The contact is 0.25 / 1.25 of the way from the first centre to the second: -1.25 + 0.25 =
    // -1, on the surface of the larger sphere.
    EXPECT_NEAR(r.contactPoint.getZ(), -1.0f, 1e-4f);
}

TEST_F(Mg16Combat, ANormalShotHitsTheLaterEnemyAPiercingOneBothOnce) {
    armedParty();
    // List order is not depth order: the far enemy comes first.
    Mg16::Chr& far = enemyAt(Vector3(0, 0, 12));
    Mg16::Chr& near = enemyAt(Vector3(0, 0, 10));
    // This update passes no time and runs before a shot exists, so the hit spheres are at their
    // characters when the first shot is swept.
    settle();
    // Each shot is swept from where it now is along its last frame's
    // motion: from z 5 to 15 here, across both enemies.
    const MG16Shot normal = playerRow(10);
    // The record keeps a pointer to the row, so the row must outlive the flight. 300 units a
    // second over 1/30 s is 10 units a frame.
    flying(0, *game().play.player(), normal, Vector3(0, 0, -5), Vector3(0, 0, 300));
    game().updateCombat(kFrame);
    EXPECT_EQ(far.hp, 1000) << "touched first in the list, then replaced";
    EXPECT_GE(1000 - near.hp, 21);
    EXPECT_LE(1000 - near.hp, 23) << "10 x 2.2 with a spread of 8 %";
    // Spent and free are different states: a spent shot stays in its slot while it fades.
    EXPECT_TRUE(game().shots[0].spent);
    EXPECT_GT(game().shots[0].fade.current, 0.0f) << "it fades";

    // Both enemies are refilled so that the first shot's damage does not count below. The piercing
    // shot takes slot 1 because slot 0 is still fading.
    near.hp = far.hp = 1000;
    const MG16Shot piercing = playerRow(10, MG16Shot::kPiercing);
    flying(1, *game().play.player(), piercing, Vector3(0, 0, -5), Vector3(0, 0, 300));
    game().updateCombat(kFrame);
    EXPECT_GE(1000 - far.hp, 21);
    EXPECT_LE(1000 - far.hp, 23);
    EXPECT_GE(1000 - near.hp, 21);
    EXPECT_LE(1000 - near.hp, 23) << "once each";
    // Spent: it hits nothing more while it fades.
    const std::int32_t left = far.hp;
    game().updateCombat(kFrame);
    EXPECT_EQ(far.hp, left);
}

TEST_F(Mg16Combat, ShotsHitOnlyTheOtherSideAndNotTheHiddenOrInvincible) {
    armedParty();
    Mg16::Chr& enemy = enemyAt(Vector3(0, 0, 10));
    settle();
    // An enemy's own kind of shot passes other enemies.
    // It crosses the enemy and stops short of the player.
    Mg16::Shot& stray = flying(0, enemy, *enemy.shots[0], Vector3(0, 0, 20), Vector3(0, 0, -150));
    // The shot moves from z 20 to 15 and is swept on to 10, which reaches the enemy's sphere,
    // while the player at z 0 stays out of reach.
    game().updateCombat(kFrame);
    EXPECT_EQ(enemy.hp, 1000);
    EXPECT_FALSE(stray.spent);
    // Ended by hand, or it would fly on to the player in the updates below.
    game().endShot(stray, 1, false, false);

    enemy.flags |= Mg16::Chr::kShielded;
    ASSERT_TRUE(enemy.isInvincible());
    const MG16Shot row = playerRow(10);
    Mg16::Shot& s = flying(1, *game().play.player(), row, Vector3(0, 0, -5), Vector3(0, 0, 300));
    game().updateCombat(kFrame);
    EXPECT_EQ(enemy.hp, 1000) << "invincible: no damage";
    // An invincible target still uses the shot up, unlike a target off stage, which the shot
    // passes through.
    EXPECT_TRUE(s.spent);
    EXPECT_GT(s.fade.current, 0.0f);
    // The shield is taken off so that being off stage is the sole reason for the next miss.
    enemy.flags &= ~Mg16::Chr::kShielded;

    enemy.onStage = 0;
    Mg16::Shot& off = flying(2, *game().play.player(), row, Vector3(0, 0, -5), Vector3(0, 0, 300));
    game().updateCombat(kFrame);
    EXPECT_FALSE(off.spent) << "an enemy off stage is not hit";
    // The unspent shot would otherwise carry on into the next case, where the enemy is back on
    // stage.
    game().endShot(off, 1, false, false);

    // Assist 0 running: the player is not hit.
    Mg16::Chr& player = *game().play.player();
    enemy.onStage = 1;
    game().play.lastAssistResult = 3;
    game().play.assistEffectRow = 0;
    // One frame brings the shot to z 5 and its sweep runs to -5, straight through the player, so
    // only the assist can explain the miss.
    Mg16::Shot& at = flying(3, enemy, *enemy.shots[0], Vector3(0, 0, 15), Vector3(0, 0, -300));
    game().updateCombat(kFrame);
    EXPECT_EQ(player.hp, player.maxHp);
    // The assist makes the shot pass; it is not absorbed as it is by a shielded enemy.
    EXPECT_FALSE(at.spent);
}

TEST_F(Mg16Combat, DamageOnAnEnemyFollowsTheDifficultyAndTheSpread) {
    Mg16::Chr& enemy = enemyAt(Vector3(0, 0, 10));
    Mg16::Chr& boss = armed("boss_10", 4560, Vector3(0, 0, 20));
    boss.maxHp = boss.hp = 5000;
    boss.setOnStage(true);
    const struct {
        Mg16::Chr* target;
        std::int32_t difficulty;
        std::int32_t amount;
        float factor;
    } cases[] = {{&enemy, 1, 100, 2.2f}, {&enemy, 2, 100, 1.8f}, {&enemy, 3, 100, 1.35f}, {&enemy, 0, 100, 1.0f},
                 {&boss, 1, 100, 1.5f},  {&boss, 2, 100, 1.35f}, {&boss, 3, 100, 1.15f}};
    for (const auto& c : cases) {
        game().play.difficulty = c.difficulty;
        // Every case starts from full hit points, since the loss is measured against maxHp.
        c.target->hp = c.target->maxHp;
        // The counter is set twice: once to learn the number that the spread will use, then again
        // so that applyDamage draws the same one. This depends on the spread being the first draw
        // inside applyDamage.
        setRandomCounter(777);
        const float s = randomFloatRange(-1.0f, 1.0f);
        setRandomCounter(777);
        game().applyDamage(c.amount, kFrame, *c.target, Mg16::HitResult());
        const auto base = static_cast<std::int32_t>(static_cast<float>(c.amount) * c.factor);
        // The spread is 8 % of the amount before the difficulty factor, and both parts are cut to
        // integers separately. For 100 at difficulty 1 that is 220 plus or minus at most 8, not 8
        // % of 220.
        const auto spread = static_cast<std::int32_t>(s * static_cast<float>(c.amount) * 0.08f);
        EXPECT_EQ(c.target->maxHp - c.target->hp, base + spread) << c.factor;
    }
    // Rows with points score the hit points lost.
    game().play.difficulty = 1;
    enemy.hp = 1000;
    // The hits in the loop scored too, so the score restarts at zero here.
    game().play.score = 0;
    setRandomCounter(777);
    const float s = randomFloatRange(-1.0f, 1.0f);
    setRandomCounter(777);
    game().applyDamage(100, kFrame, enemy, Mg16::HitResult());
    EXPECT_EQ(1000 - enemy.hp, 220 + static_cast<std::int32_t>(s * 8.0f));
    EXPECT_EQ(game().play.score, 1000 - enemy.hp);
    EXPECT_GT(enemy.pushBack.current, 0.0f) << "knocked back";
}

TEST_F(Mg16Combat, AnEnemyShotOnThePlayerHitStopAndInvulnerability) {
    armedParty();
    Mg16::Chr& enemy = enemyAt(Vector3(0, 0, 10));
    Mg16::Chr& player = *game().play.player();
    settle();
    game().play.difficulty = 2;
    MG16Shot row;
    row.shotFlags = 0x10;
    row.damage = 100;
    row.power = 1.2f;
    row.hitRadius = 0.5f;
    row.used = true;
    setRandomCounter(99);
    const float s = randomFloatRange(-1.0f, 1.0f);
    setRandomCounter(99);
    flying(0, enemy, row, Vector3(0, 0, 15), Vector3(0, 0, -300));
    game().updateCombat(kFrame);
    const std::int32_t lost = player.maxHp - player.hp;
    // 100 x 0.492 x 1.2 = 59.04, cut to 59. The spread is taken from that 59 and not from the
    // row's 100, so it moves the result by 4 at most.
    EXPECT_EQ(lost, 59 + static_cast<std::int32_t>(s * 59.0f * 0.08f)) << "100 x 0.492 x 1.2 before the spread";
    EXPECT_EQ(game().play.damageTaken, lost);
    EXPECT_FLOAT_EQ(player.invulnerableTime, 0.8f);
    EXPECT_EQ(game().frozen, 1) << "the hit stop holds the game at once";
    // Invulnerable: the next shot passes.
    Mg16::Shot& next = flying(1, enemy, row, Vector3(0, 0, 15), Vector3(0, 0, -300));
    // The second shot flies the same path as the first, so the 0.8 s of invulnerability are what
    // lets it through, and it stays unspent.
    game().updateCombat(kFrame);
    EXPECT_EQ(player.maxHp - player.hp, lost);
    EXPECT_FALSE(next.spent);

    // The hit stop grows with the damage dealt: 1/15 s up to 50, 0.1166667 s
    // from 220 (amounts clear of the spread).
    const struct {
        std::int32_t amount;
        float pause;
    } stops[] = {{10, 0.0666667f}, {45, 0.0666667f}, {300, 0.1166667f}, {900, 0.1166667f}};
    // Calling applyDamage directly leaves out the search for a target, which would skip the still
    // invulnerable player. With the 8 % spread, 45 stays below 50 and 300 stays above 220, so the
    // random part cannot move a case onto the slope between them.
    for (const auto& c : stops) {
        player.hp = player.maxHp = 100000;
        // The pause step goes back to zero so that each hit sets its own pause and does not meet
        // the one before.
        game().pauseStep = 0;
        game().applyDamage(c.amount, kFrame, player, Mg16::HitResult());
        EXPECT_NEAR(game().pauseTimer, c.pause, 1e-3f) << c.amount;
    }
}

TEST_F(Mg16Combat, AssistsChangeTheDamageTakenAndDealt) {
    armedParty();
    Mg16::Chr& enemy = enemyAt(Vector3(0, 0, 10));
    Mg16::Chr& player = *game().play.player();
    // Plenty of hit points, so no hit below is cut short by reaching zero. The enemy's 1000 are
    // enough for its three hits, about 770 in total plus the spread.
    player.maxHp = player.hp = 10000;
    Mg16::UIMgr& hud = *game().uiMgr;
    hud.assistSlots[0]->assistRow = game().dataTable->findAssist(5);
    ASSERT_NE(hud.assistSlots[0]->assistRow, nullptr);
    hud.runningAssistSlot = 0;
    game().play.lastAssistResult = 5;
    // Returns the damage without its random part: the counter is rewound to predict the spread,
    // which is then subtracted. The results can so be compared with exact numbers.
    const auto hit = [&](Mg16::Chr& c, std::int32_t amount) {
        const std::int32_t before = c.hp;
        setRandomCounter(5);
        const float s = randomFloatRange(-1.0f, 1.0f);
        setRandomCounter(5);
        game().applyDamage(amount, kFrame, c, Mg16::HitResult());
        return before - c.hp - static_cast<std::int32_t>(s * static_cast<float>(amount) * 0.08f);
    };
    game().play.assistEffectRow = 5;
    EXPECT_EQ(hit(enemy, 100), 330) << "(0.5 + 1) x 100, then x 2.2";
    EXPECT_EQ(hit(player, 100), 100) << "assist 5 does not guard";
    // The slot still holds the same row. Its 0.5 now lowers the damage taken and no longer raises
    // the damage dealt, so assistEffectRow picks the rule and the slot's row supplies the number.
    game().play.assistEffectRow = 3;
    EXPECT_EQ(hit(player, 100), 50) << "(1 - 0.5) x 100";
    EXPECT_EQ(hit(enemy, 100), 220);
    // A running slot without a row applies no assist rule.
    hud.runningAssistSlot = 1;
    // Effect 3 is still set, yet the damage is the full 100 and not 50: the rule needs the running
    // slot's row as well.
    EXPECT_EQ(hit(player, 100), 100);
    game().play.assistEffectRow = 5;
    EXPECT_EQ(hit(enemy, 100), 220);
}

TEST_F(Mg16Combat, DamagePastTheIntegersStopsAtTheirEnd) {
    armedParty();
    Mg16::Chr& enemy = enemyAt(Vector3(0, 0, 10));
    Mg16::Chr& player = *game().play.player();
    game().play.difficulty = 1;
    // The largest amount times 2.2 is past the integers: the most damage,
    // never a wrapped heal.
    enemy.maxHp = enemy.hp = INT32_MAX;
    setRandomCounter(31);
    const float s = randomFloatRange(-1.0f, 1.0f);
    setRandomCounter(31);
    // 2147483647 x 2.2 is about 4.7 billion. The enemy has the largest possible hp, so the loss
    // can be read in full and is not cut off at zero.
    game().applyDamage(INT32_MAX, kFrame, enemy, Mg16::HitResult());
    const auto spread = static_cast<std::int64_t>(s * static_cast<float>(INT32_MAX) * 0.08f);
    // A positive spread is capped at the largest integer, while a negative one still lowers the
    // damage by up to 8 %. The sums use 64 bits because INT32_MAX plus a positive spread does not
    // fit in 32.
    EXPECT_EQ(static_cast<std::int64_t>(INT32_MAX) - enemy.hp,
              std::min<std::int64_t>(INT32_MAX, INT32_MAX + spread)) << "the largest amount, then the spread";
    // A table's huge factor (assist 5's power) is no heal either.
    Mg16::UIMgr& hud = *game().uiMgr;
    MG16Assist strong = *game().dataTable->findAssist(5);
    // 100 x 1e30 is still finite as a float but far past any integer. The row is a copy, so the
    // table keeps its own factor.
    strong.shotPowerScale = 1e30f;
    hud.assistSlots[0]->assistRow = &strong;
    hud.runningAssistSlot = 0;
    game().play.lastAssistResult = 5;
    game().play.assistEffectRow = 5;
    enemy.maxHp = enemy.hp = 1000;
    game().applyDamage(100, kFrame, enemy, Mg16::HitResult());
    EXPECT_EQ(enemy.hp, 0);
    // No slot runs from here on, so the huge factor plays no part in the player's hit.
    hud.runningAssistSlot = -1;
    // The damage taken adds up to the largest integer and stays there.
    game().play.damageTaken = INT32_MAX - 10;
    player.maxHp = player.hp = 100000;
    // There is room for just 10 more in damageTaken, so the total saturates, but the hit still
    // takes hit points.
    game().applyDamage(500, kFrame, player, Mg16::HitResult());
    EXPECT_EQ(game().play.damageTaken, INT32_MAX);
    EXPECT_LT(player.hp, 100000);
}

TEST_F(Mg16Combat, TheScoreStopsAt99999999) {
    game().play.score = 99999990;
    game().play.scoreTotal = 5;
    game().addScore(50);
    EXPECT_EQ(game().play.score, 99999999);
    // Of the 50 only 9 fit under the limit, and the total gets the same 9: 5 + 9 = 14. The next
    // call adds nothing to either.
    EXPECT_EQ(game().play.scoreTotal, 14) << "both get the reduced amount";
    game().addScore(50);
    EXPECT_EQ(game().play.score, 99999999);
    EXPECT_EQ(game().play.scoreTotal, 14);
    EXPECT_GT(game().uiMgr->scorePulse.duration, 0.0f) << "the pulse restarted";
}

TEST_F(Mg16Combat, TheDeathPassBringsTheNextMemberForward) {
    armedParty();
    Mg16::Chr* first = game().play.party[0];
    Mg16::Chr* second = game().play.party[1];
    (void)game().changeHp(*first, -first->hp, false, true, false);
    // Death takes two steps: changeHp brings hp to zero and leaves the kDown mark, and
    // processDeaths then acts on the mark. The swap puts the living member in party[0], the
    // controlled place.
    game().processDeaths();
    EXPECT_EQ(game().play.party[0], second);
    EXPECT_EQ(game().play.party[1], first);
    EXPECT_EQ(second->onStage, 1);
    EXPECT_EQ(first->onStage, 0);
    EXPECT_FLOAT_EQ(second->invulnerableTime, 0.8f);
    EXPECT_FLOAT_EQ(game().inputDelay[0], 0.2f);
    // Without clearing, a later pass would handle the same death again.
    EXPECT_EQ(first->flags & Mg16::Chr::kDown, 0u) << "the mark is cleared";
    // The last one standing falls: nobody to bring in.
    (void)game().changeHp(*second, -second->hp, false, true, false);
    game().processDeaths();
    // The fallen member keeps the front place, so party[0] still points at a character after the
    // whole party is down.
    EXPECT_EQ(game().play.party[0], second);

    // An enemy at 0 with the mark leaves the stage, its drops scored.
    Mg16::Chr& enemy = enemyAt(Vector3(0, 0, 10));
    (void)game().changeHp(enemy, -enemy.hp, false, true, false);
    game().processDeaths();
    EXPECT_EQ(enemy.onStage, 0);
    // The score holds nothing but the ten drops: hit points removed through changeHp do not score,
    // unlike those lost in applyDamage.
    EXPECT_EQ(game().play.score, 100) << "10 points, ten times";
    game().processDeaths();
    EXPECT_EQ(game().play.score, 100) << "once";
}

TEST_F(Mg16Combat, PlayerShotsPastTheFarLimitFade) {
    armedParty();
    game().play.compositionValues[20] = 50.0f;
    const MG16Shot row = playerRow(10);
    // One frame takes the shot from z 45 to 55, past the limit of 50 set above. No enemy is on the
    // field, so the limit alone can spend it.
    Mg16::Shot& s = flying(0, *game().play.player(), row, Vector3(0, 0, 45), Vector3(0, 0, 300));
    game().updateCombat(kFrame);
    EXPECT_TRUE(s.spent);
    EXPECT_EQ(s.owner, game().play.player()) << "a fade keeps the owner";
    // Eight frames are about 0.27 s, enough for the fade to finish and give the slot back.
    for (int n = 0; n < 8; ++n) {
        game().updateCombat(kFrame);
    }
    EXPECT_TRUE(s.isFree());
}

}  // namespace
