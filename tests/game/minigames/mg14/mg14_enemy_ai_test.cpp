// The enemy AI: the six conditions with the action's range and the rule's
// threshold, the chance, cooldowns started by every try, rules that never
// recharge, the current action's rule not counting down, and a busy enemy
// that cannot be interrupted neither choosing nor turning.
#include <gtest/gtest.h>

#include "tests/game/minigames/mg14/mg14_fixture.h"

namespace {

using namespace Mg14Test;

TblTool::Row rule(N actionId, N condition, N chance, double cooldown, N distance) {
    return TblTool::schemaRow("MG14Algo", {{"owner", S{"BRAWLER"}}, {"actionId", actionId}, {"condition", condition},
                                           {"probability", chance}, {"cooldown", cooldown}, {"distance", distance}});
}

class Mg14Ai : public Mg14Battle {
protected:
    void addRows(std::vector<TblTool::Row>& rows) override {
        rows.push_back(rule(5, 1, 100, 2.0, 0));
        rows.push_back(rule(3, 1, 100, 1000.0, 0));
        rows.push_back(rule(4, 1, 30, 2.0, 0));
        rows.push_back(TblTool::schemaRow("MG14Algo", {{"owner", S{"OTHER"}}, {"actionId", N{4}}}));
    }
};

TEST_F(Mg14Ai, ConditionsWithRangeAndThreshold) {
    MG14::Chr& p = player(Vector3(0, 0, 0));
    MG14::Chr& e = enemy(Vector3(0, 0, 4));
    e.ai.build();
    ASSERT_EQ(e.ai.entryCount, 3u) << "the rules of the enemy's key in table order";
    MG14Algo algo;
    MG14::EnemyAi::Entry entry;
    entry.row = &algo;
    algo.probability = 100;
    MG14Actoin far = *row(7);
    far.range = 0.0f;
    MG14Actoin near = far;
    near.range = 3.0f;
    MG14::Relation r;
    r.distance = 4.0f;
    r.playerAction = row(7);
    MG14::Relation attacking = r;
    attacking.playerAction = row(3);
    struct Case {
        const char* what;
        std::int32_t condition;
        std::int32_t threshold;
        const MG14Actoin* action;
        const MG14::Relation* relation;
        bool passes;
    } const cases[] = {
        {"1 always", 1, 0, &far, &r, true},
        {"4 always", 4, 0, &far, &r, true},
        {"a range the player is outside blocks", 1, 0, &near, &r, false},
        {"2 without a player attack", 2, 5, &far, &r, false},
        {"2 with a player attack inside the threshold", 2, 5, &far, &attacking, true},
        {"2 with a player attack at the threshold", 2, 4, &far, &attacking, false},
        {"3 without a hit taken", 3, 0, &far, &r, false},
        {"5 closer than the threshold", 5, 5, &far, &r, true},
        {"5 at the threshold", 5, 4, &far, &r, false},
        {"6 farther than the threshold", 6, 3, &far, &r, true},
        {"6 at the threshold", 6, 4, &far, &r, false},
        {"another kind never", 7, 0, &far, &r, false},
    };
    for (const Case& c : cases) {
        algo.condition = c.condition;
        algo.distance = c.threshold;
        EXPECT_EQ(e.ai.checkCondition(entry, *c.action, *c.relation), c.passes) << c.what;
    }
    // 3: one of the two newest entries is a hit taken, whatever its age.
    algo.condition = 3;
    e.log.push(MG14::ActionLog::kHitTaken, 6, row(3));
    e.log.age(100.0f);
    e.log.push(MG14::ActionLog::kWait, 1, row(7));
    EXPECT_TRUE(e.ai.checkCondition(entry, far, r));
    e.log.push(MG14::ActionLog::kAttack, 9, row(4));
    EXPECT_FALSE(e.ai.checkCondition(entry, far, r)) << "the hit is third now";
    // The chance: below it passes.
    algo.condition = 1;
    algo.probability = 0;
    EXPECT_FALSE(e.ai.checkCondition(entry, far, r));
    (void)p;
}

TEST_F(Mg14Ai, TriesStartCooldownsAndNeverRechargingRulesFireOnce) {
    player(Vector3(0, 0, 0));
    MG14::Chr& e = enemy(Vector3(0, 0, 4));
    e.ai.update(kFrame);
    EXPECT_EQ(e.requestedAction, 5) << "the first passing rule";
    EXPECT_EQ(e.requestedTask, MG14::taskAction);
    EXPECT_FLOAT_EQ(e.ai.entries[1].remaining, 0.0f) << "rules after it are not tried";
    // Busy with action 5: its rule does not count down; rule 2 fires.
    e.update(kFrame);
    ASSERT_EQ(e.action->actionId, 5);
    e.taskFlags = MG14::Chr::kInterruptible;
    e.requestedTask = 0;
    const float held = e.ai.entries[0].remaining;
    e.ai.update(kFrame);
    EXPECT_FLOAT_EQ(e.ai.entries[0].remaining, held);
    EXPECT_EQ(e.requestedAction, 3);
    e.update(kFrame);
    // Rule 2 (cooldown 1000) never recharges; rule 3 (30 percent) is tried at
    // most every 2 seconds, pass or fail.
    std::uint32_t fired3 = 0;
    std::uint32_t tries4 = 0;
    for (int n = 0; n < 600; ++n) {
        e.requestedTask = 0;
        e.requestedAction = 0;
        e.finishTask();
        const float before = e.ai.entries[2].remaining;
        e.ai.update(kFrame);
        tries4 += before <= 0.0f && e.ai.entries[2].remaining > 1.9f ? 1 : 0;
        fired3 += e.requestedAction == 3 ? 1 : 0;
        // The enemy is doing something else meanwhile.
        ASSERT_TRUE(e.setAction(7));
    }
    EXPECT_EQ(fired3, 0u);
    EXPECT_GE(tries4, 9u);
    EXPECT_LE(tries4, 11u) << "20 seconds: one try every 2";
}

TEST_F(Mg14Ai, ABusyEnemyThatCannotBeInterruptedNeitherChoosesNorTurns) {
    player(Vector3(0, 0, 0));
    MG14::Chr& e = enemy(Vector3(4, 0, 0), 0.0f);
    e.ai.build();
    e.ai.state = MG14::EnemyAi::kRunning;
    e.ai.entries[0].remaining = 1.0f;
    e.busy = true;
    e.taskFlags = 0;
    e.ai.update(0.5f);
    EXPECT_EQ(e.requestedTask, 0);
    EXPECT_EQ(e.requestedAction, 0);
    EXPECT_FLOAT_EQ(m_charas[1]->m_facingTarget.getY(), 0.0f) << "no turn toward the player";
    EXPECT_FLOAT_EQ(e.ai.entries[0].remaining, 0.5f) << "its cooldowns still count down";
    EXPECT_EQ(e.target, m_game->player);
    // Free and with nothing ready: a wait facing the player.
    for (std::uint32_t n = 0; n < e.ai.entryCount; ++n) {
        e.ai.entries[n].remaining = 5.0f;
    }
    e.busy = false;
    e.ai.update(0.0f);
    EXPECT_EQ(e.requestedTask, MG14::taskWait);
    EXPECT_EQ(e.requestedAction, 1);
    EXPECT_NEAR(std::remainder(m_charas[1]->m_facingTarget.getY() + kPi * 0.5f, 2.0f * kPi), 0.0f, 0.01f);
}

}  // namespace
