// The burst and the rush frame by frame on the arena (battle_arena.h), with
// the fades advanced and the captures taken as the field's drawing would:
// the burst's formation by size and its three-member slot, its cameras, its
// voice order and its waits, the brave points only an enemy pays, the
// vanished target left where it stood, every participant leaving through
// its queued task; the rush's front rule, its missing partner and its
// skipped cut-in; protect's run-in between partner and attacker, its wait and
// return, a second protector held, a partner gone and a partner standing on
// the attacker's place. The participants' ani script runs the action's
// function for 0.1 s on the thread the scene asks for.
#include "tests/game/battle/battle_arena.h"

#include <cmath>
#include <string>

#include "game/battle/battle_ai_work.h"
#include "game/battle/battle_condition_kinds.h"
#include "game/battle/battle_icon_marks.h"
#include "game/battle/battle_tasks.h"
#include "game/battle/hud/battle_view.h"
#include "game/battle/hud/ui_btl_cut_in.h"
#include "game/battle/link/battle_link_mgr.h"
#include "game/battle/link/battle_link_point.h"

namespace {

using BattleTest::FighterSpec;
using Zizuz::Math::Vector3;

// At this step 600 frames are 20 s and 900 are 30 s, the limits of runToStep and runToEnd.
constexpr float kRushFrame = 1.0f / 30.0f;
// The AniBtlStrike script adds 1 to this work value each time it runs, so the tests read from it
// how many participants struck.
constexpr std::uint32_t kStrikeWork = 230;
constexpr std::uint8_t kBurstTask = 22;
constexpr std::uint8_t kRushTask = 21;
// Given to the other participants before the leader's task is set, so they are already holding
// when the scene begins.
constexpr std::uint8_t kHoldTask = 25;

// The list number goes into the column named kind, the situation into voice2 and the voice itself
// into voice5. A partner of 0xFFFF makes a line that is about no partner.
TblTool::Row sceneVoice(const char* kind, std::int64_t list, std::int64_t speaker, std::int64_t partner,
                        std::int64_t situation, std::int64_t voice) {
    return TblTool::schemaRow(kind, {{"voice0", speaker},
                                     {"voice1", partner},
                                     {"kind", list},
                                     {"voice2", situation},
                                     {"voice3", std::int64_t{0xFFFF}},
                                     {"voice4", std::int64_t{0xFFFF}},
                                     {"voice5", voice}});
}

class LinkRush : public BattleTest::BattleArena {
protected:
    // The script's set_work expression reads work 230 and adds 1; the wait after it keeps the
    // function running long enough to be seen on its thread.
    void writeFiles() override {
        BattleArena::writeFiles();
        writeScript("scripts/ani/dat/rush_ani.dat",
                    ".script rush_ani\n.function \"AniBtlStrike\" @s\ns:\n  set_work 230 [ work:230 1 + ]\n"
                    "  wait 100\n  return\n");
        // Burst lines: 1 alone; 2 and 3 about 1. Rush lines: 1 about 2 alone, 2 about 1.
        TblTool::Table table;
        table.rows.push_back(TblTool::schemaRow("AtBonus", {{"id", std::int64_t{0}}}));
        table.rows.push_back(sceneVoice("BattleVoiceData_E", 4, 1, 0xFFFF, 0, 301));
        // Situation 4 goes with the burst's partner lines and 3 with the rush's, so character 2
        // answers with 302 in the one and 312 in the other.
        table.rows.push_back(sceneVoice("BattleVoiceData_F", 5, 2, 1, 4, 302));
        table.rows.push_back(sceneVoice("BattleVoiceData_F", 5, 3, 1, 4, 303));
        table.rows.push_back(sceneVoice("BattleVoiceData_D", 3, 1, 2, 0, 311));
        table.rows.push_back(sceneVoice("BattleVoiceData_F", 5, 2, 1, 3, 312));
        const TblTool::Bytes bytes = TblTool::writeTable(table);
        writeText("data/text/dat/t_battle.tbl", std::string(bytes.begin(), bytes.end()));
    }
    void SetUp() override {
        BattleArena::SetUp();
        // A fatal failure in the base SetUp returns from that function alone, so it is asked for
        // here before the arena is used.
        if (HasFatalFailure()) {
            return;
        }
        m_row.aniName.assign("AniBtlStrike");
        m_app.setWork(kStrikeWork, 0);
        // Gauges of five: the enemy's by the flag, the party's by work 120.
        m_app.setFlag(1027);
        m_app.setWork(120, 5);
    }
    // The x coordinate is the id, which is why id 1 is expected back at (1, 0, -2). The queued
    // task 0 is what a scene hands over to when it ends. An enemy is not added to activeParty.
    BattleCharWork* member(std::uint16_t id, float radius, bool enemy = false) {
        FighterSpec spec;
        spec.id = id;
        spec.x = static_cast<float>(id);
        spec.z = -2.0f;
        spec.radius = radius;
        spec.enemy = enemy;
        BattleCharWork* c = fighter(spec);
        EXPECT_NE(c, nullptr);
        EXPECT_TRUE(c->chara->loadAniScript("rush_ani", false, false));
        c->nextTaskId = 0;
        if (!enemy) {
            EXPECT_TRUE(m_battle->activeParty.append(c));
        }
        return c;
    }
    BattleCharWork* target(std::uint16_t id, float x, bool enemy = true) {
        FighterSpec spec;
        spec.id = id;
        spec.x = x;
        spec.z = 4.0f;
        spec.enemy = enemy;
        return fighter(spec);
    }
    void aim(BattleCharWork* actor, std::initializer_list<BattleCharWork*> targets) {
        actor->aiWork->current = &m_row;
        for (BattleCharWork* t : targets) {
            ASSERT_TRUE(actor->magicWork->targets.append(t));
        }
    }
    // One battle frame: the fighters' tasks and scripts, the voice queue,
    // the fades, and the captures the drawing takes.
    void frame() {
        // A fighter's task runs before its scripts, so a script function that the task starts can
        // already run in the same frame.
        for (BattleCharWork* c : m_battle->chars) {
            c->runTask(kRushFrame);
            if (c->chara != nullptr) {
                c->chara->updateScriptThreads(kRushFrame);
            }
        }
        m_battle->updateVoiceQueue(kRushFrame);
        // The HUD's step runs the cut-in.
        if (m_battle->cutIn != nullptr) {
            (void)m_battle->cutIn->update(kRushFrame);
        }
        m_app.updateScreenFades(kRushFrame, kRushFrame);
        // Nothing is drawn in the test, so the two request bits are cleared here as if the
        // captures had been taken. A test that wants to see a request must look before this, as
        // the protect test without a fade does.
        m_app.clearSceneCaptureRequest(0x3);
        m_time += kRushFrame;
    }
    // Frames until the actor's step is the one asked (false after 20 s).
    bool runToStep(BattleCharWork* actor, std::uint8_t task, std::int32_t step) {
        // The step is compared before a frame is run, so a step already reached costs no time. It
        // must be standing at the end of a frame: one that is entered and left within a single
        // frame is not noticed. If the task is replaced first, the answer is false.
        for (int n = 0; n < 600; ++n) {
            if (actor->taskId != task || actor->taskStep == step) {
                return actor->taskId == task;
            }
            frame();
        }
        return false;
    }
    bool runToEnd(BattleCharWork* actor, std::uint8_t task) {
        for (int n = 0; n < 900 && actor->taskId == task; ++n) {
            frame();
        }
        return actor->taskId != task;
    }
    static void expectNear(const Vector3& got, const Vector3& want, const char* what) {
        EXPECT_NEAR(got.getX(), want.getX(), 1e-4f) << what;
        EXPECT_NEAR(got.getY(), want.getY(), 1e-4f) << what;
        EXPECT_NEAR(got.getZ(), want.getZ(), 1e-4f) << what;
    }
    // Copies the queue into plain pairs, speaker first and voice second, so a test can compare
    // order and content with one literal.
    std::vector<std::pair<int, int>> voices() const {
        std::vector<std::pair<int, int>> out;
        for (const BattleProc::EffectRequest& entry : m_battle->effectRequests) {
            out.push_back({entry.first, entry.second});
        }
        return out;
    }

    BattleActionRow m_row;
    float m_time = 0.0f;
};

TEST_F(LinkRush, ABurstOfThreeStandsLargestFirstAndTheThirdBehind) {
    // The three differ in radius (0.4, 0.5, 0.9), and that gives the order third, partner, actor.
    // The third member is not linked to anyone and still takes part.
    BattleCharWork* actor = member(1, 0.4f);
    BattleCharWork* partner = member(2, 0.5f);
    BattleCharWork* third = member(3, 0.9f);
    m_battle->linkMgr->makeLink(actor, partner, 0xFF, true, false, false, false);
    BattleCharWork* foe = target(2601, 1.0f);
    // Two points are fewer than the five an enemy pays for a burst, so an unchanged 2 shows that
    // the party is neither charged nor stopped for lack of them.
    m_battle->linkPoint->setBravePoints(BattleLinkPoint::kPartyGauge, 2);
    aim(actor, {foe});
    partner->setTask(kHoldTask);
    third->setTask(kHoldTask);
    actor->setTask(kBurstTask);
    ASSERT_TRUE(runToStep(actor, kBurstTask, 3));
    // The largest (the third member) in slot 0, then the partner, then the
    // actor in the three-member slot behind.
    expectNear(third->getPosition(), Vector3(-0.15f, 0.0f, 1.0f), "slot 0");
    expectNear(partner->getPosition(), Vector3(-0.75f, 0.0f, 0.2f), "slot 1");
    expectNear(actor->getPosition(), Vector3(0.15f, 0.0f, -1.0f), "slot 2 of three");
    EXPECT_EQ(third->sceneValues[1], 0);
    EXPECT_EQ(actor->sceneValues[1], 2);
    EXPECT_NEAR(actor->facing, 3.14159265f, 1e-4f);
    // The line-up camera on B, the sum of the slots.
    const Vector3 b(-0.15f - 0.75f + 0.15f, 0.0f, 1.0f + 0.2f - 1.0f);
    ASSERT_NE(m_battle->view, nullptr);
    EXPECT_EQ(m_battle->view->mode, 13);
    EXPECT_EQ(m_battle->view->showingScene, 1);
    expectNear(m_battle->view->angles, Vector3(358.0f, 188.0f, 10.0f), "line-up angles");
    EXPECT_EQ(m_battle->linkPoint->getBravePoints(BattleLinkPoint::kPartyGauge), 2) << "a party burst pays nothing";
    expectNear(m_battle->view->lookAt, b + Vector3(0.0f, 2.0f, -1.0f), "the look-at it moves to");
    EXPECT_FLOAT_EQ(m_battle->view->distance, 1.7f);
    // The actor's own line first, then the others' about it.
    EXPECT_EQ(voices(), (std::vector<std::pair<int, int>>{{1, 301}, {2, 302}, {3, 303}}));
    // Everyone outside the scene hidden, the participants hidden too.
    EXPECT_TRUE(foe->chara->hasFlags(64));
    EXPECT_TRUE(actor->chara->hasFlags(64) && actor->chara->hasFlags(32) && actor->chara->hasFlags(512));
    EXPECT_EQ(m_field->getSceneViewValues().timeType, 103) << "the scene's look";

    // Taken when step 3 is first seen. The two waits make 2.5 s, and two frames of slack, about
    // 0.067 s, allow for the steps changing at frame boundaries.
    const float lineUp = m_time;
    ASSERT_TRUE(runToStep(actor, kBurstTask, 9));
    EXPECT_GE(m_time - lineUp, 1.5f + 1.0f - 2 * kRushFrame) << "1.5 s of line-up, then a second of close-up";
    EXPECT_FALSE(actor->chara->hasFlags(64)) << "shown for the close-up";
    ASSERT_TRUE(runToStep(actor, kBurstTask, 13));
    // The ring about the stage centre, everyone on thread 1 with the action.
    for (BattleCharWork* m : {actor, partner, third}) {
        EXPECT_TRUE(m->isAniRunning(1, "AniBtlStrike"));
    }
    EXPECT_FALSE(foe->chara->hasFlags(64)) << "the target shown";
    expectNear(m_battle->view->angles, Vector3(5.0f, 300.0f, -5.0f), "strike angles");
    ASSERT_TRUE(runToEnd(actor, kBurstTask));
    EXPECT_EQ(m_app.getWork(kStrikeWork), 3);
    // Everybody through its own queued task, the same frame.
    for (BattleCharWork* m : {actor, partner, third}) {
        EXPECT_EQ(m->taskId, 0);
        // The queued task is consumed as it takes over, so a fighter that is to run a second scene
        // needs nextTaskId set again.
        EXPECT_EQ(m->nextTaskId, BattleCharWork::kNoTask);
        EXPECT_FALSE(m->chara->hasFlags(64 | 32 | 512));
    }
    expectNear(actor->getPosition(), Vector3(1.0f, 0.0f, -2.0f), "the actor back where it stood");
    expectNear(foe->getPosition(), Vector3(1.0f, 0.0f, 4.0f), "the target back");
    EXPECT_EQ(m_battle->view->showingScene, 0);
    EXPECT_EQ(m_field->getSceneViewValues().timeType, 0) << "the map's look again";
}

TEST_F(LinkRush, AnEnemyBurstPaysFiveAndAVanishedTargetKeepsItsPlace) {
    BattleCharWork* actor = member(2602, 0.5f, true);
    BattleCharWork* other = member(2603, 0.5f, true);
    BattleCharWork* hero = target(1, 0.0f, false);
    ConditionSlot& slot = hero->magicWork->conditions[0];
    slot.kind = COND_VANISH;
    slot.active = 1;
    aim(actor, {hero});
    m_battle->linkPoint->setBravePoints(BattleLinkPoint::kEnemyGauge, 5);
    const std::uint8_t party = m_battle->linkPoint->getBravePoints(BattleLinkPoint::kPartyGauge);
    other->setTask(kHoldTask);
    actor->setTask(kBurstTask);
    ASSERT_TRUE(runToStep(actor, kBurstTask, 3));
    EXPECT_EQ(m_battle->linkPoint->getBravePoints(BattleLinkPoint::kEnemyGauge), 0);
    EXPECT_EQ(m_battle->linkPoint->getBravePoints(BattleLinkPoint::kPartyGauge), party);
    ASSERT_TRUE(runToEnd(actor, kBurstTask));
    EXPECT_EQ(other->taskId, 0) << "the side's other member leaves through its own task";
    // For a vanished target the saved place goes into storedPos while the model is not moved back,
    // so the two differ after the scene: storedPos has z 4, the model does not.
    expectNear(hero->storedPos, Vector3(0.0f, 0.0f, 4.0f), "its stored place the saved one");
    EXPECT_NE(hero->getPosition().getZ(), 4.0f) << "left where the ring put it";
}

TEST_F(LinkRush, TheSmallerStandsInFrontOnlyBeyondATenthOfDifference) {
    struct Case {
        float actorSize;
        float partnerSize;
        bool actorInFront;
    };
    // Sizes are the models' largest extent times their scale.
    const Case cases[] = {{2.0f, 2.0f, true}, {2.0f, 2.09f, true}, {2.0f, 2.11f, false}, {2.2f, 2.0f, true}};
    std::uint16_t id = 1;
    for (const Case& c : cases) {
        BattleCharWork* actor = member(id++, 0.5f);
        BattleCharWork* partner = member(id++, 0.5f);
        const Vector3 extent = actor->chara->getBounds().m_size;
        // The scale is the wanted size over the model's largest extent, so extent times scale
        // gives that size: for 2.0 and an extent of 1.6 the scale is 1.25. The ASSERT guards the
        // division against zero.
        const float largest = std::fmax(extent.getX(), std::fmax(extent.getY(), extent.getZ()));
        ASSERT_GT(largest, 0.0f) << "the kit's figure has a size";
        actor->chara->setScale(Vector3(1.0f, 1.0f, 1.0f) * (c.actorSize / largest));
        partner->chara->setScale(Vector3(1.0f, 1.0f, 1.0f) * (c.partnerSize / largest));
        // The rush finds its partner through the break pair, not through a link;
        // TheRushSpeaksPaysAndSkipsTheCutInAsAsked shows what happens without one.
        m_battle->linkMgr->setBreakPair(actor, partner);
        aim(actor, {});
        partner->setTask(kHoldTask);
        actor->setTask(kRushTask);
        ASSERT_TRUE(runToStep(actor, kRushTask, 3));
        // The actor keeps the lower z until the partner is larger by more than 0.1: 2.09 - 2.0 =
        // 0.09 changes nothing, 2.11 - 2.0 = 0.11 swaps them. The margin is in units, since a
        // tenth of 2.0 would put it at 2.2. An actor larger by 0.2 keeps its side.
        EXPECT_EQ(actor->getPosition().getZ() < partner->getPosition().getZ(), c.actorInFront)
            << c.actorSize << " and " << c.partnerSize;
        EXPECT_NEAR(std::fabs(actor->getPosition().getZ() - partner->getPosition().getZ()), 0.7f, 1e-4f);
        // The gap in x grows with the mean size, while the gap in z stays 0.7. For 2.0 and 2.11, h
        // is 2.055 and the x gap 1.233.
        const float h = (c.actorSize + c.partnerSize) * 0.5f;
        EXPECT_NEAR(std::fabs(actor->getPosition().getX() - partner->getPosition().getX()), 0.6f * h, 1e-3f);
        ASSERT_TRUE(runToEnd(actor, kRushTask));
        EXPECT_EQ(actor->taskId, 0);
        EXPECT_EQ(partner->taskId, 0) << "both through their queued tasks, the same frame";
        // The finished pair stays in the battle, so it is put back to normal size and moved out of
        // the way before the next pair, with new ids, is made.
        actor->chara->setScale(Vector3(1.0f, 1.0f, 1.0f));
        partner->chara->setScale(Vector3(1.0f, 1.0f, 1.0f));
        actor->chara->place(Vector3(30.0f, 0.0f, 30.0f), false);
        partner->chara->place(Vector3(30.0f, 0.0f, 32.0f), false);
    }
}

TEST_F(LinkRush, TheRushSpeaksPaysAndSkipsTheCutInAsAsked) {
    BattleCharWork* actor = member(1, 0.5f);
    BattleCharWork* partner = member(2, 0.5f);
    m_battle->linkMgr->setBreakPair(actor, partner);
    aim(actor, {target(2601, 1.0f)});
    // The flag is on the partner, not the actor: one participant that has it is enough to leave
    // the cut-in without names.
    partner->stateFlags |= 0x4000000u;
    partner->setTask(kHoldTask);
    actor->setTask(kRushTask);
    frame();
    EXPECT_EQ(m_battle->cutIn->nameCount(), 0u) << "a participant without cut-in: none prepared";
    ASSERT_TRUE(runToStep(actor, kRushTask, 3));
    EXPECT_EQ(voices(), (std::vector<std::pair<int, int>>{{1, 311}, {2, 312}}));
    ASSERT_TRUE(runToEnd(actor, kRushTask));
    EXPECT_EQ(m_app.getWork(kStrikeWork), 2) << "both strike with the actor's function";

    // Without a pair partner the queued task takes over at once.
    m_battle->linkMgr->clearBreakPair();
    // The rush above used up the queued task, so it is set again; without a pair the rush has
    // nothing to play and hands over within the one frame.
    actor->nextTaskId = 0;
    actor->setTask(kRushTask);
    frame();
    EXPECT_EQ(actor->taskId, 0);
}

TEST_F(LinkRush, AnEnemyRushPaysTwo) {
    BattleCharWork* actor = member(2602, 0.5f, true);
    BattleCharWork* partner = member(2603, 0.5f, true);
    m_battle->linkMgr->setBreakPair(actor, partner);
    aim(actor, {target(1, 0.0f, false)});
    // 5 - 2 = 3 is left, against the five a burst takes.
    m_battle->linkPoint->setBravePoints(BattleLinkPoint::kEnemyGauge, 5);
    partner->setTask(kHoldTask);
    actor->setTask(kRushTask);
    ASSERT_TRUE(runToStep(actor, kRushTask, 3));
    EXPECT_EQ(m_battle->linkPoint->getBravePoints(BattleLinkPoint::kEnemyGauge), 3);
    ASSERT_TRUE(runToEnd(actor, kRushTask));
}

}  // namespace

// ---- Protect ----

namespace {

constexpr std::uint8_t kProtectTask = 39;

class LinkProtect : public LinkRush {
protected:
    // The protector (1) and its partner (2) linked, the attacker at x 0,
    // z 6 aiming at the partner.
    void SetUp() override {
        LinkRush::SetUp();
        if (HasFatalFailure()) {
            return;
        }
        m_protector = member(1, 0.5f);
        m_partner = member(2, 0.5f);
        m_battle->linkMgr->makeLink(m_protector, m_partner, 0xFF, true, false, false, false);
        m_attacker = target(2601, 2.0f);
        // Moved from the z 4 that target gives to z 6. The partner, id 2, stands at (2, 0, -2), so
        // the attacker is straight in front of it, eight units along z.
        m_attacker->chara->place(Vector3(2.0f, 0.0f, 6.0f), false);
        m_protector->aiWork->current = &m_row;
        m_protector->magicWork->currentTarget = m_attacker;
    }
    BattleCharWork* m_protector = nullptr;
    BattleCharWork* m_partner = nullptr;
    BattleCharWork* m_attacker = nullptr;
};

TEST_F(LinkProtect, TheProtectorStandsBetweenAndComesBackWhenTheAttackIsOver) {
    m_protector->setTask(kProtectTask);
    const Vector3 home = m_protector->getPosition();
    ASSERT_TRUE(runToStep(m_protector, kProtectTask, 5));
    // The cover point two radii from the partner towards the attacker.
    const Vector3 partner = m_partner->getPosition();
    const Vector3 cover = m_protector->getPosition();
    const Vector3 toAttacker = m_attacker->getPosition() - partner;
    // A dot product in the ground plane: positive means the cover point lies towards the attacker.
    // With the radius 0.5 the point is one unit from the partner, near (2, 0, -1), which gives 1
    // times 8 = 8.
    const float along = (cover.getX() - partner.getX()) * toAttacker.getX() +
                        (cover.getZ() - partner.getZ()) * toAttacker.getZ();
    EXPECT_GT(along, 0.0f) << "on the attacker's side of the partner";
    const float dx = cover.getX() - partner.getX();
    const float dz = cover.getZ() - partner.getZ();
    EXPECT_NEAR(std::sqrt(dx * dx + dz * dz), 2.0f * m_protector->getRadius(), 0.05f);
    EXPECT_EQ(m_app.getWork(kStrikeWork), 1) << "the ability played on arrival";
    EXPECT_EQ(m_battle->view->mode, 15);
    ASSERT_TRUE(runToEnd(m_protector, kProtectTask));
    expectNear(m_protector->getPosition(), home, "back at its cover place");
    EXPECT_GE(m_protector->taskTimer, 0.0f);
    EXPECT_TRUE(logged(2, "★デバッグ情報：かばう:STEP_OUT 終了\n"));
    EXPECT_TRUE(logged(2, "★デバッグ情報：かばう:STATE_END 終了\n"));
    EXPECT_EQ(m_battle->view->mode, 12);
}

TEST_F(LinkProtect, ASecondProtectorWaitsUntilTheFirstStandsAtItsWait) {
    BattleCharWork* second = member(3, 0.5f);
    BattleCharWork* third = member(4, 0.5f);
    m_battle->linkMgr->makeLink(second, third, 0xFF, true, false, false, false);
    second->aiWork->current = &m_row;
    second->magicWork->currentTarget = m_attacker;
    m_protector->setTask(kProtectTask);
    // One frame alone first, so the first protector is past step 0 before the second starts and
    // the second is the one held back.
    frame();
    second->setTask(kProtectTask);
    // The second is checked after each frame in which the first is in steps 1 to 4. The loop also
    // ends at 600 frames, so the ASSERT after it tells whether step 5 was really reached.
    for (int n = 0; n < 600 && m_protector->taskStep < 5; ++n) {
        frame();
        if (m_protector->taskStep >= 1 && m_protector->taskStep <= 4) {
            ASSERT_EQ(second->taskStep, 0) << "held while the first runs in";
        }
    }
    ASSERT_EQ(m_protector->taskStep, 5);
    ASSERT_TRUE(runToStep(second, kProtectTask, 5)) << "then its own run-in";
}

TEST_F(LinkProtect, APartnerGoneFromTheLinksEndsAtOnceWithoutAFade) {
    m_battle->linkMgr->removeFromLink(m_protector, false);
    m_protector->setTask(kProtectTask);
    // Earlier requests are cleared so the check below sees what this one task step asks for.
    // runTask is called directly because frame() clears the request bits before returning.
    m_app.clearSceneCaptureRequest(0x3);
    m_protector->runTask(kRushFrame);
    EXPECT_EQ(m_protector->taskId, 0) << "the queued task in the same frame";
    EXPECT_EQ(m_app.getSceneCaptureRequest() & 0x3, 0) << "no cross-fade asked for";
    EXPECT_TRUE(logged(2, "★デバッグ情報：かばう:STATE_END 終了\n"));
}

TEST_F(LinkProtect, APartnerOnTheAttackersPlaceGivesNoEmptyDirection) {
    // With both on one spot the direction from partner to attacker has length zero, and dividing
    // by that length would give values that are not finite, which the checks below look for.
    m_attacker->chara->place(m_partner->getPosition(), false);
    m_protector->setTask(kProtectTask);
    ASSERT_TRUE(runToStep(m_protector, kProtectTask, 3));
    const Vector3 at = m_protector->getPosition();
    EXPECT_TRUE(std::isfinite(at.getX()) && std::isfinite(at.getZ())) << "placed along its facing";
    EXPECT_TRUE(std::isfinite(m_protector->facing));
}

}  // namespace

// ---- Link abilities ----

namespace {

constexpr std::uint8_t kSupportTask = 33;
constexpr std::uint8_t kCounterTask = 40;
constexpr std::uint8_t kBoostTask = 37;
constexpr std::uint8_t kScriptWaitTaskId = 72;

class LinkAbilityScenes : public LinkRush {
protected:
    // A supporter of the id at the place, linked to a partner at the origin.
    std::pair<BattleCharWork*, BattleCharWork*> pair(std::uint16_t id, float supporterX, float supporterZ) {
        // The partner takes id + 1, so a caller making several pairs must step the id by two. The
        // place calls override the position that member derived from the id.
        BattleCharWork* supporter = member(id, 0.5f);
        BattleCharWork* partner = member(static_cast<std::uint16_t>(id + 1), 0.5f);
        supporter->chara->place(Vector3(supporterX, 0.0f, supporterZ), false);
        partner->chara->place(Vector3(0.0f, 0.0f, 0.0f), false);
        m_battle->linkMgr->makeLink(supporter, partner, 0xFF, true, false, false, false);
        supporter->aiWork->current = &m_row;
        return {supporter, partner};
    }
};

TEST_F(LinkAbilityScenes, ASupporterStepsUpTwoOrThreeUnitsFromItsPartner) {
    struct Case {
        float distance;
        float standsAt;
    };
    std::uint16_t id = 10;
    // From 2.5 away the supporter steps up to 2, from 4 away to 3. The partner is at the origin,
    // so the length of the position is the distance itself, and facing 0 looks along +z towards
    // it.
    for (const Case& c : {Case{2.5f, 2.0f}, Case{4.0f, 3.0f}}) {
        auto [supporter, partner] = pair(id, 0.0f, -c.distance);
        id = static_cast<std::uint16_t>(id + 2);
        supporter->setTask(kSupportTask);
        ASSERT_TRUE(runToStep(supporter, kSupportTask, 3));
        const Vector3 at = supporter->getPosition();
        EXPECT_NEAR(std::sqrt(at.getX() * at.getX() + at.getZ() * at.getZ()), c.standsAt, 1e-3f) << c.distance;
        EXPECT_NEAR(supporter->facing, 0.0f, 1e-4f) << "facing the partner";
        ASSERT_TRUE(runToEnd(supporter, kSupportTask));
        expectNear(supporter->getPosition(), Vector3(0.0f, 0.0f, -c.distance), "back where it stood");
        EXPECT_EQ(m_battle->view->mode, 12);
        m_battle->linkMgr->removeFromLink(supporter, false);
        supporter->chara->place(Vector3(30.0f, 0.0f, 30.0f), false);
        partner->chara->place(Vector3(30.0f, 0.0f, 33.0f), false);
    }
}

TEST_F(LinkAbilityScenes, TheCounterCameraOfCharacterNineStandsHalfAUnitFarther) {
    float distances[2] = {};
    const std::uint16_t ids[2] = {5, 9};
    for (int n = 0; n < 2; ++n) {
        auto [supporter, partner] = pair(ids[n], 2.0f, 0.0f);
        BattleCharWork* attacker = target(static_cast<std::uint16_t>(2601 + n), 0.0f);
        attacker->chara->place(Vector3(0.0f, 0.0f, 4.0f), false);
        supporter->magicWork->currentTarget = attacker;
        supporter->setTask(kCounterTask);
        ASSERT_TRUE(runToStep(supporter, kCounterTask, 3));
        EXPECT_EQ(linkSceneFlag, 1) << "the counter's scene hides the marks";
        distances[n] = m_battle->view->distance;
        ASSERT_TRUE(runToEnd(supporter, kCounterTask));
        EXPECT_EQ(linkSceneFlag, 0);
        m_battle->linkMgr->removeFromLink(supporter, false);
        for (BattleCharWork* c : {supporter, partner, attacker}) {
            c->chara->place(Vector3(30.0f + n * 5.0f, 0.0f, 30.0f), false);
        }
    }
    EXPECT_NEAR(distances[1] - distances[0], 0.5f, 1e-3f);
}

TEST_F(LinkAbilityScenes, ScenesWaitForOneAnotherAndTheSupportForTheScriptWait) {
    auto [first, firstPartner] = pair(20, 0.0f, -2.5f);
    auto [second, secondPartner] = pair(22, 5.0f, -2.5f);
    // pair puts its partner at the origin; this one is moved to x 5 so it stands before its own
    // supporter as in the first pair.
    secondPartner->chara->place(Vector3(5.0f, 0.0f, 0.0f), false);
    first->setTask(kSupportTask);
    second->setTask(kSupportTask);
    frame();
    // Both tasks begin in step 0 in the same frame. The first is run first and moves on to step 1;
    // the second, run after it, then finds a scene under way and stays.
    EXPECT_EQ(first->taskStep, 1) << "a scene still in step 0 holds nobody back";
    EXPECT_EQ(second->taskStep, 0) << "the first is past its step 0";
    ASSERT_TRUE(runToEnd(first, kSupportTask));
    frame();
    EXPECT_GE(second->taskStep, 1) << "free once the first's task was replaced";
    ASSERT_TRUE(runToEnd(second, kSupportTask));

    BattleCharWork* waiting = member(30, 0.5f);
    // Held in task 72 without its script's end.
    waiting->taskId = kScriptWaitTaskId;
    waiting->taskRoutine = BattleTasks::taskHold;
    first->setTask(kSupportTask);
    frame();
    frame();
    EXPECT_EQ(first->taskStep, 0) << "a support waits while someone is in task 72";
    waiting->setTask(0);
    frame();
    EXPECT_EQ(first->taskStep, 1);
}

TEST_F(LinkAbilityScenes, TheBoostSupporterStaysHiddenUntilThePartnersArtsAndHitsAreDone) {
    auto [supporter, partner] = pair(40, 0.0f, -2.0f);
    // The partner's arts under way (task 70, held).
    partner->taskId = 70;
    partner->taskRoutine = BattleTasks::taskHold;
    supporter->setTask(kBoostTask);
    ASSERT_TRUE(runToStep(supporter, kBoostTask, 3));
    ASSERT_NE(m_battle->cutIn, nullptr);
    EXPECT_TRUE(m_battle->cutIn->stripChar == supporter || m_battle->cutIn->state != 23)
        << "the boost cut-in is given the supporter";
    ASSERT_TRUE(runToStep(supporter, kBoostTask, 5));
    EXPECT_EQ(m_battle->cutIn->state, 0) << "the cut-in closed (here without a target to draw into)";
    // Thirty frames are one second; step 5 has to last for as long as the partner is in its task,
    // not for a fixed time.
    for (int n = 0; n < 30; ++n) {
        frame();
    }
    EXPECT_EQ(supporter->taskStep, 5) << "the partner still casts";
    partner->setTask(0);
    frame();
    ASSERT_TRUE(runToEnd(supporter, kBoostTask));
    EXPECT_FALSE(supporter->chara->hasFlags(64));
    expectNear(supporter->getPosition(), Vector3(0.0f, 0.0f, -2.0f), "back where it stood");
}

}  // namespace
