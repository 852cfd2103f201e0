// The AI's target choice on the arena (battle_ai_arena.h): every target
// rule as one table over fighters of known places and pools, the approach
// fallback to the basic attack, the refusals of the fighter's conditions
// and the side overrides.
#include "tests/game/battle/battle_ai_arena.h"

#include <functional>

#include "game/battle/battle_condition_kinds.h"

namespace {

using BattleTest::FighterSpec;



class AiTargets : public BattleTest::AiArena {
protected:
    void SetUp() override {
        AiArena::SetUp();
        if (HasFatalFailure()) {
            return;
        }
        user = fighter({.id = 11, .x = 0.0f, .z = 4.0f, .enemy = true});
        ally = fighter({.id = 12, .x = -2.0f, .z = 4.0f, .enemy = true});
        a = fighter({.id = 1, .x = 1.5f, .z = 4.0f, .hp = 60});
        b = fighter({.id = 2, .x = 3.5f, .z = 4.0f, .hp = 30});
        c = fighter({.id = 3, .x = -4.0f, .z = -4.0f, .hp = 90});
        ASSERT_NE(c, nullptr);
        for (BattleCharWork* f : {user, ally, a, b, c}) {
            onBar(f);
        }
        claw = giveAction(user, kClaw, 1);
        basic = giveAction(user, kBasicId, 1);
        a->status.maxEp = b->status.maxEp = c->status.maxEp = 100;
        a->status.ep = 50;
        b->status.ep = 10;
        c->status.ep = 80;
        a->status.maxCp = b->status.maxCp = c->status.maxCp = 200;
        a->status.cp = 20;
        b->status.cp = 180;
        c->status.cp = 100;
    }
    // The row tried with the approach option as asked: the chosen target
    // (null when the row was not taken).
    const BattleCharWork* chosen(std::uint8_t rule, std::uint32_t p, std::uint32_t fallback = 0,
                                 std::uint16_t action = kClaw) {
        AlgoRow row;
        row.actionId = action;
        row.targetRule = rule;
        row.targetParam = p;
        row.targetFallback = fallback;
        user->aiWork->setAction(nullptr);
        user->magicWork->resetAction();
        if (!user->aiWork->tryRow(&row, false, true)) {
            return nullptr;
        }
        return user->magicWork->currentTarget;
    }

    BattleCharWork* user = nullptr;
    BattleCharWork* ally = nullptr;
    BattleCharWork* a = nullptr;
    BattleCharWork* b = nullptr;
    BattleCharWork* c = nullptr;
    BattleActionRow* claw = nullptr;
    BattleActionRow* basic = nullptr;
};

TEST_F(AiTargets, EveryTargetRuleAsOneTable) {
    struct Case {
        const char* name;
        std::uint8_t rule;
        std::uint32_t p;
        const BattleCharWork* expected;
    };
    const Case cases[] = {
        {"nearest", 1, 0, a},
        {"farthest", 2, 0, c},
        {"at distance 3 or more", 3, 3, b},
        {"the character id", 6, 2, b},
        {"an id nobody has", 6, 9, nullptr},
        {"HP at least 50 %, lowest first", 20, 50, a},
        {"HP at most 50 %", 21, 50, b},
        {"highest HP first", 22, 0, c},
        {"lowest HP first", 23, 0, b},
        {"EP at least 60 %", 30, 60, c},
        {"EP at most 40 %", 31, 40, b},
        {"highest EP first", 32, 0, c},
        {"lowest EP first", 33, 0, b},
        {"CP at least 50 %", 40, 50, c},
        {"CP at most 40 %", 41, 40, a},
        {"highest CP first", 42, 0, b},
        {"lowest CP first", 43, 0, a},
        {"charging ones: none", 8, 0, nullptr},
        {"an unknown rule", 99, 0, nullptr},
    };
    for (const Case& k : cases) {
        SCOPED_TRACE(k.name);
        EXPECT_EQ(chosen(k.rule, k.p), k.expected);
        if (k.expected != nullptr) {
            EXPECT_EQ(user->aiWork->current, claw) << "the row's action is set";
            EXPECT_EQ(user->aiWork->actFlag, 1);
        }
        user->aiWork->clearActFlag();
    }
    b->setTask(6);
    EXPECT_EQ(chosen(8, 0), b) << "the one charging";
    b->setTask(BattleCharWork::kNoTask);
    // Rule 0: a draw over every selectable foe.
    const BattleCharWork* drawn = chosen(0, 0);
    EXPECT_TRUE(drawn == a || drawn == b || drawn == c);
}

TEST_F(AiTargets, RulesByConditionAndTheRowsOwnSecondValue) {
    ASSERT_TRUE(b->magicWork->addCondition(COND_POISON, false, 3, 0, 100));
    AlgoRow row;
    row.actionId = kClaw;
    row.targetRule = 10;
    row.targetParam = COND_POISON;
    row.targetFallback = 0;
    ASSERT_TRUE(user->aiWork->tryRow(&row, false, true));
    EXPECT_EQ(user->magicWork->currentTarget, b) << "the one carrying the condition";
    row.targetRule = 11;
    ASSERT_TRUE(user->aiWork->tryRow(&row, false, true));
    EXPECT_EQ(user->magicWork->currentTarget, a) << "the nearest without it";
}

TEST_F(AiTargets, NoCandidateFallsBackToTheBasicAttackOnlyWithTheApproachOption) {
    EXPECT_EQ(chosen(3, 100, 0), nullptr) << "no one stands 100 away";
    // With the approach option the basic attack walks towards the nearest
    // when a stand place has to be chosen; the arena's foes are in reach
    // of a walk, so the fallback finds no stand place and gives up too.
    EXPECT_EQ(chosen(3, 100, 1), nullptr);
    EXPECT_EQ(user->aiWork->current, nullptr);
    // Rule 7 on a fighter its action cannot choose (no self flag) gives
    // nothing, approach option or not.
    EXPECT_EQ(chosen(7, 0, 1), nullptr);
    claw->data.flags = 0x4;
    EXPECT_EQ(chosen(7, 0, 1), user);
}

TEST_F(AiTargets, ConditionsRefuseActionsAndTurnTheSides) {
    BattleActionRow* craft = giveAction(user, 310, 30);
    BattleActionRow* arts = giveAction(user, 320, 20);
    ASSERT_TRUE(user->magicWork->addCondition(COND_SEAL, false, 3, 0, 100));
    EXPECT_EQ(chosen(1, 0, 0, 310), nullptr) << "a sealed craft";
    EXPECT_EQ(chosen(1, 0, 0, kClaw), nullptr) << "a sealed attack";
    EXPECT_EQ(chosen(1, 0, 0, 320), a) << "arts stay";
    user->magicWork->cureCondition(COND_SEAL, false);
    ASSERT_TRUE(user->magicWork->addCondition(COND_MUTE, false, 3, 0, 100));
    EXPECT_EQ(chosen(1, 0, 0, 320), nullptr) << "muted arts";
    EXPECT_EQ(chosen(1, 0, 0, 310), a);
    user->magicWork->cureCondition(COND_MUTE, false);
    (void)craft;
    (void)arts;
    // Under charm an attack aims at the own side only.
    ASSERT_TRUE(user->magicWork->addCondition(COND_CHARM, false, 3, 0, 100));
    EXPECT_EQ(chosen(1, 0, 0, kClaw), ally);
    EXPECT_EQ(chosen(1, 0, 0, 310), nullptr) << "no craft under charm";
    user->magicWork->cureCondition(COND_CHARM, false);
    // Second-list 0x20000: the flags are exactly 0x1 whatever the action allows.
    ASSERT_TRUE(user->magicWork->addCondition(0x20000, true, 3, 0, 100));
    EXPECT_EQ(chosen(1, 0, 0, kClaw), ally);
    user->magicWork->cureCondition(0x20000, true);
    // An exhausted row is never aimed.
    AlgoRow row;
    row.actionId = kClaw;
    row.usesLeft = 0;
    EXPECT_FALSE(user->aiWork->tryRow(&row, false, true));
}

TEST_F(AiTargets, TestOnlyReportsWithoutSettingTheAction) {
    AlgoRow row;
    row.actionId = kClaw;
    row.targetFallback = 0;
    user->aiWork->setAction(nullptr);
    EXPECT_TRUE(user->aiWork->tryRow(&row, true, true));
    EXPECT_EQ(user->aiWork->current, nullptr);
    EXPECT_EQ(user->aiWork->actFlag, 0);
}

}  // namespace
