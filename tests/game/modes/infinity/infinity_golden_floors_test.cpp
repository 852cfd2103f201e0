// Golden floors of the demo's table: runs created from fixed reset counts
// and settings, each named floor's map text and its object list compared
// with the files in tests/data/maze (KORVANE_UPDATE_GOLDEN=1 writes them
// instead); a second creation in the same process and a replay from the run
// record give the same bytes, and so does a process whose worker pool runs
// one worker or eight.
#include <gtest/gtest.h>

#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <sstream>
#include <string>

#include "engine/core/worker_pool.h"
#include "game/modes/infinity/maze_maker.h"
#include "game/tables/maze_make_data_table.h"
#include "tests/engine/core/fresh_process.h"
#include "tests/game/modes/infinity/infinity_fixture.h"
#include "tools/demo/demo_infinity.h"

namespace {

using InfinityTest::InfinityFixture;

// One golden case. resetCount goes into the run record, layer and floor choose the floor that is
// looked at, and the booleans become game flags in settle(), except arrivedByLift.
struct GoldenRow {
    const char* name;
    std::int32_t resetCount;
    std::int32_t layer;
    std::int32_t floor;
    // Sets flag 29435 for the row.
    bool eightLayers;
    // Run flags 29296-29298 set.
    bool runFlags;
    // Sets the crystal flag of the row's own layer and half; settle() works out its number.
    bool crystalFlag;
    // Not a flag: text() hands it to writeFloorOps, so it reaches the written text and plays no
    // part in creating the maze.
    bool arrivedByLift;
    // Flag 29258: the writer sets the player's start.
    bool playerStart;
};

// A row's name is also the stem of its .ops and .txt files and the first word of its line in
// hashes.txt. Those lines follow the order of this array, so renaming, moving or adding a row
// means writing the goldens again. The two crystal rows must differ in crystalFlag alone, because
// their texts are compared with each other.
const GoldenRow kRows[] = {
    {"half_first_floor", 5, 1, 0, false, false, false, true, true},
    {"shaft_floor", 5, 2, 2, false, false, false, false, false},
    {"second_half_floor", 9, 2, 6, false, true, false, false, true},
    {"last_layer_first_floor", 11, 7, 0, true, false, false, true, false},
    // A floor whose sealed room holds a crystal, written without it when
    // its half's crystal flag is set.
    {"crystal_flag_off", 4, 1, 2, false, false, false, false, false},
    {"crystal_flag_on", 4, 1, 2, false, false, true, false, false},
    {"trap_floor", 2, 0, 1, false, false, false, false, false},
    {"monster_house_floor", 4, 2, 6, false, false, false, true, false},
    // The floors the demo's play session walks, of the run the dungeon's
    // entry fixes to reset count 5: the one the entry's warp reaches and the
    // one its exit lift rides to.
    {"demo_session_floor", 5, 0, 1, false, false, false, true, true},
    {"demo_session_second_floor", 5, 0, 2, false, false, false, true, true},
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

// 64-bit FNV-1a: each byte is XORed in before the multiplication, which wraps modulo 2^64. An
// empty text gives the starting value.
std::uint64_t hashText(const std::string& text) {
    std::uint64_t hash = 0xcbf29ce484222325ull;
    // Read as unsigned, so that bytes above 0x7f are not sign-extended where char is signed and
    // the hash is the same on every platform.
    for (const unsigned char c : text) {
        hash = (hash ^ c) * 0x100000001b3ull;
    }
    return hash;
}

std::string hashLine(const GoldenRow& row, const std::string& floorText) {
    char hash[32];
    // Zero padding keeps the hash at 16 digits, which fit the buffer with their terminator. The
    // cast matches %llx where std::uint64_t is another type.
    std::snprintf(hash, sizeof hash, "%016llx", static_cast<unsigned long long>(hashText(floorText)));
    return std::string(row.name) + " " + hash + "\n";
}

class InfinityGoldenFloors : public InfinityFixture {
protected:
    // The base fixture is set up first, then the demo's own table is loaded, so a change to that
    // table can change the goldens.
    void SetUp() override {
        InfinityFixture::SetUp();
        loadTable(DemoTool::infinityTableSource());
    }

    // Brings the game to the row's settings; call it before create(), which builds the maze under
    // them.
    void settle(const GoldenRow& row) {
        enter("i0101", true);
        // One test walks many rows on the same app, so flags set for an earlier row are cleared
        // before this row's are set.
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
        // Floors 0 to 4 are half 0 and floors 5 to 9 half 1; floor 6 of second_half_floor gives 1.
        run().half = row.floor >= 5 ? 1 : 0;
        run().floor = static_cast<std::int8_t>(row.floor);
        // Two flags for each layer, one per half: layer 1, floor 2 gives 37616 + 2 + 0 = 37618,
        // and layer 2, floor 6 gives 37616 + 4 + 1 = 37621.
        const auto crystal = static_cast<std::uint16_t>(37616 + 2 * row.layer + run().half);
        row.crystalFlag ? m_app.setFlag(crystal) : m_app.resetFlag(crystal);
    }
    // The record is cleared before the reset count goes in, so nothing an earlier creation
    // recorded carries over into this one.
    void create(const GoldenRow& row) {
        run().runRecord.clear();
        run().runRecord.resetCount = row.resetCount;
        maker().createMaze();
    }
    // Needs a maze from create(). The string is built from pointer and length, and as a copy it
    // can still be compared after later creations.
    std::string text(const GoldenRow& row) {
        std::uint64_t length = 0;
        const char* written = maker().writeFloorOps(row.arrivedByLift, row.layer, row.floor, &length);
        return std::string(written, length);
    }
    // What the field will place: boxes, monsters, objects, lights, the
    // switch and stopper cells, the player's start.
    std::string objects(const GoldenRow& row) {
        const MazeFloor& f = maker().layers[row.layer].floors[row.floor];
        // snprintf cuts a longer line at 255 characters and its newline would be lost, so a new
        // format has to stay below that.
        char line[256];
        std::string out;
        const auto add = [&](const char* format, auto... values) {
            std::snprintf(line, sizeof line, format, values...);
            out += line;
        };
        add("floor %d-%d %ux%u\n", row.layer, row.floor, f.rows, f.columns);
        for (const MazeTboxPlacement& box : f.treasures) {
            // The same id indexes both the box records and the items drawn for them.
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
        // The start belongs to the maker, not to the floor, and is set while the floor is written,
        // so text() has to run before objects().
        if (maker().playerStart.set) {
            add("start %.3f %.3f %.3f yaw %.3f\n", maker().playerStart.position[0], maker().playerStart.position[1],
                maker().playerStart.position[2], maker().playerStart.rotation[1]);
        }
        return out;
    }
};

TEST_F(InfinityGoldenFloors, FloorsMatchTheirGoldensAndComeBackTheSame) {
    // Being set is what counts: even an empty value or 0 turns on writing.
    const bool update = std::getenv("KORVANE_UPDATE_GOLDEN") != nullptr;
    std::string hashes;
    for (const GoldenRow& row : kRows) {
        SCOPED_TRACE(row.name);
        settle(row);
        create(row);
        const std::string floorText = text(row);
        const std::string objectList = objects(row);
        // An empty text would compare equal to a missing golden, so the test stops here.
        ASSERT_GT(floorText.size(), 0u);
        // Created again in the same process, and replayed from the record.
        create(row);
        EXPECT_EQ(text(row), floorText);
        // Unlike create(), this keeps the record as the last creation left it, because the replay
        // is built from it.
        run().runRecord.startPending = 1;
        maker().createMaze();
        run().runRecord.startPending = 0;
        EXPECT_EQ(text(row), floorText) << "the replay wrote another text";

        hashes += hashLine(row, floorText);
        const std::string ops = std::string(row.name) + ".ops";
        const std::string list = std::string(row.name) + ".txt";
        // The repeat and replay checks above run in this mode too; only the comparisons with the
        // files are skipped.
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

// The rows that must show what they are named after.
TEST_F(InfinityGoldenFloors, TheTrapHouseAndCrystalRowsHoldWhatTheyAreNamedAfter) {
    std::string crystalTexts[2];
    for (const GoldenRow& row : kRows) {
        const std::string name = row.name;
        if (name == "crystal_flag_off" || name == "crystal_flag_on") {
            settle(row);
            create(row);
            // Holds for both crystal rows: the floor keeps its object with the flag set, and only
            // the written text leaves it out.
            EXPECT_NE(maker().layers[row.layer].floors[row.floor].objects.count(), 0u) << "a crystal in its room";
            crystalTexts[row.crystalFlag ? 1 : 0] = text(row);
            continue;
        }
        if (name != "trap_floor" && name != "monster_house_floor") {
            continue;
        }
        SCOPED_TRACE(row.name);
        settle(row);
        create(row);
        const std::string floorText = text(row);
        if (name == "trap_floor") {
            EXPECT_NE(floorText.find("TRAP_"), std::string::npos);
            continue;
        }
        bool house = false;
        for (const MazeCell& cell : maker().layers[row.layer].floors[row.floor].cells) {
            // A cell may have no chip, so the pointer is tested before the group.
            house = house || (cell.chip != nullptr && cell.chip->group == 19);
        }
        EXPECT_TRUE(house) << "a chip of the monster-house group";
    }
    EXPECT_NE(crystalTexts[0], crystalTexts[1]) << "the crystal flag leaves the crystal out";
    EXPECT_GT(crystalTexts[0].size(), crystalTexts[1].size());
}

class InfinityGoldenWorkers : public InfinityGoldenFloors, public ::testing::WithParamInterface<std::uint32_t> {};

// The pool the engine's parallel work goes to, with one worker or eight,
// leaves every golden floor as it is.
TEST_P(InfinityGoldenWorkers, EveryWorkerCountWritesTheGoldenFloors) {
    const std::uint32_t workers = GetParam();
    ZizuzTest::expectInFreshProcess([this, workers](ZizuzTest::FreshProcessChecks& checks) {
        // The count is set before the default pool is fetched and initialized, and the mazes are
        // created only after that.
        Zizuz::PThreadPool::setWorkerCount(workers);
        Zizuz::PThreadPool* pool = Zizuz::PThreadPool::getDefault();
        checks.expect(pool != nullptr && pool->initialize() == Zizuz::ZE_RESULT_NO_ERROR, "the pool started");
        std::string hashes;
        // Only the texts are compared here, through their hashes; the object lists are not. Line n
        // of a reported difference is the nth row of kRows.
        for (const GoldenRow& row : kRows) {
            settle(row);
            create(row);
            hashes += hashLine(row, text(row));
        }
        const std::string difference = firstDifference(readFile(goldenPath("hashes.txt")), hashes);
        checks.expect(difference.empty(), ("hashes.txt " + difference).c_str());
        if (pool != nullptr) {
            pool->terminate();
        }
    });
}

INSTANTIATE_TEST_SUITE_P(Workers, InfinityGoldenWorkers, ::testing::Values(1u, 8u));

}  // namespace
