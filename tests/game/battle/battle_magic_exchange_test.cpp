// Action bookkeeping: the exchange that hands a target's hits to a free
// party fighter, cancelling an action, the first-use marks and the random
// target a script draws.
#include <gtest/gtest.h>

#include "game/battle/battle_ai_work.h"
#include "tests/game/battle/battle_condition_fixture.h"

namespace {

using BattleTest::ConditionFixture;

// The actions here are written straight into the magic work, without a table row, so each test
// begins with just the fields it needs.
class ActionBookkeeping : public ConditionFixture {
protected:
    // An attack action (effect class 0) aimed at the targets.
    static void attack(BattleCharWork* user, std::initializer_list<BattleCharWork*> targets) {
        MagicData action;
        action.id = 10;
        action.category = 1;
        action.effects[0].type = 1;
        user->magicWork->action = action;
        user->magicWork->targets.clear();
        for (BattleCharWork* t : targets) {
            // An ASSERT in a helper leaves the helper, not the test that called it. After a
            // failure here the test runs on with a shorter target list.
            ASSERT_TRUE(user->magicWork->targets.append(t));
        }
    }
};

TEST_F(ActionBookkeeping, ExchangeNeedsAFreeMember) {
    BattleCharWork* user = enemy(2600);
    BattleCharWork* a = member(1);
    m_battle.activeParty.clear();
    user->magicWork->writeConditionSlot(a, COND2_EXCHANGE, 0, 2, true, false);
    // The slot is written directly and then ticked once before use. This tick does not cost a use,
    // since the count still stands at 2 when the test ends.
    a->magicWork->tickConditions(a, 5, 0, true);
    attack(user, {a});
    user->magicWork->applyExchange();
    EXPECT_EQ(user->magicWork->targets[0], a) << "nobody free: nothing changes";
    // -1 means that no exchange is in force. An exchange that finds nobody must leave this mark
    // alone, as well as the targets and the uses.
    EXPECT_EQ(user->magicWork->exchangedCharId, -1);
    EXPECT_EQ(slot(a, COND2_EXCHANGE, true)->turns, 2) << "and no use is spent";
}

TEST_F(ActionBookkeeping, ExchangeSwapsEachTargetForTheFirstFreeMember) {
    BattleCharWork* user = enemy(2600);
    // The third member is not among the targets, which makes it the one who can step in.
    BattleCharWork* free = member(3);
    BattleCharWork* a = member(1);
    BattleCharWork* b = member(2);
    for (BattleCharWork* t : {a, b}) {
        user->magicWork->writeConditionSlot(t, COND2_EXCHANGE, 0, 2, true, false);
        t->magicWork->tickConditions(t, 5, 0, true);
    }
    attack(user, {a, b});
    user->magicWork->applyExchange();
    ASSERT_EQ(user->magicWork->targets.count(), 2u);
    // The first free member stands in for each in turn.
    EXPECT_EQ(user->magicWork->targets[0], free);
    // The same fighter may replace several targets, so the list can hold one character twice. Its
    // length stays at 2, and each hit still has somebody to land on.
    EXPECT_EQ(user->magicWork->targets[1], free);
    // The use is paid by the member who is protected: each of the two slots drops from 2 to 1,
    // although one fighter took both places.
    EXPECT_EQ(slot(a, COND2_EXCHANGE, true)->turns, 1);
    EXPECT_EQ(slot(b, COND2_EXCHANGE, true)->turns, 1);
    EXPECT_NE(user->workFlags & 0x40000000u, 0u);
    EXPECT_NE(user->magicWork->exchangedCharId, -1);
    // The flag bit and the recorded id belong together: applyExchange sets both and endExchange
    // takes both back.
    user->magicWork->endExchange();
    EXPECT_EQ(user->workFlags & 0x40000000u, 0u);
    EXPECT_EQ(user->magicWork->exchangedCharId, -1);
}

TEST_F(ActionBookkeeping, CancelActionResetsTheWork) {
    BattleCharWork* c = enemy(2600);
    BattleCharWork* t = member(1);
    attack(c, {t});
    // Each field is first moved away from its resting value. A reset then shows up as a real
    // change and not as a value that was there from the start.
    c->magicWork->currentTarget = t;
    c->magicWork->epCostOverride = 5;
    c->setTask(70);
    c->aiWork->state = 5;
    c->magicWork->cancelAction(false);
    // The AI state is looked at before anything is cleared, so a call in state 5 leaves the target
    // list as it was. The same call works once the state is kStateHeld.
    EXPECT_EQ(c->magicWork->targets.count(), 1u) << "nothing in AI state 5";
    c->aiWork->state = BattleAiWork::kStateHeld;
    c->magicWork->cancelAction(false);
    EXPECT_EQ(c->magicWork->targets.count(), 0u);
    EXPECT_EQ(c->magicWork->currentTarget, nullptr);
    // -1 stands for no override; 0 would be a cost in its own right.
    EXPECT_EQ(c->magicWork->epCostOverride, -1);
    EXPECT_EQ(c->taskId, 0);
    EXPECT_FLOAT_EQ(c->workTime, 1.0f / 60.0f);
}

TEST_F(ActionBookkeeping, FirstUseMarksAndLists) {
    BattleCharWork* c = member(1);
    BattleCharWork* t = enemy(2600);
    ASSERT_TRUE(c->magicWork->firstHitBonusTargets.append(t));
    EXPECT_EQ(c->magicWork->findFirstHitBonusTarget(t), 0);
    // The two bonus lists are kept apart. A target entered in one is found there at index 0, while
    // the other still answers -1.
    EXPECT_EQ(c->magicWork->findFirstArtsBonusTarget(t), -1);
    // Set by hand so that noteActionUse has an exchange mark to clear; it also empties the bonus
    // list that was filled above.
    c->magicWork->exchangedCharId = 5;
    c->magicWork->noteActionUse();
    EXPECT_NE(c->workFlags & 0x200u, 0u);
    EXPECT_EQ(c->workFlags & 0x1000000u, 0u);
    EXPECT_EQ(c->magicWork->firstHitBonusTargets.count(), 0u);
    EXPECT_EQ(c->magicWork->exchangedCharId, -1);
    // All of none would be true by plain logic, so the empty list needs its own answer: nobody
    // held means that nobody has vanished.
    EXPECT_FALSE(c->magicWork->allPossessedVanished()) << "an empty list";
    ASSERT_TRUE(c->magicWork->possessedChars.append(t));
    // A null argument asks whether anyone at all is held, a character asks about that one.
    EXPECT_TRUE(c->magicWork->isPossessing(nullptr));
    EXPECT_TRUE(c->magicWork->isPossessing(t));
    EXPECT_FALSE(c->magicWork->allPossessedVanished());
    ASSERT_TRUE(t->magicWork->addCondition(COND_VANISH, false, 3, 0, 100));
    EXPECT_TRUE(c->magicWork->allPossessedVanished());
}

TEST_F(ActionBookkeeping, RandomTargetAndWildCardSet) {
    BattleCharWork* user = member(1);
    BattleCharWork* ally = member(2);
    BattleCharWork* foe = enemy(2600);
    // No targets: nothing is drawn (the modulo would divide by zero).
    user->magicWork->targets.clear();
    BattleMagic::pickRandomTarget(user);
    EXPECT_EQ(user->magicWork->currentTarget, nullptr);
    // Each entry collects the sets that were seen, one bit per set: index 0 for the ally and index
    // 1 for the foe.
    std::uint32_t sets[2] = {};
    for (std::uint32_t seed = 0; seed < 64; ++seed) {
        // The draw cuts the list down to the chosen target, so both targets have to be put back
        // for each seed.
        attack(user, {ally, foe});
        setRandomCounter(seed);
        BattleMagic::pickRandomTarget(user);
        ASSERT_EQ(user->magicWork->targets.count(), 1u);
        BattleCharWork* chosen = user->magicWork->targets[0];
        EXPECT_EQ(user->magicWork->currentTarget, chosen);
        const std::int32_t set = user->getEdgeSide(0);
        if (chosen == foe) {
            EXPECT_TRUE(set == 0 || set == 2) << set;
        } else {
            EXPECT_TRUE(set == 1 || set == 3) << set;
        }
        sets[chosen == foe ? 1 : 0] |= 1u << set;
    }
    // Over 64 seeds each side must have shown both of its sets: bits 1 and 3 for the ally make 10,
    // bits 0 and 2 for the foe make 5. This also shows that both targets were drawn.
    EXPECT_EQ(sets[0], (1u << 1) | (1u << 3));
    EXPECT_EQ(sets[1], (1u << 0) | (1u << 2));
}

}  // namespace
