// The demo's encounter in process: the program's own entry on the demo
// data, hidden, on SDL's offscreen driver and the Vulkan
// device at 720p. The road of the replay into the walkable map and its walks
// without the talk and the box: back to the wall, up to the map's character,
// the step towards the box and the way back from it into the field monster:
// the fade and the hand-over
// to the battle, whose least form ends it at its first update, then the
// field again with the player (the monster, beaten, gone) and the map's
// music back after "BattleResult". The battle fought by command: the
// supply chest's look point, the wanted monster it sends, and its ordinary
// battle fought by the player's commands to a win: the AT bar's pictures
// at the first turn and after it.
#include <gtest/gtest.h>

#include <cstdlib>
#include <fstream>
#include <string>
#include <vector>

#include "tests/game/title/program_run_fixture.h"
#include "tests/startup/road_colours.h"
#include "tests/support/tone_measure.h"
#include "tools/demo/demo_battle.h"
#include "tools/demo/demo_encounter.h"
#include "tools/demo/demo_status_hud.h"
#include "tools/demo/demo_sound.h"
#include "tools/sound/sound_writer.h"

namespace {


// The replay's road into the field (title, main menu, New Game, the first
// difficulty), a picture, its walks into the monster, the battle and the
// return, a picture, then the music.
constexpr const char* kRoad = R"(Timestep(0.0333333)
Frames(135)
KeyDown(Enter)
Frames(3)
KeyUp(Enter)
Frames(50)
KeyDown(Enter)
Frames(3)
KeyUp(Enter)
Frames(25)
KeyDown(Enter)
Frames(3)
KeyUp(Enter)
Frames(70)
RenderFrame(encounter_before.bmp)
KeyDown(S)
Frames(48)
KeyUp(S)
Frames(5)
KeyDown(W)
Frames(45)
KeyUp(W)
Frames(45)
KeyDown(D)
Frames(20)
KeyUp(D)
Frames(15)
KeyDown(S)
Frames(40)
KeyUp(S)
Frames(45)
RenderFrame(encounter_battle.bmp)
Frames(100)
RenderFrame(encounter_after.bmp)
Frames(45)
Quit()
)";
// Where the road's mix is judged: 30 frames a second at 48 kHz; the field's
// music over the last 40 frames, well after the return's fade-in.
constexpr double kEncounterMixRate = 48000.0;
constexpr std::uint32_t kEncounterSamplesPerFrame = 1600;
constexpr std::uint32_t kMusicFrames = 40;

// The middle of the picture, where the figures stand.
constexpr RoadColours::Region kMiddle = {560.0f, 300.0f, 1360.0f, 1060.0f};

// The strongest tone from 200 to 600 Hz over the last frames of the mix;
// 0 when they are silent.
double lastTone(const std::vector<std::int16_t>& stereo, std::uint32_t frames) {
    const std::size_t count = std::size_t{frames} * kEncounterSamplesPerFrame;
    const std::size_t total = stereo.size() / 2;
    std::vector<double> mono;
    for (std::size_t n = total > count ? total - count : 0; n < total; ++n) {
        mono.push_back((stereo[2 * n] + stereo[2 * n + 1]) / 65536.0);
    }
    if (mono.empty()) {
        return 0.0;
    }
    const double tone = ZizuzTest::strongestTone(mono, 0, mono.size(), 200.0, 600.0, 0.5, kEncounterMixRate);
    return ZizuzTest::toneAmplitude(mono, 0, mono.size(), tone, kEncounterMixRate) < 0.01 ? 0.0 : tone;
}

::testing::AssertionResult inEncounterOrder(ZizuzTest::RecordingSink& sink, const std::vector<std::string>& wanted) {
    std::size_t next = 0;
    for (const std::string& line : sink.lines()) {
        if (next < wanted.size() && line.find(wanted[next]) != std::string::npos) {
            ++next;
        }
    }
    if (next == wanted.size()) {
        return ::testing::AssertionSuccess();
    }
    return ::testing::AssertionFailure() << "\"" << wanted[next] << "\" missing or out of order";
}

// A run of the demo with its battles: what the battle scripts and the
// supply chest leave in their works when the game ends.
class DemoBattleRun : public ProgramTest::ProgramRun {
protected:
    void afterRun(KX3App& app) override {
        m_battleResultRuns = app.getWork(DemoTool::kDemoBattleResultWork);
        m_battleAutoRuns = app.getWork(DemoTool::kDemoBattleAutoWork);
        m_supplyWork = app.getWork(DemoTool::kDemoSupplyWork);
    }
    std::int32_t m_battleResultRuns = -1;
    std::int32_t m_battleAutoRuns = -1;
    std::int32_t m_supplyWork = -1;
};

// The demo data with the encounter, the mix kept.
class DemoEncounter : public DemoBattleRun {
protected:
    DemoEncounter() { m_soundCapture = m_scratch.file("mix.wav"); }
};

TEST_F(DemoEncounter, WalkingIntoTheMonsterHandsOverToTheBattleAndComesBackToTheFieldAndItsMusic) {
    EXPECT_EQ(run(kRoad), 0);

    // Struck from behind: the player's advantage. The battle is fought on
    // the map itself and goes back to it; the leader's master quartz, which
    // the new game equips, raises his STR as the battle starts.
    EXPECT_TRUE(inEncounterOrder(m_sink, {"FieldMap::initField end(demo01,DefaultEntry)",
                                 "PApplication::screenshot: encounter_before.bmp", "BattleProc::setupBattle(encount=1)",
                                 "MasterQuartz(Gale Core)(lv:1)：★戦闘開始時に「STRアップ」",
                                 "exitField(\"demo01\")", "FieldMap::initField end(demo01,)",
                                 "PApplication::screenshot: encounter_after.bmp",
                                 "korvane: engine stopped with exit code 0"}));
    EXPECT_EQ(m_battleResultRuns, 1) << "\"BattleResult\" ran once";
    EXPECT_EQ(m_battleAutoRuns, 1) << "the scripted battle's \"BattleAuto\" played it";

    // Before: the red player at the entry; after: the player again where the
    // battle found him, the beaten monster, which stood before him, gone.
    const ZizuzTest::Bitmap before = picture("encounter_before");
    const ZizuzTest::Bitmap after = picture("encounter_after");
    const ZizuzTest::Bitmap battle = picture("encounter_battle");
    ASSERT_NE(before.width, 0u);
    ASSERT_NE(after.width, 0u);
    const float* red = DemoTool::kDemoPlayer.colour;
    const float* blue = DemoTool::kDemoMonster.colour;
    EXPECT_GT(RoadColours::shareOf(before, red, kMiddle), 0.002) << "the player before the battle";
    EXPECT_GT(RoadColours::shareOf(after, red, kMiddle), 0.002) << "the player after the battle";
    EXPECT_EQ(RoadColours::shareOf(after, blue, kMiddle), 0.0) << "the beaten monster stays away";
    // During the scripted battle the party's fighter stands in the picture,
    // the map's other characters parked.
    ASSERT_NE(battle.width, 0u);
    EXPECT_GT(RoadColours::shareOf(battle, red, kMiddle), 0.002) << "the player in the battle";


    // The map's music again after the return.
    std::uint16_t channels = 0;
    std::uint32_t rate = 0;
    const std::vector<std::int16_t> mix = SoundTool::readWavSamples(m_soundCapture, &channels, &rate);
    ASSERT_EQ(channels, 2u);
    ASSERT_EQ(rate, static_cast<std::uint32_t>(kEncounterMixRate));
    EXPECT_NEAR(lastTone(mix, kMusicFrames), 330.0, 3.3) << "the field's music after the battle";
    // The battle's own music on its stream while "BattleAuto" holds it: the
    // 40 frames up to 10 after the battle's picture (145 frames before the end).
    const std::size_t battleEnd = mix.size() / 2 - std::size_t{135} * kEncounterSamplesPerFrame;
    const std::vector<std::int16_t> battleMix(mix.begin(), mix.begin() + static_cast<std::ptrdiff_t>(2 * battleEnd));
    EXPECT_NEAR(lastTone(battleMix, kMusicFrames), DemoTool::kDemoBattleBgm.hertz, 3.0) << "the battle's music";
}

// The battle_turn session's command file with two pictures put in: at the
// first turn's top menu, and a moment after that turn's salve was used,
// while the monster's turn comes. The try to run is left out: its roll
// draws from the random sequence that the pictures' drawing also takes
// from, so here it might get the party away.
std::string commandRoad() {
    std::ifstream in(KORVANE_SOURCE_DIR "/tests/data/sessions/battle_turn.script");
    std::vector<std::string> lines;
    for (std::string line; std::getline(in, line);) {
        lines.push_back(line);
    }
    std::string out;
    std::size_t turnStart = lines.size();
    std::uint32_t keys = 0;
    for (std::size_t n = 0; n < lines.size(); ++n) {
        const std::string& line = lines[n];
        if (turnStart == lines.size() && line == "Frames(150)") {
            // The walk into the monster and the battle's start.
            out += line + "\nRenderFrame(command_turn.bmp)\n";
            turnStart = n;
            continue;
        }
        if (n <= turnStart) {
            out += line + "\n";
            continue;
        }
        // Each press: its key down, two frames, its key up and its wait.
        if (line.rfind("KeyDown(", 0) == 0) {
            ++keys;
        }
        // Keys 1 to 4: Left, Down, Enter on the salve, Enter on its target;
        // 5 to 7 the attack; 8 and 9 the second attack; 10 to 12 the try to run.
        if (keys >= 10 && keys <= 12) {
            continue;
        }
        out += line + "\n";
        if (keys == 4 && line.rfind("KeyUp(", 0) == 0) {
            out += "Frames(30)\nRenderFrame(command_after.bmp)\n";
        }
    }
    return out;
}

// The AT bar's places from the layout rows (tools/demo/demo_battle.h):
// the bar's base spans x 0 to 380 below its cover (in the 1920 x 1080
// frame); a face is the red of the leader's (C000) or the purple of the
// monster's (001).
constexpr RoadColours::Region kAtBar = {0.0f, 88.0f, 380.0f, 968.0f};

bool isFill(const std::array<std::uint8_t, 3>& pixel, std::uint32_t colour) {
    const int rgb[3] = {static_cast<int>((colour >> 16) & 0xFF), static_cast<int>((colour >> 8) & 0xFF),
                        static_cast<int>(colour & 0xFF)};
    for (int n = 0; n < 3; ++n) {
        if (std::abs(int{pixel[n]} - rgb[n]) > 24) {
            return false;
        }
    }
    return true;
}

// The mean height (1080 rows) of the bar's pixels in a face's fill; -1
// when none shows.
double faceHeight(const ZizuzTest::Bitmap& picture, std::uint32_t fill) {
    double sum = 0.0;
    int count = 0;
    for (float y = kAtBar.top; y < kAtBar.bottom; y += 2.0f) {
        for (float x = kAtBar.left; x < kAtBar.right; x += 4.0f) {
            if (isFill(ZizuzTest::pixelAt(picture, x, y), fill)) {
                sum += y;
                ++count;
            }
        }
    }
    return count != 0 ? sum / count : -1.0;
}

class CommandBattle : public DemoBattleRun {};

TEST_F(CommandBattle, TheSupplyChestsMonsterIsFoughtByCommandToAWin) {
    EXPECT_EQ(run(commandRoad()), 0);
    // The chest sends its wanted monster; its battle is an ordinary one:
    // every turn of the leader waits for the player's command. The salve,
    // then two attacks fell the monster (the sprite it held ready falls with
    // it), the automatic mode's turn fells the arm, and the field comes back.
    EXPECT_TRUE(inEncounterOrder(m_sink, {"FieldMap::initField end(demo01,DefaultEntry)",
                                          "createChara( mon001, id=2002 )", "BattleProc::setupBattle(encount=0)",
                                          "nextTurn(tovin)(Turn:1)", "PApplication::screenshot: command_turn.bmp",
                                          "PApplication::screenshot: command_after.bmp", "nextTurn(mons_demo)(Turn:2)",
                                          "戦闘不能 (2500: mon001)", "戦闘不能 (1611: mon001)",
                                          "exitField(\"demo01\")", "FieldMap::initField end(demo01,)",
                                          "korvane: engine stopped with exit code 0"}));
    EXPECT_FALSE(m_sink.contains(2, "BTL_AI_STATE_DO_ACTION")) << "every decided action was carried out";
    EXPECT_EQ(m_supplyWork, 1) << "the chest was opened";
    EXPECT_EQ(m_battleAutoRuns, 0) << "no scripted play";
    EXPECT_EQ(m_battleResultRuns, 1) << "the win's \"BattleResult\"";

    // At the turn's start the AT bar shows its base, the leader's face at
    // its head above the monster's; after his turn his face waits lower
    // than the monster's, whose turn comes.
    const ZizuzTest::Bitmap turn = picture("command_turn");
    const ZizuzTest::Bitmap after = picture("command_after");
    ASSERT_NE(turn.width, 0u);
    ASSERT_NE(after.width, 0u);
    const std::uint32_t leader = DemoTool::kDemoFaces[0].fill;
    const std::uint32_t monster = DemoTool::kDemoFaces[3].fill;
    int base = 0;
    for (float y = kAtBar.top; y < kAtBar.bottom; y += 16.0f) {
        base += isFill(ZizuzTest::pixelAt(turn, 20.0f, y), DemoTool::kDemoBarBase.fill) ? 1 : 0;
    }
    EXPECT_GT(base, 10) << "the bar's base";
    const double leaderBefore = faceHeight(turn, leader);
    const double monsterBefore = faceHeight(turn, monster);
    const double leaderAfter = faceHeight(after, leader);
    const double monsterAfter = faceHeight(after, monster);
    ASSERT_GE(leaderBefore, 0.0) << "the leader's face on the bar";
    ASSERT_GE(monsterBefore, 0.0) << "the monster's face on the bar";
    ASSERT_GE(leaderAfter, 0.0);
    ASSERT_GE(monsterAfter, 0.0);
    EXPECT_LT(leaderBefore, monsterBefore) << "the leader acts first";
    EXPECT_GT(leaderAfter, monsterAfter) << "after his turn he waits behind the monster";
    EXPECT_GT(leaderAfter, leaderBefore + 40.0) << "his icon went down the bar";

    // The party's status window on the arc at the lower left: the leader's
    // face (the status face, halfway to white), his HP bar and his window.
    const auto countOf = [&](std::uint32_t fill) {
        int count = 0;
        for (float y = 560.0f; y < 1000.0f; y += 4.0f) {
            for (float x = 100.0f; x < 720.0f; x += 4.0f) {
                count += isFill(ZizuzTest::pixelAt(turn, x, y), fill) ? 1 : 0;
            }
        }
        return count;
    };
    // The first expression's middle texel.
    const DemoTool::Picture status = DemoTool::demoStatusFacePicture(DemoTool::kDemoFaces[0]);
    const std::size_t middle = (28u * status.width + 40u) * 4u;
    const std::uint32_t face = (std::uint32_t{status.rgba[middle]} << 16) |
                               (std::uint32_t{status.rgba[middle + 1]} << 8) | status.rgba[middle + 2];
    EXPECT_GT(countOf(face), 100) << "the leader's face in his status window";
    EXPECT_GT(countOf(DemoTool::kDemoHpFill.fill), 50) << "his HP bar";
    EXPECT_GT(countOf(DemoTool::kDemoWindowPlate.fill), 1000) << "the window's plate";
}

}  // namespace
