// The scene scripts' mini-game commands from assembled scripts against the
// application's manager and a recording field: field_ctrl's mini-game rows
// (the start, the values handed over, the waits and their ends) and command
// 158 with every sub-command and selector, with and without each game, the
// calls the games' least forms record, the state requests, the fishing
// spots and the fishing table.
#include <cstring>
#include <optional>
#include <string>
#include <vector>

#include "engine/core/heap.h"
#include "engine/core/memory.h"
#include "game/app/game_data_tables.h"
#include "game/camp/field_menus.h"
#include "game/minigames/common/minigame_base.h"
#include "game/minigames/mg08_select_menu.h"
#include "game/minigames/mg13/minigame13.h"
#include "game/minigames/mg14/minigame14.h"
#include "game/minigames/mg16/mg16_game.h"
#include "game/minigames/mg16/minigame16.h"
#include "game/minigames/tables/fish_data_table.h"
#include "game/tables/notebook_collection_tables.h"
#include "tests/game/minigames/test_games.h"
#include "tests/game/script/script_fixture.h"

namespace {

using MinigameTest::countCalls;
using MinigameTest::PlainGame;
using ScriptTest::FakeCharacter;
using ScriptTest::FakeFieldMap;
using ScriptTest::ScriptCommandFixture;

// One frame at sixty per second, the time handed to each thread update below. Every such update
// gives a waiting command one more run.
constexpr float kMinigameFrame = 1.0f / 60.0f;

// Stands in for the field and notes what the scripts ask of it. The two window calls keep their
// seconds in a list each, so a test can check both the value and how often the call came.
class MinigameField : public FakeFieldMap {
public:
    // The menu is handed out only while m_hasMenus is set. With it cleared the commands get null,
    // which is how the tests play a field that has no menus.
    Mg08SelectMenu* getDeckSelectMenu() override { return m_hasMenus ? &m_deck : nullptr; }
    HelpMenu* getHelpMenu() override { return m_hasMenus ? &m_help : nullptr; }
    void closePromptPopups(float seconds) override { m_popupCloses.push_back(seconds); }
    void hidePlaceWindows(float seconds) override { m_placeHides.push_back(seconds); }
    void changeTimeType(std::int32_t type, std::int32_t refresh) override {
        // Goes into the call list inherited from the fake map as one text, so type 2 with refresh
        // 1 reads "timeType 2 1".
        m_calls.push_back("timeType " + std::to_string(type) + " " + std::to_string(refresh));
    }
    bool m_hasMenus = true;
    Mg08SelectMenu m_deck;
    HelpMenu m_help;
    std::vector<float> m_popupCloses;
    std::vector<float> m_placeHides;
};

// Gives one row for each game class, built at the first call. It is static because the fixture
// hands out its address, and the address of a temporary would be dead as soon as the row was
// looked up.
template <class Game>
const MinigameRow& leastFormRow() {
    static const MinigameRow row = minigameBaseRow<Game>();
    return row;
}

// Joins the script fixture to the application's own mini-game manager. The row members put least
// forms of the games behind their ids, so a command goes through the real start, step and end
// while the test reads what reached the game.
class MinigameCommands : public ScriptCommandFixture {
protected:
    MinigameCommands() : ScriptCommandFixture("minigames") {}
    void SetUp() override {
        ScriptCommandFixture::SetUp();
        setFieldMap(&m_world);
        // The call record is shared by the tests. Without this, a count such as one "101
        // stepScript" would include steps from a test that ran earlier.
        MinigameTest::calls().clear();
        MinigameTest::currentManager() = &games();
    }
    void TearDown() override {
        // Games go first, while the manager pointer and the field are still set. The row members
        // are destroyed only after TearDown, so the games' rows are also still there at this
        // point.
        games().releaseGames();
        MinigameTest::currentManager() = nullptr;
        // A mini-game start can change the tag put on new memory blocks. It is set back to 0 so
        // that the next test's allocations do not carry it.
        SetMemTag(0);
        ScriptCommandFixture::TearDown();
    }
    MinigameMgr& games() { return m_app.getMinigameMgr(); }
    // The cast is not checked at run time, so the id must be one whose row is a plain game: 101,
    // 107, 108, 111, 115 or 121. A null from the manager stays null, which is why the tests assert
    // on it before reading a field.
    PlainGame* plain(std::int32_t id) { return static_cast<PlainGame*>(games().getGameObject(id)); }
    MiniGame13* game13() { return static_cast<MiniGame13*>(games().getGameObject(113)); }
    MiniGame14* game14() { return static_cast<MiniGame14*>(games().getGameObject(114)); }
    MiniGame16* game16() { return static_cast<MiniGame16*>(games().getGameObject(116)); }

    // The lines as Main and the sentinel, left waiting where they wait; the
    // thread acts for the character.
    void begin(const std::string& lines, std::uint16_t acting = 0xFFFF) {
        // The thread starts afresh each time, so one test may call begin repeatedly, even after a
        // script that was left waiting.
        m_thread.init();
        // 0xFFFF, the default, means that no character acts. Commands that name no character
        // themselves, such as 20 3, go by this id.
        m_thread.m_chrId = acting;
        // Variable 63 must be 0 before the lines run. A 1 left by an earlier script would make
        // sentinelRan answer true for a command that still waits.
        m_script.setVar(63, 0);
        // The sentinel line sits directly behind the tested lines, so it is reached only once none
        // of them waits any more and each has consumed exactly its own operands.
        ASSERT_TRUE(loadSource(m_script, ".script minigames\n.function Main\nMain:\n" + lines +
                                             "\n  set_int_var 63 [ 1 ]\n  end\n"));
        // The first run happens in here, so a test can check a command's first effects before any
        // update. A failed assertion leaves only this helper; the calling test carries on.
        ASSERT_TRUE(start(m_script, m_thread, "Main"));
    }
    // Both halves are needed: the variable shows that the tested lines were passed, and the
    // stopped thread shows that the script came to its end.
    bool sentinelRan() const { return m_script.getVar(63) == 1 && !m_thread.isRunning(); }
    // The newest call a least form recorded.
    static std::string lastCall(const ScriptCallRecord& calls) {
        // Null before the first call, answered as an empty text. Otherwise the text is the name,
        // the integer values and, if there is one, the string in quotes, as in createChr 7 0 0 0
        // "mech". Float operands are not part of it and are checked separately.
        const ScriptCallRecord::Call* call = calls.last();
        if (call == nullptr) {
            return "";
        }
        std::string text = call->op;
        for (const std::int32_t v : call->values) {
            text += " " + std::to_string(v);
        }
        if (call->text[0] != '\0') {
            text += std::string(" \"") + call->text + "\"";
        }
        return text;
    }

    MinigameField m_world;
    MinigameTest::ScopedPlainRow<101> m_fishing;
    MinigameTest::ScopedPlainRow<107> m_puzzle;
    MinigameTest::ScopedPlainRow<108> m_cards;
    MinigameTest::ScopedPlainRow<111> m_coaster;
    MinigameTest::ScopedPlainRow<115> m_quiz;
    MinigameTest::ScopedPlainRow<121> m_title;
    // The games 113, 114 and 116 have classes of their own, so they take a row made from the class
    // instead of the plain one.
    MinigameTest::ScopedRow m_dial{113, &leastFormRow<MiniGame13>()};
    MinigameTest::ScopedRow m_mech{114, &leastFormRow<MiniGame14>()};
    MinigameTest::ScopedRow m_shooter{116, &leastFormRow<MiniGame16>()};
};

// ---- field_ctrl's mini-game rows ----

TEST_F(MinigameCommands, AStartRowWaitsOnItsGameUntilTheStepEndsIt) {
    // The mode word gets a value other than 0 so that both changes show: the start sets it to 0,
    // and the end of the game brings the 4 back.
    m_app.setModeWord(4);
    // After the id comes the argument, 5, and then seven floats that the game must receive in the
    // order written.
    begin("  field_ctrl 101 5 1.5 2.5 3.5 90.0 4.5 5.5 6.5");
    EXPECT_TRUE(m_thread.isRunning());
    EXPECT_EQ(m_script.getVar(63), 0);
    EXPECT_EQ(m_world.m_popupCloses, (std::vector<float>{0.2f})) << "the field's two prompt popups close";
    EXPECT_EQ(m_world.m_placeHides, (std::vector<float>{0.2f})) << "and its place names go";
    ASSERT_NE(plain(101), nullptr);
    EXPECT_EQ(plain(101)->argument, 5);
    const MinigameStartValues& values = plain(101)->values;
    ASSERT_EQ(values.floatCount, 7u);
    const float expected[7] = {1.5f, 2.5f, 3.5f, 90.0f, 4.5f, 5.5f, 6.5f};
    for (std::uint32_t n = 0; n < 7; ++n) {
        EXPECT_FLOAT_EQ(values.floats[n], expected[n]) << n << ": stand point, yaw, landing point in order";
    }
    EXPECT_EQ(m_app.getModeWord(), 0);
    // The game's step still answers 1, so the row stays. Exactly one step is counted after this
    // update, which shows that the run that started the game did not step it as well.
    m_thread.update(kMinigameFrame);
    EXPECT_FALSE(sentinelRan()) << "the step answered 1";
    EXPECT_EQ(countCalls("101 stepScript"), 1u);
    // An answer of 0 is what ends the wait. In that same run the row also ends the game, so the
    // manager no longer holds 101 afterwards.
    plain(101)->stepAnswer = 0;
    m_thread.update(kMinigameFrame);
    EXPECT_TRUE(sentinelRan());
    EXPECT_FALSE(games().holdsGame(101));
    EXPECT_EQ(m_app.getModeWord(), 4);
    // The row has run three times by now: the start, a waiting run and the ending run. A list of
    // one entry shows that the later runs skip the start's work.
    EXPECT_EQ(m_world.m_popupCloses.size(), 1u) << "only the first run closes them";
    EXPECT_EQ(m_world.m_placeHides.size(), 1u);
    EXPECT_TRUE(logged(2, "minigame01 end\n"));
}

TEST_F(MinigameCommands, StartRowsHandTheirValuesToTheGame) {
    struct Case {
        const char* command;
        std::int32_t id;
        std::int32_t argument;
        std::vector<std::int32_t> words;
    };
    // The first operand is the argument and the rest become words, so 108 gets argument 3 and two
    // words. 121 differs: its single 6 arrives both as the argument and as a word. 107's single
    // operand is the argument alone.
    const Case cases[] = {{"field_ctrl 108 3 11 0x40400000", 108, 3, {11, 0x40400000}},
                          {"field_ctrl 115 2 9", 115, 2, {9}},
                          {"field_ctrl 121 6", 121, 6, {6}},
                          {"field_ctrl 107 1", 107, 1, {}}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.command);
        begin(std::string("  ") + c.command);
        ASSERT_NE(plain(c.id), nullptr);
        EXPECT_EQ(plain(c.id)->argument, c.argument);
        const MinigameStartValues& values = plain(c.id)->values;
        // The count is compared as well, because a surplus word would go unnoticed if only the
        // expected ones were read. It is an assertion since the loop below relies on it.
        ASSERT_EQ(values.wordCount, c.words.size());
        for (std::size_t n = 0; n < c.words.size(); ++n) {
            EXPECT_EQ(values.words[n], c.words[n]);
        }
        // The game has to end before the next turn, because a start is refused while another game
        // runs.
        plain(c.id)->stepAnswer = 0;
        m_thread.update(kMinigameFrame);
        EXPECT_TRUE(sentinelRan());
    }
}

TEST_F(MinigameCommands, TheCoasterRowStartsInMode0AndWaitsInMode1) {
    // The operands are the mode, the argument and the number of a work. Here that is mode 0,
    // argument 7 and work 40.
    begin("  field_ctrl 111 0 7 40");
    EXPECT_TRUE(sentinelRan()) << "mode 0 starts and goes on";
    ASSERT_TRUE(games().holdsGame(111));
    EXPECT_EQ(plain(111)->argument, 7);
    // With -1 in the work, the test can tell a write during the wait from the one at the end: it
    // must still hold -1 after the first run and 7 once the game is over.
    m_app.setWork(40, -1);
    begin("  field_ctrl 111 1 7 40");
    EXPECT_FALSE(sentinelRan());
    // The single step also shows that the mode 0 row before it started the game without stepping
    // it.
    EXPECT_EQ(countCalls("111 stepScript"), 1u) << "mode 1 steps from its first run";
    EXPECT_EQ(m_app.getWork(40), -1);
    plain(111)->stepAnswer = 0;
    m_thread.update(kMinigameFrame);
    EXPECT_TRUE(sentinelRan());
    EXPECT_EQ(m_app.getWork(40), 7) << "the argument in the work at the end";
}

TEST_F(MinigameCommands, TheMechBattleRowStartsThenResumes) {
    // This row takes two runs. The first starts the game, which records init with the argument 8,
    // and waits a frame; the second finds the game there, resumes it and lets the script go on.
    begin("  field_ctrl 114 8");
    EXPECT_FALSE(sentinelRan()) << "started, asked again next frame";
    ASSERT_NE(game14(), nullptr);
    EXPECT_EQ(lastCall(game14()->calls), "init 8 0 0 0");
    m_thread.update(kMinigameFrame);
    EXPECT_TRUE(sentinelRan());
    EXPECT_EQ(lastCall(game14()->calls), "resume 0 0 0 0");
    EXPECT_EQ(games().currentId, 114);
    // Kept after a refused end, the next row only resumes it.
    games().end(false);
    // The manager has no current game, yet it still holds the object. That pair of facts is what
    // makes the next row resume instead of start.
    ASSERT_NE(game14(), nullptr);
    EXPECT_EQ(games().currentId, -1);
    // The same row now passes in its first run. The newest call is resume and not init, so the
    // kept game was not set up a second time.
    begin("  field_ctrl 114 8");
    EXPECT_TRUE(sentinelRan());
    EXPECT_EQ(games().currentId, 114);
    EXPECT_EQ(lastCall(game14()->calls), "resume 0 0 0 0");
}

TEST_F(MinigameCommands, ARowWithoutAGameEndsItsStartAndGoesOn) {
    // Ids that have a row in the fixture are mixed with ids that have none there. The row of 111
    // needs its mode operand, so mode 0 is used to reach the start.
    const struct {
        const char* command;
        std::int32_t id;
    } cases[] = {{"field_ctrl 100 1", 100}, {"field_ctrl 107 1", 107}, {"field_ctrl 112 1", 112},
                 {"field_ctrl 116 1", 116}, {"field_ctrl 111 0 1 2", 111}};
    for (const auto& c : cases) {
        const char* command = c.command;
        SCOPED_TRACE(command);
        // Lives for one turn of the loop. For an id that isMinigameId accepts, it puts a null row
        // in place of the fixture's, so the start finds no game behind a valid id.
        std::optional<MinigameTest::ScopedRow> none;
        if (isMinigameId(c.id)) {
            none.emplace(c.id, nullptr);
        }
        m_log.clear();
        // A start sets the mode word to 0, as the first test shows. One that finds no game has to
        // leave the 6 in place, or the field would stay in the mode of a game that never ran.
        m_app.setModeWord(6);
        // Starting from no tag makes sure that a tag found below can only come from this start.
        SetMemTag(0);
        begin(std::string("  ") + command);
        EXPECT_TRUE(sentinelRan());
        EXPECT_TRUE(logged(1, "no mini-game")) << "a line names the id";
        EXPECT_EQ(games().currentId, -1);
        EXPECT_EQ(m_app.getModeWord(), 6);
        // The tag in force cannot be read here directly, so a small block is taken and its header
        // looked at. If the failed start had left its tag set, later blocks would be counted as
        // the mini-game's.
        void* block = AllocMem(8);
        EXPECT_EQ(Zizuz::PHeap::headerOf(block)->m_flags & MinigameMgr::kMemTag, 0u);
        FreeMem(block);
    }
}

TEST_F(MinigameCommands, AStartWhileAGameRunsWaitsOnTheRunningGame) {
    // Started through the manager and not by a script, so the row below meets a running game it
    // did not start.
    ASSERT_TRUE(games().start(108, 1));
    begin("  field_ctrl 107 2");
    EXPECT_TRUE(logged(1, "MinigameMgr::start(107)"));
    EXPECT_FALSE(games().holdsGame(107));
    m_thread.update(kMinigameFrame);
    EXPECT_EQ(countCalls("108 stepScript"), 1u);
    // It is game 108's answer that releases the row of 107. Game 107 is never started by it, not
    // even once 108 is over.
    plain(108)->stepAnswer = 0;
    m_thread.update(kMinigameFrame);
    EXPECT_TRUE(sentinelRan());
    EXPECT_FALSE(games().holdsGame(107));
    // A game ended by another way: the waiting row goes on.
    begin("  field_ctrl 107 2");
    // No game ran when this second row began, so 107 did start. It is ended behind the row's back,
    // and the row has to notice at its next run, or the script would wait without end.
    games().end(false);
    m_log.clear();
    m_thread.update(kMinigameFrame);
    EXPECT_TRUE(sentinelRan());
    EXPECT_TRUE(logged(1, "no mini-game runs"));
}

// ---- command 158 ----

// Every sub-command and selector, each followed by the sentinel, run once
// with no game, then with each game; none of these waits.
TEST_F(MinigameCommands, EverySubCommandReadsItsOperands) {
    // The order matters in places. 64 stands before 63 because a pending boss request would make
    // it wait. The state requests are ones that pass at once, and 52 3, which can wait on the
    // timeline, is left out. 57 and 20 23 end their game and would take it from the lines behind
    // them, so they run separately further down.
    const std::vector<std::string> commands = {
        "minigame_cmd 0", "minigame_cmd 1", "minigame_cmd 2", "minigame_cmd 15 1", "minigame_cmd 16",
        "minigame_cmd 17 7 1", "minigame_cmd 18 2 3", "minigame_cmd 19",
        "minigame_cmd 20 1 7 \"mech\"", "minigame_cmd 20 2 7", "minigame_cmd 20 3 1", "minigame_cmd 20 4 6",
        "minigame_cmd 20 5 7 1.0 2.0 3.0 4.0", "minigame_cmd 20 6 7 7 1 2.0 3", "minigame_cmd 20 7 7",
        "minigame_cmd 20 9 1 7", "minigame_cmd 20 10 1 2 3 4 5", "minigame_cmd 20 11 7 0",
        "minigame_cmd 20 13 0 1", "minigame_cmd 20 13 1 0", "minigame_cmd 20 13 2 1", "minigame_cmd 20 13 3 0",
        "minigame_cmd 20 13 4 0", "minigame_cmd 20 13 5 1", "minigame_cmd 20 13 9 1", "minigame_cmd 20 14 1 7",
        "minigame_cmd 20 15 1", "minigame_cmd 20 15 9", "minigame_cmd 20 16 7", "minigame_cmd 20 17 7 1",
        "minigame_cmd 20 18 1 2", "minigame_cmd 20 19 0 5", "minigame_cmd 20 19 1 5", "minigame_cmd 20 20 1",
        "minigame_cmd 20 21 7 1 \"Go\"", "minigame_cmd 20 22 7 9", "minigame_cmd 20 24 7",
        "minigame_cmd 20 25 7 \"t\" 1.5f", "minigame_cmd 20 26 7", "minigame_cmd 20 27 7", "minigame_cmd 20 0",
        "minigame_cmd 20 8", "minigame_cmd 20 12", "minigame_cmd 20 28", "minigame_cmd 35 2 7", "minigame_cmd 49 20 1",
        "minigame_cmd 50 7 \"a\"", "minigame_cmd 51 7 \"b\"", "minigame_cmd 52 0 1", "minigame_cmd 52 1 1",
        "minigame_cmd 52 2 0", "minigame_cmd 52 4 1", "minigame_cmd 52 5 1 \"node\"", "minigame_cmd 52 6 9",
        "minigame_cmd 52 9 9", "minigame_cmd 53 1 500", "minigame_cmd 53 9 0", "minigame_cmd 54 1 2",
        "minigame_cmd 55 3", "minigame_cmd 56 7 1 \"s\"", "minigame_cmd 58 7 2 1 2 3 4 5 6 7 8",
        "minigame_cmd 59 7 1", "minigame_cmd 60 2 250", "minigame_cmd 61 3 250", "minigame_cmd 62 5",
        "minigame_cmd 64", "minigame_cmd 63 4", "minigame_cmd 65 7 1 2.0 100", "minigame_cmd 66 7 3",
        "minigame_cmd 67 7 3", "minigame_cmd 68 7 1", "minigame_cmd 69 7 1", "minigame_cmd 70 7 -1 2",
        "minigame_cmd 71", "minigame_cmd 72 1", "minigame_cmd 73 1", "minigame_cmd 74 7 1.0 2.0 3.0",
        "minigame_cmd 75 7", "minigame_cmd 76 2 1", "minigame_cmd 77", "minigame_cmd 78", "minigame_cmd 79",
        "minigame_cmd 80 5", "minigame_cmd 81 7 -50 1", "minigame_cmd 82", "minigame_cmd 83 1.0 2.0",
        "minigame_cmd 84 1", "minigame_cmd 85", "minigame_cmd 86 1", "minigame_cmd 87", "minigame_cmd 88",
        "minigame_cmd 89 1", "minigame_cmd 90", "minigame_cmd 95", "minigame_cmd 99", "minigame_cmd 3",
        "minigame_cmd 100", "minigame_cmd 255",
    };
    // Many of the lines name character 7, so it has to exist for them to get past the character
    // lookup.
    m_world.addCharacter(7);
    // With the menus there, 15 would open the deck menu and 16 would then wait for it to close.
    m_world.m_hasMenus = false;
    // 0 stands for the turn without a game.
    for (const std::int32_t running : {0, 113, 114, 116}) {
        SCOPED_TRACE(running);
        // The game of the turn before has to go first, since the manager refuses a start while one
        // is running.
        games().releaseGames();
        if (running != 0) {
            ASSERT_TRUE(games().start(running, 0));
        }
        for (const std::string& command : commands) {
            run("  " + command);
        }
    }
    std::string all;
    for (const std::string& command : commands) {
        all += "  " + command + "\n";
    }
    expectRoundTrip(all);
    // What the games would end is run last.
    games().releaseGames();
    ASSERT_TRUE(games().start(116, 0));
    run("  minigame_cmd 57");
    EXPECT_FALSE(games().holdsGame(116));
    ASSERT_TRUE(games().start(114, 0));
    run("  minigame_cmd 20 23");
    EXPECT_FALSE(games().holdsGame(114)) << "told to finish, then ended";
    for (const char* cut : {"minigame_cmd 20 5 7 1.0 2.0 3.0 4.0", "minigame_cmd 58 7 2 1 2 3 4 5 6 7 8",
                            "minigame_cmd 52 5 1 \"node\"", "minigame_cmd 89 1"}) {
        expectCutCommandEnds(m_script, m_thread, cut);
    }
}

TEST_F(MinigameCommands, OperandLengthsOfTheTrickySubCommands) {
    // From the opcode: the opcode, the line word, the sub-command byte, then
    // the operands.
    struct Case {
        const char* command;
        std::size_t bytes;
    };
    // Each count starts with the 6 bytes ahead of the operands. In 52 5 1 "ab" there follow 1 for
    // the selector, 4 for the number and 3 for the string with its ending zero, 14 in total.
    // Widths differ by sub-command: the five values after 20 10 take 16 bytes, and 97 has no
    // operands at all.
    const Case cases[] = {{"minigame_cmd 58 7 2 1 2 3 4 5 6 7 8", 6 + 36},
                          {"minigame_cmd 52 5 1 \"ab\"", 6 + 1 + 4 + 3},
                          {"minigame_cmd 52 6 1", 6 + 1 + 4},
                          {"minigame_cmd 20 10 1 2 3 4 5", 6 + 1 + 16},
                          {"minigame_cmd 41 13 4 9", 6 + 1 + 1 + 4},
                          {"minigame_cmd 89 2", 6 + 4}, {"minigame_cmd 74 7 1.0 2.0 3.0", 6 + 14},
                          {"minigame_cmd 97", 6}};
    // The size of the same script without the command. Subtracting it removes the header, the
    // function entry and the end, and leaves the bytes of the command alone.
    const std::size_t empty = assembled(".function Main\nMain:\n  end\n").size();
    for (const Case& c : cases) {
        const std::size_t size = assembled(std::string(".function Main\nMain:\n  ") + c.command + "\n  end\n").size();
        EXPECT_EQ(size - empty, c.bytes) << c.command;
    }
}

TEST_F(MinigameCommands, WithoutTheirGamesTheBlocksLogOnlyForTheMechBattle) {
    m_log.clear();
    run("  minigame_cmd 20 2 7");
    // Two searches, because the text between the brackets is not part of this check.
    EXPECT_TRUE(logged(6, "minigames(" ) && logged(6, "): this script command is only on minigame14\n"));
    m_log.clear();
    // 62 and 64 can wait while a shooter runs. Without one they have to pass straight away, or the
    // script would hang on a game that is not there.
    run("  minigame_cmd 50 7 \"a\"\n  minigame_cmd 62 5\n  minigame_cmd 64\n  minigame_cmd 90");
    EXPECT_TRUE(m_log.lines().empty()) << "the shooter's block and 13's skip silently";
    run("  minigame_cmd 3");
    EXPECT_TRUE(logged(6, "): minigame_cmd 3 is not supported\n"));
    // 89 changes the time type even without the shooter, with the time's
    // objects refreshed.
    m_world.m_calls.clear();
    run("  minigame_cmd 89 2");
    EXPECT_EQ(m_world.m_calls, (std::vector<std::string>{"timeType 2 1"}));
}

TEST_F(MinigameCommands, TheMechBattleOperationsReachItsUnits) {
    // Both characters exist on the field, but only 7 is given a unit, by the first case of the
    // table. 8 stays without one for the checks after the loop.
    m_world.addCharacter(7);
    m_world.addCharacter(8);
    ASSERT_TRUE(games().start(114, 0));
    struct Case {
        const char* command;
        std::string call;
        // The integer result of a query (77: none stored over the one before).
        std::int32_t result;
    };
    // The first case must stay first, because it creates the unit that the later ones use. The
    // record always shows four integers. The character comes before the other value even where the
    // script has it second, so 20 9 1 7 is recorded as 7 1. A character the field does not have,
    // 99, reaches the game as 65535.
    const Case cases[] = {
        {"minigame_cmd 20 1 7 \"mech\"", "createChr 7 0 0 0 \"mech\"", 77},
        {"minigame_cmd 20 2 9", "scriptOp2 9 0 0 0", 77},
        {"minigame_cmd 20 3 1", "scriptOp3 7 1 0 0", 77},
        {"minigame_cmd 20 4 6", "scriptOp4 7 6 0 0", 77},
        {"minigame_cmd 20 5 7 1.0 2.0 3.0 4.0", "scriptOp5 7 0 0 0", 77},
        {"minigame_cmd 20 6 7 8 1 2.0 3", "scriptOp6 7 8 1 3", 77},
        {"minigame_cmd 20 7 7", "scriptOp7 7 0 0 0", 77},
        {"minigame_cmd 20 9 1 7", "scriptOp9 7 1 0 0", 1},
        {"minigame_cmd 20 9 0 7", "scriptOp9 7 0 0 0", 0},
        {"minigame_cmd 20 11 7 0", "setEffectData 7 0 0 0", 77},
        {"minigame_cmd 20 13 0 4", "scriptOp13 4 0 0 0", 0},
        {"minigame_cmd 20 13 2 4", "scriptOp13b 4 0 0 0", 0},
        {"minigame_cmd 20 13 4 3", "mg14_wait_stage_phase 3 0 0 0", 77},
        {"minigame_cmd 20 13 5 4", "scriptOp13c 4 0 0 0", 0},
        {"minigame_cmd 20 14 2 7", "scriptOp14 2 7 0 0", 77},
        {"minigame_cmd 20 16 7", "scriptOp16 7 0 0 0", 77},
        {"minigame_cmd 20 17 7 1", "scriptOp17 7 1 0 0", 77},
        {"minigame_cmd 20 17 99 1", "scriptOp17 65535 1 0 0", 77},
        {"minigame_cmd 20 19 0 5", "AlertMgr::play 5 0 0 0", 77},
        {"minigame_cmd 20 19 1 6", "stopAlert 6 0 0 0", 77},
        {"minigame_cmd 20 20 3", "scriptOp20 3 0 0 0", 77},
        {"minigame_cmd 20 21 7 1 \"Go\"", "mg14_execute 7 1 0 0 \"Go\"", 77},
        {"minigame_cmd 20 22 7 9", "scriptOp22 7 9 0 0", 77},
        {"minigame_cmd 20 24 7", "scriptOp24 7 0 0 0", 0},
        {"minigame_cmd 20 25 7 \"t\" 1.5f", "scriptOp25 7 0 0 0 \"t\"", 0},
        {"minigame_cmd 20 26 7", "scriptOp26 7 0 0 0", 0},
        {"minigame_cmd 20 27 7", "scriptOp27 7 0 0 0", 1},
        // 35 is the same block.
        {"minigame_cmd 35 2 11", "scriptOp2 11 0 0 0", 77},
    };
    for (const Case& c : cases) {
        // The line in front stores 77 as the integer result. If it is still 77 afterwards, the
        // command stored none, which cannot be confused with an answer of 0. Character 7 acts, and
        // that is where the 7 in the call of 20 3 1 comes from.
        begin(std::string("  field_ctrl 56 1 77\n  ") + c.command, 7);
        EXPECT_TRUE(sentinelRan()) << c.command;
        EXPECT_EQ(lastCall(game14()->calls), c.call) << c.command;
        EXPECT_EQ(m_script.m_intResult, c.result) << c.command;
    }
    begin("  minigame_cmd 20 5 7 10.0 2.0 0.5 4.0", 7);
    EXPECT_FLOAT_EQ(game14()->calls.last()->floats[0], 10.0f) << "the yaw";
    EXPECT_FLOAT_EQ(game14()->calls.last()->floats[1], 2.0f) << "the distance";
    begin("  minigame_cmd 20 25 7 \"t\" 1.5f");
    EXPECT_FLOAT_EQ(game14()->calls.last()->floats[0], 1.5f) << "the typed operand as a float";
    // The counters come from the game.
    game14()->firstCounter = 12;
    game14()->secondCounter = 34;
    EXPECT_EQ(run("  minigame_cmd 20 13 1 0"), 12);
    EXPECT_EQ(run("  minigame_cmd 20 13 3 0"), 34);
    // A character without a unit, or no character: nothing reaches the game,
    // and the queries answer 0 (27 answers 1).
    const std::uint32_t before = game14()->calls.total();
    EXPECT_EQ(run("  minigame_cmd 20 24 8"), 0);
    EXPECT_EQ(run("  minigame_cmd 20 9 1 99"), 0);
    EXPECT_EQ(run("  minigame_cmd 20 27 8"), 1);
    // Three ways to have no unit: a character who is not there, one without a mech, and 20 3,
    // which asks for the acting character while none acts.
    run("  minigame_cmd 20 16 99\n  minigame_cmd 20 17 8 1\n  minigame_cmd 20 3 1");
    EXPECT_EQ(game14()->calls.total(), before);
    // A shot with no character at all works; one of a character without a
    // mech does not.
    EXPECT_EQ(run("  minigame_cmd 20 26 99"), 1);
    // Character 8 exists but has no mech, so the answer is 0, while 99 was answered with 1.
    // Neither call reaches the game, as the unchanged total shows.
    EXPECT_EQ(run("  minigame_cmd 20 26 8"), 0);
    EXPECT_EQ(game14()->calls.total(), before);
    // A monitor takes any character, none empties it; a line goes to the
    // speaker's mech, and a function acts for any character or none.
    run("  minigame_cmd 20 14 1 8");
    EXPECT_EQ(lastCall(game14()->calls), "scriptOp14 1 8 0 0");
    run("  minigame_cmd 20 14 1 99");
    EXPECT_EQ(lastCall(game14()->calls), "scriptOp14 1 65535 0 0");
    run("  minigame_cmd 20 22 8 3");
    EXPECT_EQ(lastCall(game14()->calls), "scriptOp22 8 3 0 0");
    run("  minigame_cmd 20 21 99 255 \"F\"");
    EXPECT_EQ(lastCall(game14()->calls), "mg14_execute 65535 255 0 0 \"F\"");
}

// The commands that need no stage-shooter character, on a running shooter:
// the play record's switches and requests, the stage operations, the
// composition and gate, shot groups, the time of day; the waits hold while
// the game says so.
TEST_F(MinigameCommands, TheStageShooterCommandsSetItsStage) {
    ASSERT_TRUE(games().start(116, 0));
    // The reference is good only while the manager holds game 116. Sub-command 57 at the end of
    // the test ends the game, and g is not touched after that.
    MG16& g = *game16()->game;
    run("  minigame_cmd 73 0\n  minigame_cmd 86 1\n  minigame_cmd 80 5");
    EXPECT_EQ(g.play.pauseAllowed, 0);
    EXPECT_EQ(g.play.controlsActive, 1);
    EXPECT_EQ(g.play.specialBossId, 5);
    // Sub-command 76 takes an assist and whether it is preferred, and makes it available in both
    // cases. The third line, for assist 6, adds nothing: 78 still counts two assists afterwards.
    run("  minigame_cmd 76 2 1\n  minigame_cmd 76 0 0\n  minigame_cmd 76 6 1");
    EXPECT_EQ(g.play.assistAvailable[2], 1);
    EXPECT_EQ(g.play.assistPreferred[2], 1);
    EXPECT_EQ(g.play.assistAvailable[0], 1);
    EXPECT_EQ(g.play.assistPreferred[0], 0);
    // Assist 0 has the lower number, but 2 is preferred and so takes the first slot.
    run("  minigame_cmd 78");
    EXPECT_EQ(g.play.assistSlot[0], 2) << "the preferred assist first";
    EXPECT_EQ(g.play.assistSlot[1], 0);
    EXPECT_EQ(g.play.assistCount, 2);
    run("  minigame_cmd 77");
    EXPECT_EQ(g.play.assistAvailable[2], 0);
    EXPECT_EQ(g.play.assistPreferred[2], 0);

    // Stage operations: the stage number back, the end code, the timeline.
    run("  minigame_cmd 52 0 2\n  minigame_cmd 52 6 4");
    // The 2 was stored by 52 0 above. The operand 0 here is read but is not the answer.
    EXPECT_EQ(run("  minigame_cmd 52 1 0"), 2);
    EXPECT_EQ(g.course.endCode, 4);
    run("  minigame_cmd 52 2 1");
    EXPECT_TRUE(g.course.timelineOn);
    EXPECT_EQ(g.course.runningGroup, 1);
    begin("  minigame_cmd 52 3 0");
    // One more run with the timeline still on, so the wait is seen to hold beyond the first frame.
    // The test then switches the timeline off by hand.
    m_thread.update(kMinigameFrame);
    EXPECT_FALSE(sentinelRan()) << "waits while the timeline runs";
    g.course.timelineOn = false;
    m_thread.update(kMinigameFrame);
    EXPECT_TRUE(sentinelRan());

    // The boss request holds 64 until it is taken back.
    run("  minigame_cmd 63 4");
    EXPECT_EQ(g.play.bossRequest, 1);
    EXPECT_EQ(g.play.bossRequestValue, 4);
    begin("  minigame_cmd 64");
    EXPECT_FALSE(sentinelRan());
    // Nothing in this test answers the request, so it is cleared by hand in place of the boss.
    g.play.bossRequest = 0;
    m_thread.update(kMinigameFrame);
    EXPECT_TRUE(sentinelRan());

    // Compositions below 13 only; the gate holds 62 while it is farther.
    run("  minigame_cmd 60 13 250");
    // 13 is the first number refused, so the target stays at its 0. The accepted 2 right after
    // shows that the command itself works.
    EXPECT_EQ(g.play.compositionTo, 0);
    run("  minigame_cmd 60 2 250");
    EXPECT_EQ(g.play.compositionTo, 2);
    EXPECT_FLOAT_EQ(g.play.compositionBlend.duration, 0.25f) << "milliseconds as seconds";
    // The stage's gate: its first object piece.
    MG16MapPiece gateRow;
    // The gate keeps only a pointer to this row, which lives on the test's stack. The row
    // therefore has to last until 57 ends the game at the bottom of the test.
    gateRow.pieceKind = MG16MapPiece::kObject;
    Mg16::CoursePiece gate;
    gate.row = &gateRow;
    (void)g.course.pieces[1].pushBack(gate);
    run("  minigame_cmd 61 3 500");
    EXPECT_TRUE(g.course.gateArmed);
    EXPECT_EQ(g.play.nextCompositionId, 3);
    // 10 is farther than the operand 5, so the command waits.
    g.course.pieces[1][0].param = 10.0f;
    begin("  minigame_cmd 62 5");
    EXPECT_FALSE(sentinelRan());
    // Exactly the operand's distance already lets the script go on: the wait holds for greater
    // values only.
    g.course.pieces[1][0].param = 5.0f;
    m_thread.update(kMinigameFrame);
    EXPECT_TRUE(sentinelRan());

    // A shot group opens once with its empty entry; closing empties it.
    run("  minigame_cmd 72 1\n  minigame_cmd 72 1");
    // Two openings in a row leave a single group, and its one entry is a null pointer, so code
    // that walks the groups has to expect null.
    ASSERT_EQ(g.shotGroups.count(), 1u);
    EXPECT_EQ(g.shotGroups[0], nullptr);
    run("  minigame_cmd 72 0");
    EXPECT_EQ(g.shotGroups.count(), 0u);

    // 56 runs a function only with mode 0xFF.
    m_log.clear();
    run("  minigame_cmd 56 7 0 \"MG16_None\"");
    EXPECT_TRUE(logged(1, "mg16_execute: Not created\n"));

    // 89 sets the shooter's time of day and the field's time type.
    m_world.m_calls.clear();
    run("  minigame_cmd 89 3");
    EXPECT_FLOAT_EQ(g.course.time, 3.0f);
    EXPECT_EQ(m_world.m_calls, (std::vector<std::string>{"timeType 3 1"}));
    run("  minigame_cmd 57");
    EXPECT_FALSE(games().holdsGame(116));
}

TEST_F(MinigameCommands, StateRequestsWaitOnTheTargetState) {
    struct Case {
        std::int32_t id;
        std::uint8_t request;
        std::int32_t state;  // before
        bool done;           // the step counter at 1000
        bool waits;
        std::int32_t after;  // the state after the first run
    };
    // The run that enters a state waits even if the counter already stands at 1000: request 0 in
    // state 0 sets 8 and stays, and only in state 8 with the counter at 1000 does it pass. Request
    // 1 sets 9 and goes on at once. Request 4 looks at the state alone, so the shooter waits in 7
    // and passes in 12.
    const Case cases[] = {
        // The mech battle (selector 15).
        {114, 0, 0, true, true, 8}, {114, 0, 8, false, true, 8}, {114, 0, 8, true, false, 8},
        {114, 1, 0, false, false, 9}, {114, 1, 9, false, false, 9}, {114, 2, 5, true, true, 2},
        {114, 3, 5, false, true, 5}, {114, 3, 5, true, false, 5}, {114, 3, 2, true, true, 4},
        {114, 4, 3, true, true, 3}, {114, 4, 0, false, false, 0}, {114, 5, 0, true, true, 3},
        {114, 6, 0, false, false, 0}, {114, 7, 0, false, false, 0},
        // The stage shooter (sub-command 53).
        {116, 0, 0, true, true, 8}, {116, 0, 8, true, false, 8}, {116, 1, 0, false, false, 9},
        {116, 2, 2, false, true, 2}, {116, 3, 0, true, true, 4}, {116, 4, 7, true, true, 7},
        {116, 4, 12, true, false, 12}, {116, 5, 0, true, true, 3}, {116, 6, 4, true, true, 4},
        {116, 6, 5, true, false, 5}, {116, 8, 0, false, false, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::to_string(c.id) + " request " + std::to_string(c.request) + " in " +
                     std::to_string(c.state));
        // Each case needs a new game, so that no state or counter is carried over from the one
        // before.
        games().releaseGames();
        ASSERT_TRUE(games().start(c.id, 0));
        // The two games keep the pair under different names. Pointers let one loop set and check
        // both.
        std::int32_t* state = c.id == 114 ? &game14()->state : &game16()->game->state;
        std::int32_t* counter = c.id == 114 ? &game14()->stepCounter : &game16()->game->phase;
        *state = c.state;
        *counter = c.done ? 1000 : 0;
        // The shooter's command has one operand more, the fade in milliseconds: 1500 becomes the
        // 1.5 seconds checked below.
        begin(c.id == 114 ? "  minigame_cmd 20 15 " + std::to_string(c.request)
                          : "  minigame_cmd 53 " + std::to_string(c.request) + " 1500");
        EXPECT_EQ(!sentinelRan(), c.waits);
        EXPECT_EQ(*state, c.after);
        // The fade is set only on entering a state, so cases that keep their state are left out.
        if (c.id == 116 && *state != c.state) {
            EXPECT_FLOAT_EQ(game16()->game->stateFade.duration, 1.5f) << "entered with the request's fade time";
        }
        if (c.waits) {
            // A wait reads the whole command again: done, it goes on.
            *counter = 1000;
            *state = c.request == 4 ? (c.id == 114 ? 0 : 3) : c.request == 6 ? 5 : *state;
            // For most requests a finished counter is enough. Requests 4 and 6 wait on the state
            // itself, so it was moved as well: 4 passes at 0 in the mech battle and at 3 in the
            // shooter, and 6 passes at 5.
            m_thread.update(kMinigameFrame);
            EXPECT_TRUE(sentinelRan());
        }
    }
}

TEST_F(MinigameCommands, TheDeckAndHelpMenusAndTheCardGameTalk) {
    FakeCharacter& talker = m_world.addCharacter(7);
    // The presets of 18 are given before 15 opens the menu, in mode 1. 16 is the line that waits
    // for the menu to close.
    begin("  minigame_cmd 18 2 5\n  minigame_cmd 15 1\n  minigame_cmd 16");
    m_script.m_eventMode = 1;
    EXPECT_FALSE(sentinelRan()) << "waits while the menu is open";
    EXPECT_TRUE(m_world.m_deck.isOpen());
    EXPECT_EQ(m_world.m_deck.mode, 1u);
    EXPECT_EQ(m_world.m_deck.presetSlot, 2);
    EXPECT_EQ(m_world.m_deck.presetId, 5);
    EXPECT_NE(m_app.getStateFlags() & 0x20000u, 0u) << "the menu holds the field";
    // The menu is updated before the thread, because 16 asks in its own run whether the menu is
    // still open. The other way round the script would go on a frame later.
    m_world.m_deck.update(kMinigameFrame);
    m_thread.update(kMinigameFrame);
    EXPECT_TRUE(sentinelRan());
    EXPECT_EQ(m_app.getStateFlags() & 0x20000u, 0u) << "let go in event mode";
    run("  minigame_cmd 19");
    EXPECT_TRUE(m_world.m_help.isOpen());
    EXPECT_TRUE(m_world.m_help.fromCamp);
    EXPECT_EQ(m_world.m_help.m_page, 2);
    // Character 99 is not on the field, so the third line is passed over and the talker records
    // only two calls.
    run("  minigame_cmd 17 7 1\n  minigame_cmd 17 7 0\n  minigame_cmd 17 99 1");
    EXPECT_EQ(talker.m_calls, (std::vector<std::string>{"cardGameTalk 1", "cardGameTalk 0"}));
    // Without the field's menus nothing opens and 18 is ignored.
    m_world.m_hasMenus = false;
    // The slot would read 4 if 18 had reached the menu. 16 must not wait here, since there is no
    // menu that could ever close.
    run("  minigame_cmd 18 4 4\n  minigame_cmd 15 1\n  minigame_cmd 16\n  minigame_cmd 19");
    EXPECT_EQ(m_world.m_deck.presetSlot, 2);
    EXPECT_FALSE(m_world.m_deck.isOpen());
}

TEST_F(MinigameCommands, MiniGame13PutsOnItsEyewear) {
    ASSERT_TRUE(games().start(113, 29));
    ASSERT_NE(game13()->work, nullptr);
    // The start's argument arrives as the partner, so 29 is passed through unchanged.
    EXPECT_EQ(game13()->work->partnerId, 29);
    m_log.clear();
    run("  minigame_cmd 90");
    EXPECT_FALSE(logged(6, "this script command is only on minigame16")) << "the running game takes the request";
}

// Adds the fishing data to the mini-game fixture: table files written for the test, and the spots'
// bytes inside the save areas, read at the offsets the application defines.
class FishingCommands : public MinigameCommands {
protected:
    void writeTable(const std::string& name, const std::vector<TblTool::Row>& rows) {
        TblTool::Table table;
        table.rows = rows;
        // Replaces a file of the same name, which a test below uses to take the rows away again.
        // Rows have to be written before the table object that is to hold them is made.
        writeFile("data/text/dat/" + name + ".tbl", TblTool::writeTable(table));
    }
    // The spots lie one after another in the raw save bytes, so spot n begins n spot sizes after
    // the first. Nothing checks n here; the callers stay below 64.
    std::uint8_t* spot(std::uint32_t n) {
        return m_app.getSaveAreas()->applicationTables + KX3App::SaveAreas::kFishSpotsByte +
               n * KX3App::SaveAreas::kFishSpotSize;
    }
    std::uint16_t counter(std::uint32_t n) {
        std::uint16_t value = 0;
        // Copied byte by byte, since a plain byte area gives no promise that a number in it is
        // aligned for a direct read.
        std::memcpy(&value, spot(n) + KX3App::SaveAreas::kFishSpotCounter, sizeof value);
        return value;
    }
    std::uint32_t landed(std::uint32_t n) {
        std::uint32_t value = 0;
        std::memcpy(&value, spot(n) + KX3App::SaveAreas::kFishSpotLanded, sizeof value);
        return value;
    }
};

TEST_F(FishingCommands, TheSpotsComeBackToTheirBiteCount) {
    // Spot 1 has a row with flag value 0, spot 2 one with 1, the rest none.
    writeTable("t_fish", {TblTool::schemaRow("fish_pnt", {{"id", std::int64_t{1}}, {"value3", std::int64_t{0}}}),
                          TblTool::schemaRow("fish_pnt", {{"id", std::int64_t{2}}, {"value3", std::int64_t{1}}})});
    auto* points = new FishPointDataTable();
    // The application is only lent the table; this test owns it and takes it back at the end.
    m_app.getTables().fishPointData = points;
    for (std::uint32_t n = 0; n < 64; ++n) {
        const std::uint16_t five = 5;
        const std::uint32_t seven = 7;
        // Every spot gets a bite count of 5 and a landed count of 7, neither of which the commands
        // write, so an untouched value can be told from a reset one.
        std::memcpy(spot(n), &five, sizeof five);
        std::memcpy(spot(n) + 4, &seven, sizeof seven);
    }
    run("  minigame_cmd 0");
    EXPECT_EQ(counter(0), 999);
    // Only a row with value 0 protects a spot. Spot 0 has no row and spot 2 has value 1, and both
    // go to 999.
    EXPECT_EQ(counter(1), 5) << "a row with flag value 0 keeps its count";
    EXPECT_EQ(counter(2), 999);
    EXPECT_EQ(counter(63), 999);
    EXPECT_EQ(landed(0), 7u) << "sub-command 0 keeps the landed counts";
    // Sub-command 1 goes further than 0: it also resets spot 1 in spite of its row, and it clears
    // the landed counts.
    run("  minigame_cmd 1");
    for (std::uint32_t n : {0u, 1u, 2u, 63u}) {
        EXPECT_EQ(counter(n), 999) << n;
        EXPECT_EQ(landed(n), 0u) << n;
    }
    // The pointer is cleared before the delete, so the application does not keep one to freed
    // memory through the teardown.
    m_app.getTables().fishPointData = nullptr;
    delete points;
}

TEST_F(FishingCommands, APartyMemberFishesByTheFishingTable) {
    writeTable("t_fish", {TblTool::schemaRow("fish_chr", {{"id", std::int64_t{3}}})});
    // The party is emptied first, so the answers depend only on the members added here. Member 1
    // is not in the table and gives 0; adding 3, who is, gives 1.
    m_app.clearParty(false);
    ASSERT_TRUE(m_app.addPartyMember(1));
    EXPECT_EQ(run("  minigame_cmd 2"), 0) << "a table made for the question: nobody of the party";
    ASSERT_TRUE(m_app.addPartyMember(3));
    EXPECT_EQ(run("  minigame_cmd 2"), 1);
    // A running fishing game answers from its own table.
    FishDataTable own;
    static FishDataTable* running = nullptr;
    // The lambda in the row captures nothing, so it reaches the table through this static pointer.
    // It is assigned on its own line because a static's initializer runs only once, however often
    // the test is run.
    running = &own;
    MinigameRow row = MinigameTest::plainRow<101>();
    row.fishTable = [](void*) { return running; };
    // Takes the place of the fixture's row for 101. It is declared after the row it points to and
    // is therefore destroyed before it.
    MinigameTest::ScopedRow fishing(101, &row);
    ASSERT_TRUE(games().start(101, 0));
    // The file now has no rows, while the table made earlier still knows member 3. An answer of 1
    // can then only come from the running game's table.
    writeTable("t_fish", {});
    EXPECT_EQ(run("  minigame_cmd 2"), 1) << "the game's table, not the file";
    // The static pointer outlives the local table, so it is cleared before that table is
    // destroyed.
    running = nullptr;
    games().end(true);
}

}  // namespace
