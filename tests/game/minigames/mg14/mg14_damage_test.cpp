// One hit of the mech battle: the damage formula with easy mode and the
// guard cone, the guard's cost paid held or not, the knock-back halved for
// a guarding defender, the HP-bar refresh, the speech lines, the finishing
// move and its refusals, the cap, and the hit callback's filters.
#include <gtest/gtest.h>

#include "tests/game/minigames/mg14/mg14_fixture.h"

namespace {

using namespace Mg14Test;

// The three speech rows let a test tell outcomes apart by event kind, the second argument, which
// comes back as lastSpeech->eventKind: 6 for a plain hit, 7 for a drop into low HP, 10 for a held
// guard.
class Mg14Damage : public Mg14Battle {
protected:
    void addRows(std::vector<TblTool::Row>& rows) override {
        rows.push_back(line(21, 6, 0, "hit"));
        rows.push_back(line(21, 7, 0, "low"));
        rows.push_back(line(21, 10, 0, "guarded"));
    }
    // Measures the knock-back from the start value of the push, leaving out Y, so lengths compare
    // directly with the blow's distance: 2.0 for row 3, 1.0 when halved.
    float pushLength(const MG14::Chr& c) const {
        const Vector3 v = c.mover.pushValue.start;
        return std::sqrt(v.getX() * v.getX() + v.getZ() * v.getZ());
    }
};

// Damage is STR * mag / 100 - DEF, with the easy-mode factor on top. For the player 150 * 1.25 =
// 187.5 is cut to 187; for an enemy 4 * 0.2 = 0.8 would vanish and is raised to 1, while a blow of
// exactly 0 is left at 0.
TEST_F(Mg14Damage, TheFormulaWithEasyModeAndItsFloors) {
    struct Case {
        const char* what;
        bool playerAttacks;
        std::int32_t difficulty;
        double mag;
        std::int32_t def;
        std::int32_t expected;
    } const cases[] = {
        {"STR 100 at 150 percent", true, MG14::kNormal, 150.0, 0, 150},
        {"easy: the player deals 125 percent", true, MG14::kEasy, 150.0, 0, 187},
        {"easy: an enemy deals 20 percent", false, MG14::kEasy, 150.0, 0, 30},
        {"easy: an enemy's 4 is at least 1", false, MG14::kEasy, 4.0, 0, 1},
        {"easy: 0 stays 0", false, MG14::kEasy, 0.0, 0, 0},
        {"negative damage heals up to hpMax only", true, MG14::kNormal, 150.0, 400, -250},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // The fixture is rebuilt by hand so that no HP, DEF or difficulty leaks from one case into
        // the next. The order keeps the calls paired with the SetUp and TearDown that gtest runs
        // around the body, and the references to both fighters must be taken after it.
        TearDown();
        SetUp();
        m_game->difficulty = c.difficulty;
        MG14::Chr& p = player(Vector3(0, 0, 0), 0.0f);
        MG14::Chr& e = enemy(Vector3(0, 0, 3), kPi);
        // The roles are swapped through references while the positions stay the same, because the
        // easy-mode factor depends on which side strikes.
        MG14::Chr& attacker = c.playerAttacks ? p : e;
        MG14::Chr& defender = c.playerAttacks ? e : p;
        defender.def = c.def;
        defender.hp = 900;
        // The row is copied, since a changed mag must not reach the table row that other hits use.
        MG14Actoin blow = *row(3);
        blow.mag = static_cast<float>(c.mag);
        MG14::damage(*m_game, &attacker, &blow, &defender);
        // With DEF 400 the formula gives 150 - 400 = -250, which heals. From 900 HP only 100 fit
        // below the maximum, hence a taken value of -100 and a final 1000.
        const std::int32_t taken = c.expected < 0 ? -100 : c.expected;  // 900 + 250 is capped at 1000
        EXPECT_EQ(defender.hp, 900 - taken);
    }
}

// The two stand face to face, so the guard counts. The blow of 150 loses 80 percent and leaves 30,
// and the guard cost of 20 brings the energy from 50 to 30.
TEST_F(Mg14Damage, AHeldGuardCutsTheDamageAndCostsEnergy) {
    MG14::Chr& p = player(Vector3(0, 0, 0), 0.0f);
    MG14::Chr& e = enemy(Vector3(0, 0, 3), kPi);
    doing(p, MG14::kGuardAction);
    p.ep = 50.0f;
    MG14::damage(*m_game, &e, row(3), &p);
    EXPECT_EQ(p.hp, 1000 - 30) << "150 less 80 percent";
    EXPECT_FLOAT_EQ(p.ep, 30.0f);
    EXPECT_FLOAT_EQ(p.epDelay, 1.0f);
    EXPECT_NE(p.task, MG14::taskDamage) << "a guarded hit starts no damage animation";
    EXPECT_FLOAT_EQ(pushLength(p), 1.0f) << "the guard halves the knock-back";
    EXPECT_TRUE(logged(2, "│[GUARD]\n"));
    EXPECT_TRUE(logged(2, "│diffence damage - (damage * 80.0 / 100) = 30\n"));
}

// The energy of 10 does not cover the cost of 20, so the whole 150 lands and the damage task
// starts as for an unguarded hit. The cost is still taken, and the energy stops at 0 instead of
// going to -10.
TEST_F(Mg14Damage, AGuardWithoutEnergyTakesFullDamageAndStillPays) {
    MG14::Chr& p = player(Vector3(0, 0, 0), 0.0f);
    MG14::Chr& e = enemy(Vector3(0, 0, 3), kPi);
    doing(p, MG14::kGuardAction);
    p.ep = 10.0f;
    MG14::damage(*m_game, &e, row(3), &p);
    EXPECT_EQ(p.hp, 850);
    EXPECT_FLOAT_EQ(p.ep, 0.0f);
    EXPECT_EQ(m_game->hud->alerts.requests(MG14::AlertMgr::kNoEnergy), 1u) << "NO ENERGY";
    EXPECT_EQ(p.task, MG14::taskDamage);
}

TEST_F(Mg14Damage, AGuardFromTheSideIsNoGuardButStillHalvesTheKnockBack) {
    MG14::Chr& p = player(Vector3(0, 0, 0), 0.0f);
    // The attacker stands where it stood in the held-guard test and differs in its heading alone:
    // 150 degrees instead of 180. Its facing thus decides whether the guard counts, and 30 degrees
    // off is already too much.
    MG14::Chr& e = enemy(Vector3(0, 0, 3), 150.0f * kDeg);
    doing(p, MG14::kGuardAction);
    p.ep = 50.0f;
    MG14::damage(*m_game, &e, row(3), &p);
    EXPECT_EQ(p.hp, 850);
    EXPECT_FLOAT_EQ(p.ep, 50.0f) << "no guard cost";
    // The halving depends on the guard action being played, not on the cone: full damage goes
    // through, yet the push is 1.0 instead of 2.0.
    EXPECT_FLOAT_EQ(pushLength(p), 1.0f);
    // Straight from the front the same blow pushes its full distance.
    MG14::Chr& other = enemy(Vector3(3, 0, 0), 0.0f, 201);
    MG14::damage(*m_game, &p, row(3), &other);
    EXPECT_FLOAT_EQ(pushLength(other), 2.0f);
}

TEST_F(Mg14Damage, HitsRefreshTheBarAndSpeakByTheirOutcome) {
    MG14::Chr& p = player();
    MG14::Chr& e = enemy();
    // With a maximum of 1000, the first blow of 150 takes the enemy from 35 to 20 percent and so
    // crosses the low-HP limit. The second goes from 200 to 50, crosses nothing and brings back
    // the plain line.
    e.hp = 350;
    MG14::damage(*m_game, &p, row(3), &e);
    EXPECT_EQ(e.hp, 200);
    ASSERT_NE(e.lastSpeech, nullptr);
    EXPECT_EQ(e.lastSpeech->eventKind, 7) << "35 percent to 20: the low-HP line";
    const MiniGame14UIMgr::UIItem_hpGauge& bar = m_game->hud->enemyBars[MiniGame14UIMgr::kEnemyBarCount - 1];
    EXPECT_EQ(bar.owner, &e) << "the last free bar";
    EXPECT_FLOAT_EQ(bar.target, 200.0f);
    MG14::damage(*m_game, &p, row(3), &e);
    EXPECT_EQ(e.lastSpeech->eventKind, 6) << "already low: the plain hit line";
    // A guarded hit says its own line.
    doing(e, MG14::kGuardAction);
    // Enough energy for the cost of 20 makes the guard hold. The enemy has 50 HP left here, so the
    // cut matters too: 30 leaves it at 20, where the full 150 would have killed it.
    e.ep = 100.0f;
    m_charas[1]->setRotation(Vector3(0, kPi, 0));
    m_charas[0]->setRotation(Vector3(0, 0, 0));
    MG14::damage(*m_game, &p, row(3), &e);
    EXPECT_EQ(e.lastSpeech->eventKind, 10);
    // A defender already at 0 gets no new bar for a positive blow.
    e.hp = 0;
    e.dying = true;
    // The value is copied before the blow, since bar refers to the live gauge. Setting hp by hand
    // does not move the bar, so the old target and the new 0 can be told apart below.
    const float shown = bar.target;
    MG14::damage(*m_game, &p, row(3), &e);
    EXPECT_FLOAT_EQ(bar.target, shown);
    MG14Actoin nothing = *row(3);
    nothing.mag = 0.0f;
    MG14::damage(*m_game, &p, &nothing, &e);
    EXPECT_FLOAT_EQ(bar.target, 0.0f) << "a blow of 0 refreshes it";
}

TEST_F(Mg14Damage, TheLastMeleeBlowOnAFinishableEnemyStartsTheFinisher) {
    MG14::Chr& p = player();
    MG14::Chr& e = enemy();
    e.hp = 100;
    // The finisher needs the player to be in the middle of a melee action. Starting the task
    // writes the attack entry into the log, and the assertion makes sure it is there before the
    // blow.
    doing(p, 3);
    p.startTask(MG14::taskAction, true);
    ASSERT_EQ(p.log.newest().kind, MG14::ActionLog::kAttack);
    MG14::damage(*m_game, &p, row(3), &e);
    EXPECT_EQ(e.hp, 0);
    // The victim stays at 0 HP with dying set, which holds back its death until the finisher has
    // been played.
    EXPECT_TRUE(e.dying);
    EXPECT_FLOAT_EQ(pushLength(e), 0.0f) << "no knock-back for the finished";
    EXPECT_EQ(p.task, MG14::taskFinish);
    EXPECT_EQ(p.action->actionId, MG14::kFinisherAction);
    EXPECT_EQ(p.log.newest().kind, MG14::ActionLog::kFinisher) << "action 9 is of kind 4";
    // The entry below the finisher is the attack itself, and the hit has recorded its victim
    // there.
    EXPECT_EQ(p.log.back(1).other, &e);
    // The finisher plays out (no script: at once) and lets the victim die.
    p.update(kFrame);
    p.update(kFrame);
    EXPECT_FALSE(e.dying);
    EXPECT_EQ(p.target, &e);
    // Clearing dying does not start the death task by itself; the victim's own update does, so it
    // has to run after the player's updates.
    e.update(kFrame);
    EXPECT_EQ(e.task, MG14::taskDead);
}

TEST_F(Mg14Damage, NoFinisherAfterAGunShotOrOnThePlayersSide) {
    struct Case {
        const char* what;
        std::uint16_t blow;
        bool enemyFinishable;
    } const cases[] = {
        {"a gun blow never finishes", 15, true},
        {"an enemy without the E flag", 3, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        TearDown();
        SetUp();
        MG14::Chr& p = player();
        MG14::Chr& e = enemy();
        e.flags = c.enemyFinishable ? MG14::Chr::kFinishable : 0;
        // With 10 HP either blow kills, so a missing finisher comes from the kind of blow or the
        // missing flag and not from a survivor.
        e.hp = 10;
        doing(p, c.blow);
        p.startTask(MG14::taskAction, true);
        MG14::damage(*m_game, &p, row(c.blow), &e);
        EXPECT_EQ(e.hp, 0);
        EXPECT_FALSE(e.dying);
        EXPECT_NE(p.task, MG14::taskFinish);
    }
    // The enemy finishing the player: the player's side is never finished.
    TearDown();
    SetUp();
    MG14::Chr& p = player();
    MG14::Chr& e = enemy();
    // The player gets the finishable flag on purpose: with the flag, a melee blow and a started
    // attack in place, only the side is left to refuse the finisher.
    p.flags = MG14::Chr::kFinishable;
    p.hp = 10;
    doing(e, 3);
    e.startTask(MG14::taskAction, true);
    MG14::damage(*m_game, &e, row(3, "BRAWLER"), &p);
    EXPECT_FALSE(p.dying);
}

TEST_F(Mg14Damage, DamageIsCappedPerHit) {
    MG14::Chr& p = player();
    MG14::Chr& e = enemy();
    // HP must exceed the cap for it to show. The blow would be 2000000 * 150 / 100 = 3000000;
    // capped at 999999 it leaves 1000001 HP, where an uncapped one would leave 0.
    e.hpMax = e.hp = 2000000;
    p.str = 2000000;
    MG14::damage(*m_game, &p, row(3), &e);
    EXPECT_EQ(e.hp, 2000000 - 999999);
}

TEST_F(Mg14Damage, TheTraceLinesInOrder) {
    MG14::Chr& p = player();
    MG14::Chr& e = enemy();
    m_charas[0]->setDisplayName("Hero");
    m_charas[1]->setDisplayName("Brute");
    MG14::damage(*m_game, &p, row(3), &e);
    std::vector<std::string> trace;
    std::string angle;
    for (const std::string& l : m_log.lines()) {
        // The angle line also begins with the bar character, so it has to be picked out before the
        // general branch. It carries a float whose last digits are not pinned, and is therefore
        // compared by its beginning alone.
        if (l.rfind("│角度差 ", 0) == 0) {
            angle = l;
        } else if (l.rfind("┌", 0) == 0 || l.rfind("│", 0) == 0) {
            trace.push_back(l);
        }
    }
    // The rate line is the damage against the maximum HP: 150 of 1000 gives 15%. The order counts
    // as well as the text, because the vectors are compared whole.
    const std::vector<std::string> expected = {"┌ MG14::damage Hero -> Brute\n", "│Atk[act3]  Def[]\n",
                                               "│damage STR[150] - DEF[0]  damage = 150\n", "│damage rate 15%\n",
                                               "│damageAnime\n"};
    EXPECT_EQ(trace, expected);
    EXPECT_EQ(angle.rfind("│角度差 180.0000", 0), 0u) << angle;
}

}  // namespace
