// The boat course's title menu and HUD on a running field with a
// writer-made text table and course table: the course list by the unlock
// flags, the refusals of locked courses and of a missing permit, the
// difficulty list and its way back, a difficulty the table cannot run, the
// popups' six slots and their fade, and where the lean warning and the
// progress marker go.
#include <gtest/gtest.h>

#include <cmath>
#include <memory>
#include <string>
#include <vector>

#include "game/app/kx3_app.h"
#include "game/draw/windows/text_window.h"
#include "game/field/char_work.h"
#include "game/field/field_map.h"
#include "game/minigames/boat/mg12_data_table.h"
#include "game/minigames/boat/mg12_hud.h"
#include "game/minigames/boat/mg12_pause_menu.h"
#include "game/minigames/common/script_pair.h"
#include "game/tables/text_tables.h"
#include "game/ui/ui_list.h"
#include "game/ui/ui_num.h"
#include "tests/game/minigames/boat/mg12_course_support.h"
#include "tools/tbl/tbl_writer.h"

namespace {

using N = std::int64_t;
using Mg12::TitleMenu;

constexpr float kFrame = 1.0f / 60.0f;
constexpr std::uint32_t kConfirmPad = 2;
constexpr std::uint32_t kCancelPad = 1;

// The text is derived from the row's id, 633 giving "T633", so comparing message() with
// textOf(633) shows which row the window took.
std::string textOf(N id) { return "T" + std::to_string(id); }

// The fixture puts a HUD with its title menu on the course field. A test opens the course list,
// moves the cursor and presses a button through frame(), then reads the menu's state, its result
// and the text of the message window.
class Mg12TitleMenuTest : public Mg12Test::CourseFieldTest {
protected:
    void writeFiles() override {
        CourseFieldTest::writeFiles();
        TblTool::Table texts;
        for (N id = 633; id <= 646; ++id) {
            texts.rows.push_back(TblTool::schemaRow("TextTableData", {{"id", id}, {"text", textOf(id)}}));
        }
        // Row 1427 lies outside the run of ids above; it is the message shown with the difficulty
        // list.
        texts.rows.push_back(TblTool::schemaRow("TextTableData", {{"id", N{1427}}, {"text", textOf(1427)}}));
        const TblTool::Bytes textBytes = TblTool::writeTable(texts);
        // The string is built from a range, so zero bytes in the binary table are kept; a
        // construction from a char pointer would stop at the first one.
        writeText("data/text/dat/t_text.tbl", std::string(textBytes.begin(), textBytes.end()));
        // Course 0 runs on difficulty 0 only: on difficulty 1 its boat has no
        // speed (its route would never end).
        TblTool::Table course;
        // Only course 0 has points here. Difficulty 1 is listed like difficulty 0 but names no
        // speed, and the test of the refused difficulty relies on that.
        course.rows = {TblTool::schemaRow("BaseParam", {{"normalFlagScale", 1.0}}),
                       TblTool::schemaRow("DifficultyParam", {{"difficulty", N{0}}, {"boatSpeed0", 5.0}}),
                       TblTool::schemaRow("DifficultyParam", {{"difficulty", N{1}}}),
                       TblTool::schemaRow("CoursePoint", {{"course", N{0}}, {"y", -2.58}}),
                       TblTool::schemaRow("CoursePoint",
                                          {{"course", N{0}}, {"y", -2.58}, {"z", 50.0}})};
        const TblTool::Bytes courseBytes = TblTool::writeTable(course);
        writeText("data/text/dat/t_mg12.tbl", std::string(courseBytes.begin(), courseBytes.end()));
        // The pause menu's content: it answers with work 201 after a wait.
        writeScript("scripts/minigame/dat/mg12.dat", ".script mg12\n.function \"Mg12_Pause\" @pause\n"
                                                     "pause:\n  wait 2\n  set_work 246 [ work:201 ]\n  return\n");
    }
    void SetUp() override {
        CourseFieldTest::SetUp();
        // A fatal failure in the base's set-up leaves only that function, so it has to be asked
        // for here before the lines below use what the base should have made.
        if (HasFatalFailure()) {
            return;
        }
        useTextTable();
        ASSERT_TRUE(m_table.load());
        // The permit is granted by default, so a refusal in a test comes from the course's lock
        // unless the test takes the permit away itself.
        m_app.setWork(TitleMenu::kPermitWork, 1);
        m_hud.create();
        m_hud.titleMenu.table = &m_table;
    }
    void TearDown() override {
        // The HUD goes first, while the field it was created on is still there.
        m_hud.release();
        CourseFieldTest::TearDown();
    }
    // Runs one frame with at most one button down; 0xFFFF means none. The hold count is 1 during
    // the updates and 0 again afterwards, so a press lasts a single frame and the next call starts
    // with the button up.
    void frame(std::uint32_t pad = 0xFFFF) {
        if (pad != 0xFFFF) {
            m_app.setActionHoldFrames(pad, 1);
        }
        // The draw lists are stepped before the HUD, so the menu works on windows and lists that
        // have already advanced in this frame.
        for (DrawList& list : m_app.windowLists) {
            updateDrawList(list, kFrame);
        }
        m_hud.update(kFrame);
        if (pad != 0xFFFF) {
            m_app.setActionHoldFrames(pad, 0);
        }
    }
    // Runs frames until the menu is in the state, at most 600, which is 10 seconds. If the state
    // is already current no frame is run, so after a request a caller needs a frame of its own
    // first, or the old state may be taken for the new one.
    bool until(std::int32_t state, int limit = 600) {
        for (int n = 0; n < limit && menu().states.current() != state; ++n) {
            frame();
        }
        return menu().states.current() == state;
    }
    TitleMenu& menu() { return m_hud.titleMenu; }
    // The values come in list order, so a comparison checks the order of the entries as well as
    // their presence.
    std::vector<N> values() {
        std::vector<N> out;
        const UI_ListMenu& list = menu().list->menu;
        for (std::int32_t n = 0; n < list.getCount(); ++n) {
            out.push_back(list.getEntry(n)->value);
        }
        return out;
    }
    // The entry is looked up by its value and not by its position: entry 4 is fourth in the list
    // while course 3 is hidden and fifth once it is shown.
    bool dimmed(N value) {
        const UI_ListMenu& list = menu().list->menu;
        for (std::int32_t n = 0; n < list.getCount(); ++n) {
            if (list.getEntry(n)->value == value) {
                return (list.getEntry(n)->flags & ListMenuEntry::kDimmed) != 0;
            }
        }
        // Without this failure a missing entry would read as not dimmed, and an EXPECT_FALSE on it
        // would pass.
        ADD_FAILURE() << "no entry " << value;
        return false;
    }
    // The course list open and taking input.
    void openCourses() {
        // Cleared first, so that the check below proves open() set the flag and not the case
        // before. A failing ASSERT leaves only this helper; the calling test goes on.
        m_hud.menuActive = false;
        menu().open();
        ASSERT_TRUE(m_hud.menuActive);
        ASSERT_TRUE(until(TitleMenu::kCourseInput));
    }
    // The entry confirmed; what it asks for runs from the next frame.
    void choose(N value) {
        menu().list->menu.setCursorByValue(value);
        frame(kConfirmPad);
        frame();
    }
    // Gives an empty string for a missing or hidden window, so a comparison with a row's text also
    // checks that the message is on screen. A referenced text takes precedence over the window's
    // own.
    std::string message() {
        TextWindow* window = Mg12::fieldMessageWindow();
        if (window == nullptr || !window->isShown()) {
            return "";
        }
        return window->textRef != nullptr ? window->textRef : window->text;
    }

    // Declared before the HUD, whose title menu keeps a pointer to it: members are destroyed in
    // reverse order, so the table outlives the menu.
    Mg12::DataTable m_table;
    Mg12::Hud m_hud;
};

TEST_F(Mg12TitleMenuTest, TheCourseListFollowsTheUnlockFlags) {
    struct Case {
        std::vector<std::uint16_t> flags;
        std::vector<N> values;
        bool course1Dimmed, course2Dimmed;
    };
    // Courses 1 and 2 are listed even when locked, but dimmed; 28032 alone lights course 1. Course
    // 3 is not listed at all until the last case, where the list grows from six entries to seven.
    const Case cases[] = {
        {{}, {0, 1, 2, 4, 5, 6}, true, true},
        {{28032}, {0, 1, 2, 4, 5, 6}, false, true},
        {{28032, 28033, 28034}, {0, 1, 2, 3, 4, 5, 6}, false, false},
    };
    for (const Case& c : cases) {
        // The flags live in the app and would carry over from the case before, so all of them are
        // cleared first.
        for (std::uint16_t flag : TitleMenu::kCourseFlags) {
            m_app.resetFlag(flag);
        }
        for (std::uint16_t flag : c.flags) {
            m_app.setFlag(flag);
        }
        openCourses();
        EXPECT_EQ(values(), c.values) << c.flags.size() << " flags";
        EXPECT_EQ(dimmed(1), c.course1Dimmed);
        EXPECT_EQ(dimmed(2), c.course2Dimmed);
        EXPECT_FALSE(dimmed(0));
        EXPECT_EQ(message(), textOf(633));
        EXPECT_EQ(menu().list->menu.getCursorIndex(), 0);
    }
}

TEST_F(Mg12TitleMenuTest, ALockedCourseOrAMissingPermitIsRefusedWithItsText) {
    struct Case {
        N course;
        std::int32_t permit;
        N text;
    };
    // The first two cases hold the permit, so the lock is what refuses them, each with its own
    // text. The third picks course 0, which is never dimmed, without the permit.
    const Case cases[] = {{1, 1, 643}, {2, 1, 644}, {0, 0, 634}};
    for (const Case& c : cases) {
        m_app.setWork(TitleMenu::kPermitWork, c.permit);
        openCourses();
        choose(c.course);
        ASSERT_EQ(menu().states.current(), TitleMenu::kRefusal) << c.course;
        EXPECT_EQ(message(), textOf(c.text)) << c.course;
        // The course is stored even though it is refused, so the stored course alone does not mean
        // that a run was chosen; the result, checked below, does.
        EXPECT_EQ(menu().course, c.course);
        // The refusal holds until the player confirms it, then the course
        // list takes input again with its own message.
        for (int n = 0; n < 30; ++n) {
            frame();
        }
        EXPECT_EQ(menu().states.current(), TitleMenu::kRefusal);
        frame(kConfirmPad);
        ASSERT_TRUE(until(TitleMenu::kCourseInput)) << c.course;
        EXPECT_EQ(message(), textOf(633));
        EXPECT_EQ(menu().result, TitleMenu::kNone);
    }
}

TEST_F(Mg12TitleMenuTest, TheDifficultyListPlaysAndCancelsBackToARebuiltCourseList) {
    openCourses();
    choose(0);
    ASSERT_TRUE(until(TitleMenu::kDifficultyInput));
    EXPECT_EQ(values(), (std::vector<N>{0, 1}));
    EXPECT_EQ(message(), textOf(1427));
    // Cancel: the course list again from its first entry.
    menu().list->menu.setCursorByValue(1);
    // The cursor stood on the second entry when cancel was pressed, so the index 0 expected below
    // cannot be a position left over from this list.
    frame(kCancelPad);
    ASSERT_TRUE(until(TitleMenu::kCourseInput));
    EXPECT_EQ(values(), (std::vector<N>{0, 1, 2, 4, 5, 6}));
    EXPECT_EQ(menu().list->menu.getCursorIndex(), 0);
    // Difficulty 1 cannot run course 0: refused, the list stays.
    choose(0);
    ASSERT_TRUE(until(TitleMenu::kDifficultyInput));
    choose(1);
    EXPECT_EQ(menu().states.current(), TitleMenu::kDifficultyInput);
    EXPECT_EQ(menu().result, TitleMenu::kNone);
    EXPECT_TRUE(m_sink.contains(1, "course 0 on difficulty 1 has no row or no route; refused\n")) << "a level-1 line";
    choose(0);
    ASSERT_TRUE(until(TitleMenu::kClosed));
    EXPECT_EQ(menu().result, TitleMenu::kPlay);
    EXPECT_EQ(menu().course, 0);
    EXPECT_EQ(menu().difficulty, 0);
    // The wait above ends as soon as the closed state is current; the state itself has to run once
    // before the flag is cleared.
    frame();
    EXPECT_FALSE(m_hud.menuActive) << "the closed state clears the active flag";
}

TEST_F(Mg12TitleMenuTest, TheOtherEntriesAndCancelCloseWithTheirResult) {
    // Each press is paired by index with the result below it. The last one cancels with the cursor
    // on course 0 and must give kQuit, the same as entry 6, rather than choose the course.
    const std::pair<std::uint32_t, N> presses[] = {{kConfirmPad, 4}, {kConfirmPad, 5}, {kConfirmPad, 6}, {kCancelPad, 0}};
    const std::int32_t results[] = {TitleMenu::kPartner, TitleMenu::kHelp, TitleMenu::kQuit, TitleMenu::kQuit};
    for (std::size_t n = 0; n < 4; ++n) {
        openCourses();
        menu().list->menu.setCursorByValue(presses[n].second);
        frame(presses[n].first);
        ASSERT_TRUE(until(TitleMenu::kClosed)) << n;
        EXPECT_EQ(menu().result, results[n]) << n;
    }
}

TEST_F(Mg12TitleMenuTest, SixPopupsAtMostAndEachFadesBackToAFreeSlot) {
    m_hud.showScoreBoard(true);
    // All seven are asked for with no frame between them, so no slot can come free before the
    // last.
    for (int n = 0; n < 7; ++n) {
        m_hud.popPlus(2);
    }
    // The numbers' pictures are tested on the device; here the slots.
    int active = 0;
    for (const Mg12::Hud::Popup& popup : m_hud.popups) {
        active += popup.active ? 1 : 0;
        EXPECT_EQ(popup.kind, 0);
    }
    EXPECT_EQ(active, 6) << "the seventh is not shown";
    // Rise and fade in, then fade out: the slot is free again.
    for (int n = 0; n < 120; ++n) {
        // 120 frames are 2 seconds, within which a popup has to rise and fade out completely.
        frame();
    }
    for (const Mg12::Hud::Popup& popup : m_hud.popups) {
        EXPECT_FALSE(popup.active);
        EXPECT_FLOAT_EQ(popup.plus->getWorldAlpha(false), 0.0f);
    }
    // With every slot free again the next popup takes the first one. Kind 1 marks a minus, kind 0
    // a plus.
    m_hud.popMinus();
    EXPECT_TRUE(m_hud.popups[0].active);
    EXPECT_EQ(m_hud.popups[0].kind, 1);
    EXPECT_FALSE(m_hud.popups[1].active);
}

TEST_F(Mg12TitleMenuTest, TheWarningStaysOnScreenAndTheMarkerFollowsTheProgress) {
    struct Case {
        float sx, sy;
        std::int32_t side;
        float x, y;
    };
    // Side 1 puts the warning 264 to the left, 1000 - 264 = 736, and side 2 puts it 88 to the
    // right, 1000 + 88 = 1088. The result is then held on screen: 1900 + 88 = 1988 becomes 1648
    // and 100 - 264 = -164 becomes 96, while y is kept between 54 and 850.
    const Case cases[] = {
        {1000.0f, 500.0f, 1, 736.0f, 500.0f},   // left of the partner
        {1000.0f, 500.0f, 2, 1088.0f, 500.0f},  // right of it
        {1900.0f, 10.0f, 2, 1648.0f, 54.0f},    // the right edge and the top
        {100.0f, 1000.0f, 1, 96.0f, 850.0f},    // the left edge and the bottom
    };
    for (const Case& c : cases) {
        float x = 0.0f;
        float y = 0.0f;
        Mg12::Hud::warningPlace(c.sx, c.sy, c.side, x, y);
        EXPECT_FLOAT_EQ(x, c.x) << c.sx << " side " << c.side;
        EXPECT_FLOAT_EQ(y, c.y) << c.sy;
    }
    m_hud.showProgress(true);
    m_hud.progress = 0.5f;
    // The marker is moved by the HUD's update and not by the assignment, so a frame has to run
    // before its place is read.
    frame();
    EXPECT_FLOAT_EQ(m_hud.progressMarker->getPosition().getX(), 903.0f);
}

TEST_F(Mg12TitleMenuTest, ThePauseMenuRunsItsScriptOverThePausedFieldAndReadsTheChoice) {
    // Declared before the pause menu that is built on its script, so it is destroyed after it.
    ScriptPair game;
    ASSERT_TRUE(game.load("data/scripts/minigame/dat/mg12.dat"));
    Mg12::PauseMenu pause(game.script);
    // Work 246 as the script leaves it, and the choice that follows.
    const std::pair<std::int32_t, std::int32_t> cases[] = {{0, Mg12::PauseMenu::kRetry},
                                                           {1, Mg12::PauseMenu::kTitle},
                                                           {2, Mg12::PauseMenu::kQuit},
                                                           {3, Mg12::PauseMenu::kBack},
                                                           {-1, Mg12::PauseMenu::kBack}};
    for (const auto& [work, choice] : cases) {
        m_app.setWork(201, work);
        // 99 is no answer of any case, so a value left in work 246 by the case before cannot pass
        // for the script's own.
        m_app.setWork(246, 99);
        pause.openOver(*m_field);
        EXPECT_TRUE(pause.active);
        EXPECT_TRUE(pause.isPausedByMenu()) << "the field is paused under the menu";
        EXPECT_EQ(m_app.getWork(246), 99) << "the function is bound, not run at once";
        int steps = 0;
        // A step returns true while the script is still running. The script waits before it
        // answers, so at least one step must do so; the limit of 600 keeps a script that never
        // ends from hanging the test.
        while (pause.step(m_field, kFrame) && steps < 600) {
            ++steps;
        }
        EXPECT_GE(steps, 1) << "the menu waits while its script runs";
        EXPECT_LT(steps, 600);
        EXPECT_FALSE(pause.active);
        EXPECT_EQ(pause.choice, choice) << work;
        EXPECT_FALSE(pause.step(m_field, kFrame)) << "an inactive menu does nothing";
    }
}

}  // namespace
