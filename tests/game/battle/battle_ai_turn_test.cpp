// The AI's turn frame by frame on the arena (battle_ai_arena.h): the choice
// that starts the action task, the uses of a row, the refusals of the
// start with nothing paid, the S-craft's payment, the end of the turn, a
// counter, fighters leaving at low HP, the S-break's unsupported kinds, the
// interrupt rows and the AI script's next move.
#include "tests/game/battle/battle_ai_arena.h"
#include "tests/game/battle/link_fixture.h"

#include <cstdint>
#include <initializer_list>

#include "game/app/kx3_app.h"
#include "game/battle/battle_char_entries.h"
#include "game/battle/battle_condition_kinds.h"
#include "game/battle/battle_tasks.h"
#include "game/battle/link/battle_break_stance.h"
#include "game/battle/link/battle_link_mgr.h"
#include "game/missions/mons_data_info_manager.h"
#include "game/battle/hud/battle_mini_status_meter.h"
#include "game/tables/character_tables.h"

namespace {

using BattleTest::FighterSpec;



// Runs an enemy and a party member through whole turns by calling their dispatcher one frame at a
// time. An action is never played out: a test lets the AI start a task, ends that task by hand
// with taskDone, sets the marks a hit would have left, and runs the next frame to see what the
// controller does. In the AI state, 0 is idle, 1 the choice, 11 the start of an action and 12 the
// action running, while actFlag holds the turn open. Counters, replies, reflections and link
// answers run on other fighters, and the actor stays in state 12 until they are over.
class AiTurn : public BattleTest::AiArena {
protected:
    void SetUp() override {
        AiArena::SetUp();
        if (HasFatalFailure()) {
            return;
        }
        // Taken before a test can install its own link table, so that TearDown has something to
        // give back.
        m_ownRates = m_app.getTables().linkAbility;
        enemy = aiFighter({.id = 11, .x = 0.0f, .z = 4.0f, .enemy = true});
        member = aiFighter({.id = 1, .x = 1.5f, .z = 4.0f});
        ASSERT_NE(member, nullptr);
        onBar(enemy);
        onBar(member);
        claw = giveAction(enemy, kClaw, 1);
        // Gives the claw a wait, so that its use moves the enemy's icon on the bar.
        claw->data.waitClass() = 10;
    }
    void TearDown() override {
        // The swap back comes before the base teardown because the application frees the table it
        // points to, and m_rates belongs to the fixture. Tests that installed nothing skip it.
        if (m_app.getTables().linkAbility == &m_rates) {
            m_app.getTables().linkAbility = m_ownRates;
        }
        AiArena::TearDown();
    }
    // A second member linked with the first: the link abilities at every
    // link level, both reaction rates certain.
    BattleCharWork* linkedPartner(std::initializer_list<std::uint16_t> abilities, std::int32_t hp = 100) {
        // With a rate of 100 the reaction roll cannot fail, so the tests that follow do not depend
        // on chance.
        LinkAbilityTable::KeyRate certain;
        certain.key = 1;
        certain.rate = 100.0f;
        certain.used = true;
        EXPECT_EQ(m_rates.m_rateA.pushBack(certain), Zizuz::ZE_RESULT_NO_ERROR);
        EXPECT_EQ(m_rates.m_rateB.pushBack(certain), Zizuz::ZE_RESULT_NO_ERROR);
        // Installed before the links are reset and the pair is made, so both already work with the
        // test's table.
        m_app.getTables().linkAbility = &m_rates;
        BattleLinkMgr& links = *m_battle->linkMgr;
        links.resetForBattle();
        for (const std::uint16_t id : abilities) {
            // Both characters of the pair learn each ability, so either of them can answer with
            // it. With an empty list the pair is linked but has no ability to use.
            BattleTest::teachLinkAbility(m_rates, 1, id);
            BattleTest::teachLinkAbility(m_rates, 2, id);
        }
        BattleCharWork* partner = aiFighter({.id = 2, .x = 2.5f, .z = 4.0f, .hp = hp});
        // The result may be null; the callers check it with ASSERT, which this function cannot use
        // because it returns a value.
        if (partner != nullptr) {
            onBar(partner);
            EXPECT_TRUE(BattleTest::linkPair(links, member, partner));
        }
        return partner;
    }
    // One frame of the fighter's own dispatcher: the decision while it has
    // no task.
    void frame(BattleCharWork* c) { c->runTask(kAiFrame); }
    // The fighter's action task done: the dispatcher decides again.
    static void taskDone(BattleCharWork* c) { c->setTask(BattleCharWork::kNoTask); }

    BattleCharWork* enemy = nullptr;
    BattleCharWork* member = nullptr;
    BattleActionRow* claw = nullptr;
    LinkAbilityTable m_rates;
    // The application's own table, given back at the end (it frees it).
    LinkAbilityTable* m_ownRates = nullptr;
};

TEST_F(AiTurn, AChosenActionStartsItsTaskAndTheTurnEnds) {
    giveRow(enemy, kClaw);
    BattleAiWork& ai = *enemy->aiWork;
    // Without actFlag the controller has rows to choose from but no turn to use them in.
    frame(enemy);
    EXPECT_EQ(ai.state, 0u) << "no turn yet: it idles";
    EXPECT_EQ(ai.current, nullptr);
    EXPECT_EQ(enemy->taskId, BattleCharWork::kNoTask) << "for one frame";
    taskDone(enemy);
    ai.setActFlag();
    // Read before the frame, since the wait is put on the bar when the action starts and not when
    // it ends.
    const std::int32_t before = m_battle->atManager->getDelay(enemy, false);
    frame(enemy);
    EXPECT_EQ(enemy->taskId, BattleCharWork::kTaskAction) << "choose, then perform, within the frame";
    EXPECT_EQ(ai.state, 12u);
    EXPECT_EQ(ai.current, claw);
    EXPECT_EQ(enemy->magicWork->currentTarget, member);
    EXPECT_EQ(ai.actFlag, 1) << "the turn holds while the action runs";
    EXPECT_NE(m_battle->atManager->getDelay(enemy, false), before) << "the wait moved its icon";
    // Stands for the end of the action task. The next frame finds the enemy in state 12 without a
    // task and closes the turn.
    taskDone(enemy);
    frame(enemy);
    EXPECT_EQ(ai.state, 0u) << "the turn is over";
    EXPECT_EQ(ai.actFlag, 0);
    EXPECT_EQ(ai.current, nullptr);
    // The finished action moves from current to lastAction, so it can still be read after the
    // turn.
    EXPECT_EQ(ai.lastAction, claw);
}

TEST_F(AiTurn, TheTurnsEndCountsTheActorsConditionsDown) {
    giveRow(enemy, kClaw);
    ASSERT_TRUE(enemy->magicWork->addCondition(COND_POISON, false, 3, 0, 100));
    ASSERT_TRUE(enemy->magicWork->addCondition(COND_BLIND, false, 3, 0, 100));
    ConditionSlot* blind = enemy->magicWork->findConditionSlot(COND_BLIND, false, false);
    ASSERT_NE(blind, nullptr);
    // One more countdown from the lowest value would overflow; a wrap would turn it into a large
    // positive count that one day runs out.
    blind->turns = INT32_MIN;
    enemy->aiWork->setActFlag();
    frame(enemy);
    taskDone(enemy);
    frame(enemy);
    ASSERT_EQ(enemy->aiWork->state, 0u);
    const ConditionSlot* poison = enemy->magicWork->findConditionSlot(COND_POISON, false, false);
    ASSERT_NE(poison, nullptr);
    // One turn ended, so the count went from 3 to 2.
    EXPECT_EQ(poison->turns, 2);
    // A count already below 0 goes on without ending, and never wraps
    // round to a count that would.
    const ConditionSlot* kept = enemy->magicWork->findConditionSlot(COND_BLIND, false, false);
    ASSERT_NE(kept, nullptr) << "a count below 0 never ends";
    EXPECT_EQ(kept->turns, INT32_MIN);
}

TEST_F(AiTurn, ARowOfOneUseIsUsedOnceAndUnlimitedOnesNeverRunOut) {
    AlgoRow* once = giveRow(enemy, kClaw);
    // Turn 0 uses the row up. In turn 1 nothing is left to choose, and the turn still has to end
    // in state 0.
    once->usesLeft = 1;
    BattleAiWork& ai = *enemy->aiWork;
    for (int turn = 0; turn < 2; ++turn) {
        SCOPED_TRACE(turn);
        taskDone(enemy);
        ai.setActFlag();
        frame(enemy);
        taskDone(enemy);
        frame(enemy);
        EXPECT_EQ(ai.lastAction, turn == 0 ? claw : nullptr);
        EXPECT_EQ(ai.state, 0u);
        // Cleared so that the null expected in turn 1 shows that no action ran, and is not hidden
        // by the claw of turn 0.
        ai.lastAction = nullptr;
    }
    EXPECT_EQ(once->usesLeft, 0);
    // 255 marks unlimited use: after three turns it is still 255, not 252.
    once->usesLeft = 255;
    for (int turn = 0; turn < 3; ++turn) {
        taskDone(enemy);
        ai.setActFlag();
        frame(enemy);
        EXPECT_EQ(enemy->taskId, BattleCharWork::kTaskAction);
        taskDone(enemy);
        frame(enemy);
    }
    EXPECT_EQ(once->usesLeft, 255);
}

TEST_F(AiTurn, CountersStartAgainAfterTheRowIsUsedWhenItsSecondValueSaysSo) {
    for (const std::uint32_t again : {1u, 0u}) {
        SCOPED_TRACE(again);
        // Condition 2 with a first value of 1 is met once the counter reaches 1. The last argument
        // is the second value, which decides whether use sets the counter back.
        AlgoRow* every = giveRow(enemy, kClaw, 2, 100, 1, 1, again);
        BattleAiWork& ai = *enemy->aiWork;
        // Counts one turn, which takes the counter from 0 to 1 and makes the row usable. After use
        // it is 0 again if the second value is 1, and stays 1 if it is 0.
        ai.addTurnToCounters(1);
        taskDone(enemy);
        ai.setActFlag();
        frame(enemy);
        EXPECT_EQ(enemy->taskId, BattleCharWork::kTaskAction);
        EXPECT_EQ(every->counter, again == 1 ? 0 : 1);
        taskDone(enemy);
        frame(enemy);
        (void)ai.algoRows.resize(ai.algoRows.count() - 1);
        // The list holds plain pointers, so the row is taken off it before being deleted. If it
        // stayed, the second pass would find two rows to choose from.
        delete every;
    }
}

TEST_F(AiTurn, UnderTheCharmOfTheSecondListOnlyTheDefaultRowIsUsed) {
    giveRow(enemy, kClaw);
    // Action 0 is the one the default row names. With its target flags at 0x1 it can be aimed at
    // the fighter's own side.
    BattleActionRow* zero = giveAction(enemy, 0, 1, 10, 30.0f, 2.0f, 0x1);
    ASSERT_TRUE(enemy->magicWork->addCondition(0x20000, true, 3, 0, 100));
    // This condition turns the choice to the fighter's own side, so another enemy is needed as a
    // target.
    fighter({.id = 12, .x = -1.5f, .z = 4.0f, .enemy = true});
    enemy->aiWork->setActFlag();
    frame(enemy);
    EXPECT_EQ(enemy->aiWork->current, zero);
}

// Enters the turn at state 11 with an action already prepared. The normal way would not get there,
// because the choice itself passes over a craft or arts that the fighter's condition forbids.
TEST_F(AiTurn, RefusedStartsGoBackToTheChoiceWithNothingPaid) {
    struct Case {
        const char* name;
        std::uint8_t category;
        std::uint32_t condition;
        std::uint32_t condition2;
        const char* line;
    };
    const Case cases[] = {
        {"seal", 30, COND_SEAL, 0, "BTL_AI_STATE_DO_ACTION：(%s) 封技で行動できず失敗。\n"},
        {"mute", 20, COND_MUTE, 0, "BTL_AI_STATE_DO_ACTION：(%s) 封魔で行動できず失敗。\n"},
        {"break", 30, 0, 0x1000, "BTL_AI_STATE_DO_ACTION：(%s) ブレイク状態で行動できず失敗。\n"},
    };
    std::uint16_t id = 400;
    for (const Case& k : cases) {
        SCOPED_TRACE(k.name);
        BattleActionRow* row = giveAction(enemy, id++, k.category);
        row->cost = 10;
        // Both pools are full, so the cost of 10 cannot cause the refusal, and a payment would
        // show as 90.
        enemy->status.cp = enemy->status.maxCp = 100;
        enemy->status.ep = enemy->status.maxEp = 100;
        // Cures both condition lists completely, so each case is refused for its own condition and
        // not for that of the case before.
        enemy->magicWork->cureCondition(0xFFFFFFFFu, false);
        enemy->magicWork->cureCondition(0xFFFFFFFFu, true);
        if (k.condition != 0) {
            ASSERT_TRUE(enemy->magicWork->addCondition(k.condition, false, 3, 0, 100));
        }
        if (k.condition2 != 0) {
            ASSERT_TRUE(enemy->magicWork->addCondition(k.condition2, true, 3, 0, 100));
        }
        BattleAiWork& ai = *enemy->aiWork;
        taskDone(enemy);
        // Repeats by hand what the choice would have left behind: the action's data, the target,
        // the target list collected from these two, and the current row. The list comes last of
        // the three because it is built from the others.
        enemy->magicWork->setTableData(row->data, true);
        enemy->magicWork->currentTarget = member;
        enemy->magicWork->collectTargets(true);
        ai.setAction(row);
        ai.state = 11;
        ai.setActFlag();
        m_sink.clear();
        enemy->runTask(kAiFrame);
        std::string line = k.line;
        line.replace(line.find("%s"), 2, enemy->statusRow.name.text());
        EXPECT_TRUE(logged(2, line));
        // Back at the choice with actFlag set, so the fighter can pick another action in the same
        // turn.
        EXPECT_EQ(ai.state, 1u);
        EXPECT_EQ(ai.current, nullptr) << "the action is cancelled";
        EXPECT_EQ(enemy->status.cp, 100) << "nothing paid";
        EXPECT_EQ(enemy->status.ep, 100);
        EXPECT_NE(enemy->taskId, BattleCharWork::kTaskAction);
    }
}

TEST_F(AiTurn, AnSCraftPaysAllItsCpAndKeepsItsLevel) {
    BattleActionRow* finale = giveAction(enemy, 500, 31);
    // With 260 CP at a cost of 100 the level is 260 / 100 = 2. The payment is the whole 260, not
    // the 200 which that level accounts for.
    finale->cost = 100;
    enemy->status.maxCp = 300;
    enemy->status.cp = 260;
    giveRow(enemy, 500);
    enemy->aiWork->setActFlag();
    frame(enemy);
    ASSERT_EQ(enemy->taskId, BattleCharWork::kTaskAction);
    EXPECT_EQ(enemy->status.cp, 0) << "an S-craft takes all CP";
    EXPECT_EQ(enemy->aiWork->sCraftLevel, 2u);
}

TEST_F(AiTurn, ACounterEndsTheTurnBeforeAnythingElse) {
    giveRow(enemy, kClaw);
    // Action 2 is the move a counter uses; without it the member would have nothing to answer
    // with.
    giveAction(member, 2, 1);
    // The mark that asks for a counter. It is cleared when the counter starts, so one blow is
    // answered only once.
    member->workFlags |= 0x20;
    enemy->aiWork->setActFlag();
    frame(enemy);
    ASSERT_EQ(enemy->taskId, BattleCharWork::kTaskAction);
    taskDone(enemy);
    m_sink.clear();
    frame(enemy);
    const std::string line = std::string("!!!Counter!!!![") + member->statusRow.name.text() + "⇒" +
                             enemy->statusRow.name.text() + "]\n";
    EXPECT_TRUE(logged(2, line));
    EXPECT_EQ(member->taskId, BattleCharWork::kTaskAction) << "the counter runs";
    EXPECT_EQ(member->aiWork->state, 3u);
    EXPECT_EQ(enemy->aiWork->state, 12u) << "the actor's turn waits for the counter";
    EXPECT_EQ(member->workFlags & 0x20u, 0u);
    // The counter is still running here, so a further frame of the actor must change nothing.
    frame(enemy);
    EXPECT_EQ(enemy->aiWork->state, 12u) << "still countered";
    // With the battle tutorial on, the counter's end asks for its lesson.
    m_app.setFlag(768);
    // Ending the member's task and giving it a frame closes its reaction, and that is the point at
    // which the lesson is asked for.
    taskDone(member);
    frame(member);
    bool lesson = false;
    // The recorded calls are searched by name, since other script calls may stand before this one.
    for (const auto& call : m_battle->scriptCalls) {
        lesson = lesson || std::string(call.name) == "BattleTutorial03";
    }
    EXPECT_TRUE(lesson);
    EXPECT_NE(member->aiWork->state, 3u) << "the counterer's reaction is over";
    m_app.resetFlag(768);
}

TEST_F(AiTurn, AReplyTheHitAskedForIsStartedOnceAndTheTurnEndsAfterIt) {
    giveRow(enemy, kClaw);
    // The member's reply to the hit it took (its damage row's pending row).
    giveAction(member, 2, 1);
    AlgoRow* reply = giveRow(member, 2);
    enemy->aiWork->setActFlag();
    frame(enemy);
    ASSERT_EQ(enemy->taskId, BattleCharWork::kTaskAction);
    // Set while the claw is still running, as a hit would do it. The actor looks for the reply
    // only when its own task is over.
    member->pendingAction = reply;
    taskDone(enemy);
    frame(enemy);
    // Cleared as the reply starts. A row left here would be taken up again at each end of the
    // action, and the turn would not close.
    EXPECT_EQ(member->pendingAction, nullptr) << "taken up";
    EXPECT_EQ(member->taskId, BattleCharWork::kTaskAction) << "the reply runs";
    EXPECT_EQ(member->magicWork->currentTarget, enemy);
    EXPECT_EQ(enemy->aiWork->state, 12u) << "the actor's turn waits for it";
    EXPECT_EQ(enemy->aiWork->actFlag, 1);
    // The reply over: the member's reaction ends and so does the turn.
    for (int n = 0; n < 8 && enemy->aiWork->actFlag != 0; ++n) {
        // Each pass ends the member's task, lets the member close its reaction and only then asks
        // the actor, which must find it free. The limit of 8 passes makes a turn that hangs fail
        // the test and not run on without end.
        taskDone(member);
        frame(member);
        frame(enemy);
    }
    EXPECT_EQ(enemy->aiWork->state, 0u) << "a taken-up row never holds the turn again";
    EXPECT_EQ(enemy->aiWork->actFlag, 0);
}

TEST_F(AiTurn, AReflectedBlowIsSentBackToItsSourceBeforeTheTurnEnds) {
    giveRow(enemy, kClaw);
    // Action 11 is the move used to send a blow back.
    giveAction(member, 11, 4);
    enemy->aiWork->setActFlag();
    frame(enemy);
    ASSERT_EQ(enemy->taskId, BattleCharWork::kTaskAction);
    // The member reflected the claw: its mark and the entry of the action.
    member->costFlags |= 0x1;
    // The entry tells the controller which action was reflected and who it came from; marked as
    // finished, it is ready to be sent back.
    BattleTargetedAction* entry = member->addTargetedAction(claw->data, enemy);
    ASSERT_NE(entry, nullptr);
    entry->finished = 1;
    taskDone(enemy);
    frame(enemy);
    EXPECT_EQ(member->taskId, 8) << "the reflection runs";
    EXPECT_EQ(member->aiWork->state, 5u);
    EXPECT_EQ(member->aiWork->preparedActionId(), 11);
    EXPECT_EQ(member->magicWork->currentTarget, enemy);
    // The reflection is aimed at the source alone, whatever the member had in its target list
    // before.
    ASSERT_EQ(member->magicWork->targets.count(), 1u);
    EXPECT_EQ(member->magicWork->targets[0], enemy);
    EXPECT_EQ(enemy->aiWork->state, 12u) << "the actor's turn waits for it";
    // Ends the reflection and lets both fighters run on. If the mark were still set, the blow
    // would be sent back again in each pass.
    for (int n = 0; n < 8 && enemy->aiWork->actFlag != 0; ++n) {
        taskDone(member);
        frame(member);
        frame(enemy);
    }
    EXPECT_EQ(member->costFlags & 0xFu, 0u) << "sent back once";
    EXPECT_EQ(enemy->aiWork->actFlag, 0) << "then the turn ends";

    // A mark whose source is untouchable now, or whose reflector fell, is
    // dropped and the turn goes on.
    for (const bool fallen : {false, true}) {
        member->costFlags |= 0x2;
        // The two passes have one obstacle each: first a standing member and an untouchable enemy,
        // then a fallen member and an enemy that can be hit.
        member->status.hp = fallen ? 0 : 100;
        // Assigned and not added, so the second pass drops the untouchable bit of the first while
        // the side bit is kept.
        enemy->stateFlags = BattleCharWork::kEnemySide | (fallen ? 0u : 0x10u);
        enemy->setTask(BattleCharWork::kNoTask);
        member->setTask(BattleCharWork::kNoTask);
        // State 12 without a task is what a finished action looks like, so the frame goes straight
        // to the end of the turn.
        enemy->aiWork->state = 12;
        enemy->aiWork->setActFlag();
        frame(enemy);
        EXPECT_EQ(member->costFlags & 0xFu, 0u) << fallen;
        EXPECT_NE(member->taskId, 8) << fallen;
    }
}

// The shield is decided as the blow starts: the controller looks ahead at whether the blow would
// hit, then lets a linked partner take the target's place. At most one fighter of a pair may do
// so; otherwise two targets could each step in for the other.
TEST_F(AiTurn, ALinkedPartnerShieldsTheTargetButNotFromABlowItWouldDodgeAndOnlyOneOfTwoShields) {
    struct Case {
        const char* what;
        bool dodges;
        bool bothHit;
        bool shielded;
    };
    const Case cases[] = {
        {"the partner steps in", false, false, true},
        {"a blow the target would dodge", true, false, false},
        {"both targets, each the other's partner", false, true, true},
    };
    // Protect; the partner has less HP than the member.
    BattleCharWork* partner = linkedPartner({18}, 90);
    ASSERT_NE(partner, nullptr);
    // A blow of physical damage.
    claw->data.effects[0].type = 1;
    claw->data.effects[0].values[0] = 100;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        m_sink.clear();
        // Kind 13 with an area of 4 reaches both, who stand 1.0 apart; kind 10 takes only the
        // member.
        claw->data.targetKind() = c.bothHit ? 13 : 10;
        claw->data.areaSize() = c.bothHit ? 4.0f : 2.0f;
        // Agility 1000 against dexterity 1 makes the dodge certain, and agility 0 makes the hit
        // certain.
        member->status.agl = c.dodges ? 1000 : 0;
        enemy->status.dex = 1;
        for (BattleCharWork* m : {member, partner}) {
            // 0x800 is the right to one link answer in a turn. Protect spends it, so it is given
            // back before each case.
            m->workFlags |= 0x800u;
            taskDone(m);
            m->aiWork->state = 0;
        }
        // The list holds pointers to rows made for this test, so they are deleted before the list
        // is emptied. A fresh row per case keeps a single choice.
        for (AlgoRow* row : enemy->aiWork->algoRows) {
            delete row;
        }
        (void)enemy->aiWork->algoRows.reset();
        giveRow(enemy, kClaw, 0, 100, 1);
        // The records of the case before would otherwise still be there when the new blow is
        // worked out.
        enemy->magicWork->hitRecords.reset();
        taskDone(enemy);
        enemy->aiWork->setActFlag();
        frame(enemy);
        ASSERT_EQ(enemy->taskId, BattleCharWork::kTaskAction);
        const BattleCharList& hit = enemy->magicWork->targets;
        // Task 39 is Protect. Counting it on both fighters shows how many stepped in, whoever it
        // was.
        const int protects = (member->taskId == 39 ? 1 : 0) + (partner->taskId == 39 ? 1 : 0);
        if (!c.shielded) {
            EXPECT_EQ(protects, 0);
            EXPECT_TRUE(hit.contains(member));
            EXPECT_TRUE(logged(2, "攻撃を回避したので実行させない。"));
        } else if (!c.bothHit) {
            EXPECT_EQ(partner->taskId, 39) << "the partner's Protect";
            EXPECT_EQ(partner->aiWork->state, 4u);
            EXPECT_EQ(hit.count(), 1u);
            EXPECT_TRUE(hit.contains(partner)) << "takes the member's place";
            EXPECT_EQ(enemy->magicWork->currentTarget, partner);
            EXPECT_EQ(partner->workFlags & 0x800u, 0u) << "once a turn";
            EXPECT_TRUE(logged(2, std::string("LinkAbility[") + partner->statusRow.name.text() + ":Protect]"));
        } else {
            EXPECT_EQ(protects, 1) << "at most one Protect";
            // The member (100 HP) stays and shields the partner (90 HP).
            EXPECT_EQ(member->taskId, 39);
            EXPECT_EQ(hit.count(), 1u);
            EXPECT_TRUE(hit.contains(member));
        }
        taskDone(enemy);
        for (int n = 0; n < 8 && enemy->aiWork->actFlag != 0; ++n) {
            // Either of the two may be the one shielding, so both tasks are ended. The case leaves
            // with the turn closed and the next one can open its own.
            taskDone(member);
            taskDone(partner);
            frame(member);
            frame(partner);
            frame(enemy);
        }
    }
}

// Boost starts with the arts, not after them: one frame of the member alone is enough to put the
// partner into task 37.
TEST_F(AiTurn, APartnersBoostAnswersAMembersMagicArtsOnce) {
    BattleCharWork* partner = linkedPartner({16});
    ASSERT_NE(partner, nullptr);
    BattleActionRow* spark = giveAction(member, 421, 20);
    giveRow(member, 421);
    struct Case {
        const char* what;
        std::uint16_t effect;
        bool boosted;
    };
    // Magic damage (kind 2) is boosted; a physical blow (kind 1) is not.
    for (const Case& c : {Case{"magic arts", 2, true}, Case{"physical arts", 1, false}}) {
        SCOPED_TRACE(c.what);
        m_sink.clear();
        spark->data.effects[0].type = c.effect;
        spark->data.effects[0].values[0] = 50;
        // Gives the partner its answer for the turn back. In the physical case it must still have
        // it afterwards, since nothing was boosted.
        partner->workFlags |= 0x800u;
        taskDone(partner);
        partner->aiWork->state = 0;
        taskDone(member);
        member->aiWork->setActFlag();
        frame(member);
        EXPECT_EQ(partner->taskId == 37, c.boosted);
        // The log is compared with the expectation in both directions, so the physical case also
        // proves that no boost line was written.
        EXPECT_EQ(logged(2, std::string("LinkAbility[") + partner->statusRow.name.text() + ":BoostArts]"),
                  c.boosted);
        EXPECT_EQ((partner->workFlags & 0x800u) == 0, c.boosted) << "once a turn";
        for (int n = 0; n < 8 && member->aiWork->actFlag != 0; ++n) {
            taskDone(member);
            // The partner runs first in each pass, so that its answer is closed before the member
            // asks whether the turn can end.
            taskDone(partner);
            frame(partner);
            frame(member);
        }
    }
}

// Unlike the boost, these answers start when the actor's task is over. The actor looks for a
// linked partner that still has its answer, starts it and stays in state 12 until the partner is
// done.
TEST_F(AiTurn, APartnerAnswersTheActionOnceItIsOverAndTheTurnWaitsForTheAnswer) {
    // QuickCharge after arts, QuickCure after a blow that hurt.
    BattleCharWork* partner = linkedPartner({14, 15});
    ASSERT_NE(partner, nullptr);
    giveAction(member, 421, 20)->data.effects[0].type = 2;
    giveRow(member, 421);
    giveRow(enemy, kClaw);
    claw->data.effects[0].type = 1;
    claw->data.effects[0].values[0] = 10;
    struct Case {
        const char* what;
        bool arts;
        bool hurt;
        std::uint8_t task;
        const char* line;
    };
    const Case cases[] = {
        {"the member's arts: a quick charge", true, false, 35, "LinkAbility[QuickCharge]\n"},
        {"the foe's blow hurt the member: a quick cure", false, true, 36, ":QuickCure]\n"},
        {"the foe's blow that hurt no one", false, false, BattleCharWork::kNoTask, "LinkAbility["},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        m_sink.clear();
        BattleCharWork* actor = c.arts ? member : enemy;
        partner->workFlags |= 0x800u;
        // Removes the hurt mark of the case before; otherwise the blow that hurt no one would be
        // answered with a cure.
        member->workFlags &= ~0x40u;
        for (BattleCharWork* f : {member, partner, enemy}) {
            taskDone(f);
            f->aiWork->state = 0;
        }
        actor->aiWork->setActFlag();
        frame(actor);
        ASSERT_EQ(actor->aiWork->state, 12u);
        if (c.hurt) {
            // Set after the action has started, where a real hit would set it. No damage is worked
            // out in these frames, so the test leaves the mark itself.
            member->workFlags |= 0x40u;
        }
        taskDone(actor);
        frame(actor);
        EXPECT_EQ(partner->taskId, c.task);
        // The last case looks only for the beginning shared by the link ability lines, so it fails
        // on an answer of whatever kind.
        EXPECT_EQ(logged(2, c.line), c.task != BattleCharWork::kNoTask);
        if (c.task == BattleCharWork::kNoTask) {
            EXPECT_EQ(actor->aiWork->state, 0u) << "nothing to wait for";
            continue;
        }
        EXPECT_EQ(partner->aiWork->state, 4u);
        // The target is the member in both cases: once as the one who cast the arts, once as the
        // one who was hit.
        EXPECT_EQ(partner->magicWork->currentTarget, member) << "it answers on the member";
        EXPECT_EQ(partner->workFlags & 0x800u, 0u);
        EXPECT_EQ(actor->aiWork->state, 12u) << "the turn waits for the answer";
        for (int n = 0; n < 8 && actor->aiWork->actFlag != 0; ++n) {
            // If the spent answer were not remembered, the partner would answer again in each pass
            // and actFlag would stay set.
            taskDone(partner);
            frame(partner);
            frame(actor);
        }
        EXPECT_EQ(actor->aiWork->actFlag, 0) << "and ends after it, without a second answer";
    }
}

// A broken stance puts the member into state 7 and opens the break stance object. The controller
// then waits for that object to close and reads its result to decide who does what.
TEST_F(AiTurn, ABrokenStanceOpensTheFollowUpChoiceAndItsAnswerStartsTheFollowUp) {
    // Linked but without abilities, so no link answer can mix with the follow-up.
    BattleCharWork* partner = linkedPartner({});
    ASSERT_NE(partner, nullptr);
    BattleBreakStance* stance = m_battle->breakStance;
    ASSERT_NE(stance, nullptr);
    giveRow(member, kClaw);
    giveAction(member, kClaw, 1);
    // The member's own follow-up tasks hand over within the frame, so the
    // partner's part shows what was started.
    struct Case {
        const char* what;
        std::uint32_t choice;
        std::uint8_t partnerTask;
        std::uint32_t partnerState;
    };
    const Case cases[] = {
        {"the link attack: the partner strikes", BattleBreakStance::kLinkAttack, 20, 9},
        {"the rush: the member strikes and the partner joins", BattleBreakStance::kRush, 25, 10},
        {"nothing chosen: the turn goes on", BattleBreakStance::kNothing, BattleCharWork::kNoTask, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        for (BattleCharWork* f : {member, partner, enemy}) {
            taskDone(f);
            f->aiWork->state = 0;
        }
        member->aiWork->setActFlag();
        frame(member);
        ASSERT_EQ(member->aiWork->state, 12u);
        // The two marks a breaking blow leaves: that it happened, and on whom. The controller
        // clears the first when it opens the choice, so the same break is not offered twice.
        member->magicWork->breakOccurred = 1;
        member->magicWork->breakTarget = enemy;
        taskDone(member);
        frame(member);
        EXPECT_EQ(member->aiWork->state, 7u) << "waiting for the choice";
        EXPECT_EQ(member->magicWork->breakOccurred, 0) << "the chance is taken";
        EXPECT_NE(stance->state, 0u);
        // The choice is still open, so a frame without an answer must leave the member waiting.
        frame(member);
        EXPECT_EQ(member->aiWork->state, 7u) << "no choice yet";
        // Closes the choice by hand. State 0 says that it is over, and the result says what was
        // picked.
        stance->state = 0;
        stance->result = c.choice;
        frame(member);
        EXPECT_NE(member->aiWork->state, 7u);
        EXPECT_EQ(partner->taskId, c.partnerTask);
        EXPECT_EQ(partner->aiWork->state, c.partnerState);
        if (c.partnerTask != BattleCharWork::kNoTask) {
            EXPECT_EQ(partner->magicWork->currentTarget, enemy) << "on the link target";
        }
        // Cleared once read, or the next break would find the old answer. The following case
        // relies on it.
        EXPECT_EQ(stance->result, 0u) << "the choice is cleared";
        EXPECT_EQ(member->magicWork->breakTarget, nullptr);
    }
}

// The fighter summoned takes over what the summoner had, and the summoner becomes the one held
// back. Values are read before the swap and compared crosswise after it, so each one differs
// between the two fighters.
TEST_F(AiTurn, ASummonerHandsItsPlaceHpAndTurnToTheOneItSummoned) {
    BattleCharWork* sprite = aiFighter({.id = 12, .x = -3.0f, .z = 4.0f, .enemy = true, .hp = 40, .maxHp = 300});
    ASSERT_NE(sprite, nullptr);
    onBar(sprite);
    auto* group = new SummonEntry;
    group->mask = 0x2;
    ASSERT_EQ(enemy->aiWork->summonRows.pushBack(group), Zizuz::ZE_RESULT_NO_ERROR);
    // The mask ties the sprite to its group and the pointer to its summoner. Both must fit for the
    // swap to pick it.
    sprite->aiWork->summonMask = 0x2;
    sprite->aiWork->summoner = enemy;
    // Neither the sprite's own 40 nor the usual 100, so a 70 found on the sprite can only have
    // come from the summoner.
    enemy->status.hp = 70;
    enemy->facing = 1.25f;
    const Zizuz::Math::Vector3 enemyAt = enemy->getPosition();
    const Zizuz::Math::Vector3 spriteAt = sprite->getPosition();
    // Kept now because the enemy's icons are gone after the swap.
    const std::int32_t enemyDelay = m_battle->atManager->getDelay(enemy, false);
    // What the party knows of the summoner, and the meters of both.
    MonsDataInfoManager* notes = m_battle->monsInfo != nullptr ? m_battle->monsInfo : m_app.getMonsDataInfoManager();
    ASSERT_NE(notes, nullptr);
    (void)enemy->statusRow.name.assign("summoner");
    (void)sprite->statusRow.name.assign("sprite");
    ASSERT_GE(notes->findOrAdd("summoner"), 0);
    (void)notes->setAnalyzeBits("summoner", 0x5, false);
    ASSERT_NE(notes->getInfo("summoner"), nullptr);
    ASSERT_EQ(notes->getInfo("summoner")->analyzeBits & 0x5, 0x5);
    EXPECT_EQ(notes->getInfo("sprite"), nullptr);
    BattleMiniStatusMeter* meters = m_battle->miniMeters;
    ASSERT_NE(meters, nullptr);
    // Without a meter of its own, the one found for the sprite afterwards must be the summoner's.
    meters->remove(sprite);
    // add may refuse because the enemy already has a meter, so a meter that can be found is
    // accepted as well.
    ASSERT_TRUE(meters->add(enemy) || meters->findMeter(enemy) != nullptr);
    const std::string summonerName = enemy->statusRow.name.c_str();
    // 0x1 shares no bit with the group's 0x2, so nothing may be swapped yet.
    enemy->aiWork->replaceWithSummoned(0x1);
    EXPECT_EQ(sprite->aiWork->summoner, enemy) << "another group's mask changes nothing";
    enemy->aiWork->replaceWithSummoned(0x2);
    EXPECT_EQ(sprite->aiWork->summoner, nullptr) << "the roles swap";
    EXPECT_EQ(enemy->aiWork->summoner, sprite);
    EXPECT_EQ(enemy->aiWork->summonMask, 0x2u);
    EXPECT_EQ(sprite->aiWork->replaceMask, 0x2u);
    EXPECT_EQ(sprite->getStatus().hp, 70) << "the summoner's HP goes over";
    EXPECT_NEAR(sprite->getPosition().getX(), enemyAt.getX(), 0.01f) << "and its place";
    EXPECT_NEAR(enemy->getPosition().getX(), spriteAt.getX(), 0.01f);
    EXPECT_FLOAT_EQ(sprite->facing, 1.25f);
    EXPECT_EQ(m_battle->atManager->findIcon(enemy, false), nullptr) << "its icons go";
    ASSERT_NE(m_battle->atManager->findIcon(sprite, false), nullptr);
    // The new icon takes the old delay, so the swap neither gains nor loses time on the bar.
    EXPECT_EQ(m_battle->atManager->getDelay(sprite, false), enemyDelay) << "the one summoned takes its turn";
    EXPECT_EQ(enemy->magicWork->currentTarget, sprite);
    ASSERT_EQ(enemy->magicWork->targets.count(), 1u);
    EXPECT_EQ(enemy->magicWork->targets[0], sprite);
    bool entered = false;
    for (const SummonEntry* e : sprite->aiWork->summonRows) {
        entered = entered || e->mask == 0x2;
    }
    EXPECT_TRUE(entered) << "the group entered in the one summoned's rows";
    const MonsInfo* inherited = notes->getInfo(sprite->statusRow.name.c_str());
    ASSERT_NE(inherited, nullptr) << "the summoner's notes go over";
    EXPECT_EQ(inherited->analyzeBits & 0x5, 0x5);
    EXPECT_STREQ(sprite->chara->getDisplayName(), summonerName.c_str()) << "it shows the summoner's name";
    EXPECT_STREQ(enemy->chara->getDisplayName(), "");
    const BattleMiniStatusMeter::Meter* meter = meters->findMeter(sprite);
    ASSERT_NE(meter, nullptr) << "the summoner's meter goes over";
    EXPECT_EQ(meters->findMeter(enemy), nullptr);
    EXPECT_EQ(meter->value[0], 70) << "showing the HP it took";
}

// retreatState keeps the outcome between calls: 0 is not rolled yet, 1 is failed for good, 2 is
// succeeded and waiting for low HP, and a larger value is the id of the move to leave with. The
// roll thus happens once, however often the check is asked.
TEST_F(AiTurn, AFighterLeavesAtLowHpOnceItsRollHasSucceeded) {
    BattleActionRow* flee = giveAction(enemy, 1001, 0, 17, 0.0f, 0.0f, 0x4, "AniBtlFlee");
    flee->data.effects[0].type = 216;
    AlgoRow* leave = giveRow(enemy, 1001, 100, 100, 1, 20);
    giveRow(enemy, kClaw);
    BattleAiWork& ai = *enemy->aiWork;
    // 21 of 100 HP is 21 %, just above the row's limit of 20; one point less reaches it, and
    // reaching it is enough.
    enemy->status.hp = 21;
    EXPECT_FALSE(ai.checkRetreat());
    EXPECT_EQ(ai.retreatState, 2) << "rolled and succeeded, not yet low";
    enemy->status.hp = 20;
    m_sink.clear();
    EXPECT_TRUE(ai.checkRetreat());
    EXPECT_EQ(ai.retreatState, 1001);
    EXPECT_TRUE(logged(2, "11(" + std::string(enemy->statusRow.name.text()) +
                              "):HPが20％以下になったので戦線を離脱。(現在20％)\n"));
    EXPECT_TRUE(ai.checkRetreat()) << "asked again it answers at once";
    // After the member's turn the leaver goes.
    giveAction(member, kClaw, 1);
    member->stateFlags |= 0;
    BattleAiWork& other = *member->aiWork;
    // Puts the member at the end of an action, the point where the controller also looks for
    // fighters that want to leave. The member's frame is what starts the enemy's retreat.
    other.state = 12;
    member->setTask(BattleCharWork::kNoTask);
    frame(member);
    EXPECT_EQ(ai.state, 13u);
    EXPECT_EQ(enemy->taskId, 12) << "the retreat task";
    EXPECT_EQ(ai.current, flee);

    // A failed roll is never tried again.
    ai.retreatState = 0;
    // A rate of 0 makes the roll fail for certain. HP is still at 20 %, so the refusal after the
    // rate is raised again comes from the stored 1.
    leave->rate = 0;
    EXPECT_FALSE(ai.checkRetreat());
    EXPECT_EQ(ai.retreatState, 1);
    leave->rate = 100;
    EXPECT_FALSE(ai.checkRetreat());
    // Without a threshold and a meter nothing but HP 0 leaves.
    ai.retreatState = 0;
    // With a limit of 0 even 1 HP is not low enough.
    leave->param1 = 0;
    enemy->status.hp = 1;
    EXPECT_FALSE(ai.checkRetreat());
    // No maximum HP: no division, nothing leaves above 0 HP.
    ai.retreatState = 0;
    leave->param1 = 50;
    // The share of HP is worked out by dividing by the maximum, so 0 has to be caught before that.
    enemy->status.maxHp = 0;
    EXPECT_FALSE(ai.checkRetreat());
}

TEST_F(AiTurn, AnSBreakOfAnUnsupportedKindIsSkippedWithItsLine) {
    BattleActionRow* wide = giveAction(enemy, 600, 31, 12);
    // Free of charge, so CP cannot be the reason for the refusal.
    wide->cost = 0;
    AlgoRow* row = giveRow(enemy, 600, 15);
    (void)row;
    ASSERT_TRUE(enemy->magicWork->addCondition(0x40, true, 3, 0, 100));
    m_sink.clear();
    EXPECT_FALSE(enemy->aiWork->trySBreak());
    EXPECT_TRUE(logged(1, "Not Support range type at SBREAK.\n"));
    // Only the target kind changes, from 12 to 11, which shows that the kind alone was refused.
    wide->data.targetKind() = 11;
    EXPECT_TRUE(enemy->aiWork->trySBreak());
    EXPECT_EQ(enemy->taskId, 16);
    EXPECT_EQ(enemy->reactionCraftId, 0) << "the next choice takes this row";
}

TEST_F(AiTurn, OnlyACraftInterrupts) {
    BattleActionRow* swipe = giveAction(enemy, 700, 1);
    giveRow(enemy, kClaw);
    // Condition 106 marks the row as an interrupt. The ordinary claw row beside it must not be
    // taken in its place.
    AlgoRow* row = giveRow(enemy, 700, 106, 100, 1, 0);
    EXPECT_FALSE(enemy->aiWork->tryInterruptCraft()) << "a basic attack does not interrupt";
    // The same row and action pass once the category is that of a craft.
    swipe->data.category = 30;
    m_sink.clear();
    EXPECT_TRUE(enemy->aiWork->tryInterruptCraft());
    EXPECT_TRUE(logged(2, "★割り込みでクラフト [" + std::string(enemy->statusRow.name.text()) + "][700]\n"));
    EXPECT_EQ(enemy->taskId, 73);
    EXPECT_EQ(enemy->aiWork->state, 6u);
    (void)row;
}

TEST_F(AiTurn, TheAlgoScriptNamesTheNextMove) {
    EXPECT_EQ(enemy->aiWork->runAlgoScript(), 0) << "no script";
    // The script copies work 173 into its variable 0, and that variable is the move returned. The
    // test can therefore choose the answer by setting the work value.
    giveScript(enemy, "aln", ".function AlgoScript\nAlgoScript:\n  set_int_var 0 [ work:173 ]\n  return\n");
    m_app.setWork(173, 15060);
    EXPECT_EQ(enemy->aiWork->runAlgoScript(), 15060);
    m_app.setWork(173, 0);
    EXPECT_EQ(enemy->aiWork->runAlgoScript(), 0);
    // In a giant-robot battle an answer that names no move is replaced by 1000. Both 0 and 0xFFFF
    // count as no move there.
    m_battle->setVardanBattle(true);
    EXPECT_EQ(enemy->aiWork->runAlgoScript(), 1000) << "a giant-robot battle never answers 0";
    m_app.setWork(173, 0xFFFF);
    EXPECT_EQ(enemy->aiWork->runAlgoScript(), 1000);
    m_battle->setVardanBattle(false);
}

}  // namespace
