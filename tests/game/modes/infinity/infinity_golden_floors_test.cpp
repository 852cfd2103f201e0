// Golden floors: runs created from fixed reset counts and settings, each
// named floor's map text and its object list compared with the files in
// tests/data/maze (KORVANE_UPDATE_GOLDEN=1 writes them instead); a second
// creation in the same process and a replay from the run record give the
// same bytes.
#include <gtest/gtest.h>

#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <sstream>
#include <string>

#include "game/modes/infinity/maze_maker.h"
#include "game/tables/maze_make_data_table.h"
#include "tests/game/modes/infinity/infinity_fixture.h"

namespace {

using InfinityTest::InfinityFixture;

struct GoldenRow {
    const char* name;
    std::int32_t resetCount;
    std::int32_t layer;
    std::int32_t floor;
    bool eightLayers;
    // Run flags 29296-29298 set.
    bool runFlags;
    bool crystalFlag;
    bool arrivedByLift;
    // Flag 29258: the writer sets the player's start.
    bool playerStart;
};

const GoldenRow kRows[] = {
    {"half_first_floor", 5, 1, 0, false, false, false, true, true},
    {"shaft_floor", 5, 2, 2, false, false, false, false, false},
    {"second_half_floor", 9, 2, 6, false, true, false, false, true},
    {"last_layer_first_floor", 11, 7, 0, true, false, false, true, false},
    {"crystal_flag_off", 13, 1, 3, false, false, false, false, false},
    {"crystal_flag_on", 13, 1, 3, false, false, true, false, false},
};

std::string goldenPath(const std::string& file) {
    return std::string(KORVANE_SOURCE_DIR) + "/tests/data/maze/" + file;
}

std::string readFile(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    std::ostringstream text;
    text << in.rdbuf();
    return text.str();
}

// The first line where the two texts part, numbered from 1; 0 when equal.
std::string firstDifference(const std::string& expected, const std::string& actual) {
    std::istringstream a(expected);
    std::istringstream b(actual);
    std::string left;
    std::string right;
    for (std::uint32_t line = 1;; ++line) {
        const bool moreA = static_cast<bool>(std::getline(a, left));
        const bool moreB = static_cast<bool>(std::getline(b, right));
        if (!moreA && !moreB) {
            return "";
        }
        if (left != right || moreA != moreB) {
            return "line " + std::to_string(line) + ":\n  golden: " + (moreA ? left : "<end>") +
                   "\n  now:    " + (moreB ? right : "<end>");
        }
    }
}

std::uint64_t hashText(const std::string& text) {
    std::uint64_t hash = 0xcbf29ce484222325ull;
    for (const unsigned char c : text) {
        hash = (hash ^ c) * 0x100000001b3ull;
    }
    return hash;
}

class InfinityGoldenFloors : public InfinityFixture {
protected:
    void SetUp() override {
        InfinityFixture::SetUp();
        std::string source = InfinityTest::kInfinityTableSource;
        for (const int group : {11, 12, 13, 14, 27}) {
            source += "InfinityPosTbox i32 " + std::to_string(group) +
                      " i32 1 f32 3 f32 0 f32 1 f32 90 f32 -3 f32 0 f32 1 f32 90";
            for (int slot = 2; slot < 9; ++slot) {
                source += " f32 1000 f32 1000 f32 1000 f32 1000";
            }
            source += "\n";
        }
        source += "InfinityMons u32 0xFF03 u8 0 u16 0 u16 0 u8 0 u8 0 u16 5 s \"m_wolf\" u8 1 s \"\" u8 0 s \"\" u8 0 "
                  "s \"\" u8 0 s \"\" u8 0 s \"\" u8 0 s \"\" u8 0 s \"\" u8 0\n";
        loadTable(source);
        // Layer 2's first half has its shafts; every layer names colour set 1
        // and the point light of setting 40.
        table().layers[2].params[3] = 0x10;
        for (std::uint32_t l = 0; l < table().layers.count(); ++l) {
            table().layers[l].params[1] = 1;
            table().layers[l].params[2] = 1;
            (void)table().assets[0][l][40].assign("pt_torch");
            (void)table().assets[1][l][40].assign("pt_torch");
        }
    }
    Infinity::MazeMakeDataTable& table() { return *run().table; }

    void settle(const GoldenRow& row) {
        enter("i0101", true);
        const std::uint16_t flags[] = {29435, 29296, 29297, 29298, 29258};
        for (const std::uint16_t flag : flags) {
            m_app.resetFlag(flag);
        }
        if (row.eightLayers) {
            m_app.setFlag(29435);
        }
        if (row.runFlags) {
            m_app.setFlag(29296);
            m_app.setFlag(29297);
            m_app.setFlag(29298);
        }
        if (row.playerStart) {
            m_app.setFlag(29258);
        }
        run().layer = static_cast<std::int8_t>(row.layer);
        run().half = row.floor >= 5 ? 1 : 0;
        run().floor = static_cast<std::int8_t>(row.floor);
        const auto crystal = static_cast<std::uint16_t>(37616 + 2 * row.layer + run().half);
        row.crystalFlag ? m_app.setFlag(crystal) : m_app.resetFlag(crystal);
    }
    void create(const GoldenRow& row) {
        run().runRecord.clear();
        run().runRecord.resetCount = row.resetCount;
        maker().createMaze();
    }
    std::string text(const GoldenRow& row) {
        std::uint64_t length = 0;
        const char* written = maker().writeFloorOps(row.arrivedByLift, row.layer, row.floor, &length);
        return std::string(written, length);
    }
    // What the field will place: boxes, monsters, objects, lights, the
    // switch and stopper cells, the player's start.
    std::string objects(const GoldenRow& row) {
        const MazeFloor& f = maker().layers[row.layer].floors[row.floor];
        char line[256];
        std::string out;
        const auto add = [&](const char* format, auto... values) {
            std::snprintf(line, sizeof line, format, values...);
            out += line;
        };
        add("floor %d-%d %ux%u\n", row.layer, row.floor, f.rows, f.columns);
        for (const MazeTboxPlacement& box : f.treasures) {
            const auto id = static_cast<std::uint16_t>(box.boxId);
            add("treasure %u kind %u item %u name %s pos %.3f %.3f %.3f\n", id, maker().boxes[id].kind,
                maker().boxItems[id], box.name.text(), box.x, box.y, box.z);
        }
        for (const MazeMonsterPlacement& m : f.monsters) {
            add("monster group %u entry %u class %d pos %.3f %.3f %.3f\n", m.group, m.entry, m.sizeClass, m.x, m.y,
                m.z);
        }
        for (const MazeObjectPlacement& o : f.objects) {
            add("object %s pos %.3f %.3f %.3f\n", o.name.text(), o.x, o.y, o.z);
        }
        for (const MazePointLight& l : f.pointLights) {
            add("light pos %.3f %.3f %.3f range %.3f\n", l.x, l.y, l.z, l.range);
        }
        for (const MazeCell& cell : f.cells) {
            if ((cell.attributes & MazeCellFlag::SwitchCell) != 0) {
                add("switch cell %u,%u\n", cell.row, cell.column);
            }
            if ((cell.extraFlags & MazeCellFlag::Stopper) != 0) {
                add("stopper cell %u,%u\n", cell.row, cell.column);
            }
        }
        if (maker().playerStart.set) {
            add("start %.3f %.3f %.3f yaw %.3f\n", maker().playerStart.position[0], maker().playerStart.position[1],
                maker().playerStart.position[2], maker().playerStart.rotation[1]);
        }
        return out;
    }
};

TEST_F(InfinityGoldenFloors, FloorsMatchTheirGoldensAndComeBackTheSame) {
    const bool update = std::getenv("KORVANE_UPDATE_GOLDEN") != nullptr;
    std::string hashes;
    for (const GoldenRow& row : kRows) {
        SCOPED_TRACE(row.name);
        settle(row);
        create(row);
        const std::string floorText = text(row);
        const std::string objectList = objects(row);
        ASSERT_GT(floorText.size(), 0u);
        // Created again in the same process, and replayed from the record.
        create(row);
        EXPECT_EQ(text(row), floorText);
        run().runRecord.startPending = 1;
        maker().createMaze();
        run().runRecord.startPending = 0;
        EXPECT_EQ(text(row), floorText) << "the replay wrote another text";

        char hash[32];
        std::snprintf(hash, sizeof hash, "%016llx", static_cast<unsigned long long>(hashText(floorText)));
        hashes += std::string(row.name) + " " + hash + "\n";
        const std::string ops = std::string(row.name) + ".ops";
        const std::string list = std::string(row.name) + ".txt";
        if (update) {
            std::ofstream(goldenPath(ops), std::ios::binary) << floorText;
            std::ofstream(goldenPath(list), std::ios::binary) << objectList;
            continue;
        }
        EXPECT_EQ(firstDifference(readFile(goldenPath(ops)), floorText), "") << ops;
        EXPECT_EQ(firstDifference(readFile(goldenPath(list)), objectList), "") << list;
    }
    if (update) {
        std::ofstream(goldenPath("hashes.txt"), std::ios::binary) << hashes;
    } else {
        EXPECT_EQ(firstDifference(readFile(goldenPath("hashes.txt")), hashes), "") << "hashes.txt";
    }
}

}  // namespace
