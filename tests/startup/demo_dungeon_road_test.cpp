// The demo's road through the endless dungeon, played by the program itself
// on the demo data with the infinity_floor session's command file: from the
// walkable map's look point to the gate, the gate's stone (the run starts and
// the gate loads again with its maze), the gate's lift down to the first
// floor of the run, the walk across it to its exit lift (the floor's walls
// and steps collide and carry the player where they are drawn), the second
// floor the same way, the landing and its way out back to the walkable map.
// Every frame notes the map, where the player stands and whether he can be
// steered; each floor's own state is read on its first frame.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <fstream>
#include <sstream>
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

std::string sessionScript() {
    std::ifstream in(std::string(KORVANE_SOURCE_DIR) + "/tests/data/sessions/infinity_floor.script");
    std::ostringstream text;
    text << in.rdbuf();
    return text.str();
}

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
        if (frame.map[0] == 'i' && (m_arrivals.empty() || m_arrivals.back().map != frame.map) && field != nullptr &&
            mode != nullptr && mode->getRun() != nullptr) {
            const InfinityRun& run = *mode->getRun();
            const MazeCell* entrance = run.maker.layers[run.layer].floors[run.floor].entranceCell;
            m_arrivals.emplace_back();
            GateFloorArrival& arrival = m_arrivals.back();
            arrival.seen = true;
            arrival.map = frame.map;
            std::copy(std::begin(frame.position), std::end(frame.position), arrival.player);
            if (entrance != nullptr) {
                arrival.entrance[0] = entrance->x;
                arrival.entrance[1] = entrance->y;
                arrival.entrance[2] = entrance->z;
            }
            const FieldMap& floor = *field;
            for (const EntryBox* box : floor.getEntryBoxes()) {
                const bool on = (box->flags & EntryBox::kEnabled) != 0;
                arrival.entranceLiftOn |= std::string(box->name) == "EV_ElvEntr" && on;
                arrival.exitLiftOn |= std::string(box->name) == "EV_ElvExit" && on;
            }
        }
    }

    std::vector<GateFrame> m_frames;
    std::vector<GateFloorArrival> m_arrivals;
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
        m_arrivals = m_app->m_arrivals;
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
    std::vector<GateFloorArrival> m_arrivals;
};

TEST_F(DemoDungeonRoad, TheStoneStartsTheRunAndThePartyWalksTwoFloorsToTheLandingAndOut) {
    ASSERT_EQ(run(sessionScript()), 0);
    const std::vector<std::string> maps = mapsWalked();
    const std::vector<std::string> road = {"demo01", DemoTool::kDemoDungeonGate, "i1001", "i1002",
                                           DemoTool::kDemoDungeonLanding, "demo01"};
    ASSERT_GE(maps.size(), road.size());
    EXPECT_EQ(std::vector<std::string>(maps.end() - static_cast<std::ptrdiff_t>(road.size()), maps.end()), road)
        << "the gate's lift leads to the run's first floor past the gate, each exit lift one floor on, the last "
           "to the landing";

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

    // Each floor: the player arrives at its entrance, its lifts switched on
    // by the dungeon script's set-up, and climbs its steps a level up on
    // the way to the exit.
    ASSERT_EQ(m_arrivals.size(), 2u);
    for (const GateFloorArrival& arrival : m_arrivals) {
        SCOPED_TRACE(arrival.map);
        EXPECT_LT(std::hypot(arrival.player[0] - arrival.entrance[0], arrival.player[2] - arrival.entrance[2]), 1.0f)
            << "at " << arrival.player[0] << "," << arrival.player[2] << ", the entrance at " << arrival.entrance[0]
            << "," << arrival.entrance[2];
        EXPECT_NEAR(arrival.player[1], arrival.entrance[1], 0.5f);
        EXPECT_TRUE(arrival.entranceLiftOn);
        EXPECT_TRUE(arrival.exitLiftOn);
        float highest = -100.0f;
        for (const GateFrame& frame : m_frames) {
            if (frame.map == arrival.map) {
                highest = std::max(highest, frame.position[1]);
            }
        }
        EXPECT_GE(highest, arrival.entrance[1] + 3.95f) << "the steps carry the player a level up";
    }

    // Back on the walkable map the run is over and the player walks.
    ASSERT_FALSE(m_frames.empty());
    EXPECT_EQ(m_frames.back().map, "demo01");
    EXPECT_FALSE(m_frames.back().runActive) << "the landing's way out ends the run";
    EXPECT_TRUE(m_frames.back().steerable);
}

}  // namespace
