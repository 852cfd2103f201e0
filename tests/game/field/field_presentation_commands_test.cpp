// The presentation commands on an entered field: the speakers' face windows,
// the event calendar for a date, the movie wait and the character monitors.
#include "engine/d3d11/render_target_d3d11.h"
#include "engine/d3d11/texture_d3d11.h"
#include "game/draw/event_calendar.h"
#include "game/draw/face_window_set.h"
#include "game/draw/field_drawables/chara_clone_slots.h"
#include "game/draw/sprite_renderer.h"
#include "game/objects/object_work.h"
#include "tests/game/field/field_message_fixture.h"

namespace {

using FieldMessageTest::kDt;

// A render target with a texture for a character render slot.
struct PTexture2DHolder {
    Zizuz::PRendering::PTexture2D texture;
    Zizuz::PRendering::PRenderTarget target{&texture};
};

class PresentationCommands : public FieldMessageTest::FieldMessages {
protected:
    void steps(int n) {
        for (int i = 0; i < n; ++i) {
            m_app.moviePlayer.update(kDt);
            if (m_thread.isRunning()) {
                m_thread.update(kDt);
            }
        }
    }
};

// A face window opened, moved and closed for a speaker (the close waits for
// the window's next update); the calendar for a date; the movie wait.
TEST_F(PresentationCommands, FaceWindowsCalendarAndMovieWait) {
    CharWork* speaker = m_field->findChara(301);
    load("  face_window 0 301 7 100 200 8 9\n  face_window 2 301 300 400 0 0\n  set_int_var 63 [ 1 ]");
    FaceWindowSet::Window* window = m_field->m_faceWindows.find(speaker, false);
    ASSERT_NE(window, nullptr);
    EXPECT_FLOAT_EQ(window->rect[0], 300.0f) << "a move of time 0 lands at once";
    EXPECT_FLOAT_EQ(window->rect[2], 1920.0f);
    EXPECT_EQ(window->values[2], 9u);
    load("  face_window 3 301 1 2 3 4 500 1\n  face_window 1 301\n  set_int_var 62 [ 1 ]");
    EXPECT_FLOAT_EQ(window->target[3], 4.0f);
    EXPECT_EQ(m_script.getVar(62), 0) << "the close waits for the window";
    m_field->m_faceWindows.update(kDt);
    steps(1);
    EXPECT_EQ(m_script.getVar(62), 1);
    EXPECT_EQ(m_field->m_faceWindows.find(speaker, true), nullptr);
    load("  face_window 1 302\n  face_window 9 301\n  set_int_var 61 [ 1 ]");
    EXPECT_EQ(m_script.getVar(61), 1) << "no window of the character: no wait";

    // 30 April to 2 May 1504; a month of 13 shows nothing.
    load("  event_calendar 13 1 0 5 2 0 0 1504\n  set_int_var 60 [ 1 ]");
    EXPECT_EQ(m_script.getVar(60), 1);
    EXPECT_FALSE(m_field->m_calendar.isActive());
    EXPECT_TRUE(m_sink.contains(1, "event_calendar: month out of range (13, 5)"));
    load("  event_calendar 4 30 1 5 2 2 0 1504");
    ASSERT_TRUE(m_field->m_calendar.isActive());
    EXPECT_EQ(m_field->m_calendar.m_startMonth, 4);
    EXPECT_EQ(m_field->m_calendar.m_startWeekday, EventCalendar::weekday(4, 30, 1504));
    EXPECT_EQ(m_field->m_calendar.m_dayCount, 2);
    m_field->m_calendar.close();

    // No movie: the wait goes on in the same frame; a missing one ends at
    // the next update.
    load("  movie 9\n  set_int_var 59 [ 1 ]");
    EXPECT_EQ(m_script.getVar(59), 1);
    load("  movie 1 \"nothing\" 0 0 0\n  movie 9\n  set_int_var 58 [ 1 ]");
    EXPECT_TRUE(m_sink.contains(1, "playMovie:: data/movie/avi/nothing.avi はありません。"));
    steps(3);
    EXPECT_EQ(m_script.getVar(58), 1);
    EXPECT_FALSE(m_app.moviePlayer.isActive());
}

// A monitor opened on a map object for a speaker takes the speaker's render
// slot, is aimed and given its bubble point by the script, draws once when
// the field renders and gives the slot back when released; the speaker's
// bubble then points at the monitor.
TEST_F(PresentationCommands, MonitorsShowTheirSpeakerOnAMapObject) {
    PTexture2DHolder holder;
    m_app.getCharacterRenderSlot(0).target = &holder.target;
    const float zero[3] = {0.0f, 0.0f, 0.0f};
    const float one[3] = {1.0f, 1.0f, 1.0f};
    ASSERT_NE(m_field->createMapObject("kit", "tv01", 0, zero, zero, one), nullptr);
    CharWork* speaker = m_field->findChara(301);

    load("  monitor 0 0 301 \"tv01\" \"screen\" 3\n  monitor 1 0 0.0 1.5 0.0 10.0 20.0 30.0 2.0\n"
         "  monitor 2 0 4.0 5.0 6.0\n  monitor 0 1 302 \"none\" \"\" 3\n  monitor 9 0\n  set_int_var 63 [ 1 ]");
    EXPECT_EQ(m_script.getVar(63), 1);
    const MonitorMgr::Monitor& monitor = m_field->m_monitors.get(0);
    ASSERT_EQ(monitor.character, speaker);
    EXPECT_EQ(monitor.object, m_field->findMapObject("tv01"));
    EXPECT_STREQ(monitor.screenNode, "screen");
    EXPECT_FLOAT_EQ(monitor.eyeOffset.getY(), 1.5f);
    EXPECT_FLOAT_EQ(monitor.angles[0], 10.0f);
    EXPECT_FLOAT_EQ(monitor.angles[2], 30.0f);
    EXPECT_FLOAT_EQ(monitor.zoom, 2.0f);
    EXPECT_FLOAT_EQ(monitor.bubblePoint.getZ(), 6.0f);
    EXPECT_EQ(m_app.findCharacterRenderSlot(301), 0);
    EXPECT_TRUE(m_sink.contains(1, "MonitorMgr：オブジェクトデータが不正です"));
    EXPECT_EQ(m_field->m_monitors.get(1).character, nullptr);
    ScriptFieldMap* world = getFieldMap();
    EXPECT_TRUE(world->bindPopupToMonitor(world->findChara(301, 1), nullptr));
    EXPECT_FALSE(world->bindPopupToMonitor(world->findChara(302, 1), nullptr));

    // Release 10 frees every monitor and its slot; the field's exit does too.
    load("  monitor 4 10");
    EXPECT_EQ(m_field->m_monitors.get(0).character, nullptr);
    EXPECT_EQ(m_app.findCharacterRenderSlot(301), -1);
    load("  monitor 0 0 301 \"tv01\" \"\" 3");
    ASSERT_EQ(m_field->m_monitors.get(0).character, speaker);
    m_field->releaseMonitors();
    EXPECT_EQ(m_field->m_monitors.get(0).character, nullptr);
    EXPECT_EQ(m_app.findCharacterRenderSlot(301), -1);
    m_app.getCharacterRenderSlot(0).target = nullptr;
}

// A speaker's picture slot keeps its ids though the speaker has no script
// to make a clone from; its point and fade ease under the field's own UI
// step, the wait for every slot lasts until they arrive, and releasing
// every slot frees them.
TEST_F(PresentationCommands, PictureSlotsEaseUnderTheFieldsStep) {
    PTexture2DHolder targets[2];
    for (std::uint32_t n = 0; n < 2; ++n) {
        targets[n].texture.m_width = 1920;
        targets[n].texture.m_height = 1080;
        m_app.getCharacterRenderSlot(n).target = &targets[n].target;
    }
    load("  chara_clone 2 0 301 0\n"
         "  chara_clone 0 0 301 0 100.0 50.0 1.0 1.0 1.0 1.0 1.0 1.0 1.0 1.0 1.0 1.0 1.0 1.0 250 0\n"
         "  chara_clone 4 0 301 250 0\n  chara_clone 1 0 302 0 0.5 0.5 1.0 1.0 1.0 1.0 1.0 1.0 1.0 1.0 1.0 1.0 1.0 1.0 0 0\n"
         "  chara_clone 6 0 0xFFFF\n  set_int_var 63 [ 1 ]");
    CharaCloneSlots& slots = m_field->m_cloneSlots;
    EXPECT_EQ(slots.getCloneId(301), 1990);
    EXPECT_EQ(slots.getSourceId(1991), 302);
    EXPECT_EQ(slots.get(0).target, &targets[0].target) << "the clone's render slot";
    auto frames = [&](int n) {
        for (int i = 0; i < n; ++i) {
            m_field->updateUiScripts(kDt);
            if (m_thread.isRunning()) {
                m_thread.update(kDt);
            }
        }
    };
    frames(8);
    EXPECT_EQ(m_script.getVar(63), 0) << "waits while the slots ease";
    frames(10);
    EXPECT_EQ(m_script.getVar(63), 1);
    EXPECT_FLOAT_EQ(slots.get(0).points[0].values[0].current, 100.0f);
    EXPECT_FLOAT_EQ(slots.get(0).view[CharaCloneSlot::kPictureAlpha].current, 1.0f);
    EXPECT_FLOAT_EQ(slots.get(1).points[0].values[0].current, 960.0f);
    load("  chara_clone 3 0 0xFFFF");
    EXPECT_TRUE(slots.get(0).isFree());
    EXPECT_TRUE(slots.get(1).isFree());
    EXPECT_EQ(m_app.findCharacterRenderSlot(1990), -1);
    for (std::uint32_t n = 0; n < 2; ++n) {
        m_app.getCharacterRenderSlot(n).target = nullptr;
    }
}

// The picture switch turns the clone mode on and off: while it is on, a
// source with a picture is replaced by its clone, which the field knows as
// a clone; releasing every slot ends the mode.
TEST_F(PresentationCommands, ThePictureSwitchTurnsTheCloneModeOnAndOff) {
    ScriptCharacter* speaker = m_field->findChara(301);
    ScriptCharacter* clone = m_field->addCharacter(1990);  // the picture's clone
    ASSERT_NE(clone, nullptr);
    CharaCloneSlots& slots = m_field->getCharaCloneSlots();
    load("  chara_clone 10 0 301 1.0 2.0\n  chara_clone 8 0 301 1");
    EXPECT_TRUE(slots.isActive());
    EXPECT_EQ(slots.getReplacement(301), 1990);
    EXPECT_EQ(slots.getReplacement(302), CharaCloneSlots::kNone);
    ScriptFieldMap* world = getFieldMap();
    EXPECT_TRUE(world->isCloneModeOn());
    EXPECT_TRUE(world->isCharaClone(clone));
    EXPECT_FALSE(world->isCharaClone(speaker));
    load("  chara_clone 8 0 301 0");
    EXPECT_FALSE(slots.isActive());
    load("  chara_clone 8 0 301 1\n  chara_clone 3 0 0xFFFF");
    EXPECT_FALSE(slots.isActive()) << "releasing every slot ends the mode";
    EXPECT_FALSE(world->isCharaClone(clone)) << "released: no slot has it";
}

// A speaker shown in a picture: its bubble points at the picture (its place
// and box centre plus the slot's bubble offset); another speaker's bubble
// points at its speaker as before.
TEST_F(PresentationCommands, ABubbleOfASpeakerInAPicturePointsAtThePicture) {
    PTexture2DHolder target;
    target.texture.m_width = 1920;
    target.texture.m_height = 1080;
    m_app.getCharacterRenderSlot(0).target = &target.target;
    const std::string white = " 1.0 1.0 1.0 1.0 1.0 1.0 1.0 1.0 1.0 1.0 1.0 1.0 0 0\n";
    load("  chara_clone 0 0 301 0 100.0 100.0" + white + "  chara_clone 0 0 301 1 500.0 100.0" + white +
         "  chara_clone 0 0 301 2 100.0 400.0" + white + "  chara_clone 0 0 301 3 500.0 400.0" + white +
         "  chara_clone 23 0 301 50.0 20.0\n  chara_clone 10 0 301 10.0 -30.0");
    m_field->updateUiScripts(kDt);
    load("  popup 301 0 \"Over the picture\"\n  popup 302 0 \"Elsewhere\"");
    PopupMsgWindow* bubble = m_field->getPopupWindow(301);
    ASSERT_NE(bubble, nullptr);
    EXPECT_FLOAT_EQ(bubble->textAnchor[0], 50.0f + 300.0f + 10.0f);
    EXPECT_FLOAT_EQ(bubble->textAnchor[1], 20.0f + 250.0f - 30.0f);
    PopupMsgWindow* other = m_field->getPopupWindow(302);
    ASSERT_NE(other, nullptr);
    EXPECT_NE(other->textAnchor[0], 360.0f);
    load("  chara_clone 3 0 0xFFFF");
    m_app.getCharacterRenderSlot(0).target = nullptr;
}

// A speaker on a started monitor: its bubble is bound to the monitor and
// points at the monitor's screen in every placement of the talk, though it
// follows its speaker (option bit 1); another speaker's bubble keeps
// pointing at its head.
TEST_F(PresentationCommands, ABubbleOfAMonitoredSpeakerStaysBoundToTheMonitor) {
    PTexture2DHolder holder;
    m_app.getCharacterRenderSlot(0).target = &holder.target;
    const float zero[3] = {0.0f, 0.0f, 0.0f};
    const float one[3] = {1.0f, 1.0f, 1.0f};
    ASSERT_NE(m_field->createMapObject("kit", "tv01", 0, zero, zero, one), nullptr);
    load("  monitor 0 0 301 \"tv01\" \"screen\" 3\n  monitor 2 0 4.0 5.0 6.0");
    m_field->m_monitors.start(0);
    load("  popup 301 2 \"On the screen\"\n  popup 302 2 \"Beside it\"");
    PopupMsgWindow* bound = m_field->getPopupWindow(301);
    PopupMsgWindow* other = m_field->getPopupWindow(302);
    ASSERT_NE(bound, nullptr);
    ASSERT_NE(other, nullptr);
    EXPECT_EQ(bound->monitor, 0);
    EXPECT_EQ(other->monitor, -1);
    const float point[3] = {4.0f, 5.0f, 6.0f};
    float screen[4] = {};
    (void)worldToScreen(screen, point, reinterpret_cast<const float*>(&m_field->getCamera().m_viewProjectionMatrix),
                        false);
    for (int frame = 0; frame < 20; ++frame) {
        m_field->updateUiScripts(kDt);
        updateDrawList(m_app.windowLists[0], kDt);
    }
    ASSERT_TRUE(bound->isOpen());
    EXPECT_FLOAT_EQ(bound->textAnchor[0], screen[0]) << "still at the monitor after the follow placements";
    EXPECT_FLOAT_EQ(bound->textAnchor[1], screen[1]);
    EXPECT_FALSE(other->textAnchor[0] == screen[0] && other->textAnchor[1] == screen[1]);
    load("  monitor 4 10\n  popup_close 0xFFFF 0");
    m_app.getCharacterRenderSlot(0).target = nullptr;
}

}  // namespace
