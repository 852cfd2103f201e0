// The battle's state machine and frame on a real field (battle_setup_fixture.h):
// the battle script's and the battle system script's hooks record their runs,
// the fade sheet moves with the battle's interface, the field ends the
// battle on the machine's codes.
#include "tests/game/battle/battle_setup_fixture.h"

#include <vector>

#include "engine/core/profiler.h"
#include "game/battle/battle_ai_work.h"
#include "game/battle/battle_magic.h"
#include "game/battle/hud/battle_view.h"
#include "game/battle/hud/valiant_rage_mgr.h"
#include "game/battle/link/battle_link_point.h"
#include "game/battle/result/battle_result_manager.h"
#include "game/battle/result/battle_turn_counter.h"
#include "game/field/field_map.h"
#include "game/ui/ui_script.h"
#include "game/ui/ui_item.h"

namespace {

using BattleTest::BattleSetup;
using BattleTest::hook;
using Zizuz::Math::Vector3;

constexpr std::uint32_t kAutoWork = 210;
constexpr std::uint32_t kStartWork = 211;
constexpr std::uint32_t kSystemStartWork = 212;
constexpr std::uint32_t kRetryWork = 213;
constexpr std::uint32_t kSystemRetryWork = 214;
constexpr std::uint32_t kMasterQuartzWork = 215;
constexpr float kStateFrame = 1.0f / 30.0f;

class BattleStates : public BattleSetup {
protected:
    void writeFiles() override {
        BattleSetup::writeFiles();
        // "BattleAuto" holds the battle a fifth of a second.
        writeScript("scripts/battle/dat/btl_t.dat",
                    ".script btl_t\n" + hook("BattleRetry", kRetryWork) + hook("BattleStart", kStartWork) +
                        ".function \"BattleAuto\" @BattleAuto\nBattleAuto:\n  set_work " + std::to_string(kAutoWork) +
                        " [ work:" + std::to_string(kAutoWork) + " 1 + ]\n  wait 200\n  return\n");
        writeScript("scripts/battle/dat/btlsys.dat",
                    ".script btlsys\n" + hook("BattleStart", kSystemStartWork) +
                        hook("BattleRetry", kSystemRetryWork) + hook("BattleStartMasterQuartz", kMasterQuartzWork));
    }
    // One frame as the field and the application run it.
    std::int32_t frame() {
        const std::int32_t result = m_battle->update(kStateFrame);
        m_battle->updateInterface(kStateFrame);
        return result;
    }
    float sheetOpacity() const { return m_battle->fadeSprite->getColorValue().current.getW(); }
};

TEST_F(BattleStates, AScriptedBattleGoesToItsEndStateAndReturnsTenOnceFadedOut) {
    encounter({0});
    m_battle->setupBattle(0, 0);
    ASSERT_NE(m_battle->fadeSprite, nullptr);
    m_battle->battleFlags |= BattleProc::kAutoBattle;
    EXPECT_EQ(m_battle->phase, 1);
    ASSERT_EQ(frame(), 1);
    EXPECT_EQ(m_battle->phase, 9) << "\"BattleAuto\" started: the scripted battle's end state";
    EXPECT_EQ(work(kAutoWork), 1);
    EXPECT_EQ(work(kStartWork), 0) << "no start presentation";
    // The script holds it; then the sheet fades in over a quarter second.
    int frames = 1;
    std::int32_t result = 1;
    while (result == 1 && frames < 100) {
        result = frame();
        ++frames;
        if (m_battle->scriptThread.isRunning()) {
            EXPECT_EQ(m_battle->phaseStep, 0);
        }
    }
    EXPECT_EQ(result, 10);
    EXPECT_GE(frames, 12) << "0.2 s of the script and 0.25 s of the fade";
    EXPECT_FLOAT_EQ(sheetOpacity(), 1.0f);
    EXPECT_EQ(m_battle->phase, 9) << "the state stays; the field ends the battle";
}

TEST_F(BattleStates, TheStartRunsTheBattleScriptsOwnStartElseTheSystemScriptsOnTheEventThread) {
    struct Case {
        bool ownStart;
        std::uint32_t level;
        const char* line;
    };
    for (const Case& c : {Case{true, 0, "BattleSetScript : BattleStart(btl_t)\n"},
                          Case{false, 2, "btlsys : BattleStart\n"}}) {
        SCOPED_TRACE(c.line);
        encounter({0});
        m_battle->setupBattle(0, 0);
        if (!c.ownStart) {
            m_battle->script.unload();
        }
        for (const std::uint32_t w : {199u, kStartWork, kSystemStartWork, kMasterQuartzWork}) {
            m_app.setWork(w, 0);
        }
        m_sink.clear();
        ASSERT_EQ(frame(), 1);
        EXPECT_EQ(m_battle->phaseStep, 2);
        ASSERT_EQ(frame(), 1);
        EXPECT_EQ(m_battle->phaseStep, 3);
        EXPECT_TRUE(logged(c.level, c.line));
        EXPECT_EQ(m_battle->battleStartFromScript, c.ownStart ? 1 : 0);
        EXPECT_EQ(work(kStartWork) != 0, c.ownStart);
        EXPECT_EQ(work(kSystemStartWork) != 0, !c.ownStart);
        // The presentation waits for its script and the second, then the
        // start's last steps run "BattleStartMasterQuartz" and the turns begin.
        for (int n = 0; n < 200 && m_battle->phase == 1; ++n) {
            ASSERT_EQ(frame(), 1);
        }
        EXPECT_EQ(m_battle->phase, 2);
        EXPECT_EQ(m_battle->phaseStep, 0);
        EXPECT_NE(work(kMasterQuartzWork), 0);
        m_battle->finishBattle();
    }
}

// The presentation's first step brings the link-point gauge in and, once
// scenario flag 1037 is set, gives the valiant manager the battle's start;
// a giant-robot battle has none.
TEST_F(BattleStates, TheValiantManagerTakesTheStartOnlyUnderItsFlagOutsideGiantRobotBattles) {
    struct Case {
        bool flag;
        bool vardan;
        bool started;
    };
    for (const Case& c : {Case{false, false, false}, Case{true, false, true}, Case{true, true, false}}) {
        SCOPED_TRACE(c.flag * 10 + c.vardan);
        c.flag ? m_app.setFlag(1037) : m_app.resetFlag(1037);
        encounter({0});
        m_battle->setupBattle(0, 0);
        ASSERT_NE(m_battle->valiantRage, nullptr);
        EXPECT_EQ(m_battle->valiantRage->battleStarted, 0) << "set-up resets it";
        m_battle->setVardanBattle(c.vardan);
        m_battle->linkPoint->hide();
        ASSERT_EQ(frame(), 1);
        ASSERT_EQ(frame(), 1);
        ASSERT_EQ(m_battle->phaseStep, 3);
        EXPECT_EQ(m_battle->valiantRage->battleStarted, c.started ? 1 : 0);
        EXPECT_EQ(m_battle->linkPoint->getFlags() & UIItem::kHidden, 0u) << "the gauge shows";
        m_battle->setVardanBattle(false);
        m_battle->finishBattle();
    }
    m_app.resetFlag(1037);
}

TEST_F(BattleStates, TheSkipStartsTheQuickDisplayUnlessTheBattleForbidsIt) {
    for (const bool forbidden : {false, true}) {
        SCOPED_TRACE(forbidden);
        encounter({0});
        m_battle->setupBattle(0, 0);
        m_battle->script.unload();
        if (forbidden) {
            m_battle->battleFlags |= BattleProc::kNeverSettled;
        }
        ASSERT_EQ(frame(), 1);
        ASSERT_EQ(frame(), 1);
        ASSERT_EQ(m_battle->phaseStep, 3);
        m_battle->phaseTime = 0.0f;
        // The skip (game action 8) and the automatic-battle toggle (7) at once.
        m_app.setActionHoldFrames(9, 1);
        m_app.setActionHoldFrames(8, 1);
        ASSERT_EQ(frame(), 1);
        m_app.setActionHoldFrames(9, 0);
        m_app.setActionHoldFrames(8, 0);
        if (forbidden) {
            EXPECT_EQ(m_battle->quickStage, 0);
            EXPECT_EQ(m_battle->autoMode, 0) << "the toggle is not even read";
            EXPECT_NE(m_battle->phaseStep, 5);
        } else {
            EXPECT_EQ(m_battle->quickStage, 2) << "requested and started at once";
            EXPECT_EQ(m_battle->quickRequester, nullptr);
            EXPECT_EQ(m_battle->phaseStep, 5);
            // The fast run ends when the scripts are quiet; the screen returns.
            for (int n = 0; n < 100 && m_battle->phaseStep == 5; ++n) {
                ASSERT_EQ(frame(), 1);
            }
            EXPECT_EQ(m_battle->quickStage, 3) << "ended: the screen returns";
            // The start's last step drives the later stages to their end.
            for (int n = 0; n < 100 && m_battle->phase == 1; ++n) {
                ASSERT_EQ(frame(), 1);
            }
            EXPECT_EQ(m_battle->phase, 2);
            EXPECT_EQ(m_battle->quickStage, 0);
            EXPECT_FLOAT_EQ(sheetOpacity(), 0.0f);
        }
        m_battle->finishBattle();
    }
}

TEST_F(BattleStates, ARetryRunsBothRetryHooksAndPlaysTheTransitionOfItsGroupCount) {
    struct Case {
        std::initializer_list<std::int32_t> sets;
        std::uint32_t effect;
    };
    for (const Case& c : {Case{{0}, 0}, Case{{0, 5}, 1105}, Case{{0, 5, 8}, 1106}}) {
        SCOPED_TRACE(c.effect);
        encounter(c.sets);
        m_battle->setupBattle(0, 0);
        m_battle->retryPending = 1;
        m_app.setWork(199, 0);
        m_sink.clear();
        ASSERT_EQ(frame(), 1);
        EXPECT_NE(work(kSystemRetryWork), 0);
        EXPECT_GT(work(kRetryWork), work(kSystemRetryWork)) << "the field's battle script first";
        EXPECT_EQ(m_battle->retryPending, 0);
        EXPECT_EQ(m_battle->retryBattle, 1);
        // Nothing is registered under the transitions' ids: the effect
        // manager names the one asked for.
        for (const std::uint32_t id : {1105u, 1106u}) {
            EXPECT_EQ(logged(1, "エフェクトデータがありません。Id:" + std::to_string(id) + "\n"), id == c.effect) << id;
        }
        m_battle->finishBattle();
    }
}

TEST_F(BattleStates, TheActionStateWaitsForTheActorThenGoesBackToTheTurnsOrAfterAnOrderMoveToItsCommand) {
    encounter({0});
    m_battle->setupBattle(0, 0);
    BattleCharWork* actor = m_battle->partyChars[0];
    ASSERT_NE(actor, nullptr);
    m_battle->atManager->currentActor = actor;
    for (const std::uint16_t category : {1, 32}) {
        SCOPED_TRACE(category);
        actor->magicWork->action.category = category;
        actor->aiWork->setActFlag();
        m_battle->enterState(4);
        ASSERT_EQ(m_battle->runStateMachine(kStateFrame), 1);
        EXPECT_EQ(m_battle->phase, 4) << "the actor still acts";
        actor->aiWork->clearActFlag();
        ASSERT_EQ(m_battle->runStateMachine(kStateFrame), 1);
        if (category == 32) {
            // The command input's short form hands the actor on at once.
            EXPECT_TRUE(m_battle->phase == 3 || m_battle->phase == 4);
        } else {
            EXPECT_EQ(m_battle->phase, 2);
            EXPECT_EQ(m_battle->phaseStep, 0);
        }
    }
}

TEST_F(BattleStates, StateZeroDoesNothingAndTheClosingStatesAnswerTheResultManagersCodes) {
    encounter({0});
    m_battle->setupBattle(0, 0);
    m_battle->phase = 0;
    EXPECT_EQ(m_battle->update(kStateFrame), 0);
    struct Case {
        std::int32_t state;
        std::uint32_t flags;
        std::int32_t code;
        int frames;
        const char* what;
    };
    m_battle->resultManager->resultCode = 5;
    // The victory waits for the player (its walk: the result manager's tests).
    for (const Case& c : {Case{6, 0x1000, 3, 46, "a defeat without its screen: 1.5 s to black"},
                          Case{7, 0, 4, 21, "the escape's wait and its voice"},
                          Case{8, 0, 5, 32, "a second's wait for the script's end"}}) {
        SCOPED_TRACE(c.what);
        m_battle->phase = c.state;
        m_battle->battleFlags = c.flags;
        m_battle->resultManager->state = 0;
        std::int32_t result = 1;
        int frames = 0;
        while (result == 1 && frames < 200) {
            result = m_battle->runStateMachine(kStateFrame);
            m_battle->updateInterface(kStateFrame);
            ++frames;
        }
        EXPECT_EQ(result, c.code);
        EXPECT_NEAR(frames, c.frames, 2);
    }
}

TEST_F(BattleStates, TheBattlesFrameAndItsFightersAreTimedUnderTheirOwnProfilerScopes) {
    encounter({0});
    m_battle->setupBattle(0, 0);
    Zizuz::PProfiling::setProfilingEnabled(true);
    m_battle->phase = 2;
    (void)m_battle->update(kStateFrame);
    Zizuz::PProfiling::setProfilingEnabled(false);
    for (const char* name : {"__Battle", "___Battle_Chr"}) {
        const Zizuz::PProfiling::PProfileScope* scope = Zizuz::PProfiling::findProfileScope(name, 0);
        ASSERT_NE(scope, nullptr) << name;
        EXPECT_FALSE(scope->m_open) << name;
        EXPECT_GT(scope->m_validSamples, 0u) << name;
    }
}

// The start's first frame: every fighter's form name is cleared; a first
// strike, an advantage or a surprise reports the leader's mission
// condition 5 unless the field restores a save.
TEST_F(BattleStates, TheStartsFirstFrameClearsFormNamesAndReportsAnAdvantageousStart) {
    struct Case {
        std::int32_t kind;
        bool restoring;
        std::uint32_t reports;
    };
    for (const Case& c : {Case{0, false, 0}, Case{1, false, 1}, Case{3, false, 1}, Case{2, true, 0},
                          Case{4, false, 0}}) {
        SCOPED_TRACE(c.kind);
        encounter({0});
        m_battle->setupBattle(c.kind, 0);
        m_battle->missionTracker.reset();
        m_field->m_restoreFromSave = c.restoring ? 1 : 0;
        for (BattleCharWork* f : m_battle->chars) {
            std::strcpy(f->formName, "_b");
        }
        ASSERT_EQ(frame(), 1);
        EXPECT_EQ(m_battle->missionTracker.reports(5), c.reports);
        for (const BattleCharWork* f : m_battle->chars) {
            EXPECT_STREQ(f->formName, "");
        }
        m_field->m_restoreFromSave = 0;
        m_battle->finishBattle();
    }
}

// The start's last step counts the turn badge from 0 again: a limit the
// battle's script gave the badge stays.
TEST_F(BattleStates, TheStartsEndCountsTheTurnBadgeFromZeroKeepingItsLimit) {
    encounter({0});
    m_battle->setupBattle(0, 0);
    BattleTurnCounter* badge = m_battle->turnCounter;
    ASSERT_NE(badge, nullptr);
    badge->setLimit(5);
    badge->show();
    badge->setTurn(3);
    m_battle->phaseStep = 8;
    ASSERT_EQ(m_battle->runStateMachine(kStateFrame), 1);
    ASSERT_EQ(m_battle->phase, 2);
    EXPECT_EQ(badge->shownValue(), 0);
    EXPECT_EQ(badge->limit, 5);
}

// The voice queue: the first voice at once, the next ones 0.12 s after it
// and then 0.25 s apart; a no-wait entry lets the next one go with it; past
// the last entry the queue is freed.
TEST_F(BattleStates, TheVoiceQueuePlaysItsEntriesApartUnlessTheyAskForNoWait) {
    encounter({0});
    m_battle->setupBattle(0, 0);
    (void)m_battle->addEffectRequest(0, 101, true, 0);
    (void)m_battle->addEffectRequest(1, 102, false, 1);
    (void)m_battle->addEffectRequest(2, 103, false, 1);
    m_battle->updateVoiceQueue(0.0f);
    EXPECT_EQ(m_battle->effectRequestIndex, 1u) << "the first at once";
    EXPECT_FLOAT_EQ(m_battle->effectRequestTimer, 0.12f);
    m_battle->updateVoiceQueue(0.1f);
    EXPECT_EQ(m_battle->effectRequestIndex, 1u) << "0.12 s after the first";
    m_battle->updateVoiceQueue(0.05f);
    EXPECT_EQ(m_battle->effectRequestIndex, 3u) << "the second asks for no wait: the third with it";
    EXPECT_FLOAT_EQ(m_battle->effectRequestTimer, 0.25f) << "the last entry's no-wait flag has no next one";
    EXPECT_EQ(m_battle->effectRequests.count(), 3u);
    m_battle->updateVoiceQueue(0.0f);
    EXPECT_EQ(m_battle->effectRequests.count(), 0u) << "freed on the next call";
    EXPECT_EQ(m_battle->effectRequestIndex, 0u);
    EXPECT_FLOAT_EQ(m_battle->effectRequestTimer, 0.0f);
}

// The automatic battle's speed: the whole seconds it has run, up to 3 (never
// below 1); back to 1 at once while a script runs or outside its states.
TEST_F(BattleStates, TheAutomaticBattleSpeedsUpByTheSecondUpToThreeAndDropsWhileAScriptRuns) {
    encounter({0});
    m_battle->setupBattle(0, 0);
    m_battle->autoMode = 1;
    m_battle->enterState(2);
    struct Step {
        float dt;
        float speed;
    };
    for (const Step& step : {Step{0.5f, 1.0f}, Step{1.0f, 1.0f}, Step{1.0f, 2.0f}, Step{1.0f, 3.0f},
                             Step{5.0f, 3.0f}}) {
        m_battle->updateAutoSpeed(step.dt);
        EXPECT_FLOAT_EQ(m_app.getGameSpeed(), step.speed) << step.dt;
    }
    EXPECT_FLOAT_EQ(m_battle->autoSpeed, 3.0f);
    ASSERT_TRUE(m_battle->runBattleScript("BattleStart"));
    m_battle->updateAutoSpeed(0.5f);
    EXPECT_FLOAT_EQ(m_app.getGameSpeed(), 1.0f);
    EXPECT_FLOAT_EQ(m_battle->autoSpeed, 0.0f);
    m_battle->scriptThread.finish();
    m_battle->updateAutoSpeed(1.5f);
    m_battle->enterState(3);
    m_battle->updateAutoSpeed(1.5f);
    EXPECT_FLOAT_EQ(m_app.getGameSpeed(), 1.0f) << "the command input";
    m_battle->autoMode = 0;
}

// A scripted battle keeps only the mini meters, the sheets, the cut-in and
// the action title of its interface.
TEST_F(BattleStates, AScriptedBattleHidesItsInterfaceButFiveImages) {
    encounter({0});
    m_battle->setupBattle(0, 0);
    ASSERT_NE(m_battle->ui, nullptr);
    m_battle->battleFlags |= BattleProc::kAutoBattle;
    m_battle->enterState(2);
    std::vector<std::int32_t> items;
    for (std::int32_t item = 0; item < 32; ++item) {
        if (UIItem* widget = m_battle->ui->getItem(item)) {
            widget->show();
            items.push_back(item);
        }
    }
    ASSERT_FALSE(items.empty());
    ASSERT_EQ(m_battle->update(kStateFrame), 1);
    for (const std::int32_t item : items) {
        const bool kept = item == 1 || item == 12 || item == 16 || item == 19 || item == 25;
        EXPECT_EQ((m_battle->ui->getItem(item)->getFlags() & UIItem::kHidden) == 0, kept) << item;
    }
}

// The chain battle: the beaten enemies counted, the next group brought in,
// each new enemy coming from 2 units behind its place along the way the
// battle faces (its second facing), else from 1, else from its place
// itself, wherever a route leads from there to the centre.
TEST_F(BattleStates, TheChainBattleBringsTheNextGroupInFromBehindWhereARouteLeadsToTheCentre) {
    encounter({0, 5});
    m_battle->setupBattle(0, 0);
    ASSERT_EQ(m_battle->encountCount, 2);
    for (std::uint32_t n = 0; n < enemyCount(); ++n) {
        ConditionSlot& dead = enemy(n)->magicWork->conditions[0];
        dead.kind = COND_DEATH;
        dead.active = 1;
    }
    const std::uint32_t beaten = enemyCount();
    m_battle->resultManager->defeatedEnemies = 0;
    m_battle->enterState(10);
    for (int n = 0; n < 60 && m_battle->phaseStep < 2; ++n) {
        ASSERT_EQ(frame(), 1);
    }
    ASSERT_EQ(m_battle->phaseStep, 2) << "faded out and the next group set up";
    EXPECT_EQ(m_battle->waveIndex, 1);
    EXPECT_EQ(m_battle->resultManager->defeatedEnemies, beaten);
    ASSERT_EQ(enemyCount(), 1u);
    BattleCharWork* newcomer = enemy(0);

    BattleMap& map = m_battle->battleMap;
    // The two facings apart, so that the wrong one shows.
    map.facing = map.rotation + 1.0f;
    const Vector3 centre(map.centre.getX(), map.centre.getY(), map.centre.getZ());
    const auto along = [&](float z) {
        return centre + Vector3(z * std::sin(map.facing), 0.0f, z * std::cos(map.facing));
    };
    std::int16_t field[BattleMap::kCellCount];
    std::memcpy(field, map.centreField, sizeof field);
    // A cell and the cells round it closed to the flood from the centre.
    const auto close = [&](const Vector3& point) {
        GridCell cell;
        ASSERT_TRUE(map.cellOf(point, false, cell));
        for (std::int32_t dc = -1; dc <= 1; ++dc) {
            for (std::int32_t dr = -1; dr <= 1; ++dr) {
                map.centreField[(cell.row + dr) * BattleMap::kCells + cell.column + dc] = -1;
            }
        }
    };
    struct Case {
        const char* what;
        float stand;
        std::vector<float> closed;
        float appears;
    };
    const Case cases[] = {
        {"2 units behind", -1.0f, {}, -3.0f},
        {"1 unit behind", -1.0f, {-3.0f}, -2.0f},
        {"its place", -1.0f, {-3.0f, -2.0f}, -1.0f},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        std::memcpy(map.centreField, field, sizeof field);
        for (const float z : c.closed) {
            close(along(z));
        }
        newcomer->chara->setPosition(along(c.stand));
        m_battle->phaseStep = 2;
        ASSERT_EQ(m_battle->runStateMachine(kStateFrame), 1);
        EXPECT_EQ(m_battle->phaseStep, 3);
        const Vector3 at = newcomer->getPosition();
        const Vector3 want = along(c.appears);
        EXPECT_NEAR(at.getX(), want.getX(), 1e-4f);
        EXPECT_NEAR(at.getZ(), want.getZ(), 1e-4f);
        EXPECT_EQ(newcomer->taskId, 71) << "walking in to the centre";
        ASSERT_EQ(newcomer->route.count(), 1u);
        EXPECT_FLOAT_EQ(newcomer->route[0].x, centre.getX());
    }
    std::memcpy(map.centreField, field, sizeof field);
}

}  // namespace
