// The turn cycle on a real field (battle_setup_fixture.h): the result
// codes and the states they lead to, the next actor with its trace lines,
// the charging turn, the bonus turn, the turn hooks of the battle script and
// of the field's battle system script, battle 104's tutorial, the queue
// of script calls and the chain battle's tutorial it runs; what an actor's
// turn clears of the last one, the queued tasks that go straight to their
// action, the turn badge and the wait for the assist character.
#include "tests/game/battle/battle_setup_fixture.h"

#include "game/battle/battle_ai_work.h"
#include "game/battle/battle_at_manager.h"
#include "game/battle/battle_brave_order.h"
#include "game/battle/battle_magic.h"
#include "game/battle/battle_map.h"
#include "game/battle/hud/battle_assist_char.h"
#include "game/battle/hud/battle_target_info.h"
#include "game/battle/hud/battle_view.h"
#include "game/battle/hud/valiant_rage_mgr.h"
#include "game/battle/link/battle_link_mgr.h"
#include "game/battle/result/battle_result_manager.h"
#include "game/battle/result/battle_turn_counter.h"
#include "game/field/char_work.h"
#include "game/ui/ui_item.h"

#include <string>
#include <vector>

namespace {

using BattleTest::PlainBattle;
using BattleTest::hook;

constexpr std::uint32_t kTurnWork = 221;
constexpr std::uint32_t kSystemTurnWork = 222;
constexpr std::uint32_t kCheckWork = 223;
constexpr std::uint32_t kPavaneWork = 224;
constexpr std::uint32_t kTutorialWork = 225;
constexpr std::uint32_t kMinMaxWork = 226;
constexpr std::uint32_t kChainTutorialWork = 227;
constexpr std::uint32_t kSystemMinMaxWork = 228;
constexpr std::uint32_t kAssistWork = 229;
constexpr std::uint32_t kReadyWork = 230;
constexpr std::uint32_t kCancelWork = 231;
constexpr float kTurnFrame = 1.0f / 30.0f;

class TurnCycle : public PlainBattle {
protected:
    void writeFiles() override {
        PlainBattle::writeFiles();
        writeScript("scripts/battle/dat/btl_t.dat", ".script btl_t\n" + hook("BattleTurn", kTurnWork) +
                                                        hook("BattleCheckResult", kCheckWork) +
                                                        hook("BattleViewMinMax", kMinMaxWork));
        writeScript("scripts/battle/dat/btlsys.dat", ".script btlsys\n" + hook("BattleTurn", kSystemTurnWork) +
                                                         hook("BattleViewMinMax", kSystemMinMaxWork) +
                                                         hook("BattleTurnPavane", kPavaneWork) +
                                                         hook("BattleTutorial16", kTutorialWork) +
                                                         hook("BattleTutorial12", kChainTutorialWork) +
                                                         hook("BattleTurnAssist", kAssistWork));
        writeScript("scripts/ani/dat/turn_ani.dat", ".script turn_ani\n" + hook("AniBtlVardanReady", kReadyWork));
        // A brave order's cancel on the field's battle command thread, a
        // tenth of a second long.
        writeScript("scripts/ani/dat/btlcom.dat", ".script btlcom\n.function \"AniBtlBraveOrderCancel\" @c\nc:\n"
                                                  "  wait 100\n  set_work " + std::to_string(kCancelWork) +
                                                  " [ 1 ]\n  return\n");
    }
    void SetUp() override {
        PlainBattle::SetUp();
        if (HasFatalFailure()) {
            return;
        }
        m_battle->enterState(2);
        for (std::uint32_t w = 199; w <= kCancelWork; ++w) {
            m_app.setWork(w, 0);
        }
    }
    // Frames of the cycle until it leaves state 2 or the step (at most n).
    void runUntilStep(std::int32_t step, int n = 100) {
        for (int k = 0; k < n && m_battle->phase == 2 && m_battle->phaseStep != step; ++k) {
            ASSERT_EQ(m_battle->update(kTurnFrame), 1);
            m_battle->updateInterface(kTurnFrame);
        }
    }
    BattleCharWork* member(std::uint32_t n) const { return m_battle->partyChars[n]; }
    BattleCharWork* firstEnemy() const {
        for (BattleCharWork* c : m_battle->chars) {
            if (c->isEnemy()) {
                return c;
            }
        }
        return nullptr;
    }
    // The actor's action a plain blow that always hits, the struck fighter
    // at 1000 HP without defence.
    static void armSureHit(BattleCharWork* actor, BattleCharWork* struck) {
        MagicData& action = actor->magicWork->action;
        action.clear();
        action.id = 100;
        action.category = 1;
        action.flags = 0x80;  // a sure hit
        action.effects[0].type = 1;
        action.effects[0].values[0] = 100;
        actor->status.str = 40;
        struck->status.def = 0;
        struck->status.hp = struck->status.maxHp = 1000;
    }
};

TEST_F(TurnCycle, EachResultCodeLeadsToItsState) {
    // A decided battle (2, 3, 6) stops the AT bar and is over for the
    // result manager; only a victory tells the valiant manager it was won.
    struct Case {
        std::int32_t code;
        std::int32_t state;
        bool over;
        bool won;
    };
    const Case cases[] = {{2, 5, true, true},    {3, 6, true, false},   {6, 6, true, false},
                          {5, 8, false, false},  {10, 8, false, false}, {14, 10, false, false},
                          {15, 11, false, false}, {17, 12, false, false}};
    BattleAtManager* bar = m_battle->atManager;
    ValiantRageMgr* valiant = m_battle->valiantRage;
    ASSERT_NE(valiant, nullptr);
    for (const Case& c : cases) {
        SCOPED_TRACE(c.code);
        m_battle->enterState(2);
        m_battle->phaseStep = 4;
        m_battle->resultManager->battleOver = 0;
        bar->barFlags = 0;
        valiant->reset();
        m_battle->applyTurnResult(c.code, false);
        EXPECT_EQ(m_battle->phase, c.state);
        EXPECT_EQ(m_battle->resultManager->battleOver, c.over ? 1 : 0);
        EXPECT_EQ(bar->barFlags & BattleAtManager::kStopped, c.over ? BattleAtManager::kStopped : 0u);
        EXPECT_EQ(valiant->battleWon, c.won ? 1 : 0);
        if (c.state == 10 || c.state == 11) {
            EXPECT_EQ(m_battle->phaseStep, 0);
        }
    }
    // The stopped bar no longer blinks its actor's icon; the next wave's
    // (or a retry's) reset sets it going again.
    bar->barFlags = BattleAtManager::kStopped;
    bar->displayState = 5;
    bar->show();
    const float blink = bar->blinkPhase;
    (void)bar->update(kTurnFrame);
    EXPECT_EQ(bar->blinkPhase, blink);
    bar->reset(false);
    EXPECT_EQ(bar->barFlags, 0u);
    bar->displayState = 5;
    (void)bar->update(kTurnFrame);
    EXPECT_NE(bar->blinkPhase, blink);
    m_battle->enterState(2);
    m_battle->phaseStep = 4;
    m_battle->applyTurnResult(7, false);
    EXPECT_EQ(m_battle->phase, 2) << "an unknown code waits";
    EXPECT_EQ(m_battle->phaseStep, 4);
}

TEST_F(TurnCycle, ATurnRunsItsHooksNamesTheNextActorAndHandsItToItsAction) {
    runUntilStep(5);
    ASSERT_EQ(m_battle->phaseStep, 5);
    EXPECT_NE(work(kMinMaxWork), 0) << "the battle's own \"BattleViewMinMax\" ran to completion";
    EXPECT_EQ(work(kSystemMinMaxWork), 0) << "not the field's battle system script's";
    EXPECT_NE(work(kCheckWork), 0) << "both sides fight: \"BattleCheckResult\" asked";
    BattleCharWork* actor = m_battle->getCurrentActor();
    ASSERT_NE(actor, nullptr);
    EXPECT_TRUE(logged(2, "nextAttacker chrid:" + std::to_string(actor->getCharId()) + "\n"));
    EXPECT_EQ(actor->ownTurnCount, 1);
    const std::int32_t turns = m_battle->resultManager->turnCount;
    // The view's turn camera has to be over (mode 4 or -1): a moving view
    // keeps the step waiting.
    m_battle->view->setMode(2);
    m_battle->view->startMovement(1, 0.2f);
    ASSERT_EQ(m_battle->update(kTurnFrame), 1);
    EXPECT_EQ(m_battle->phaseStep, 5);
    runUntilStep(6, 10);
    EXPECT_EQ(m_battle->phaseStep, 6);
    EXPECT_EQ(m_battle->view->mode, 4);
    EXPECT_NE(work(kTurnWork), 0) << "the battle script's own \"BattleTurn\"";
    EXPECT_EQ(work(kSystemTurnWork), 0);
    runUntilStep(9);
    const std::string name = actor->statusRow.name.text();
    for (int n = 0; n < 30 && m_battle->phase == 2; ++n) {
        ASSERT_EQ(m_battle->update(kTurnFrame), 1);
        m_battle->updateInterface(kTurnFrame);
    }
    EXPECT_TRUE(logged(2, "nextTurn(" + name + ")(Turn:" + std::to_string(turns) +
                              ")-------------------------------------------------\n"));
    EXPECT_EQ(m_battle->phase, 4) << "the short command input hands a party actor on";
    EXPECT_EQ(actor->aiWork->actFlag, 0) << "with no action to take the actor passes its turn";
    EXPECT_EQ(m_battle->quickRequester, nullptr) << "and its request to skip the presentation ends with it";
    EXPECT_EQ(m_battle->commandStep, -1);
    if (!actor->isEnemy()) {
        EXPECT_NE(work(kPavaneWork), 0) << "\"BattleTurnPavane\" for a party actor";
    }
}

// A brave order's extra action moves the bar on with the actor's icon
// kept locked: no turn counted, no next attacker named; the flag is used up.
TEST_F(TurnCycle, ABraveOrdersExtraActionMovesTheBarOnWithoutEndingTheTurn) {
    BattleCharWork* previous = member(0);
    for (const bool extra : {false, true}) {
        SCOPED_TRACE(extra);
        m_battle->atManager->currentActor = previous;
        UIBtlAtIcon* icon = m_battle->atManager->findIcon(previous, false);
        ASSERT_NE(icon, nullptr);
        icon->iconFlags |= UIBtlAtIcon::kLocked;
        previous->aiWork->state = 0;
        const std::int32_t ownTurns = previous->ownTurnCount;
        m_battle->braveOrder->extraAction = extra ? 1 : 0;
        m_battle->resultManager->turnCount = 0;
        m_battle->enterState(2);
        m_battle->phaseStep = 4;
        m_sink.clear();
        m_battle->applyTurnResult(1, false);
        EXPECT_EQ(m_battle->phaseStep, 5);
        EXPECT_EQ(m_battle->resultManager->turnCount, extra ? 0 : 1);
        EXPECT_EQ((icon->iconFlags & UIBtlAtIcon::kLocked) != 0, extra);
        EXPECT_EQ(logged(2, "nextAttacker chrid:"), !extra);
        EXPECT_EQ(m_battle->braveOrder->extraAction, 0);
        if (m_battle->getCurrentActor() == previous) {
            EXPECT_EQ(previous->ownTurnCount, ownTurns + (extra ? 0 : 1));
        }
    }
}

TEST_F(TurnCycle, AChargingActorsTurnIsNotCountedAndNeitherIsABonusTurn) {
    struct Case {
        const char* name;
        std::uint32_t aiState;
        bool bonus;
        std::int32_t counted;
    };
    for (const Case& c : {Case{"acted", 0, false, 1}, Case{"charging", 2, false, 0}, Case{"bonus", 0, true, 0}}) {
        SCOPED_TRACE(c.name);
        BattleCharWork* previous = member(0);
        m_battle->atManager->currentActor = previous;
        previous->aiWork->state = c.aiState;
        previous->workFlags = c.bonus ? previous->workFlags | 0x100000u : previous->workFlags & ~0x100000u;
        m_battle->resultManager->turnCount = 0;
        m_battle->enterState(2);
        m_battle->phaseStep = 4;
        m_sink.clear();
        m_battle->linkMgr->turnStarted = 1;
        m_battle->checkTurnResult(c.bonus);
        EXPECT_EQ(m_battle->linkMgr->turnStarted, 0) << "the links' turn is over before its result";
        EXPECT_EQ(m_battle->phaseStep, 5);
        EXPECT_EQ(m_battle->resultManager->turnCount, c.counted);
        const std::string charging = std::string("★詠唱はターンにかぞえない(") + previous->statusRow.name.text() + ")\n";
        EXPECT_EQ(logged(2, charging), c.aiState == 2 && !c.bonus);
        previous->aiWork->state = 0;
    }
    // The bonus is used up when the actor's turn begins.
    BattleCharWork* actor = m_battle->getCurrentActor();
    ASSERT_NE(actor, nullptr);
    actor->workFlags |= 0x100000u;
    m_battle->beginActorTurn(true);
    EXPECT_EQ(actor->workFlags & 0x100000u, 0u);
}

// A script on the field's battle command thread (a brave order's cancel)
// holds the turn while it runs; the battle's frame steps it to its end.
TEST_F(TurnCycle, TheFieldsBattleCommandThreadRunsInTheBattlesFrameAndHoldsTheTurn) {
    m_battle->phaseStep = 2;
    ASSERT_TRUE(m_field->startBattleCommandFunction("AniBtlBraveOrderCancel", member(0)->getCharId(), false));
    ASSERT_EQ(m_battle->update(kTurnFrame), 1);
    EXPECT_EQ(m_battle->phaseStep, 2) << "the turn waits for it";
    EXPECT_EQ(work(kCancelWork), 0);
    runUntilStep(4, 30);
    EXPECT_EQ(m_battle->phaseStep, 4);
    EXPECT_EQ(work(kCancelWork), 1);
}

TEST_F(TurnCycle, AScriptsResultCodeEndsTheBattleThroughTheHandOver) {
    runUntilStep(6);
    ASSERT_EQ(m_battle->phaseStep, 6);
    runUntilStep(8);
    ASSERT_EQ(m_battle->phaseStep, 8);
    m_battle->resultManager->resultCode = 5;
    ASSERT_EQ(m_battle->update(kTurnFrame), 1);
    EXPECT_EQ(m_battle->phase, 8);
    std::int32_t result = 1;
    for (int n = 0; n < 100 && result == 1; ++n) {
        result = m_battle->update(kTurnFrame);
    }
    EXPECT_EQ(result, 5) << "the hand-over answers the stored code";
}

TEST_F(TurnCycle, BattleOneHundredFourRunsNoFieldTurnAndItsTutorialOnceFromTurnFour) {
    m_battle->script.unload();
    m_battle->leadBattleId = 104;
    struct Case {
        std::int32_t turns;
        bool tutorial;
        std::int32_t step;
    };
    for (const Case& c : {Case{3, false, 8}, Case{4, true, 6}, Case{5, false, 8}}) {
        SCOPED_TRACE(c.turns);
        m_app.setWork(kTutorialWork, 0);
        m_battle->resultManager->turnCount = c.turns;
        m_battle->enterState(2);
        m_battle->phaseStep = 5;
        m_battle->view->setMode(4);
        ASSERT_EQ(m_battle->runStateMachine(kTurnFrame), 1);
        EXPECT_EQ(m_battle->phaseStep, c.step);
        m_field->getFieldThread(0).update(kTurnFrame);
        EXPECT_EQ(work(kTutorialWork) != 0, c.tutorial);
        EXPECT_EQ(work(kSystemTurnWork), 0) << "battle 104 never runs the field's \"BattleTurn\"";
        m_field->getFieldThread(0).finish();
    }
}

TEST_F(TurnCycle, TheScriptCallQueueKeepsEachNameOnceAndHandsItsCallsOnInOrder) {
    const auto queued = [&] {
        std::vector<std::string> names;
        for (const BattleProc::QueuedScriptCall& call : m_battle->scriptCalls) {
            names.emplace_back(call.name);
        }
        return names;
    };
    for (const char* name : {"A", "B", "A", "C", "D", "E"}) {
        m_battle->queueScriptCall(0, name);
    }
    EXPECT_EQ(queued(), (std::vector<std::string>{"A", "B", "C", "D"})) << "A once; E finds the queue full";
    // A call the battle script lacks leaves the queue all the same.
    EXPECT_TRUE(m_battle->runQueuedScriptCall());
    EXPECT_EQ(queued(), (std::vector<std::string>{"B", "C", "D", ""}));
    m_battle->queueScriptCall(0, "E");
    EXPECT_EQ(queued(), (std::vector<std::string>{"B", "C", "D", "E"}));
    // A busy battle script thread holds the queue.
    ASSERT_TRUE(m_battle->runBattleScript("BattleTurn"));
    EXPECT_TRUE(m_battle->runQueuedScriptCall());
    EXPECT_EQ(queued()[0], "B");
    m_battle->scriptThread.finish();
    for (int n = 0; n < 4; ++n) {
        EXPECT_TRUE(m_battle->runQueuedScriptCall());
    }
    EXPECT_FALSE(m_battle->runQueuedScriptCall()) << "empty";
}

TEST_F(TurnCycle, TheChainBattlesTutorialRunsOnceOnTheEventThreadBeforeTheTurnGoesOn) {
    m_app.setFlag(768);
    m_battle->encountCount = 2;
    runUntilStep(1, 60);
    EXPECT_NE(work(kChainTutorialWork), 0) << "queued, then started on the field's event thread";
    EXPECT_EQ(m_battle->scriptCalls[0].name[0], '\0');
    runUntilStep(5);
    ASSERT_EQ(m_battle->phaseStep, 5);
    // Its seen flag was never set: the tutorial still runs once a battle.
    m_app.setWork(kChainTutorialWork, 0);
    for (int n = 0; n < 30; ++n) {
        ASSERT_EQ(m_battle->update(kTurnFrame), 1);
    }
    EXPECT_EQ(work(kChainTutorialWork), 0);
}

// A damaging hit in the first turn: the actor, which chose no action of
// its own, waits on the AT bar behind the others, and the next actors'
// turns follow one another.
TEST_F(TurnCycle, TurnsFollowEachOtherAfterADamagingHit) {
    m_battle->autoMode = 1;  // every actor goes straight to its action
    std::vector<BattleCharWork*> turns;
    BattleCharWork* struck = nullptr;
    std::int32_t struckHp = 0;
    std::int32_t previousPhase = m_battle->phase;
    for (int n = 0; n < 900 && turns.size() < 3; ++n) {
        ASSERT_EQ(m_battle->update(kTurnFrame), 1);
        m_battle->updateInterface(kTurnFrame);
        BattleCharWork* actor = m_battle->getCurrentActor();
        const bool began = previousPhase == 2 && m_battle->phase == 4;
        previousPhase = m_battle->phase;
        if (!began || actor == nullptr) {
            continue;
        }
        turns.push_back(actor);
        if (struck != nullptr) {
            continue;
        }
        for (BattleCharWork* c : m_battle->chars) {
            if (c->isEnemy() != actor->isEnemy()) {
                struck = c;
                break;
            }
        }
        ASSERT_NE(struck, nullptr);
        armSureHit(actor, struck);
        m_battle->scriptDamage(actor->getCharId(), struck->getCharId(), actor->getCharId(), 100, false);
        struckHp = struck->status.hp;
        ASSERT_LT(struckHp, 1000) << "the hit lands";
        ASSERT_GT(struckHp, 0);
    }
    ASSERT_GE(turns.size(), 3u) << "the turns go on after the hit";
    EXPECT_GT(m_battle->atManager->getDelay(turns[0], false), 0) << "the first actor waits on the bar";
    EXPECT_NE(turns[1], turns[0]) << "the next turn is another actor's";
    EXPECT_EQ(struck->status.hp, struckHp) << "one hit only";
}

TEST_F(TurnCycle, AnActorTakenOffTheBarDuringItsTurnStaysOffWhenItPasses) {
    m_battle->autoMode = 1;
    BattleCharWork* actor = nullptr;
    for (int n = 0; n < 300 && actor == nullptr; ++n) {
        ASSERT_EQ(m_battle->update(kTurnFrame), 1);
        if (m_battle->phase == 4) {
            actor = m_battle->getCurrentActor();
        }
    }
    ASSERT_NE(actor, nullptr);
    m_battle->atManager->moveIcon(actor, -1, false, false);
    for (int n = 0; n < 10 && m_battle->phase == 4; ++n) {
        ASSERT_EQ(m_battle->update(kTurnFrame), 1);
    }
    EXPECT_EQ(m_battle->phase, 2) << "the turn was passed";
    EXPECT_EQ(m_battle->atManager->getDelay(actor, false), -1) << "not put back on the bar";
}

// An action's marks, the actions kept against a fighter, its route and its
// stored place belong to one turn: the next actor's turn starts without
// them (a fighter off the field keeps where it comes back to). The actor's
// per-action conditions count one pass, and the result manager keeps the
// actor unless it is an enemy.
TEST_F(TurnCycle, AnActorsTurnBeginsWithoutWhatTheLastTurnLeftOnTheFighters) {
    BattleCharWork* actor = member(0);
    BattleCharWork* parked = member(1);
    BattleCharWork* enemy = firstEnemy();
    ASSERT_NE(enemy, nullptr);
    MagicData action;
    action.clear();
    action.id = 100;
    const auto leaveTurn = [&] {
        for (BattleCharWork* c : m_battle->chars) {
            c->costFlags = 0x7F;
            (void)c->addTargetedAction(action, actor);
            ASSERT_TRUE(c->route.push(BattleRoutePoint{1.0f, 0.0f, 1.0f, 0.0f}));
            c->storedPos = Zizuz::Math::Vector3(1.0f, 2.0f, 3.0f);
        }
        ASSERT_NE(enemy->targetedActions.count(), 0u);
    };
    parked->chara->setPosition(Zizuz::Math::Vector3(10000.0f, 0.0f, 0.0f));
    ConditionSlot& pass = actor->magicWork->conditions[0];
    pass.kind = COND_POISON;
    pass.active = 1;
    pass.countMode = 3;
    pass.turns = 3;
    ConditionSlot& other = enemy->magicWork->conditions[0];
    other = pass;

    struct Case {
        const char* what;
        BattleCharWork* actor;
        BattleCharWork* recorded;
    };
    for (const Case& c : {Case{"a party actor", actor, actor}, Case{"an enemy actor", enemy, nullptr}}) {
        SCOPED_TRACE(c.what);
        leaveTurn();
        m_battle->atManager->currentActor = c.actor;
        m_battle->resultManager->setWinner(parked);
        m_battle->linkMgr->turnStarted = 0;
        m_battle->beginActorTurn(false);
        EXPECT_EQ(m_battle->linkMgr->turnStarted, 1);
        for (const BattleCharWork* f : m_battle->chars) {
            EXPECT_EQ(f->costFlags, 0x14u) << "only the reflection mark 0x4 and 0x10 stay";
            EXPECT_EQ(f->targetedActions.count(), 0u);
            EXPECT_TRUE(f->route.empty());
            EXPECT_EQ(f->storedPos.getX(), f == parked ? 1.0f : 10000.0f);
        }
        EXPECT_EQ(m_battle->resultManager->winner, c.recorded);
    }
    EXPECT_EQ(pass.turns, 2) << "the party actor's own pass";
    EXPECT_EQ(other.turns, 2) << "the enemy's, on its turn";
}

// The grid of cell states belongs to one turn: a fighter that moved after
// the last build stands where the next turn's grid says, even when the same
// fighter (a bonus turn, a quick AT) moves again.
TEST_F(TurnCycle, EachTurnsStartHasTheGridBuiltAfreshForTheNextMover) {
    BattleCharWork* mover = member(0);
    BattleCharWork* other = firstEnemy();
    ASSERT_NE(other, nullptr);
    BattleMap& map = m_battle->battleMap;
    map.buildCells(mover, false, false);
    // A cell inside the area, two units from everyone.
    std::int32_t column = -1;
    std::int32_t row = -1;
    for (std::int32_t j = 0; j < BattleMap::kCells && column < 0; ++j) {
        for (std::int32_t i = 0; i < BattleMap::kCells && column < 0; ++i) {
            const std::int16_t state = map.stateAt(i, j);
            if (state != BattleMap::kFree && state != BattleMap::kBeyondMove) {
                continue;
            }
            const Zizuz::Math::Vector3 at = map.cellCentre(i, j, true);
            bool clear = true;
            for (const BattleCharWork* c : m_battle->chars) {
                const Zizuz::Math::Vector3 p = c->chara->getPosition();
                const float dx = p.getX() - at.getX();
                const float dz = p.getZ() - at.getZ();
                clear = clear && dx * dx + dz * dz >= 4.0f;
            }
            if (clear) {
                column = i;
                row = j;
            }
        }
    }
    ASSERT_GE(column, 0);
    other->chara->setPosition(map.cellCentre(column, row, true));
    map.buildCells(mover, false, false);
    EXPECT_NE(map.stateAt(column, row), BattleMap::kOccupied) << "within one turn the mover's grid stands";
    m_battle->startTurn(false);
    map.buildCells(mover, false, false);
    EXPECT_EQ(map.stateAt(column, row), BattleMap::kOccupied);
}

TEST_F(TurnCycle, AnActorInAQueuedTaskGoesOnWithItInsteadOfTheCommandInput) {
    BattleCharWork* actor = member(0);
    ASSERT_FALSE(actor->isEnemy());
    actor->stateFlags |= BattleCharWork::kPartyMark;
    m_battle->autoMode = 0;
    struct Case {
        std::uint8_t task;
        std::int32_t state;
    };
    for (const Case& c : {Case{75, 4}, Case{5, 4}, Case{6, 4}, Case{BattleCharWork::kNoTask, 3}}) {
        SCOPED_TRACE(static_cast<int>(c.task));
        m_battle->enterState(2);
        m_battle->atManager->currentActor = actor;
        actor->taskId = c.task;
        actor->nextTaskId = 0;
        m_battle->beginActorTurn(false);
        EXPECT_EQ(m_battle->phase, c.state);
        if (c.state == 4) {
            EXPECT_EQ(actor->taskId, 0) << "its queued task runs";
            EXPECT_EQ(actor->nextTaskId, BattleCharWork::kNoTask);
        } else {
            EXPECT_EQ(actor->nextTaskId, 0) << "a commanded actor keeps its queue";
        }
    }
}

TEST_F(TurnCycle, TheTurnBadgeShowsTheCountOnceTheNextActorIsNamed) {
    BattleTurnCounter* badge = m_battle->turnCounter;
    ASSERT_NE(badge, nullptr);
    badge->setLimit(10);
    badge->show();
    m_battle->atManager->currentActor = member(0);
    m_battle->resultManager->turnCount = 3;
    m_battle->enterState(2);
    m_battle->phaseStep = 4;
    m_battle->applyTurnResult(1, false);
    EXPECT_EQ(m_battle->resultManager->turnCount, 4);
    EXPECT_EQ(badge->shownValue(), 4);
}

TEST_F(TurnCycle, AnAssistCharactersAppearanceHoldsTheTurnUntilItIsOver) {
    ASSERT_NE(m_battle->assistChar, nullptr);
    m_battle->enterState(2);
    m_battle->phaseStep = 10;
    m_battle->assistChar->state = 1;
    for (int n = 0; n < 5; ++n) {
        ASSERT_EQ(m_battle->runStateMachine(kTurnFrame), 1);
        EXPECT_EQ(m_battle->phaseStep, 10);
    }
    m_battle->assistChar->state = 0;
    ASSERT_EQ(m_battle->runStateMachine(kTurnFrame), 1);
    EXPECT_EQ(m_battle->phaseStep, 9);
}

// A blow a script queued lands in the battle's next frame; requests of
// other kinds are dropped with it.
TEST_F(TurnCycle, AQueuedBlowLandsInTheNextFrame) {
    BattleCharWork* actor = member(0);
    BattleCharWork* struck = firstEnemy();
    ASSERT_NE(struck, nullptr);
    ASSERT_NE(m_battle->requestQueue, nullptr);
    armSureHit(actor, struck);
    m_battle->queueRequest(7, actor, struck);
    m_battle->queueRequest(2, actor, struck);
    ASSERT_EQ(m_battle->update(kTurnFrame), 1);
    EXPECT_LT(struck->status.hp, 1000);
    EXPECT_EQ(m_battle->requestQueue->count(), 0u);
    const std::int32_t hp = struck->status.hp;
    ASSERT_EQ(m_battle->update(kTurnFrame), 1);
    EXPECT_EQ(struck->status.hp, hp) << "once";
}

// While the player aims (stage 23) the view takes the aim's camera, not
// for an action that frames the whole field, and the detail page of the
// target information has a camera of its own.
TEST_F(TurnCycle, TheAimsCameraFollowsTheActionsTargetKindAndTheInformationPage) {
    BattleCharWork* actor = member(0);
    m_battle->atManager->currentActor = actor;
    m_battle->phase = 3;
    m_battle->commandStep = 23;
    struct Case {
        std::uint8_t targetKind;
        std::int32_t infoState;
        std::int32_t mode;
    };
    for (const Case& c : {Case{1, 0, 5}, Case{14, 0, 0}, Case{53, 0, 0}, Case{29, 0, 0}, Case{1, 2, 13},
                          Case{14, 3, 13}, Case{1, 1, 5}}) {
        SCOPED_TRACE(static_cast<int>(c.targetKind) * 10 + c.infoState);
        m_battle->view->setMode(0);
        actor->magicWork->action.targetKind() = c.targetKind;
        m_battle->targetInfo->state = c.infoState;
        m_battle->chooseViewMode();
        EXPECT_EQ(m_battle->view->mode, c.mode);
    }
    m_battle->targetInfo->state = 0;
}

// A giant-robot battle's party turn runs the field's "BattleTurnAssist"
// for the actor, then the actor's ready pose; an enemy's turn and an
// ordinary battle run neither.
TEST_F(TurnCycle, AGiantRobotPartyTurnAsksForTheAssistThenTheReadyPose) {
    BattleCharWork* actor = member(0);
    ASSERT_TRUE(actor->chara->loadAniScript("turn_ani", false, false));
    BattleCharWork* enemy = firstEnemy();
    ASSERT_NE(enemy, nullptr);
    ASSERT_TRUE(enemy->chara->loadAniScript("turn_ani", false, false));
    struct Case {
        const char* what;
        bool vardan;
        BattleCharWork* actor;
        bool runs;
    };
    for (const Case& c : {Case{"a party turn", true, actor, true}, Case{"an enemy turn", true, enemy, false},
                          Case{"an ordinary battle", false, actor, false}}) {
        SCOPED_TRACE(c.what);
        m_app.setWork(199, 0);
        m_app.setWork(kAssistWork, 0);
        m_app.setWork(kReadyWork, 0);
        m_battle->setVardanBattle(c.vardan);
        m_battle->atManager->currentActor = c.actor;
        m_battle->beginActorTurn(false);
        EXPECT_EQ(work(kAssistWork), c.runs ? 1 : 0);
        EXPECT_EQ(work(kReadyWork), c.runs ? 2 : 0);
    }
    m_battle->setVardanBattle(false);
}

}  // namespace
