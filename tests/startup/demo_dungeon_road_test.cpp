// The demo's road through the endless dungeon, played by the program itself
// on the demo data with the infinity_floor session's command file: from the
// walkable map's look point to the gate, the gate's stone (the run starts and
// the gate loads again with its maze), the gate's lift down to the first
// floor of the run, the walk across it to its exit lift (the floor's walls
// and steps collide and carry the player where they are drawn), the second
// floor the same way, the landing and its way out back to the walkable map.
// Every frame notes the map, where the player stands, whether he can be
// steered and the place's name; each floor's own state is read on its first
// frame. The command file's pictures are taken on the Vulkan device and
// judged by the models whose colours must show where they project
// (dungeon_pictures.h) and by golden images. The gate's way out, behind its
// arrival, leads back as well, and its walls keep the player on its ground.
#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <cmath>
#include <fstream>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "game/field/char_work.h"
#include "game/field/field_map.h"
#include "game/modes/infinity/infinity.h"
#include "game/modes/infinity/infinity_run.h"
#include "game/modes/infinity/maze_maker.h"
#include "tests/game/title/program_run_fixture.h"
#include "tests/startup/dungeon_pictures.h"
#include "tests/support/golden_image.h"
#include "tools/demo/demo_dungeon_maps.h"

namespace {

// The session's command file, each "# picture: NAME" line made the picture
// NAME.bmp; the names in order.
std::string sessionScript(std::vector<std::string>* pictures = nullptr) {
    std::ifstream in(std::string(KORVANE_SOURCE_DIR) + "/tests/data/sessions/infinity_floor.script");
    constexpr std::string_view kPicture = "# picture: ";
    std::string text;
    for (std::string line; std::getline(in, line);) {
        if (line.starts_with(kPicture)) {
            const std::string name = line.substr(kPicture.size());
            line = "RenderFrame(" + name + ".bmp)";
            if (pictures != nullptr) {
                pictures->push_back(name);
            }
        }
        text += line + "\n";
    }
    return text;
}

struct GateFrame {
    std::string map;
    float position[3] = {};
    bool steerable = false;
    bool runActive = false;
    std::uint32_t partySize = 0;
    std::string placeName;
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

// What a picture was taken of: the frame's camera, where the player stood
// and the boxes of the floor's models.
struct RoadPicture {
    std::string map;
    Zizuz::Math::Matrix4 viewProjection = Zizuz::Math::Matrix4::identity();
    float player[3] = {};
    std::vector<DungeonPictures::SceneBox> boxes;
};

class GateRoadApp : public KX3App {
public:
    // Every frame renders once; a picture renders that frame again before
    // the next frame's state: the second render of a frame takes the
    // picture's record (the frame's state has not moved since).
    Zizuz::PResult render() override {
        const Zizuz::PResult result = KX3App::render();
        const std::size_t stamp = m_frames.size();
        if (stamp == m_lastRenderStamp && stamp != 0) {
            RoadPicture picture;
            picture.map = getCurrentMapName();
            if (const auto* field = static_cast<const FieldMap*>(getFieldMap()); field != nullptr) {
                picture.viewProjection = field->getCameraMngr().m_viewProjectionMatrix;
                if (const CharWork* player = field->getPlayerChara(); player != nullptr) {
                    player->getPosition(picture.player);
                }
                picture.boxes = DungeonPictures::floorBoxes(*field);
            }
            m_pictures.push_back(std::move(picture));
        }
        m_lastRenderStamp = stamp;
        return result;
    }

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
        frame.placeName = getPlaceName();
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
    std::vector<RoadPicture> m_pictures;
    std::size_t m_lastRenderStamp = 0;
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
        m_pictures = m_app->m_pictures;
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
    std::vector<RoadPicture> m_pictures;
};

TEST_F(DemoDungeonRoad, TheStoneStartsTheRunAndThePartyWalksTwoFloorsToTheLandingAndOut) {
    std::vector<std::string> pictureNames;
    ASSERT_EQ(run(sessionScript(&pictureNames)), 0);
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

    // Each floor is named after its place in its half, from its first frame
    // on: floor 1 the second, floor 2 the third.
    for (const GateFrame& frame : m_frames) {
        if (frame.map == "i1001" || frame.map == "i1002") {
            ASSERT_EQ(frame.placeName, frame.map == "i1001" ? "Depths 1-1, floor two." : "Depths 1-1, floor three.");
        }
    }

    // The pictures on the Vulkan device: where the gate's and the landing's
    // ground and lift and each floor's chips (floors, walls, steps) and
    // lift project, the picture shows their colours, lit or in shadow. The
    // scene's part of each picture, in 8 x 8 block means, against its
    // golden image (the shadows' edges differ a little between the builds).
    for (const std::string& line : m_sink.lines()) {
        EXPECT_EQ(line.find("を読み込めませんでした"), std::string::npos) << line;
    }
    ASSERT_EQ(m_pictures.size(), pictureNames.size());
    for (std::size_t n = 0; n < m_pictures.size(); ++n) {
        const RoadPicture& shot = m_pictures[n];
        SCOPED_TRACE(pictureNames[n] + " on " + shot.map);
        const ZizuzTest::Bitmap bitmap = picture(pictureNames[n]);
        ASSERT_EQ(bitmap.width, 1280u);
        const DungeonPictures::PictureCounts counts =
            DungeonPictures::countPicture(bitmap, shot.viewProjection, shot.boxes, shot.player);
        EXPECT_GT(counts.points, 2000u) << "the models fill the picture";
        EXPECT_GE(counts.shown, counts.points * 9 / 10) << counts.shown << " of " << counts.points;
        using DungeonPictures::Kind;
        const bool landing = shot.map[0] == 'd';
        const auto expectShown = [&counts](Kind kind, std::uint32_t least, const char* what) {
            const DungeonPictures::KindCount& c = counts.of(kind);
            EXPECT_GE(c.seen, least) << what;
            EXPECT_GE(c.shown, c.seen * 4 / 5) << what << ": " << c.shown << " of " << c.seen;
        };
        if (landing) {
            expectShown(Kind::kGround, 500, "the ground");
        } else {
            expectShown(Kind::kFloor, 100, "the chips' floors");
            expectShown(Kind::kWall, 100, "the walls");
        }
        if (pictureNames[n] != "dungeon_first_floor_walked") {
            expectShown(Kind::kLift, 30, "the lift");
        }
        // The scene between the HUD's corners.
        constexpr std::uint32_t kLeft = 180, kTop = 96, kWidth = 840, kHeight = 600, kBlock = 8;
        std::vector<std::uint8_t> means;
        for (std::uint32_t by = 0; by < kHeight / kBlock; ++by) {
            for (std::uint32_t bx = 0; bx < kWidth / kBlock; ++bx) {
                std::uint32_t sum[3] = {};
                for (std::uint32_t y = 0; y < kBlock; ++y) {
                    for (std::uint32_t x = 0; x < kBlock; ++x) {
                        const std::array<std::uint8_t, 3> p = bitmap.at(kLeft + bx * kBlock + x, kTop + by * kBlock + y);
                        for (int c = 0; c < 3; ++c) {
                            sum[c] += p[c];
                        }
                    }
                }
                for (const std::uint32_t channel : sum) {
                    means.push_back(static_cast<std::uint8_t>(channel / (kBlock * kBlock)));
                }
            }
        }
        ZizuzTest::expectMatchesGolden(std::string(KORVANE_SOURCE_DIR) + "/tests/data/golden", pictureNames[n], means,
                                       kWidth / kBlock, kHeight / kBlock, 40);
    }

    // Back on the walkable map the run is over and the player walks.
    ASSERT_FALSE(m_frames.empty());
    EXPECT_EQ(m_frames.back().map, "demo01");
    EXPECT_FALSE(m_frames.back().runActive) << "the landing's way out ends the run";
    EXPECT_TRUE(m_frames.back().steerable);
}

// The gate's way out behind its arrival: walked back into, it leads to the
// walkable map, the player steerable there.
TEST_F(DemoDungeonRoad, TheGatesWayOutBehindTheArrivalLeadsBackToTheWalkableMap) {
    // The session's start-up and walk into the gate, up to its first step back.
    const std::string road = sessionScript();
    const std::size_t back = road.find("KeyDown(S)");
    ASSERT_NE(back, std::string::npos);
    ASSERT_EQ(run(road.substr(0, back) + "KeyDown(S)\nFrames(60)\nKeyUp(S)\nFrames(120)\nQuit()\n"), 0);
    const std::vector<std::string> maps = mapsWalked();
    ASSERT_GE(maps.size(), 3u);
    EXPECT_EQ(std::vector<std::string>(maps.end() - 3, maps.end()),
              (std::vector<std::string>{"demo01", DemoTool::kDemoDungeonGate, "demo01"}));
    float furthest = 100.0f;
    for (const GateFrame& frame : m_frames) {
        furthest = frame.map == DemoTool::kDemoDungeonGate ? std::min(furthest, frame.position[2]) : furthest;
    }
    EXPECT_LT(furthest, 44.0f) << "the player walks back over the gate's ground to its way out";
    ASSERT_FALSE(m_frames.empty());
    EXPECT_EQ(m_frames.back().map, "demo01");
    EXPECT_TRUE(m_frames.back().steerable);
}

// The gate's low walls round its ground: walked back and to the side past
// its way out into the corner, the player stays on the ground.
TEST_F(DemoDungeonRoad, TheGatesWallsKeepThePlayerOnItsGround) {
    const std::string road = sessionScript();
    const std::size_t back = road.find("KeyDown(S)");
    ASSERT_NE(back, std::string::npos);
    ASSERT_EQ(run(road.substr(0, back) + "KeyDown(S)\nKeyDown(A)\nFrames(120)\nKeyUp(A)\nKeyUp(S)\nFrames(10)\nQuit()\n"),
              0);
    ASSERT_FALSE(m_frames.empty());
    EXPECT_EQ(m_frames.back().map, DemoTool::kDemoDungeonGate);
    float furthest[2] = {0.0f, 100.0f};
    for (const GateFrame& frame : m_frames) {
        if (frame.map == DemoTool::kDemoDungeonGate) {
            furthest[0] = std::max(furthest[0], std::abs(frame.position[0]));
            furthest[1] = std::min(furthest[1], frame.position[2]);
            EXPECT_GT(frame.position[1], -0.5f) << "on the ground";
        }
    }
    EXPECT_LT(furthest[0], 8.0f) << "the side walls stop the player";
    EXPECT_GT(furthest[1], 42.0f) << "the back wall stops the player";
    EXPECT_LT(furthest[1], 44.0f) << "the player walked back to the wall";
}

}  // namespace
