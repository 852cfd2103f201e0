// The field's menu openers, the HUD, duct mode, the world's pause, closing
// every window before a map change and the effect handles it keeps, on a
// running field.
#include <gtest/gtest.h>

#include <cstring>

#include "game/battle/link/like_lv_mgr.h"
#include "game/camp/charge_gauge.h"
#include "game/camp/team_roster.h"
#include "game/field/char_work.h"
#include "game/field/field_state_flags.h"
#include "tests/game/camera_effects/effect_play_support.h"
#include "tests/game/field/field_app_fixture.h"

namespace {

// Each test starts on a running field: a one-entry map is written and entered before the body, so
// the tests change only the state they are about. Tests that put their own pointers into the
// field, such as a player or a gauge, rely on these being taken out again before the base
// teardown.
class FieldScreens : public FieldTest::FieldOnMaps {
protected:
    void writeFiles() override {
        writeMap("m0100", "Ops version=1\n  Entrys\n    EntryBox name=\"EN_a\"\n  LookPoints\n    LookPoint name=\"LP_a\" pos=1.0,0.0,3.0\n");
    }
    void SetUp() override {
        FieldOnMaps::SetUp();
        // A fatal assertion in the base SetUp only returns from that function, so without this
        // check the map would be entered on a field whose set-up had failed.
        if (HasFatalFailure()) {
            return;
        }
        enter("m0100", "EN_a");
    }
    void TearDown() override {
        // A gauge handed over by a test is a local of its body and is already destroyed here, so
        // the field has to drop the pointer before the base teardown runs.
        m_field->setChargeGauge(nullptr);
        FieldOnMaps::TearDown();
    }
    // Changes only the given bits and writes the rest of the word back as it was: with flags 0x5
    // and bits 0x4, switching off leaves 0x1.
    void setState(std::uint32_t bits, bool on) {
        m_app.setStateFlags(on ? m_app.getStateFlags() | bits : m_app.getStateFlags() & ~bits);
    }
};

TEST_F(FieldScreens, TheCampMenuOpensOnlyWhenNothingBarsIt) {
    CampMenu* menu = m_field->getHeapMembers().campMenu;
    ASSERT_NE(menu, nullptr);
    CharWork* player = m_field->addCharacter(1);
    ASSERT_NE(player, nullptr);
    m_field->m_player = player;
    // Each refused row has a single cause. The last four rows cross two pages with two flags, so
    // they show that 851 bars page 2 but not page 3, and 852 the reverse.
    const struct {
        const char* what;
        std::int32_t page;
        std::uint16_t scenarioFlag;
        bool barred;
        float fallTime;
        bool opens;
    } cases[] = {
        {"free", 0, 0, false, 0.0f, true},
        {"airborne", 0, 0, false, 0.1f, false},
        {"state bit 23", 0, 0, true, 0.0f, false},
        {"page 2 under flag 851", 2, 851, false, 0.0f, false},
        {"page 3 under flag 851", 3, 851, false, 0.0f, true},
        {"page 3 under flag 852", 3, 852, false, 0.0f, false},
        {"page 2 under flag 852", 2, 852, false, 0.0f, true},
    };
    // The menu is closed first in each pass, since one left open by the row before would itself be
    // a reason to refuse. The state bit and the fall time are written in every row for the same
    // reason.
    for (const auto& c : cases) {
        (void)menu->close();
        if (c.scenarioFlag != 0) {
            m_app.setFlag(c.scenarioFlag);
        }
        setState(StateFlag::kMenusBarred.mask, c.barred);
        player->m_fallTime = c.fallTime;
        EXPECT_EQ(m_field->openCampMenu(c.page, 1), c.opens) << c.what;
        EXPECT_EQ(menu->isOpen(), c.opens) << c.what;
        if (c.opens) {
            EXPECT_EQ(menu->m_page, c.page) << c.what;
            EXPECT_FALSE(m_field->openCampMenu(c.page, 1)) << "already open";
        }
        // A flag left up would carry over: 851 still set would refuse the last row, which expects
        // page 2 to open.
        if (c.scenarioFlag != 0) {
            m_app.resetFlag(c.scenarioFlag);
        }
    }
    setState(StateFlag::kMenusBarred.mask, false);
    player->m_fallTime = 0.0f;
    m_field->m_player = nullptr;
}

// The camp menu lists the current team as it stands when it opens: a
// character who became available since is on its roster, and in the
// Infinity mode the one-person flag is raised only for the rebuild.
TEST_F(FieldScreens, TheCampMenuOpensOnTheCurrentTeamAsItStands) {
    TeamRoster* roster = m_app.getTeamRoster();
    ASSERT_NE(roster, nullptr);
    m_app.setWork(39, 3);
    m_app.reset_menu_chr_flag(0xFFFF, 0x100u, -1);
    m_app.set_menu_chr_flag(4, 0x100u, -1);
    // The roster still counts nobody although character 4's flag is already up, so the entry found
    // further down must come from opening the menu.
    ASSERT_EQ(roster->getCount(3), 0u);
    ASSERT_TRUE(m_field->openCampMenu(0, 0));
    ASSERT_GE(roster->getCount(3), 1u);
    bool listed = false;
    // Searches the whole roster because only a count of at least one is required; neither the
    // position of character 4 nor the absence of others is assumed.
    for (std::uint32_t n = 0; n < roster->getCount(3); ++n) {
        listed = listed || roster->getMember(n, 3) == 4;
    }
    EXPECT_TRUE(listed);

    (void)m_field->getHeapMembers().campMenu->close();
    m_app.set_menu_chr_flag(7, 0x100u, -1);
    m_app.setFlag(29256);  // the Infinity mode
    ASSERT_TRUE(m_field->openCampMenu(0, 0));
    EXPECT_FALSE(m_app.checkFlag(814)) << "the one-person flag is back down";
    m_app.resetFlag(29256);
    (void)m_field->getHeapMembers().campMenu->close();
}

TEST_F(FieldScreens, TheNotePauseAndRouteOpenersRefuseWhatIsOpenOrBarred) {
    NoteMenu* note = m_field->getHeapMembers().noteMenu;
    PauseMenu* pause = m_field->getHeapMembers().pauseMenu;
    ASSERT_NE(note, nullptr);
    ASSERT_NE(pause, nullptr);
    // The bar is tried while the note menu is still closed, so that the refusal cannot come from
    // its being open.
    setState(StateFlag::kMenusBarred.mask, true);
    EXPECT_FALSE(m_field->openNoteMenu(4));
    setState(StateFlag::kMenusBarred.mask, false);
    EXPECT_TRUE(m_field->openNoteMenu(4));
    EXPECT_EQ(note->m_page, 4);
    EXPECT_FALSE(m_field->openNoteMenu(4)) << "already open";
    // The note menu is still open at this point, so this also shows that it does not keep the
    // pause menu from opening.
    EXPECT_TRUE(m_field->openPauseMenu());
    EXPECT_FALSE(m_field->openPauseMenu());
    if (m_field->getHeapMembers().route != nullptr) {
        EXPECT_TRUE(m_field->openRouteMenu());
        EXPECT_FALSE(m_field->openRouteMenu()) << "already showing";
    }
}

TEST_F(FieldScreens, TheHudFadesInUnlessKeptHiddenAndTheGaugeTakesItsPlace) {
    FieldChargeGauge gauge;
    m_field->setChargeGauge(&gauge);
    // The map's entry showed every part; from none shown again.
    m_field->hideFieldHud(0.0f, 0xFF);
    // Taken as a baseline because entering the map has already shown the HUD; the test compares
    // against this count, not against zero.
    const std::uint32_t fadeIns = m_field->getActionMenu().getFadeInCount();
    setState(StateFlag::kHudHidden.mask, true);
    // 0x21 asks for part 0x1 and the gauge bit 0x20 together, so one call shows that the hidden
    // state holds back both.
    m_field->showFieldHud(0.3f, 0x21);
    EXPECT_EQ(m_field->getActionMenu().getFadeInCount(), fadeIns) << "hidden HUD";
    EXPECT_EQ(gauge.y, 0.0f);
    setState(StateFlag::kHudHidden.mask, false);
    m_field->showFieldHud(0.3f, 0x1);
    EXPECT_EQ(m_field->getActionMenu().getShownParts(), 0x1u);
    EXPECT_EQ(gauge.y, 0.0f) << "the gauge only with bit 0x20";
    m_field->showFieldHud(0.3f, 0x20);
    EXPECT_EQ(gauge.x, 0.0f) << "the lower left corner: the party panel holds the right edge";
    // The move of y from 0 to 978 is what proves the gauge was placed, as the calls before left it
    // at 0.
    EXPECT_EQ(gauge.y, 978.0f);
    EXPECT_EQ(gauge.source, nullptr) << "the party's own value";
    EXPECT_EQ(gauge.fadeTime, 0.3f);
}

TEST_F(FieldScreens, DuctModeIsEnteredOnceAndTheWorldPausesAndResumes) {
    m_field->enterDuctMode();
    EXPECT_NE(m_app.getStateFlags() & StateFlag::kDuct.mask, 0u);
    EXPECT_EQ(m_field->m_moveTuning.walk, 2.4f);
    EXPECT_NE(m_field->getCameraMngr().getFlags() & 0x80u, 0u);
    // Both results of the first call are overwritten with different values, so a second call that
    // ran the set-up again would bring back 2.4 and the camera bit.
    m_field->m_moveTuning.walk = 1.6f;
    m_field->getCameraMngr().clearFlags(0x80);
    m_field->enterDuctMode();
    EXPECT_EQ(m_field->m_moveTuning.walk, 1.6f) << "the second call changes nothing";
    EXPECT_EQ(m_field->getCameraMngr().getFlags() & 0x80u, 0u);

    m_field->pauseWorld(true);
    EXPECT_TRUE(m_field->isWorldPaused());
    EXPECT_EQ(m_app.getGameSpeed(), 0.0f);
    EXPECT_TRUE(m_app.cameraFollowsSpeed());
    // Resuming has to undo both effects of the pause, the zero game speed and the camera's tie to
    // it.
    m_field->resumeWorld();
    EXPECT_FALSE(m_field->isWorldPaused());
    EXPECT_EQ(m_app.getGameSpeed(), 1.0f);
    EXPECT_FALSE(m_app.cameraFollowsSpeed());
}

TEST_F(FieldScreens, ClosingAllWindowsClosesThePopupsAndTheLikeabilityWindow) {
    m_field->m_actionPopup.open(nullptr, Zizuz::Math::Vector3(0.0f, 0.0f, 0.0f), 1.0f, 3, 1.0f, false, 0);
    LikeLvMgr* like = m_app.getLikeLvMgr();
    if (like != nullptr) {
        like->showPointInfo(LikeLvMgr::kNoCharacter, 0, 1);
    }
    m_field->closeAllWindows();
    EXPECT_TRUE(m_field->m_actionPopup.isFadingOut()) << "the action popup fades out";
    // Half of the fade is run: 0.1 s of 0.2 s takes alpha from 1 to 0.5. Closing therefore only
    // starts the fade, and the popup needs further updates to finish it.
    m_field->m_actionPopup.update(0.1f);
    EXPECT_NEAR(m_field->m_actionPopup.getAlpha(), 0.5f, 1e-4f) << "over 0.2 s";
    if (like != nullptr) {
        EXPECT_FALSE(like->isPointInfoActive());
    }
}

TEST_F(FieldScreens, AStoppedHandleIsLetGoAndTheRideEffectStartsOnce) {
    KX3EffectMgr& effects = m_app.getEffectMgr();
    ASSERT_EQ(effects.create(nullptr), Zizuz::ZE_RESULT_NO_ERROR);
    KX3EffectData effect;
    std::strcpy(effect.name, "field_handles");
    (void)EffectPlayTest::addNode(effect, "n", 0, 1.0f);
    // The address of the field's handle is passed, and the new work is stored there. A filled
    // handle is what makes startRideEffect leave the running effect alone.
    EffectPlayWork* ride = effects.playEffect(&m_field->m_rideEffect, nullptr, nullptr, nullptr, nullptr, &effect, 0,
                                              nullptr, nullptr, nullptr, 0, 0, 0.0f);
    ASSERT_NE(ride, nullptr);
    ASSERT_EQ(m_field->m_rideEffect, ride);
    m_field->startRideEffect(Zizuz::Math::Vector3(1.0f, 0.0f, 0.0f), 0.5f);
    EXPECT_EQ(m_field->m_rideEffect, ride) << "no second ride effect";
    // Stopping cuts the link on both sides: the field forgets the work, and the work forgets the
    // slot it was given.
    m_field->stopRideEffect();
    EXPECT_EQ(m_field->m_rideEffect, nullptr);
    EXPECT_EQ(ride->handleSlot, nullptr) << "the work no longer writes into the field";
    // A newer effect in the handle survives the end of the one stopped.
    m_field->setEffectDrawCamera();
    EffectPlayWork* first = effects.playEffect(&m_field->m_effectHandleA, nullptr, nullptr, nullptr, nullptr, &effect, 0,
                                               nullptr, nullptr, nullptr, 0, 0, 0.0f);
    ASSERT_NE(first, nullptr);
    m_field->stopEffectA();
    EXPECT_EQ(m_field->m_effectHandleA, nullptr);
    // The same handle is filled again before any update has let the first work end, so the two
    // overlap. If the first still held the slot, its end could clear the handle that now belongs
    // to the second.
    EffectPlayWork* second = effects.playEffect(&m_field->m_effectHandleA, nullptr, nullptr, nullptr, nullptr, &effect, 0,
                                                nullptr, nullptr, nullptr, 0, 0, 0.0f);
    ASSERT_NE(second, nullptr);
    // Three steps of 1/30 s give the stopped work 0.1 s in which to end.
    for (int n = 0; n < 3; ++n) {
        effects.update(1.0f / 30.0f);
    }
    EXPECT_FALSE(first->isBusy()) << "the stopped effect ended";
    EXPECT_EQ(m_field->m_effectHandleA, second) << "and left the newer one's handle alone";
    m_field->stopEffectA();
    // The effect data is a local of this test, so everything playing it is stopped before the
    // manager is torn down and the data goes out of scope.
    effects.stopAllEffects(true);
    effects.destroy();
}

}  // namespace
