// The quiz without a field: its table "t_mg15" and damaged rows, the score's
// time bonus, the answer inputs' precedence, the random question set and
// choice order, the level menu's entries, the header by language, and whole
// runs from the level menu through the questions to the result, the clear
// flag and the end menu.
#include <gtest/gtest.h>

#include <algorithm>
#include <memory>
#include <string>
#include <vector>

#include "framework/core/math_helpers.h"
#include "game/app/kx3_app.h"
#include "game/app/kx3_app_save_areas.h"
#include "game/minigames/common/mg_result_reward_data_table.h"
#include "game/minigames/common/minigame_result.h"
#include "game/minigames/common/minigame_result_lines.h"
#include "game/minigames/quiz/minigame15.h"
#include "game/title/minigame_record.h"
#include "game/title/quest_mgr.h"
#include "tests/game/tables/table_fixture.h"
#include "tools/demo/demo_minigame_games.h"
#include "tools/demo/demo_puzzle.h"

namespace {

using TableTest::row;
using N = std::int64_t;
using S = std::string;

// Drives a MiniGame15 directly: the fixture writes the quiz and result tables, start() builds the
// game on them, and frame() steps its script by 1/30 s with the given actions held. The run tests
// share toFirstQuestion() and answer(), which steer by the numbers in game.state: 3 takes the
// level menu's choice, 9 waits for an answer, 10 follows it, 15 is the result, 19 the end menu and
// 23 the way out. The other tests call the table, the static helpers, the menu or the shuffles on
// their own. Two runs set timeLeft by hand to reach the end of the clock quickly.
constexpr float kFrame = 1.0f / 30.0f;
// The menus decide on this action. It is also the number slotAction(2) gives, so the same press
// answers slot 2 while a question is up.
constexpr std::uint32_t kConfirmAction = 2;

// The texts carry the id, so a check can tell which row and which choice it got: question(1005, 1)
// has "b1005" as its right choice and "d1005" as its last.
TblTool::Row question(N id, N answer) {
    const S n = std::to_string(id);
    return row("QuizData", {{"id", id}, {"question", "Q" + n}, {"answer", answer}, {"choice0", "a" + n},
                            {"choice1", "b" + n}, {"choice2", "c" + n}, {"choice3", "d" + n}, {"comment", "Yes " + n}});
}

TblTool::Row talk(N id, const S& text) { return row("TalkData", {{"id", id}, {"text", text}}); }

// Tests that want other rows write t_mg15 again before start(), or before loading a table of their
// own, and so replace what SetUp() wrote.
class QuizTest : public TableTest::TableFixture {
protected:
    void SetUp() override {
        TableFixture::SetUp();
        std::vector<TblTool::Row> rows;
        // Two levels of 30, with ids 0 to 29 and 1000 to 1029. The answer follows from the id, so
        // a test can work it out: question 1005 is i = 5 and has answer 5 % 4 = 1.
        for (N level = 0; level < 2; ++level) {
            for (N i = 0; i < 30; ++i) {
                rows.push_back(question(level * 1000 + i, i % 4));
            }
        }
        // These ids and the menu entries below are listed again in the demo table's test and in
        // the test without level-0 rows, so a line added to the flow belongs in all three places.
        for (N id : {4011, 4012, 4034, 4035, 4036, 4042, 4043, 4044, 4045, 4046, 4060, 4061}) {
            rows.push_back(talk(id, "line " + std::to_string(id)));
        }
        for (N id : {6000, 6001, 6002, 6003, 6005, 6100, 6101, 6102, 6200, 6201, 6202}) {
            rows.push_back(talk(id, "entry " + std::to_string(id)));
        }
        writeRows("t_mg15", rows);
        // No rank rows are written here; ranks are checked against the demo's table only.
        writeRows("t_mg_result", {row("MGText", {{"id", N{10}}, {"text", S{"Total"}}}),
                                  row("MGText", {{"id", N{15000}}, {"text", S{"Right"}}}),
                                  row("MGText", {{"id", N{15001}}, {"text", S{"Time"}}})});
        // A fixed start for the random numbers keeps the shuffles alike from run to run. The check
        // that a question set is not in sorted order leans on this.
        setRandomCounter(7);
    }
    // The game is destroyed first, while the fixture it was set up on still stands.
    void TearDown() override {
        m_game.reset();
        TableFixture::TearDown();
    }
    MiniGame15& start() {
        m_game = std::make_unique<MiniGame15>();
        m_game->setUp(40);
        return *m_game;
    }
    // One frame with the actions held for it.
    void frame(std::initializer_list<std::uint32_t> actions = {}) {
        for (std::uint32_t a : actions) {
            m_app.setActionHoldFrames(a, 1);
        }
        // A result of 0 means the game has ended; until() and the closing loop of the full run
        // stop on it.
        m_running = m_game->stepScript(kFrame);
        // Released straight after the step, so one call is one press and the next frame does not
        // see the action still held.
        for (std::uint32_t a : actions) {
            m_app.setActionHoldFrames(a, 0);
        }
    }
    // Steps nothing if the state is already reached. Gives up after limit frames, 400 being about
    // 13 seconds of game time, or once the script has ended, so the caller has to check the
    // result.
    bool until(std::int16_t state, int limit = 400) {
        for (int n = 0; n < limit && m_game->state != state && m_running != 0; ++n) {
            frame();
        }
        return m_game->state == state;
    }
    // From the title into a run of level 0, at the first question.
    void toFirstQuestion() {
        // Confirm counts only once the menu takes input in state 3, and it picks the entry the
        // cursor starts on. The ASSERT macros need a function returning void, and a failure leaves
        // this helper only.
        ASSERT_TRUE(until(3));
        frame({kConfirmAction});
        ASSERT_EQ(m_game->menu->decided, 6000);
        ASSERT_TRUE(until(9));
    }
    // Answers the question on screen, rightly or not, and goes on to the
    // next question or wherever the run ends.
    void answer(bool right) {
        ASSERT_EQ(m_game->state, 9);
        // The wrong slot is the right one's neighbour, wrapping round: with the right answer in
        // slot 3 it is (3 + 1) % 4 = 0. It goes through slotAction() because slots and actions are
        // numbered differently.
        const std::int32_t slot = right ? m_game->correctSlot : (m_game->correctSlot + 1) % 4;
        frame({static_cast<std::uint32_t>(QuizWindow::slotAction(slot))});
        ASSERT_EQ(m_game->state, 10);
        // State 10 has to be seen before this loop, or it would stop at once on the 9 of the
        // question just answered.
        for (int n = 0; n < 400 && m_game->state != 9 && m_game->state != 15 && m_game->state != 16 &&
                        m_game->state != 19;
             ++n) {
            frame();
        }
    }

    // Null until start(), which therefore comes before frame(), until() and answer().
    std::unique_ptr<MiniGame15> m_game;
    // The last result of stepScript(). It starts at 1 so that until() can take its first frame.
    std::int32_t m_running = 1;
};

TEST_F(QuizTest, TheTableReadsQuestionsAndLinesAndStopsAtADamagedRow) {
    QuizDataTable table;
    ASSERT_TRUE(table.load());
    const QuizData* q = table.findQuestion(1005);
    ASSERT_NE(q, nullptr);
    EXPECT_STREQ(q->question, "Q1005");
    EXPECT_EQ(q->answer, 1);
    EXPECT_STREQ(table.choiceText(1005, 3), "d1005");
    EXPECT_STREQ(q->comment, "Yes 1005") << "the fifth text is the comment";
    EXPECT_EQ(table.choiceText(77, 0), nullptr);
    EXPECT_STREQ(table.talkText(4011), "line 4011");
    // order[slot] is the choice shown in that slot. Question 1005 has answer 1, found at order[3],
    // hence slot 3; the unknown id is looked up as answer 0, found at order[1].
    const std::int32_t order[4] = {2, 0, 3, 1};
    EXPECT_EQ(table.slotOfAnswer(1005, order), 3);
    EXPECT_EQ(table.slotOfAnswer(77, order), 1) << "an unknown question's answer counts as 0";

    TblTool::Table file;
    // The header allows one QuizData row: question 0 fills it, and question 1 is whole but one too
    // many. The fourth row ends after its id and first text, with no answer or choices. The load
    // still succeeds and keeps question 0 and the talk line.
    file.rows = {question(0, 2), question(1, 3), talk(5, "five"),
                 {"QuizData", TblTool::RowBuilder().i32(2).str("cut").bytes(), -1}, question(3, 0)};
    // With this off, the header carries the counts given below instead of the real number of rows.
    file.computedKinds = false;
    file.kinds = {{"QuizData", 1}, {"TalkData", 1}};
    writeTable("t_mg15", file);
    m_log.clear();
    QuizDataTable damaged;
    ASSERT_TRUE(damaged.load());
    EXPECT_TRUE(logged(1, "t_mg15:構造体件数をオーバーした。"));
    EXPECT_NE(damaged.findQuestion(0), nullptr);
    EXPECT_EQ(damaged.findQuestion(1), nullptr) << "over the count";
    EXPECT_STREQ(damaged.talkText(5), "five");
}

TEST_F(QuizTest, AHandWrittenTableReadsAsTheWriterWritesIt) {
    TblTool::Bytes bytes;
    // These bytes come from a stored file and not from the writer, so a mistake shared by writer
    // and reader would show here.
    ASSERT_TRUE(TblTool::readFileBytes(TableTest::dataPath("mg15_rows.tbl"), bytes));
    writeFile("t_mg15", bytes);
    QuizDataTable hand;
    ASSERT_TRUE(hand.load());
    const QuizData* q = hand.findQuestion(1002);
    ASSERT_NE(q, nullptr);
    EXPECT_STREQ(q->question, "Q?");
    EXPECT_EQ(q->answer, 2);
    EXPECT_STREQ(q->choices[3], "d");
    EXPECT_STREQ(q->comment, "Well done");
    EXPECT_STREQ(hand.talkText(4011), "Let us begin");

    TblTool::Table written;
    written.rows = {row("QuizData", {{"id", N{1002}}, {"question", S{"Q?"}}, {"answer", N{2}}, {"choice0", S{"a"}},
                                     {"choice1", S{"b"}}, {"choice2", S{"c"}}, {"choice3", S{"d"}},
                                     {"comment", S{"Well done"}}}),
                    talk(4011, "Let us begin")};
    // Compared byte for byte, so the order of the rows and their values above must stay those of
    // the stored file.
    EXPECT_EQ(TblTool::writeTable(written), bytes) << "the tool writes the same bytes";
}

TEST_F(QuizTest, TheDemosQuizHasFourLevelsOfThirtyAndEveryLineTheFlowSpeaks) {
    // Replaces the table of SetUp(), which has two levels only.
    writeTable("t_mg15", DemoTool::quizTable());
    // As the demo writes it: the puzzle's rows, then these games'.
    TblTool::Table results = DemoTool::puzzleResultTable();
    DemoTool::addMinigameResultRows(results);
    writeTable("t_mg_result", results);
    QuizDataTable table;
    ASSERT_TRUE(table.load());
    for (std::int32_t level = 0; level < 4; ++level) {
        for (std::int32_t i = 0; i < 30; ++i) {
            const QuizData* q = table.findQuestion(1000 * level + i);
            ASSERT_NE(q, nullptr) << level << " " << i;
            EXPECT_GE(q->answer, 0);
            EXPECT_LT(q->answer, 4);
        }
    }
    for (std::int32_t id : {4011, 4012, 4034, 4035, 4036, 4042, 4043, 4044, 4045, 4046, 4060, 4061, 6000, 6001, 6002,
                            6003, 6005, 6100, 6101, 6102, 6200, 6201, 6202}) {
        EXPECT_NE(table.talkText(id), nullptr) << id;
    }
    MGResultRewardDataTable ranks;
    ASSERT_TRUE(ranks.load());
    for (std::int32_t stage = 0; stage < 4; ++stage) {
        // 600 reaches the top value checked here, while 299 is one short of the 300 points that
        // ten right answers bring and stays at 0.
        EXPECT_EQ(ranks.rankForScore(115, stage, 600), 10) << stage;
        EXPECT_EQ(ranks.rankForScore(115, stage, 299), 0) << stage;
        EXPECT_NE(ranks.findStage(115, stage), nullptr);
    }
    // A different first key, to see that the rows added for 115 leave the others in the table
    // findable.
    EXPECT_EQ(ranks.rankForScore(113, 0, 80), 7);
    for (std::int32_t id : {10, 11, 12, 13, 14, 16, 15000, 15001}) {
        EXPECT_NE(ranks.getTextData(id), nullptr) << id;
    }
}

TEST_F(QuizTest, ScoresInputsHeadersAndMenuEntries) {
    // The bonus is the whole seconds left plus one, times 4, and 0 once no time is left: 37.9
    // gives (37 + 1) * 4 = 152, and a full 120 gives 121 * 4 = 484, not 480.
    const struct {
        float left;
        std::int32_t bonus;
    } kBonuses[] = {{0.5f, 4}, {0.0f, 0}, {37.9f, 152}, {-1.0f, 0}, {120.0f, 484}};
    for (const auto& b : kBonuses) {
        EXPECT_EQ(MiniGame15::timeBonus(b.left), b.bonus) << b.left;
    }
    // With several inputs held the highest slot wins: in1 gives 3, then in2 gives 2, in0 gives 1
    // and in3 gives 0. Each row drops the winner of the row before, until nothing is held and the
    // result is -1.
    const struct {
        bool in0, in1, in2, in3;
        std::int32_t slot;
    } kInputs[] = {{true, true, true, true, 3}, {true, false, true, true, 2}, {true, false, false, true, 1},
                   {false, false, false, true, 0}, {false, false, false, false, -1}};
    for (const auto& i : kInputs) {
        EXPECT_EQ(MiniGame15::readAnswer(i.in0, i.in1, i.in2, i.in3), i.slot);
    }
    // The reverse of the pairing in readAnswer() above. The two must change together, or answer()
    // would press for another slot than it means.
    EXPECT_EQ(QuizWindow::slotAction(0), 3);
    EXPECT_EQ(QuizWindow::slotAction(1), 0);
    EXPECT_EQ(QuizWindow::slotAction(2), 2);
    EXPECT_EQ(QuizWindow::slotAction(3), 1);
    char header[200];
    const struct {
        std::int32_t language;
        const char* text;
    } kHeaders[] = {{0, "第3問"}, {1, "第3題"}, {2, "3번째 문제"}};
    for (const auto& h : kHeaders) {
        QuizWindow::formatHeader(header, sizeof header, h.language, 3);
        EXPECT_STREQ(header, h.text);
    }

    MiniGame15_Menu::Entry entries[8];
    ASSERT_EQ(MiniGame15_Menu::entriesOf(0, entries), 2u) << "no quest started: level 0 and leave";
    EXPECT_EQ(entries[1].id, 6005);
    // A started quest 27 puts level 1 between level 0 and the leave entry; quests 28 and 29 add
    // two more levels further down.
    m_app.getQuestManager().setState(27, 1);
    ASSERT_EQ(MiniGame15_Menu::entriesOf(0, entries), 3u);
    EXPECT_EQ(entries[1].id, 6001);
    EXPECT_TRUE(entries[1].disabled) << "shown greyed until flag 27924";
    // The greying is worked out when the entries are filled, so they have to be asked for again
    // after the flag is set.
    m_app.setFlag(27924);
    (void)MiniGame15_Menu::entriesOf(0, entries);
    EXPECT_FALSE(entries[1].disabled);
    EXPECT_EQ(MiniGame15_Menu::entriesOf(2, entries), 3u);
    EXPECT_EQ(entries[2].id, 6202);

    MiniGame15& game = start();
    m_app.getQuestManager().setState(28, 1);
    m_app.getQuestManager().setState(29, 1);
    // Quest 27 is still started from above, so there are four levels and the leave entry. 784 -
    // 664 = 120 is half their height, which makes 240 for the five rows.
    game.menu->open(0, 0.0f, 0.0f);
    EXPECT_EQ(game.menu->entryCount, 5u);
    EXPECT_EQ(game.menu->top, 664) << "five rows centred on 784";
    // A greyed level answers with its message and the buzzer.
    game.menu->cursorIndex = 2;
    // The menu is stepped alone, so the press is set by hand; frame() would step the whole game.
    // Flag 27924 opened level 1 only, which leaves row 2 greyed.
    m_app.setActionHoldFrames(kConfirmAction, 1);
    game.menu->step(kFrame);
    m_app.setActionHoldFrames(kConfirmAction, 0);
    EXPECT_EQ(game.menu->decided, MiniGame15_Menu::kNothing);
    EXPECT_TRUE(m_app.isSystemMessageOpen(false));
}

TEST_F(QuizTest, QuestionSetsAreTheLevelsThirtyShuffled) {
    MiniGame15& game = start();
    // The level is set first because the set is drawn from it: level 1 gives ids 1000 to 1029.
    game.setLevel(1);
    game.buildQuestionSet();
    std::vector<std::int32_t> ids(game.questionIds, game.questionIds + 30);
    std::vector<std::int32_t> sorted = ids;
    std::sort(sorted.begin(), sorted.end());
    for (std::int32_t i = 0; i < 30; ++i) {
        EXPECT_EQ(sorted[i], 1000 + i);
    }
    EXPECT_NE(ids, sorted) << "shuffled";
    // Picked by hand so that the answer is known; shuffleChoices() goes by questionId when it sets
    // correctSlot.
    game.questionId = 1005;
    game.shuffleChoices();
    std::vector<std::int32_t> order(game.choiceOrder, game.choiceOrder + 4);
    std::sort(order.begin(), order.end());
    EXPECT_EQ(order, (std::vector<std::int32_t>{0, 1, 2, 3}));
    EXPECT_EQ(game.choiceOrder[game.correctSlot], 1) << "the slot shows answer 1 of question 1005";
}

TEST_F(QuizTest, TenRightAnswersClearTheLevelAndShowTheResult) {
    MiniGame15& game = start();
    EXPECT_EQ(game.state, 1);
    EXPECT_EQ(game.talkWindow, nullptr) << "no field: no popup";
    toFirstQuestion();
    EXPECT_TRUE(logged(1, "no speech popup for the host")) << "the host's lines pass at once";
    EXPECT_FLOAT_EQ(game.timeLeft, 120.0f) << "the clock runs from the question on";
    EXPECT_EQ(game.quizWindow.phase, kQuizQuestion);
    // The right slot shows its choice's letter and the question's id. For question 7, with answer
    // 7 % 4 = 3, that is "d7".
    EXPECT_STREQ(game.quizWindow.slotTexts[game.correctSlot],
                 ("abcd"[game.choiceOrder[game.correctSlot]] + std::to_string(game.questionId)).c_str());
    // One wrong, ten right and four wrong answers make the fifteen of a full run. The five wrong
    // ones cost 5 * 20 = 100 of the 120 seconds, so the clock does not run out before the last
    // question.
    answer(false);
    EXPECT_EQ(game.wrongCount, 1);
    EXPECT_LT(game.timeLeft, 100.0f) << "20 seconds off";
    for (int n = 0; n < 10; ++n) {
        answer(true);
    }
    EXPECT_EQ(game.correctCount, 10u);
    for (int n = 0; n < 4; ++n) {
        answer(false);
    }
    ASSERT_EQ(game.state, 15) << "15 answered with 10 right: the result";
    MinigameResult& screen = *game.resultScreen;
    // Ten right answers at 30 points each.
    EXPECT_EQ(screen.findLine(0)->getTarget(), 300);
    const std::int32_t bonus = MiniGame15::timeBonus(game.timeLeft);
    EXPECT_EQ(screen.findLine(1)->getTarget(), bonus);
    EXPECT_EQ(screen.findLine(MinigameResult::kTotalLine)->getTarget(), 300 + bonus);
    EXPECT_EQ(screen.stage, 0);
    // The best score is already stored when the result opens, before its lines have been played
    // through.
    EXPECT_EQ(MinigameRecord(m_app.getSaveAreas()->cardDecks).getBest15(0), static_cast<std::uint32_t>(300 + bonus));
    for (int n = 0; n < 600 && game.state == 15; ++n) {
        // Confirm is pressed only while the screen waits at this point; otherwise plain frames let
        // it run on.
        const bool waiting = screen.state == MinigameResult::kLines && screen.subState == 5;
        frame(waiting ? std::initializer_list<std::uint32_t>{kConfirmAction} : std::initializer_list<std::uint32_t>{});
    }
    EXPECT_TRUE(m_app.checkFlag(27924)) << "level 0 cleared";
    ASSERT_TRUE(until(19));
    EXPECT_EQ(game.menu->kind, 2) << "the cleared run's end menu";
    // Farewell: 6202, then the game ends after its fade.
    game.menu->cursorIndex = 2;
    frame({kConfirmAction});
    ASSERT_TRUE(until(23));
    // The test clears the fade channel itself, here and after each step, so that the wait for the
    // fade in state 23 can end.
    m_app.getFadeChannels().state[0] = 0;
    for (int n = 0; n < 60 && m_running != 0; ++n) {
        frame();
        m_app.getFadeChannels().state[0] = 0;
    }
    EXPECT_EQ(m_running, 0);
}

TEST_F(QuizTest, AWrongAnswerThatEmptiesTheClockEndsTheRunWithoutAResult) {
    MiniGame15& game = start();
    toFirstQuestion();
    for (int n = 0; n < 9; ++n) {
        answer(true);
    }
    ASSERT_EQ(game.state, 9);
    // A wrong answer takes 20 seconds, and 15 - 20 would be -5, so this shows the clock stopping
    // at exactly 0. Nine right is one short of what the result needs.
    game.timeLeft = 15.0f;
    answer(false);
    EXPECT_EQ(game.timeLeft, 0.0f);
    EXPECT_EQ(game.state, 19) << "nine right and no time: straight to the end menu";
    EXPECT_EQ(game.menu->kind, 1);
    EXPECT_FALSE(m_app.checkFlag(27924));
    EXPECT_TRUE(isUIItemHidden(game.resultScreen)) << "no result screen";
    // Play again: the level stays and a new set is drawn.
    frame({kConfirmAction});
    ASSERT_TRUE(until(9));
    EXPECT_EQ(game.level, 0);
    EXPECT_EQ(game.correctCount, 0u);
    EXPECT_FLOAT_EQ(game.timeLeft, 120.0f);
}

// A level whose question rows are gone: each question is drawn with empty
// texts and a log line, and its answer counts as 0.
TEST_F(QuizTest, AQuestionWithoutItsRowShowsEmptyTextsAndItsAnswerCountsAsZero) {
    // Rows for level 1 only, while the run plays level 0. They are written before start() so that
    // the game reads this table.
    std::vector<TblTool::Row> rows;
    for (N i = 0; i < 30; ++i) {
        rows.push_back(question(1000 + i, 0));
    }
    for (N id : {4011, 4012, 4034, 4035, 4036, 4042, 4043, 4044, 4045, 4046, 4060, 4061}) {
        rows.push_back(talk(id, "line " + std::to_string(id)));
    }
    for (N id : {6000, 6001, 6002, 6003, 6005, 6100, 6101, 6102, 6200, 6201, 6202}) {
        rows.push_back(talk(id, "entry " + std::to_string(id)));
    }
    writeRows("t_mg15", rows);
    MiniGame15& game = start();
    toFirstQuestion();
    // The ids are built from the level and not from the rows, so a question is drawn even where
    // the table has none.
    EXPECT_LT(game.questionId, 1000) << "a level-0 question";
    EXPECT_TRUE(logged(6, "has no row; its texts stay empty"));
    EXPECT_STREQ(game.quizWindow.questionText, "");
    for (const char* text : game.quizWindow.slotTexts) {
        EXPECT_STREQ(text, "");
    }
    // Its answer counts as 0: the slot showing choice 0 is the right one.
    EXPECT_EQ(game.choiceOrder[game.correctSlot], 0);
    answer(true);
    EXPECT_EQ(game.correctCount, 1u);
    EXPECT_EQ(game.state, 9) << "on to the next question";
    EXPECT_STREQ(game.quizWindow.questionText, "");
}

TEST_F(QuizTest, TimeRunningOutWithTenRightStillShowsTheResult) {
    MiniGame15& game = start();
    toFirstQuestion();
    for (int n = 0; n < 10; ++n) {
        answer(true);
    }
    // Less than one frame of 1/30 s, so the next step empties the clock with no answer given.
    game.timeLeft = 0.01f;
    frame();
    EXPECT_EQ(game.timeLeft, 0.0f);
    EXPECT_EQ(game.quizWindow.phase, kQuizTimeUp) << "no answer judged";
    // Ten right are enough for the result even though the run stopped short of fifteen questions.
    ASSERT_TRUE(until(15));
    EXPECT_NE(game.quizWindow.phase, kQuizCleared) << "no clear phase after a time-out";
    EXPECT_EQ(game.resultScreen->findLine(1)->getTarget(), 0) << "no time bonus";
}

}  // namespace
