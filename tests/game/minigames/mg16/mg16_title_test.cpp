// The stage shooter's title: the stage menu by quests and flags, the main
// menu's choices (a cancel does nothing), the difficulty's flags, the
// options' switches, the unlockable list by flags; the pause's field-menu
// state.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "game/app/kx3_app.h"
#include "game/title/quest_mgr.h"
#include "tests/game/minigames/mg16/mg16_fixture.h"

namespace {

using namespace Mg16Test;
using Title = Mg16::Title;

// Drives the title without input: a state is forced, a list's result is written as if the player
// had decided, and the next update acts on it.
class Mg16Title : public Mg16Game {
protected:
    Title& title() { return *game().title; }
    // The title shown in the given state, its screen set up.
    void enter(std::int32_t state) {
        title().show();
        title().titleState = state;
        // Phase 0 makes the following update set the screen up; its zero time step does so without
        // moving any fade or intro along.
        title().screenPhase = 0;
        (void)title().update(0.0f);
    }
    // Past the main menu's intro.
    void mainReady() {
        enter(Title::kMain);
        // At most 60 steps, one second, so an intro that never ended would fail a later check and
        // not hang the test.
        for (int n = 0; n < 60 && title().introTime > 0.0f; ++n) {
            (void)title().update(1.0f / 60.0f);
        }
    }
    // Gives the values in shown order, so comparisons cover the order as well as the content.
    static std::vector<std::int64_t> values(const ListMenu& list) {
        std::vector<std::int64_t> out;
        for (std::int32_t n = 0; n < list.getCount(); ++n) {
            out.push_back(list.getEntry(n)->value);
        }
        return out;
    }
    // Decides the list's entry of the value.
    static void decide(ListMenu& list, std::int64_t value) {
        // The result is the entry's index and not its value. If no entry has the value, the result
        // stays as it was and the update sees no new decision.
        for (std::int32_t n = 0; n < list.getCount(); ++n) {
            if (list.getEntry(n)->value == value) {
                list.result = static_cast<std::int16_t>(n);
            }
        }
    }
};

TEST_F(Mg16Title, TheStageMenuShowsTheStagesByQuestsAndLocksThemByFlags) {
    struct Case {
        bool quest23, quest24, flag35, flag36;
        std::vector<std::int64_t> shown;
        std::uint8_t secondEnabled;
        std::uint16_t secondLabel;
    } const cases[] = {
        {false, false, true, true, {1}, 0, 0},
        {true, false, false, false, {1, 2}, 0, 1573},
        {true, true, true, false, {1, 2, 3}, 1, 1498},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::to_string(c.shown.size()));
        QuestMgr& quests = m_app.getQuestManager();
        // The quests live in the app and outlast a case, so both are cleared before the case sets
        // its own.
        quests.clearState(23, 0xFF);
        quests.clearState(24, 0xFF);
        if (c.quest23) {
            quests.setState(23, 1);
        }
        if (c.quest24) {
            quests.setState(24, 1);
        }
        // The first case sets both flags but no quest and still shows stage 1 alone: a flag can
        // unlock a stage but not bring it into view.
        c.flag35 ? m_app.setFlag(28035) : m_app.resetFlag(28035);
        c.flag36 ? m_app.setFlag(28036) : m_app.resetFlag(28036);
        Title::Entry entries[4];
        Title::stageEntries(entries);
        Title::UIItem_MG16PlateMenu* menu = Title::buildPlateMenu(nullptr, entries, nullptr);
        EXPECT_EQ(values(menu->menu), c.shown);
        if (c.shown.size() > 1) {
            EXPECT_EQ(entries[1].enabled, c.secondEnabled);
            EXPECT_EQ(entries[1].labelText, c.secondLabel);
            // The menu's disabled bit must agree with the entry it was built from, so a locked
            // stage is listed but cannot be taken.
            EXPECT_EQ((menu->menu.getEntry(1)->flags & UIItem_PlateMenu::kDisabled) == 0, c.secondEnabled != 0);
        }
        // The menu is the caller's to delete, once per case.
        delete menu;
    }
}

TEST_F(Mg16Title, TheMainMenuRoutesItsChoicesAndACancelDoesNothing) {
    mainReady();
    ASSERT_EQ(title().screenPhase, 1);
    // This is the order on screen; the ids are not sorted, so decide looks entries up by value.
    EXPECT_EQ(values(title().mainMenu->menu), (std::vector<std::int64_t>{1, 3, 5, 4, 2}));
    title().mainMenu->menu.result = ListMenu::kCancelled;
    (void)title().update(0.0f);
    EXPECT_EQ(title().titleState, Title::kMain) << "a cancel does nothing";
    struct Case {
        std::int64_t id;
        std::int32_t state;
    } const cases[] = {{1, Title::kStage}, {3, Title::kUnlocks}, {5, Title::kHelp}, {4, Title::kOptions},
                       {2, Title::kLeave}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.id);
        mainReady();
        // The same menu serves every case, so the mark left by the case before is taken off first.
        title().mainMenu->markChosen(false);
        decide(title().mainMenu->menu, c.id);
        (void)title().update(0.0f);
        EXPECT_EQ(title().titleState, c.state);
        EXPECT_EQ(title().mainChoice, c.id);
        // Every choice but leaving marks the menu as chosen.
        EXPECT_EQ(title().mainMenu->chosen, c.id != 2);
    }
    // A left title finishes at the next update.
    (void)title().update(0.0f);
    // This works on the state the loop left behind, so the leave case has to stay last in the
    // table.
    EXPECT_EQ(title().titleState, Title::kIdle);
}

TEST_F(Mg16Title, TheDifficultyStartsOnTwoAndSetsItsFlags) {
    mainReady();
    EXPECT_EQ(title().difficultyMenu->menu.getCursorEntry()->value, 2) << "difficulty 2 offered first";
    for (const std::int64_t c : {1, 2, 3}) {
        SCOPED_TRACE(c);
        // Each decision moves the title on to kChosen, so the screen is entered afresh for every
        // difficulty.
        enter(Title::kDifficulty);
        decide(title().difficultyMenu->menu, c);
        (void)title().update(0.0f);
        EXPECT_EQ(title().titleState, Title::kChosen);
        EXPECT_EQ(title().difficultyChoice, c);
        // 0 stands for no entry picked from the unlockable list, which is the other way to reach
        // kChosen.
        EXPECT_EQ(title().entryChoice, 0);
        // Difficulty 1 sets neither flag. Going 1, 2, 3 also shows that the old flag is dropped:
        // 28022, set by 2, must be off again after 3.
        EXPECT_EQ(m_app.checkFlag(28022), c == 2);
        EXPECT_EQ(m_app.checkFlag(28023), c == 3);
    }
    // Cancelling goes back to the stage menu.
    enter(Title::kDifficulty);
    title().difficultyMenu->menu.result = ListMenu::kCancelled;
    (void)title().update(0.0f);
    EXPECT_EQ(title().titleState, Title::kStage);
}

TEST_F(Mg16Title, OptionSwitchesToggleTheirRowAndFlag) {
    m_app.setFlag(28027);
    enter(Title::kOptions);
    Mg16::UIItem_MG16Window& window = *title().optionsWindow;
    ASSERT_EQ(values(window.list), (std::vector<std::int64_t>{0, 1, 2, 3, 4}));
    // The flag was set before entering, since the screen's setup copies the flags into the rows:
    // row 1 goes with 28027 and row 2 with 28028.
    EXPECT_EQ(window.selections[1], 1) << "the flag's state is the row's choice";
    EXPECT_EQ(window.selections[0], 0);
    // Confirming the row under the cursor toggles it and its flag.
    window.list.cursorRow = 1;
    window.list.result = 1;
    (void)title().update(0.0f);
    EXPECT_FALSE(m_app.checkFlag(28027));
    EXPECT_EQ(window.selections[1], 0);
    // The switch action does the same.
    window.list.cursorRow = 2;
    // One held frame counts as a fresh press of the action. It is put back to 0 below, or the next
    // update would see it as still pressed.
    m_app.setActionHoldFrames(15, 1);
    (void)title().update(0.0f);
    EXPECT_TRUE(m_app.checkFlag(28028));
    EXPECT_EQ(window.selections[2], 1);
    m_app.setActionHoldFrames(15, 0);
    // The leave row goes back to the main menu.
    // (Without its pattern texture the window does not fade in by itself.)
    window.fade.current = 1.0f;
    // Row 4 has no flag behind it; deciding it closes the window.
    window.list.cursorRow = 4;
    window.list.result = 4;
    (void)title().update(0.0f);
    EXPECT_EQ(title().titleState, Title::kMain);
    EXPECT_FALSE(window.isShowing());
}

TEST_F(Mg16Title, TheUnlockableListFollowsItsFlags) {
    struct Case {
        // Rows 1 and 14 need no flag. 28001 adds row 13, 28002 row 2 and 28012 row 12, while 27997
        // alone opens the whole list.
        std::vector<std::uint16_t> flags;
        std::vector<std::int64_t> rows;
    } const cases[] = {
        {{}, {1, 14}},
        {{28001}, {1, 13, 14}},
        {{28002, 28012}, {1, 2, 12, 14}},
        {{27997}, {1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11, 12, 13, 14}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.rows.size());
        // All four flags are reset, not just those of the case before, so each case starts from
        // the bare list.
        for (std::uint16_t f : {27997, 28001, 28002, 28012}) {
            m_app.resetFlag(f);
        }
        for (std::uint16_t f : c.flags) {
            m_app.setFlag(f);
        }
        // The window is closed so that entering again fills its list from the new flags.
        title().listWindow->close();
        enter(Title::kUnlocks);
        EXPECT_EQ(values(title().listWindow->list), c.rows);
    }
    // A decided entry finishes the title with it.
    title().listWindow->list.result = 4;
    (void)title().update(0.0f);
    EXPECT_EQ(title().titleState, Title::kChosen);
    // Index 4 of the list is value 5. That holds because the last case shows all fourteen rows;
    // with fewer, the same index would be another entry or none.
    EXPECT_EQ(title().entryChoice, 5);
    EXPECT_EQ(title().stageChoice, 0);
}

TEST_F(Mg16Title, TheTitleVoiceFollowsTheDrawAndTheFlags) {
    struct Case {
        bool flag09, flag05;
        std::uint32_t r;
        std::uint16_t voice;
    } const cases[] = {
        {true, true, 2, 5328},   {true, true, 3, 3638},   {false, true, 0, 3638}, {false, true, 4, 3846},
        {false, false, 0, 3846}, {false, false, 5, 3846}, {false, false, 6, 3045}, {true, false, 11, 3045},
    };
    // The draw is passed in, so each case is repeatable. Draw 0 shows the second flag at work:
    // 3638 with 28005 set and 3846 without.
    for (const Case& c : cases) {
        SCOPED_TRACE(c.r);
        c.flag09 ? m_app.setFlag(28009) : m_app.resetFlag(28009);
        c.flag05 ? m_app.setFlag(28005) : m_app.resetFlag(28005);
        EXPECT_EQ(Title::titleVoice(c.r), c.voice);
    }
    // With flag 28009 one draw in four is its voice.
    m_app.setFlag(28009);
    int hers = 0;
    // Twelve draws hold three full rounds of four, hence 3. Draws that miss fall through to the
    // other voices, as 3 and 11 do in the table.
    for (std::uint32_t r = 0; r < 12; ++r) {
        hers += Title::titleVoice(r) == 5328 ? 1 : 0;
    }
    EXPECT_EQ(hers, 3);
}

TEST_F(Mg16Title, ThePauseStateBeginsOnceAndEndsOnce) {
    Mg16::PauseMenu& pause = game().uiFront->pauseMenu;
    pause.begin(false);
    EXPECT_TRUE(pause.begun);
    EXPECT_TRUE(pause.fadedVolumes);
    // Passing true while the state is already begun must not turn the earlier fade into a silent
    // begin.
    pause.begin(true);
    EXPECT_TRUE(pause.fadedVolumes) << "a second begin changes nothing";
    pause.end();
    EXPECT_FALSE(pause.begun);
    // After an end the state can begin again, and this time the argument counts.
    pause.begin(true);
    EXPECT_FALSE(pause.fadedVolumes) << "silent: the volumes stay";
    pause.end();
    // A second end finds nothing begun and leaves it so.
    pause.end();
    EXPECT_FALSE(pause.begun);
}

}  // namespace
