// The demo's encounter in process: the program's own entry on the demo
// data, hidden, on SDL's offscreen driver and the Vulkan
// device at 720p. The road of the replay into the walkable map and its walks
// without the talk and the box: back to the wall, up to the map's character,
// the step towards the box and the way back from it into the field monster:
// the fade and the hand-over
// to the battle, whose least form ends it at its first update, then the
// field again with the player (the monster, beaten, gone) and the map's
// music back after "BattleResult". The battle fought by command: the
// supply chest's look point, the second monster it sends, its ordinary
// battle's first turn taken by the player's commands and the escape with
// the Smoke Bomb.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "tests/game/title/program_run_fixture.h"
#include "tests/startup/road_colours.h"
#include "tests/support/tone_measure.h"
#include "tools/demo/demo_encounter.h"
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

// The battle_turn session's road with a picture at the first turn's top
// menu.
constexpr const char* kCommandRoad = R"(Timestep(0.0333333)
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
KeyDown(S)
Frames(28)
KeyUp(S)
Frames(5)
KeyDown(D)
Frames(16)
KeyUp(D)
Frames(10)
KeyDown(Enter)
Frames(3)
KeyUp(Enter)
Frames(40)
KeyDown(W)
Frames(30)
KeyUp(W)
Frames(150)
RenderFrame(command_turn.bmp)
KeyDown(Left)
Frames(2)
KeyUp(Left)
Frames(30)
KeyDown(Escape)
Frames(2)
KeyUp(Escape)
Frames(30)
KeyDown(Down)
Frames(2)
KeyUp(Down)
Frames(40)
KeyDown(Down)
Frames(2)
KeyUp(Down)
Frames(20)
KeyDown(Enter)
Frames(2)
KeyUp(Enter)
Frames(200)
Quit()
)";

class CommandBattle : public DemoBattleRun {};

TEST_F(CommandBattle, TheSupplyChestsMonsterIsFoughtByCommandAndTheSmokeBombEscapes) {
    EXPECT_EQ(run(kCommandRoad), 0);
    // The chest sends its monster; struck from behind, the battle is an
    // ordinary one: the leader's first turn waits for the player's command
    // (the item list, then the escape with the Smoke Bomb), and the field
    // comes back.
    EXPECT_TRUE(inEncounterOrder(m_sink, {"FieldMap::initField end(demo01,DefaultEntry)",
                                          "createChara( mon001, id=2002 )", "BattleProc::setupBattle(encount=1)",
                                          "nextTurn(tovin)(Turn:1)", "PApplication::screenshot: command_turn.bmp",
                                          "exitField(\"demo01\")", "FieldMap::initField end(demo01,)",
                                          "korvane: engine stopped with exit code 0"}));
    EXPECT_EQ(m_supplyWork, 1) << "the chest was opened";
    EXPECT_EQ(m_battleAutoRuns, 0) << "no scripted play";
    EXPECT_NE(picture("command_turn").width, 0u);
}

}  // namespace
