// The field menu, HUD and screen commands on an entered field: the field's
// menus opened and waited for, the application's fades, dim, tint and
// timers advanced by frame time, the HUD's notices and screen effects.
#include "game/camera_effects/kx3_camera_mngr.h"
#include "game/camp/active_notice_log.h"
#include "game/camp/field_menus.h"
#include "game/camp/field_prompt_pair.h"
#include "game/camp/field_notice_plate_base.h"
#include "game/camera_effects/effect_play_work.h"
#include "game/field/field_screen_effects.h"
#include "game/field/minimap_marker.h"
#include "game/missions/item_manager.h"
#include "game/missions/map_jump.h"
#include "tests/game/field/field_message_fixture.h"
#include "tests/game/field/screen_effects_support.h"

namespace {

using FieldMessageTest::kDt;

constexpr std::uint32_t kMenuCommandsMenuHold = 0x20000;

class MenuCommands : public FieldMessageTest::FieldMessages {
protected:
    // The HUD's four screen effects, each a second long.
    void SetUp() override {
        FieldMessages::SetUp();
        if (!HasFatalFailure()) {
            FieldTest::startScreenEffects(m_app, *m_field, path("data/effects"));
        }
    }
    void TearDown() override {
        stopScreenEffect(m_field->getScreenEffects(), -1, true);
        FieldTest::endScreenEffects(m_app);
        FieldMessages::TearDown();
    }
    // Frames with the application's fades and the HUD's screen effects
    // stepped as the field's update does.
    void steps(int n) {
        for (int i = 0; i < n; ++i) {
            m_app.updateScreenFades(kDt);
            updateScreenEffects(m_field->getScreenEffects(), kDt);
            if (m_thread.isRunning()) {
                m_thread.update(kDt);
            }
        }
    }
    FieldHeapMembers& heap() { return m_field->getHeapMembers(); }
};

// 148 and 150 hold the field while their menu is open and let it go after
// the wait only in event mode; 194 and 149 wait alike.
TEST_F(MenuCommands, MenusOpenAndAreWaitedFor) {
    struct Case {
        std::string open;
        std::string wait;
        FieldMenuBase* (*menu)(FieldHeapMembers&);
        bool holds;
    };
    const Case cases[] = {
        {"camp_menu 0 7", "camp_menu 1", [](FieldHeapMembers& h) -> FieldMenuBase* { return h.campMenu; }, true},
        {"horse_menu 0 3", "horse_menu 1", [](FieldHeapMembers& h) -> FieldMenuBase* { return h.horseMenu; }, true},
        {"help_menu 0", "help_menu 1", [](FieldHeapMembers& h) -> FieldMenuBase* { return h.helpMenu; }, false},
        {"note_book 0 \"bk01\" \"p2\" 1 44", "note_book 1",
         [](FieldHeapMembers& h) -> FieldMenuBase* { return h.noteMenu; }, false},
    };
    for (const Case& c : cases) {
        for (bool eventMode : {false, true}) {
            m_app.setStateFlags(m_app.getStateFlags() & ~kMenuCommandsMenuHold);
            load("  " + c.open + "\n  " + c.wait + "\n  set_int_var 63 [ 1 ]");
            m_script.m_eventMode = eventMode ? 1 : 0;
            FieldMenuBase& menu = *c.menu(heap());
            ASSERT_TRUE(menu.isOpen()) << c.open;
            EXPECT_EQ((m_app.getStateFlags() & kMenuCommandsMenuHold) != 0, c.holds) << c.open;
            steps(3);
            EXPECT_EQ(m_script.getVar(63), 0) << c.wait << " waits while the menu is open";
            menu.requestClose();
            menu.update(kDt);
            steps(1);
            EXPECT_EQ(m_script.getVar(63), 1) << c.wait;
            EXPECT_EQ((m_app.getStateFlags() & kMenuCommandsMenuHold) != 0, c.holds && !eventMode) << c.wait;
        }
    }
    EXPECT_EQ(heap().campMenu->m_openFlags, 7 | 0x20000000);
    EXPECT_EQ(heap().horseMenu->m_value, 3u);
    EXPECT_STREQ(heap().noteMenu->m_bookScript, "bk01");
    EXPECT_STREQ(heap().noteMenu->m_bookSecondName, "p2");
    EXPECT_TRUE(heap().noteMenu->m_mustFinish);
    EXPECT_EQ(heap().noteMenu->m_bookValue, 44);
    load("  camp_menu 3");
    EXPECT_EQ(heap().campMenu->m_scriptSwitch, 1);
    // The notice plate: shown with its variant and times, hidden with the
    // screen's fade back; without a plate the command does nothing.
    struct Plate : FieldNoticePlateBase {
        bool show(std::uint16_t v, float slide, float fade) override {
            variant = v;
            times[0] = slide;
            times[1] = fade;
            active = true;
            return true;
        }
        void hide(bool keep) override {
            active = false;
            keptScreen = keep;
        }
        void release() override {}
        void update(float) override {}
        void render() override {}
        bool isActive() const override { return active; }
        std::uint16_t variant = 99;
        float times[2] = {};
        bool active = false;
        bool keptScreen = true;
    };
    load("  trial_info 0 2 0.5 0.25\n  set_int_var 62 [ 1 ]");
    EXPECT_EQ(m_script.getVar(62), 1) << "no plate: nothing, and the script goes on";
    Plate plate;
    heap().noticePlate = &plate;
    load("  trial_info 0 2 0.5 0.25");
    EXPECT_TRUE(plate.active);
    EXPECT_EQ(plate.variant, 2);
    EXPECT_FLOAT_EQ(plate.times[0], 0.5f);
    EXPECT_FLOAT_EQ(plate.times[1], 0.25f);
    EXPECT_TRUE(m_field->isMenuOpen(0x10000000));
    load("  trial_info 1");
    EXPECT_FALSE(plate.active);
    EXPECT_FALSE(plate.keptScreen) << "the screen fades back";
    EXPECT_FALSE(m_field->isMenuOpen(0x10000000));
    heap().noticePlate = nullptr;
}

// 149 opens no book whose name leaves the book folder, nor any without the
// field's camp menu; its wait then goes on at once.
TEST_F(MenuCommands, TheBookCommandOpensOnlyWhatItMayAndWaitsOnlyForIt) {
    NoteMenu& notes = *heap().noteMenu;
    const std::string wait = "\n  note_book 1\n  set_int_var 63 [ 1 ]";
    load("  note_book 0 \"../bk01\" \"p2\" 1 44" + wait);
    steps(1);
    EXPECT_FALSE(notes.isOpen());
    EXPECT_EQ(m_script.getVar(63), 1) << "nothing to wait for";
    EXPECT_STREQ(notes.m_bookScript, "");

    CampMenu* camp = heap().campMenu;
    heap().campMenu = nullptr;
    m_script.setVar(63, 0);
    load("  note_book 0 \"bk01\" \"p2\" 1 44" + wait);
    steps(1);
    heap().campMenu = camp;
    EXPECT_FALSE(notes.isOpen()) << "the field has no camp menu";
    EXPECT_EQ(m_script.getVar(63), 1);
}

// Fade out on a channel and wait for it; the fade in of kind 101 waits for
// the fades and snaps the camera, other fade-in kinds go on at once.
TEST_F(MenuCommands, FadesAndTheirWaits) {
    load("  fade 2 500 1.0 0\n  fade 255 0 0\n  set_int_var 63 [ 1 ]");
    EXPECT_TRUE(m_app.isFadeState(0, 1));
    EXPECT_EQ(m_app.getFadeBusy() & 1, 1);
    steps(10);
    EXPECT_EQ(m_script.getVar(63), 0) << "waits while the channel rises";
    steps(25);
    EXPECT_EQ(m_script.getVar(63), 1);
    EXPECT_TRUE(m_app.isFadeState(0, 3));

    KX3CameraMngr& camera = m_field->getCameraMngr();
    camera.clearFlags(KX3CameraMngr::kSnap);
    load("  fade 101 300 1.0 0\n  set_int_var 62 [ 1 ]");
    EXPECT_EQ(m_script.getVar(62), 0);
    EXPECT_FALSE(camera.isSnapRequested());
    // The cross-fade waits for its picture, which the field's frame captures.
    steps(5);
    EXPECT_FLOAT_EQ(m_app.getFadeChannels().elapsed[0], 0.0f);
    ASSERT_NE(m_app.getSceneCaptureRequest() & KX3App::kCaptureFieldView, 0);
    m_app.clearSceneCaptureRequest(KX3App::kCaptureFieldView);
    steps(25);
    EXPECT_EQ(m_script.getVar(62), 1);
    EXPECT_TRUE(camera.isSnapRequested()) << "the camera snaps once the fade is done";
    EXPECT_EQ(m_thread.m_flags & ScriptThread::kWaiting, 0u);

    // Already done: kind 101 goes on in the first frame; kind 100 never waits.
    camera.clearFlags(KX3CameraMngr::kSnap);
    load("  fade 101 0 0.0 0\n  fade 100 300 1.0 1\n  set_int_var 61 [ 1 ]");
    EXPECT_EQ(m_script.getVar(61), 1);
    EXPECT_TRUE(camera.isSnapRequested());
    EXPECT_TRUE(m_app.isFadeState(1, 2));

    // Event mode, the menu hold, flag 804 and the timer pair.
    load("  fade 5 1000\n  set_int_var 60 [ 1 ]");
    EXPECT_EQ(m_script.m_eventMode, 1);
    EXPECT_EQ(m_app.getStateFlags() & kMenuCommandsMenuHold, 0u);
    EXPECT_FLOAT_EQ(m_app.getLetterboxBars().target, 1.0f);
    load("  fade 105 0\n  fade 6 2000\n  fade 106 200\n  fade 107 0\n  set_int_var 59 [ 1 ]");
    EXPECT_EQ(m_script.m_eventMode, 0);
    EXPECT_NE(m_app.getStateFlags() & kMenuCommandsMenuHold, 0u);
    EXPECT_TRUE(m_app.checkFlag(804));
    EXPECT_EQ(m_script.getVar(59), 0) << "107 waits for the timer pair";
    steps(8);
    EXPECT_EQ(m_script.getVar(59), 0);
    steps(6);
    EXPECT_EQ(m_script.getVar(59), 1);
}

TEST_F(MenuCommands, DimTintAndHudEffects) {
    load("  fade 10 500\n  fade 12 0\n  set_int_var 63 [ 1 ]");
    EXPECT_NE(m_app.scriptScreen.renderStateWord & 0x2, 0u);
    steps(15);
    EXPECT_EQ(m_script.getVar(63), 0) << "12 waits while the dim moves";
    EXPECT_GT(m_app.scriptScreen.dim.current, 0.3f);
    steps(20);
    EXPECT_EQ(m_script.getVar(63), 1);
    EXPECT_FLOAT_EQ(m_app.scriptScreen.dim.current, 1.0f);
    load("  fade 11 0");
    EXPECT_FLOAT_EQ(m_app.scriptScreen.dim.current, 0.0f) << "time 0 switches at once";

    load("  screen_tint 1 0.5 0.25 1.0 0.8 0");
    const Zizuz::Math::Vector4& tint = m_app.scriptScreen.tint.current;
    EXPECT_FLOAT_EQ(tint.getY(), 0.25f) << "ms 0 sets the tint at once";
    EXPECT_FLOAT_EQ(tint.getW(), 0.8f);
    load("  screen_tint 0 9.0 9.0 9.0 9.0 1000");
    steps(30);
    EXPECT_NEAR(m_app.scriptScreen.tint.current.getW(), 0.4f, 0.02f) << "halfway, linear";
    steps(40);
    EXPECT_FLOAT_EQ(m_app.scriptScreen.tint.current.getX(), 0.0f);
    load("  screen_tint 7 1.0 1.0 1.0 1.0 0");
    EXPECT_FLOAT_EQ(m_app.scriptScreen.tint.current.getX(), 0.0f) << "other sub-commands change nothing";

    // Effect kind 2 (1082) in slot 1, waited for until its second is over;
    // it marks the next entry with flag 802.
    m_app.resetFlag(802);
    load("  fade 13 2 1\n  fade 14 0 -1\n  set_int_var 62 [ 1 ]");
    HudScreenEffects& effects = m_field->getScreenEffects();
    ASSERT_NE(effects.slots[1], nullptr);
    EXPECT_EQ(effects.slots[1]->key, 1082);
    EXPECT_TRUE(isScreenEffectPlaying(effects, 1));
    EXPECT_TRUE(m_app.checkFlag(802));
    EXPECT_EQ(m_script.getVar(62), 0);
    steps(70);
    EXPECT_EQ(m_script.getVar(62), 1);
    EXPECT_EQ(effects.slots[1], nullptr) << "the ended work left its slot";
    // A slot beyond the HUD's plays in the last one; a stop of slot 2 names none.
    load("  fade 13 0 0\n  fade 15 2 1\n  set_int_var 61 [ 1 ]");
    ASSERT_NE(effects.slots[0], nullptr);
    EXPECT_EQ(effects.slots[0]->key, 1022);
    EXPECT_TRUE(m_app.checkFlag(803)) << "kind 0 marks the next entry";
    steps(30);
    load("  fade 13 1 5");
    ASSERT_NE(effects.slots[1], nullptr);
    EXPECT_EQ(effects.slots[1]->key, 1023);
    ASSERT_NE(effects.slots[0], nullptr) << "the stop of slot 2 named none";
    // One ending stops both: the second's half second left goes with it.
    steps(35);
    EXPECT_EQ(effects.slots[0], nullptr);
    EXPECT_EQ(effects.slots[1], nullptr);
    load("  fade 13 3 0\n  fade 15 -1 1");
    EXPECT_FALSE(isScreenEffectPlaying(effects, -1));
    EXPECT_EQ(effects.slots[0], nullptr);
    m_app.resetFlag(802);
    m_app.resetFlag(803);
}

// A menu that the field opens ends the HUD's screen effects first.
TEST_F(MenuCommands, OpeningAMenuEndsTheScreenEffects) {
    HudScreenEffects& effects = m_field->getScreenEffects();
    playScreenEffect(effects, 1, 0);
    playScreenEffect(effects, 3, 1);
    ASSERT_TRUE(isScreenEffectPlaying(effects, -1));
    ASSERT_TRUE(m_field->openCampMenu(2, 0));
    EXPECT_FALSE(isScreenEffectPlaying(effects, -1));
    EXPECT_EQ(effects.slots[0], nullptr);
    EXPECT_EQ(effects.slots[1], nullptr);
    heap().campMenu->close();
    steps(5);
    playScreenEffect(effects, 1, 0);
    m_app.setStateFlags(m_app.getStateFlags() | 0x800000u);
    EXPECT_FALSE(m_field->openCampMenu(2, 0));
    EXPECT_TRUE(isScreenEffectPlaying(effects, 0)) << "a refused menu leaves them playing";
    m_app.setStateFlags(m_app.getStateFlags() & ~0x800000u);
}

// A menu opened over the field clears both entries of the HUD's prompt
// pair, releasing each prompt before it goes, and switches off the focus
// effect.
TEST_F(MenuCommands, AMenuOverTheFieldClearsTheHudsPromptPair) {
    struct Prompt : FieldPromptWidget {
        explicit Prompt(std::int32_t& releases) : released(releases) {}
        void release(std::int32_t) override { ++released; }
        std::int32_t& released;
    };
    std::int32_t releases = 0;
    FieldPromptPair& pair = m_field->m_actionMenu.getPromptPair();
    ASSERT_TRUE(setFieldPrompt(pair, 0, new Prompt(releases), 1));
    ASSERT_TRUE(setFieldPrompt(pair, 1, new Prompt(releases), 2));
    // A focus effect playing around a character stops; the dim level it
    // uses goes back to 0.2 while the screen itself is not darkened.
    EffectPlayWork focus;
    m_field->m_focusEffect = &focus;
    focus.handleSlot = &m_field->m_focusEffect;
    m_app.setScreenDimLevel(0.7f);
    const float dimBefore = m_app.scriptScreen.dim.current;
    const float dimTarget = m_app.scriptScreen.dim.target;
    FieldMenuBase menu;
    menu.clearSavedState();
    m_field->beginMenu(menu);
    EXPECT_EQ(releases, 2);
    EXPECT_EQ(pair.widgets[0], nullptr);
    EXPECT_EQ(pair.widgets[1], nullptr);
    EXPECT_EQ(m_field->m_focusEffect, nullptr);
    EXPECT_EQ(focus.handleSlot, nullptr) << "the effect no longer writes into the field's handle";
    EXPECT_FLOAT_EQ(m_app.getScreenDimLevel(), 0.2f);
    EXPECT_FLOAT_EQ(m_app.scriptScreen.dim.current, dimBefore) << "no darkening now";
    EXPECT_FLOAT_EQ(m_app.scriptScreen.dim.target, dimTarget) << "nor later";
    m_field->endMenu(menu);
}

TEST_F(MenuCommands, FieldValuesNoticesAndMarkers) {
    load("  field_value 1 -0.5");
    EXPECT_FLOAT_EQ(m_app.scriptScreen.fieldLight, 1.0f);
    load("  field_value 1 0.25");
    EXPECT_FLOAT_EQ(m_app.scriptScreen.fieldLight, 0.25f);
    ItemManager& items = *m_app.getItemManager();
    const std::uint16_t max = items.getMaxAP();
    load("  field_value 1000 5 0\n  field_value 1001 3 0\n  field_value 1003 2 0\n  field_value 1002");
    EXPECT_EQ(items.getAP(), std::min<std::uint16_t>(6, max));
    EXPECT_EQ(m_script.m_intResult, items.getAP());

    UIItem_ActiveNoticeLog& notices = m_field->getNoticeLog();
    notices.clear();
    load("  notice_log 0 6 1 2 3\n  notice_log 0 1 10 20 30");
    ASSERT_EQ(notices.count(), 1u) << "kind 6 queues nothing";
    EXPECT_EQ(notices.peek(0)->kind, 1);
    EXPECT_EQ(notices.peek(0)->extra, 30);
    load("  notice_log 1 0");
    EXPECT_EQ(notices.count(), 0u);

    ASSERT_NE(m_field->addMinimapMarker(MinimapMarker::kAtPoint, 120, 3, 0, 0, 0, 0xFFFF,
                                        Zizuz::Math::Vector3(0.0f, 0.0f, 0.0f), nullptr),
              nullptr);
    ASSERT_NE(m_field->addMinimapMarker(MinimapMarker::kAtPoint, 130, 3, 0, 0, 0, 0xFFFF,
                                        Zizuz::Math::Vector3(0.0f, 0.0f, 0.0f), nullptr),
              nullptr);
    load("  minimap 0 0\n  minimap 0 129");
    ASSERT_EQ(m_field->getMarkerCount(), 1u) << "129 takes marker 120";
    EXPECT_EQ(m_field->getMarker(0)->markerId, 130);

    // A name visual that is not up is not waited for.
    load("  name_visual 1\n  set_int_var 63 [ 1 ]");
    EXPECT_EQ(m_script.getVar(63), 1);
}

}  // namespace

namespace {

// The script jump to a destination with a place of its own: the next map
// puts the party there, not at the entry point the map names; a row that
// arrives at its entry point leaves the entry to the map.
TEST_F(MenuCommands, TheScriptJumpHandsTheFieldTheRowsPlace) {
    TblTool::Table jumps;
    const auto row = [&jumps](std::int64_t id, double x) {
        jumps.rows.push_back(TblTool::schemaRow("MapJumpData", {{"id", id},
                                                                {"region", std::int64_t{1}},
                                                                {"group", std::int64_t{1}},
                                                                {"name", std::string("dest")},
                                                                {"map", std::string("m0100")},
                                                                {"entry", std::string("DefaultEntry")},
                                                                {"x", x},
                                                                {"z", -2.0},
                                                                {"angle", 90.0}}));
    };
    row(5, 3.0);
    row(6, 99999.0);
    const TblTool::Bytes bytes = TblTool::writeTable(jumps);
    writeText("data/text/dat/t_jump.tbl", std::string(bytes.begin(), bytes.end()));
    MapJump* jump = heap().mapJump;
    ASSERT_NE(jump, nullptr);
    jump->init();
    m_app.m_keepPosition = 0;
    load("  map_jump 23 6");
    frame();
    EXPECT_TRUE(m_app.isMapChangeRequested());
    EXPECT_EQ(m_app.m_keepPosition, 0) << "the entry point stands";
    load("  map_jump 23 5");
    frame();
    EXPECT_EQ(m_app.m_keepPosition, 1) << "the row's place wins over the entry point";
    EXPECT_FLOAT_EQ(m_field->m_returnPosition[0], 3.0f);
    EXPECT_FLOAT_EQ(m_field->m_returnPosition[2], -2.0f);
    EXPECT_NEAR(m_field->m_returnTurn[1], 1.5707964f, 1e-5f);
    m_app.m_keepPosition = 0;
}

}  // namespace
