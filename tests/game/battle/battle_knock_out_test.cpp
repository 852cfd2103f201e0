// A fighter's knock-out and what counts it: the battle records of a fallen
// member and a defeated enemy, the killer's kill counters, the tactical
// bonuses, the enemy notes, the mission counters and the achievement; the
// dead task or the action's mark; the follow-up knock-outs; leaving the
// field; the counter test and the row held for the next chance.
#include <gtest/gtest.h>

#include <memory>
#include <string>

#include "game/battle/battle_ai_work.h"
#include "game/battle/battle_magic.h"
#include "game/battle/link/battle_link_mgr.h"
#include "game/battle/result/battle_result_manager.h"
#include "game/missions/mons_data_info_manager.h"
#include "tests/game/app/services/store_fixture.h"
#include "tests/game/battle/at_bar_fixture.h"

namespace {

using N = std::int64_t;

constexpr std::uint16_t kAnalyser = 700;

class BattleKnockOut : public BattleTest::AtBarFixture {
protected:
    // The row is written before the table object is made. m_items owns the table, while the app
    // gets a bare pointer that TearDown has to clear.
    void writeTables() override {
        // A quartz whose use effect analyses what it defeats (kind 339).
        writeRows("t_item", {TblTool::schemaRow("item", {{"id", N{kAnalyser}}, {"ownerId", N{0xFFFF}},
                                                         {"effect0Type", N{339}}})});
        m_items = std::make_unique<ItemTable>();
        m_app.getTables().item = m_items.get();
    }
    // The base comes first because the lines after it use m_battle and m_table. The bonus panels
    // must be built before a test reads them, since progress and awards dereference what getBonus
    // returns.
    void SetUp() override {
        AtBarFixture::SetUp();
        m_battle.resultManager = &m_result;
        m_result.tacticalBonusPanel->buildPanels(m_table.get(), nullptr);
        m_battle.monsInfo = &m_notes;
        m_battle.linkMgr = &m_links;
    }
    // The battle holds bare pointers to members of this fixture, so they are taken away before the
    // base tears the battle down.
    void TearDown() override {
        m_battle.resultManager = nullptr;
        m_battle.monsInfo = nullptr;
        m_battle.linkMgr = nullptr;
        m_battle.partyChars.clear();
        m_app.getTables().item = nullptr;
        AtBarFixture::TearDown();
    }
    // Ids run from 2600 upwards, one per call, so enemies made in one test do not share an id; the
    // name is what the enemy notes are later asked for.
    BattleCharWork* enemy(const char* name) {
        BattleCharWork* c = fighter(static_cast<std::uint16_t>(2600 + m_enemies++), 10, true);
        (void)c->statusRow.name.assign(name);
        return c;
    }
    std::uint32_t progress(std::uint32_t kind) const { return m_result.tacticalBonusPanel->getBonus(kind)->progress; }
    std::uint32_t awards(std::uint32_t kind) const { return m_result.tacticalBonusPanel->getBonus(kind)->awards; }

    std::unique_ptr<ItemTable> m_items;
    BattleResultManager m_result;
    MonsDataInfoManager m_notes;
    BattleLinkMgr m_links;
    std::uint16_t m_enemies = 0;
};

TEST_F(BattleKnockOut, StatisticsOfAFallingEnemyAndItsKiller) {
    BattleCharWork* member = fighter(0);
    ASSERT_TRUE(m_battle.partyChars.append(member));
    BattleCharWork* other = fighter(29);
    ASSERT_TRUE(m_battle.partyChars.append(other));
    // The quartz is what lets this defeat analyse mon_x, and the action category 2 set after it is
    // what makes the finish ask for tactical bonus 11; the later kill with category 30 does not
    // ask for it.
    member->quartz[4] = kAnalyser;
    member->magicWork->action.category = 2;
    m_app.getMissionTracker().reset();
    const std::int32_t before17 = m_app.getMissionTracker().getCondValue(17);

    BattleCharWork* foe = enemy("mon_x");
    foe->stateFlags |= 0x80000;
    foe->knockOut(member);
    // The records, in their order: enemy record 5, no party record 2.
    EXPECT_EQ(m_battle.getBattleRecord(5), 1u);
    EXPECT_EQ(m_battle.getBattleRecord(2), 0u);
    EXPECT_EQ(m_result.defeatedEnemies, 1u);
    for (std::uint32_t n = 0; n < 3; ++n) {
        EXPECT_EQ(member->magicWork->killCounts[n], 1u) << "kill counter " << n;
    }
    const struct {
        std::uint32_t kind;
        std::uint32_t progress;
        std::uint32_t awards;
    } bonuses[] = {{0, 1, 0}, {1, 1, 0}, {4, 1, 0}, {17, 0, 1}};  // an award starts its count again
    // Kind 17 reaches its award at the first count and so reads progress 0 with one award; the
    // others keep a progress of 1 and have no award yet.
    for (const auto& b : bonuses) {
        EXPECT_EQ(progress(b.kind), b.progress) << "tactical bonus " << b.kind;
        EXPECT_EQ(awards(b.kind), b.awards) << "tactical bonus " << b.kind;
    }
    // Kind 11 is asked for (a category-2 finish): granted as the result
    // manager's award rules allow.
    BattleResultManager probe(m_table.get());
    // Whether kind 11 is granted is asked of a second manager over the same table, so that the
    // expected number follows the award rules instead of repeating them here.
    const std::uint32_t granted = probe.getTacticalPoint(11) ? 1u : 0u;
    EXPECT_EQ(awards(11), granted);
    EXPECT_TRUE(m_notes.isFullyAnalysed("mon_x")) << "the analysing quartz fills the enemy notes";
    EXPECT_EQ(m_app.getMissionTracker().getCondValue(17) - before17, 0)
        << "mission counters count through the game's works (none attached here)";
    EXPECT_NE(foe->stateFlags & BattleCharWork::kKnockedOut, 0u);
    EXPECT_EQ(foe->taskId, BattleCharWork::kTaskDead);
    EXPECT_EQ(foe->aiWork->state, BattleAiWork::kStateDown);
    EXPECT_EQ(foe->status.hp, 0);
    EXPECT_NE(foe->magicWork->getConditionFlags(false) & COND_DEATH, 0u);
    EXPECT_EQ(foe->magicWork->defeatedBy, member);
    EXPECT_TRUE(m_battle.isEntering(foe));
    EXPECT_TRUE(logged(2, "┌ 戦闘不能 (2600: ) ---------------\n"));
    EXPECT_TRUE(logged(2, "└----------------------------------\n"));

    // A second enemy already dead gives no statistics; a second analysis
    // reports no change and grants nothing more.
    BattleCharWork* dead = enemy("mon_x");
    (void)dead->magicWork->addCondition(COND_DEATH, false, 0, 0, 100);
    // This enemy has the death condition but is not yet in the dead task, so knockOut does not
    // return early: it skips the counting and still starts the task.
    dead->knockOut(member);
    EXPECT_EQ(m_battle.getBattleRecord(5), 1u);
    EXPECT_EQ(member->magicWork->killCounts[0], 1u);
    EXPECT_EQ(dead->taskId, BattleCharWork::kTaskDead) << "the dead task runs all the same";
    BattleCharWork* third = enemy("mon_x");
    member->magicWork->action.category = 30;
    third->knockOut(member);
    EXPECT_EQ(awards(17), 1u);
    EXPECT_EQ(awards(11), granted) << "kind 11 only for a category-2 finish";
    EXPECT_EQ(m_battle.missionTracker.count(0), 1u) << "a craft's finish is mission event 0";

    // The eighth kill unlocks the achievement.
    GameAppTest::StoreFixture store;
    // Set by hand so that one more knock-out makes 7 + 1 = 8; the check before the kill shows that
    // 7 is not enough.
    member->magicWork->killCounts[0] = 7;
    EXPECT_FALSE(m_app.isTrophyReported(24));
    enemy("mon_y")->knockOut(member);
    EXPECT_TRUE(m_app.isTrophyReported(24));
}

TEST_F(BattleKnockOut, PartyRecordAndTheCasesThatSkipIt) {
    struct Case {
        const char* name;
        std::uint16_t id;
        std::uint32_t cond2;
        std::uint32_t battleFlags;
        std::uint32_t workFlags;
        std::uint32_t counted;
    };
    // The first row is the plain case that counts. The others differ from it by id and, apart from
    // the id 64 row, by one flag or condition that keeps record 2 at 0.
    const Case cases[] = {
        {"member", 3, 0, 0, 0, 1},           {"id 64", 64, 0, 0, 0, 0},
        {"possessed", 4, 0x20000, 0, 0, 0},  {"battle flag", 5, 0, 0x4000000, 0, 0},
        {"work flag 0x80", 6, 0, 0, 0x80, 0},
    };
    for (const Case& c : cases) {
        // The record adds up over the battle, so it is zeroed for each row; otherwise the 1 of the
        // first row would carry into the others.
        m_battle.battleRecords[2] = 0;
        m_battle.battleFlags = c.battleFlags;
        BattleCharWork* member = fighter(c.id);
        member->workFlags = c.workFlags;
        if (c.cond2 != 0) {
            (void)member->magicWork->addCondition(c.cond2, true, 3, 0, 100);
        }
        member->knockOut(nullptr);
        EXPECT_EQ(m_battle.getBattleRecord(2), c.counted) << c.name;
        EXPECT_TRUE(m_app.checkFlag(1033)) << c.name << ": a fallen member sets flag 1033";
    }
    m_battle.battleFlags = 0;
}

TEST_F(BattleKnockOut, DeadTaskActionMarkAndFollowUps) {
    // Already in the dead task: nothing at all.
    BattleCharWork* down = enemy("mon_a");
    down->setTask(BattleCharWork::kTaskDead);
    // A step of 4 marks a dead task already under way. Its staying at 4 shows that knockOut did
    // not start the task over.
    down->taskStep = 4;
    down->knockOut(nullptr);
    EXPECT_EQ(down->taskStep, 4);
    EXPECT_EQ(down->stateFlags & BattleCharWork::kKnockedOut, 0u);
    EXPECT_FALSE(logged(2, "┌ 戦闘不能"));
    EXPECT_EQ(m_battle.getBattleRecord(5), 0u);

    // During an action only the mark: the action task finishes it.
    for (const std::uint8_t task : {BattleCharWork::kTaskAction, BattleCharWork::kTaskActionB}) {
        // kKnockedOut is set at once, but the task is left in place and kKnockOutAfterAction
        // carries the rest over to its end.
        BattleCharWork* acting = enemy("mon_b");
        acting->setTask(task);
        acting->knockOut(nullptr);
        EXPECT_EQ(acting->taskId, task);
        EXPECT_NE(acting->workFlags & BattleCharWork::kKnockOutAfterAction, 0u);
        EXPECT_NE(acting->stateFlags & BattleCharWork::kKnockedOut, 0u);
    }

    // A summoner's fall takes what it summoned with it; one already
    // entering stays.
    BattleCharWork* summoner = enemy("mon_s");
    auto* entry = new SummonEntry();
    entry->mask = 0x3;
    entry->extraByte = 1;
    ASSERT_EQ(summoner->aiWork->summonRows.pushBack(entry), Zizuz::ZE_RESULT_NO_ERROR);
    BattleCharWork* called = enemy("mon_c");
    // The summoned enemy is tied to its summoner twice, by the mask 0x3 that matches the entry and
    // by the pointer. The spared one has the same ties, so being registered as entering is the
    // difference that keeps it standing.
    called->aiWork->summonMask = 0x3;
    called->aiWork->summoner = summoner;
    BattleCharWork* spared = enemy("mon_d");
    spared->aiWork->summonMask = 0x3;
    spared->aiWork->summoner = summoner;
    m_battle.registerEntering(spared);
    // Whoever watches this fighter's fall (a row of kind 'A' for its id)
    // holds that row for its next chance.
    BattleCharWork* watcher = enemy("mon_w");
    auto* row = new AlgoRow();
    // Condition 'A' with the summoner's id in param1 makes this row match that one fighter's fall;
    // the knock-out then leaves the row's own pointer in the watcher's pendingAction.
    row->condition = 'A';
    row->param1 = summoner->getCharId();
    ASSERT_EQ(watcher->aiWork->algoRows.pushBack(row), Zizuz::ZE_RESULT_NO_ERROR);
    summoner->knockOut(nullptr);
    EXPECT_EQ(called->taskId, BattleCharWork::kTaskDead);
    EXPECT_NE(called->stateFlags & BattleCharWork::kKnockedOut, 0u);
    EXPECT_NE(spared->taskId, BattleCharWork::kTaskDead);
    EXPECT_EQ(watcher->pendingAction, row);
    EXPECT_EQ(called->pendingAction, nullptr);
    // The held row is tried; the AI's rows take nothing yet and the row is let go.
    EXPECT_FALSE(watcher->runPendingAction());
    // The try clears the pending row even though it was not carried out, so a refused row is not
    // tried again.
    EXPECT_EQ(watcher->pendingAction, nullptr);
    EXPECT_FALSE(watcher->runPendingAction()) << "without a pending row nothing happens";
}

TEST_F(BattleKnockOut, LeavingTheField) {
    BattleCharWork* member = fighter(1);
    BattleCharWork* stays = enemy("mon_a");
    stays->stateFlags |= 0x2;
    BattleCharWork* goes = enemy("mon_b");
    // m_models.back() is the model of the fighter made last, so this has to follow directly on the
    // creation of goes.
    m_models.back()->setPosition(Zizuz::Math::Vector3(2.0f, 0.0f, 3.0f));
    m_battle.targetCandidates.clear();
    ASSERT_TRUE(m_battle.targetCandidates.append(goes));
    // The same call is made on three fighters. It parks goes alone and copies its model's place to
    // storedPos, but it takes the three of them off the AT bar, where a negative delay means not
    // present.
    for (BattleCharWork* c : {member, stays, goes}) {
        c->leaveField(false);
    }
    EXPECT_FALSE(member->isParked()) << "a party member stays unless forced";
    EXPECT_FALSE(stays->isParked()) << "an enemy with state 0x2 stays";
    EXPECT_TRUE(goes->isParked());
    EXPECT_FLOAT_EQ(goes->storedPos.getX(), 2.0f);
    EXPECT_FLOAT_EQ(goes->storedPos.getZ(), 3.0f);
    EXPECT_FALSE(m_battle.targetCandidates.contains(goes));
    for (BattleCharWork* c : {member, stays, goes}) {
        EXPECT_LT(m_bar->getDelay(c, false), 0) << "off the AT bar";
    }
    member->leaveField(true);
    EXPECT_TRUE(member->isParked());
}

// The obstacles are tried in turn, each undone before the next: the flag is set, the category goes
// back to 1, the AI is freed, the sleep is cured. What is left at the end is a defender without a
// counter row, and that alone refuses as well.
TEST_F(BattleKnockOut, CounterNeedsTheAnimationAndTheReadyFlag) {
    BattleCharWork* attacker = enemy("mon_a");
    BattleCharWork* defender = fighter(1);
    attacker->magicWork->action.category = 1;
    // Not ready (work flag 0x20), a craft of category 2 or 10, a held AI,
    // a bad condition: never.
    EXPECT_FALSE(defender->checkCounter(attacker));
    defender->workFlags |= 0x20;
    for (const std::uint8_t category : {2, 10}) {
        attacker->magicWork->action.category = category;
        EXPECT_FALSE(defender->checkCounter(attacker)) << int(category);
    }
    attacker->magicWork->action.category = 1;
    defender->aiWork->state = BattleAiWork::kStateHeld;
    EXPECT_FALSE(defender->checkCounter(attacker));
    defender->aiWork->state = 0;
    (void)defender->magicWork->addCondition(COND_SLEEP, false, 2, 0, 100);
    EXPECT_FALSE(defender->checkCounter(attacker));
    // Without a counter row (id 2) there is no counter either.
    defender->magicWork->cureCondition(COND_SLEEP, false);
    EXPECT_FALSE(defender->checkCounter(attacker));
}

TEST_F(BattleKnockOut, AReactionKeepsThePlanAndTakesTheTargetsAction) {
    BattleCharWork* reacting = enemy("mon_r");
    BattleCharWork* target = fighter(1);
    target->chara->setPosition(Zizuz::Math::Vector3(4.0f, 0.0f, 1.0f));
    // The plan: action 300 of its own; the reaction, 7, only the target has.
    auto* own = new BattleActionRow;
    own->data.id = 300;
    ASSERT_EQ(reacting->aiWork->actionRows.pushBack(own), Zizuz::ZE_RESULT_NO_ERROR);
    auto* borrowed = new BattleActionRow;
    borrowed->data.id = 7;
    borrowed->data.flags = 0x2;
    ASSERT_EQ(target->aiWork->actionRows.pushBack(borrowed), Zizuz::ZE_RESULT_NO_ERROR);
    // The plan must be in place on both sides, the AI work and the magic work, because
    // startReaction saves one copy from each before it takes the new action.
    reacting->aiWork->setAction(own);
    reacting->magicWork->setTableData(own->data, true);
    // The flag and the step are given values that startReaction has to change: the flag must be
    // gone and the step back at 0 afterwards.
    reacting->workFlags |= 0x8000;
    reacting->taskStep = 3;
    reacting->startReaction(target, 7, BattleAiWork::kStateReaction, BattleCharWork::kTaskAction);
    // The pointer itself is compared: the reacting fighter now works with the row in the target's
    // list, not with a copy of it.
    EXPECT_EQ(reacting->aiWork->current, borrowed) << "found in the target's action rows";
    EXPECT_EQ(reacting->magicWork->action.id, 7);
    EXPECT_EQ(reacting->magicWork->currentTarget, target);
    EXPECT_FLOAT_EQ(reacting->magicWork->targetPoint.getX(), 4.0f);
    EXPECT_EQ(reacting->aiWork->saved.action, own) << "the plan kept to come back to";
    EXPECT_EQ(reacting->magicWork->savedAction.id, 300);
    EXPECT_EQ(reacting->taskId, BattleCharWork::kTaskAction);
    EXPECT_EQ(reacting->taskStep, 0);
    EXPECT_EQ(reacting->aiWork->state, BattleAiWork::kStateReaction);
    EXPECT_EQ(reacting->workFlags & 0x8000, 0u);
}

TEST_F(BattleKnockOut, GiantRobotCounterByOwnerFlags) {
    m_battle.setVardanBattle(true);
    BattleCharWork* attacker = enemy("mon_a");
    BattleCharWork* unit = fighter(1);
    // In this kind of battle ownerFlags decide, and neither the ready flag 0x20 nor a counter row
    // is set on the unit. The armed flag is used up by the asking: a counter leaves
    // kOwnerCounterRuns, a refusal of an armed unit leaves 0, so it is armed anew before the next
    // trial.
    unit->ownerFlags = BattleCharWork::kOwnerCounterArmed;
    EXPECT_TRUE(unit->checkCounter(attacker));
    EXPECT_EQ(unit->ownerFlags, BattleCharWork::kOwnerCounterRuns) << "armed cleared, runs set";
    EXPECT_FALSE(unit->checkCounter(attacker)) << "the arming is used up";
    unit->ownerFlags = BattleCharWork::kOwnerCounterArmed;
    attacker->stateFlags |= 0x10;
    EXPECT_FALSE(unit->checkCounter(attacker));
    EXPECT_EQ(unit->ownerFlags, 0u);
    unit->ownerFlags = BattleCharWork::kOwnerCounterArmed;
    attacker->aiWork->state = 15052;
    EXPECT_FALSE(unit->checkCounter(attacker));
    EXPECT_EQ(unit->ownerFlags, 0u);
    EXPECT_TRUE(logged(2, "checkCounter "));
    m_battle.setVardanBattle(false);
}

}  // namespace
