// The demo's endless dungeon: every model the golden floors of the demo's
// table, the gate and the landing place is in the demo with its settings; the chip models wall the
// closed sides and step up to the high ones; the gate, the landing and the
// dungeon script read back through the field with the functions the road
// calls.
#include <gtest/gtest.h>

#include <algorithm>
#include <cctype>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <set>
#include <string>

#include "game/field/field_map.h"
#include "game/modes/infinity/maze_chip.h"
#include "game/modes/infinity/maze_side.h"
#include "game/script/kx3_script.h"
#include "tests/framework/core/archive_fixture.h"
#include "tests/tools/demo/demo_data_once.h"
#include "tools/demo/demo_assets.h"
#include "tools/demo/demo_characters.h"
#include "tools/demo/demo_dungeon_maps.h"
#include "tools/demo/demo_inf_rf.h"
#include "tools/demo/demo_maps.h"
#include "tools/demo/demo_maze_chips.h"
#include "tools/demo/demo_props.h"

namespace {

std::string readGoldenText(const std::filesystem::path& file) {
    std::ifstream in(file, std::ios::binary);
    return std::string((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
}

std::string lowerName(std::string text) {
    std::transform(text.begin(), text.end(), text.begin(), [](unsigned char c) { return static_cast<char>(std::tolower(c)); });
    return text;
}

class DemoDungeon : public ::testing::Test {
protected:
    static void SetUpTestSuite() { DemoTool::startDemoAssetWriting(); }
    void SetUp() override {
        std::string problem;
        ASSERT_TRUE(DemoTest::writeDemoData(m_folder.path().string(), &problem)) << problem;
    }
    std::string path(const std::string& relative) const { return (m_folder.path() / relative).string(); }
    bool exists(const std::string& relative) const { return std::filesystem::exists(m_folder.path() / relative); }

    FrameworkTest::ScratchFolder m_folder;
};

TEST_F(DemoDungeon, EveryModelTheGoldenFloorsAndTheLandingsPlaceIsInTheDemoWithTheChipsSettings) {
    std::set<std::string> assets;
    const auto collect = [&assets](const std::string& text) {
        for (std::size_t at = text.find("asset=\""); at != std::string::npos; at = text.find("asset=\"", at + 1)) {
            const std::size_t start = at + 7;
            assets.insert(text.substr(start, text.find('"', start) - start));
        }
    };
    for (const auto& entry : std::filesystem::directory_iterator(std::string(KORVANE_SOURCE_DIR) + "/tests/data/maze")) {
        if (entry.path().extension() == ".ops") {
            collect(readGoldenText(entry.path()));
        }
    }
    // The gate and the landing stand on a ground of their own.
    for (const char* map : {DemoTool::kDemoDungeonGate, DemoTool::kDemoDungeonLanding}) {
        const std::string text = readGoldenText(path(std::string(DemoTool::kDemoMapFolder) + map + ".ops"));
        ASSERT_FALSE(text.empty()) << map;
        collect(text);
    }
    EXPECT_TRUE(assets.count(DemoTool::kDemoLandingGroundAsset) != 0) << "the landings' ground";
    std::size_t chips = 0;
    std::size_t traps = 0;
    for (const std::string& asset : assets) {
        if (asset == "O_S00EVT44") {
            continue;  // the last layer's own lift: the demo runs four layers
        }
        EXPECT_TRUE(exists(std::string(DemoTool::kDemoAssetFolder) + asset + ".pkg")) << asset;
        if (asset.starts_with("MZ_CHIP")) {
            ++chips;
            traps += asset.find("_T") != std::string::npos ? 1 : 0;
            const std::string settings = readGoldenText(path("data/asset/" + lowerName(asset) + ".inf"));
            EXPECT_NE(settings.find("collisionGroup=\"GROUND\""), std::string::npos) << asset;
        }
    }
    EXPECT_GT(chips, 10u) << "the floors are made of the demo's chips";
    EXPECT_GT(traps, 0u) << "the trap floor's chips";
    EXPECT_TRUE(assets.count(DemoTool::kDemoMazeTorch) != 0) << "the stones carry the torch";
}

// Which sides a part stands on: a wall's centre lies against its side.
std::uint32_t chipWallSide(const DemoTool::MazeChipPart& part, float cx, float cz) {
    const float dx = part.centre[0] - cx;
    const float dz = part.centre[2] - cz;
    if (std::abs(dz) > std::abs(dx)) {
        return dz < 0.0f ? MazeSide::Left : MazeSide::Right;
    }
    return dx < 0.0f ? MazeSide::Up : MazeSide::Down;
}

TEST(DemoMazeChips, WallsCloseTheShutSidesAndStepsRiseToTheHighSide) {
    const struct {
        int shape;
        std::size_t floors;  // flat slabs
        std::size_t walls;
        std::size_t steps;
        float top;  // the highest step's top
    } cases[] = {
        {0, 1, 3, 0, 0.0f},   // a dead end opens one side
        {1, 1, 2, 0, 0.0f},   // a corridor
        {4, 1, 0, 0, 0.0f},   // the crossing
        {5, 0, 2, 16, 4.0f},  // a ramp the whole cell long
        {6, 0, 2, 32, 8.0f},  // the two-level ramp
        {7, 1, 2, 16, 4.0f},  // a ramp round a corner: half a cell of steps
        {18, 2, 4, 0, 0.0f},  // the bridge's two cells, railed along both
        {19, 4, 6, 0, 0.0f},  // a four-cell block, walled round its outside
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.shape);
        MazeChip chip;
        for (std::int32_t kind = 0; kind < MazeChip::kKindCount && chip.group != c.shape; ++kind) {
            chip.setShape(kind);
        }
        const std::vector<DemoTool::MazeChipPart> parts = DemoTool::mazeChipParts(c.shape);
        std::size_t floors = 0;
        std::size_t walls = 0;
        std::size_t steps = 0;
        float top = 0.0f;
        std::vector<float> stepTops;
        const DemoTool::MazeChipPart* highest = nullptr;
        for (const DemoTool::MazeChipPart& part : parts) {
            EXPECT_EQ(part.node.substr(0, 2), part.wall ? "CK" : "CA") << part.node;
            walls += part.wall ? 1 : 0;
            if (part.node.starts_with("CA_step")) {
                ++steps;
                const float partTop = part.centre[1] + part.half[1];
                stepTops.push_back(partTop);
                if (partTop > top) {
                    top = partTop;
                    highest = &part;
                }
            } else if (!part.wall) {
                ++floors;
                EXPECT_FLOAT_EQ(part.centre[1] + part.half[1], 0.0f) << "a floor's top is the cell's height";
            }
        }
        EXPECT_EQ(floors, c.floors);
        EXPECT_EQ(walls, c.walls);
        EXPECT_EQ(steps, c.steps);
        EXPECT_FLOAT_EQ(top, c.top);
        // The field sweeps a walking figure above the lowest quarter of its
        // height: the party's 1.6 walks up rises of 0.4 at most.
        std::sort(stepTops.begin(), stepTops.end());
        float below = 0.0f;
        for (const float stepTop : stepTops) {
            EXPECT_LE(stepTop - below, DemoTool::kDemoPlayer.height / 4.0f) << "a step too high to walk up";
            below = stepTop;
        }
        if (c.shape < 8) {
            // One cell: each wall against a shut side, the top step
            // against the side one level up.
            for (const DemoTool::MazeChipPart& part : parts) {
                if (part.wall) {
                    EXPECT_EQ(chipWallSide(part, 0.0f, 0.0f) & static_cast<std::uint32_t>(chip.open), 0u) << part.node;
                }
            }
            if (highest != nullptr) {
                EXPECT_NE(chipWallSide(*highest, 0.0f, 0.0f) & static_cast<std::uint32_t>(chip.sidesA), 0u);
            }
        }
    }
    for (int shape = 0; shape < DemoTool::kDemoMazeChipShapes; ++shape) {
        EXPECT_FALSE(DemoTool::mazeChipParts(shape).empty()) << shape;
    }
}

// The ground a walker finds at a point of a one-cell chip: the highest top
// of the floors and steps under it (-1 over nothing); whether a wall stands
// there.
float chipGroundAt(const std::vector<DemoTool::MazeChipPart>& parts, float x, float z) {
    float ground = -1.0f;
    for (const DemoTool::MazeChipPart& part : parts) {
        if (!part.wall && std::abs(x - part.centre[0]) <= part.half[0] && std::abs(z - part.centre[2]) <= part.half[2]) {
            ground = std::max(ground, part.centre[1] + part.half[1]);
        }
    }
    return ground;
}
bool chipWallAt(const std::vector<DemoTool::MazeChipPart>& parts, float x, float z) {
    for (const DemoTool::MazeChipPart& part : parts) {
        if (part.wall && std::abs(x - part.centre[0]) <= part.half[0] && std::abs(z - part.centre[2]) <= part.half[2]) {
            return true;
        }
    }
    return false;
}

// The level junctions, walked along each open side's edge (just inside the
// cell): a side a level up meets the landing at that level across half the
// cell or more, and where the edge is lower a wall keeps the walker from the
// void under that side's neighbour; the side on the cell's own level starts
// at the first step.
TEST(DemoMazeChips, EveryOpenSideOfALevelJunctionIsWalkableAtItsLevel) {
    for (int shape = 22; shape <= 26; ++shape) {
        SCOPED_TRACE(shape);
        MazeChip chip;
        for (std::int32_t kind = 0; kind < MazeChip::kKindCount && chip.group != shape; ++kind) {
            chip.setShape(kind);
        }
        ASSERT_NE(chip.flags & MazeChipFlag::LevelJunction, 0u);
        const std::vector<DemoTool::MazeChipPart> parts = DemoTool::mazeChipParts(shape);
        for (const std::uint32_t side : {MazeSide::Left, MazeSide::Down, MazeSide::Right, MazeSide::Up}) {
            if ((static_cast<std::uint32_t>(chip.open) & side) == 0) {
                continue;
            }
            const bool upper = (static_cast<std::uint32_t>(chip.sidesA) & side) != 0;
            const float dx = static_cast<float>(MazeSide::rowStep(side));
            const float dz = static_cast<float>(MazeSide::columnStep(side));
            float atLevel = 0.0f;
            for (float across = -11.75f; across <= 11.75f; across += 0.5f) {
                const float x = dx * 11.75f + (dx == 0.0f ? across : 0.0f);
                const float z = dz * 11.75f + (dz == 0.0f ? across : 0.0f);
                const float ground = chipGroundAt(parts, x, z);
                if (upper ? ground == 4.0f : ground >= 0.0f && ground <= 0.25f) {
                    atLevel += 0.5f;
                } else if (upper) {
                    EXPECT_TRUE(chipWallAt(parts, x, z)) << "side " << side << " opens at " << ground << " at " << across;
                }
            }
            EXPECT_GE(atLevel, 12.0f) << "side " << side << (upper ? " a level up" : " on the cell's level");
        }
    }
}

TEST_F(DemoDungeon, TheGateTheLandingAndTheDungeonScriptHoldWhatTheRoadCalls) {
    const struct {
        const char* map;
        std::vector<const char*> entries;
        std::vector<const char*> lookPoints;
        std::vector<const char*> functions;
    } maps[] = {
        {DemoTool::kDemoDungeonGate,
         {"DefaultEntry", "EN_from_demo01", DemoTool::kDemoGateLift, DemoTool::kDemoLandingExit},
         {DemoTool::kDemoGateLookPoint, DemoTool::kDemoInfRfLookPoint},
         {DemoTool::kDemoGateLookPoint, DemoTool::kDemoGateLift, DemoTool::kDemoLandingExit, "EV_ElvExitCome",
          "EV_ElvEntrCome", DemoTool::kDemoInfRfLookPoint, "FC_InfRF_Charactor", "FC_InfRF_Tree", "FC_InfRF_Game",
          "FC_InfRF_Murnix"}},
        {DemoTool::kDemoDungeonLanding,
         {"DefaultEntry", DemoTool::kDemoLandingExit},
         {},
         {DemoTool::kDemoLandingExit, "EV_ElvExitCome", "EV_ElvEntrCome"}},
    };
    for (const auto& m : maps) {
        SCOPED_TRACE(m.map);
        FieldMap field(0, nullptr);
        ASSERT_TRUE(field.readDescription(path(std::string(DemoTool::kDemoMapFolder) + m.map + ".ops").c_str(), nullptr,
                                          0, false));
        ASSERT_EQ(field.getEntryBoxes().count(), m.entries.size());
        for (std::size_t n = 0; n < m.entries.size(); ++n) {
            EXPECT_STREQ(field.getEntryBoxes()[n]->name, m.entries[n]);
        }
        EXPECT_EQ(field.getEntryBoxes()[m.entries.size() - 1]->kind, EntryBox::kEvent) << "the way on is an event";
        // The field tests only the boxes that are switched on.
        for (const EntryBox* box : field.getEntryBoxes()) {
            if (box->kind == EntryBox::kEvent) {
                EXPECT_NE(box->flags & EntryBox::kEnabled, 0u) << box->name;
            }
        }
        ASSERT_EQ(field.getLookPoints().count(), m.lookPoints.size());
        for (std::size_t n = 0; n < m.lookPoints.size(); ++n) {
            EXPECT_STREQ(field.getLookPoints()[n]->name, m.lookPoints[n]);
        }
    }

    ASSERT_EQ(initFileSystem(), 0);
    const auto expectFunctions = [this](const std::string& file, std::int32_t id, const std::vector<const char*>& names) {
        ScriptScn script;
        script.reset();
        ASSERT_NE(Script::Load(&script, path(file).c_str(), id, true), nullptr) << file;
        for (const char* name : names) {
            EXPECT_NE(script.findFunction(name), nullptr) << file << " " << name;
        }
        script.unload();
    };
    for (const auto& m : maps) {
        expectFunctions(std::string(DemoTool::kDemoMapScriptFolder) + m.map + ".dat", 2, m.functions);
    }
    expectFunctions(DemoTool::kDemoDungeonScript, 6,
                    {"PreInit", "Init", "Reinit", "FC_updateInfinity", "EV_ElvExit", "EV_ElvEntr", "EV_ElvExitCome",
                     "EV_ElvEntrCome", "EV_switch00", "FC_dropItem_inf"});
    expectFunctions(DemoTool::kDemoSystemScript, 3, {"FC_InfPlayerSetting", "FC_SetCampJoin", "FC_SetMiniGameFlags"});
    expectFunctions(std::string(DemoTool::kDemoMapScriptFolder) + DemoTool::kDemoFieldMap + ".dat", 2,
                    {DemoTool::kDemoDungeonLookPoint});
    termFileSystem();
}

}  // namespace
