// The presentation commands on an entered field: the speakers' face windows,
// the event calendar for a date and the movie wait.
#include "game/draw/event_calendar.h"
#include "game/draw/face_window_set.h"
#include "tests/game/field/field_message_fixture.h"

namespace {

using FieldMessageTest::kDt;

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

}  // namespace
