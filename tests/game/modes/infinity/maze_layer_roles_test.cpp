// What the floors of a layer wish for: roles from the bag, chip-family
// quotas, the special floors, crystals and the wished counts; the switch
// crossings of a half and the decoration pillars around it.
#include <gtest/gtest.h>

#include <bit>
#include <cmath>
#include <set>

#include "tests/game/modes/infinity/maze_floor_fixture.h"

namespace {

// Prepares layer headers by hand so that assignFloorRoles can run without a full build. The rig's
// table and maker are shared by all calls within a test, so quota rows, role counters and changed
// defines carry over from one call to the next.
class MazeLayerRoles : public MazeTest::MazeFloorTest {
protected:
    // The layer's header on the rig's row with the given floor counts;
    // floors of 4 x 4 unless sized.
    MazeLayer& layer(std::int32_t index, std::uint8_t first, std::uint8_t second, RandMgr& stream,
                     std::uint32_t size = 4) {
        InfinityLayerData& row = m_rig.table.layers[static_cast<std::uint32_t>(index)];
        row.countA = first;
        row.countB = second;
        for (std::uint32_t n = 0; n < 10; ++n) {
            row.pairA[n] = row.pairB[n] = static_cast<std::uint8_t>(size);
        }
        // The header keeps a pointer to the caller's stream, which must outlive every use of the
        // header.
        MazeLayer& header = maker().layers[index];
        header.maker = &maker();
        header.layerIndex = index;
        header.stream = &stream;
        header.layerRow = &row;
        // Tests may point these at a local row, so a repeated call for the same layer must not
        // keep the old pointer.
        header.crystalRow0 = header.crystalRow1 = nullptr;
        for (std::int32_t n = 0; n < 10; ++n) {
            // With counts 3 and 4, floors 0-2 and 5-8 are used; 3, 4 and 9 are set up as 0 x 0.
            const bool used = (n < 5 && n < first) || (n >= 5 && n - 5 < second);
            header.floors[n].initGrid(&maker(), index, n, used ? size : 0, used ? size : 0, n >= 5);
        }
        return header;
    }
    // Adds the lower and the upper row of one quota under a common key. Slots go by layer and
    // half: layer 2 reads slot 4 for its first half and slot 5 for its second.
    void addQuota(std::int32_t kind, std::uint32_t slot, std::uint8_t least, std::uint8_t most) {
        InfinityMakeData low;
        InfinityMakeData high;
        low.key = high.key = kind;
        low.counts[slot] = least;
        high.counts[slot] = most;
        low.used = high.used = true;
        (void)m_rig.table.makeLeast.pushBack(low);
        (void)m_rig.table.makeMost.pushBack(high);
    }
    // Counts floors from `from` up to but not including `to` whose plan byte is set. A byte of 3
    // still counts as one floor.
    static std::uint32_t countWith(const MazeLayer& header, std::uint32_t byte, std::int32_t from, std::int32_t to) {
        std::uint32_t n = 0;
        for (std::int32_t floor = from; floor < to; ++floor) {
            n += header.floors[floor].plan[byte] != 0 ? 1 : 0;
        }
        return n;
    }
};

// Runs layer 1 on a maker that has given out no roles yet, which is what makes its first three
// floors the fixed ones.
TEST_F(MazeLayerRoles, TheFirstFloorsGetNothingThenAThenBAndTheBagHoldsSixTokens) {
    RandMgr stream = seeded(21);
    MazeLayer& header = layer(1, 5, 5, stream);
    header.assignFloorRoles(&m_rig.table);
    const MazeFloor* floors = header.floors;
    EXPECT_EQ(floors[0].plan[MazeFloor::roleA] + floors[0].plan[MazeFloor::roleB], 0);
    EXPECT_EQ(floors[1].plan[MazeFloor::roleA], 1);
    EXPECT_EQ(floors[1].plan[MazeFloor::roleB], 0);
    EXPECT_EQ(floors[2].plan[MazeFloor::roleA], 0);
    EXPECT_EQ(floors[2].plan[MazeFloor::roleB], 1);
    // Floors 3-8 empty one bag: two tokens of each; floor 9 opens the next.
    EXPECT_EQ(countWith(header, MazeFloor::roleA, 3, 9), 2u);
    // Two A and two B over six floors leave two floors with neither role.
    EXPECT_EQ(countWith(header, MazeFloor::roleB, 3, 9), 2u);
    // Floor 9 has taken one token from the new bag, so a single bit is set.
    EXPECT_EQ(std::popcount(maker().usedRoles), 1);
    EXPECT_EQ(maker().roleCount, 10);
    for (std::uint32_t n = 0; n < 10; ++n) {
        // A floor of 4 x 4 has 16 cells, well under the limit; the mark is 1 for floors that are
        // not big.
        EXPECT_EQ(floors[n].plan[MazeFloor::bigFloorMark], 1) << "no floor is larger than 41 cells";
        for (std::uint32_t k = 0; k < MazeFloor::kCounterCount; ++k) {
            // The counters start as a copy of the plan, byte for byte.
            EXPECT_EQ(floors[n].counters[k], floors[n].plan[k]) << n << " byte " << k;
        }
    }
}

TEST_F(MazeLayerRoles, AQuotaDrawsBetweenItsLeastAndMostFromTheSecondFloorOn) {
    // Layer 2, half 0: least 2, most 4; half 1: both 0.
    addQuota(0x10000, 4, 2, 4);
    addQuota(0x10000, 5, 0, 0);
    std::set<std::uint32_t> seen;
    // Forty seeds are enough for each count from 2 to 4 to turn up, which the set comparison at
    // the end relies on.
    for (std::uint32_t seed = 1; seed <= 40; ++seed) {
        RandMgr stream = seeded(seed);
        // The role state lives in the maker and runs on from layer to layer. Without the reset a
        // seed's result would depend on the seeds before it.
        maker().roleCount = 0;
        maker().usedRoles = 0;
        MazeLayer& header = layer(2, 5, 5, stream);
        header.assignFloorRoles(&m_rig.table);
        const std::uint32_t blind = countWith(header, MazeFloor::familyRole11, 0, 5);
        EXPECT_GE(blind, 2u);
        EXPECT_LE(blind, 4u);
        seen.insert(blind);
        // With floor 0 left out, the half has four floors to choose from, so the most of 4 can
        // just be met.
        EXPECT_EQ(header.floors[0].plan[MazeFloor::familyRole11], 0) << "the half's first floor is left out";
        EXPECT_EQ(countWith(header, MazeFloor::familyRole11, 5, 10), 0u);
        EXPECT_EQ(header.floors[0].counters[MazeFloor::wantBlindTrap], header.floors[0].plan[MazeFloor::familyRole11]);
    }
    EXPECT_EQ(seen, (std::set<std::uint32_t>{2, 3, 4}));
}

TEST_F(MazeLayerRoles, SpecialFloorsNeedBothHalvesAndALayerAfterTheFirst) {
    struct Case {
        std::int32_t layer;
        std::uint8_t first, second;
        std::uint32_t specials;
    };
    // The cases are the first layer, a layer whose second half is empty, halves of unequal size,
    // and layer 1 with its fixed order.
    for (const Case& c : {Case{0, 5, 5, 0}, Case{3, 5, 0, 0}, Case{2, 3, 4, 2}, Case{1, 5, 5, 2}}) {
        SCOPED_TRACE(c.layer);
        for (std::uint32_t seed = 1; seed <= 5; ++seed) {
            RandMgr stream = seeded(seed);
            MazeLayer& header = layer(c.layer, c.first, c.second, stream);
            header.assignFloorRoles(&m_rig.table);
            const std::uint32_t a = countWith(header, MazeFloor::specialFloorA, 0, 10);
            const std::uint32_t b = countWith(header, MazeFloor::specialFloorB, 0, 10);
            EXPECT_EQ(a + b, c.specials);
            if (c.specials != 0) {
                // One in each half; layer 1 without run flag 29297 puts A first.
                EXPECT_EQ(countWith(header, MazeFloor::specialFloorA, 0, 5) +
                              countWith(header, MazeFloor::specialFloorB, 0, 5),
                          1u);
                if (c.layer == 1) {
                    EXPECT_EQ(countWith(header, MazeFloor::specialFloorA, 0, 5), 1u);
                }
            }
        }
    }
}

TEST_F(MazeLayerRoles, CrystalsComeFromTheRowAndARowWithoutWeightsGivesNone) {
    struct Case {
        std::uint8_t firstWeight;
        std::uint32_t crystals;
    };
    // The value 2 is the only one with a weight, so a weight of 5 always gives two crystal floors.
    // At 0 no weight is left to draw by, and there are none.
    for (const Case& c : {Case{5, 2}, Case{0, 0}}) {
        SCOPED_TRACE(c.firstWeight);
        RandMgr stream = seeded(9);
        MazeLayer& header = layer(2, 5, 5, stream);
        InfinityCrystalData row;
        row.head[0] = 2;
        row.head[2] = 2;       // the first value
        row.listA[1] = c.firstWeight;  // its weight
        // If values without a weight could be drawn, three crystal floors would show up here.
        row.listB[0] = 3;      // the second value, without a weight
        header.crystalRow0 = &row;
        header.assignFloorRoles(&m_rig.table);
        EXPECT_EQ(countWith(header, MazeFloor::crystalFloor, 0, 5), c.crystals);
        EXPECT_EQ(countWith(header, MazeFloor::crystalFloor, 5, 10), 0u) << "the second half has no row";
    }
}

TEST_F(MazeLayerRoles, WishesScaleWithTheFloorAndHostileDefinesStayBounded) {
    RandMgr stream = seeded(4);
    MazeLayer& header = layer(2, 5, 5, stream);
    header.assignFloorRoles(&m_rig.table);
    // 4 x 4: factors 1; monsters 2 + 1; boxes 2, one less on floor B.
    for (std::int32_t n = 0; n < 10; ++n) {
        // The second kind of special floor gives up one box, 2 - 1 = 1; its monsters stay at 3.
        const std::uint8_t* plan = header.floors[n].plan;
        EXPECT_EQ(plan[MazeFloor::monsterWish], 3) << n;
        EXPECT_EQ(plan[MazeFloor::boxWish], plan[MazeFloor::specialFloorB] != 0 ? 1 : 2) << n;
    }

    // Overwrites the defines in the rig's table with a huge value, a NaN and negatives. The plain
    // wishes are therefore tested first.
    for (InfinityDefineData& define : m_rig.table.defines) {
        define.value = define.key == 141 ? 1e9f : define.key == 155 ? std::nanf("") : -7.0f;
    }
    RandMgr hostile = seeded(4);
    // A side of 15 is the largest sizeFloors lets through, so the scaling by floor size is at its
    // strongest here.
    MazeLayer& again = layer(2, 5, 5, hostile, 15);
    again.assignFloorRoles(&m_rig.table);
    EXPECT_EQ(countWith(again, MazeFloor::bonusMark, 0, 10), 10u) << "every floor, drawn no more than once";
    for (std::int32_t n = 0; n < 10; ++n) {
        // The wish is an unsigned byte: a negative result stored as it is would wrap to a large
        // count, so it has to be cut to 0 beforehand.
        EXPECT_EQ(again.floors[n].plan[MazeFloor::monsterWish], 0) << n;
        EXPECT_LE(again.floors[n].plan[MazeFloor::boxWish], 2) << n;
    }
}

TEST_F(MazeLayerRoles, AHalfOfTwoFloorsGetsOneFirstKindSwitchAtMost) {
    // Across seeds: never more than one first-kind crossing per floor, never
    // a second kind on a half of two floors, and both kinds on halves of five.
    std::uint32_t secondKinds = 0;
    std::uint32_t firstKinds = 0;
    // Sides run from 6 to 9 with the seed: seed 3 gives 9 x 9, seed 4 gives 6 x 6.
    for (std::uint32_t seed = 1; seed <= 12; ++seed) {
        for (const std::uint8_t floors : {std::uint8_t{2}, std::uint8_t{5}}) {
            RandMgr stream = seeded(seed);
            (void)layer(3, floors, floors, stream, 6 + seed % 4);
            MazeTest::buildLayer(maker(), 3, stream);
            std::uint32_t halfFirst[2] = {};
            for (std::int32_t n = 0; n < 10; ++n) {
                const MazeFloor& f = maker().layers[3].floors[n];
                std::uint32_t onFloor = 0;
                for (const MazeCell& cell : f.cells) {
                    if (cell.chip == nullptr || cell.chip->kind != MazeChipKind::Switch) {
                        continue;
                    }
                    // bridgeLevel is 1 on a first-kind crossing and 0 on a second-kind one, so
                    // adding it up counts the first kind alone.
                    onFloor += cell.bridgeLevel;
                    secondKinds += cell.bridgeLevel == 0 ? 1 : 0;
                    EXPECT_FALSE(floors == 2 && cell.bridgeLevel == 0) << "seed " << seed;
                    // Every side of a switch crossing must carry all bits of the mark, not just
                    // some of them.
                    for (const MazeSideRecord& record : cell.sideRecords) {
                        EXPECT_EQ(record.flags & MazeSideRecord::kSwitchMark, MazeSideRecord::kSwitchMark);
                    }
                }
                EXPECT_LE(onFloor, 1u);
                // n / 5 gives 0 for floors 0-4 and 1 for floors 5-9.
                halfFirst[n / 5] += onFloor;
            }
            EXPECT_LE(halfFirst[0], floors == 2 ? 1u : 3u);
            firstKinds += halfFirst[0] + halfFirst[1];
        }
    }
    // Without these two, the limits above would also pass if no switch were ever placed.
    EXPECT_GT(firstKinds, 0u);
    EXPECT_GT(secondKinds, 0u);
}

TEST_F(MazeLayerRoles, PillarsTakeTwoThirdsOfTheCornerPointsFarFromEachOther) {
    RandMgr stream = seeded(17);
    (void)layer(4, 3, 2, stream, 7);
    MazeTest::buildLayer(maker(), 4, stream);
    for (std::int32_t half = 0; half < 2; ++half) {
        const Zizuz::PArray<MazePillar>& pillars = maker().layers[4].pillars[half];
        // Stored 7 x 7: 8 x 8 corner points.
        const auto total = static_cast<std::uint32_t>(0.65f * 64.0f);
        // 0.65 of 64 points is 41.6, cut to 41.
        ASSERT_EQ(pillars.count(), total) << half;
        std::set<std::pair<float, float>> places;
        for (std::uint32_t n = 0; n < pillars.count(); ++n) {
            const MazePillar& pillar = pillars[n];
            // 0.4 of 41 is 16.4, cut to 16: pillars 0-15 stand at level 2 and the other 25 at 0.
            EXPECT_EQ(pillar.level, n < static_cast<std::uint32_t>(0.4f * total) ? 2.0f : 0.0f) << n;
            // Seven cells of 24 units centred on 0 put the corner points at -84, -60 and so on up
            // to 84. Adding 84 must leave a multiple of 24.
            EXPECT_EQ(std::fmod(pillar.x + 84.0f, 24.0f), 0.0f);
            EXPECT_GE(pillar.x, -84.0f);
            EXPECT_LE(pillar.z, 84.0f);
            // The yaw must be a whole number of quarter turns.
            const float turns = pillar.yaw / 1.5707964f;
            EXPECT_EQ(turns, std::floor(turns));
            places.insert({pillar.x, pillar.z});
        }
        EXPECT_EQ(places.size(), pillars.count()) << "each point once";
    }
    // A half without floors has none.
    RandMgr again = seeded(17);
    (void)layer(4, 3, 0, again, 7);
    // The same layer is built again, so the 41 pillars its second half held from the first build
    // have to be gone.
    MazeTest::buildLayer(maker(), 4, again);
    EXPECT_EQ(maker().layers[4].pillars[1].count(), 0u);
}

}  // namespace
