// The mini-game manager over test games of every shape: plain games through
// rows of their own, games of the base class through minigameBaseRow, a
// mech battle that refuses its release; the host records what the manager
// gives back to the application and what the fishing spot's prompt draws.
#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

#include "engine/core/heap.h"
#include "engine/core/memory.h"
#include "game/app/frame_state_record.h"
#include "game/minigames/common/minigame_base.h"
#include "game/minigames/common/minigame_result.h"
#include "game/minigames/minigame_camera.h"
#include "game/minigames/minigame_host.h"
#include "game/minigames/minigame_manager.h"
#include "tests/engine/core/recording_sink.h"
#include "tests/game/minigames/test_games.h"

namespace {

using MinigameTest::calls;
using MinigameTest::countCalls;
using MinigameTest::PlainGame;

// Plays the application for the mini-game manager: tests preset its answers, and it keeps the mode
// word and the draw calls it receives for later checks. The manager under test creates games from
// rows registered by id, sets them up in start, advances them through stepScript or stepField and
// releases them in end. The games append what happens to them to one shared call log, which the
// tests count by text such as "108 setUp 1". That log, the memory tag and the current manager
// pointer outlive a single test, so the fixture resets them around each one.
class RecordingHost : public MinigameHost {
public:
    // One recorded drawText call. The text is copied into a string, so it stays readable after the
    // caller's buffer is gone.
    struct Text {
        float x;
        float y;
        std::string text;
        float size;
        float alpha;
        std::int32_t flags;
    };
    std::int32_t getModeWord() const override { return modeWord; }
    void setModeWord(std::int32_t value) override { modeWord = value; }
    // Answers for flag 826 alone; any other flag reads as not set, so a query for a wrong number
    // shows up as a failed check. The work and item queries below follow the same pattern with 0.
    bool checkFlag(std::uint16_t flag) const override { return flag == 826 && flag826; }
    std::int32_t getWork(std::uint32_t work) const override { return work == 108 ? work108 : 0; }
    std::uint32_t getPartyItemCount(std::uint16_t item) const override { return item == 335 ? baits : 0; }
    bool isPlayerRiding() const override { return riding; }
    // The icon number is written even when the answer is false, so the return value alone tells
    // whether it may be used.
    bool findItemIcon(std::uint16_t item, std::int32_t* icon) const override {
        *icon = 77;
        return item == 335 && hasItemRow;
    }
    // Two texts exist, 15 and 16; any other id gives null.
    const char* findText(std::uint16_t id) const override {
        return id == 15 ? "Fish" : id == 16 ? "Fishing help" : nullptr;
    }
    // Ten pixels a character.
    float measureTextWidth(const char* text, float, std::int32_t) override {
        return 10.0f * static_cast<float>(std::string(text).size());
    }
    void drawText(float x, float y, const char* text, float size, float alpha, std::int32_t flags) override {
        texts.push_back({x, y, text, size, alpha, flags});
    }
    void drawIcon(std::int32_t icon, float x, float y, float width, float height, float scale) override {
        // The icon number is stored as a float in front of the other arguments, so that a whole
        // call can be compared as one vector.
        icons.push_back({static_cast<float>(icon), x, y, width, height, scale});
    }

    // Starts at a value other than 0, so that the manager's hold at 0 and the later restore can
    // both be seen.
    std::int32_t modeWord = 7;
    bool flag826 = false;
    std::int32_t work108 = 0;
    std::uint32_t baits = 0;
    bool riding = false;
    bool hasItemRow = true;
    std::vector<Text> texts;
    std::vector<std::vector<float>> icons;
};

// The answers of a game of the base class, set by the tests.
class AnswerGame : public MinigameBase {
public:
    // What both step methods return: 1 keeps the game running, 0 asks the manager to end it where
    // that kind of step may do so.
    std::int32_t stepAnswer = 1;
    // What release returns. With false the manager has to keep the object instead of destroying
    // it.
    bool releases = true;
};

// A game of the base class: its virtual steps answer what the test sets.
template <std::int32_t Id>
class BaseGame : public AnswerGame {
public:
    // Leaves a trace of the deletion itself, so tests can tell a released game from a destroyed
    // one.
    ~BaseGame() override { calls().push_back(std::to_string(Id) + " destroy"); }
    void setUp(std::int32_t argument) { calls().push_back(std::to_string(Id) + " setUp " + std::to_string(argument)); }
    void draw() { calls().push_back(std::to_string(Id) + " draw"); }
    // The logged digit tells the two ways of ending apart: 1 when the map is being left, 0 when
    // the field is given back.
    bool release(bool leavingMap) {
        calls().push_back(std::to_string(Id) + " release " + (leavingMap ? "1" : "0"));
        return releases;
    }
    std::int32_t stepScript(float) override {
        calls().push_back(std::to_string(Id) + " stepScript");
        return stepAnswer;
    }
    std::int32_t stepField(float) override {
        calls().push_back(std::to_string(Id) + " stepField");
        return stepAnswer;
    }
    void resume() override { calls().push_back(std::to_string(Id) + " resume"); }
    // This answer and the two below differ from what the manager returns without a game (false,
    // the same id, false), so a query that reached the game can be recognised.
    bool isBusy() override { return true; }
    std::uint16_t mapCharId(std::uint16_t id, ScriptThread*) override { return static_cast<std::uint16_t>(id + 1); }
    bool hookEffect(EffectPlayWork*) override { return true; }
    void writeFrameState(FrameStateWriter& writer) const { writer.addU32("game", static_cast<std::uint32_t>(Id)); }
};

// Keeps the integer entries as "name value" and drops the other kinds, so one entry reads "game
// 113".
class NamingWriter : public FrameStateWriter {
public:
    void addU32(const char* name, std::uint32_t value) override { values.push_back(std::string(name) + " " + std::to_string(value)); }
    void addFloat(const char*, float) override {}
    void addDouble(const char*, double) override {}
    void addBytes(const char*, const void*, std::uint32_t) override {}
    std::vector<std::string> values;
};

template <std::int32_t Id>
const MinigameRow& baseRow() {
    // A static row per id keeps its address for the whole run, as the registration in the fixture
    // takes a pointer to it.
    static const MinigameRow row = minigameBaseRow<BaseGame<Id>>();
    return row;
}

// The cast holds only while the object under this id was made by baseRow with the same id. A test
// that lays a plain row over the id must use plain() instead.
template <std::int32_t Id>
BaseGame<Id>* baseGame(const MinigameMgr& games) {
    return static_cast<BaseGame<Id>*>(games.getGameObject(Id));
}

// Turns a run-time id into the matching template type, then hands back the shared base. Null means
// that the fixture's game for this id is a plain one, and callers use that to choose between the
// two kinds.
AnswerGame* answers(const MinigameMgr& games, std::int32_t id) {
    switch (id) {
        case 107: return baseGame<107>(games);
        case 112: return baseGame<112>(games);
        case 113: return baseGame<113>(games);
        case 114: return baseGame<114>(games);
        case 115: return baseGame<115>(games);
        case 116: return baseGame<116>(games);
        default: return nullptr;
    }
}

// Holds the log, the host, the manager and a row for each game id under test. The rows are
// declared after the manager and so are destroyed before it, which is why the games are released
// in TearDown while their rows are still registered.
class MinigameMgrTest : public ::testing::Test {
protected:
    void SetUp() override {
        calls().clear();
        m_games.setHost(&m_host);
        MinigameTest::currentManager() = &m_games;
        // The tag belongs to the whole process, not to the manager, so a test must not inherit it
        // from the one before.
        SetMemTag(0);
    }
    void TearDown() override {
        m_games.releaseGames();
        // The manager dies with the fixture, so the pointer is cleared, but not until the games
        // are gone.
        MinigameTest::currentManager() = nullptr;
        SetMemTag(0);
    }
    bool logged(std::uint32_t level, const std::string& text) { return m_log.contains(level, text); }
    // Counts lines equal to the whole text, newline included. This catches a message logged twice,
    // which a plain search would not.
    std::size_t countLogged(const std::string& text) {
        std::size_t n = 0;
        for (const std::string& line : m_log.lines()) {
            n += line == text ? 1 : 0;
        }
        return n;
    }
    // Valid for ids whose current row is a plain one; the games of the base class go through
    // answers() or baseGame().
    PlainGame* plain(std::int32_t id) { return static_cast<PlainGame*>(m_games.getGameObject(id)); }

    ZizuzTest::RecordingSink m_log;
    RecordingHost m_host;
    MinigameMgr m_games;
    // Every shape: plain games, games of the base class, the card-game title.
    MinigameTest::ScopedPlainRow<101> m_row101;
    // A test may lay another row over one of these ids for its own scope, as several below do.
    MinigameTest::ScopedRow m_row107{107, &baseRow<107>()};
    MinigameTest::ScopedPlainRow<108> m_row108;
    MinigameTest::ScopedPlainRow<109> m_row109;
    MinigameTest::ScopedPlainRow<110> m_row110;
    MinigameTest::ScopedPlainRow<111> m_row111;
    MinigameTest::ScopedRow m_row112{112, &baseRow<112>()};
    MinigameTest::ScopedRow m_row113{113, &baseRow<113>()};
    MinigameTest::ScopedRow m_row114{114, &baseRow<114>()};
    MinigameTest::ScopedRow m_row115{115, &baseRow<115>()};
    MinigameTest::ScopedRow m_row116{116, &baseRow<116>()};
    MinigameTest::ScopedPlainRow<121> m_row121;
};

TEST_F(MinigameMgrTest, StartAndEndOfEveryGameLogOnceAndHoldTheApplication) {
    struct Case {
        std::int32_t id;
        const char* name;
    };
    // The names are listed instead of built from the id, since 121 does not follow the pattern of
    // the others.
    const Case cases[] = {{101, "minigame01"}, {107, "minigame07"}, {108, "minigame08"}, {109, "minigame09"},
                          {110, "minigame10"}, {111, "minigame11"}, {112, "minigame12"}, {113, "minigame13"},
                          {114, "minigame14"}, {115, "minigame15"}, {116, "minigame16"}, {121, "minigame08Title"}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.id);
        m_log.clear();
        calls().clear();
        m_host.modeWord = 7;
        // A leftover result, so that the 0 expected after start proves a reset.
        m_games.resultValue = 9;
        ASSERT_TRUE(m_games.start(c.id, 5));
        EXPECT_EQ(countLogged(std::string(c.name) + " start\n"), 1u);
        EXPECT_TRUE(logged(2, std::string(c.name) + " start\n"));
        EXPECT_EQ(m_games.currentId, c.id);
        EXPECT_EQ(m_games.resultValue, 0);
        EXPECT_FALSE(m_games.hasStepped);
        EXPECT_EQ(m_games.savedModeWord, 7);
        EXPECT_EQ(m_host.modeWord, 0) << "held at 0 while the game runs";
        ASSERT_TRUE(m_games.holdsGame(c.id));
        EXPECT_EQ(countCalls(std::to_string(c.id) + " setUp 5"), 1u);
        m_games.end(false);
        // Repeated on purpose: release and destroy must each appear once in the call log, and the
        // mode word must still be 7 afterwards.
        m_games.end(false);
        EXPECT_EQ(countLogged(std::string(c.name) + " end\n"), 1u) << "a second end logs nothing";
        EXPECT_EQ(countCalls(std::to_string(c.id) + " release 0"), 1u);
        EXPECT_EQ(countCalls(std::to_string(c.id) + " destroy"), 1u);
        EXPECT_FALSE(m_games.holdsGame(c.id));
        EXPECT_EQ(m_games.currentId, -1);
        EXPECT_EQ(m_host.modeWord, 7);
    }
    EXPECT_FALSE(m_games.hasAnyGame());
}

TEST_F(MinigameMgrTest, AnIdWithoutAGameStillHoldsTheModeWordAndTheTag) {
    // A null row over 113 adds a registered id without a game to the ids that have no row in this
    // fixture. Both must behave alike.
    MinigameTest::ScopedRow none(113, nullptr);
    for (std::int32_t id : {100, 105, 117, 120, 113}) {
        SCOPED_TRACE(id);
        m_log.clear();
        m_host.modeWord = 3;
        m_games.hasStepped = true;
        ASSERT_TRUE(m_games.start(id, 1));
        EXPECT_TRUE(m_log.lines().empty()) << "nothing created, nothing logged";
        EXPECT_EQ(m_games.currentId, id);
        EXPECT_EQ(m_host.modeWord, 0);
        EXPECT_FALSE(m_games.hasStepped);
        EXPECT_FALSE(m_games.hasAnyGame());
        // The tag cannot be asked for directly here, so a small block is allocated and its header
        // is read.
        void* block = AllocMem(16);
        EXPECT_EQ(Zizuz::PHeap::headerOf(block)->m_flags & MinigameMgr::kMemTag, MinigameMgr::kMemTag);
        FreeMem(block);
        // The answer 1 means "still running", so the script side goes on waiting until something
        // calls end.
        EXPECT_EQ(m_games.stepScript(0.1f), 1) << "nothing is stepped";
        m_games.end(false);
        EXPECT_EQ(m_games.currentId, -1);
        EXPECT_EQ(m_host.modeWord, 3);
        EXPECT_TRUE(m_log.lines().empty());
    }
}

TEST_F(MinigameMgrTest, BlocksAllocatedWhileAGameRunsCarryTheMinigameTag) {
    ASSERT_TRUE(m_games.start(107, 0));
    void* during = AllocMem(32);
    void* game = m_games.getGameObject(107);
    m_games.end(false);
    void* after = AllocMem(32);
    // The tag is written into the header at allocation. This block keeps it after the game has
    // ended, while the one allocated after end has none.
    EXPECT_EQ(Zizuz::PHeap::headerOf(during)->m_flags & MinigameMgr::kMemTag, MinigameMgr::kMemTag);
    EXPECT_EQ(Zizuz::PHeap::headerOf(after)->m_flags & MinigameMgr::kMemTag, 0u);
    // The game is already destroyed, so its pointer may be compared but not followed.
    EXPECT_NE(game, nullptr);
    FreeMem(during);
    FreeMem(after);
    // An end without a game clears the tag too.
    SetMemTag(MinigameMgr::kMemTag);
    m_games.end(false);
    void* cleared = AllocMem(8);
    EXPECT_EQ(Zizuz::PHeap::headerOf(cleared)->m_flags & MinigameMgr::kMemTag, 0u);
    FreeMem(cleared);
}

TEST_F(MinigameMgrTest, TheObjectIsStoredBeforeItsSetUp) {
    ASSERT_TRUE(m_games.start(108, 2));
    // The game notes during setUp what the manager holds for its id. Finding itself there means
    // that setUp can already reach the game through the manager.
    EXPECT_EQ(plain(108)->heldAtSetUp, plain(108));
}

TEST_F(MinigameMgrTest, DrawPassesWaitForTheFirstStepAndGoToTheirGames) {
    // Plain rows record every pass.
    MinigameTest::ScopedPlainRow<107> plain107;
    MinigameTest::ScopedPlainRow<114> plain114;
    MinigameTest::ScopedPlainRow<116> plain116;
    struct Case {
        std::int32_t id;
        bool scene;
        bool underMenus;
        bool render3D;
    };
    // The flags are for the passes that not every game has; draw is expected for all. Game 116,
    // for example, takes the scene pass and render3D but nothing under the menus.
    const Case cases[] = {{101, false, true, false}, {108, false, false, true}, {109, false, false, true},
                          {110, false, false, true}, {111, false, false, false}, {121, false, false, false},
                          {107, false, false, false}, {116, true, false, true}, {114, false, false, true}};
    // Serves as a non-null pointer and nothing more: the object behind it is no renderer, so the
    // test games must not follow it.
    auto* renderer = reinterpret_cast<Zizuz::PRendering::PRenderer*>(&m_host);
    for (const Case& c : cases) {
        SCOPED_TRACE(c.id);
        calls().clear();
        ASSERT_TRUE(m_games.start(c.id, 0));
        const auto drawAll = [&] {
            m_games.drawScene(renderer);
            m_games.drawUnderMenus();
            m_games.draw();
            m_games.render3D();
        };
        drawAll();
        EXPECT_EQ(countCalls(std::to_string(c.id) + " draw"), 0u) << "nothing in the frame of the start";
        // Set by hand instead of stepping, so that the draw gate is tested apart from the step
        // functions.
        m_games.hasStepped = true;
        drawAll();
        // A renderer is needed for the scene pass.
        m_games.drawScene(nullptr);
        const std::string id = std::to_string(c.id);
        EXPECT_EQ(countCalls(id + " draw"), 1u);
        // Game 116 still counts one scene pass after two drawScene calls, because the second had
        // no renderer.
        EXPECT_EQ(countCalls(id + " drawScene"), c.scene ? 1u : 0u);
        EXPECT_EQ(countCalls(id + " drawUnderMenus"), c.underMenus ? 1u : 0u);
        EXPECT_EQ(countCalls(id + " render3D"), c.render3D ? 1u : 0u);
        m_games.end(true);
    }
}

TEST_F(MinigameMgrTest, TheScriptStepEndsTheGameWhenItAnswersZero) {
    // The plain and base games stepped by the script side.
    for (std::int32_t id : {101, 107, 108, 109, 110, 111, 112, 113, 115, 121}) {
        SCOPED_TRACE(id);
        calls().clear();
        ASSERT_TRUE(m_games.start(id, 0));
        EXPECT_EQ(m_games.stepScript(0.1f), 1);
        EXPECT_TRUE(m_games.hasStepped);
        // The two kinds of game share no base that holds stepAnswer, so the id decides which
        // object is told to stop.
        if (AnswerGame* game = answers(m_games, id)) {
            game->stepAnswer = 0;
        } else {
            plain(id)->stepAnswer = 0;
        }
        // Cleared again to show that the step which ends the game also marks it as stepped.
        m_games.hasStepped = false;
        EXPECT_EQ(m_games.stepScript(0.1f), 0);
        EXPECT_TRUE(m_games.hasStepped);
        EXPECT_FALSE(m_games.holdsGame(id));
        EXPECT_EQ(countCalls(std::to_string(id) + " release 0"), 1u) << "ended with the field given back";
        EXPECT_EQ(m_games.currentId, -1);
    }
    // The mech battle and the stage shooter are the field's to step.
    for (std::int32_t id : {114, 116}) {
        // The tag and the call log must stay apart between ids, so the log is emptied before the
        // game starts.
        calls().clear();
        ASSERT_TRUE(m_games.start(id, 0));
        EXPECT_EQ(m_games.stepScript(0.1f), 1);
        EXPECT_EQ(countCalls(std::to_string(id) + " stepScript"), 0u);
        EXPECT_FALSE(m_games.hasStepped);
        m_games.end(true);
    }
}

TEST_F(MinigameMgrTest, TheFieldStepNeverEndsTheBoatCourseButEndsTheMechBattle) {
    for (std::int32_t id : {112, 113}) {
        SCOPED_TRACE(id);
        calls().clear();
        ASSERT_TRUE(m_games.start(id, 0));
        // The game asks to stop, yet the field step ignores the answer 0 for these two and does
        // not mark them as stepped, so their drawing still waits for the script step.
        answers(m_games, id)->stepAnswer = 0;
        m_games.stepField(0.1f);
        EXPECT_EQ(countCalls(std::to_string(id) + " stepField"), 1u);
        EXPECT_TRUE(m_games.holdsGame(id));
        EXPECT_FALSE(m_games.hasStepped);
        m_games.end(true);
        EXPECT_EQ(countCalls(std::to_string(id) + " release 1"), 1u) << "leaving the map skips the restore";
    }
    for (std::int32_t id : {114, 116}) {
        SCOPED_TRACE(id);
        ASSERT_TRUE(m_games.start(id, 0));
        // The first step answers 1 and leaves the game running; the answer 0 on the second one
        // ends it inside stepField.
        m_games.stepField(0.1f);
        EXPECT_TRUE(m_games.hasStepped);
        answers(m_games, id)->stepAnswer = 0;
        m_games.stepField(0.1f);
        EXPECT_FALSE(m_games.holdsGame(id));
    }
    // Other games are not the field's to step.
    ASSERT_TRUE(m_games.start(108, 0));
    m_games.stepField(0.1f);
    EXPECT_EQ(countCalls("108 stepField"), 0u);
}

TEST_F(MinigameMgrTest, AMechBattleThatRefusesItsReleaseStaysAndIsReused) {
    ASSERT_TRUE(m_games.start(114, 1));
    // The refusal is set after start, since the object does not exist before it.
    baseGame<114>(m_games)->releases = false;
    void* kept = m_games.getGameObject(114);
    m_log.clear();
    m_games.end(false);
    EXPECT_FALSE(logged(2, "minigame14 end")) << "no end line while it stays";
    EXPECT_EQ(m_games.getGameObject(114), kept);
    // The object stays but is no longer current. Holding a game and running one are separate
    // states, so holdsGame alone does not tell whether a game runs.
    EXPECT_EQ(m_games.currentId, -1);
    // Kept, it is neither stepped nor drawn.
    calls().clear();
    m_games.stepField(0.1f);
    // Opens the draw gate, so that an empty call log can be put down to the missing current id.
    m_games.hasStepped = true;
    m_games.draw();
    EXPECT_TRUE(calls().empty());
    // Made current again without a start: no mode word saved, no tag.
    m_host.modeWord = 5;
    // Both values are set to something resume would visibly change if it did the work of start:
    // the mode word would drop to 0 and the new block would carry the tag.
    SetMemTag(0);
    m_games.resume(114);
    EXPECT_EQ(m_games.currentId, 114);
    EXPECT_EQ(countCalls("114 resume"), 1u);
    EXPECT_EQ(m_host.modeWord, 5);
    void* block = AllocMem(8);
    EXPECT_EQ(Zizuz::PHeap::headerOf(block)->m_flags & MinigameMgr::kMemTag, 0u);
    FreeMem(block);
    // The game still refuses its release, so the object survives this end as well and is there for
    // the start below.
    m_games.end(false);
    // The next start reuses the object and sets it up again.
    calls().clear();
    ASSERT_TRUE(m_games.start(114, 2));
    // The same address shows the reuse, and the logged setUp with the new argument 2 shows that
    // the kept state is not simply continued.
    EXPECT_EQ(m_games.getGameObject(114), kept);
    EXPECT_EQ(countCalls("114 create"), 0u);
    EXPECT_EQ(countCalls("114 setUp 2"), 1u);
    // From here on the release succeeds, so end may log its line and destroy the object.
    baseGame<114>(m_games)->releases = true;
    m_games.end(false);
    EXPECT_TRUE(logged(2, "minigame14 end\n"));
    EXPECT_FALSE(m_games.holdsGame(114));
}

TEST_F(MinigameMgrTest, ASecondStartIsRefusedWhileAGameRuns) {
    ASSERT_TRUE(m_games.start(108, 1));
    void* first = m_games.getGameObject(108);
    m_host.modeWord = 0;
    // A refused start must leave everything as it was: the current id, the running object and the
    // empty place of game 107.
    EXPECT_FALSE(m_games.start(107, 2));
    EXPECT_TRUE(logged(1, "MinigameMgr::start(107)"));
    EXPECT_EQ(m_games.currentId, 108);
    EXPECT_EQ(m_games.getGameObject(108), first);
    EXPECT_FALSE(m_games.holdsGame(107));
    EXPECT_EQ(countCalls("107 setUp 2"), 0u);
    // After its end the start goes through.
    m_games.end(false);
    EXPECT_TRUE(m_games.start(107, 2));
}

TEST_F(MinigameMgrTest, QueriesAskOnlyTheFieldSideGames) {
    for (std::int32_t id : {112, 113, 114, 116}) {
        SCOPED_TRACE(id);
        ASSERT_TRUE(m_games.start(id, 0));
        EXPECT_TRUE(m_games.isBusy());
        EXPECT_EQ(m_games.mapCharId(40, nullptr), 41);
        EXPECT_TRUE(m_games.hookEffect(nullptr));
        EXPECT_TRUE(minigameOwnsCamera(m_games));
        m_games.end(true);
    }
    for (std::int32_t id : {101, 107, 108, 115, 121}) {
        SCOPED_TRACE(id);
        ASSERT_TRUE(m_games.start(id, 0));
        // 107 and 115 are games of the base class and already answer this way. The plain ones are
        // given the same kind of answers by hand, so that ignoring them makes a difference.
        if (id != 107 && id != 115) {
            plain(id)->busy = true;
            plain(id)->mappedId = 7;
            plain(id)->takesEffects = true;
        }
        EXPECT_FALSE(m_games.isBusy());
        // The id comes back unchanged although the game would have mapped it to 7, or to 41 for
        // the base-class games.
        EXPECT_EQ(m_games.mapCharId(40, nullptr), 40);
        EXPECT_FALSE(m_games.hookEffect(nullptr));
        EXPECT_FALSE(minigameOwnsCamera(m_games));
        m_games.end(true);
    }
    EXPECT_FALSE(m_games.isBusy());
    EXPECT_EQ(m_games.mapCharId(3, nullptr), 3);
}

TEST_F(MinigameMgrTest, TheResultStepGoesToTheFieldSideGames) {
    // The fixture's base-class game does not log the result step, so a plain row that does takes
    // its place.
    MinigameTest::ScopedPlainRow<112> plainBoat;
    for (std::int32_t id : {112, 108}) {
        calls().clear();
        ASSERT_TRUE(m_games.start(id, 0));
        m_games.updateResult(0.1f);
        EXPECT_EQ(countCalls(std::to_string(id) + " updateResult"), id == 112 ? 1u : 0u);
        m_games.end(true);
    }
}

TEST_F(MinigameMgrTest, TheShooterLayoutHoldsWithTheShooterOrFlag826AndWorks22To24) {
    struct Case {
        bool flag;
        std::int32_t work;
        bool layout;
    };
    // The range includes both ends: 22 and 24 hold, 21 and 25 just miss. A work of 23 without the
    // flag shows that the number alone is not enough.
    const Case cases[] = {{true, 21, false}, {true, 22, true}, {true, 23, true},  {true, 24, true},
                          {true, 25, false}, {false, 23, false}, {false, 0, false}};
    for (const Case& c : cases) {
        m_host.flag826 = c.flag;
        m_host.work108 = c.work;
        EXPECT_EQ(m_games.isShooterLayout(), c.layout) << c.flag << " " << c.work;
    }
    // With the flag off, the layout can now come from the shooter's object alone.
    m_host.flag826 = false;
    ASSERT_TRUE(m_games.start(116, 0));
    EXPECT_TRUE(m_games.isShooterLayout());
    m_games.end(true);
    ASSERT_TRUE(m_games.start(113, 0));
    EXPECT_FALSE(m_games.isShooterLayout()) << "another game's object is not the shooter";
    EXPECT_TRUE(m_games.isGame13Running());
    m_games.end(true);
    EXPECT_FALSE(m_games.isGame13Running());
}

TEST_F(MinigameMgrTest, StartValuesReachTheGameJustStarted) {
    ASSERT_TRUE(m_games.start(101, 3));
    MinigameStartValues values;
    for (std::uint32_t n = 0; n < 7; ++n) {
        // Each value is different, from 0.5 up to 6.5, so a shifted or shortened copy would show
        // in the last one.
        values.floats[n] = static_cast<float>(n) + 0.5f;
    }
    values.floatCount = 7;
    m_games.setStartValues(values);
    ASSERT_EQ(plain(101)->values.floatCount, 7u);
    EXPECT_FLOAT_EQ(plain(101)->values.floats[6], 6.5f);
}

TEST_F(MinigameMgrTest, TheFishingSpotPromptShowsTheBaitsHeld) {
    struct Case {
        std::uint32_t baits;
        bool riding;
        float dim;
    };
    // The prompt dims to 0.5 when there is no bait or when the player rides; either is enough. The
    // count 12 is there for its second digit.
    const Case cases[] = {{3, false, 1.0f}, {0, false, 0.5f}, {3, true, 0.5f}, {12, false, 1.0f}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.baits);
        m_host.baits = c.baits;
        m_host.riding = c.riding;
        m_host.texts.clear();
        m_host.icons.clear();
        m_games.drawFishingItemCount();
        ASSERT_EQ(m_host.texts.size(), 3u);
        const std::string count = std::to_string(c.baits);
        EXPECT_EQ(m_host.texts[0].text, count);
        // The x grows with the measured width of the number: "3" gives 150 and "12" gives 160.
        EXPECT_FLOAT_EQ(m_host.texts[0].x, 140.0f + 10.0f * static_cast<float>(count.size()));
        EXPECT_FLOAT_EQ(m_host.texts[0].y, 926.0f);
        EXPECT_FLOAT_EQ(m_host.texts[0].alpha, c.dim);
        EXPECT_EQ(m_host.texts[1].text, "Fish");
        EXPECT_FLOAT_EQ(m_host.texts[1].x, 104.0f);
        EXPECT_FLOAT_EQ(m_host.texts[1].y, 984.0f);
        EXPECT_FLOAT_EQ(m_host.texts[1].alpha, c.dim);
        EXPECT_EQ(m_host.texts[2].text, "Fishing help");
        EXPECT_FLOAT_EQ(m_host.texts[2].x, 318.0f);
        // The help text stays at full alpha even when fishing is not possible.
        EXPECT_FLOAT_EQ(m_host.texts[2].alpha, 1.0f);
        for (const RecordingHost::Text& text : m_host.texts) {
            EXPECT_FLOAT_EQ(text.size, 40.0f);
            EXPECT_EQ(text.flags, 3);
        }
        ASSERT_EQ(m_host.icons.size(), 1u);
        // The order is that of the recorded call: icon, x, y, width, height, scale.
        EXPECT_EQ(m_host.icons[0], (std::vector<float>{77.0f, 104.0f, 916.0f, 48.0f, 48.0f, 1.0f}));
    }
    // The host still fills in icon 77, so the empty list shows that the manager goes by the return
    // value.
    m_host.hasItemRow = false;
    m_host.icons.clear();
    m_games.drawFishingItemCount();
    EXPECT_TRUE(m_host.icons.empty()) << "no icon without the item's row";
}

TEST_F(MinigameMgrTest, TheBaseClassKeepsOneResultScreen) {
    ASSERT_TRUE(m_games.start(112, 0));
    MinigameBase* game = baseGame<112>(m_games);
    EXPECT_EQ(game->resultScreen, nullptr);
    game->createResult(112);
    MinigameResult* first = game->resultScreen;
    ASSERT_NE(first, nullptr);
    EXPECT_EQ(first->gameId, 112);
    game->createResult(112);
    EXPECT_EQ(game->resultScreen, first) << "a second create keeps the first";
    // The manager's result step runs the screen's update.
    first->open();
    m_games.updateResult(0.1f);
    EXPECT_EQ(first->state, MinigameResult::kSliding) << "the opened screen has begun its sequence";
    game->releaseResult();
    // The second release finds no screen and must do nothing, and so must closeResult below.
    game->releaseResult();
    EXPECT_EQ(game->resultScreen, nullptr);
    game->closeResult();
    // The base's destructor deletes a screen still held.
    game->createResult(112);
    m_games.end(true);
    EXPECT_FALSE(m_games.holdsGame(112));
}

}  // namespace

namespace {

TEST_F(MinigameMgrTest, TheRunningGameWritesItsOwnFrameState) {
    NamingWriter idle;
    // No game is current, so nothing may be written.
    m_games.writeFrameState(idle);
    EXPECT_TRUE(idle.values.empty());
    ASSERT_TRUE(m_games.start(113, 0));
    NamingWriter running;
    m_games.writeFrameState(running);
    // The entry comes from the game's own writeFrameState, reached through its base-class row; the
    // manager adds nothing of its own.
    EXPECT_EQ(running.values, (std::vector<std::string>{"game 113"}));
    m_games.end(true);
    // A plain row without the entry writes nothing.
    ASSERT_TRUE(m_games.start(108, 0));
    NamingWriter plain;
    m_games.writeFrameState(plain);
    EXPECT_TRUE(plain.values.empty());
}

}  // namespace
