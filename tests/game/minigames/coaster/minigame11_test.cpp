// The coaster ride on a running field: seat 1 by the partner bits of work
// 36, the hooks' result bits, a whole ride through the title, the
// countdown, the ride, the arrival, the tally and the retry question, the
// early result's thresholds, the pause, and a second start after an end.
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "game/app/kx3_app.h"
#include "game/camera_effects/kx3_camera_mngr.h"
#include "game/draw/draw_object.h"
#include "game/field/char_work.h"
#include "game/minigames/coaster/minigame11.h"
#include "game/ui/ui_list.h"
#include "game/tables/text_tables.h"
#include "tests/game/field/field_app_fixture.h"
#include "tests/game/tables/table_fixture.h"

namespace {

using N = std::int64_t;
using S = std::string;

// Seconds per step, so 20 calls of frame() are one second; the loop limits below are counted in
// these steps.
constexpr float kFrame = 0.05f;
// Action numbers handed to frame(), which holds the action down for a single update.
constexpr std::uint32_t kConfirmPad = 2;
constexpr std::uint32_t kCancelPad = 1;
constexpr std::uint32_t kPausePad = 9;

// One timeline row. The pass score stays 0 unless given, so only rows that name one set a mark to
// beat; the leave time is -1 in each row.
TblTool::Row time(double at, N type, N passScore = 0) {
    return TableTest::row("MG11Time", {{"time", at}, {"type", type}, {"passScore", passScore}, {"leaveTime", -1.0}});
}

// Puts the ride on a loaded field. A test may first replace the timeline with writeTable(), then
// calls start() and steps the game with frame() or until(). The fixture owns the game, and a test
// that wants a second ride ends and resets the first one itself.
class Mg11Game : public FieldTest::FieldOnMaps {
protected:
    void writeFiles() override {
        writeMap("m0100", "Ops version=1\n  Entrys\n    EntryBox name=\"EN_a\"\n");
        // The finish last; its effect file is not there.
        writeTable({time(1.0, 5), time(2.0, 3, 9000)});
        TblTool::Table texts;
        // The title takes its entries from these texts. With bit 29 set it has two entries and the
        // first reads "Fire" (623); without the bit it has three.
        for (const auto& [id, text] : {std::pair<N, const char*>{623, "Fire"}, {624, "Help"}, {625, "Single"},
                                       {626, "Rapid"}, {627, "Help"}, {628, "Again?"}}) {
            texts.rows.push_back(TblTool::schemaRow("TextTableData", {{"id", id}, {"text", S(text)}}));
        }
        const TblTool::Bytes bytes = TblTool::writeTable(texts);
        writeText("data/text/dat/t_text.tbl", std::string(bytes.begin(), bytes.end()));
        // Each hook adds one to a work number of its own, 200 for the set-up, 201 help, 202 result
        // and 203 gargoyle, so a test can count how often it ran. The waits keep the help and
        // gargoyle threads alive past their first frame, which lets scriptBusy() be seen as true.
        writeScript("scripts/minigame/dat/mg11.dat",
                    ".script mg11\n.function \"Mg11_Init_char_function\" @init\n"
                    ".function \"Mg11_Game_Help\" @help\n.function \"Mg11_Result_Action\" @result\n"
                    ".function \"Mg11_Disvovery_Gargoyle\" @gargoyle\n"
                    "init:\n  set_work 200 [ work:200 1 + ]\n  return\n"
                    "help:\n  set_work 201 [ work:201 1 + ]\n  wait 2\n  return\n"
                    "result:\n  set_work 202 [ work:202 1 + ]\n  return\n"
                    "gargoyle:\n  set_work 203 [ work:203 1 + ]\n  wait 2\n  return\n");
    }
    // Writes the whole timeline file, replacing the default one from writeFiles(). Call it before
    // start(), because the game builds its targets from the table during init().
    void writeTable(const std::vector<TblTool::Row>& rows) const {
        TblTool::Table file;
        file.rows = rows;
        const TblTool::Bytes bytes = TblTool::writeTable(file);
        writeText("data/text/dat/t_mg11.tbl", std::string(bytes.begin(), bytes.end()));
    }
    void SetUp() override {
        FieldOnMaps::SetUp();
        // A fatal failure in the base set-up only returns from that function, so it has to be
        // asked for here before the field is used.
        if (HasFatalFailure()) {
            return;
        }
        enter("m0100", "EN_a");
        // A text table is lent to the application only when it has none. A set m_texts therefore
        // also tells TearDown() that the application's pointer is this fixture's and must be
        // cleared.
        if (m_app.getTables().text == nullptr) {
            m_texts = std::make_unique<TextTable>();
            m_app.getTables().text = m_texts.get();
        }
        m_app.resetFades(255);
    }
    void TearDown() override {
        // The game ends while the field and the text table still exist. Tests that already ended
        // and reset their game skip this.
        if (m_game != nullptr) {
            m_game->end();
            m_game.reset();
        }
        if (m_texts != nullptr) {
            m_app.getTables().text = nullptr;
        }
        FieldOnMaps::TearDown();
    }
    // Starts a ride with the given work 36 and seat 2 character. The returned reference is good
    // only until m_game is reset.
    MiniGame11& start(std::int32_t work, std::int32_t seat2 = 1) {
        // The work goes in before init(), since seat 1 and the number of title entries are decided
        // from its bits.
        m_app.setWork(MiniGame11::kWork, work);
        // Character 0 and the seat 2 character are put on the field if absent. The check lets
        // tests call start() repeatedly on one field without adding them twice.
        for (std::uint16_t id : {std::uint16_t{0}, static_cast<std::uint16_t>(seat2)}) {
            if (m_field->findChara(id, 1) == nullptr) {
                (void)m_field->addCharacter(id);
            }
        }
        m_game = std::make_unique<MiniGame11>();
        m_game->init(seat2);
        return *m_game;
    }
    // One step of the program: fades, then windows, then the game, so the game's update sees the
    // fades and dialogs as they stand after this step. The result is the game's own, 0 once it has
    // closed.
    std::int32_t frame(std::uint32_t pad = 0xFFFF) {
        if (pad != 0xFFFF) {
            m_app.setActionHoldFrames(pad, 1);
        }
        m_app.updateScreenFades(kFrame);
        for (DrawList& list : m_app.windowLists) {
            updateDrawList(list, kFrame);
        }
        const std::int32_t running = m_game->update(kFrame);
        // Released after the update, so a press lasts one frame and cannot also trigger the state
        // that follows.
        if (pad != 0xFFFF) {
            m_app.setActionHoldFrames(pad, 0);
        }
        return running;
    }
    // Steps without input until the state is reached, and runs no frame if it already is. The
    // default limit is 2000 * 0.05 = 100 seconds, so a ride that gets stuck fails the test instead
    // of hanging it.
    bool until(std::uint16_t state, int limit = 2000) {
        for (int n = 0; n < limit && m_game->state != state; ++n) {
            (void)frame();
        }
        return m_game->state == state;
    }
    // The yes/no question answered.
    void answer(bool yes) {
        for (int n = 0; n < 200 && !m_app.isChoiceOpen(); ++n) {
            (void)frame();
        }
        ASSERT_TRUE(m_app.isChoiceOpen());
        // One second for the question's window alone; the game is not updated here. It learns of
        // the answer on the next frame(), which is why callers run one before checking the state.
        for (int n = 0; n < 20; ++n) {
            updateDrawList(m_app.windowLists[0], kFrame);
        }
        // The choices are found by value, 1 for yes and 0 for no, not by their row.
        m_app.choiceMenu.setCursorByValue(yes ? 1 : 0);
        m_app.setActionHoldFrames(kConfirmPad, 1);
        updateDrawList(m_app.windowLists[0], 0.5f);
        updateDrawList(m_app.windowLists[0], kFrame);
        m_app.setActionHoldFrames(kConfirmPad, 0);
    }
    // Unsigned, so the high result bits can be compared with hexadecimal masks.
    std::uint32_t work() const { return static_cast<std::uint32_t>(m_app.getWork(MiniGame11::kWork)); }

    std::unique_ptr<TextTable> m_texts;
    std::unique_ptr<MiniGame11> m_game;
};

TEST_F(Mg11Game, TheLastSetPartnerBitTakesSeatOneAndTheHooksAddTheSeatTwoBit) {
    // Bit 3 (0x8) marks the partner ride, and without it the partner bits are ignored. With
    // several partner bits set the last in the order wins: 0x10 alone gives 10, but 0x10 with
    // 0x800 gives 2.
    const struct {
        std::uint32_t work;
        std::int16_t seat1;
    } kCases[] = {
        {0x10, 0},                   // without the partner bit, character 0
        {0x8, 0},                    // partner ride without a partner bit
        {0x8 | 0x10, 10},            // bit 4
        {0x8 | 0x10 | 0x800, 2},     // bit 11 after bit 4
        {0x8 | 0x200, 0},            // bit 9 is character 0
        {0x8 | 0x1000000 | 0x40, 18},  // bit 24 last in the order
    };
    for (const auto& c : kCases) {
        MiniGame11& game = start(static_cast<std::int32_t>(c.work));
        EXPECT_EQ(game.riderIds[0], c.seat1) << std::hex << c.work;
        EXPECT_EQ(game.riderIds[1], 1);
        EXPECT_EQ(game.riderIds[2], 0);
        m_game->end();
        m_game.reset();
    }
    MiniGame11& game = start(0, 12);
    EXPECT_EQ(game.hookFlags(), 0x40u) << "seat 2 character 12 adds 0x40";
    game.m_score.score = 30000;
    game.m_fireMode = 1;
    game.startScriptHook(MiniGame11::PassHook);
    // 30000 points in fire mode 1 bring both high bits along with the seat bit and the pass bit
    // 0x2, 0x14000042 in all.
    EXPECT_EQ(work(), 0x40u | 0x2u | 0x4000000u | 0x10000000u);
    // Cleared so that the next value comes from the fail hook alone. The fire mode is still 1, yet
    // a fail adds neither high bit, only 0x4 and the seat bit.
    m_app.setWork(MiniGame11::kWork, 0);
    game.m_score.score = 29990;
    game.startScriptHook(MiniGame11::FailHook);
    EXPECT_EQ(work(), 0x40u | 0x4u);
    const std::int32_t before = m_app.getWork(MiniGame11::kWork);
    game.startScriptHook(7);
    EXPECT_EQ(m_app.getWork(MiniGame11::kWork), before) << "other kinds do nothing";
    game.startScriptHook(MiniGame11::GargoyleHook);
    EXPECT_TRUE(game.scriptBusy());
    (void)frame();
    EXPECT_TRUE(game.scriptBusy()) << "while the hook runs";
    // Three seconds, enough for the gargoyle hook to get through its wait and stop.
    for (int n = 0; n < 60; ++n) {
        (void)frame();
    }
    EXPECT_FALSE(game.scriptBusy()) << "cleared once the thread stops";
}

TEST_F(Mg11Game, AWholeRideFromTheTitleToTheRetryAndARestartThatSkipsTheTitle) {
    MiniGame11& game = start(0);
    EXPECT_EQ(m_app.getWork(200), 0) << "the set-up hook runs in the game's frame";
    (void)frame();
    EXPECT_EQ(m_app.getWork(200), 1);
    EXPECT_NE(m_app.getStateFlags() & 0x86u, 0u);
    EXPECT_EQ(m_app.minigameActive, 1);
    ASSERT_NE(game.titleMenu, nullptr);
    EXPECT_EQ(game.titleMenu->menu.getCount(), 3) << "three entries without bit 29";
    ASSERT_TRUE(until(MiniGame11::Title));
    // One second in the title gives stateTime a value to carry over, which the countdown check
    // below compares with.
    for (int n = 0; n < 20; ++n) {
        (void)frame();
    }
    const float titleTime = game.stateTime;
    (void)frame(kConfirmPad);
    EXPECT_EQ(game.state, MiniGame11::Countdown);
    // In the three-entry menu the first entry is fire mode 0; in the two-entry menu of bit 29 it
    // is 1.
    EXPECT_EQ(game.m_fireMode, 0);
    EXPECT_GE(game.stateTime, titleTime) << "the countdown keeps the title's time";
    ASSERT_TRUE(until(MiniGame11::Ride));

    // Paused, the ride's time stands still; the cancel action resumes.
    (void)frame();
    (void)frame(kPausePad);
    EXPECT_TRUE(game.waiting);
    const float paused = game.stateTime;
    for (int n = 0; n < 10; ++n) {
        (void)frame();
    }
    // Compared exactly, since no time at all may be added during the pause, while the dim still
    // fades in.
    EXPECT_EQ(game.stateTime, paused);
    EXPECT_NEAR(game.pauseDim.current, 0.5f, 1e-5f);
    (void)frame(kCancelPad);
    EXPECT_FALSE(game.waiting);

    ASSERT_TRUE(until(MiniGame11::Arrival));
    EXPECT_TRUE(m_sink.contains(1, "MiniGame11: \"minigame/mini11_04.eff\" is not loaded; its event goes on without it\n"));
    // The score of 10000 lies above the 9000 of the table's last row, so this ride passes without
    // a shot.
    EXPECT_EQ(game.m_score.score, 10000) << "no targets: the best chain 0 is every hit point";
    EXPECT_TRUE(game.passed()) << "above the main timeline's last pass score";
    ASSERT_TRUE(until(MiniGame11::Result));
    // The perfect counter counts in tens; a press jumps the total.
    for (int n = 0; n < 2000 && game.m_score.tallyPerfect < 10000; ++n) {
        (void)frame();
    }
    EXPECT_EQ(game.m_score.tallyPerfect, 10000);
    (void)frame();
    // The total starts only after the perfect counter is full: one frame later it holds its first
    // ten, and the press then takes it straight to 10000.
    EXPECT_EQ(game.m_score.tallyTotal, 10);
    (void)frame(kConfirmPad);
    EXPECT_EQ(game.m_score.tallyTotal, 10000);
    for (int n = 0; n < 400 && !m_app.isChoiceOpen(); ++n) {
        (void)frame();
    }
    EXPECT_EQ(game.m_score.tallyPerfect, 10000);
    // The mask 0x6 covers pass (0x2) and fail (0x4), so this also shows that the fail bit is not
    // set.
    EXPECT_EQ(work() & 0x6u, 0x2u) << "the pass hook";
    EXPECT_EQ(m_app.getWork(202), 1) << "the result hook ran";
    answer(true);
    (void)frame();
    EXPECT_EQ(game.state, MiniGame11::Restart);
    ASSERT_TRUE(until(MiniGame11::Countdown));
    EXPECT_EQ(work() & 0x6u, 0u) << "the ride reset clears the result bits";
    ASSERT_TRUE(until(MiniGame11::Ride)) << "the title is skipped";
    EXPECT_EQ(game.m_score.score, 0);
}

TEST_F(Mg11Game, TheEarlyResultPassesFrom12000AndOnlyEndsAbove) {
    MiniGame11& game = start(0);
    // Three outcomes around the limit: 11999 asks without the pass bit, 12000 asks with it, and
    // 12001 sets it and goes to the closing without a question.
    const struct {
        std::uint16_t score;
        bool asks;
        std::uint32_t bits;
    } kCases[] = {{11999, true, 0x0}, {12000, true, 0x2}, {12001, false, 0x2}};
    for (const auto& c : kCases) {
        // Each case leaves its pass bit and its open question behind, so both are cleared before
        // the next one is entered.
        m_app.setWork(MiniGame11::kWork, 0);
        game.waiting = false;
        game.setState(MiniGame11::EarlyResult);
        game.m_score.score = c.score;
        (void)frame();
        EXPECT_EQ(work() & 0x2u, c.bits) << c.score;
        EXPECT_EQ(game.waiting, c.asks) << c.score;
        EXPECT_EQ(game.state, c.asks ? MiniGame11::EarlyResult : MiniGame11::Closing) << c.score;
        m_app.closeSystemDialog(true);
    }
    game.waiting = false;
    // The last case has already moved to the closing, so the state is set anew before counting. 40
    // frames of 0.05 make the two seconds, and the cap of 100 frames ends the loop if the game
    // keeps running.
    game.setState(MiniGame11::Closing);
    std::int32_t running = 1;
    int frames = 0;
    while (running != 0 && frames < 100) {
        running = frame();
        ++frames;
    }
    EXPECT_EQ(running, 0);
    EXPECT_NEAR(static_cast<float>(frames) * kFrame, 2.0f, 0.1f) << "the closing takes two seconds";
}

TEST_F(Mg11Game, WithBit29TheTitleOffersRepeatFireAndHelpAndASecondStartBuildsAgain) {
    MiniGame11& game = start(0x20000000);
    ASSERT_NE(game.titleMenu, nullptr);
    EXPECT_EQ(game.titleMenu->menu.getCount(), 2);
    EXPECT_STREQ(game.titleMenu->menu.getEntry(0)->text, "Fire");
    ASSERT_TRUE(until(MiniGame11::Title));
    (void)frame(kConfirmPad);
    EXPECT_EQ(game.state, MiniGame11::Countdown);
    EXPECT_EQ(game.m_fireMode, 1) << "the first entry is repeat fire";
    // Ended by hand while the object still lives, so the checks can read what end() left in the
    // game and in the application. The reference is dead after the reset below.
    game.end();
    EXPECT_EQ(game.script.script, nullptr) << "the end deletes the script";
    EXPECT_EQ(m_app.minigameActive, 0);
    EXPECT_EQ(m_app.getStateFlags() & 0x86u, 0u);
    m_game.reset();

    MiniGame11& again = start(0);
    EXPECT_NE(again.script.script, nullptr) << "loaded again";
    EXPECT_EQ(again.titleMenu->menu.getCount(), 3);
    ASSERT_TRUE(until(MiniGame11::Title));
    // Two steps down from the first entry reach the third, the help. It leaves the title standing,
    // and its hook runs on the following frame.
    again.titleMenu->menu.cursorDown();
    again.titleMenu->menu.cursorDown();
    (void)frame(kConfirmPad);
    EXPECT_EQ(again.state, MiniGame11::Title) << "the third entry is the help";
    (void)frame();
    EXPECT_EQ(m_app.getWork(201), 1) << "the help hook ran";
}

TEST_F(Mg11Game, ActionThreeEndsAFailedResultAtOnceWithoutItsHook) {
    MiniGame11& game = start(0);
    ASSERT_TRUE(until(MiniGame11::Title));
    // Jumps straight into the result, then sets 500 points, below the 9000 to beat, and stops the
    // tally so the press is not spent on the counting.
    game.setState(MiniGame11::Result);
    game.m_score.score = 500;
    game.m_score.counting = false;
    ASSERT_FALSE(game.passed());
    (void)frame(3);
    EXPECT_TRUE(game.waiting) << "the retry question at once";
    EXPECT_FALSE(MiniGame11::panelShown);
    // Half a second in which a result hook started late would still show up in work 202.
    for (int n = 0; n < 10; ++n) {
        (void)frame();
    }
    EXPECT_EQ(m_app.getWork(202), 0) << "no result hook";
    EXPECT_EQ(work() & 0x6u, 0u);
    answer(false);
    (void)frame();
    EXPECT_EQ(game.state, MiniGame11::Closing);
}

// The gargoyle is known by its row: a table of two targets holds it at its
// first place, brought into play by the event on its id 4103.
TEST_F(Mg11Game, TheGargoylesEventStartsTheDiscoveryHookWhereverItsRowStands) {
    const auto target = [](N charaId) {
        return TableTest::row("MG11MonsData", {{"modelName", S("mon_none")},
                                               {"charaId", charaId},
                                               {"aniScript", S("")},
                                               {"hitPoints", N{1}},
                                               {"points", N{100}},
                                               {"scale", 1.0}});
    };
    // An event of type 1 that brings in the target with the given id. Event ids differ from the
    // row ids: 4103 brings in row 4173 and 4104 row 4001.
    const auto comes = [](double at, N id) {
        return TableTest::row("MG11Time", {{"time", at}, {"type", N{1}}, {"targetCharaId", id},
                                           {"appearTime", at}, {"leaveTime", -1.0}});
    };
    // The gargoyle's row stands first but its event comes second, at 0.6 after the ordinary
    // target's 0.3, so neither row order nor event order can pass for the gargoyle mark.
    writeTable({target(4173), target(4001), comes(0.3, 4104), comes(0.6, 4103), time(3.0, 3, 9000)});
    MiniGame11& game = start(0);
    ASSERT_EQ(game.targets.count(), 2u);
    ASSERT_TRUE(game.targets.at(0)->gargoyle);
    ASSERT_TRUE(until(MiniGame11::Title));
    (void)frame(kConfirmPad);
    ASSERT_TRUE(until(MiniGame11::Ride));
    // Stops at 0.5, between the two events: the first target is in play and the gargoyle is not
    // yet.
    while (game.stateTime < 0.5f) {
        (void)frame();
    }
    EXPECT_TRUE(game.targets.at(1)->active);
    EXPECT_FALSE(game.scriptBusy()) << "an ordinary target starts no hook";
    EXPECT_EQ(m_app.getWork(203), 0);
    while (!game.targets.at(0)->active && game.stateTime < 1.0f) {
        (void)frame();
    }
    ASSERT_TRUE(game.targets.at(0)->active);
    // The game is busy in the same frame the gargoyle appears, though the script itself first runs
    // on the next one.
    EXPECT_TRUE(game.scriptBusy()) << "the discovery holds the shots";
    (void)frame();
    EXPECT_EQ(m_app.getWork(203), 1) << "the discovery hook ran";
    while (game.stateTime < 2.0f) {
        (void)frame();
    }
    EXPECT_FALSE(game.scriptBusy());
    EXPECT_EQ(m_app.getWork(203), 1) << "once";
}

TEST_F(Mg11Game, TheEndCameraTakesThePresetOfTheResultAndSeatTwo) {
    // Seat 2's row gives the first preset its height; character 12 has none.
    writeTable({time(2.0, 5, 9000), TableTest::row("MG11Chara", {{"charaId", N{1}}, {"cameraHeight", 1.5}})});
    // Passing needs more than 9000, so 9500 and 9000 give character 12 different presets. The
    // height of 1.5 moves target and eye only in the single ride's pass preset: -36.44 becomes
    // -34.94 for character 1, while character 3 without a row stays at -36.44. The fail and
    // partner ride presets of character 1 ignore it. The distance is the length from target to
    // eye: 1.06 and 0.60 apart give 1.22.
    const struct {
        std::uint32_t work;
        std::int32_t seat2;
        std::uint16_t score;
        float target[3];
        float eye[3];
        float distance;
        float pitch;
        float yaw;
    } kCases[] = {
        {0, 1, 9500, {-289.44f, 1.5f - 36.44f, 423.03f}, {-290.5f, 1.5f - 36.44f, 423.63f}, 1.22f, 0.000698f, 5.229355f},
        {0, 3, 9500, {-289.44f, -36.44f, 423.03f}, {-290.5f, -36.44f, 423.63f}, 1.22f, 0.000698f, 5.229355f},
        {0, 12, 9500, {-290.23f, -36.45f, 423.4f}, {-290.59f, -36.4f, 423.61f}, 0.42f, 0.122522f, 5.241747f},
        {0, 12, 9000, {-289.45f, -36.57f, 422.87f}, {-290.31f, -36.48f, 423.84f}, 1.32f, 0.064228f, 5.558525f},
        {0, 1, 100, {-289.03f, -36.51f, 423.15f}, {-290.71f, -36.41f, 423.63f}, 1.75f, 0.053233f, 4.987453f},
        {0x8, 1, 9500, {-286.98f, -37.28f, 418.18f}, {-290.47f, -36.0f, 424.71f}, 7.51f, 0.170693f, 5.793097f},
        {0x8, 12, 0, {-290.71f, -36.01f, 420.01f}, {-289.26f, -36.45f, 424.12f}, 4.38f, 6.18213f, 0.337198f},
    };
    for (const auto& c : kCases) {
        MiniGame11& game = start(static_cast<std::int32_t>(c.work), c.seat2);
        game.m_score.score = c.score;
        EXPECT_TRUE(game.placeEndCamera()) << c.seat2 << " " << c.score;
        const CameraParam& live = m_field->getCameraMngr().getParam();
        for (int n = 0; n < 3; ++n) {
            EXPECT_NEAR(live.target[n], c.target[n], 1e-4f) << c.seat2 << " " << c.score << " " << n;
            EXPECT_NEAR(live.eye[n], c.eye[n], 1e-4f) << c.seat2 << " " << c.score << " " << n;
        }
        EXPECT_FLOAT_EQ(live.distance, c.distance);
        EXPECT_FLOAT_EQ(live.angle[0], c.pitch);
        EXPECT_FLOAT_EQ(live.angle[1], c.yaw);
        EXPECT_TRUE(m_field->getCameraMngr().isSnapRequested());
        // The ride is ended before the next case, because work 36 and seat 2 are read anew only by
        // another start().
        m_game->end();
        m_game.reset();
    }
}

}  // namespace
