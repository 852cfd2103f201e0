// A layer of the dungeon's table through every pass on the run state: the
// same seed gives the same floors, every floor passes the floor checks and
// the checks of the passes, the switches set their start flags, and a
// replayed layer places the same switches and leaves the flags alone.
#include <gtest/gtest.h>

#include <tuple>
#include <vector>

#include "tests/game/modes/infinity/infinity_fixture.h"
#include "tests/game/modes/infinity/maze_checks.h"
#include "tests/game/modes/infinity/maze_half.h"

namespace {

using InfinityTest::InfinityFixture;

constexpr std::int32_t kLayer = 1;
constexpr std::uint32_t kFirstSwitchFlag = 29536;

struct SwitchAt {
    std::int32_t floor;
    std::uint8_t row;
    std::uint8_t column;
    std::uint8_t level;
    bool operator==(const SwitchAt&) const = default;
};

class LayerPasses : public InfinityFixture {
protected:
    std::vector<SwitchAt> switches() {
        std::vector<SwitchAt> found;
        for (std::int32_t n = 0; n < 10; ++n) {
            for (const MazeCell& cell : maker().layers[kLayer].floors[n].cells) {
                if (cell.chip != nullptr && cell.chip->kind == MazeChipKind::Switch) {
                    found.push_back({n, cell.row, cell.column, cell.bridgeLevel});
                }
            }
        }
        return found;
    }
    std::uint16_t flagOf(std::int32_t floor, std::uint32_t k) {
        return static_cast<std::uint16_t>(kFirstSwitchFlag + 40 * kLayer + 4 * floor + k);
    }
    std::vector<std::uint64_t> build(std::uint32_t seed) {
        RandMgr stream;
        stream.seed(seed);
        MazeTest::buildLayer(maker(), kLayer, stream);
        std::vector<std::uint64_t> prints;
        for (std::int32_t n = 0; n < 10; ++n) {
            prints.push_back(MazeChecks::fingerprintPasses(maker().layers[kLayer].floors[n]));
        }
        return prints;
    }
};

TEST_F(LayerPasses, TheFixtureLayerBuildsAlikeAndItsSwitchesSetTheirFlagsOnce) {
    loadTable();
    maker().replay = 0;
    const std::vector<std::uint64_t> first = build(0xC0FFEE);
    const std::vector<SwitchAt> placed = switches();
    ASSERT_FALSE(placed.empty());
    for (std::int32_t n = 0; n < 10; ++n) {
        const MazeFloor& floor = maker().layers[kLayer].floors[n];
        EXPECT_EQ(MazeChecks::checkFloor(floor) + MazeChecks::checkPasses(floor), "")
            << "floor " << n << "\n"
            << MazeChecks::picture(floor);
    }
    for (std::int32_t n = 0; n < 10; ++n) {
        bool states[4] = {};
        for (const SwitchAt& at : placed) {
            if (at.floor == n) {
                // The first kind on, off, on, off; the second on, on, off, off.
                const bool first = at.level == 1;
                states[0] = true;
                states[1] = !first;
                states[2] = first;
                states[3] = false;
            }
        }
        for (std::uint32_t k = 0; k < 4; ++k) {
            EXPECT_EQ(m_app.checkFlag(flagOf(n, k)), states[k]) << "floor " << n << " flag " << k;
        }
    }
    EXPECT_EQ(build(0xC0FFEE), first) << "a new build from the same seed";

    // The run rebuilt from its record: the same floors and switches, and
    // the flags as the player left them.
    for (std::int32_t n = 0; n < 10; ++n) {
        for (std::uint32_t k = 0; k < 4; ++k) {
            m_app.resetFlag(flagOf(n, k));
        }
    }
    m_app.setFlag(flagOf(placed[0].floor, 3));
    maker().replay = 1;
    EXPECT_EQ(build(0xC0FFEE), first);
    EXPECT_EQ(switches(), placed);
    for (std::int32_t n = 0; n < 10; ++n) {
        for (std::uint32_t k = 0; k < 4; ++k) {
            EXPECT_EQ(m_app.checkFlag(flagOf(n, k)), n == placed[0].floor && k == 3) << n << " " << k;
        }
    }
}

TEST_F(LayerPasses, SwitchFlagsOutsideTheRunsBlocksAreRefused) {
    loadTable();
    infinity().setBridgeFlag(7, 9, 3, true);
    EXPECT_TRUE(m_app.checkFlag(static_cast<std::uint16_t>(kFirstSwitchFlag + 40 * 7 + 4 * 9 + 3)));
    // The next block (break-object flags from 29856) is never touched.
    for (const auto& [layer, floor, k] : {std::tuple{8, 0, 0}, {7, 10, 0}, {7, 9, 4}, {-1, 0, 0}}) {
        infinity().setBridgeFlag(layer, floor, static_cast<std::uint32_t>(k), true);
    }
    EXPECT_FALSE(m_app.checkFlag(29856));
    EXPECT_FALSE(m_app.checkFlag(29857));
}

TEST_F(LayerPasses, TheRunsBonusFlagUpgradesTheSpecialRoomsFirstBoxAndTheStopper) {
    loadTable();
    // Box points for the one-box rooms, and defines that always upgrade.
    InfinityPosData row;
    row.key = 11;
    row.weight = 1;
    for (std::uint32_t slot = 0; slot < InfinityPosData::kPositions; ++slot) {
        row.x[slot] = row.y[slot] = row.z[slot] = row.w[slot] = slot == 0 ? 0.0f : 1000.0f;
    }
    row.used = true;
    (void)run().table->posTbox.pushBack(row);
    for (const std::int32_t key : {147, 148}) {
        InfinityDefineData define;
        define.key = key;
        define.value = 100.0f;
        define.used = true;
        (void)run().table->defines.pushBack(define);
    }
    maker().buildChips(run().table, &infinity());
    for (const bool bonus : {false, true}) {
        SCOPED_TRACE(bonus);
        run().startFlagSnapshot[2] = bonus ? 1 : 0;
        maker().boxes.reset();
        MazeFloor floor;
        floor.initGrid(&maker(), 2, 1, 3, 5, false);
        for (const std::int32_t column : {0, 2, 4}) {
            floor.cellAt(0, column)->setChip(&maker().chips[52], true);
        }
        for (MazeCell& cell : floor.cells) {
            for (float& weight : cell.weights) {
                weight = 1.0f;
            }
        }
        // (0, 2) is the special room; (0, 4) the stopper.
        floor.cellAt(0, 2)->weights[6] = 3.0f;
        floor.markOccupied(floor.cellAt(0, 0));
        floor.counters[MazeFloor::wantStopper] = 1;
        floor.counters[MazeFloor::wantSwitch] = 1;
        floor.cellAt(1, 1)->setChip(&maker().chips[64], true);
        RandMgr stream;
        stream.seed(3);
        floor.placeSwitch(&stream);
        ASSERT_EQ(floor.switchState, 2);
        floor.placeBoxRooms(&stream);
        ASSERT_GE(floor.treasures.count(), 2u);
        const auto kindOf = [this](const MazeTboxPlacement& box) {
            return maker().boxes[static_cast<std::uint32_t>(box.boxId)].kind;
        };
        // The stopper's box first; an upgraded stopper leaves the special
        // room's first box as it is.
        EXPECT_EQ(floor.treasures[0].cell, floor.cellAt(0, 4));
        EXPECT_EQ(kindOf(floor.treasures[0]), bonus ? 3 : 1);
        EXPECT_EQ(floor.treasures[1].cell, floor.cellAt(0, 2));
        EXPECT_EQ(kindOf(floor.treasures[1]), 1);
        EXPECT_EQ((floor.cellAt(0, 4)->attributes & MazeCellFlag::TboxKind3) != 0, bonus);
    }
    // Without the stopper the bonus room's first box is the upgraded one.
    run().startFlagSnapshot[2] = 1;
    maker().boxes.reset();
    MazeFloor floor;
    floor.initGrid(&maker(), 2, 1, 3, 5, false);
    for (const std::int32_t column : {0, 2, 4}) {
        floor.cellAt(0, column)->setChip(&maker().chips[52], true);
    }
    for (MazeCell& cell : floor.cells) {
        for (float& weight : cell.weights) {
            weight = 1.0f;
        }
    }
    floor.cellAt(0, 2)->weights[6] = 3.0f;
    RandMgr stream;
    stream.seed(3);
    floor.placeBoxRooms(&stream);
    ASSERT_EQ(floor.treasures.count(), 3u) << "a bonus room makes four, three rooms take them";
    EXPECT_EQ(floor.treasures[0].cell, floor.cellAt(0, 2));
    EXPECT_EQ(maker().boxes[static_cast<std::uint32_t>(floor.treasures[0].boxId)].kind, 3);
}

}  // namespace
