// The field-idle test, the HUD's hiding, the system settings applied to the
// field and the sound, and the map-change request's field and BGM steps.
#include <gtest/gtest.h>

#include <cmath>
#include <functional>

#include "game/tables/sound_tables.h"
#include "tests/support/sound_command_reader.h"
#include "tests/game/app/services/field_app_fixture.h"
#include "tests/game/tables/table_fixture.h"
#include "tests/game/minigames/test_games.h"

namespace {

// Tests run on the entered field of FieldApp. Sound requests are checked by reading the queued
// commands, and calls that reach the field by comparing its counters before and after.
class KX3AppFieldServices : public GameAppTest::FieldApp {
protected:
    // Marks each action as held for one frame, so the tests need not know which of them toggles
    // the HUD. A toggle that succeeds uses the press up, so this has to be called again before the
    // next one.
    void pressEverything() {
        for (std::uint32_t action = 0; action < FGameApplication::kActionCount; ++action) {
            m_app->setActionHoldFrames(action, 1);
        }
    }
};

// The field counts as idle while an event script or a battle runs, unless something else claims
// the player: flag 801, a mini-game that is running or still kept, a mini-game quest, an open
// field menu or an active save menu. Most cases start the event script first, so that the one
// thing they add decides the result.
TEST_F(KX3AppFieldServices, WhenTheFieldIsIdle) {
    // These two must last for the whole test: the cases below start games 109 and 114.
    MinigameTest::ScopedPlainRow<109> casino;
    MinigameTest::ScopedPlainRow<114> mech;
    const struct {
        const char* what;
        std::function<void(KX3App&, FieldMap&)> change;
        bool idle;
    } cases[] = {
        {"no event script, no battle", [](KX3App&, FieldMap&) {}, false},
        {"no event script, a battle", [](KX3App&, FieldMap& f) { f.setBattleRunning(true); }, true},
        {"an event script", [](KX3App&, FieldMap& f) { f.setEventScriptRunning(true); }, true},
        {"flag 801", [](KX3App& a, FieldMap& f) { f.setEventScriptRunning(true); a.setFlag(801); }, false},
        {"a mech battle kept after its end",
         [](KX3App& a, FieldMap& f) {
             f.setEventScriptRunning(true);
             (void)a.getMinigameMgr().start(114, 0);
             // Makes the game refuse to be released, so that it is still there after end() and the
             // kept game alone has to make the field busy.
             static_cast<MinigameTest::PlainGame*>(a.getMinigameMgr().getGameObject(114))->releases = false;
             a.getMinigameMgr().end(false);
         },
         false},
        {"a running mini-game",
         [](KX3App& a, FieldMap& f) {
             f.setEventScriptRunning(true);
             (void)a.getMinigameMgr().start(109, 0);
         },
         false},
        {"a mini-game quest",
         [](KX3App& a, FieldMap& f) { f.setEventScriptRunning(true); a.setFlag(826); a.setWork(108, 23); }, false},
        {"another quest",
         [](KX3App& a, FieldMap& f) { f.setEventScriptRunning(true); a.setFlag(826); a.setWork(108, 25); }, true},
        {"a field menu", [](KX3App&, FieldMap& f) { f.setEventScriptRunning(true); f.setOpenMenus(0x40); }, false},
        {"a save menu that is not active",
         [](KX3App&, FieldMap& f) { f.setEventScriptRunning(true); f.m_saveMenuExists = true; }, true},
        {"an active save menu",
         [](KX3App&, FieldMap& f) {
             f.setEventScriptRunning(true);
             // Existing is not enough to make the field busy; the case after this one also sets
             // the active flag, and that turns the result.
             f.m_saveMenuExists = true;
             f.m_saveMenuActive = true;
         },
         false},
    };
    for (const auto& c : cases) {
        // The cases share one application and one field, so what an earlier case may have set is
        // undone first. Work 108 is not reset: it has no say once flag 826 is cleared, and it is
        // last left at 25, the value that was idle even with the flag set.
        m_field->setEventScriptRunning(false);
        m_field->setBattleRunning(false);
        m_field->setOpenMenus(0);
        m_field->m_saveMenuExists = m_field->m_saveMenuActive = false;
        m_app->resetFlag(801);
        m_app->resetFlag(826);
        // Drops the game that the mech case left behind on purpose; otherwise it would keep the
        // field busy in the cases that follow.
        m_app->getMinigameMgr().releaseGames();
        c.change(*m_app, *m_field);
        EXPECT_EQ(m_app->isFieldIdle(), c.idle) << c.what;
        // This second test also needs the HUD to be hidden for now, so it stays false even in the
        // rows where the field is idle.
        EXPECT_FALSE(m_app->isFieldIdleInState()) << c.what << ": the HUD is shown";
    }
    m_app->m_currentScene = nullptr;
    EXPECT_FALSE(m_app->isFieldIdle()) << "no field map";
    // Put back so that the fixture tears down with the scene it set up.
    m_app->m_currentScene = m_field;
}

TEST_F(KX3AppFieldServices, TheHudIsHiddenForGoodOrForNow) {
    m_field->setEventScriptRunning(true);
    m_app->setCountdown(3.0f);
    // The field's counters are compared with a starting value, since entering the field may
    // already have moved them.
    const std::uint32_t resets = m_field->getMessageWindowResets();
    // The first argument hides or shows the HUD and the second makes the change temporary. A
    // temporary hide leaves setting 19 alone, but it resets the message windows once and clears
    // the running countdown from 3 to 0.
    m_app->setHudHidden(true, true);
    EXPECT_TRUE(m_app->isHudHiddenForNow());
    EXPECT_FALSE(m_app->isHudOff());
    EXPECT_EQ(m_app->getSystemSetting(19), 0) << "for now only";
    EXPECT_TRUE(m_app->isFieldIdleInState());
    EXPECT_EQ(m_field->getMessageWindowResets(), resets + 1);
    EXPECT_EQ(m_app->getCountdown(), 0.0f);

    pressEverything();
    EXPECT_FALSE(m_app->toggleHudByAction()) << "not while hidden for now";
    m_app->setHudHidden(false, true);
    // Pressed again so that the result does not depend on whether the refused toggle above used up
    // the press.
    pressEverything();
    EXPECT_TRUE(m_app->toggleHudByAction());
    EXPECT_TRUE(m_app->isHudOff());
    // The lasting switch is mirrored in setting 19, unlike the temporary one.
    EXPECT_EQ(m_app->getSystemSetting(19), 1);
    pressEverything();
    EXPECT_TRUE(m_app->toggleHudByAction());
    EXPECT_FALSE(m_app->isHudOff()) << "and back on";
    EXPECT_FALSE(m_app->toggleHudByAction()) << "the press was taken";
    // With neither a script nor a battle the field is not idle, so the toggle is refused although
    // the press is there.
    m_field->setEventScriptRunning(false);
    pressEverything();
    EXPECT_FALSE(m_app->toggleHudByAction()) << "not on a busy field";
}

TEST_F(KX3AppFieldServices, SystemSettingsReachTheHudTheSoundAndTheCamera) {
    SystemSaveData& settings = m_app->getSystemSaveData();
    // Settings 0 to 2 are the volumes of the three sound categories in tenths: 7, 4 and 10 become
    // 0.7, 0.4 and 1.0. Setting 0 also gives the movie volume.
    settings.setSetting(0, 7);
    settings.setSetting(1, 4);
    settings.setSetting(2, 10);
    // Any non-zero value switches the HUD off; 5 is chosen to show that it is stored back as 1.
    settings.setSetting(19, 5);
    settings.setSetting(27, 0);
    settings.setSetting(28, 3);
    const std::uint32_t cameras = m_field->getCameraRefreshes();
    EXPECT_EQ(m_app->applySystemSettings(), 0);
    EXPECT_TRUE(m_app->isHudOff());
    EXPECT_EQ(settings.getSetting(19), 1) << "rewritten as 0 or 1";
    const auto volumes = queuedSoundCommands(m_sound, FSoundBase::kSetCategoryVolume);
    ASSERT_EQ(volumes.size(), 3u);
    for (std::uint32_t category = 0; category < 3; ++category) {
        ASSERT_EQ(volumes[category].values.size(), 2u);
        EXPECT_EQ(volumes[category].values[0], category);
        EXPECT_NEAR(volumes[category].values[1], (category == 0 ? 0.7 : (category == 1 ? 0.4 : 1.0)), 1e-6);
    }
    EXPECT_NEAR(m_app->getMovieVolume(), 0.7f, 1e-6f);
    EXPECT_EQ(settings.getSetting(28), 0) << "word 27 is 0";
    EXPECT_EQ(m_field->getCameraRefreshes(), cameras + 1);

    // Setting 28 survives only while setting 27 is on. It has to be written again here because the
    // first run cleared it to 0.
    settings.setSetting(27, 1);
    settings.setSetting(28, 3);
    settings.setSetting(19, 0);
    m_app->applySystemSettings();
    EXPECT_EQ(settings.getSetting(28), 3);
    EXPECT_FALSE(m_app->isHudOff());

    m_app->m_currentScene = nullptr;
    // The HUD was switched on just above, so if this setting were applied without a field map the
    // change would show.
    settings.setSetting(19, 1);
    m_app->applySystemSettings();
    EXPECT_FALSE(m_app->isHudOff()) << "only with a field map";
    m_app->m_currentScene = m_field;
}

TEST_F(KX3AppFieldServices, AMapChangeStopsTheBgmAndThePlayerOnce) {
    // Commands queued before the request are counted so that the request's own can be found after
    // them.
    const std::size_t records = queuedSoundCommands(m_sound).size();
    const std::uint32_t stops = m_field->getPlayerControlStops();
    const std::uint32_t notices = m_field->getMapChangeNotices();
    // The last argument asks for the BGM to stop. That queues one stop command per stream, 0 and
    // then 1, each with 1.5 as its first value.
    EXPECT_TRUE(m_app->requestMapChange("r0300", "Gate", 0, false, true));
    EXPECT_TRUE(m_app->isBgmStopping());
    EXPECT_EQ(m_app->getCurrentBgmId(0), -1);
    const auto commands = queuedSoundCommands(m_sound);
    ASSERT_EQ(commands.size(), records + 2);
    for (std::uint32_t n = 0; n < 2; ++n) {
        const QueuedSoundCommand& stop = commands[records + n];
        EXPECT_EQ(stop.code, FSoundBase::kStopBgm);
        ASSERT_EQ(stop.values.size(), 2u);
        EXPECT_FLOAT_EQ(static_cast<float>(stop.values[0]), 1.5f);
        EXPECT_EQ(stop.values[1], n) << "the stream";
    }
    EXPECT_EQ(m_field->getPlayerControlStops(), stops + 1);
    EXPECT_EQ(m_field->getMapChangeNotices(), notices + 1);

    // Still returns true while a change is pending, so the return value does not tell a new
    // request from an ignored one; the unchanged counts do.
    EXPECT_TRUE(m_app->requestMapChange("t9999", nullptr, 0, false, true));
    EXPECT_EQ(queuedSoundCommands(m_sound).size(), records + 2) << "a second request changes nothing";
    EXPECT_EQ(m_field->getMapChangeNotices(), notices + 1);

    // Without this the next request would be ignored like the one before.
    m_app->clearMapChangePending();
    m_field->setEventScriptRunning(true);
    EXPECT_TRUE(m_app->requestMapChange("t9999", nullptr, 0, false, false));
    EXPECT_EQ(queuedSoundCommands(m_sound).size(), records + 2) << "BGM kept";
    EXPECT_EQ(m_field->getPlayerControlStops(), stops + 1) << "an event script keeps the player's control";
    // The notice goes out even when the BGM and the player's control are left alone; two requests
    // have been taken by now, hence + 2.
    EXPECT_EQ(m_field->getMapChangeNotices(), notices + 2);
}

TEST_F(KX3AppFieldServices, TheColourFilterAndTheTimeSine) {
    m_app->setColourFilter(1, 1, 0.2f, 0.4f, 0.6f, 0.8f, 0.0f, 0);
    EXPECT_FLOAT_EQ(m_app->getColourFilter().current()[3], 0.8f);
    // Duration 1 with curve 0, starting from the 0.8 set at once above: half way the cosine ease
    // gives 0.5, so the opacity is 0.8 - 0.8 * 0.5 = 0.4.
    m_app->setColourFilter(0, 0, 0.0f, 0.0f, 0.0f, 0.0f, 1.0f, 0);
    EXPECT_NEAR(m_app->updateColourFilter(0.5f), 0.4f, 1e-6f) << "cosine at half time";
    m_app->resetColourFilter();
    EXPECT_FLOAT_EQ(m_app->getColourFilter().current()[1], 0.3f);
    EXPECT_EQ(m_app->getColourFilter().imageKind(), 0);

    m_app->setPlayTime(2.0);
    // The argument scales the play time before the sine: 2.0 * 0.25 = 0.5.
    EXPECT_NEAR(m_app->appTimeSin(0.25f), std::sin(0.5f), 1e-6f);
}

}  // namespace
