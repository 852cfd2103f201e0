// The AI row's use test on the arena (battle_ai_arena.h): every condition
// kind as one table on fixed counters and fixed fighters, the uses and the
// AI script's "CheckAlgoUse" hook (tools/script), the exact percentages,
// the interrupt mode, the cost and brave-order refusals, the roll drawn for
// every row that comes that far, and the counters.
#include "tests/game/battle/battle_ai_arena.h"

#include <functional>
#include <string>

#include "framework/core/math_helpers.h"
#include "game/app/kx3_app.h"
#include "game/battle/battle_area.h"
#include "game/battle/battle_map_gimmick.h"
#include "game/battle/battle_brave_order.h"
#include "game/battle/battle_condition_kinds.h"

namespace {

using BattleTest::FighterSpec;


// The cases put an AI row before a fighter's checkAlgoUse and look at the yes or no that comes
// back. One user and its ally stand against two foes, and a case changes their pools, conditions,
// tasks or links before it asks. The game's flags and work values belong to the app and not to the
// fighters, so they have to be put back separately. A row passes only if its uses, its action, the
// cost, the script's hook, the condition and the roll all agree. The last case checks the counters
// that some of these conditions read.
class AiConditions : public BattleTest::AiArena {
protected:
    void SetUp() override {
        AiArena::SetUp();
        if (HasFatalFailure()) {
            return;
        }
        // The places matter to the distance conditions: from the user at 0 one foe is 2 away and
        // the other 6, so a limit of 3 separates them.
        user = fighter({.id = 11, .x = 0.0f, .enemy = true});
        ally = fighter({.id = 12, .x = -2.0f, .enemy = true});
        near = fighter({.id = 1, .x = 2.0f});
        far = fighter({.id = 2, .x = 6.0f});
        ASSERT_NE(far, nullptr);
        // A row is refused if the fighter does not have its action, so the user needs this one
        // before any condition can be tested.
        claw = giveAction(user, kClaw, 1);
    }
    // Every fighter back to full pools, no conditions, no summoner, no task.
    void reset() {
        // With maxima of 100 the HP and EP values read directly as percentages. CP has a maximum
        // of 200, so 25 % of it is 50.
        for (BattleCharWork* c : {user, ally, near, far}) {
            c->status.hp = c->status.maxHp = 100;
            c->status.ep = c->status.maxEp = 100;
            c->status.cp = 0;
            c->status.maxCp = 200;
            // The conditions are kept in two lists, and the second argument picks one, so both
            // calls are needed.
            c->magicWork->cureCondition(0xFFFFFFFFu, false);
            c->magicWork->cureCondition(0xFFFFFFFFu, true);
            c->aiWork->summoner = nullptr;
            c->setEdgeSide(0, 0);
            c->setEdgeSide(1, 0);
            c->setTask(BattleCharWork::kNoTask);
        }
    }
    // The row is built anew for each call, so no counter or use carries over from one check to the
    // next.
    bool check(std::uint8_t condition, std::uint32_t p1, std::uint32_t p2, std::uint8_t rate = 100,
               std::uint16_t counter = 0, bool interrupt = false) {
        AlgoRow row;
        row.actionId = kClaw;
        row.condition = condition;
        row.rate = rate;
        row.param1 = p1;
        row.param2 = p2;
        row.counter = counter;
        return user->aiWork->checkAlgoUse(&row, interrupt);
    }
    static void carry(BattleCharWork* c, std::uint32_t bit, std::int16_t value = 0, bool second = false) {
        // A failed ASSERT leaves only this helper; the calling case goes on with the failure
        // recorded.
        ASSERT_TRUE(c->magicWork->addCondition(bit, second, 3, value, 100));
    }

    BattleCharWork* user = nullptr;
    BattleCharWork* ally = nullptr;
    BattleCharWork* near = nullptr;
    BattleCharWork* far = nullptr;
    BattleActionRow* claw = nullptr;
};

TEST_F(AiConditions, EveryConditionKindAsOneTable) {
    // The row's parameters are unsigned, so a negative count or sign travels as its bit pattern:
    // -2 is passed as 0xFFFFFFFE.
    const auto minus = [](std::int32_t v) { return static_cast<std::uint32_t>(v); };
    struct Case {
        const char* name;
        std::uint8_t condition;
        std::uint32_t p1;
        std::uint32_t p2;
        std::uint16_t counter;
        std::function<void()> setup;
        bool holds;
    };
    const std::function<void()> none = [] {};
    // Many rows come in pairs on either side of a limit, such as HP 20 and 21 against 20 %. Some
    // parameters carry extra high bits to show that these are ignored: 0x101 reads as edge 1,
    // 0x10001 as fighter 1 and 0x10000 + 900 as flag 900. The set-ups run in the loop below, not
    // while the table is built.
    const Case cases[] = {
        {"always", 0, 0, 0, 0, none, true},
        {"AT counter reached", 1, 5, 0, 5, none, true},
        {"AT counter short", 1, 6, 0, 5, none, false},
        {"turn counter reached", 2, 3, 0, 3, none, true},
        {"HP at 20 %", 5, 20, 0, 0, [&] { user->status.hp = 20; }, true},
        {"HP above 20 %", 5, 20, 0, 0, [&] { user->status.hp = 21; }, false},
        {"EP at least 30 %", 6, 30, 0, 0, [&] { user->status.ep = 30; }, true},
        {"EP under 30 %", 6, 30, 0, 0, [&] { user->status.ep = 29; }, false},
        {"CP at least 25 %", 7, 25, 0, 0, [&] { user->status.cp = 50; }, true},
        {"carries poison", 8, COND_POISON, 0, 0, [&] { carry(user, COND_POISON); }, true},
        {"carries no poison", 8, COND_POISON, 0, 0, none, false},
        {"carries a lowered stat", 8, COND_POISON, minus(-1), 0, [&] { carry(user, COND_POISON, -3); }, true},
        {"the sign differs", 8, COND_POISON, 1, 0, [&] { carry(user, COND_POISON, -3); }, false},
        {"second list", 9, 0x40, 0, 0, [&] { carry(user, 0x40, 0, true); }, true},
        {"edge value 1 (low byte)", 11, 0x101, 7, 0, [&] { user->setEdgeSide(1, 7); }, true},
        {"edge value differs", 11, 1, 8, 0, [&] { user->setEdgeSide(1, 7); }, false},
        {"edge value 5 reads 0", 11, 5, 0, 0, [&] { user->setEdgeSide(1, 7); }, true},
        {"state shares a bit", 12, BattleCharWork::kEnemySide, 0, 0, none, true},
        {"state shares none", 13, BattleCharWork::kEnemySide, 0, 0, none, false},
        {"one summoned", 14, 1, 0, 0, [&] { ally->aiWork->summoner = user; }, true},
        {"two summoned", 14, 2, 0, 0, [&] { ally->aiWork->summoner = user; }, false},
        {"HP at least 100 %", 16, 100, 0, 0, none, true},
        {"one foe weak", 20, 20, 1, 0, [&] { near->status.hp = 10; }, true},
        {"two foes weak", 20, 20, 2, 0, [&] { near->status.hp = 10; }, false},
        {"foes' EP", 21, 50, 2, 0, none, true},
        {"foes' CP", 22, 10, 1, 0, [&] { far->status.cp = 20; }, true},
        {"two foes poisoned (-2)", 23, COND_POISON, minus(-2), 0,
         [&] {
             // The negative count asks for carriers whose value is negative, here two of them. The
             // row after this one has a single carrier and fails.
             carry(near, COND_POISON, -1);
             carry(far, COND_POISON, -1);
         },
         true},
        {"one foe poisoned (-2)", 23, COND_POISON, minus(-2), 0, [&] { carry(near, COND_POISON, -1); }, false},
        {"a count no side reaches", 23, COND_POISON, 0x80000000u, 0,
         [&] {
             // Read as a signed number, 0x80000000 is the lowest value there is and has no
             // positive counterpart in 32 bits, so two carriers must not pass for enough.
             carry(near, COND_POISON, -1);
             carry(far, COND_POISON, -1);
         },
         false},
        {"foes not poisoned", 24, COND_POISON, 2, 0, none, true},
        {"one foe within 3", 25, 3, 1, 0, none, true},
        {"two foes within 3", 25, 3, 2, 0, none, false},
        {"one foe 3 or farther", 26, 3, 1, 0, none, true},
        {"a foe charging", 27, 0, 1, 0, [&] { near->setTask(6); }, true},
        {"own side weak", 40, 20, 1, 0, [&] { ally->status.hp = 10; }, true},
        {"a fallen one counts not", 40, 20, 1, 0, [&] { ally->status.hp = 0; }, false},
        {"own side EP", 41, 100, 2, 0, none, true},
        {"own side CP", 42, 1, 1, 0, none, false},
        {"own side poisoned", 43, COND_POISON, 1, 0, [&] { carry(ally, COND_POISON, 1); }, true},
        {"45 as 43", 45, COND_POISON, 1, 0, [&] { carry(ally, COND_POISON, 1); }, true},
        {"own side not poisoned", 44, COND_POISON, 2, 0, [&] { carry(ally, COND_POISON, 1); }, false},
        {"46 as 44", 46, COND_POISON, 2, 0, [&] { carry(ally, COND_POISON, 1); }, false},
        {"under charm the sides turn", 40, 20, 1, 0,
         [&] {
             // A charmed user counts the other side as its own, so the weak foe satisfies a
             // condition on the own side.
             carry(user, COND_CHARM);
             near->status.hp = 10;
         },
         true},
        {"named HP", 60, 1, 20, 0, [&] { near->status.hp = 20; }, true},
        {"named EP", 61, 2, 100, 0, none, true},
        {"named CP", 62, 2, 1, 0, none, false},
        {"named carries", 63, 1, COND_POISON, 0, [&] { carry(near, COND_POISON); }, true},
        {"named edge value", 66, 0x10001, 1, 0, [&] { near->setEdgeSide(1, 4); }, true},
        {"named state", 67, 11, BattleCharWork::kEnemySide, 0, none, true},
        {"named state lacks", 68, 1, BattleCharWork::kEnemySide, 0, none, true},
        {"named task", 69, 1, 6, 0, [&] { near->setTask(6); }, true},
        {"nobody named 60", 60, 77, 100, 0, none, false},
        {"nobody named 68", 68, 77, BattleCharWork::kEnemySide, 0, none, false},
        {"nobody named 69", 69, 77, 255, 0, none, false},
        {"game flag set", 90, 0x10000 + 900, 0, 0, [&] { m_app.setFlag(900); }, true},
        {"game flag clear", 90, 901, 0, 0, none, false},
        {"flag and turns", 91, 900, 2, 2, [&] { m_app.setFlag(900); }, true},
        {"flag and 19 % of HP", 92, 900, 19, 0,
         [&] {
             m_app.setFlag(900);
             // A maximum of 1000 makes the fraction visible: 199 is 19.9 %, cut to 19, and passes,
             // while 200 is 20 % and fails.
             user->status.maxHp = 1000;
             user->status.hp = 199;
         },
         true},
        {"flag and 20 % of HP", 92, 900, 19, 0,
         [&] {
             m_app.setFlag(900);
             user->status.maxHp = 1000;
             user->status.hp = 200;
         },
         false},
        {"flag and no maximum", 92, 900, 100, 0,
         [&] {
             // With a maximum of 0 there is no percentage to work out, and the row is refused even
             // though a limit of 100 would admit any share.
             m_app.setFlag(900);
             user->status.maxHp = 0;
             user->status.hp = 0;
         },
         false},
        {"unlisted 4", 4, 0, 0, 0, none, false},
        {"retreat rows are not tested here", 100, 0, 0, 0, none, false},
    };
    for (const Case& k : cases) {
        SCOPED_TRACE(k.name);
        reset();
        // The flag belongs to the app and outlives the fighters' reset, so a row that set it would
        // otherwise help the next one.
        m_app.resetFlag(900);
        // The set-up has to follow the reset, which would undo it.
        k.setup();
        // A rate of 100 takes chance out of the result, so only the condition decides.
        EXPECT_EQ(check(k.condition, k.p1, k.p2, 100, k.counter), k.holds);
        EXPECT_FALSE(check(k.condition, k.p1, k.p2, 0, k.counter)) << "rate 0 never passes";
    }
}

TEST_F(AiConditions, UsesAndTheCheckAlgoUseHook) {
    // The hook counts its runs in work 170, keeps the action id in 171 and
    // answers in variable 1 what work 172 holds.
    giveScript(user, "aic",
               ".function CheckAlgoUse\nCheckAlgoUse:\n  set_work 170 [ work:170 1 + ]\n  set_work 171 [ var:0 ]\n"
               "  set_int_var 1 [ work:172 ]\n  return\n");
    // The hook's answer is steered from outside: 1 lets the row pass, 0 refuses it.
    m_app.setWork(172, 1);
    AlgoRow row;
    row.actionId = kClaw;
    row.usesLeft = 0;
    EXPECT_FALSE(user->aiWork->checkAlgoUse(&row, false));
    EXPECT_EQ(m_app.getWork(170), 0) << "an exhausted row is refused before the hook runs";
    // The check does not use up the row's one use: the same row passes again at the end of this
    // case.
    row.usesLeft = 1;
    EXPECT_TRUE(user->aiWork->checkAlgoUse(&row, false));
    EXPECT_EQ(m_app.getWork(170), 1);
    EXPECT_EQ(m_app.getWork(171), kClaw) << "variable 0 holds the action";
    m_app.setWork(172, 0);
    EXPECT_FALSE(user->aiWork->checkAlgoUse(&row, false)) << "the hook leaves variable 1 at 0";
    // A row whose action the fighter cannot find is refused; one it finds
    // but cannot pay is refused too.
    row.actionId = 999;
    // The hook agrees again, so the refusal below comes from the action 999 that the fighter does
    // not have.
    m_app.setWork(172, 1);
    EXPECT_FALSE(user->aiWork->checkAlgoUse(&row, false));
    BattleActionRow* craft = giveAction(user, 301, 30);
    // The cost is taken against CP for this category, and having exactly the cost is enough: 39 is
    // refused and 40 passes.
    craft->cost = 40;
    row.actionId = 301;
    user->status.cp = 39;
    EXPECT_FALSE(user->aiWork->checkAlgoUse(&row, false));
    user->status.cp = 40;
    EXPECT_TRUE(user->aiWork->checkAlgoUse(&row, false));
}

TEST_F(AiConditions, TheRollIsDrawnForEveryRowThatComesThatFar) {
    reset();
    setRandomCounter(1234);
    // After the reset HP is at 100 %, so a limit of 10 % fails. The roll must still be drawn, or
    // the random numbers that follow would depend on which conditions held.
    EXPECT_FALSE(check(5, 10, 0));
    EXPECT_EQ(getRandomCounter(), 1235u) << "a condition that fails still draws";
    AlgoRow spent;
    spent.actionId = kClaw;
    spent.usesLeft = 0;
    // The uses are tested before the roll, so this row leaves the counter where it was.
    EXPECT_FALSE(user->aiWork->checkAlgoUse(&spent, false));
    EXPECT_EQ(getRandomCounter(), 1235u) << "a refused row draws nothing";
}

TEST_F(AiConditions, InterruptModeTestsOnlyItsTwoConditions) {
    reset();
    // A maximum of 999 shows the rounding: 10 % is 99.9 and goes up to 100, so HP 100 passes and
    // 101 does not. Condition 92 cuts its percentage down instead.
    user->status.maxHp = 999;
    user->status.hp = 100;
    EXPECT_TRUE(check(105, 10, 0, 100, 0, true)) << "ceil(10 x 999 / 100) = 100";
    user->status.hp = 101;
    EXPECT_FALSE(check(105, 10, 0, 100, 0, true));
    // Condition 106 compares the row's counter with the first parameter, and reaching it is
    // enough: 4 passes against 4 but not against 5.
    EXPECT_TRUE(check(106, 4, 0, 100, 4, true));
    EXPECT_FALSE(check(106, 5, 0, 100, 4, true));
    EXPECT_FALSE(check(0, 0, 0, 100, 0, true)) << "any other condition gives no chance";
    // HP 101 of 999 would be well within the limit of 100 %, so the refusal comes from the mode
    // alone.
    EXPECT_FALSE(check(105, 100, 0, 100, 0, false)) << "outside the interrupt mode 105 is no condition";
}

TEST_F(AiConditions, AnOrderMoveWaitsForTheRunningOrderAndTheGimmickHoldsItsActions) {
    reset();
    BattleActionRow* order = giveAction(user, 1001, 32);
    // Without a cost the payment cannot be the reason for the refusal further down.
    order->cost = 0;
    AlgoRow row;
    row.actionId = 1001;
    EXPECT_TRUE(user->aiWork->checkAlgoUse(&row, false));
    ASSERT_NE(m_battle->braveOrder, nullptr);
    m_battle->braveOrder->order.orderId = 7;
    EXPECT_FALSE(user->aiWork->checkAlgoUse(&row, false)) << "payable, but an order is in effect";
    // An id of -1 stands for no order in effect.
    m_battle->braveOrder->order.orderId = -1;

    // An effect of type 239 ties the action to the map's gimmick, which refuses it while it has an
    // owner.
    claw->data.effects[0].type = 239;
    row.actionId = kClaw;
    ASSERT_NE(m_battle->mapGimmick, nullptr);
    // The owner here is the user's own ally, so being on the same side gives no access.
    m_battle->mapGimmick->m_owner = ally;
    EXPECT_FALSE(user->aiWork->checkAlgoUse(&row, false));
    m_battle->mapGimmick->m_owner = nullptr;
    EXPECT_TRUE(user->aiWork->checkAlgoUse(&row, false));
}

TEST_F(AiConditions, EachCounterCountsOnlyForItsConditions) {
    BattleAiWork& ai = *user->aiWork;
    // Conditions 1 and 71 count AT, 2, 72 and 91 count turns, and 0 counts neither.
    AlgoRow* rows[] = {giveRow(user, kClaw, 1), giveRow(user, kClaw, 71), giveRow(user, kClaw, 2),
                       giveRow(user, kClaw, 72), giveRow(user, kClaw, 91), giveRow(user, kClaw, 0)};
    AlgoRow* spent = giveRow(user, kClaw, 2);
    spent->usesLeft = 0;
    // The two amounts differ, so a row that took both would show 31 instead of 30 or 1.
    ai.addAtToCounters(30);
    ai.addTurnToCounters(1);
    const std::uint16_t expected[] = {30, 30, 1, 1, 1, 0};
    for (std::uint32_t n = 0; n < 6; ++n) {
        EXPECT_EQ(rows[n]->counter, expected[n]) << "condition " << int(rows[n]->condition);
    }
    EXPECT_EQ(spent->counter, 0) << "an exhausted row counts no more";
    ai.setAtCounters(0);
    EXPECT_EQ(rows[0]->counter, 0);
    // Setting the AT counters leaves the turn counters alone, so the two kinds can be restarted
    // separately.
    EXPECT_EQ(rows[2]->counter, 1);
    ai.setTurnCounters(0);
    EXPECT_EQ(rows[4]->counter, 0);
}

}  // namespace
