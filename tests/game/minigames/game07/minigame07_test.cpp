// The versus block puzzle as the manager runs it, on the application with
// its table, names and script written to a scratch game root: both wells
// topping out together, the freeze after a skill, the win bookkeeping and
// win script, the all-beaten achievement, mode 2's end and the menu's
// cancels, disabled entries and opponent list.
#include <gtest/gtest.h>

#include <memory>

#include "game/missions/mission_mgr.h"
#include "game/minigames/game07/mg07_table_data.h"
#include "game/minigames/game07/minigame07.h"
#include "game/minigames/common/minigame_result.h"
#include "game/minigames/common/minigame_result_lines.h"
#include "game/minigames/game07/minigame07_menu.h"
#include "game/tables/text_tables.h"
#include "game/ui/ui_list.h"
#include "tests/game/app/services/store_fixture.h"
#include "tests/game/tables/table_fixture.h"
#include "tools/script/script_assembler.h"

namespace {

using TableTest::row;
using N = std::int64_t;
using S = std::string;

// Runs MiniGame07 one frame at a time on a scratch root holding a small character table, names and
// an assembled script. Most tests do not play a match: playing(), toppedOut() and matchOver() put
// the game straight into the state of interest, then press(), step() and release() carry one key
// press through it. Results are read from the game's flow, its menu, the application's work values
// and the mission counter. Files and names must be in place before start(), because the game takes
// its data from them.
constexpr float kFrame = 1.0f / 30.0f;
constexpr std::uint32_t kConfirm = 2;
constexpr std::uint32_t kCancel = 1;
constexpr std::uint32_t kPause = 9;
constexpr std::uint32_t kDown = 14;
// The same number stands as a literal in the win script assembled in SetUp; the two must change
// together.
constexpr std::uint16_t kMarkWork = 200;

TblTool::Row chr(N id, N level, N unlock, N clear) {
    return row("MG07ChrData", {{"id", id}, {"level", level}, {"style", N{0}}, {"portrait", S{""}}, {"effect", S{""}},
                               {"voiceStart", N{0}}, {"voiceWin", N{0}}, {"voiceLose", N{0}}, {"unlockFlag", unlock},
                               {"clearFlag", clear}, {"pickFlag", N{0}}});
}

TblTool::Row name(N id, const S& text) {
    return row("NameTableData", {{"id", id}, {"name", text}, {"model", S{"chr000"}}});
}

// Owns the name table and the game, while the application only holds a pointer to the names. Tests
// may replace either one, but the application must be given the new name table afterwards.
class Game07Test : public TableTest::TableFixture {
protected:
    void SetUp() override {
        TableFixture::SetUp();
        std::vector<TblTool::Row> rows;
        for (N id = 0; id < 18; ++id) {
            rows.push_back(row("text_lst", {{"id", id}, {"text", "text " + std::to_string(id)}}));
        }
        // Flag kShown is set below, which unlocks 1, 2 and 3; flags 4445 and 4444 are not set in
        // these tests, so 0 and 4 stay locked. Each opponent has a clear flag of its own, so
        // setting 5001 marks character 1 alone as beaten.
        rows.push_back(chr(0, 0, 4445, 0));
        rows.push_back(chr(1, 0, kShown, 5001));
        rows.push_back(chr(2, 4, kShown, 5002));
        rows.push_back(chr(3, 1, kShown, 5003));  // no name row: never listed
        rows.push_back(chr(4, 1, 4444, 5004));    // not unlocked
        writeRows("t_mg07", rows);
        writeRows("t_name", {name(0, "Tovin"), name(1, "Merel"), name(2, "Ardin"), name(4, "Hidden")});
        m_names = std::make_unique<NameTable>();
        m_app.setNameTable(m_names.get());
        m_app.setFlag(kShown);
        // The win script marks its run in a work value.
        Bytes image;
        std::string error;
        // The win function leaves 1 in work value 200 and the manual returns at once, so a test
        // can tell that the win script ran.
        ASSERT_TRUE(ScriptTool::assemble(".script mg07\n.function \"Mg07_WinScript\" @win\n.function \"Mg07_Manual\" "
                                         "@manual\nwin:\n  set_work 200 [ 1 ]\n  return\nmanual:\n  return\n",
                                         image, &error))
            << error;
        const std::filesystem::path script = m_root / "data/scripts/minigame/dat/mg07.dat";
        std::filesystem::create_directories(script.parent_path());
        ASSERT_TRUE(TblTool::writeFileBytes(script.string(), image));
    }
    void TearDown() override {
        // Some tests release and reset the game themselves, so there may be none left here.
        if (m_game != nullptr) {
            (void)m_game->release(false);
            m_game.reset();
        }
        // The application lets go of the names before they are destroyed, or it would keep a
        // dangling pointer.
        m_app.setNameTable(nullptr);
        m_names.reset();
        TableFixture::TearDown();
    }
    using Bytes = std::vector<std::uint8_t>;

    // The assignment destroys any earlier game, so a reference returned by a previous start() must
    // not be used after the next one.
    MiniGame07& start(std::int32_t mode) {
        m_game = std::make_unique<MiniGame07>();
        m_game->init(mode);
        return *m_game;
    }
    // A press seen by the next step's first question.
    void press(std::uint32_t action) { m_app.setActionHoldFrames(action, 1); }
    // Puts the hold count back to 0, so a later step does not take the same press for a new one.
    void release(std::uint32_t action) { m_app.setActionHoldFrames(action, 0); }
    // Stops early once the script returns 0, which means the game has ended, and hands that value
    // back.
    std::int32_t step(std::int32_t frames = 1) {
        std::int32_t running = 1;
        for (std::int32_t n = 0; n < frames && running != 0; ++n) {
            running = m_game->stepScript(kFrame);
        }
        return running;
    }
    // A match between the player (0) and an opponent, already in play.
    void playing(std::uint16_t opponent) {
        // The match is set up first and the flow forced to Playing after it. The menu opened by
        // init() is then hidden and its input block lifted, so the wells and not the menu get the
        // next step. A solo run must set soloMode before this call.
        m_game->setupMatch(0, opponent);
        m_app.setWork(MiniGame07::kOpponentWork, opponent);
        m_game->flow = Mg07FlowState::Playing;
        m_game->menuBlocked = false;
        m_game->menu->hide();
    }
    // Both wells at the end of a match the left board won or lost.
    void matchOver(bool won) {
        // 1 is a win and 2 a loss, and the two wells always get opposite values.
        m_game->left.result = won ? 1 : 2;
        m_game->right.result = won ? 2 : 1;
        for (Mg07Board* board : {&m_game->left, &m_game->right}) {
            board->state = Mg07BoardState::Over;
            // A timer equal to its duration means the closing wait is over, so the next confirm is
            // accepted at once.
            board->stateTimer = board->stateDuration = 20;
        }
        m_game->flow = Mg07FlowState::GameOver;
    }
    // Fills the well from row 4 down with garbage, which does not clear as a match, and leaves it
    // in Resolve, where the next step finds it topped out. Waiting rows and a stored defence are
    // removed because Resolve would act on them; a defence would clear rows and save the well.
    static void toppedOut(Mg07Board& board) {
        for (std::int32_t row = 4; row < Mg07Board::kRows; ++row) {
            for (std::int32_t column = 0; column < Mg07Board::kColumns; ++column) {
                board.grid[row][column] = Mg07Cell{5, 0, 0, 0};
            }
        }
        board.pendingRise = 0;
        board.defencePending = false;
        board.state = Mg07BoardState::Resolve;
    }

    static constexpr std::uint16_t kShown = 900;
    std::unique_ptr<NameTable> m_names;
    std::unique_ptr<MiniGame07> m_game;
};

TEST_F(Game07Test, BothWellsToppingOutTogetherIsThePlayersLoss) {
    MiniGame07& game = start(0);
    playing(1);
    toppedOut(game.left);
    toppedOut(game.right);
    EXPECT_EQ(step(), 1);
    EXPECT_EQ(game.flow, Mg07FlowState::GameOver);
    // When both wells fill in the same step, the left one gets the loss and the right one the win,
    // and the outcome work value follows the left well.
    EXPECT_EQ(game.left.result, 2);
    EXPECT_EQ(game.right.result, 1);
    EXPECT_EQ(m_app.getWork(MiniGame07::kOutcomeWork), 2);
    EXPECT_EQ(game.left.stateDuration, 20);

    // The player alone topping out is a win for the CPU only when it is the player's.
    start(0);
    playing(1);
    // The second start() destroyed the game that the reference above named, so the test goes on
    // through m_game.
    toppedOut(m_game->right);
    (void)step();
    EXPECT_EQ(m_game->left.result, 1);
    EXPECT_EQ(m_app.getWork(MiniGame07::kOutcomeWork), 1);
}

TEST_F(Game07Test, ASoloRunEndsWithTheResultScreenAndLeavesTheOutcomeAlone) {
    MiniGame07& game = start(0);
    // 7 is neither a win (1) nor a loss (2), so finding it again later shows that a solo run
    // writes no outcome.
    m_app.setWork(MiniGame07::kOutcomeWork, 7);
    // Has to come before playing(): the characters here have style 0, so speed class 1 can only
    // come from the solo mode.
    game.soloMode = true;
    playing(0);
    EXPECT_EQ(game.speedClass, 1);
    const std::int32_t rightTimer = game.right.stateTimer;
    toppedOut(game.left);
    game.left.chainBonus = 200;
    game.left.blocksCleared = 12;
    game.left.dropBonus = 5;
    (void)step();
    EXPECT_EQ(game.flow, Mg07FlowState::GameOver);
    EXPECT_EQ(game.left.result, 2);
    EXPECT_EQ(game.right.stateTimer, rightTimer) << "the right well never steps alone";
    EXPECT_EQ(m_app.getWork(MiniGame07::kOutcomeWork), 7);
    // Skips the closing wait; confirm is then taken on the next step.
    game.left.stateTimer = game.left.stateDuration;
    press(kConfirm);
    (void)step();
    release(kConfirm);
    EXPECT_EQ(game.flow, Mg07FlowState::SoloResult);
    (void)step();
    EXPECT_EQ(game.flow, Mg07FlowState::ResultWait);
    ASSERT_NE(game.resultScreen, nullptr);
    const UIItem_MgResultScoreElementBase* total = game.resultScreen->findLine(MinigameResult::kTotalLine);
    ASSERT_NE(total, nullptr);
    EXPECT_EQ(total->getTarget(), 200 + 12 * 10 + 5);
    ASSERT_NE(game.resultScreen->findLine(1), nullptr);
    EXPECT_EQ(game.resultScreen->findLine(1)->getTarget(), 120);
    // The screen counts up and waits for confirm; closed, it gives the
    // main menu back.
    for (std::int32_t frame = 0; frame < 600 && game.flow != Mg07FlowState::MainMenu; ++frame) {
        // Confirm is pressed only while the screen waits for it in sub-state 5, and released after
        // the step so that each wait gets a fresh press. The 600 frames bound the loop if the
        // screen never closes.
        const bool waiting = game.resultScreen->state == MinigameResult::kLines && game.resultScreen->subState == 5;
        if (waiting) {
            press(kConfirm);
        }
        (void)step();
        if (waiting) {
            release(kConfirm);
        }
    }
    EXPECT_EQ(game.flow, Mg07FlowState::MainMenu) << "the closed screen returns to the main menu";
}

TEST_F(Game07Test, TheFreezeAfterASkillStopsTheWellsAndThePause) {
    MiniGame07& game = start(0);
    playing(1);
    game.freezeTimer = 60;
    game.cutInKind = 1;
    const std::int32_t readyTimer = game.left.stateTimer;
    // The freeze loses one frame per step, from 60 to 0. Pause is pressed on each of these steps
    // and ignored, the last one included; the press after the loop is the first to work.
    for (std::int32_t frame = 0; frame < 60; ++frame) {
        press(kPause);
        (void)step();
        ASSERT_EQ(game.flow, Mg07FlowState::Playing) << frame;
    }
    EXPECT_EQ(game.left.stateTimer, readyTimer) << "no well moved";
    EXPECT_EQ(game.freezeTimer, 0);
    EXPECT_EQ(game.cutInKind, 0) << "the cut-in plays as the freeze ends";
    press(kPause);
    (void)step();
    EXPECT_EQ(game.flow, Mg07FlowState::Paused);
    EXPECT_TRUE(game.paused);
    EXPECT_EQ(game.menu->kind, MiniGame07_Menu::kPause);
    release(kPause);
}

TEST_F(Game07Test, AWinCountsOnlyUnbeatenOpponentsButAlwaysRunsTheWinScript) {
    struct Case {
        bool beaten;
        std::int32_t counted;
    } cases[] = {{false, 1}, {true, 0}};
    for (const Case& c : cases) {
        if (c.beaten) {
            // This is character 1's clear flag. It stays set afterwards, so the beaten case has to
            // come second.
            m_app.setFlag(5001);
        }
        // The previous case's script left 1 here; without the reset the second case would pass
        // even if its script never ran.
        m_app.setWork(kMarkWork, 0);
        // The condition's counter in a work value of its own.
        m_app.getMissionTracker().tables().setConditionWork(MissionMgr::counterCode(MiniGame07::kBeatenCondition), 210);
        // The counter carries over from case to case, so the check uses the difference: 1 for the
        // first win, 0 once the opponent is beaten.
        const std::int32_t before = m_app.getMissionTracker().getCondValue(MiniGame07::kBeatenCondition);
        MiniGame07& game = start(0);
        playing(1);
        matchOver(true);
        press(kConfirm);
        (void)step();
        release(kConfirm);
        EXPECT_EQ(game.flow, Mg07FlowState::WinScript);
        EXPECT_EQ(game.resultKind, 1);
        // The win is counted on entering WinScript, before the script itself has run.
        EXPECT_EQ(m_app.getMissionTracker().getCondValue(MiniGame07::kBeatenCondition) - before, c.counted);
        (void)step(3);
        EXPECT_EQ(m_app.getWork(kMarkWork), 1) << "the win script ran";
        EXPECT_EQ(game.flow, Mg07FlowState::MainMenu);
        (void)game.release(false);
        m_game.reset();
    }
}

TEST_F(Game07Test, ThirtyTwoBeatenCharactersUnlockTheAchievement) {
    GameAppTest::StoreFixture store;
    struct Case {
        std::int32_t beaten;
        bool unlocked;
    } cases[] = {{31, false}, {32, true}};
    for (const Case& c : cases) {
        std::vector<TblTool::Row> rows;
        for (N id = 100; id < 100 + c.beaten; ++id) {
            // Every character has its own clear flag, 3100 to 3130 for 31 characters and up to
            // 3131 for 32, and all are set.
            rows.push_back(chr(id, 0, 0, 3000 + id));
            m_app.setFlag(static_cast<std::uint16_t>(3000 + id));
        }
        // The five extra characters never count.
        for (N id : {0, 29, 32, 263, 3925}) {
            // Their clear flag is kShown, which is set, so they look beaten. If they counted, 31 +
            // 5 would pass 32 and the first case would unlock too.
            rows.push_back(chr(id, 0, 0, kShown));
        }
        writeRows("t_mg07", rows);
        MiniGame07& game = start(0);
        m_app.setWork(MiniGame07::kOpponentWork, 100);
        // Goes straight to the state in which the beaten characters are counted. The case that
        // must not unlock runs first, as both share one application and store.
        game.flow = Mg07FlowState::WinScript;
        (void)step();
        EXPECT_EQ(m_app.isTrophyReported(MiniGame07::kAllBeatenTrophy), c.unlocked) << c.beaten;
        (void)game.release(false);
        m_game.reset();
    }
}

TEST_F(Game07Test, ModeTwoEndsAtOnceOnAWinAndOffersARetryOnALoss) {
    MiniGame07& game = start(2);
    playing(21);
    matchOver(true);
    press(kConfirm);
    // 0 tells the caller that the game is over: a win in mode 2 leaves without a win script or a
    // menu.
    EXPECT_EQ(step(), 0);
    release(kConfirm);

    MiniGame07& again = start(2);
    playing(21);
    matchOver(false);
    press(kConfirm);
    EXPECT_EQ(step(), 1);
    release(kConfirm);
    // After a loss the game keeps running and shows mode 2's own menu after a match.
    EXPECT_EQ(again.flow, Mg07FlowState::AfterMatchMenu);
    EXPECT_EQ(again.menu->kind, MiniGame07_Menu::kAfterSpecial);
    (void)game;
}

TEST_F(Game07Test, CancelDoesNothingInTheMainAndAfterMatchMenus) {
    MiniGame07& game = start(0);
    for (std::int32_t kind : {MiniGame07_Menu::kMain, MiniGame07_Menu::kAfterMatch, MiniGame07_Menu::kAfterSpecial,
                              MiniGame07_Menu::kPause}) {
        // The menu is opened and updated directly, without stepping the game, so the flow cannot
        // react to the result and one game serves all four kinds.
        game.menu->open(kind, 792, 453);
        press(kCancel);
        (void)game.menu->update(kFrame);
        release(kCancel);
        if (kind == MiniGame07_Menu::kPause) {
            EXPECT_FALSE(game.menu->opened);
            EXPECT_EQ(game.menu->selection, MiniGame07_Menu::kCancelled);
        } else {
            EXPECT_TRUE(game.menu->opened) << kind;
            EXPECT_EQ(game.menu->selection, MiniGame07_Menu::kNothing) << kind;
        }
    }
}

TEST_F(Game07Test, ADisabledEntryBuzzesAndTheMenuStaysOpen) {
    MiniGame07& game = start(2);
    // Mode 2: start, own character, manual, quit (disabled).
    ASSERT_EQ(game.menu->getCount(), 4);
    // Three presses lead from the first entry to the fourth, the disabled quit entry.
    for (std::int32_t n = 0; n < 3; ++n) {
        press(kDown);
        (void)game.menu->update(kFrame);
        release(kDown);
    }
    press(kConfirm);
    (void)game.menu->update(kFrame);
    release(kConfirm);
    EXPECT_TRUE(game.menu->opened);
    EXPECT_EQ(game.menu->selection, MiniGame07_Menu::kNothing);
    // A refused entry does not start the input block that follows a real choice.
    EXPECT_FALSE(game.menuBlocked);
}

TEST_F(Game07Test, TheOpponentListLeavesOutTheNamelessTheLockedAndThePlayer) {
    MiniGame07& game = start(0);
    m_app.setWork(MiniGame07::kPlayerWork, 2);
    // Marks Merel as beaten; she stays in the list and only her entry's flags change.
    m_app.setFlag(5001);
    game.menu->open(MiniGame07_Menu::kOpponent, -1, 250);
    // 0 (Tovin, not unlocked), 1 (Merel, beaten), 2 is the player, 3 nameless, 4 locked.
    ASSERT_EQ(game.menu->getCount(), 1);
    EXPECT_STREQ(game.menu->labelOf(0), "Merel");
    EXPECT_EQ(game.menu->list->menu.getEntry(0)->flags, MiniGame07_Menu::kBeatenOpponent);
    EXPECT_TRUE(game.menu->cancellable);
    EXPECT_TRUE(m_app.helpWindow.isShown());
    press(kConfirm);
    (void)game.menu->update(kFrame);
    release(kConfirm);
    // The selection is the character's id and not the row, which is 0 here.
    EXPECT_EQ(game.menu->selection, 1);
    EXPECT_TRUE(game.menuBlocked) << "a choice blocks the flow for 0.2 s";
}

TEST_F(Game07Test, MoreThanSixteenCharactersShowSixteenRows) {
    std::vector<TblTool::Row> rows;
    std::vector<TblTool::Row> names;
    for (N id = 10; id < 30; ++id) {
        rows.push_back(chr(id, 0, kShown, 0));
        names.push_back(name(id, "c" + std::to_string(id)));
    }
    writeRows("t_mg07", rows);
    writeRows("t_name", names);
    // The names from SetUp were loaded from the old file, so the table is built again. That frees
    // the old one, and the application must get the new pointer before the game starts.
    m_names = std::make_unique<NameTable>();
    m_app.setNameTable(m_names.get());
    MiniGame07& game = start(0);
    game.menu->open(MiniGame07_Menu::kOpponent, -1, 250);
    EXPECT_EQ(game.menu->getCount(), 20);
    // All 20 characters are entries, but only 16 rows show at a time.
    EXPECT_EQ(game.menu->list->menu.visibleRows, 16);
    // Ids run from 10 to 29 in order, so row 19 is character 29, whose label gets the prefix of an
    // extra character.
    EXPECT_STREQ(game.menu->labelOf(19), "EX:c29") << "an extra character";
}

}  // namespace
