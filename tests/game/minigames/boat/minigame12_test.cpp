// The boat course as the manager's game 112 runs it on a running field,
// with a writer-made course table, result table and texts and an
// assembled "mg12.dat": one visit from the setup through the title, the
// run, the goal and the result scenes to the end, with the best kept per
// course and difficulty and the rank flag; a capsize on the last course
// ending the run without a fade-in; the reward scene's answers; the pause
// menu's choices; and the field given back.
#include <gtest/gtest.h>

#include <algorithm>
#include <memory>
#include <string>
#include <vector>

#include "engine/core/cluster.h"
#include "engine/scene/node.h"
#include "framework/core/asset_loader.h"
#include "game/app/kx3_app.h"
#include "game/field/char_work.h"
#include "game/field/field_map.h"
#include "game/minigames/boat/mg12_game.h"
#include "game/minigames/boat/mg12_pause_menu.h"
#include "game/minigames/boat/minigame12.h"
#include "game/minigames/common/minigame_result.h"
#include "game/minigames/minigame_manager.h"
#include "game/minigames/common/minigame_result_lines.h"
#include "game/ui/ui_text.h"
#include "game/tables/text_tables.h"
#include "game/ui/ui_list.h"
#include "tests/framework/animation/dae_test_support.h"
#include "tests/game/minigames/boat/mg12_course_support.h"
#include "tools/cluster/fixture_objects.h"
#include "tools/cluster/object_graph_writer.h"
#include "tools/demo/demo_assets.h"
#include "tools/demo/demo_data.h"
#include "tools/tbl/tbl_writer.h"

namespace {

using Mg12::Game;
using N = std::int64_t;

constexpr float kFrame = 1.0f / 60.0f;
constexpr std::uint32_t kConfirmPad = 2;
constexpr std::uint32_t kPausePad = 9;
// The same id is given to setUp() and to a row of the name table, from which the game takes the
// partner's model and animation script.
constexpr std::uint16_t kPartner = 1;

using Bytes = std::vector<std::uint8_t>;

// A model of bare nodes: the boat's seat for its driver and the float's
// two seats.
Bytes nodeModelCluster() {
    Zizuz::PCluster cluster;
    auto* root = ZizuzTools::make<Zizuz::PScene::PNode>(cluster);
    // Every failure in here ends in an empty result, so the caller needs a single check for
    // emptiness.
    if (root == nullptr) {
        return {};
    }
    root->setName("Root");
    // All the models are made from these same nodes, whichever of them the game looks up on a
    // given one.
    for (const char* name : {"locator1", "Jockey1_point", "Jockey2_point", "NODE_CENTER"}) {
        auto* node = ZizuzTools::make<Zizuz::PScene::PNode>(cluster);
        if (node == nullptr) {
            return {};
        }
        node->setName(name);
        root->addChild(*node);
    }
    std::vector<std::string> problems;
    Bytes bytes = ZizuzTools::writeObjectGraph(cluster, ZizuzTools::ByteOrder::kLittle, &problems);
    // The bytes are dropped if the writer reported any problem, even when it produced some output.
    return problems.empty() ? bytes : Bytes{};
}

// The points of a course differ only in z, so each route here is a straight line.
TblTool::Row point(N course, double z) {
    return TblTool::schemaRow("CoursePoint", {{"course", course}, {"y", -2.58}, {"z", z}});
}

// The fixture runs the whole game without the manager. start() builds it, frame() steps it
// together with the field and the result screen, and m_states collects the order of the states,
// which the tests compare with the path they expect.
class Mg12GameTest : public Mg12Test::CourseFieldTest {
protected:
    void writeFiles() override {
        CourseFieldTest::writeFiles();
        TblTool::Table course;
        // Courses 0 and 3 are the ones with points and the ones the tests pick. clearThreshold0 is
        // what the first test finds again as the run's target of 1, and the negative capsizeTime
        // of difficulty 1 puts the float over its limit from the start.
        course.rows = {TblTool::schemaRow("BaseParam", {{"normalFlagScale", 1.0}, {"specialFlagScale", 1.0},
                                                        {"flagFadeTime", 0.5}}),
                       TblTool::schemaRow("DifficultyParam",
                                          {{"difficulty", N{0}}, {"clearThreshold0", N{1}}, {"capsizeTime", 1.0},
                                           {"boatSpeed0", 20.0}, {"boatSpeed3", 20.0}}),
                       // Difficulty 1 capsizes at once.
                       TblTool::schemaRow("DifficultyParam", {{"difficulty", N{1}}, {"capsizeTime", -1.0},
                                                              {"boatSpeed0", 20.0}, {"boatSpeed3", 20.0}}),
                       point(0, 0.0), point(0, 30.0), point(3, 0.0), point(3, 30.0)};
        writeTable("t_mg12", course);
        TblTool::Table result;
        // Mode 0 (course 0, difficulty 0): a score of 0 is rank 7 already;
        // mode 1 never reaches it.
        result.rows = {TblTool::schemaRow("MGRank", {{"gameId", N{112}}, {"stage", N{0}}, {"rank", N{7}},
                                                     {"minScore", N{0}}, {"itemSetId", N{10001}}}),
                       TblTool::schemaRow("MGRank", {{"gameId", N{112}}, {"stage", N{1}}, {"rank", N{7}},
                                                     {"minScore", N{50}}, {"itemSetId", N{10001}}}),
                       TblTool::schemaRow("MGText", {{"id", N{10}}, {"text", std::string("Total")}})};
        writeTable("t_mg_result", result);
        TblTool::Table texts;
        // The loop stops at 645 because 646 needs another text: it is the format of the result's
        // score lines, with places for three integers.
        for (N id = 633; id <= 645; ++id) {
            texts.rows.push_back(TblTool::schemaRow("TextTableData", {{"id", id}, {"text", "T" + std::to_string(id)}}));
        }
        texts.rows.push_back(TblTool::schemaRow("TextTableData", {{"id", N{646}}, {"text", std::string("%d:%d=%d")}}));
        writeTable("t_text", texts);
        // The partner is not on the map: the game makes it from its row.
        TblTool::Table names;
        // The partner's row names a model, since the game has to make that character. Both rows
        // name the same animation script, so both riders find the functions written below.
        names.rows = {TblTool::schemaRow("NameTableData", {{"id", N{kPartner}}, {"name", std::string("Ardin")},
                                                           {"model", std::string("C_CHR001")},
                                                           {"animationScript", std::string("mg12_riders")},
                                                           {"talkName", std::string("Ardin")}}),
                      TblTool::schemaRow("NameTableData", {{"id", N{0}}, {"name", std::string("Rell")},
                                                           {"animationScript", std::string("mg12_riders")}})};
        writeTable("t_name", names);
        // The riders' animation functions: the poses hold until replaced.
        std::string riders = ".script mg12_riders\n.function \"Ani_MG12_Load\" @quick\n";
        // The four poses share one label that waits far longer than any test, while
        // "Ani_MG12_Load" returns at once and so holds nothing up.
        for (const char* function : {"AniMG12Wait", "AniMG12LeanLeft", "AniMG12LeanRight", "AniWait"}) {
            riders += ".function \"" + std::string(function) + "\" @hold\n";
        }
        writeScript("scripts/ani/dat/mg12_riders.dat", riders + "quick:\n  return\nhold:\n  wait 100000\n  return\n");
        // The models the game makes: the boat, its wake and driver, the
        // float, its rope and the partner.
        ZizuzTest::ensureDaeTestsStarted();
        for (const char* model : {"O_V42SHP00", "O_F42OBJ10", "C_CHR966", "C_CHR981", "C_CHR982", "C_CHR001"}) {
            // Built anew for each model, because the bytes are moved into its package.
            Bytes cluster = nodeModelCluster();
            ASSERT_FALSE(cluster.empty());
            DemoTool::DemoPackage package;
            package.add(model, std::string(model) + ".scene.clu", "p_scene", std::move(cluster), PkgTool::Method::Zstd);
            const Bytes bytes = package.write();
            writeText(std::string(DemoTool::kDemoAssetFolder) + model + ".pkg", std::string(bytes.begin(), bytes.end()));
        }
        // The reward scene answers with work 201, the pause menu with 202.
        writeScript("scripts/minigame/dat/mg12.dat",
                    ".script mg12\n.function \"Mg12_Start\" @done\n.function \"Mg12_MissVoice\" @done\n"
                    ".function \"Mg12_Result\" @result\n.function \"MG12_ResultReward\" @reward\n"
                    ".function \"Mg12_Pause\" @pause\n.function \"Mg12_Help\" @help\n"
                    "done:\n  return\n"
                    "result:\n  set_work 203 [ work:203 1 + ]\n  return\n"
                    "reward:\n  wait 2\n  set_work 246 [ work:201 ]\n  return\n"
                    "pause:\n  wait 2\n  set_work 246 [ work:202 ]\n  return\n"
                    "help:\n  wait 3\n  return\n");
    }
    // Takes the bare table name; folder and extension are added here. The string is built from a
    // range so that zero bytes in the table survive.
    void writeTable(const std::string& name, const TblTool::Table& table) const {
        const TblTool::Bytes bytes = TblTool::writeTable(table);
        writeText("data/text/dat/" + name + ".tbl", std::string(bytes.begin(), bytes.end()));
    }
    void SetUp() override {
        CourseFieldTest::SetUp();
        if (HasFatalFailure()) {
            return;
        }
        useTextTable();
        m_loader = std::make_unique<FAssetLoader>();
        // The presented frame is a constant 0 here, answered by a function without any state.
        m_loader->setPresentedFrameSource([](void*) -> std::uint16_t { return 0; }, nullptr);
        m_app.useAssetLoader(m_loader.get());
        m_app.resetFades(255);
        m_app.setWork(Mg12::TitleMenu::kPermitWork, 1);
        // This unlock flag puts course 3 on the title's list, where the test of the capsize on the
        // last course picks it.
        m_app.setFlag(28034);
        (void)m_field->addCharacter(0);
    }
    void TearDown() override {
        // Null after a test that destroyed its game, or when the set-up stopped early. The first
        // test releases its game but keeps the object, so release() is called a second time here
        // and has to bear that.
        if (m_game != nullptr) {
            (void)m_game->release(false);
            m_game.reset();
        }
        CourseFieldTest::TearDown();
        if (m_loader != nullptr) {
            // The game and the field are gone by now, so the unloads they asked for can be carried
            // out while the loader still exists.
            m_loader->processUnloadRequests(true);
        }
        // The app holds a plain pointer to the loader, so it is cleared before the loader is
        // destroyed.
        m_app.useAssetLoader(nullptr);
        m_loader.reset();
    }
    // The reference returned belongs to m_game and ends with it, so a test that loops over cases
    // takes a new one on each pass.
    Game& start() {
        m_game = std::make_unique<MiniGame12>();
        m_game->setUp(kPartner);
        return *m_game->game;
    }
    Game& game() { return *m_game->game; }
    // The state the last step ran.
    std::int32_t state() { return game().states.ran(); }
    // One frame as the field runs it: fades, windows, the game, the result.
    void frame(std::uint32_t pad = 0xFFFF) {
        // The press is set before anything is updated and taken back at the end of the frame, so
        // it is seen in one frame only. A call without a pad leaves the hold counts as they are,
        // which lets a test hold a button over many frames.
        if (pad != 0xFFFF) {
            m_app.setActionHoldFrames(pad, 1);
        }
        m_app.updateScreenFades(kFrame);
        for (DrawList& list : m_app.windowLists) {
            updateDrawList(list, kFrame);
        }
        (void)m_field->update(kFrame);
        // Kept for the tests: 1 while the game runs and 0 once it has ended. The result screen is
        // updated after it in every frame, whatever state the game is in.
        m_running = m_game->stepScript(kFrame);
        m_game->updateResult(kFrame);
        if (pad != 0xFFFF) {
            m_app.setActionHoldFrames(pad, 0);
        }
        // Only changes are recorded, so a state that runs for 22 frames is one entry. After a test
        // has cleared the list, the next frame enters the state then running, even if it began
        // earlier.
        if (m_states.empty() || m_states.back() != state()) {
            m_states.push_back(state());
        }
    }
    // Runs no frame when the wanted state was the last to run. The default limit of 3000 frames is
    // 50 seconds of game time; a state not reached by then gives false.
    bool until(std::int32_t wanted, int limit = 3000) {
        for (int n = 0; n < limit && state() != wanted; ++n) {
            frame();
        }
        return state() == wanted;
    }
    // The title's lists answered: the course, then the difficulty.
    void choose(N course, N difficulty) {
        ASSERT_TRUE(until(Game::kTitleMenu));
        Mg12::TitleMenu& menu = game().hud.titleMenu;
        // The menu has a state runner of its own inside the game's title state, so reaching
        // kTitleMenu does not yet mean that the list takes input. A press before that is not what
        // the test means to send.
        for (int n = 0; n < 600 && menu.states.current() != Mg12::TitleMenu::kCourseInput; ++n) {
            frame();
        }
        menu.list->menu.setCursorByValue(course);
        frame(kConfirmPad);
        for (int n = 0; n < 600 && menu.states.current() != Mg12::TitleMenu::kDifficultyInput; ++n) {
            frame();
        }
        ASSERT_EQ(menu.states.current(), Mg12::TitleMenu::kDifficultyInput);
        menu.list->menu.setCursorByValue(difficulty);
        // Only the frame of the press is run here. The menu still has to close and the game to
        // fade out, so callers wait for the state they need.
        frame(kConfirmPad);
    }
    // Through the result screen until the reward scene runs.
    void throughResult() {
        MinigameResult* screen = m_game->resultScreen;
        for (int n = 0; n < 3000 && state() != Game::kResultReward; ++n) {
            // Confirm is pressed only in frames where the screen shows its lines and stands at
            // sub-state 5. Without a screen nothing is pressed, and the loop then ends at its
            // limit without a failure of its own, so callers check the state afterwards.
            const bool waiting = screen != nullptr && screen->state == MinigameResult::kLines && screen->subState == 5;
            frame(waiting ? kConfirmPad : 0xFFFF);
        }
    }
    // Looks only at what was recorded since the list was last cleared.
    bool seen(std::int32_t s) const { return std::find(m_states.begin(), m_states.end(), s) != m_states.end(); }

    std::unique_ptr<FAssetLoader> m_loader;
    std::unique_ptr<MiniGame12> m_game;
    std::vector<std::int32_t> m_states;
    std::int32_t m_running = 1;
};

TEST_F(Mg12GameTest, OneVisitRunsTheCourseToItsResultKeepsTheBestAndEnds) {
    Game& g = start();
    EXPECT_NE(m_app.getStateFlags() & Game::kStateRunning, 0u);
    ASSERT_NE(g.rider1, nullptr);
    ASSERT_NE(g.rider2, nullptr);
    EXPECT_EQ(g.rider2->getId(), kPartner);
    EXPECT_TRUE(g.partnerCreated) << "the partner was not on the map";
    // The setup lasts 22 calls; its last resets the runner to the title
    // behind a fade-in.
    for (int n = 0; n < 22; ++n) {
        frame();
        ASSERT_EQ(state(), Game::kSetup) << n;
    }
    frame();
    EXPECT_EQ(state(), Game::kFadeIn);
    choose(0, 0);
    ASSERT_TRUE(until(Game::kGame));
    EXPECT_EQ(g.course, 0);
    EXPECT_EQ(g.difficulty, 0);
    // The target is the clearThreshold0 of difficulty 0 in the table written above.
    EXPECT_EQ(g.target, 1);
    EXPECT_TRUE(g.hud.scoreShown);
    EXPECT_EQ(m_field->getPlayerChrId(), kPartner) << "the partner leads the run";
    ASSERT_TRUE(until(Game::kGoal));
    for (const CharWork* rider : {g.rider1, g.rider2}) {
        EXPECT_FLOAT_EQ(rider->getThread(0).m_blendTime, 0.2f) << "at the goal both wait, blended over 0.2 s";
        EXPECT_FLOAT_EQ(rider->getThread(0).m_startTime, 0.0f);
    }
    ASSERT_TRUE(until(Game::kResult));
    EXPECT_FLOAT_EQ(g.hud.progress, 1.0f) << "the route ran to its end";
    // The scene's function adds 1 to the work on each run, so 1 means that it ran exactly once.
    EXPECT_EQ(m_app.getWork(203), 1) << "the result scene ran";
    EXPECT_FALSE(g.hud.scoreShown);
    const MinigameResult& screen = *m_game->resultScreen;
    // Course 0 on difficulty 0 gives 0 + 2 x 0 = 0, which selects the rank row whose minimum is 0.
    // On difficulty 1 the mode would be 1, whose row asks for 50.
    EXPECT_EQ(screen.stage, 0) << "mode = difficulty + 2 x course";
    // Text 646 with the line's number, count and points; the misses plain
    // while there are none; the total (separators need the screen's image).
    const auto value = [&screen](std::uint32_t n) {
        // The cast is not checked, so this is meant for the score lines at the top of the list
        // only. A line without a text object reads as an empty string.
        const auto* line = static_cast<const UIItem_MgResultScoreElement*>(screen.getLine(n));
        return line->valueText != nullptr ? std::string(line->valueText->getText()) : std::string();
    };
    // Checked fatally, because the lines are fetched by index and used without a null check below.
    ASSERT_GE(screen.getLineCount(), 4u);
    EXPECT_EQ(value(0), "1:0=0");
    EXPECT_EQ(value(1), "2:0=0");
    EXPECT_EQ(value(2), "0");
    EXPECT_EQ(screen.findLine(MinigameResult::kTotalLine)->getTarget(), 0);
    EXPECT_EQ(screen.bestScore, 0);
    // A score of 0 meets the minimum of 0, so the rank is 7 and the flag of course 0 is set, while
    // that of course 3, 28544 + 3 = 28547, stays clear.
    EXPECT_TRUE(m_app.checkFlag(28544)) << "rank 7 on course 0";
    EXPECT_FALSE(m_app.checkFlag(28547));
    throughResult();
    ASSERT_EQ(state(), Game::kResultReward);
    // The reward scene answers 1: the end behind a fade-out.
    m_app.setWork(201, 1);
    ASSERT_TRUE(until(Game::kEnd));
    // Frames after the end must keep answering 0 and must not lead to another state: the list
    // compared below has kEnd as its last entry.
    for (int n = 0; n < 5; ++n) {
        frame();
    }
    EXPECT_EQ(m_running, 0);
    const std::vector<std::int32_t> visit = {
        Game::kSetup,  Game::kFadeIn,         Game::kTitleMenu,      Game::kFadeOut,      Game::kReady,
        Game::kFadeIn, Game::kCountDown,      Game::kGame,           Game::kGoal,         Game::kStartCrossFade,
        Game::kResultReaction, Game::kResult, Game::kResultReward,   Game::kFadeOut,      Game::kEnd};
    // The list was never cleared, so it covers the visit from its first frame. The fades come
    // twice, around the run and at its two ends, and a missing or additional state anywhere fails
    // the comparison.
    EXPECT_EQ(m_states, visit);
    (void)m_game->release(false);
    EXPECT_EQ(m_app.getStateFlags() & (Game::kStateRunning | Game::kStateScript | Game::kStateCourse), 0u)
        << "the player walks again after the game";
    EXPECT_EQ(m_field->findChara(kPartner, 1), nullptr) << "the partner the game made is gone";
    EXPECT_EQ(m_app.minigameActive, 0);
}

TEST_F(Mg12GameTest, ACapsizeOnTheLastCourseEndsTheRunWithoutAFadeIn) {
    Game& g = start();
    // Difficulty 1 has a capsizeTime of -1, so the float goes over without any steering.
    choose(3, 1);
    ASSERT_TRUE(until(Game::kRestore));
    EXPECT_TRUE(seen(Game::kCapsizing));
    // Cleared while the restore is still running: its next frame records it again, which is why
    // the expected list starts with kRestore.
    m_states.clear();
    ASSERT_TRUE(until(Game::kResultReaction, 40));
    EXPECT_EQ(m_states, (std::vector<std::int32_t>{Game::kRestore, Game::kResultReaction}))
        << "no fade-in and no new run";
    // The game and the HUD each keep a count of the misses, and the two have to agree.
    EXPECT_EQ(g.misses, 1);
    EXPECT_EQ(g.hud.misses, 1);
    EXPECT_EQ(m_app.getFadeKind(0), 0) << "the reaction fades in itself after a miss";
    ASSERT_TRUE(until(Game::kResultReward));
    EXPECT_FALSE(seen(Game::kResult)) << "course 3 has no result screen";
    EXPECT_FALSE(m_app.checkFlag(28547));
}

TEST_F(Mg12GameTest, ACapsizeOnTheOtherCoursesCostsAPointAndTheRunGoesOnBehindAFadeIn) {
    Game& g = start();
    choose(0, 0);
    ASSERT_TRUE(until(Game::kGame));
    // Over the limit for one frame.
    const float capsizeTime = g.banana->difficulty.capsizeTime;
    // With a limit of -1 the time spent tilted is over it at once, even at 0.
    g.banana->difficulty.capsizeTime = -1.0f;
    ASSERT_TRUE(until(Game::kCapsizing, 5));
    // Put back before the run resumes. Otherwise the float would capsize again as soon as it ran,
    // and the misses checked below would not stay at 1.
    g.banana->difficulty.capsizeTime = capsizeTime;
    ASSERT_TRUE(until(Game::kRestore));
    m_states.clear();
    ASSERT_TRUE(until(Game::kGame, 200));
    EXPECT_EQ(m_states, (std::vector<std::int32_t>{Game::kRestore, Game::kFadeIn, Game::kGame}));
    EXPECT_EQ(g.misses, 1);
    EXPECT_EQ(g.hud.misses, 1);
    // Asked as soon as the run is back, before the popup has had time to fade, and over all slots,
    // since the test does not depend on which one was taken.
    EXPECT_TRUE(std::any_of(std::begin(g.hud.popups), std::end(g.hud.popups),
                            [](const Mg12::Hud::Popup& p) { return p.active && p.kind == 1; }))
        << "a -1 popup";
    ASSERT_TRUE(until(Game::kResult));
    const MinigameResult& screen = *m_game->resultScreen;
    ASSERT_GE(screen.getLineCount(), 3u);
    const auto* misses = static_cast<const UIItem_MgResultScoreElement*>(screen.getLine(2));
    ASSERT_NE(misses->valueText, nullptr);
    EXPECT_STREQ(misses->valueText->getText(), "#922c-1") << "a miss is shown in its colour";
    // No points less one miss would be -1; the total is held at 0.
    EXPECT_EQ(screen.findLine(MinigameResult::kTotalLine)->getTarget(), 0) << "never below 0";
}

TEST_F(Mg12GameTest, TheRewardSceneWaitsForAnAnswerAndEachAnswerLeadsOn) {
    // Answers 0 and 3 both lead back to the setup, 2 goes straight to a new run and 4 ends the
    // game. Answer 1 is covered by the visit test.
    const std::pair<std::int32_t, std::int32_t> answers[] = {
        {0, Game::kSetup}, {3, Game::kSetup}, {2, Game::kReady}, {4, Game::kEnd}};
    for (const auto& [answer, next] : answers) {
        Game& g = start();
        m_states.clear();
        choose(0, 0);
        ASSERT_TRUE(until(Game::kResult));
        throughResult();
        ASSERT_EQ(state(), Game::kResultReward);
        // The reward script copies work 201 into the answer work, so the game is given a 7, which
        // it must not act on.
        m_app.setWork(201, 7);
        // The script waits before it writes. These frames let it finish, so that it cannot
        // overwrite the answer the test sets next.
        for (int n = 0; n < 30; ++n) {
            frame();
        }
        EXPECT_EQ(state(), Game::kResultReward) << "246 outside 0 to 4 waits";
        // Written straight into the answer work, because the script has already run and will not
        // copy work 201 again.
        m_app.setWork(Game::kAnswerWork, answer);
        ASSERT_TRUE(until(next, 200)) << answer;
        EXPECT_EQ(g.course, 0);
        (void)m_game->release(false);
        // Each answer gets a new game, so no state or score of the case before reaches the next.
        m_game.reset();
    }
}

TEST_F(Mg12GameTest, ThePauseMenuAnswersBackRetryTitleOrQuit) {
    const std::pair<std::int32_t, std::int32_t> answers[] = {
        {-1, Game::kGame}, {0, Game::kReady}, {1, Game::kSetup}, {2, Game::kEnd}};
    for (const auto& [answer, next] : answers) {
        Game& g = start();
        choose(0, 0);
        ASSERT_TRUE(until(Game::kGame));
        // Set before the pause is opened, since the script copies it into the answer work shortly
        // after it starts.
        m_app.setWork(202, answer);
        m_states.clear();
        frame(kPausePad);
        // The press may take a few frames to lead to the pause. The recorded list is asked instead
        // of the current state, so a pause that has begun is not overlooked.
        for (int n = 0; n < 5 && !seen(Game::kPause); ++n) {
            frame();
            if (state() == Game::kPause && g.pauseMenu->active) {
                EXPECT_TRUE(m_game->isBusy()) << "the field holds its camera and chatter";
            }
        }
        ASSERT_TRUE(seen(Game::kPause)) << answer;
        // The pause was the last state recorded, so even for the answer that goes back, kGame has
        // to run again after it to satisfy this wait.
        ASSERT_TRUE(until(next, 60)) << answer;
        EXPECT_FALSE(g.pauseMenu->active);
        if (next == Game::kGame) {
            EXPECT_EQ(g.states.depth(), 0) << "the pause popped back to the run";
        }
        (void)m_game->release(false);
        m_game.reset();
    }
}

TEST_F(Mg12GameTest, TheManagerStartsGame112StepsItFromTheScriptSideAndEndsIt) {
    // Makes game 112 known to the manager, so it has to come before start().
    installMiniGame12();
    MinigameMgr& games = m_app.getMinigameMgr();
    ASSERT_TRUE(games.start(MiniGame12::kGameId, kPartner));
    // The manager hands out its own object, which the test only looks at; the pointer is not used
    // again after end().
    auto* running = static_cast<MiniGame12*>(games.getGameObject(MiniGame12::kGameId));
    ASSERT_NE(running, nullptr);
    ASSERT_NE(running->game, nullptr);
    EXPECT_TRUE(running->game->loaded) << "the start ran the set-up with the partner";
    ASSERT_NE(running->game->rider2, nullptr);
    EXPECT_EQ(running->game->rider2->getId(), kPartner);
    EXPECT_NE(running->resultScreen, nullptr) << "the result screen for game 112";
    // The manager passes on the game's answer, 1 while it runs, just as stepScript() gives it when
    // the fixture calls the game directly.
    EXPECT_EQ(games.stepScript(kFrame), 1) << "the setup runs";
    EXPECT_EQ(running->game->states.ran(), Game::kSetup);
    EXPECT_FALSE(games.isBusy());
    games.end(false);
    EXPECT_EQ(m_app.getStateFlags() & Game::kStateRunning, 0u);
    EXPECT_EQ(m_field->findChara(kPartner, 1), nullptr);
    games.releaseGames();
}

TEST_F(Mg12GameTest, APauseInTheRunsFirstFrameKeepsItsStartAndItsEntryRunsOnce) {
    Game& g = start();
    choose(0, 0);
    ASSERT_TRUE(until(Game::kCountDown));
    // Held from the countdown on: the run's entry frame is the first to ask.
    m_app.setWork(202, -1);
    // Set directly and not through frame(), so that the button stays down over all the frames of
    // the wait below.
    m_app.setActionHoldFrames(kPausePad, 1);
    m_states.clear();
    ASSERT_TRUE(until(Game::kPause, 60));
    // Released once the pause has run; a button still held would ask for another pause as soon as
    // the run is back.
    m_app.setActionHoldFrames(kPausePad, 0);
    EXPECT_EQ(m_states, (std::vector<std::int32_t>{Game::kGame, Game::kPause}));
    EXPECT_TRUE(g.banana->steeringOn) << "the float was started before the pause";
    ASSERT_TRUE(until(Game::kGame, 60));
    for (int n = 0; n < 10; ++n) {
        frame();
    }
    EXPECT_TRUE(g.boat->isMoving()) << "the boat runs from where its start left it";
    int entries = 0;
    // The run's entry writes this log line, so counting it counts the entries. A pause that
    // restarted the run instead of popping back to it would give 2.
    for (const std::string& line : m_sink.lines()) {
        entries += line == "MG12: stateGame\n" ? 1 : 0;
    }
    EXPECT_EQ(entries, 1) << "the run's entry does not run again after the pause";
    EXPECT_GT(g.states.frames(), 10) << "its frames went on counting";
}

}  // namespace
