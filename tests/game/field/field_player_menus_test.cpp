// The player step's screens on a running field: the team setting's button,
// the HUD's quick menu held under pad action 6 and released on an entry's
// face button, and the open backlog and fast-travel screen taking the step.
#include <gtest/gtest.h>

#include <string>

#include "game/camp/field_menus.h"
#include "game/field/char_work.h"
#include "game/missions/map_jump.h"
#include "game/missions/msg_log.h"
#include "tests/game/field/field_app_fixture.h"

namespace {

constexpr float kPlayerMenusFrame = 1.0f / 60.0f;
constexpr std::uint32_t kQuickMenu = 6;   // pad actions
constexpr std::uint32_t kPlayerMenusNextLeader = 4;
constexpr std::uint32_t kConfirm = 0;
constexpr std::uint32_t kTeamSetting = 15;

// Each hook of the system script counts its runs in a work value.
constexpr const char* kPlayerMenusSystemScript = R"(.script system
.function "FC_FieldTeamSet" @team
.function "FC_ActMenu_Disable_Horse" @horse
.function "FC_ActMenu_Disable_Bike" @bike
team:
  set_work 200 [ work:200 1 + ]
  return
horse:
  set_work 201 [ work:201 1 + ]
  return
bike:
  set_work 202 [ work:202 1 + ]
  return
)";

class FieldPlayerMenus : public FieldTest::FieldOnMaps {
protected:
    void writeFiles() override { writeScript("scripts/scena/dat/system.dat", kPlayerMenusSystemScript); }
    void SetUp() override {
        FieldOnMaps::SetUp();
        if (HasFatalFailure()) {
            return;
        }
        for (std::uint16_t id : {1, 2}) {
            ASSERT_NE(m_field->addCharacter(id), nullptr);
            ASSERT_TRUE(m_app.addPartyMember(id));
        }
        ASSERT_TRUE(m_field->changeLeader(2, 1));
        m_field->m_leaderSwitchDelay = 0.0f;
        m_field->getPlayerChara()->setActionState(100);
        m_app.resetFades(255);
        ASSERT_NE(m_field->getHeapMembers().campMenu, nullptr);
        ASSERT_NE(m_field->getHeapMembers().partySwitch, nullptr);
    }
    void TearDown() override {
        m_app.resetInputState();
        m_field->ReleaseMap();
        FieldOnMaps::TearDown();
    }
    void step() {
        m_field->updatePlayerControl(kPlayerMenusFrame);
        m_field->updateUiScripts(kPlayerMenusFrame);
    }
    void stepPressing(std::uint32_t padAction) {
        m_app.setActionHoldFrames(padAction, 1);
        step();
        m_app.setActionHoldFrames(padAction, 0);
    }
    // Holds the quick menu's button for the frames given with a face button
    // pressed from the second frame on, then lets the face button go on the
    // last of them.
    void holdQuickMenu(std::uint32_t frames, std::uint32_t faceButton) {
        for (std::uint32_t n = 1; n <= frames; ++n) {
            m_app.setActionHoldFrames(kQuickMenu, n);
            if (n > 1) {
                m_app.setActionHoldFrames(faceButton, n == frames ? 0 : n - 1);
            }
            step();
        }
    }
    CampMenu& camp() { return *m_field->getHeapMembers().campMenu; }
    const UIItem_ActiveActMenu& quickMenu() { return m_field->m_actionMenu.getActMenu(); }
    ScriptScnThread& eventThread() { return m_field->getFieldThread(0); }
};

TEST_F(FieldPlayerMenus, TheTeamSettingStartsItsHookOnceAndIsFreeAgainWhenItEnds) {
    PartySwitchObject& party = *m_field->getHeapMembers().partySwitch;
    m_app.setFlag(936);
    stepPressing(kTeamSetting);
    EXPECT_EQ(party.m_state, 0) << "flag 936 bars the setting";
    EXPECT_FALSE(eventThread().isRunning());
    m_app.resetFlag(936);

    stepPressing(kTeamSetting);
    EXPECT_EQ(party.m_state, 1);
    ASSERT_TRUE(eventThread().isCurrentFunction("FC_FieldTeamSet"));
    EXPECT_EQ(m_field->openFieldTeamSetting(), 0) << "a running setting is not opened twice";
    // The hook runs on the thread's update; the field's next frame then
    // finds the setting over.
    eventThread().update(kPlayerMenusFrame);
    EXPECT_EQ(m_app.getWork(200), 1);
    EXPECT_FALSE(eventThread().isRunning());
    ASSERT_EQ(m_field->update(kPlayerMenusFrame), 0);
    EXPECT_EQ(party.m_state, 0);
    stepPressing(kTeamSetting);
    EXPECT_EQ(party.m_state, 1) << "and opens again";
}

TEST_F(FieldPlayerMenus, TheQuickMenuRunsTheEntryWhoseButtonIsReleased) {
    struct Case {
        const char* what;
        std::uint16_t flag;          // scenario flag set for the case (0: none)
        std::uint32_t frames;        // frames the menu's button is held
        std::uint32_t faceButton;    // released on the last frame
        bool opens;                  // the menu counts as open while held
        bool campOpens;
        std::int32_t page;
        std::int32_t option;
    };
    const Case cases[] = {
        {"a release on the right button: camp page 3", 0, 8, 2, true, true, 3, 4096},
        {"a release on the left button: camp page 2", 0, 8, 0, true, true, 2, 8192},
        {"a short tap runs nothing", 0, 3, 2, true, false, 0, 0},
        {"flag 852 greys page 3", 852, 8, 2, true, false, 0, 0},
        {"flag 851 greys page 2", 851, 8, 0, true, false, 0, 0},
        {"flag 920 greys page 3", 920, 8, 2, true, false, 0, 0},
        {"flag 922 refuses the menu", 922, 8, 2, false, false, 0, 0},
        {"no entry sits on the top button", 0, 8, 3, true, false, 0, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        if (c.flag != 0) {
            m_app.setFlag(c.flag);
        }
        holdQuickMenu(c.frames, c.faceButton);
        EXPECT_EQ(quickMenu().isOpen(), c.opens);
        EXPECT_EQ(camp().isOpen(), c.campOpens);
        if (c.campOpens) {
            EXPECT_EQ(camp().m_page, c.page);
            EXPECT_EQ(camp().m_openFlags, c.option);
        }
        if (c.flag != 0) {
            m_app.resetFlag(c.flag);
        }
        (void)camp().close();
        m_app.resetInputState();
        // Let go, the menu closes again within 0.2 s.
        for (int n = 0; n < 13; ++n) {
            step();
        }
        EXPECT_FALSE(quickMenu().isOpen());
        EXPECT_EQ(quickMenu().getOpenLevel(), 0.0f);
    }
}

TEST_F(FieldPlayerMenus, WhileTheQuickMenuIsOpenItsButtonsAreItsOwn) {
    holdQuickMenu(4, 2);
    ASSERT_TRUE(quickMenu().isOpen());
    m_app.resetInputState();  // the face button's release is over
    // The camp menu's own button opens nothing while the panel shows.
    m_app.setActionHoldFrames(kQuickMenu, 5);
    m_app.setActionHoldFrames(3, 1);
    step();
    EXPECT_FALSE(camp().isOpen());
    EXPECT_TRUE(quickMenu().isPresent(0));
    EXPECT_TRUE(quickMenu().isPresent(2));
    EXPECT_EQ(quickMenu().getLabel(0), 1175);
    EXPECT_EQ(quickMenu().getLabel(2), 1176);
    EXPECT_FALSE(quickMenu().isPresent(1)) << "no trial list on the field";
    EXPECT_FALSE(quickMenu().isPresent(3)) << "no ride offered";
    // The panel slides up over 0.2 s of holding, from y 1002 to 882.
    for (std::uint32_t n = 6; n <= 20; ++n) {
        m_app.setActionHoldFrames(kQuickMenu, n);
        step();
    }
    // Each frame's fall-back leaves the level just short of full.
    EXPECT_NEAR(quickMenu().getSlide(), 1.0f, 0.01f);
    EXPECT_FLOAT_EQ(quickMenu().getPanelX(), 660.0f);
    EXPECT_NEAR(quickMenu().getPanelY(), 882.0f, 1.0f);
    m_app.resetInputState();
    stepPressing(3);
    EXPECT_FALSE(camp().isOpen()) << "the panel is still sliding away";
}

TEST_F(FieldPlayerMenus, AMountEntryWithNoRoomToMountRunsTheRidesRefusal) {
    m_app.setStateFlags(m_app.getStateFlags() | 0x400000u);
    struct Case {
        const char* what;
        bool horse;
        bool bike;
        std::uint16_t label;
        std::uint32_t work;  // the refusal hook's count
    };
    const Case cases[] = {
        {"the horse", true, false, 1169, 201},
        {"the bike", false, true, 1168, 202},
        {"both: the horse wins", true, true, 1169, 201},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        c.horse ? m_app.setFlag(784) : m_app.resetFlag(784);
        c.bike ? m_app.setFlag(785) : m_app.resetFlag(785);
        holdQuickMenu(8, 1);
        EXPECT_TRUE(quickMenu().isPresent(3));
        EXPECT_EQ(quickMenu().getLabel(3), c.label);
        EXPECT_FALSE(quickMenu().isEnabled(3)) << "the player stands on no ground to mount from";
        EXPECT_EQ(m_field->m_playerControl.m_ridingState, 0);
        eventThread().update(kPlayerMenusFrame);
        EXPECT_EQ(m_app.getWork(c.work), 1);
        m_app.setWork(c.work, 0);
        m_app.resetInputState();
        for (int n = 0; n < 13; ++n) {
            step();
        }
    }
}

TEST_F(FieldPlayerMenus, TheBacklogAndTheFastTravelScreenTakeTheStep) {
    MsgLog* backlog = m_field->createMessageLog();
    ASSERT_NE(backlog, nullptr);
    MapJump& travel = *m_field->getHeapMembers().mapJump;
    struct Case {
        const char* what;
        bool backlogOpen;
        bool travelOpen;
        bool confirm;
        bool switches;
    };
    // The open fast-travel screen reads its own buttons: the player's step
    // goes no further while it is open, pressed or not. Without an installed
    // screen a press opens nothing and the step goes on.
    const Case cases[] = {
        {"nothing open", false, false, true, true},
        {"the backlog open", true, false, false, false},
        {"the fast-travel screen, pressed", false, true, true, false},
        {"the fast-travel screen without a press", false, true, false, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        (void)m_field->changeLeader(2, 1);
        m_field->m_leaderSwitchDelay = 0.0f;
        if (c.backlogOpen) {
            backlog->open();
        }
        travel.state = c.travelOpen ? 3 : 0;
        m_app.setActionHoldFrames(kConfirm, c.confirm ? 1 : 0);
        stepPressing(kPlayerMenusNextLeader);
        m_app.setActionHoldFrames(kConfirm, 0);
        EXPECT_EQ(m_field->getPlayerChrId(), c.switches ? 2 : 1);
        travel.state = 0;
        if (backlog->isOpen()) {
            backlog->close();
        }
    }
}

}  // namespace
