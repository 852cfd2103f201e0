// The run block of the save image: the run state written field by field
// at its offsets and read back (seeds, never states), the bytes of a
// hand-written block, a block of zeros, the repairs of a block a player
// edited, the maze reset through the block and a save through the
// application keeping it.
#include <gtest/gtest.h>

#include <cmath>
#include <cstring>
#include <limits>
#include <vector>

#include "game/app/save/save_image_bytes.h"
#include "game/app/save/save_image_layout.h"
#include "game/field/field_map.h"
#include "game/modes/infinity/infinity_run_block.h"
#include "tests/game/modes/infinity/infinity_fixture.h"

namespace {

using InfinityTest::InfinityFixture;
using Block = std::vector<std::uint8_t>;
namespace RB = InfinityRunBlock;

// Checks that a run survives being written to its save block and read back, and that restoring
// repairs values the mode could not use. The fixture fills the shared run and maze maker with
// distinct values, writes them to a byte block, restores a block and compares fields or bytes.
// Some blocks come from a filled run, others are zeros with chosen bytes set, so the layout is
// pinned apart from the writer. A derived fixture adds a field scene for resetting the maze and
// saving through the application. Whether the mode is on must be settled before a restore, because
// it decides if a dungeon start is left pending.
class RunBlock : public InfinityFixture {
protected:
    // Over bytes of fill, which the block's gap keeps.
    Block write(std::uint8_t fill = 0xEE) {
        // The block starts full of the fill byte, so a byte that still holds it shows where the
        // writer left the block alone. Callers comparing with a block whose gap is zero must pass
        // 0 instead.
        Block block(RB::kSize, fill);
        infinity().writeRunBlock(block.data());
        return block;
    }
    // A run with a value of its own in every saved field.
    void fillRun() {
        // The values stay inside what a restore accepts (box states up to 3, character ids up to
        // 63, a fade between 0 and 1, a position that exists). Otherwise the repairs would change
        // them and the round trip would no longer give equal blocks.
        InfinityRun& r = run();
        for (std::uint32_t n = 0; n < 8; ++n) {
            r.runRecord.layerSeed[n] = 100 + n;
            r.layerDrawOffsets[n] = 200 + n;
            r.startFlagSnapshot[n] = n % 2;
            r.hillBonusA[n] = static_cast<std::uint8_t>(n);
            r.hillBonusB[n] = static_cast<std::uint8_t>(7 - n);
            for (std::uint32_t h = 0; h < 2; ++h) {
                for (std::uint32_t b = 0; b < 4; ++b) {
                    // The sum numbers the 64 bytes from 0 to 63 without repeats, so swapped
                    // indices would show: layer 7, half 1, byte 3 gives 56 + 4 + 3 = 63.
                    r.layerHalfBytes[n][h][b] = static_cast<std::uint8_t>(n * 8 + h * 4 + b);
                }
            }
        }
        for (std::uint32_t k = 0; k < 80; ++k) {
            r.runRecord.floorSeed[k] = 1000 + k;
            r.runRecord.floorFactor[k] = 0.5f + static_cast<float>(k) / 256.0f;
            for (std::uint32_t n = 0; n < 16; ++n) {
                // Counters go below zero where n is greater than k, for example 2 - 15 = -13 on
                // floor 2, so the sign has to survive the round trip too.
                r.runRecord.floorRetries[k][n] = static_cast<std::int32_t>(k) - static_cast<std::int32_t>(n);
            }
            for (std::uint32_t n = 0; n < 32; ++n) {
                r.runRecord.floorParams[k][n] = static_cast<std::uint8_t>(k + n);
            }
            r.floorMarks[k] = k % 3 == 0 ? 0x10 : 0;
            maker().houseKinds[k] = static_cast<std::uint8_t>(k % 4);
        }
        for (std::uint32_t n = 0; n < Infinity::kStreamCount; ++n) {
            // No seed is zero and no two are equal, so a seed landing in another stream's slot is
            // noticed. Stream 4 gets 0x05000004.
            r.streams[n].seed(0x01000000u * (n + 1) + n);
            r.streams[n].setOffset(static_cast<std::int32_t>(n));
            (void)r.streams[n].next();  // moved on: the state is not the seed
        }
        r.prevLayer = 1;
        r.prevHalf = 1;
        r.prevFloor = 7;
        r.layer = 2;
        r.half = 0;
        r.floor = 3;
        r.atLanding = 1;
        r.arrivedByLift = 1;
        r.trapWallValue = 0.25f;
        for (std::uint32_t n = 0; n < sizeof r.visitedCells; ++n) {
            // The index runs over the whole array as one row of bytes, 32 to a floor, and the
            // value wraps at 256: n = 37 is floor 1, byte 5, and holds 259 - 256 = 3.
            r.visitedCells[n / 32][n % 32] = static_cast<std::uint8_t>(n * 7);
        }
        for (std::uint32_t n = 0; n < MazeMaker::kBoxCapacity; ++n) {
            maker().boxItems[n] = static_cast<std::uint16_t>(n * 3);
            maker().boxStates[n] = static_cast<std::uint8_t>(n % 4);
        }
        for (std::uint32_t n = 0; n < 8; ++n) {
            maker().raidParties[0][n] = static_cast<std::uint16_t>(n);
            // List B is only half full, so the mark for an empty place is saved and restored along
            // with real ids.
            maker().raidParties[1][n] = n < 4 ? static_cast<std::uint16_t>(60 + n) : MazeMaker::kNoChara;
        }
        maker().runOptions = 0x12345;
        for (std::uint32_t n = 0; n < 6; ++n) {
            r.trapChannelSwitches[n] = n % 2;
        }
        r.runFlagBits = 5;
        r.runValue = 0xCAFE;
    }
};

// The second block can equal the first only if each saved field was both written and restored. The
// gap adds nothing to that comparison, as both blocks start with the same fill.
TEST_F(RunBlock, WriteRestoreWriteGivesTheSameBlock) {
    fillRun();
    const Block first = write();
    // Seeds, never states: each slot holds the seed.
    EXPECT_EQ(SaveBytes::getU32(first.data() + RB::kLotterySeeds), run().streams[21].getSeed());
    // The slots do not follow the stream numbers throughout: the first is stream 21, and slots 17
    // and 18 hold streams 16 and 15 in swapped order. Sorting them would read existing blocks into
    // the wrong streams.
    EXPECT_EQ(SaveBytes::getU32(first.data() + RB::kLotterySeeds + 4 * 17), run().streams[16].getSeed());
    EXPECT_EQ(SaveBytes::getU32(first.data() + RB::kLotterySeeds + 4 * 18), run().streams[15].getSeed());
    // These 256 bytes lie between the fade value and the visited cells. The writer must leave them
    // as it found them.
    for (std::uint32_t n = 8520; n < 8776; ++n) {
        ASSERT_EQ(first[n], 0xEE) << "byte " << n << " is not the run's";
    }

    // Into a run that knows nothing of it.
    run().runRecord.resetCount = 3;
    run().runRecord.restorePlayerPending = 1;
    run().curMapName[0] = 'x';
    for (std::uint32_t n = 0; n < Infinity::kStreamCount; ++n) {
        // Different seeds replace the saved ones, so the equal block below has to come from the
        // restore and not from values left in place.
        run().streams[n].seed(n + 1);
    }
    enter("d8000", true);
    infinity().restoreRun(first.data());
    EXPECT_EQ(write(), first);
    EXPECT_EQ(run().runRecord.resetCount, 0) << "the record is cleared first";
    EXPECT_EQ(run().runRecord.restorePlayerPending, 0);
    EXPECT_EQ(run().runRecord.startPending, 1) << "the mode is on: the maze is rebuilt";
    EXPECT_EQ(run().curMapName[0], 'x') << "what the block does not hold stays";
    EXPECT_EQ(run().layer, 2);
    EXPECT_EQ(run().atLanding, 1);
    EXPECT_EQ(maker().raidParties[1][5], MazeMaker::kNoChara);
    // Each stream starts again at its seed and keeps its offset.
    RandMgr again;
    // This is the seed fillRun gives stream 4, 0x05000004. The offset is set by hand because the
    // block holds only seeds; the run's stream still has the offset 4 it got in fillRun.
    again.seed(0x01000000u * 5 + 4);
    again.setOffset(4);
    EXPECT_EQ(run().streams[4].next(), again.next());

    enter("d8000", false);
    infinity().restoreRun(first.data());
    // The earlier restore left this at 1, so the 0 shows that the restore clears it and sets it
    // again only with the mode on.
    EXPECT_EQ(run().runRecord.startPending, 0) << "no dungeon start with the mode off";
}

// A block written by hand: each field's bytes at its offset.
TEST_F(RunBlock, AHandWrittenBlockFillsItsFields) {
    struct Bytes {
        std::uint32_t offset;
        std::vector<std::uint8_t> bytes;
    };
    // Offsets are plain numbers here, not the layout's constants, so moving a constant makes this
    // test fail instead of moving the expectation with it. Values are little-endian: 44 33 22 11
    // reads as 0x11223344. Sums show the indexing, as in 352 + 64 * 2 + 4 * 15 for floor 2,
    // counter 15, with 16 counters of 4 bytes per floor.
    const Bytes fields[] = {
        {4, {0x44, 0x33, 0x22, 0x11}},              // layer 1's seed
        {32 + 4 * 79, {0x01, 0x02, 0x03, 0x04}},    // floor 79's seed
        {352 + 64 * 2 + 4 * 15, {0xFE, 0xFF, 0xFF, 0xFF}},  // floor 2's last retry counter: -2
        {5472 + 32 * 3 + 31, {0x5A}},               // floor 3's last parameter byte
        {8032 + 4 * 5, {0x00, 0x00, 0x40, 0x3F}},   // floor 5's factor 0.75
        {8352, {0x15, 0, 0, 0}},                    // stream 21
        {8356, {0x16, 0, 0, 0}},                    // stream 22
        {8360, {0x01, 0, 0, 0}},                    // stream 0
        {8404, {0x0C, 0, 0, 0}},                    // stream 11
        {8416, {0x0F, 0, 0, 0}},                    // stream 14
        {8420, {0x11, 0, 0, 0}},                    // stream 16's slot
        {8424, {0x10, 0, 0, 0}},                    // stream 15's slot
        {8440, {0x21, 0, 0, 0}},                    // stream 20
        {8444 + 28, {0x07, 0x00, 0x00, 0x80}},      // layer 7's draw offset
        {8476 + 28, {0x1F, 0, 0, 0}},               // stream 30
        {8508, {0x01, 0x00, 0x03, 0x02, 0x01, 0x06}},  // from 1/0/3 to 2/1/6
        {8514, {0x02}},                             // at a landing, stored as 2
        {8515, {0x05}},
        {8516, {0x00, 0x00, 0x00, 0x3F}},           // fade 0.5
        {8776 + 100, {0x81}},
        {11336 + 2 * 1279, {0x0F, 0x27}},           // the last box: item 9999
        {13896, {0x03}},
        {15176 + 79, {0x02}},
        {15256 + 60, {0x30, 0, 0, 0}},              // stream 47
        {15320, {0x20, 0, 0, 0}},                   // stream 31
        {15324, {0x05, 0x00}},
        {15340 + 14, {0x3F, 0x00}},
        {15356, {0x10, 0x00, 0x01, 0x00}},
        {15360 + 5, {0x09}},
        {15366 + 7, {0x01}},
        {15374, {0x04, 0x00, 0x00, 0x00}},
        {15378, {0xEF, 0xBE, 0xAD, 0xDE}},
        {15382, {0x11}},
        {15390 + 7, {0x22}},
        {15398 + 63, {0x33}},
        {15462 + 79, {0x10}},
    };
    // Bytes not listed stay zero, which is why stream 1 and box 0 are expected to be 0 further
    // down.
    Block block(RB::kSize, 0);
    for (const Bytes& field : fields) {
        std::copy(field.bytes.begin(), field.bytes.end(), block.begin() + field.offset);
    }
    infinity().restoreRun(block.data());
    const InfinityRun& r = run();
    EXPECT_EQ(r.runRecord.layerSeed[1], 0x11223344u);
    EXPECT_EQ(r.runRecord.floorSeed[79], 0x04030201u);
    EXPECT_EQ(r.runRecord.floorRetries[2][15], -2);
    EXPECT_EQ(r.runRecord.floorParams[3][31], 0x5A);
    EXPECT_EQ(r.runRecord.floorFactor[5], 0.75f);
    const std::uint32_t seeds[][2] = {{21, 0x15}, {22, 0x16}, {0, 1},     {11, 0x0C}, {14, 0x0F}, {16, 0x11},
                                      {15, 0x10}, {20, 0x21}, {30, 0x1F}, {47, 0x30}, {31, 0x20}, {1, 0}};
    for (const auto& [stream, seed] : seeds) {
        EXPECT_EQ(r.streams[stream].getSeed(), seed) << "stream " << stream;
    }
    EXPECT_EQ(r.layerDrawOffsets[7], 0x80000007u);
    // The six bytes hold the previous position first and then the current one, each as layer,
    // half, floor. Both must exist, or the restore would replace them. They are widened to int so
    // that a failure prints numbers and not characters.
    EXPECT_EQ(std::vector<int>({r.prevLayer, r.prevHalf, r.prevFloor, r.layer, r.half, r.floor}),
              (std::vector<int>{1, 0, 3, 2, 1, 6}));
    EXPECT_EQ(r.atLanding, 1) << "2 restores as 1";
    EXPECT_EQ(r.arrivedByLift, 1);
    EXPECT_EQ(r.trapWallValue, 0.5f);
    EXPECT_EQ(r.visitedCells[3][4], 0x81) << "byte 100: floor 3, byte 4";
    EXPECT_EQ(r.maker.boxItems[1279], 9999);
    EXPECT_EQ(r.maker.boxItems[0], 0);
    EXPECT_EQ(r.maker.boxStates[0], 3);
    EXPECT_EQ(r.maker.houseKinds[79], 2);
    EXPECT_EQ(r.maker.raidParties[0][0], 5);
    EXPECT_EQ(r.maker.raidParties[1][7], 63);
    EXPECT_EQ(r.maker.runOptions, 0x10010u);
    EXPECT_EQ(r.trapChannelSwitches[5], 1);
    EXPECT_EQ(r.startFlagSnapshot[7], 1);
    EXPECT_EQ(r.runFlagBits, 4u);
    EXPECT_EQ(r.runValue, 0xDEADBEEFu);
    EXPECT_EQ(r.hillBonusA[0], 0x11);
    EXPECT_EQ(r.hillBonusB[7], 0x22);
    // Byte 63 of the field is 7 * 8 + 1 * 4 + 3, so the layer varies slowest and the byte within a
    // half fastest.
    EXPECT_EQ(r.layerHalfBytes[7][1][3], 0x33);
    EXPECT_EQ(r.floorMarks[79], 0x10);

    // Written back, the block is the hand-written one with its bools as 0 or 1.
    Block expected = block;
    // The stored 2, 5 and 9 count as true and come back as 1. The last of them is the sixth trap
    // channel switch, at 15360 + 5.
    expected[8514] = 1;
    expected[8515] = 1;
    expected[15365] = 1;
    const Block written = write();
    for (std::uint32_t n = 0; n < RB::kSize; ++n) {
        // The gap is left out because it holds 0xEE in the written block and zero in the
        // hand-written one.
        if (n < 8520 || n >= 8776) {
            ASSERT_EQ(written[n], expected[n]) << "byte " << n;
        }
    }
}

TEST_F(RunBlock, ABlockOfZerosIsLayerZeroOnAFloorUnseeded) {
    enter("d8000", true);
    // The run is filled first, so the zeros expected below must come from the block and not from a
    // run that was empty anyway.
    fillRun();
    const Block zeros(RB::kSize, 0);
    infinity().restoreRun(zeros.data());
    EXPECT_EQ(std::vector<int>({run().layer, run().half, run().floor, run().atLanding}),
              (std::vector<int>{0, 0, 0, 0}));
    EXPECT_EQ(run().runRecord.startPending, 1);
    EXPECT_TRUE(infinity().hasUnseededStream());
    for (std::uint32_t n = 0; n < Infinity::kStreamCount; ++n) {
        EXPECT_EQ(run().streams[n].getSeed(), 0u) << n;
    }
    // A restore keeps the stream's offset, which fillRun set to 3. It has to go back to 0 before
    // the draw can match the expected number.
    run().streams[3].setOffset(0);
    EXPECT_EQ(run().streams[3].next(), 0xF38C2629u) << "the fallback sequence";
}

TEST_F(RunBlock, AnEditedBlockIsBroughtBackToWhatTheModeCanUse) {
    // Each case overwrites the three bytes of the current position, which follow the previous
    // position's three. The flag says whether the restore must reject them: layer -1 is the valid
    // mark for being outside, so that case expects no message. First halves end at floor 4 and
    // second halves start at floor 5, which makes 1/0/5 and 1/1/4 impossible.
    struct Case {
        const char* what;
        std::uint32_t offset;
        std::vector<std::uint8_t> bytes;
        bool outside;
    } positions[] = {
        {"layer 8", RB::kPosition + 3, {8, 0, 0}, true},
        {"layer -2", RB::kPosition + 3, {0xFE, 0, 0}, true},
        {"half 2", RB::kPosition + 3, {1, 2, 0}, true},
        {"floor 5 in the first half", RB::kPosition + 3, {1, 0, 5}, true},
        {"floor 4 in the second half", RB::kPosition + 3, {1, 1, 4}, true},
        {"floor -1", RB::kPosition + 3, {1, 0, 0xFF}, true},
        {"outside", RB::kPosition + 3, {0xFF, 0, 0}, false},
        {"layer 7, floor 9", RB::kPosition + 3, {7, 1, 9}, false},
    };
    for (const Case& c : positions) {
        SCOPED_TRACE(c.what);
        Block block(RB::kSize, 0);
        std::copy(c.bytes.begin(), c.bytes.end(), block.begin() + c.offset);
        block[RB::kPosition] = 9;  // the previous position is no position either
        // Without this, a message from an earlier case would still be found and a valid position
        // would seem to be rejected.
        m_log.clear();
        infinity().restoreRun(block.data());
        EXPECT_EQ(logged(1, "Infinity::restoreRun: no such position"), c.outside);
        if (c.outside) {
            // A rejected position becomes the outside one as a whole, landing flag included,
            // although the block stores that flag as 0.
            EXPECT_EQ(std::vector<int>({run().layer, run().half, run().floor, run().atLanding}),
                      (std::vector<int>{-1, 0, 0, 1}));
        } else {
            EXPECT_EQ(run().layer, static_cast<std::int8_t>(c.bytes[0]));
            EXPECT_EQ(run().floor, static_cast<std::int8_t>(c.bytes[2]));
        }
        EXPECT_EQ(run().prevLayer, run().layer) << "the previous position follows the current one";
        EXPECT_EQ(run().prevFloor, static_cast<std::uint8_t>(run().floor));
        // What reads these names a map: always one of the dungeon's.
        infinity().clearMapNameCache();
        EXPECT_TRUE(infinity().getCurrentMapName()[0] == 'i' || infinity().getCurrentMapName()[0] == 'd');
    }

    struct Fade {
        float stored;
        // The restored fade is held between 0 and 1. NaN needs its own case because comparisons
        // with it are false, so a plain test against both limits would let it through.
        float restored;
    } fades[] = {{std::numeric_limits<float>::quiet_NaN(), 0.0f}, {-1.0f, 0.0f}, {2.0f, 1.0f},
                 {std::numeric_limits<float>::infinity(), 1.0f}, {0.75f, 0.75f}};
    for (const Fade& f : fades) {
        Block block(RB::kSize, 0);
        SaveBytes::putF32(block.data() + RB::kTrapWallValue, f.stored);
        infinity().restoreRun(block.data());
        EXPECT_EQ(run().trapWallValue, f.restored) << f.stored;
    }

    Block block(RB::kSize, 0);
    // Each bad value sits next to a good one, to show that the repair touches single entries:
    // state 4 becomes 0 while the 3 beside it stays.
    block[RB::kBoxStates + 10] = 4;
    block[RB::kBoxStates + 11] = 3;
    block[RB::kHouseKinds + 20] = 0xFF;
    block[RB::kHouseKinds + 21] = 3;
    // Ids take two bytes, so + 2 is entry 1 and + 4 is entry 2. The limit lies between 63, which
    // is kept, and 64, which becomes an empty place.
    SaveBytes::putU16(block.data() + RB::kRaidPartyA + 2, 64);
    SaveBytes::putU16(block.data() + RB::kRaidPartyA + 4, 63);
    SaveBytes::putU16(block.data() + RB::kRaidPartyB, 0xFFFF);
    // Read as a signed number this is -32768, which a signed check for ids below 64 would accept.
    SaveBytes::putU16(block.data() + RB::kRaidPartyB + 2, 0x8000);
    SaveBytes::putU32(block.data() + RB::kFloorSeed, 0xFFFFFFFFu);
    block[RB::kFloorParams + 5] = 0xFF;
    infinity().restoreRun(block.data());
    EXPECT_EQ(maker().boxStates[10], 0);
    EXPECT_EQ(maker().boxStates[11], 3);
    EXPECT_EQ(maker().houseKinds[20], 0);
    EXPECT_EQ(maker().houseKinds[21], 3);
    EXPECT_EQ(maker().raidParties[0][1], MazeMaker::kNoChara);
    EXPECT_EQ(maker().raidParties[0][2], 63);
    EXPECT_EQ(maker().raidParties[1][0], MazeMaker::kNoChara);
    EXPECT_EQ(maker().raidParties[1][1], MazeMaker::kNoChara);
    // Seeds and floor parameters pass: the generator bounds what it makes of them.
    EXPECT_EQ(run().runRecord.floorSeed[0], 0xFFFFFFFFu);
    EXPECT_EQ(run().runRecord.floorParams[0][5], 0xFF);
}

// Adds a current scene to the filled run, for the tests that reset the maze or save through the
// application.
class MazeReset : public RunBlock {
protected:
    void SetUp() override {
        RunBlock::SetUp();
        m_field = std::make_unique<FieldMap>(0, &m_app);
        m_app.m_currentScene = m_field.get();
        fillRun();
    }
    void TearDown() override {
        // The application holds only a raw pointer to the scene, so it is cleared before the scene
        // is destroyed, and the base fixture is taken down last.
        m_app.m_currentScene = nullptr;
        m_field.reset();
        RunBlock::TearDown();
    }
    std::unique_ptr<FieldMap> m_field;
};

TEST_F(MazeReset, TheHomeMapThrowsTheMazeAwayAndKeepsTheRun) {
    enter("d8001", true);
    (void)m_app.requestMapChange("d8001", "EN_hub", 0, false, false);
    // The request above only serves to set the entry name. Clearing it lets the reset make a map
    // change of its own.
    m_app.clearMapChangePending();
    const Block before = write();
    infinity().resetMaze(0);
    // The count becomes the argument plus one: 0 gives 1 here, and 5 gives 6 at the end of the
    // test.
    EXPECT_EQ(run().runRecord.resetCount, 1) << "a fresh seed at the next start";
    EXPECT_EQ(run().runRecord.startPending, 1);
    EXPECT_EQ(run().runRecord.floorSeed[10], 0u);
    EXPECT_EQ(run().runRecord.layerSeed[0], 0u);
    EXPECT_EQ(run().layer, 2) << "the position stays";
    EXPECT_EQ(maker().boxItems[3], 9);
    EXPECT_STREQ(m_app.getNextMapName(), "d8001") << "the map loads again";
    EXPECT_STREQ(m_app.getEntryName(), "EN_hub") << "at the entry it was entered by";
    // The block without the record is the block before.
    const Block after = write();
    // The bytes before the lottery seeds are the record (layer and floor seeds, retries,
    // parameters, factors), and those are what the reset clears.
    for (std::uint32_t n = RB::kLotterySeeds; n < RB::kSize; ++n) {
        ASSERT_EQ(after[n], before[n]) << n;
    }
    // While the reset waits for its dungeon start another does nothing.
    infinity().resetMaze(5);
    EXPECT_EQ(run().runRecord.resetCount, 1);

    // Setting the count to zero is enough to allow another reset, although the start is still
    // pending. So it is the count that holds a second call back.
    run().runRecord.resetCount = 0;
    infinity().resetMaze(5);
    EXPECT_EQ(run().runRecord.resetCount, 6) << "the maze of seed 4";
}

TEST_F(MazeReset, OnAFloorOrWithTheModeOffNothingHappens) {
    enter("i3003", true);
    infinity().resetMaze(0);
    EXPECT_TRUE(logged(1, "resetMaze only in homemap\n"));
    EXPECT_EQ(run().runRecord.resetCount, 0);
    // fillRun gave floor 10 the seed 1000 + 10, so finding it again shows the record was not
    // cleared.
    EXPECT_EQ(run().runRecord.floorSeed[10], 1010u);
    enter("d8001", false);
    infinity().resetMaze(0);
    EXPECT_EQ(run().runRecord.resetCount, 0);
    EXPECT_EQ(run().runRecord.floorSeed[10], 1010u);
}

TEST_F(MazeReset, ASaveThroughTheApplicationKeepsTheRunBlock) {
    enter("d8001", true);
    m_app.buildSaveImage(0);
    // A copy is taken because the application's own buffer can be written again before the image
    // is needed below.
    const std::vector<std::uint8_t> image(m_app.getSaveImage(), m_app.getSaveImage() + kSaveImageSize);
    const Block saved(image.begin() + SaveImage::kInfinityBlock.offset,
                      image.begin() + SaveImage::kInfinityBlock.offset + RB::kSize);
    EXPECT_EQ(saved, write(0)) << "the image's gap is zero";

    // The run goes; the image brings it back after the flags.
    const Block zeros(RB::kSize, 0);
    infinity().restoreRun(zeros.data());
    // With the flag off, only the image can turn the mode on again. If the run block were restored
    // before the flags, the start would not be pending at the end.
    m_app.resetFlag(Infinity::kModeFlag);
    std::memcpy(m_app.getSaveImage(), image.data(), kSaveImageSize);
    ASSERT_TRUE(m_app.restoreSaveData(0));
    EXPECT_EQ(write(0), saved);
    EXPECT_EQ(run().runRecord.startPending, 1) << "the mode flag came back first";
}

}  // namespace
