// The field's per-frame step over a real application: the precedence of its
// modes, what a map change waits for, the common tail in calendar mode, the
// three clocks, the camp menu's closing hooks, the battle's start and end,
// and a battle map that cannot be loaded.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstring>
#include <string>
#include <vector>

#include "game/field/char_work.h"
#include "game/objects/object_work.h"
#include "tests/game/field/field_app_fixture.h"

namespace {

// One frame at 60 frames a second.
constexpr float kStep = 1.0f / 60.0f;

// The work values count how often each hook ran. The long wait after the count keeps the close
// hook's thread running, which the camp menu test needs to have a busy event thread.
constexpr const char* kStepMapScript = R"(.script m0100
.function "FC_TrapAreaMapSetting" @trap
.function "EV_onCampClose" @campClose
trap:
  set_work 220 [ 1 + ]
  return
campClose:
  set_work 221 [ 1 + ]
  wait 1000
  return
)";

// Work 222 counts the runs of the result function, so a test can compare it before and after a
// battle's end.
constexpr const char* kBattleScript = R"(.script btlsys
.function "BattleResult" @result
result:
  set_work 222 [ 1 + ]
  return
)";

class FieldStep : public FieldTest::FieldOnMaps {
protected:
    void writeFiles() override {
        writeMap("m0100", "Ops version=1\n  Entrys\n    EntryBox name=\"EN_a\"\n");
        writeScript("scripts/scena/dat/m0100.dat", kStepMapScript);
        writeScript("scripts/battle/dat/btlsys.dat", kBattleScript);
    }
    void SetUp() override {
        FieldOnMaps::SetUp();
        if (!HasFatalFailure()) {
            enter("m0100", "EN_a");
            // Entering the map may record steps of its own; they are dropped so a test starts with
            // an empty list.
            m_steps.clear();
        }
    }
    // The list is cleared first, so the result holds the steps of this one update. m_steps keeps
    // the same list until the next call, and some tests read it there.
    std::vector<std::string> stepOnce(float dt = kStep) {
        m_steps.clear();
        EXPECT_EQ(m_field->update(dt), 0);
        return m_steps;
    }
    // Records the step; the gimmick step finds the player in a trap area.
    static void recordInTrapArea(void* user, const char* step) {
        // The step still goes to the normal record, so a test using this recorder can look at its
        // steps as usual.
        record(user, step);
        if (std::strcmp(step, "updateGimmicks") == 0) {
            static_cast<FieldStep*>(user)->m_app.setFlag(818);
        }
    }
    static bool has(const std::vector<std::string>& steps, const char* step) {
        return std::find(steps.begin(), steps.end(), step) != steps.end();
    }
};

TEST_F(FieldStep, ModesTakeTheirOrderOfPrecedence) {
    enum class Mode { MapChange, Battle, Calendar, Normal, Transition };
    struct Case {
        bool mapChange, battle, calendar, pendingBattle;
        Mode mode;
    };
    // Each row leaves out the mode that won in the row before, while the lower ones stay on. The
    // expected mode is therefore the highest one left, down to the normal step when nothing is
    // asked for.
    const Case cases[] = {
        {true, true, true, true, Mode::MapChange}, {false, true, true, true, Mode::Battle},
        {false, false, true, true, Mode::Calendar}, {false, false, false, true, Mode::Transition},
        {false, false, false, false, Mode::Normal},
    };
    // The field hands out its heap members as const. The test needs to start and stop the battle
    // itself, so it casts that away.
    BattleProcBase* battle = const_cast<BattleProcBase*>(m_field->getHeapMembers().battle);
    ASSERT_NE(battle, nullptr);
    for (const Case& c : cases) {
        SCOPED_TRACE(static_cast<int>(c.mode));
        // The cases share one field, so the change, the battle and the pending encounter of the
        // last case are undone or set anew before the next.
        m_app.clearMapChangePending();
        if (c.mapChange) {
            // A countdown keeps the change waiting through the step.
            m_app.m_mapChangeCountdown = 50;
            ASSERT_TRUE(m_app.requestMapChange("m0100", "EN_a", 0, false, false));
        }
        battle->release();
        if (c.battle) {
            battle->setupBattle(1, 0);
        }
        m_field->m_calendar.setActive(c.calendar);
        // -1 stands for no battle waiting; any encounter number from 0 up would start the
        // transition.
        m_field->m_pendingBattle = c.pendingBattle ? 5 : -1;
        std::strcpy(m_field->m_encounterSets[0].map, "m0100");
        // The calendar leaves its trace in a counter, so the number before the step is kept and
        // the difference checked: 1 in calendar mode, otherwise 0.
        const std::uint32_t calendarSteps = m_field->m_calendar.getStepCount();

        const std::vector<std::string> steps = stepOnce();
        EXPECT_TRUE(has(steps, "commonTail")) << "the tail runs in every mode while nothing is carried out";
        // A waiting map change keeps the field roaming and its map updated, but takes the control
        // from the player. A battle updates the map without free roam; the calendar and the
        // transition do neither.
        EXPECT_EQ(has(steps, "updateFreeRoam"), c.mode == Mode::MapChange || c.mode == Mode::Normal);
        EXPECT_EQ(has(steps, "updateBikeEngineSound"), c.mode == Mode::MapChange || c.mode == Mode::Normal);
        EXPECT_EQ(has(steps, "updatePlayerControl"), c.mode == Mode::Normal);
        EXPECT_EQ(has(steps, "updateMap"), c.mode == Mode::MapChange || c.mode == Mode::Battle || c.mode == Mode::Normal);
        EXPECT_EQ(m_field->m_calendar.getStepCount() - calendarSteps, c.mode == Mode::Calendar ? 1u : 0u);
        if (c.mode == Mode::Transition) {
            EXPECT_TRUE(m_app.isMapChangeRequested()) << "the finished transition asks for the battle map";
            EXPECT_STREQ(m_app.getNextMapName(), "m0100");
        }
    }
    // The modes are switched off again so that none of them is still on when the fixture takes the
    // field down.
    m_field->m_calendar.setActive(false);
    m_field->m_pendingBattle = -1;
    battle->release();
}

TEST_F(FieldStep, AChangeWaitsForTheCountdownAndTheBgmAndIsCarriedOutWithoutTheTail) {
    // With a countdown of 2 the first two steps only count and run their tail. The third finds it
    // at 0 and carries the change out.
    m_app.m_mapChangeCountdown = 2;
    ASSERT_TRUE(m_app.requestMapChange("m0100", "EN_a", 0, false, false));
    EXPECT_TRUE(has(stepOnce(), "commonTail"));
    EXPECT_TRUE(has(stepOnce(), "commonTail"));
    EXPECT_TRUE(m_app.isMapChangeRequested()) << "the countdown was not yet 0";
    // Cleared right before the third step, so the exitField message found below must come from
    // that step.
    m_sink.clear();
    const std::vector<std::string> carried = stepOnce();
    EXPECT_FALSE(m_app.isMapChangeRequested());
    EXPECT_TRUE(m_sink.contains(2, "exitField(\"m0100\")"));
    EXPECT_FALSE(has(carried, "commonTail")) << "no tail on the step that carries the change out";

    // With the BGM awaited, a stream still stopping keeps the change waiting.
    m_app.m_waitForBgm = 1;
    ASSERT_TRUE(m_app.requestMapChange("m0100", "EN_a", 0, false, true));
    // Checked first, because the steps below prove nothing unless the stream is really still
    // stopping.
    ASSERT_TRUE(m_app.isBgmStopping());
    for (int n = 0; n < 5; ++n) {
        EXPECT_TRUE(has(stepOnce(), "commonTail"));
    }
    EXPECT_TRUE(m_app.isMapChangeRequested());
    // The stream's state is not touched. Dropping the wait alone must let the change through, on
    // the very next step.
    m_app.m_waitForBgm = 0;
    (void)stepOnce();
    EXPECT_FALSE(m_app.isMapChangeRequested()) << "without waiting for the BGM the change goes ahead";
}

TEST_F(FieldStep, TheCalendarRunsAloneButTheTailStillEasesTheColours) {
    // Three colours for three ways to move: one eased from 0 to 1, one in a straight line from 1
    // down to 0, and one without a speed, whose progress must not start even though its end
    // differs from its start.
    KX3App::EasedColour& smooth = m_app.getEasedColour(0);
    smooth.end[0] = 1.0f;
    smooth.speed = 0.25f;
    smooth.smooth = 1;
    KX3App::EasedColour& linear = m_app.getEasedColour(1);
    linear.start[1] = 1.0f;
    linear.speed = 0.25f;
    KX3App::EasedColour& still = m_app.getEasedColour(2);
    still.start[2] = still.current[2] = 0.5f;
    still.end[2] = 1.0f;

    m_field->m_calendar.setActive(true);
    const std::vector<std::string> steps = stepOnce();
    m_field->m_calendar.setActive(false);
    EXPECT_FALSE(has(steps, "updatePlayerControl"));
    EXPECT_TRUE(has(steps, "commonTail"));
    // Progress 0.25 x 60 x (1/60) = 0.25.
    EXPECT_FLOAT_EQ(smooth.progress, 0.25f);
    // At t = 0.25 this is 3 x 0.0625 - 2 x 0.015625 = 0.15625, behind the straight line's 0.25.
    EXPECT_NEAR(smooth.current[0], 0.15625f, 1e-6f) << "3t^2 - 2t^3";
    EXPECT_NEAR(linear.current[1], 0.75f, 1e-6f);
    EXPECT_FLOAT_EQ(still.current[2], 0.5f) << "no speed, no change";
    // Five more steps would bring the progress to 6 x 0.25 = 1.5, so the result of 1.0 shows that
    // it is held at the end.
    for (int n = 0; n < 5; ++n) {
        (void)stepOnce();
    }
    EXPECT_FLOAT_EQ(smooth.progress, 1.0f) << "held at the end";
    EXPECT_FLOAT_EQ(smooth.current[0], 1.0f);
}

TEST_F(FieldStep, TheUiStepRunsTheSystemDialogsSoAQuestionIsAnswered) {
    // The application's sub-step: the field's step, then its UI step.
    const auto stepOnce = [this] {
        EXPECT_EQ(m_field->update(kStep), 0);
        m_field->updateUiScripts(kStep);
    };
    m_app.showYesNo("Save now?", false, 3, false, "Yes", "No", -1);
    (void)m_field->update(kStep);
    EXPECT_EQ(m_app.messageWindow.m_colour[3], 0.0f) << "the field's own step leaves the windows alone";
    // Gives the window enough frames to fade in completely before the question is answered.
    for (int n = 0; n < 20; ++n) {
        stepOnce();
    }
    EXPECT_EQ(m_app.messageWindow.m_colour[3], 1.0f) << "faded in by the field's steps";
    // -1 means that no answer has been given yet; choosing yes gives 1 below.
    EXPECT_EQ(m_app.getChoiceResult(false), -1);
    // Confirm: logical pad action 2 with the default assignment.
    m_app.setActionHoldFrames(2, 1);
    stepOnce();
    // Released again after one step, so the press is not seen in the steps that follow.
    m_app.setActionHoldFrames(2, 0);
    EXPECT_EQ(m_app.getChoiceResult(false), 1);
    for (int n = 0; n < 20; ++n) {
        stepOnce();
    }
    EXPECT_EQ(m_app.windowLists[0], nullptr) << "both released after their fade";
}

// While the answered question fades out the player's step holds: the leader
// switch pressed then does nothing; once the windows are gone it switches.
TEST_F(FieldStep, TheAnsweredQuestionHoldsThePlayerStepWhileItFades) {
    for (std::uint16_t id : {1, 2}) {
        ASSERT_NE(m_field->addCharacter(id), nullptr);
        ASSERT_TRUE(m_app.addPartyMember(id));
    }
    ASSERT_TRUE(m_field->changeLeader(2, 1));
    // Sets the wait between two switches to 0, so that a refused switch can only be due to the
    // question's fade and not to a switch made just before.
    m_field->m_leaderSwitchDelay = 0.0f;
    const auto stepOnce = [this] {
        EXPECT_EQ(m_field->update(kStep), 0);
        m_field->updateUiScripts(kStep);
    };
    // Presses the switch for a single step. Fades are reset before it, so a screen fade is not
    // what holds the player's step here.
    const auto pressNextLeader = [&] {
        m_app.resetFades(255);
        m_app.setActionHoldFrames(4, 1);
        stepOnce();
        m_app.setActionHoldFrames(4, 0);
    };
    m_app.showYesNo("Save now?", false, 3, false, "Yes", "No", -1);
    for (int n = 0; n < 20; ++n) {
        stepOnce();
    }
    // The answer goes to the dialog's own step (the player's step would take
    // the confirm for itself first).
    m_app.setActionHoldFrames(2, 1);
    // Runs the UI step alone, without the field's update, so the confirm reaches the dialog and
    // the player's step does not see it.
    m_field->updateUiScripts(kStep);
    m_app.setActionHoldFrames(2, 0);
    ASSERT_EQ(m_app.getChoiceResult(false), 1);
    // The answer is in, but the windows still fade: the same press that works further down must
    // leave character 1 in the lead.
    pressNextLeader();
    EXPECT_EQ(m_field->getPlayerChrId(), 1) << "the answer's fade holds the step";
    for (int n = 0; n < 20; ++n) {
        stepOnce();
    }
    // The windows have to be gone before the second press, otherwise it would test the hold again.
    ASSERT_EQ(m_app.windowLists[0], nullptr);
    pressNextLeader();
    EXPECT_EQ(m_field->getPlayerChrId(), 2);
}

// The normal step looks for treasure boxes around the player, after the
// gimmicks: a box within 8 units is found on the step the player comes near.
TEST_F(FieldStep, TheNormalStepFindsTheBoxesNearThePlayer) {
    CharWork* player = m_field->addCharacter(1);
    ASSERT_NE(player, nullptr);
    m_field->setPlayerChr(1);
    player->setPosition(Zizuz::Math::Vector3(0.0f, 0.0f, 0.0f));
    const float at[3] = {0.0f, 0.0f, 10.0f};
    const float rot[3] = {0.0f, 0.0f, 0.0f};
    const float scl[3] = {1.0f, 1.0f, 1.0f};
    // The box stands 10 units along z from the player's first place and keeps still. Moving the
    // player to z = 2.5 brings the distance to 7.5, just inside the 8 units.
    ObjectWork* box = m_field->createMapObject("O_box", "box", 0, at, rot, scl);
    ASSERT_NE(box, nullptr);
    // Ties the box to flag 600 for opened; the flag after it, 601, marks it as found.
    m_field->setTreasureBox("box", "TB_box", 600, 1);
    std::vector<std::string> steps = stepOnce();
    const auto gimmicks = std::find(steps.begin(), steps.end(), "updateGimmicks");
    // The search begins at updateGimmicks, so it succeeds only if the treasure step comes later in
    // the same update. A missing gimmick step would leave an empty range and fail as well.
    EXPECT_NE(std::find(gimmicks, steps.end(), "updateTreasureSearch"), steps.end());
    EXPECT_FALSE(m_app.checkFlag(601)) << "10 units away";
    player->setPosition(Zizuz::Math::Vector3(0.0f, 0.0f, 2.5f));
    (void)stepOnce();
    EXPECT_TRUE(m_app.checkFlag(601)) << "7.5 units away";
    EXPECT_FALSE(m_app.checkFlag(600)) << "found, not opened";
}

TEST_F(FieldStep, ThreeClocksFollowTheGameSpeedAndTheSlowMotion) {
    struct Case {
        bool cameraFollowsSpeed, cameraFollowsSlow;
        float cameraTime;
    };
    // The game speed is 0.5 and the slow motion 0.25. The camera takes each factor only if its
    // switch is on: 0.1, 0.1 x 0.5 = 0.05, 0.1 x 0.25 = 0.025, and 0.0125 with both.
    const Case cases[] = {{false, false, 0.1f}, {true, false, 0.05f}, {false, true, 0.025f}, {true, true, 0.0125f}};
    for (const Case& c : cases) {
        // An easing time of 0 puts the value in place at once, so the clocks can be read without a
        // step between.
        m_app.setFilterLerp(0.5f, c.cameraFollowsSpeed, 0.0f, 0);
        m_app.setSlowMotion(0.25f, c.cameraFollowsSlow, 0.0f, 0);
        const FieldMap::FrameTimes times = m_field->deriveFrameTimes(0.1f);
        EXPECT_FLOAT_EQ(times.dt, 0.1f);
        // The scaled time takes both factors whatever the camera does: 0.1 x 0.5 x 0.25.
        EXPECT_FLOAT_EQ(times.scaledTime, 0.0125f);
        EXPECT_FLOAT_EQ(times.cameraTime, c.cameraTime) << c.cameraFollowsSpeed << c.cameraFollowsSlow;
    }
    // An eased speed starts from 1.0; the step advances it.
    m_app.setFilterLerp(0.2f, false, 1.0f, 0);
    m_app.setSlowMotion(1.0f, false, 0.0f, 0);
    EXPECT_FLOAT_EQ(m_app.getGameSpeed(), 1.0f);
    (void)stepOnce(0.5f);
    // Halfway through one second from 1.0 to 0.2: 1.0 - 0.5 x 0.8 = 0.6.
    EXPECT_NEAR(m_app.getGameSpeed(), 0.6f, 1e-6f);
    // The map's clocks take the scaled time: the eased colour moves at 0.6.
    KX3App::EasedColour& colour = m_app.getEasedColour(0);
    // Set after the first half second, so the progress read below comes from the second step
    // alone.
    colour.speed = 0.01f;
    (void)stepOnce(0.5f);
    // The speed is moved on before the step's times are derived: 0.01 x 60 x 0.5 x 0.2 = 0.06.
    // With the speed from before the step it would be 0.18.
    EXPECT_NEAR(colour.progress, 0.01f * 60.0f * 0.5f * 0.2f, 1e-6f) << "speed reached 0.2 after the second half second";
    // Entry puts both back to 1.0 at once.
    enter("m0100", "EN_a");
    EXPECT_FLOAT_EQ(m_app.getGameSpeed(), 1.0f);
    EXPECT_FLOAT_EQ(m_app.getSlowMotionFactor(), 1.0f);
}

TEST_F(FieldStep, ClosingTheCampMenuRunsItsHooksOnceOnTheStepItCloses) {
    CampMenu* camp = const_cast<CampMenu*>(m_field->getHeapMembers().campMenu);
    ASSERT_NE(camp, nullptr);
    // The trap-area flags are reset every normal step and set again by the
    // gimmick step while the player stands in such an area.
    m_field->setStepRecorder(&FieldStep::recordInTrapArea, this);
    m_app.setFlag(859);
    camp->open();
    (void)stepOnce();
    EXPECT_EQ(m_app.getWork(220), 0) << "nothing while the menu stays open";
    (void)camp->close();
    (void)stepOnce();
    EXPECT_EQ(m_app.getWork(220), 0) << "nor for a menu closed before the step: it closes in its update";
    camp->open();
    // Unlike close(), this leaves the menu open until its own update closes it. The field can then
    // see it open before the update and closed after, which is what starts the hooks.
    camp->requestClose();
    (void)stepOnce();
    EXPECT_EQ(m_app.getWork(220), 1) << "FC_TrapAreaMapSetting on the closing step";
    EXPECT_EQ(m_app.getWork(221), 1) << "EV_onCampClose started on the event thread";
    // The wait in EV_onCampClose has to be running still, as the last part of this test depends on
    // a busy event thread.
    EXPECT_TRUE(m_field->getFieldThread(0).isRunning()) << "it waits on its thread";
    for (int n = 0; n < 3; ++n) {
        (void)stepOnce();
    }
    EXPECT_EQ(m_app.getWork(220), 1) << "once";
    EXPECT_EQ(m_app.getWork(221), 1);

    // With the event thread busy the trap hook waits for another close.
    camp->open();
    (void)stepOnce();
    // Opens and closes the menu just as before, so the busy thread is what keeps the counter at 1.
    camp->requestClose();
    (void)stepOnce();
    EXPECT_EQ(m_app.getWork(220), 1);
}

TEST_F(FieldStep, ABattleOnThisMapStartsAtOnceAndItsEndGoesBack) {
    struct Case {
        std::int32_t endCode;
        const char* back;
        std::uint8_t returning;
    };
    // End code 2 goes back to the map and marks the return from battle. Code 13 ends the game: it
    // leads to title00, with no return mark and no BattleResult.
    const Case cases[] = {{2, "m0100", 1}, {13, "title00", 0}};
    BattleProcBase* controller = const_cast<BattleProcBase*>(m_field->getHeapMembers().battle);
    // The battle runs until the test ends it.
    for (const Case& c : cases) {
        SCOPED_TRACE(c.endCode);
        m_field->m_pendingBattle = 7;
        m_field->m_pendingBattleKind = 4;
        m_field->m_pendingBattleArgs = 9;
        std::strcpy(m_field->m_returnMapName, "m0100");
        // The battle's map is the one the field already stands on, so the change must start the
        // battle without leaving the field.
        std::strcpy(m_field->m_encounterSets[0].map, "m0100");
        (void)stepOnce();
        ASSERT_TRUE(m_app.isMapChangeRequested()) << "the transition asks for the battle's map";
        // Drops the messages up to here, so the missing exitField below speaks for the step that
        // starts the battle.
        m_sink.clear();
        (void)stepOnce();
        const BattleProcBase* battle = m_field->getHeapMembers().battle;
        ASSERT_TRUE(battle->isActive());
        EXPECT_EQ(battle->getBattleKind(), 4);
        EXPECT_EQ(m_field->m_pendingBattle, -1);
        EXPECT_FALSE(m_sink.contains(2, "exitField")) << "the field is not left for a battle where it stands";
        EXPECT_TRUE(has(m_steps, "dismountVehicle"));

        // Taken before the battle ends, because the counter carries over from one case to the
        // next.
        const std::int32_t results = m_app.getWork(222);
        (void)stepOnce();
        EXPECT_TRUE(battle->isActive()) << "1: the battle runs";
        // The end code is given from outside and acted on in the next step, which asks for the way
        // back.
        const_cast<BattleProcBase*>(battle)->finish(c.endCode);
        const std::vector<std::string> ended = stepOnce();
        EXPECT_FALSE(has(ended, "commonTail")) << "no tail on the step the battle ends";
        EXPECT_EQ(m_app.getWork(222), results + (c.endCode == 13 ? 0 : 1)) << "BattleResult runs unless the game ends";
        EXPECT_EQ(m_field->m_returningFromBattle, c.returning);
        ASSERT_TRUE(m_app.isMapChangeRequested());
        EXPECT_STREQ(m_app.getNextMapName(), c.back);
        EXPECT_TRUE(m_app.isFadeState(0, 1)) << "back behind a fade to black";
        // The request for the way back is dropped instead of carried out. The field stays on
        // m0100, ready for the second case.
        m_app.clearMapChangePending();
        // The next case starts as from the field faded in again.
        m_app.getFadeChannels().state[0] = 0;
    }
}

TEST_F(FieldStep, ABattleMapThatCannotBeLoadedSetsUpNoBattleAndGoesBack) {
    m_field->m_pendingBattle = 4;
    // No file is written for m0999, so the request itself succeeds and the loading fails when the
    // change is carried out.
    std::strcpy(m_field->m_encounterSets[0].map, "m0999");
    (void)stepOnce();
    ASSERT_TRUE(m_app.isMapChangeRequested());
    EXPECT_STREQ(m_app.getNextMapName(), "m0999");
    m_sink.clear();
    (void)stepOnce();
    EXPECT_TRUE(m_sink.contains(1, "FieldMap::startPendingBattle: the battle map m0999 could not be loaded"));
    EXPECT_FALSE(m_field->getHeapMembers().battle->isActive());
    // The pending battle is given up along with the failed map; if it stayed set, the field would
    // go into the same transition again.
    EXPECT_EQ(m_field->m_pendingBattle, -1);
    ASSERT_TRUE(m_app.isMapChangeRequested()) << "back to the encounter's map";
    EXPECT_STREQ(m_app.getNextMapName(), "m0100");
    // Leaves a few steps for the way back, and the bound keeps the test from running on if the
    // change is never carried out.
    for (int n = 0; n < 3 && m_app.isMapChangeRequested(); ++n) {
        (void)stepOnce();
    }
    EXPECT_FALSE(m_app.isMapChangeRequested());
    EXPECT_STREQ(m_app.getCurrentMapName(), "m0100");
    // The one box comes from m0100's file, so the field has its map's contents back and not just
    // the name.
    EXPECT_EQ(m_field->getEntryBoxes().count(), 1u) << "the map is entered again";
}

}  // namespace
