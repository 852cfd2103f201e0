// Mini-game 13 without a field: its state stacks, the dial's and the ring's
// classifiers, the scoring rules of "t_mg13" and its damaged rows, and a
// whole game from Setup through both turns, the result screen, the best
// score, the partner's clear flag and the offer to play again.
#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <memory>
#include <string>
#include <vector>

#include "game/app/kx3_app.h"
#include "game/app/kx3_app_save_areas.h"
#include "game/minigames/common/minigame_result.h"
#include "game/minigames/common/minigame_result_lines.h"
#include "game/minigames/mg13/minigame13.h"
#include "game/missions/mission_mgr.h"
#include "game/script/kx3_script.h"
#include "game/tables/text_tables.h"
#include "game/ui/ui_sprite.h"
#include "game/ui/ui_text.h"
#include "tests/game/tables/table_fixture.h"
#include "game/battle/win_link/btl_win_tbl.h"
#include "game/tables/help_attach_tables.h"
#include "tools/demo/demo_characters.h"
#include "tools/demo/demo_dial_stage.h"
#include "tools/demo/demo_figure_rig.h"
#include "tools/demo/demo_maps.h"
#include "tools/demo/demo_minigame_games.h"
#include "tools/script/script_assembler.h"

namespace {

using TableTest::row;
using N = std::int64_t;
using S = std::string;
using namespace Mg13;

// The frame step the fixture uses, 30 to the second. The stop helpers below take one such step
// back from the moment they want, so they and frame() must share this value.
constexpr float kFrame = 1.0f / 30.0f;
constexpr std::uint32_t kConfirmAction = 2;
constexpr float kPi = 3.1415927f;

// A whole GameParam row: eleven floats, hence the 44 bytes the damaged-table test names. Angles
// are in degrees. The four ring limits fall from A to D and lie between the start scale 2.0 and
// the end scale 0.5, so a shrinking ring crosses each of them.
TblTool::Row gameParam(float needleSpeed, float ringSpeed) {
    return row("GameParam", {{"needleSpeed", double{needleSpeed}}, {"centerAngle", 20.0}, {"sideAngle", 90.0},
                             {"ringSpeed", double{ringSpeed}}, {"ringPower", 1.0}, {"ringLimitA", 1.6},
                             {"ringLimitB", 1.2}, {"ringLimitC", 0.9}, {"ringLimitD", 0.7}, {"ringScaleEnd", 0.5},
                             {"ringScaleStart", 2.0}});
}

// A rule pays its points when its mask shares a bit with the result word, and the points of
// matching rules add up.
TblTool::Row rule(N mask, N points) { return row("ScoreParam", {{"mask", mask}, {"points", points}}); }

// Built from raw 16-bit values in the order id, eyewear item, clear flag, which makes a row of six
// bytes. The order here must follow the table's layout.
TblTool::Row chara(std::int16_t id, std::int16_t eyewear, std::int16_t clearFlag) {
    return {"CharaParam", TblTool::RowBuilder().i16(id).i16(eyewear).i16(clearFlag).bytes(), -1};
}

// Low bits score the direction, high bits the strength. Mask 0x06 pays 20 for either side, so 0x22
// gives 20 + 10 = 30 and 0x41 gives 50 + 30 = 80. Bits 0x10 and 0x80 have no rule and add nothing.
std::vector<TblTool::Row> rules() {
    return {rule(0x01, 50), rule(0x06, 20), rule(0x20, 10), rule(0x40, 30), rule(0x08, 0)};
}

// Owner for the stack under test. lastFrames starts at -1 so that a state that ran on frame 0 can
// be told from one that never ran.
struct Counted {
    std::int32_t calls = 0;
    std::int32_t lastFrames = -1;
};

// Reads frames() while the state is running, which shows the count the state itself sees, before
// run() moves it on.
void countState(Counted& owner, StateStack<Counted>& stack, float) {
    ++owner.calls;
    owner.lastFrames = stack.frames();
}

TEST(Mg13StateStack, RunsTheTopLevelCountsItsFramesAndDropsAPushPastTheTop) {
    Counted owner;
    // Both entries are the same function, so the call count alone cannot tell which state ran;
    // ran() does that. With two entries, state 7 further down is outside the table.
    const StateStack<Counted>::StateFunction table[2] = {countState, countState};
    StateStack<Counted> stack(&owner, table, 2);
    stack.levels[0].state = 1;
    stack.run(kFrame);
    EXPECT_EQ(stack.ran(), 1);
    EXPECT_EQ(owner.lastFrames, 0) << "the first frame is frame 0";
    stack.run(kFrame);
    EXPECT_EQ(owner.lastFrames, 1);
    stack.levels[0].frames = StateStack<Counted>::kFrameLimit;
    stack.run(kFrame);
    EXPECT_EQ(stack.levels[0].frames, 0x7FFFFFF8) << "saturates";

    // Starting from level 0, the first three pushes fill levels 1 to 3 and the last two have no
    // room.
    for (int n = 0; n < 5; ++n) {
        stack.push(0);
    }
    EXPECT_EQ(stack.top, 3) << "pushes past level 3 are dropped";
    stack.run(kFrame);
    EXPECT_EQ(stack.current, 3);
    EXPECT_EQ(stack.ran(), 0);
    // Four pops against three pushed levels: the fourth finds level 0 and must leave top at 0, not
    // below it.
    stack.pop();
    stack.pop();
    stack.pop();
    stack.pop();
    EXPECT_EQ(stack.top, 0);
    stack.levels[0].state = StateStack<Counted>::kNone;
    const std::int32_t calls = owner.calls;
    stack.run(kFrame);
    EXPECT_EQ(owner.calls, calls) << "state -1 runs nothing";
    stack.levels[0].state = 7;
    stack.run(kFrame);
    EXPECT_EQ(owner.calls, calls) << "a state outside the table runs nothing";
    // A restart from a higher level must drop everything above level 0 and set previous to -1, so
    // the new state counts as not yet run.
    stack.top = 2;
    stack.restart(1);
    EXPECT_EQ(stack.top, 0);
    EXPECT_EQ(stack.levels[0].previous, -1);
}

TEST(Mg13Dial, TheNeedleAngleSaysTheDirection) {
    // Both angles are full widths centred on zero, so classify compares with half of each. Half of
    // 20 degrees is 0.1745 rad, which puts 0.17 in the centre and 0.18 outside it; half of 90
    // degrees is 0.785, which puts 0.78 on the side and 0.79 in the miss.
    const float centre = 20.0f * 0.017453292f;
    const float side = 90.0f * 0.017453292f;
    const struct {
        float theta;
        std::uint32_t result;
    } kCases[] = {{0.0f, 0x01}, {0.3f, 0x02}, {-0.3f, 0x04}, {1.0f, 0x0A}, {-1.2f, 0x0C}, {0.17f, 0x01},
                  {0.18f, 0x02}, {0.78f, 0x02}, {0.79f, 0x0A}};
    // Positive angles give bit 0x02 and negative ones 0x04. Past the side limit 0x08 is added and
    // the side bit stays, so a miss still tells its direction: 1.0 gives 0x0A and -1.2 gives 0x0C.
    for (const auto& c : kCases) {
        EXPECT_EQ(Roulette::classify(c.theta, centre, side), c.result) << c.theta;
    }
    // At speed 1 the needle starts at +90 degrees, crosses the centre at time pi/2 and reaches -90
    // degrees at pi. The middle check uses an absolute tolerance because the relative one of
    // EXPECT_FLOAT_EQ is of no use against a rounding residue next to zero.
    EXPECT_FLOAT_EQ(Roulette::needleAngle(1.0f, 0.0f), kPi / 2.0f);
    EXPECT_NEAR(Roulette::needleAngle(1.0f, kPi / 2.0f), 0.0f, 1e-6f);
    EXPECT_FLOAT_EQ(Roulette::needleAngle(1.0f, kPi), -kPi / 2.0f);
}

// Fixture for the tests that need tables or a running game. It writes its tables before a test
// calls start(), then drives the game frame by frame through the same step and result calls.
class Mg13Test : public TableTest::TableFixture {
protected:
    void SetUp() override {
        TableFixture::SetUp();
        std::vector<TblTool::Row> rows = rules();
        rows.push_back(gameParam(1.0f, 0.5f));
        // Partner 29 has eyewear 0, which makes the lookup fall back to the default model, and
        // clear flag 5555, which the later tests watch.
        rows.push_back(chara(29, 0, 5555));
        writeRows("t_mg13", rows);
        // The only rank row: game 113 reaches rank 7 from 50 points, and a lower total gets rank
        // 0.
        writeRows("t_mg_result", {row("MGRank", {{"gameId", N{113}}, {"stage", N{0}}, {"rank", N{7}},
                                                 {"minScore", N{50}}, {"itemSetId", N{10001}}}),
                                  row("MGText", {{"id", N{10}}, {"text", S{"Total"}}})});
        std::vector<TblTool::Row> texts;
        // Texts 647 to 650 are direction lines with a %s for the side's name; 651 to 655 are
        // strength lines without one. The id is part of each text, so a label shows which entry
        // was picked.
        for (N id = 647; id <= 655; ++id) {
            texts.push_back(row("TextTableData", {{"id", id}, {"text", id <= 650 ? "dir%s " + std::to_string(id)
                                                                         : "str " + std::to_string(id)}}));
        }
        texts.push_back(row("TextTableData", {{"id", N{1429}}, {"text", S{"Tovin"}}}));
        texts.push_back(row("TextTableData", {{"id", N{1430}}, {"text", S{"Ardin"}}}));
        writeRows("t_text", texts);
        m_texts = std::make_unique<TextTable>();
        m_app.getTables().text = m_texts.get();
    }
    // The game goes first, while the text table is still there. The app's pointer is then cleared
    // because m_texts is destroyed with the fixture and the pointer would dangle.
    void TearDown() override {
        m_game.reset();
        m_app.getTables().text = nullptr;
        TableFixture::TearDown();
    }
    MiniGame13& start(std::int32_t partner = 29) {
        m_game = std::make_unique<MiniGame13>();
        m_game->setUp(partner);
        return *m_game;
    }
    // A press is a hold count of 1, seen by both the game step and the result screen in this
    // frame. It is cleared afterwards so the next frame does not read it as still held. m_running
    // keeps the step's return value, which turns 0 when the game has ended.
    void frame(bool confirm = false) {
        m_app.setActionHoldFrames(kConfirmAction, confirm ? 1 : 0);
        m_running = m_game->stepScript(kFrame);
        (void)m_game->updateResult(kFrame);
        m_app.setActionHoldFrames(kConfirmAction, 0);
    }
    // Reads previous, the state that last ran on the level run last, and not the state field,
    // which may already name the next one. After a restart it is -1 until a frame has run.
    std::int32_t state() const { return m_game->work->main.levels[m_game->work->main.current].previous; }
    // Frames until the state has run; false after a limit.
    bool until(std::int32_t wanted, int limit = 300) {
        for (int n = 0; n < limit; ++n) {
            if (state() == wanted) {
                return true;
            }
            frame();
        }
        return state() == wanted;
    }
    // The step moves the time on before it judges the press, so the time is set one frame early.
    // For pi/2 it is set to about 1.537, and the step brings it to 1.571.
    void stopDialAt(float time) {
        m_game->work->roulette.time = time - kFrame;
        frame(true);
    }
    // The same one-frame lead for the ring, whose progress grows by speed times the frame time. At
    // speed 0.5 that is 0.0167, so a stop at 0.6 starts from 0.5833.
    void stopRingAt(float progress) {
        m_game->work->ring.progress = progress - kFrame * m_game->work->ring.speed;
        frame(true);
    }

    std::unique_ptr<TextTable> m_texts;
    std::unique_ptr<MiniGame13> m_game;
    std::int32_t m_running = 1;
};

TEST_F(Mg13Test, TheRingsScaleGivesItsBandAndAPressOnTheWrapFrameCountsAsTheStart) {
    MiniGame13& game = start();
    PowerRing& ring = game.work->ring;
    EXPECT_FLOAT_EQ(ring.scaleStart, 2.0f);
    // A linear run from scale 2.0 to 0.5 puts these cases at 2.0, 1.25, 1.1, 0.8 and 0.5, one in
    // each band between the limits 1.6, 1.2, 0.9 and 0.7. The best band, 0x40, lies in the middle,
    // and 0x20 is given on both sides of it.
    const struct {
        float progress;
        std::uint32_t result;
    } kCases[] = {{0.0f, 0x10}, {0.5f, 0x20}, {0.6f, 0x40}, {0.8f, 0x20}, {1.0f, 0x80}};
    for (const auto& c : kCases) {
        EXPECT_EQ(ring.classify(ring.scaleAt(c.progress)), c.result) << c.progress;
    }
    // The ring is at half alpha at 0.3, full at 0.7 and about half again at 0.9. The odd divisor
    // is 1.0f - 0.8f as a float gives it.
    EXPECT_FLOAT_EQ(PowerRing::runAlpha(0.3f), 0.5f);
    EXPECT_FLOAT_EQ(PowerRing::runAlpha(0.7f), 1.0f);
    EXPECT_FLOAT_EQ(PowerRing::runAlpha(0.9f), 1.0f - 0.1f / 0.19999999f);

    ring.startRing();
    ring.progress = 0.99f;
    m_app.setActionHoldFrames(kConfirmAction, 1);
    ring.updateRing(0.1f);  // 0.99 + 0.05 passes 1: back to 0, then the press
    m_app.setActionHoldFrames(kConfirmAction, 0);
    // Exactly 0: the 0.04 beyond the end is dropped, not carried into the next run.
    EXPECT_EQ(ring.progress, 0.0f);
    EXPECT_EQ(ring.result, 0x10u) << "classified at scale start";
}

TEST_F(Mg13Test, ScoringRulesSumByKeyAndTheTableSurvivesDamage) {
    MiniGame13& game = start();
    const DataTable& table = *game.work->table;
    // The whole word's 80 splits into 50 for the direction bits and 30 for the strength bits; the
    // result lines use this split.
    EXPECT_EQ(table.pointsOf(0x41), 80u);
    EXPECT_EQ(table.directionPoints(0x41), 50u);
    EXPECT_EQ(table.strengthPoints(0x41), 30u);
    EXPECT_EQ(table.pointsOf(0x0C), 0u) << "a miss keys on the miss bit alone";
    EXPECT_EQ(table.strengthPoints(0x0C), 0u);
    EXPECT_EQ(table.pointsOf(0x22), 30u);
    // The words are joined by OR, and bit 0x08 survives only if both have it: 0x41 with 0x0C is
    // 0x4D, less 0x08 is 0x45.
    EXPECT_EQ(combinedResult(0x41, 0x0C), 0x45u) << "one miss alone drops the bit";
    EXPECT_EQ(combinedResult(0x0A, 0x0C), 0x0Eu) << "both missed keep it";
    EXPECT_STREQ(table.eyewearModelFor(29), "C_EQU741") << "no eyewear item";
    EXPECT_STREQ(table.eyewearModelFor(3), "C_EQU741") << "no row";

    // Rows beyond the counts, a last GameParam that wins, values that are
    // not finite, and a GameParam cut short that ends the walk.
    TblTool::Table file;
    file.rows = {rule(1, 1), rule(2, 2), gameParam(3.0f, 0.25f),
                 row("GameParam", {{"needleSpeed", double{std::numeric_limits<float>::quiet_NaN()}},
                                   {"ringSpeed", double{std::numeric_limits<float>::infinity()}}}),
                 {"GameParam", TblTool::RowBuilder().f32(9.0f).bytes(), -1}, rule(4, 4)};
    // Keeps the writer from counting the rows itself, so the stated counts below go into the file.
    // GameParam is allowed 3 rows so that the short one is within its count and is refused for its
    // length.
    file.computedKinds = false;
    file.kinds = {{"ScoreParam", 1}, {"GameParam", 3}};
    writeTable("t_mg13", file);
    // Drops what start() logged, so the lines checked below come from the damaged load.
    m_log.clear();
    DataTable damaged;
    ASSERT_TRUE(damaged.load());
    EXPECT_TRUE(logged(1, "t_mg13:構造体件数をオーバーした。"));
    EXPECT_EQ(damaged.scores.count(), 1u);
    EXPECT_EQ(damaged.pointsForKey(0xFF), 1u) << "the second rule is over the count, the fourth past the cut";
    EXPECT_EQ(damaged.game.needleSpeed, 0.0f) << "NaN reads as 0";
    EXPECT_EQ(damaged.game.ringSpeed, 0.0f) << "infinity reads as 0";
    // The second GameParam row leaves centerAngle out, which reads as 0 and replaces the 20 of the
    // first row.
    EXPECT_FLOAT_EQ(damaged.game.centerAngle, 0.0f) << "the last whole row wins";
    EXPECT_TRUE(logged(6, "t_mg13: GameParam row 4 holds 4 bytes of 44"));
}

// Checks order and sign, not exact values, so the demo's numbers can be tuned as long as the
// centre stays narrower than the sides and the ring limits keep falling within each pair.
TEST_F(Mg13Test, TheDemosTableGivesAPlayableDialRingAndPartner) {
    writeTable("t_mg13", DemoTool::dialGameTable());
    DataTable demo;
    ASSERT_TRUE(demo.load());
    EXPECT_GT(demo.game.needleSpeed, 0.0f);
    EXPECT_LT(demo.game.centerAngle, demo.game.sideAngle);
    EXPECT_GT(demo.game.ringLimitA, demo.game.ringLimitB);
    EXPECT_GT(demo.game.ringLimitC, demo.game.ringLimitD);
    EXPECT_EQ(demo.pointsOf(0x41), 80u);
    const DataTable::CharaParam* partner = demo.findChara(DemoTool::kDemoDialPartner);
    ASSERT_NE(partner, nullptr);
    EXPECT_EQ(partner->clearFlag, DemoTool::kDemoDialClearFlag);
}

// The demo's stage: the pair of the player and the partner (the player
// talking first), the eyewear's attach rows, the figures' eyewear point and
// the marker the game corner's map stands the game at.
TEST_F(Mg13Test, TheDemosStageGivesThePairTheEyewearPointAndTheMarker) {
    writeTable("t_btlwin", DemoTool::victoryLinkTable());
    BtlWinTbl links;
    const BtlWinLinkPair* pair = links.findPair(DemoTool::kDemoDialPartner, DemoTool::kDemoPlayer.id);
    ASSERT_NE(pair, nullptr);
    EXPECT_EQ(pair->talkerId, DemoTool::kDemoPlayer.id);
    EXPECT_GT(pair->sideOffset, 0.0f);
    EXPECT_NE(links.findPair(-1, -1), nullptr) << "the fallback pair";

    writeTable("t_attach", DemoTool::attachTable());
    const AttachEquipTable attach;
    for (const std::uint16_t id : {std::uint16_t{DemoTool::kDemoPlayer.id}, std::uint16_t{DemoTool::kDemoDialPartner}}) {
        EXPECT_NE(attach.findTransform(id, DataTable::kDefaultEyewear, "chr001"), nullptr) << id;
    }
    const DemoTool::FigureRig person = DemoTool::personRig(DemoTool::kDemoPlayer.look, 1.6f);
    const std::int32_t point = person.find("megane_point");
    // A missing bone gives a negative index, which must not reach restPosition.
    ASSERT_GE(point, 0);
    float at[3];
    person.restPosition(point, at);
    float eye[3];
    person.restPosition(person.find("LeftEye"), eye);
    EXPECT_NEAR(at[1], eye[1], 0.01f) << "at the eyes' height";
    EXPECT_GT(at[2], eye[2]) << "before them";
    const std::string map = DemoTool::demoMapSource(DemoTool::kDemoFieldMap);
    EXPECT_NE(map.find(std::string("name=\"") + Mg13::kStageObject + "\""), std::string::npos);
}

// In the scene the dial stands at the stage's spot beside the target, its
// half disc above the hub (the pixel plane's y runs down, the world's up).
TEST_F(Mg13Test, TheDialStandsUprightAtTheStage) {
    Roulette dial;
    dial.build(nullptr, DataTable());
    dial.stageShift[0] = -10.0f;
    dial.stageShift[2] = -30.0f;
    // With no target, the stage shift is the only thing added to the dial's own spot, so the
    // expected hub is (3.36, -1.73, -2.11).
    dial.standAt(nullptr);
    ASSERT_NE(dial.faceA, nullptr);
    const float* m = dial.faceA->worldMatrix;
    ASSERT_NE(m, nullptr);
    EXPECT_NEAR(m[12], 13.36f - 10.0f, 1e-4f) << "the hub at the shifted spot";
    EXPECT_NEAR(m[13], -1.73f, 1e-4f);
    EXPECT_NEAR(m[14], 27.89f - 30.0f, 1e-4f);
    // World height of the local point (0, -kRadius), the rim's top in a plane whose y runs down.
    // It lies above the hub only if the matrix flips y, which makes m[5] negative.
    const float topY = m[5] * -Roulette::kRadius + m[13];
    EXPECT_GT(topY, m[13] + 0.2f) << "the rim's top above the hub (tilted back), not under it";
}

// Pins the format from both ends: the loader must read a file the writer did not make, and the
// writer must then give the same bytes. The byte comparison also covers fields not read back here,
// such as the ring speed.
TEST_F(Mg13Test, AHandWrittenTableReadsAsTheWriterWritesIt) {
    TblTool::Bytes bytes;
    ASSERT_TRUE(TblTool::readFileBytes(TableTest::dataPath("mg13_rows.tbl"), bytes));
    writeFile("t_mg13", bytes);
    DataTable hand;
    ASSERT_TRUE(hand.load());
    EXPECT_FLOAT_EQ(hand.game.needleSpeed, 2.0f);
    EXPECT_FLOAT_EQ(hand.game.sideAngle, 90.0f);
    EXPECT_FLOAT_EQ(hand.game.ringLimitD, 0.7f);
    EXPECT_FLOAT_EQ(hand.game.ringScaleStart, 2.0f);
    EXPECT_EQ(hand.pointsForKey(0x40), 30u);
    ASSERT_NE(hand.findChara(29), nullptr);
    EXPECT_EQ(hand.findChara(29)->eyewearItem, 741);
    EXPECT_EQ(hand.findChara(29)->clearFlag, 5555);

    TblTool::Table written;
    written.rows = {gameParam(2.0f, 0.75f), rule(0x41, 30), chara(29, 741, 5555)};
    EXPECT_EQ(TblTool::writeTable(written), bytes) << "the tool writes the same bytes";
}

TEST_F(Mg13Test, AWholeGameScoresBothTurnsShowsTheResultAndEnds) {
    MiniGame13& game = start();
    Work& w = *game.work;
    ASSERT_NE(game.resultScreen, nullptr);
    EXPECT_EQ(game.resultScreen->gameId, 113);
    EXPECT_EQ(m_app.minigameActive, 1);
    frame();
    EXPECT_EQ(state(), kSetup);
    ASSERT_TRUE(until(kPlayerInput1));
    EXPECT_EQ(w.roulette.active, 1);
    EXPECT_EQ(w.keyHelp.visible, 1);
    frame();
    stopDialAt(kPi / 2.0f);  // the needle straight up: the centre
    EXPECT_EQ(w.roulette.result, 0x01u);
    ASSERT_TRUE(until(kPlayerInput2));
    EXPECT_EQ(w.playerResult, 0x01u);
    EXPECT_EQ(w.keyHelp.index, 1u);
    frame();
    // Progress 0.6 is scale 1.1, inside the best band, and its 0x40 joins the direction's 0x01 in
    // the player's word.
    stopRingAt(0.6f);
    EXPECT_EQ(w.ring.result, 0x40u);
    ASSERT_TRUE(until(kPartnerInput1));
    EXPECT_EQ(w.playerResult, 0x41u);
    frame();
    stopDialAt(2.6f);  // far right: a miss
    EXPECT_EQ(w.roulette.result, 0x0Cu);
    // Records a state only when it differs from the last one, so the list shows the order of
    // states whatever number of frames each takes. The limit of 200 ends the loop if the result is
    // never reached.
    std::vector<std::int32_t> states;
    for (int n = 0; n < 200 && state() != kResult; ++n) {
        frame();
        if (states.empty() || states.back() != state()) {
            states.push_back(state());
        }
    }
    EXPECT_EQ(states, (std::vector<std::int32_t>{kPartnerInput1, kPartnerInput2After, kResultAction, kResult}))
        << "the partner's miss skips the ring and its after-input-1 hook";
    EXPECT_EQ(w.partnerResult, 0x0Cu);
    ASSERT_EQ(state(), kResult);

    // The result lines: direction and strength for each side, the total.
    const MinigameResult& screen = *game.resultScreen;
    ASSERT_EQ(screen.getLineCount(), 5u) << "no separators without the screen's image";
    const auto label = [&screen](std::uint32_t n) {
        return std::string(static_cast<const UIItem_MgResultScoreElement*>(screen.getLine(n))->label->getText());
    };
    EXPECT_EQ(label(0), "#1000gdirTovin 647#0g") << "the side's name through the bounded format";
    EXPECT_EQ(screen.getLine(0)->getTarget(), 50);
    EXPECT_EQ(label(1), "#1000gstr 652#0g");
    EXPECT_EQ(screen.getLine(1)->getTarget(), 30);
    EXPECT_EQ(label(2), "#1000gdirArdin 650#0g");
    EXPECT_EQ(label(3), "#1000gstr 655#0g");
    EXPECT_EQ(screen.getLine(3)->getTarget(), 0);
    EXPECT_EQ(screen.findLine(MinigameResult::kTotalLine)->getTarget(), 80);
    // The new best is stored by the time the result state has run, while the screen keeps the one
    // read before it, so the two differ here: 0 and 80.
    EXPECT_EQ(screen.bestScore, 0) << "the stored best before this play";
    EXPECT_EQ(MiniGame13::storedBest(), 80u);
    EXPECT_FALSE(m_app.checkFlag(5555)) << "the clear flag waits for the screen";

    // Confirms only while the screen stands in step 5 of its lines, where it waits for a press.
    // 600 frames bound the loop.
    for (int n = 0; n < 600 && state() == kResult; ++n) {
        const bool waiting = screen.state == MinigameResult::kLines && screen.subState == 5;
        frame(waiting);
    }
    EXPECT_EQ(state(), kRetryMenu);
    EXPECT_TRUE(m_app.checkFlag(5555)) << "the player did not miss";

    // No answer of 2: End under a fade-out; the step then reports the end.
    m_app.setWork(246, 0);
    frame();
    EXPECT_EQ(w.main.top, 1) << "FadeOut pushed above End";
    EXPECT_EQ(w.main.levels[0].state, kEnd);
    frame();  // the fade-out starts
    // Clearing the channel's state by hand lets the pushed fade-out finish, after which End on
    // level 0 gets its turn.
    m_app.getFadeChannels().state[0] = 0;
    for (int n = 0; n < 5 && m_running != 0; ++n) {
        frame();
    }
    EXPECT_EQ(m_running, 0);
    game.releaseGame();
    EXPECT_EQ(game.resultScreen, nullptr);
    EXPECT_EQ(m_app.minigameActive, 0);
}

TEST_F(Mg13Test, ARetryKeepsTheScreenAndABetterBestOnly) {
    MiniGame13& game = start();
    Work& w = *game.work;
    MinigameResult* screen = game.resultScreen;
    // The stored best equals what the words below give, 80 + 0, which tests the border case of a
    // total that is not better.
    MiniGame13::storeBest(80);
    w.playerResult = 0x41;
    w.partnerResult = 0x0C;
    // Jumps straight to the result state. The words must be set first, because the state scores
    // them when it runs.
    w.main.restart(kResult);
    frame();
    EXPECT_EQ(screen->bestScore, 80);
    EXPECT_EQ(MiniGame13::storedBest(), 80u) << "an equal total keeps the best";
    m_app.setWork(246, 2);
    w.main.restart(kRetryMenu);
    frame();
    // The first frame enters the menu, the second acts on the answer.
    frame();
    EXPECT_EQ(w.main.top, 1);
    EXPECT_EQ(w.main.levels[1].state, kFadeOutState);
    EXPECT_EQ(w.main.levels[0].state, kSetup);
    // Setup is waiting below the fade-out and has not run, so the old words are still there until
    // the fade ends.
    EXPECT_EQ(w.main.levels[0].previous, -1);
    frame();  // the fade-out starts
    m_app.getFadeChannels().state[0] = 0;
    frame();
    frame();
    EXPECT_EQ(w.playerResult, 0u) << "Setup cleared the words";
    EXPECT_EQ(game.resultScreen, screen) << "the same screen";
    EXPECT_NE(m_running, 0);
}

// The result action hands "Mg13_Result" the combined word (the miss bit
// kept only when both missed), the partner's points (not the total) and
// the reward rank; the result sets mission condition 43 from rank 7 on
// (the one row: rank 7 from 50); the partner's clear flag follows the
// player's miss alone.
TEST_F(Mg13Test, TheResultTellsTheScriptAndAwardsTheConditionAndTheClearFlagByTheRules) {
    // The hook is an empty function that returns at once. It only has to exist so that the three
    // values handed to it can be read back from the script's variables.
    ScriptTool::Bytes script;
    std::string problem;
    ASSERT_TRUE(ScriptTool::assemble(".script mg13\n.function \"Mg13_Result\" @result\nresult:\n  return\n", script,
                                     &problem))
        << problem;
    const std::filesystem::path path = m_root / "data/scripts/minigame/dat/mg13.dat";
    std::filesystem::create_directories(path.parent_path());
    ASSERT_TRUE(TblTool::writeFileBytes(path.string(), script));
    constexpr std::uint32_t kConditionWork = 211;
    // Ties the counter of condition 43 to a work slot chosen by the test, so that each case can
    // set it back to 0.
    m_app.getMissionTracker().tables().setConditionWork(MissionMgr::counterCode(43), kConditionWork);
    // In the last case 0x12 scores 20 for its 0x02 and 0x84 scores 20 for its 0x04, and the total
    // of 40 misses the 50 needed. The flag is withheld only where the player's word has bit 0x08.
    const struct {
        std::uint32_t player;
        std::uint32_t partner;
        std::int32_t combined;
        std::int32_t partnerPoints;
        std::int32_t rank;
        bool condition;
        bool cleared;
    } kCases[] = {
        {0x41, 0x0C, 0x45, 0, 7, true, true},     // 80 + 0
        {0x0A, 0x21, 0x23, 60, 7, true, false},   // 0 + 60, the player missed
        {0x0A, 0x0C, 0x0E, 0, 0, false, false},   // both missed
        {0x12, 0x84, 0x96, 20, 0, false, true},   // 20 + 20, under the row
    };
    for (const auto& c : kCases) {
        SCOPED_TRACE(std::to_string(c.player) + " " + std::to_string(c.partner));
        // The app outlives the games of this loop, so the flag and the condition left by one case
        // must be cleared before the next.
        m_app.resetFlag(5555);
        m_app.setWork(kConditionWork, 0);
        MiniGame13& game = start();
        Work& w = *game.work;
        ASSERT_NE(w.script.script, nullptr) << "the hook script loads";
        w.playerResult = c.player;
        w.partnerResult = c.partner;
        w.main.restart(kResultAction);
        frame();
        EXPECT_EQ(w.script.script->getVar(0), c.combined);
        EXPECT_EQ(w.script.script->getVar(1), c.partnerPoints);
        EXPECT_EQ(w.script.script->getVar(2), c.rank);
        ASSERT_TRUE(until(kResult));
        // Checked once the result state has run; the clear flag is checked only after the screen
        // has closed.
        EXPECT_EQ(m_app.getMissionTracker().getCondValue(43), c.condition ? 1 : 0);
        for (int n = 0; n < 600 && state() == kResult; ++n) {
            const MinigameResult& screen = *game.resultScreen;
            frame(screen.state == MinigameResult::kLines && screen.subState == 5);
        }
        ASSERT_EQ(state(), kRetryMenu);
        EXPECT_EQ(m_app.checkFlag(5555), c.cleared);
        // Destroys this game before the next start(), which would otherwise construct the new one
        // while the old one is still alive.
        m_game.reset();
    }
}

}  // namespace
