// The game's tick: fast-forward sub-steps, auto mode, the physics step and
// its failure, play time and the sound rate; the game actions and vibration.
#include <gtest/gtest.h>

#include <cmath>
#include <vector>

#include "engine/framework/input/input_device.h"
#include "framework/sound/sound_base.h"
#include "game/battle/battle_proc.h"
#include "game/ui/ui_item.h"
#include "game/ui/ui_script.h"
#include "game/draw/texture_entry.h"
#include "game/field/field_map.h"
#include "game/objects/char_icon_cache.h"
#include "game/title/save_transfer.h"
#include "tests/game/app/services/field_app_fixture.h"

namespace {

using GameAppTest::TestApp;

// Framework action 1 is game action 1001 (fast-forward).
constexpr std::uint32_t kFastForward = 1;

// The set-up meets the conditions for fast-forward: an event script is running and the letterbox
// bars have a target. A test then holds the action or takes one condition away.
class GameTick : public GameAppTest::FieldApp {
protected:
    void SetUp() override {
        FieldApp::SetUp();
        if (HasFatalFailure()) {
            return;
        }
        m_field->setEventScriptRunning(true);
        // A cut-scene of the map's scene script.
        m_field->getFieldThread(0).m_kindId = 2;
        // The target alone is set and the bars' value is left as it is, since fast-forward looks
        // at the target. A negative one, bars on their way out, counts too, as a later test shows.
        m_app->getLetterboxBars().target = 1.0f;
    }
    // 5 frames stand for an action held for a while, where 1 stands for one newly pressed. The
    // test application's input step leaves these counters alone, so they keep their value over the
    // ticks.
    void hold(std::uint32_t action, bool held) { m_app->setActionHoldFrames(action, held ? 5 : 0); }
    float lastPlaybackRate() const { return m_sound.getTimeScale(); }
};

TEST_F(GameTick, HoldingFastForwardGivesTwoFourAndSixSubSteps) {
    struct Step {
        float dt;
        bool held;
        std::uint32_t subSteps;
        float hold;
    };
    // The hold time adds up dt and picks the count: below 1 s one sub-step, from 1 s two, from 2 s
    // four, from 3 s six. So 0.5 + 0.49 = 0.99 still gives one and 0.01 more gives two. The time
    // stops at 3.0, and letting go sets it to 0, so the last row starts again and reaches 1.0.
    const Step steps[] = {
        {0.5f, true, 1, 0.5f},  {0.49f, true, 1, 0.99f}, {0.01f, true, 2, 1.0f},  {0.5f, true, 2, 1.5f},
        {0.5f, true, 4, 2.0f},  {1.0f, true, 6, 3.0f},   {0.5f, true, 6, 3.0f},   {0.5f, false, 1, 0.0f},
        {1.0f, true, 2, 1.0f},
    };
    int n = 0;
    for (const Step& step : steps) {
        SCOPED_TRACE(n++);
        hold(kFastForward, step.held);
        // The field's counter runs on over the rows, so each row compares the difference.
        const std::uint32_t updatesBefore = m_field->getUpdateCount();
        ASSERT_EQ(m_app->updateTick(step.dt), 0);
        EXPECT_EQ(m_app->getSubStepCount(), step.subSteps);
        EXPECT_EQ(m_app->getSubStepsDone(), static_cast<std::int32_t>(step.subSteps));
        EXPECT_NEAR(m_app->getFastForwardHoldTime(), step.hold, 1e-5f);
        EXPECT_EQ(m_field->getUpdateCount() - updatesBefore, step.subSteps) << "the field runs every sub-step";
        // The sound plays as many times faster as there are sub-steps, so it keeps pace with the
        // field.
        EXPECT_FLOAT_EQ(lastPlaybackRate(), static_cast<float>(step.subSteps));
    }
}

TEST_F(GameTick, FastForwardNeedsAnEventScriptTheBarsAndNoTitleMap) {
    struct Case {
        const char* what;
        bool eventScript;
        float barTarget;
        const char* map;
        bool blocked;
        std::uint32_t menus;
    };
    const Case cases[] = {
        {"no event script", false, 1.0f, "t0100", false, 0},
        {"no letterbox bars", true, 0.0f, "t0100", false, 0},
        {"a title map", true, 1.0f, "title02", false, 0},
        {"blocked", true, 1.0f, "t0100", true, 0},
        {"a field menu open", true, 1.0f, "t0100", false, 0x8},
    };
    // Held once for all the rows and for the check after them, so a missing hold cannot be what
    // keeps the count at one.
    hold(kFastForward, true);
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // Each row sets all five conditions, so nothing is carried over from the row before.
        m_field->setEventScriptRunning(c.eventScript);
        m_app->getLetterboxBars().target = c.barTarget;
        m_app->setCurrentMapName(c.map);
        m_app->setFastForwardBlocked(c.blocked);
        m_field->setOpenMenus(c.menus);
        // Four ticks of 1 s would lead to six sub-steps if the condition under test did not stop
        // them. The hold time stays at 0 as well, so no time is saved up for later.
        for (int tick = 0; tick < 4; ++tick) {
            ASSERT_EQ(m_app->updateTick(1.0f), 0);
            EXPECT_EQ(m_app->getSubStepCount(), 1u);
            EXPECT_FLOAT_EQ(m_app->getFastForwardHoldTime(), 0.0f);
        }
    }
    // With everything in place the same hold works.
    m_field->setEventScriptRunning(true);
    // Any target other than 0 will do, even the negative one of bars being hidden.
    m_app->getLetterboxBars().target = -1.0f;
    m_app->setCurrentMapName("t0100");
    m_app->setFastForwardBlocked(false);
    m_field->setOpenMenus(0);
    // One tick of 1 s gives two sub-steps and not more, which also shows that the refused ticks
    // above left no hold time behind.
    ASSERT_EQ(m_app->updateTick(1.0f), 0);
    EXPECT_EQ(m_app->getSubStepCount(), 2u);
}

TEST_F(GameTick, AutoModeForcesSixUntilAListedActionIsPressed) {
    m_app->setAutoModeAllowed(true);
    m_app->setAutoMode(true);
    // Auto mode does not build up its hold: the first tick of 1/60 s already has the full 3.0 s
    // and six sub-steps.
    for (int tick = 0; tick < 3; ++tick) {
        ASSERT_EQ(m_app->updateTick(1.0f / 60.0f), 0);
        EXPECT_EQ(m_app->getSubStepCount(), 6u);
        EXPECT_FLOAT_EQ(m_app->getFastForwardHoldTime(), 3.0f);
        EXPECT_FLOAT_EQ(m_app->getFastForwardIndicatorAlpha(), 1.0f);
    }
    // A newly pressed action 3 ends it; the tick after runs one sub-step.
    m_app->setActionHoldFrames(3, 1);
    ASSERT_EQ(m_app->updateTick(1.0f / 60.0f), 0);
    EXPECT_FALSE(m_app->getAutoMode());
    // Let go again, so that the next tick does not see action 3 as newly pressed.
    m_app->setActionHoldFrames(3, 0);
    ASSERT_EQ(m_app->updateTick(1.0f / 60.0f), 0);
    EXPECT_EQ(m_app->getSubStepCount(), 1u);
    // Game action 11 (framework action 4) pressed turns it back on.
    m_app->setActionHoldFrames(4, 1);
    // The press counts before the sub-steps are planned: the same tick already runs six.
    ASSERT_EQ(m_app->updateTick(1.0f / 60.0f), 0);
    EXPECT_TRUE(m_app->getAutoMode());
    EXPECT_EQ(m_app->getSubStepCount(), 6u);
    // Outside an event auto mode ends and may not come back by itself.
    m_field->setEventScriptRunning(false);
    ASSERT_EQ(m_app->updateTick(1.0f / 60.0f), 0);
    EXPECT_FALSE(m_app->getAutoMode());
    // The permission goes together with the mode, so a later event has to grant it again before
    // auto mode can return. The next test does so after each gap.
    EXPECT_FALSE(m_app->isAutoModeAllowed());
}

TEST_F(GameTick, AutoModeIsRestoredAfterAMapChangeWithinItsTime) {
    m_app->setAutoModeAllowed(true);
    m_app->setAutoMode(true);
    // Asking for a map change while auto mode is on leaves a request to restore it, good for 2.5
    // s.
    EXPECT_TRUE(m_app->requestMapChange("t0200", nullptr, 0, false, false));
    // The map change: no event for a while, the restore request waits.
    m_field->setEventScriptRunning(false);
    ASSERT_EQ(m_app->updateTick(1.0f), 0);
    EXPECT_FALSE(m_app->getAutoMode());
    m_field->setEventScriptRunning(true);
    m_app->setAutoModeAllowed(true);
    // 1 s without an event plus this short tick is about 1.02 s, inside the time.
    ASSERT_EQ(m_app->updateTick(1.0f / 60.0f), 0);
    EXPECT_TRUE(m_app->getAutoMode()) << "restored within 2.5 s";

    m_app->clearMapChangePending();
    EXPECT_TRUE(m_app->requestMapChange("t0300", nullptr, 0, false, false));
    m_field->setEventScriptRunning(false);
    // 2 s and 1 s make 3 s, past the 2.5 s, so the request has lapsed before the event runs again.
    ASSERT_EQ(m_app->updateTick(2.0f), 0);
    ASSERT_EQ(m_app->updateTick(1.0f), 0);
    m_field->setEventScriptRunning(true);
    // Granted here as in the first half, so that the lapsed request, and not a missing permission,
    // is what keeps auto mode off.
    m_app->setAutoModeAllowed(true);
    ASSERT_EQ(m_app->updateTick(1.0f / 60.0f), 0);
    EXPECT_FALSE(m_app->getAutoMode()) << "the restore request ran out";
}

TEST_F(GameTick, TheAutoAdvanceDelayCountsDownToZeroAndStops) {
    m_app->setAutoWaitTimer(1.5f);
    ASSERT_EQ(m_app->updateTick(1.0f), 0);
    EXPECT_FLOAT_EQ(m_app->getAutoWaitTimer(), 0.5f);
    ASSERT_EQ(m_app->updateTick(1.0f), 0);
    // The last step is not cut off at 0: 0.5 - 1.0 leaves -0.5, and a negative value is then left
    // alone. The countdown in a later test stops at 0 instead.
    EXPECT_FLOAT_EQ(m_app->getAutoWaitTimer(), -0.5f) << "run out";
    ASSERT_EQ(m_app->updateTick(1.0f), 0);
    EXPECT_FLOAT_EQ(m_app->getAutoWaitTimer(), -0.5f) << "no further once run out";
}

TEST_F(GameTick, APhysicsFailureInSubStepThreeOfSixEndsTheTick) {
    m_app->setAutoModeAllowed(true);
    m_app->setAutoMode(true);
    // The test application compares this with the number of physics steps recorded since it was
    // made, so the third call is sub-step three just because none was taken before this tick.
    m_app->m_failPhysicsAt = 3;
    const std::uint32_t updatesBefore = m_field->getUpdateCount();
    const std::uint32_t uiBefore = m_field->getUiScriptUpdateCount();
    EXPECT_EQ(m_app->updateTick(1.0f / 60.0f), 9);
    // Counts the sub-steps that were completed. The failing third is not among them, and its error
    // code, 9, is what the tick returns.
    EXPECT_EQ(m_app->getSubStepsDone(), 2);
    EXPECT_EQ(m_field->getUpdateCount() - updatesBefore, 3u) << "the failing sub-step's field update ran";
    // Three field updates but two of the UI script: within a sub-step the field runs before the
    // physics and the UI script after it, so a failure cuts off the latter.
    EXPECT_EQ(m_field->getUiScriptUpdateCount() - uiBefore, 2u);
    EXPECT_FLOAT_EQ(lastPlaybackRate(), 6.0f) << "the rate follows the planned count";
}

TEST_F(GameTick, PlayTimeAddsTheBaseStepAndPhysicsTheScaledStep) {
    // Deliberately different from the dt of 0.1, so the results show which of the two a counter
    // adds.
    m_app->getFrameTimer().m_baseStep = 0.25f;
    ASSERT_EQ(m_app->updateTick(0.1f), 0);
    EXPECT_DOUBLE_EQ(m_app->getPlayTime(), 0.25) << "the base step, not dt";
    EXPECT_FLOAT_EQ(m_field->getHighSpeedIndicatorTime(), 0.25f);
    EXPECT_EQ(m_app->m_inputSteps, std::vector<float>{0.1f});
    // The getter gives the seconds within the minute: 125 plus the base step is 125.25 s, or 2
    // minutes and 5 seconds.
    m_app->setPlayTime(125.0);
    ASSERT_EQ(m_app->updateTick(0.1f), 0);
    EXPECT_EQ(m_app->getPlayTimeSeconds(), 5);
    // 10 s past 60,000 minutes would read 10, but the clock is held at its last second.
    m_app->setPlayTime(60000.0 * 60.0 + 10.0);
    ASSERT_EQ(m_app->updateTick(0.1f), 0);
    EXPECT_EQ(m_app->getPlayTimeSeconds(), 59) << "the clock stops at 59 past 60,000 minutes";

    m_app->setSpeedScale(0.5f, 1, 0.0f, 0);
    m_app->setSecondSpeedScale(2.0f, 1, 0.0f, 0);
    // Drops the steps of the earlier ticks, so that entry 0 is the one taken with both scales set.
    m_app->m_physicsSteps.clear();
    ASSERT_EQ(m_app->updateTick(0.1f), 0);
    ASSERT_EQ(m_app->m_physicsSteps.size(), 1u);
    // The two scales multiply: 0.5 * 2.0 * 0.1 s makes a physics step of 0.1 s.
    EXPECT_FLOAT_EQ(m_app->m_physicsSteps[0], 0.5f * 0.1f * 2.0f);
    EXPECT_FLOAT_EQ(lastPlaybackRate(), 1.0f) << "never below 1";
    // A speed scale easing back to 1.0 over a time.
    m_app->setSpeedScale(3.0f, 1, 1.0f, 0);
    // Half of the 1 s has passed, so the scale is half way from 3.0 to 1.0, at 2.0, and the sound
    // rate follows it.
    ASSERT_EQ(m_app->updateTick(0.5f), 0);
    EXPECT_FLOAT_EQ(m_app->getSpeedScale().current, 2.0f);
    EXPECT_FLOAT_EQ(lastPlaybackRate(), 2.0f);

    m_app->setCountdown(0.3f);
    // The countdown takes off the plain dt although the speed scale is still above 1: 0.3 becomes
    // 0.2. The 0.5 of the next tick is more than is left and ends at 0, not below.
    ASSERT_EQ(m_app->updateTick(0.1f), 0);
    EXPECT_FLOAT_EQ(m_app->getCountdown(), 0.2f);
    ASSERT_EQ(m_app->updateTick(0.5f), 0);
    EXPECT_FLOAT_EQ(m_app->getCountdown(), 0.0f);
}

// The tick's own steps: icons let go after 5 s unused, and the save
// transfer's cool-down told when it ends.
TEST_F(GameTick, TheTickStepsTheIconCacheAndTheSaveTransfer) {
    CharIconCache& icons = m_app->getCharIcons();
    // The first request takes an entry for key 7 and returns null until its texture is there.
    EXPECT_EQ(getCharIcon(icons, toCharIconId(7)), nullptr) << "asked for, not loaded yet";
    TextureEntry loaded;
    // The test plays the loader and fills in the texture itself, so that the second request finds
    // it.
    icons.entries[0].texture = &loaded;
    EXPECT_EQ(getCharIcon(icons, toCharIconId(7)), &loaded);
    // Four ticks of 1.25 s make exactly 5 s, and the limit must be passed, not just reached. The
    // 0.25 s after them lets the icon go.
    for (int tick = 0; tick < 4; ++tick) {
        ASSERT_EQ(m_app->updateTick(1.25f), 0);
    }
    EXPECT_EQ(icons.entries[0].key, 7) << "5 s idle is not more than 5 s";
    ASSERT_EQ(m_app->updateTick(0.25f), 0);
    // 0xFFFF is the key of a free entry, and the texture pointer is cleared along with it.
    EXPECT_EQ(icons.entries[0].key, 0xFFFF);
    EXPECT_EQ(icons.entries[0].texture, nullptr);
    EXPECT_EQ(icons.dirty, 0);

    setSaveTransferCooldown(1.0f);
    // 1.0 - 0.75 leaves 0.25 and no message yet. The next 0.75 is more than is left, so the value
    // stops at 0 and the message is logged in that tick.
    ASSERT_EQ(m_app->updateTick(0.75f), 0);
    EXPECT_FLOAT_EQ(getSaveTransferCooldown(), 0.25f);
    EXPECT_FALSE(m_sink.contains(2, "セーブ転送が再び利用可能になった"));
    ASSERT_EQ(m_app->updateTick(0.75f), 0);
    EXPECT_EQ(getSaveTransferCooldown(), 0.0f);
    EXPECT_TRUE(m_sink.contains(2, "セーブ転送が再び利用可能になった"));
}

// The skip menu's closing states run on during an event: resume (5, 6, back
// to 0) and skip (7 or 8, then after the cool-down 9, then 0), the game
// speed held at 0 while the event is paused.
TEST_F(GameTick, TheEventSkipMenuClosesAndItsSkipEnds) {
    for (const std::int32_t start : {5, 7, 8}) {
        SCOPED_TRACE(start);
        // Pausing sets the speed scale to 0 at once. The states that close the menu have to bring
        // it back to 1.0, which is checked at the end of the round.
        m_app->pauseEventForSkip();
        EXPECT_TRUE(m_app->isEventPausedForSkip());
        EXPECT_EQ(m_app->getSpeedScale().current, 0.0f);
        // The closing state is set directly, with no menu input, so each round starts at the step
        // under test.
        m_app->setEventSkipState(start);
        // The first tick already moves on: 5 goes to 6, while 7 and 8 both go to 9.
        ASSERT_EQ(m_app->updateTick(0.05f), 0);
        EXPECT_EQ(m_app->getEventSkipState(), start == 5 ? 6 : 9);
        EXPECT_DOUBLE_EQ(m_app->getPlayTime(), 0.0) << "no play time while the menu is open";
        // The dim level eases over 0.125 s; no input is taken meanwhile.
        ASSERT_EQ(m_app->updateTick(0.05f), 0);
        EXPECT_EQ(m_app->getEventSkipState(), start == 5 ? 6 : 9);
        // At most 20 ticks, or 1 s, so a state that never returns to 0 fails the check below and
        // does not hang the test.
        for (int tick = 0; tick < 20 && m_app->getEventSkipState() != 0; ++tick) {
            ASSERT_EQ(m_app->updateTick(0.05f), 0);
        }
        EXPECT_EQ(m_app->getEventSkipState(), 0);
        EXPECT_FALSE(m_app->isEventPausedForSkip());
        EXPECT_EQ(m_app->getSpeedScale().current, 1.0f);
        EXPECT_EQ(m_app->getEventSkipDimLevel().current, 0.0f);
        // Play time runs again once the menu has closed, so it is set back for the next round's
        // check for 0.
        m_app->setPlayTime(0.0);
    }
    // Outside an event nothing moves on.
    m_field->setEventScriptRunning(false);
    // The same state 5 that moved on in the first tick above stays where it is without an event.
    m_app->setEventSkipState(5);
    ASSERT_EQ(m_app->updateTick(0.05f), 0);
    EXPECT_EQ(m_app->getEventSkipState(), 5);
    m_app->setEventSkipState(0);
}

// The battle's UI script is updated once a tick with the tick's time.
TEST_F(GameTick, TheBattleInterfaceIsUpdatedEveryTick) {
    // Records the time of each update and passes it on to the base class, so the item otherwise
    // behaves like any other in the script.
    struct CountingItem : UIItem {
        bool update(float dt) override {
            steps.push_back(dt);
            return UIItem::update(dt);
        }
        std::vector<float> steps;
    };
    BattleProc* battle = asBattleProc(m_app->getBattleProc());
    ASSERT_NE(battle, nullptr) << "the field map makes its battle controller";
    ASSERT_NE(battle->ui, nullptr) << "the field's set-up built the controller's HUD";
    ASSERT_EQ(m_app->updateTick(0.1f), 0) << "a controller with its hidden HUD";
    // A script of the test's own in its place for the test's ticks; the
    // controller's own goes back before its release deletes it.
    UIScript* own = battle->ui;
    UIScript ui(1, "Battle");
    // Made on the heap and handed to the script by setItem; the test does not delete it.
    auto* item = new CountingItem();
    ASSERT_TRUE(ui.setItem(0, item, -1, -1));
    battle->ui = &ui;
    // Auto mode makes this a tick of six sub-steps. One recorded 0.25 therefore shows that the
    // update is tied to the tick; one per sub-step would leave six entries.
    m_app->setAutoModeAllowed(true);
    m_app->setAutoMode(true);
    ASSERT_EQ(m_app->updateTick(0.25f), 0);
    EXPECT_EQ(item->steps, std::vector<float>{0.25f}) << "once a tick, not once a sub-step";
    battle->ui = own;
}

// A channel's level in both modes, and the phases it marks done.
TEST(FadeLevels, AbsoluteAndProgressLevelsMarkTheirPhaseDone) {
    struct Case {
        std::int16_t state;
        float elapsed, duration, start, amount;
        float absolute, progress;
        std::int16_t done;
    };
    // The absolute level is start plus or minus amount * elapsed / duration: rising from 0.5 by
    // 0.5 ends at 1.0, falling from 1.0 reaches 0.75 after a quarter. Progress leaves start and
    // amount out and runs down from 1 while falling. A held state gives its end, 0.25 + 0.5 or 1.0
    // - 0.25, both 0.75, with progress 1. The immediate row has a duration of 0 and has not been
    // advanced: it still gives its start and is not done.
    const Case cases[] = {
        {0, 0.5f, 1.0f, 0.0f, 1.0f, 0.0f, 0.0f, 0},     // idle
        {1, 0.25f, 1.0f, 0.0f, 1.0f, 0.25f, 0.25f, 0},  // rising
        {1, 1.0f, 1.0f, 0.5f, 0.5f, 1.0f, 1.0f, 1},     // risen to its end
        {1, 0.0f, 0.0f, 0.5f, 0.5f, 0.5f, 0.0f, 0},     // immediate, not yet advanced
        {2, 0.25f, 1.0f, 1.0f, 1.0f, 0.75f, 0.75f, 0},  // falling
        {2, 1.0f, 1.0f, 1.0f, 1.0f, 0.0f, 0.0f, 1},     // fallen to its end
        {3, 0.0f, 0.0f, 0.25f, 0.5f, 0.75f, 1.0f, 1},   // held risen
        {4, 0.0f, 0.0f, 1.0f, 0.25f, 0.75f, 1.0f, 1},   // held fallen
    };
    // No field is entered and nothing is started: the level depends on the channel's own values,
    // which the loop writes directly.
    TestApp app;
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << "state " << c.state << " at " << c.elapsed);
        for (const std::int32_t mode : {1, 0}) {
            KX3App::FadeChannels& f = app.getFadeChannels();
            f.state[3] = c.state;
            f.elapsed[3] = c.elapsed;
            f.duration[3] = c.duration;
            f.start[3] = c.start;
            f.amount[3] = c.amount;
            // Cleared for each mode, because reading the level is what sets the mark and the first
            // mode's would hide a missing one in the second.
            f.done[3] = 0;
            EXPECT_FLOAT_EQ(app.getFadeLevel(3, mode), mode == 1 ? c.absolute : c.progress) << "mode " << mode;
            EXPECT_EQ(f.done[3], c.done) << "mode " << mode;
            EXPECT_EQ(f.done[2], 0) << "other channels stay";
        }
    }
    // 5 is past the last channel and reads as clear.
    EXPECT_EQ(app.getFadeLevel(5, 1), 0.0f);
}

// Adds nothing to the set-up; it gives the action and vibration tests a group of their own.
class GameActions : public GameTick {};

TEST_F(GameActions, BattleAndModeByteMaskTheirActions) {
    // Every framework action held.
    for (std::uint32_t action = 0; action < FGameApplication::kActionCount; ++action) {
        // Held for 5 frames, so the checks in mode 0, held, pass unless something masks the
        // action. This leaves the mask as the cause of each false below.
        hold(action, true);
    }
    for (std::int32_t action : {0, 2, 3, 4, 5, 6, 11, 12, 13, 14, 1000, 1001}) {
        EXPECT_TRUE(m_app->checkAction(action, 0)) << action;
    }
    EXPECT_FALSE(m_app->checkAction(1, 0)) << "game action 1 has no entry";
    // From here a running battle takes away actions 0, 2, 5 and 11, while 6 and 14 still answer.
    m_field->setBattleRunning(true);
    EXPECT_FALSE(m_app->checkAction(0, 0)) << "framework action 12 is masked in battle";
    EXPECT_FALSE(m_app->checkAction(5, 0)) << "24 is masked for action 5";
    EXPECT_TRUE(m_app->checkAction(6, 0));
    EXPECT_FALSE(m_app->checkAction(2, 0));
    EXPECT_FALSE(m_app->checkAction(11, 0));
    EXPECT_TRUE(m_app->checkAction(14, 0)) << "14 has framework action 7 besides 6";
    m_field->setBattleRunning(false);
    // The battle is switched off first, so this shows the mode byte's mask alone: value 2 blocks
    // actions 2 and 12, and 11 needs the following byte as well.
    m_field->m_modeByte = 2;
    EXPECT_FALSE(m_app->checkAction(2, 0));
    EXPECT_FALSE(m_app->checkAction(12, 0));
    EXPECT_TRUE(m_app->checkAction(11, 0)) << "4 stays usable";
    m_field->m_followingModeByte = 1;
    EXPECT_FALSE(m_app->checkAction(11, 0));
    // Both bytes go back to 0 so that no mask can stand in the way of the press tested next.
    m_field->m_modeByte = 0;
    m_field->m_followingModeByte = 0;
    // Pressed mode consumes the press: a second test in the tick is false.
    m_app->setActionHoldFrames(11, 1);
    // Framework action 11, down for 1 frame, is behind game action 13. The first test uses up the
    // press, so two callers in one tick cannot both act on it.
    EXPECT_TRUE(m_app->checkAction(13, 1));
    EXPECT_FALSE(m_app->checkAction(13, 1));
}

TEST_F(GameActions, VibrationStrengthsPresetsAndSuppressors) {
    Zizuz::PFramework::PInputDevicePadXInput pad(0);
    // The pad is a local that the mapper merely points to, so the last line has to take it out
    // again before the test returns.
    m_app->inputMapper->m_pads[0] = &pad;
    // 0.5 * 255 is 127.5, cut to 127 and not rounded up. The time of 0.05 s is raised to the
    // shortest one, 0.15 s.
    m_app->vibrate(0.5f, 1.0f, 0.05f);
    EXPECT_EQ(pad.m_leftMotor, 127);
    EXPECT_EQ(pad.m_rightMotor, 255);
    EXPECT_FLOAT_EQ(m_app->m_vibrationTime, 0.15f);
    // Strengths are limited to 0 to 1 before they are scaled: 2.0 gives 255 and -1.0 gives 0.
    m_app->vibrate(2.0f, -1.0f, 0.5f);
    EXPECT_EQ(pad.m_leftMotor, 255);
    EXPECT_EQ(pad.m_rightMotor, 0);
    EXPECT_FLOAT_EQ(m_app->m_vibrationTime, 0.5f);
    // Comparisons with NaN are false, so limits tested with less-than and greater-than alone could
    // let it through to the conversion. It has to come out as 0.
    m_app->vibrate(std::nanf(""), 0.5f, 0.5f);
    EXPECT_EQ(pad.m_leftMotor, 0) << "a strength that is no number";
    EXPECT_EQ(pad.m_rightMotor, 127);
    // The strengths do not rise with the preset's number: 4 is weaker than 3. It runs last and
    // leaves 102 in the motors, which the checks below rely on.
    const std::uint8_t presets[] = {0, 76, 153, 255, 102};
    for (std::int32_t preset = 0; preset < 5; ++preset) {
        m_app->vibratePreset(preset);
        EXPECT_EQ(pad.m_leftMotor, presets[preset]);
        EXPECT_EQ(pad.m_rightMotor, presets[preset]);
    }
    m_app->vibratePreset(5);
    EXPECT_EQ(pad.m_leftMotor, 102) << "other presets do nothing";
    // In auto mode no preset vibrates, and preset 0 does not stop one.
    m_app->setAutoMode(true);
    m_app->vibratePreset(0);
    m_app->vibratePreset(1);
    // A direct call is held back as well, not just the presets: the motors keep 102.
    m_app->vibrate(1.0f, 1.0f, 1.0f);
    EXPECT_EQ(pad.m_leftMotor, 102);
    // Emptied so that the flush shows up as a single input step with a time of 0.
    m_app->m_inputSteps.clear();
    m_app->stopVibrationAndFlushInput();
    EXPECT_EQ(pad.m_leftMotor, 102);
    EXPECT_EQ(m_app->m_inputSteps, std::vector<float>{0.0f}) << "the input is flushed all the same";
    m_app->setAutoMode(false);
    // Outside auto mode the same call does stop the motors.
    m_app->stopVibrationAndFlushInput();
    EXPECT_EQ(pad.m_leftMotor, 0);
    m_app->inputMapper->m_pads[0] = nullptr;
}

}  // namespace
