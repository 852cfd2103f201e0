// The run's creation on the test table: the seed of a new run, four or
// eight layers, the same run from the same seed, a replay from the run
// record that draws no contents but floor 4's, and the halves a layer row
// leaves empty.
#include <gtest/gtest.h>

#include <string>

#include "game/modes/infinity/maze_maker.h"
#include "tests/game/modes/infinity/infinity_fixture.h"

namespace {

using InfinityTest::InfinityFixture;

class InfinityMazeCreation : public InfinityFixture {
protected:
    void SetUp() override {
        InfinityFixture::SetUp();
        // Room pieces for the box rooms and monsters on every layer.
        std::string source = InfinityTest::kInfinityTableSource;
        source += "InfinityMons u32 0xFF03 u8 0 u16 0 u16 0 u8 0 u8 0 u16 5 s \"wolf\" u8 1 s \"\" u8 0 s \"\" u8 0 "
                  "s \"\" u8 0 s \"\" u8 0 s \"\" u8 0 s \"\" u8 0 s \"\" u8 0\n";
        // One and two box points for the box rooms (shapes 11-14) and the
        // alcoves (27).
        for (const int group : {11, 12, 13, 14, 27}) {
            source += "InfinityPosTbox i32 " + std::to_string(group) +
                      " i32 1 f32 3 f32 0 f32 1 f32 90 f32 -3 f32 0 f32 1 f32 90";
            for (int slot = 2; slot < 9; ++slot) {
                source += " f32 1000 f32 1000 f32 1000 f32 1000";
            }
            source += "\n";
        }
        loadTable(source);
        enter("d8000", true);
    }
    // Every floor of the built layers as text: sizes, chips, boxes (with
    // their items) and monsters.
    std::string fingerprint() {
        std::string out;
        for (std::uint32_t l = 0; l < MazeMaker::kLayerCount; ++l) {
            for (const MazeFloor& f : maker().layers[l].floors) {
                out += std::to_string(f.rows) + "x" + std::to_string(f.columns) + ":";
                for (const MazeCell& cell : f.cells) {
                    out += std::to_string(cell.chip != nullptr ? cell.chip->kind : -1) + ",";
                }
                for (const MazeTboxPlacement& box : f.treasures) {
                    const auto id = static_cast<std::uint16_t>(box.boxId);
                    out += " b" + std::to_string(id) + "@" + std::to_string(box.x) + "/" + std::to_string(box.z) + "=" +
                           std::to_string(maker().boxItems[id]);
                }
                for (const MazeMonsterPlacement& m : f.monsters) {
                    out += " m" + std::to_string(m.group) + "." + std::to_string(m.entry);
                }
                out += "\n";
            }
        }
        return out;
    }
    void newRun(std::int32_t resets) {
        run().runRecord.clear();
        run().runRecord.resetCount = resets;
        maker().createMaze();
    }
};

TEST_F(InfinityMazeCreation, NewRunSeedFromTheResetCountOrTheTime) {
    const struct {
        std::int32_t resets;
        std::uint32_t seed;
    } cases[] = {{5, 3u}, {2, 0u}, {-1, 0xFFFFFFFDu}};
    for (const auto& c : cases) {
        run().runRecord.resetCount = c.resets;
        EXPECT_EQ(maker().newRunSeed(), c.seed) << c.resets;
    }
    for (const std::int32_t resets : {0, 1}) {
        run().runRecord.resetCount = resets;
        for (int n = 0; n < 20; ++n) {
            EXPECT_NE(maker().newRunSeed(), 0u);
        }
    }
}

TEST_F(InfinityMazeCreation, FourLayersOrEightWithTheFlag) {
    for (const bool eight : {false, true}) {
        eight ? m_app.setFlag(29435) : m_app.resetFlag(29435);
        newRun(5);
        for (std::uint32_t l = 0; l < MazeMaker::kLayerCount; ++l) {
            const bool built = l < (eight ? 8u : 4u);
            EXPECT_EQ(run().runRecord.layerSeed[l] != 0, built) << l;
            EXPECT_EQ(maker().layers[l].floors[0].initialized != 0, built) << l;
        }
        // Layer 0's row has three floors in its first half and none in the
        // second; every built floor is recorded.
        const MazeLayer& first = maker().layers[0];
        for (std::uint32_t n = 0; n < 10; ++n) {
            EXPECT_EQ(run().runRecord.floorSeed[n] != 0, n < 3) << n;
            EXPECT_EQ(first.floors[n].built != 0, n < 3) << n;
        }
        EXPECT_TRUE(m_log.contains(2, "Create Maze Tbox\n"));
        EXPECT_TRUE(m_log.contains(2, "Maze Create Finish\n"));
        EXPECT_TRUE(m_app.checkFlag(29257));
    }
}

TEST_F(InfinityMazeCreation, NewLotteriesEmptyTheDungeonsBargainRecordsOnce) {
    // Slots 0-2 and 6-15 are the lottery records; 3-5 belong to the shops.
    const auto fillSlots = [this] {
        for (std::uint32_t slot = 0; slot < 16; ++slot) {
            m_app.fillBargainSlot(slot, static_cast<std::uint16_t>(100 + slot), 0, 0);
        }
    };
    fillSlots();
    m_app.resetFlag(29257);
    newRun(5);
    for (std::uint32_t slot = 0; slot < 16; ++slot) {
        const bool lottery = slot < 3 || slot >= 6;
        EXPECT_EQ(m_app.getBargainSlot(slot), lottery ? 9999 : 100 + slot) << slot;
    }
    // Seeded lotteries are left as they stand at the next creation.
    fillSlots();
    newRun(5);
    EXPECT_EQ(m_app.getBargainSlot(0), 100);
    EXPECT_EQ(m_app.getBargainSlot(9), 109);
}

TEST_F(InfinityMazeCreation, TheSameSeedGivesTheSameRunAndAReplayRebuildsIt) {
    newRun(9);
    const std::string first = fingerprint();
    ASSERT_GT(maker().boxes.count(), 0u);
    newRun(9);
    EXPECT_EQ(fingerprint(), first);

    // A replay: no seed drawn, no contents but floor 4's.
    const std::uint32_t seeds[8] = {run().runRecord.layerSeed[0], run().runRecord.layerSeed[1],
                                    run().runRecord.layerSeed[2], run().runRecord.layerSeed[3]};
    m_log.clear();
    run().runRecord.startPending = 1;
    run().runRecord.resetCount = 0;
    maker().createMaze();
    EXPECT_EQ(maker().replay, 1);
    EXPECT_EQ(fingerprint(), first);
    for (std::uint32_t l = 0; l < 4; ++l) {
        EXPECT_EQ(run().runRecord.layerSeed[l], seeds[l]);
    }
    EXPECT_FALSE(m_log.contains(2, "Create Maze Tbox\n"));
    EXPECT_TRUE(m_log.contains(2, "Maze Create Finish\n"));
}

TEST_F(InfinityMazeCreation, EveryBoxIsOnItsFloorWithAnItemAndFloorsKeepTheirLimits) {
    newRun(14);
    std::uint32_t boxes = 0;
    for (std::uint32_t l = 0; l < 4; ++l) {
        for (const MazeFloor& f : maker().layers[l].floors) {
            EXPECT_LE(f.treasures.count(), 16u);
            EXPECT_LE(f.monsters.count(), 32u);
            for (const MazeTboxPlacement& box : f.treasures) {
                const TboxRecord& record = maker().boxes[static_cast<std::uint16_t>(box.boxId)];
                EXPECT_EQ(record.layerIndex, l);
                EXPECT_EQ(record.floorIndex, f.floorIndex);
                EXPECT_NE(record.itemSlot, nullptr);
                ++boxes;
            }
        }
    }
    EXPECT_EQ(boxes, maker().boxes.count());
}

}  // namespace
