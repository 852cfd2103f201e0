// The player's step on a running field: what holds it (the pause byte, a
// blocking overlay, the stage shooter's layout), what an overlay screen takes away
// (the minimap's full map and the leader switch) and what it lets through
// (the step during an event), and the leader switch by its two inputs.
#include <gtest/gtest.h>

#include "engine/core/cluster.h"
#include "framework/animation/dae_controller.h"
#include "game/field/char_work.h"
#include "game/missions/minimap_work.h"
#include "tests/framework/animation/dae_test_support.h"
#include "tests/game/field/field_app_fixture.h"
#include "tests/game/minigames/test_games.h"
#include "tools/cluster/minimap_model.h"

namespace {

constexpr std::uint32_t kNextLeader = 4;  // pad action
constexpr std::uint32_t kFullMap = 14;    // pad action
constexpr float kFrame = 1.0f / 60.0f;

class FieldPlayerStep : public FieldTest::FieldOnMaps {
protected:
    void SetUp() override {
        FieldOnMaps::SetUp();
        if (HasFatalFailure()) {
            return;
        }
        for (std::uint16_t id : {1, 2, 3}) {
            ASSERT_NE(m_field->addCharacter(id), nullptr);
            ASSERT_TRUE(m_app.addPartyMember(id));
        }
        ASSERT_TRUE(m_field->changeLeader(2, 1));
        m_field->m_leaderSwitchDelay = 0.0f;
        // The map's minimap model, one area: the full map has something to show.
        ZizuzTest::ensureDaeTestsStarted();
        const ZizuzTools::MinimapArea area = {"room00", {0.0f, 0.0f, 0.0f}, {10.0f, 2.0f, 10.0f}, nullptr};
        ASSERT_TRUE(ZizuzTools::buildMinimapModel(m_minimapSource, m_minimapFixture, &area, 1));
        MinimapWork* work = m_field->getMinimapWork();
        ASSERT_NE(work, nullptr);
        FDaeController* model =
            FDaeController::create(&m_minimapSource, &work->cluster, nullptr, 0, 1, 1, "step_MI");
        ASSERT_NE(model, nullptr);
        ASSERT_TRUE(work->addModel(model, Zizuz::Math::Vector3::zero(), Zizuz::Math::Vector3::zero()));
        work->setupForMap(1.0f);
        m_app.resetFades(255);  // no fade runs: the screens may open
        ASSERT_EQ(m_app.getFadeChannels().state[0], 0);
    }
    void TearDown() override {
        m_app.m_paused = 0;
        m_app.m_blockingOverlay = nullptr;
        for (const void*& overlay : m_app.m_fieldOverlays) {
            overlay = nullptr;
        }
        m_app.getMinigameMgr().releaseGames();
        m_field->ReleaseMap();
        if (MinimapWork* work = m_field->getMinimapWork(); work != nullptr) {
            work->releaseMap();
        }
        m_minimapSource.releaseContents();
        FieldOnMaps::TearDown();
    }
    // One step with the pad action pressed on its frame.
    void stepPressing(std::uint32_t padAction) {
        m_app.setActionHoldFrames(padAction, 1);
        m_field->updatePlayerControl(kFrame);
        m_app.setActionHoldFrames(padAction, 0);
    }
    int m_overlay = 0;
    Zizuz::PCluster m_minimapSource;
    ZizuzTools::DrawFixture m_minimapFixture;
};

TEST_F(FieldPlayerStep, WhatHoldsTheStepAndWhatAnOverlayTakesAway) {
    MinigameTest::ScopedPlainRow<116> shooter;
    MinigameTest::ScopedPlainRow<112> boat;
    MinigameMgr& games = m_app.getMinigameMgr();
    struct Case {
        const char* what;
        std::uint8_t paused;
        bool blocking;
        bool minigameBlocks;
        bool overlay;
        bool participantsCleared;  // the step went past its first line
        bool switches;
    };
    const Case cases[] = {
        {"nothing holds it", 0, false, false, false, true, true},
        {"the pause byte", 1, false, false, false, false, false},
        {"a blocking overlay", 0, true, false, false, true, false},
        {"the stage shooter", 0, false, true, false, true, false},
        {"an overlay screen", 0, false, false, true, true, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        (void)m_field->changeLeader(2, 1);
        ASSERT_EQ(m_field->getPlayerChrId(), 1);
        m_field->m_leaderSwitchDelay = 0.0f;
        m_field->m_battleParticipants[0] = 7;
        m_app.m_paused = c.paused;
        m_app.m_blockingOverlay = c.blocking ? &m_overlay : nullptr;
        if (c.minigameBlocks) {
            ASSERT_TRUE(games.start(116, 0));
        }
        m_app.m_fieldOverlays[1] = c.overlay ? &m_overlay : nullptr;
        MinimapWork& minimap = *m_field->getMinimapWork();
        const std::int32_t before = minimap.viewMode;
        stepPressing(kFullMap);
        EXPECT_EQ(m_field->m_battleParticipants[0], c.participantsCleared ? 0xFFFF : 7);
        EXPECT_EQ(minimap.viewMode, c.switches ? MinimapWork::kFullMapView : before)
            << "the full map answers as the leader switch does";
        EXPECT_EQ(m_field->isMenuOpen(0x80), c.switches) << "an open full map counts as an open menu";
        minimap.changeMode(MinimapWork::kMinimapView, 0);
        stepPressing(kNextLeader);
        EXPECT_EQ(m_field->getPlayerChrId(), c.switches ? 2 : 1);
        games.end(true);
    }
    // Another mini-game lets the step go on.
    ASSERT_TRUE(games.start(112, 0));
    m_app.m_fieldOverlays[1] = nullptr;
    stepPressing(kNextLeader);
    EXPECT_EQ(m_field->getPlayerChrId(), 2);
    games.end(true);
}

TEST_F(FieldPlayerStep, TheLeaderSwitchGoesBothWaysAndWaitsForItsDelay) {
    stepPressing(kNextLeader);
    EXPECT_EQ(m_field->getPlayerChrId(), 2);
    EXPECT_FLOAT_EQ(m_field->m_leaderSwitchDelay, 0.5f);
    stepPressing(kNextLeader);
    EXPECT_EQ(m_field->getPlayerChrId(), 2) << "within the delay nothing switches";
    m_field->m_leaderSwitchDelay = 0.0f;
    stepPressing(kNextLeader);
    EXPECT_EQ(m_field->getPlayerChrId(), 3);
    m_field->m_leaderSwitchDelay = 0.0f;
    stepPressing(kNextLeader);
    EXPECT_EQ(m_field->getPlayerChrId(), 1) << "past the last member the first follows";
    m_field->m_leaderSwitchDelay = 0.0f;
    // Not on the ground, or with control off, nobody switches.
    m_field->getPlayerChara()->m_grounded = 0;
    stepPressing(kNextLeader);
    EXPECT_EQ(m_field->getPlayerChrId(), 1);
    m_field->getPlayerChara()->m_grounded = 1;
    m_field->m_playerControl.m_controlEnabled = 0;
    stepPressing(kNextLeader);
    EXPECT_EQ(m_field->getPlayerChrId(), 1);
    m_field->m_playerControl.m_controlEnabled = 1;
    // Alone in the party there is nobody to switch to.
    m_app.removePartyMember(2);
    m_app.removePartyMember(3);
    stepPressing(kNextLeader);
    EXPECT_EQ(m_field->getPlayerChrId(), 1);
}

}  // namespace
