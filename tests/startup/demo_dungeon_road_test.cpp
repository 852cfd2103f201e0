// The demo's road into the endless dungeon, played by the program itself on
// the demo data: from the walkable map's look point to the gate, the gate's
// stone (the run starts and the gate loads again with its maze), the gate's
// lift down to the first floor of the run. Every frame notes the map, where
// the player stands and whether he can be steered; the floor's own state is
// read on its first frames.
#include <gtest/gtest.h>

#include <cmath>
#include <memory>
#include <string>
#include <vector>

#include "game/field/char_work.h"
#include "game/field/field_map.h"
#include "game/modes/infinity/infinity.h"
#include "game/modes/infinity/infinity_run.h"
#include "game/modes/infinity/maze_maker.h"
#include "tests/game/title/program_run_fixture.h"
#include "tools/demo/demo_dungeon_maps.h"

namespace {

// Title, New Game and a difficulty into "demo01"; the walk to the dungeon's
// look point by the right-hand wall, which leads to the gate. On the gate
// the player steps back and forth into the stone's look point (its button
// shows as he walks in) and reads it; then he walks into the lift.
constexpr const char* kDungeonGateRoad = R"(Timestep(0.0333333)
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
KeyDown(A)
Frames(20)
KeyUp(A)
Frames(5)
KeyDown(W)
Frames(40)
KeyUp(W)
Frames(10)
KeyDown(Enter)
Frames(3)
KeyUp(Enter)
Frames(120)
KeyDown(S)
Frames(6)
KeyUp(S)
Frames(10)
KeyDown(W)
Frames(6)
KeyUp(W)
Frames(20)
KeyDown(Enter)
Frames(3)
KeyUp(Enter)
Frames(150)
KeyDown(W)
Frames(60)
KeyUp(W)
Frames(60)
Quit()
)";

struct GateFrame {
    std::string map;
    float position[3] = {};
    bool steerable = false;
    bool runActive = false;
    std::uint32_t partySize = 0;
};

// What the floor holds on the first frame the party stands on it.
struct GateFloorArrival {
    bool seen = false;
    std::string map;
    float player[3] = {};
    float entrance[3] = {};
    bool entranceLiftOn = false;
    bool exitLiftOn = false;
};

class GateRoadApp : public KX3App {
public:
    void addPlaySessionState(Zizuz::PFramework::PSessionState& state) override {
        KX3App::addPlaySessionState(state);
        GateFrame frame;
        frame.map = getCurrentMapName();
        const auto* field = static_cast<const FieldMap*>(getFieldMap());
        const CharWork* player = field != nullptr ? field->getPlayerChara() : nullptr;
        if (player != nullptr) {
            player->getPosition(frame.position);
            frame.steerable = field->m_playerControl.m_controlEnabled != 0;
        }
        const Infinity* mode = getInfinity();
        frame.runActive = mode != nullptr && mode->isActive();
        frame.partySize = getPartyList().m_count;
        m_frames.push_back(frame);
        if (!m_arrival.seen && frame.map[0] == 'i' && field != nullptr && mode != nullptr && mode->getRun() != nullptr) {
            const InfinityRun& run = *mode->getRun();
            const MazeCell* entrance = run.maker.layers[run.layer].floors[run.floor].entranceCell;
            m_arrival.seen = true;
            m_arrival.map = frame.map;
            std::copy(std::begin(frame.position), std::end(frame.position), m_arrival.player);
            if (entrance != nullptr) {
                m_arrival.entrance[0] = entrance->x;
                m_arrival.entrance[1] = entrance->y;
                m_arrival.entrance[2] = entrance->z;
            }
            const FieldMap& floor = *field;
            for (const EntryBox* box : floor.getEntryBoxes()) {
                const bool on = (box->flags & EntryBox::kEnabled) != 0;
                m_arrival.entranceLiftOn |= std::string(box->name) == "EV_ElvEntr" && on;
                m_arrival.exitLiftOn |= std::string(box->name) == "EV_ElvExit" && on;
            }
        }
    }

    std::vector<GateFrame> m_frames;
    GateFloorArrival m_arrival;
};

class DemoDungeonRoad : public ProgramTest::ProgramRun {
protected:
    DemoDungeonRoad() { m_extraArguments = {"-session", "-log=" + m_scratch.file("road.session")}; }
    std::unique_ptr<KX3App> makeApp() override {
        auto app = std::make_unique<GateRoadApp>();
        m_app = app.get();
        return app;
    }
    void afterRun(KX3App&) override {
        m_frames = m_app->m_frames;
        m_arrival = m_app->m_arrival;
    }
    // The maps in the order the frames stood on them, each once a stay.
    std::vector<std::string> mapsWalked() const {
        std::vector<std::string> maps;
        for (const GateFrame& frame : m_frames) {
            if (!frame.map.empty() && (maps.empty() || maps.back() != frame.map)) {
                maps.push_back(frame.map);
            }
        }
        return maps;
    }

    GateRoadApp* m_app = nullptr;
    std::vector<GateFrame> m_frames;
    GateFloorArrival m_arrival;
};

TEST_F(DemoDungeonRoad, TheGatesStoneStartsTheRunAndItsLiftTakesThePartyToTheFloorsEntrance) {
    ASSERT_EQ(run(kDungeonGateRoad), 0);
    const std::vector<std::string> maps = mapsWalked();
    ASSERT_GE(maps.size(), 4u);
    EXPECT_EQ(maps[maps.size() - 3], "demo01");
    EXPECT_EQ(maps[maps.size() - 2], DemoTool::kDemoDungeonGate);
    EXPECT_EQ(maps.back(), "i1001") << "the entrance's lift leads to the run's first floor past the gate";

    // The stone started the run and the gate loaded again with its maze;
    // the player walks on after it, alone.
    std::size_t gateLoads = 0;
    for (const std::string& line : m_sink.lines()) {
        gateLoads += line.find("FieldMap::initField end(d8000,EN_from_demo01)") != std::string::npos ? 1 : 0;
    }
    EXPECT_EQ(gateLoads, 2u) << "the gate loads again with the run's maze";
    bool walkedAfterStart = false;
    float startedAt = 0.0f;
    bool started = false;
    for (const GateFrame& frame : m_frames) {
        if (frame.map == DemoTool::kDemoDungeonGate && frame.runActive) {
            if (!started) {
                started = true;
                startedAt = frame.position[2];
            }
            walkedAfterStart |= frame.steerable && frame.position[2] > startedAt + 2.0f;
            EXPECT_EQ(frame.partySize, 1u) << "one character walks the gate";
        }
    }
    EXPECT_TRUE(started) << "the stone starts the run";
    EXPECT_TRUE(walkedAfterStart) << "the player walks on once the run has started";

    // The floor: the player stands at its entrance, its lifts switched on by
    // the dungeon script's set-up.
    ASSERT_TRUE(m_arrival.seen);
    EXPECT_LT(std::hypot(m_arrival.player[0] - m_arrival.entrance[0], m_arrival.player[2] - m_arrival.entrance[2]), 1.0f)
        << "at " << m_arrival.player[0] << "," << m_arrival.player[2] << ", the entrance at " << m_arrival.entrance[0]
        << "," << m_arrival.entrance[2];
    EXPECT_NEAR(m_arrival.player[1], m_arrival.entrance[1], 0.5f);
    EXPECT_TRUE(m_arrival.entranceLiftOn);
    EXPECT_TRUE(m_arrival.exitLiftOn);
}

}  // namespace
