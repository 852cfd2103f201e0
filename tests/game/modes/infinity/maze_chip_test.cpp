// The chip table: every kind's shape as the two chip tables give it, the
// chip query, and the position sets and anchor a chip takes from its
// group's rows (repeat counts, empty rows, slots, the chip's rotation).
#include <gtest/gtest.h>

#include <cmath>
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "game/modes/infinity/maze_chip.h"
#include "game/modes/infinity/maze_maker.h"
#include "tests/game/modes/infinity/infinity_fixture.h"

namespace {

using InfinityTest::InfinityFixture;

// A quarter turn in radians. Expected angles are written as multiples of it, because a built chip
// holds radians while the table's rows give degrees.
constexpr float kHalfPi = 1.5707964f;

// One expected row of the chip table. The rows below are brace-initialised by position, so
// reordering these fields would silently shift the numbers into the wrong checks.
struct Shape {
    // Also the index into the maker's chip array: the test looks the chip up by this number and
    // then checks that the chip carries the same one.
    std::int32_t kind;
    // Selects the position rows a chip takes. Kinds 0 to 4 and the three non-anchor cells of every
    // four-cell block have group 0, so a block's rows belong to its first kind alone.
    std::int32_t group;
    // The family bits that findChips filters by. Kinds 32 to 51 carry two of them at once (0x401),
    // so a family has to be tested by mask and not by equality.
    std::uint32_t flags;
    // One bit for each open side, four in all. A step of rotation moves every bit up one place and
    // wraps 8 round to 1, so the corners of group 2 run 9, 3, 6, 12.
    std::int32_t open;
    // Either 240, which has none of the four side bits, or, in the block kinds from 83 on, a
    // subset of the open mask: kind 134 opens 13 and has ground 12.
    std::int32_t ground;
    // Together with sidesB this splits the open mask into two parts without overlap, for kinds 16
    // to 51: kind 32 opens 11, split into 1 and 10. Both are 0 for every other kind. Kinds 16 and
    // 18 open the same sides with the two parts swapped.
    std::int32_t sidesA;
    std::int32_t sidesB;
};

// Kind by kind: the one- and two-cell pieces, then the four-cell blocks.
constexpr Shape kShapes[] = {
    {0, 0, 0x0, 0, 240, 0, 0},
    {1, 0, 0x1, 1, 240, 0, 0},
    {2, 0, 0x1, 2, 240, 0, 0},
    {3, 0, 0x1, 4, 240, 0, 0},
    {4, 0, 0x1, 8, 240, 0, 0},
    {5, 1, 0x1, 5, 240, 0, 0},
    {6, 1, 0x1, 10, 240, 0, 0},
    {7, 2, 0x1, 9, 240, 0, 0},
    {8, 2, 0x1, 3, 240, 0, 0},
    {9, 2, 0x1, 6, 240, 0, 0},
    {10, 2, 0x1, 12, 240, 0, 0},
    {11, 3, 0x1, 11, 240, 0, 0},
    {12, 3, 0x1, 7, 240, 0, 0},
    {13, 3, 0x1, 14, 240, 0, 0},
    {14, 3, 0x1, 13, 240, 0, 0},
    {15, 4, 0x1, 15, 240, 0, 0},
    {16, 5, 0x1000000, 5, 240, 1, 4},
    {17, 5, 0x1000000, 10, 240, 2, 8},
    {18, 5, 0x2000000, 5, 240, 4, 1},
    {19, 5, 0x2000000, 10, 240, 8, 2},
    {20, 6, 0x4000000, 5, 240, 1, 4},
    {21, 6, 0x4000000, 10, 240, 2, 8},
    {22, 6, 0x8000000, 5, 240, 4, 1},
    {23, 6, 0x8000000, 10, 240, 8, 2},
    {24, 7, 0x1000000, 9, 240, 1, 8},
    {25, 7, 0x1000000, 3, 240, 2, 1},
    {26, 7, 0x1000000, 6, 240, 4, 2},
    {27, 7, 0x1000000, 12, 240, 8, 4},
    {28, 9, 0x2000000, 9, 240, 8, 1},
    {29, 9, 0x2000000, 3, 240, 1, 2},
    {30, 9, 0x2000000, 6, 240, 2, 4},
    {31, 9, 0x2000000, 12, 240, 4, 8},
    {32, 22, 0x401, 11, 240, 1, 10},
    {33, 22, 0x401, 7, 240, 2, 5},
    {34, 22, 0x401, 14, 240, 4, 10},
    {35, 22, 0x401, 13, 240, 8, 5},
    {36, 23, 0x401, 11, 240, 3, 8},
    {37, 23, 0x401, 7, 240, 6, 1},
    {38, 23, 0x401, 14, 240, 12, 2},
    {39, 23, 0x401, 13, 240, 9, 4},
    {40, 24, 0x401, 11, 240, 9, 2},
    {41, 24, 0x401, 7, 240, 3, 4},
    {42, 24, 0x401, 14, 240, 6, 8},
    {43, 24, 0x401, 13, 240, 12, 1},
    {44, 25, 0x401, 11, 240, 2, 9},
    {45, 25, 0x401, 7, 240, 4, 3},
    {46, 25, 0x401, 14, 240, 8, 6},
    {47, 25, 0x401, 13, 240, 1, 12},
    {48, 26, 0x401, 11, 240, 8, 3},
    {49, 26, 0x401, 7, 240, 1, 6},
    {50, 26, 0x401, 14, 240, 2, 12},
    {51, 26, 0x401, 13, 240, 4, 9},
    {52, 11, 0x2, 1, 240, 0, 0},
    {53, 11, 0x2, 2, 240, 0, 0},
    {54, 11, 0x2, 4, 240, 0, 0},
    {55, 11, 0x2, 8, 240, 0, 0},
    {56, 27, 0x2, 1, 240, 0, 0},
    {57, 27, 0x2, 2, 240, 0, 0},
    {58, 27, 0x2, 4, 240, 0, 0},
    {59, 27, 0x2, 8, 240, 0, 0},
    {60, 12, 0x2, 5, 240, 0, 0},
    {61, 12, 0x2, 10, 240, 0, 0},
    {62, 13, 0x2, 9, 240, 0, 0},
    {63, 13, 0x2, 3, 240, 0, 0},
    {64, 13, 0x2, 6, 240, 0, 0},
    {65, 13, 0x2, 12, 240, 0, 0},
    {66, 14, 0x2, 11, 240, 0, 0},
    {67, 14, 0x2, 7, 240, 0, 0},
    {68, 14, 0x2, 14, 240, 0, 0},
    {69, 14, 0x2, 13, 240, 0, 0},
    {70, 16, 0x100000, 1, 240, 0, 0},
    {71, 16, 0x100000, 2, 240, 0, 0},
    {72, 16, 0x100000, 4, 240, 0, 0},
    {73, 16, 0x100000, 8, 240, 0, 0},
    {74, 17, 0x200000, 1, 240, 0, 0},
    {75, 17, 0x200000, 2, 240, 0, 0},
    {76, 17, 0x200000, 4, 240, 0, 0},
    {77, 17, 0x200000, 8, 240, 0, 0},
    {78, 21, 0x800, 15, 240, 0, 0},
    {79, 18, 0x4, 5, 240, 0, 0},
    {80, 18, 0x4, 10, 240, 0, 0},
    {81, 18, 0x4, 5, 240, 0, 0},
    {82, 18, 0x4, 10, 240, 0, 0},
    {83, 19, 0x1000, 7, 5, 0, 0},
    {84, 0, 0x1000, 12, 0, 0, 0},
    {85, 0, 0x1000, 7, 5, 0, 0},
    {86, 0, 0x1000, 9, 0, 0, 0},
    {87, 19, 0x1000, 14, 10, 0, 0},
    {88, 0, 0x1000, 9, 0, 0, 0},
    {89, 0, 0x1000, 14, 10, 0, 0},
    {90, 0, 0x1000, 3, 0, 0, 0},
    {91, 19, 0x1000, 13, 5, 0, 0},
    {92, 0, 0x1000, 3, 0, 0, 0},
    {93, 0, 0x1000, 13, 5, 0, 0},
    {94, 0, 0x1000, 6, 0, 0, 0},
    {95, 19, 0x1000, 11, 10, 0, 0},
    {96, 0, 0x1000, 6, 0, 0, 0},
    {97, 0, 0x1000, 11, 10, 0, 0},
    {98, 0, 0x1000, 12, 0, 0, 0},
    {99, 28, 0x10000000, 7, 7, 0, 0},
    {100, 0, 0x10000000, 14, 10, 0, 0},
    {101, 0, 0x10000000, 7, 5, 0, 0},
    {102, 0, 0x10000000, 9, 0, 0, 0},
    {103, 28, 0x10000000, 14, 14, 0, 0},
    {104, 0, 0x10000000, 13, 5, 0, 0},
    {105, 0, 0x10000000, 14, 10, 0, 0},
    {106, 0, 0x10000000, 3, 0, 0, 0},
    {107, 28, 0x10000000, 13, 13, 0, 0},
    {108, 0, 0x10000000, 11, 10, 0, 0},
    {109, 0, 0x10000000, 13, 5, 0, 0},
    {110, 0, 0x10000000, 6, 0, 0, 0},
    {111, 28, 0x10000000, 11, 11, 0, 0},
    {112, 0, 0x10000000, 7, 5, 0, 0},
    {113, 0, 0x10000000, 11, 10, 0, 0},
    {114, 0, 0x10000000, 12, 0, 0, 0},
    {115, 15, 0x8, 7, 5, 0, 0},
    {116, 0, 0x8, 12, 0, 0, 0},
    {117, 0, 0x8, 3, 3, 0, 0},
    {118, 0, 0x8, 11, 10, 0, 0},
    {119, 15, 0x8, 14, 10, 0, 0},
    {120, 0, 0x8, 9, 0, 0, 0},
    {121, 0, 0x8, 6, 6, 0, 0},
    {122, 0, 0x8, 7, 5, 0, 0},
    {123, 15, 0x8, 13, 5, 0, 0},
    {124, 0, 0x8, 3, 0, 0, 0},
    {125, 0, 0x8, 12, 12, 0, 0},
    {126, 0, 0x8, 14, 10, 0, 0},
    {127, 15, 0x8, 11, 10, 0, 0},
    {128, 0, 0x8, 6, 0, 0, 0},
    {129, 0, 0x8, 9, 9, 0, 0},
    {130, 0, 0x8, 13, 5, 0, 0},
    {131, 8, 0x2000, 7, 5, 0, 0},
    {132, 0, 0x2000, 12, 0, 0, 0},
    {133, 0, 0x2000, 3, 3, 0, 0},
    {134, 0, 0x2000, 13, 12, 0, 0},
    {135, 8, 0x2000, 14, 10, 0, 0},
    {136, 0, 0x2000, 9, 0, 0, 0},
    {137, 0, 0x2000, 6, 6, 0, 0},
    {138, 0, 0x2000, 11, 9, 0, 0},
    {139, 10, 0x2000, 6, 0, 0, 0},
    {140, 0, 0x2000, 13, 5, 0, 0},
    {141, 0, 0x2000, 7, 6, 0, 0},
    {142, 0, 0x2000, 9, 9, 0, 0},
    {143, 10, 0x2000, 12, 0, 0, 0},
    {144, 0, 0x2000, 11, 10, 0, 0},
    {145, 0, 0x2000, 14, 12, 0, 0},
    {146, 0, 0x2000, 3, 3, 0, 0},
    {147, 20, 0x2000, 7, 5, 0, 0},
    {148, 0, 0x2000, 12, 0, 0, 0},
    {149, 0, 0x2000, 3, 3, 0, 0},
    {150, 0, 0x2000, 11, 10, 0, 0},
    {151, 20, 0x2000, 14, 10, 0, 0},
    {152, 0, 0x2000, 9, 0, 0, 0},
    {153, 0, 0x2000, 6, 6, 0, 0},
    {154, 0, 0x2000, 7, 5, 0, 0},
    {155, 20, 0x2000, 13, 5, 0, 0},
    {156, 0, 0x2000, 3, 0, 0, 0},
    {157, 0, 0x2000, 12, 12, 0, 0},
    {158, 0, 0x2000, 14, 10, 0, 0},
    {159, 20, 0x2000, 11, 10, 0, 0},
    {160, 0, 0x2000, 6, 0, 0, 0},
    {161, 0, 0x2000, 9, 9, 0, 0},
    {162, 0, 0x2000, 13, 5, 0, 0},
};

// Building with null tables leaves just what the code itself knows of each kind, so this needs no
// fixture and no loaded data.
TEST(ChipTable, EveryKindHasItsShape) {
    auto chips = std::make_unique<MazeMaker>();
    chips->buildChips(nullptr, nullptr);
    // Kinds run from 0 to 162 without gaps. A new kind needs a row above and a new count here, and
    // the last valid number used by the out-of-range test moves with it.
    ASSERT_EQ(std::size(kShapes), 163u);
    for (const Shape& s : kShapes) {
        const MazeChip& chip = chips->chips[s.kind];
        // Adds the kind to any failure in this pass of the loop; the checks below would otherwise
        // print bare numbers.
        SCOPED_TRACE(s.kind);
        EXPECT_EQ(chip.kind, s.kind);
        EXPECT_EQ(chip.group, s.group);
        EXPECT_EQ(chip.flags, s.flags);
        EXPECT_EQ(chip.open, s.open);
        EXPECT_EQ(chip.ground, s.ground);
        EXPECT_EQ(chip.sidesA, s.sidesA);
        EXPECT_EQ(chip.sidesB, s.sidesB);
        // The counts are unsigned, so a sum of zero means that all four are zero.
        EXPECT_EQ(chip.crystalSets.count() + chip.breakSets.count() + chip.monsterSets.count() + chip.tboxSets.count(),
                  0u) << "no table, no positions";
    }
    // Rotations: pieces count them from the first kind of their group,
    // every cell of a block has the block's.
    EXPECT_EQ(chips->chips[9].rotation, 2);
    // The sole kind of its group, so it is its own first kind.
    EXPECT_EQ(chips->chips[78].rotation, 0);
    // Kind 93 has group 0, so its rotation cannot be counted from its group. It lies in the block
    // 91 to 94, two blocks after the one starting at 83, which gives 2.
    EXPECT_EQ(chips->chips[93].rotation, 2);
    // The block 159 to 162 is the fourth of group 20, counted from 147: (159 - 147) / 4 = 3.
    EXPECT_EQ(chips->chips[162].rotation, 3);
    // Footprints: a bridge half covers both cells, a block's anchor all four.
    const auto footprint = [&](std::int32_t kind) {
        // Flattened in the order low x, low z, width, depth, so one comparison covers the
        // rectangle. The values are small whole numbers, which floats hold exactly, so no
        // tolerance is needed.
        const MazeFootprint& f = chips->chips[kind].footprint;
        return std::vector<float>{f.x0, f.z0, f.width, f.depth};
    };
    // A cell is 24 wide and centred on the origin, hence -12 to 12 on both axes.
    EXPECT_EQ(footprint(15), (std::vector<float>{-12, -12, 24, 24}));
    // The second cell lies towards +z here, -12 to 36. Each further kind turns it a quarter: -x
    // for 80, -z for 81, +x for 82. On the negative sides the low corner moves to -36 while the
    // size stays positive.
    EXPECT_EQ(footprint(79), (std::vector<float>{-12, -12, 24, 48}));
    EXPECT_EQ(footprint(80), (std::vector<float>{-36, -12, 48, 24}));
    EXPECT_EQ(footprint(81), (std::vector<float>{-12, -36, 24, 48}));
    EXPECT_EQ(footprint(82), (std::vector<float>{-12, -12, 48, 24}));
    // Rotation 2 puts the other three cells towards -x and -z, so both axes run from -36 to 12.
    EXPECT_EQ(footprint(91), (std::vector<float>{-36, -36, 48, 48}));
    // The cell after the anchor covers itself alone, so a block's area is not counted again by its
    // other cells.
    EXPECT_EQ(footprint(92), (std::vector<float>{-12, -12, 24, 24}));
    EXPECT_EQ(footprint(159), (std::vector<float>{-12, -36, 48, 48}));
}

// The same list is passed to every call and compared whole each time, which also shows that
// findChips replaces old contents and does not append to them.
TEST(ChipTable, FindChipsListsKindsByMaskAndFamily) {
    auto chips = std::make_unique<MazeMaker>();
    chips->buildChips(nullptr, nullptr);
    Zizuz::PArray<std::int32_t> kinds;
    // Several families have a kind with open mask 3, such as 8, 25 and 29; the family filter
    // leaves just 63.
    EXPECT_TRUE(chips->findChips(3, MazeChipFlag::Room, 0, kinds));
    EXPECT_EQ(std::vector<std::int32_t>(kinds.begin(), kinds.end()), std::vector<std::int32_t>{63});
    EXPECT_FALSE(chips->findChips(15, MazeChipFlag::Room, 0, kinds)) << "no room piece opens four ways";
    // A failed search leaves the single kind 0 in the list, not an empty list. Callers that read
    // the first entry without looking at the result get the empty piece.
    EXPECT_EQ(std::vector<std::int32_t>(kinds.begin(), kinds.end()), std::vector<std::int32_t>{0});
    // Corridors open left and right, in kind order, without the ramps.
    EXPECT_TRUE(chips->findChips(5, MazeChipFlag::RampsAndCorridors, 0, kinds));
    EXPECT_EQ(std::vector<std::int32_t>(kinds.begin(), kinds.end()), (std::vector<std::int32_t>{5, 16, 18, 20, 22}));
    EXPECT_TRUE(chips->findChips(5, MazeChipFlag::Corridor, MazeChipFlag::Ramps, kinds));
    EXPECT_EQ(std::vector<std::int32_t>(kinds.begin(), kinds.end()), std::vector<std::int32_t>{5});
}

class ChipPositions : public InfinityFixture {};

// Kinds 5 and 6 share group 1 and so the same rows, at rotation 0 and 1. Any difference between
// the two chips therefore comes from the turning alone.
TEST_F(ChipPositions, SetsComeFromTheGroupsRowsTurnedWithTheChip) {
    loadTable();
    const MazeChip& straight = maker().chips[5];
    const MazeChip& turned = maker().chips[6];
    // Repeat count 3 gives three sets; the empty row with repeat count 2
    // is counted twice and gives none.
    ASSERT_EQ(straight.breakSets.count(), 3u);
    // Empty rows are kept as a count apart from the sets, weighted by their repeat count like the
    // others.
    EXPECT_EQ(straight.breakEmpty, 2);
    for (const MazePointSet& set : straight.breakSets) {
        // Stops the test before points[0] is read from a set that might be empty.
        ASSERT_EQ(set.count, 1u) << "slots above 999 are left out";
        EXPECT_NEAR(set.points[0].x, 1.0f, 1e-6f);
        EXPECT_NEAR(set.points[0].w, kHalfPi, 1e-6f) << "90 degrees";
    }
    // Rotation 1 turns (1, 0, 0) by -90 degrees to (0, 0, 1) and adds a
    // quarter turn to breakable objects and crystals.
    ASSERT_EQ(turned.breakSets.count(), 3u);
    const MazePoint& b = turned.breakSets[0].points[0];
    EXPECT_NEAR(b.x, 0.0f, 1e-6f);
    EXPECT_NEAR(b.z, 1.0f, 1e-6f);
    // The row's 90 degrees plus the chip's quarter turn make half a circle.
    EXPECT_NEAR(b.w, 2 * kHalfPi, 1e-6f);
    ASSERT_EQ(turned.crystalSets.count(), 1u);
    // The quarter turn alone: the crystal's row has angle 0.
    EXPECT_NEAR(turned.crystalSets[0].points[0].w, kHalfPi, 1e-6f);
    EXPECT_NEAR(turned.crystalSets[0].points[0].z, 1.0f, 1e-6f);
    // Box slots 5-7 ride 1000 higher, slot 8 2000; their angles are not turned.
    ASSERT_EQ(turned.tboxSets.count(), 1u);
    const MazePointSet& boxes = turned.tboxSets[0];
    ASSERT_EQ(boxes.count, 2u);
    // The tolerance is wider here because neighbouring floats near 1000 are about 0.00006 apart,
    // more than the 1e-6 used elsewhere.
    EXPECT_NEAR(boxes.points[0].y, 1000.0f, 1e-3f);
    EXPECT_NEAR(boxes.points[1].y, 2000.0f, 1e-3f);
    // 45 degrees, as in the row, although the chip is turned.
    EXPECT_NEAR(boxes.points[1].w, kHalfPi / 2, 1e-6f);
    // Monster points carry the slot's class: 0, 1, 2 and 4.
    ASSERT_EQ(straight.monsterSets.count(), 1u);
    const MazePointSet& monsters = straight.monsterSets[0];
    ASSERT_EQ(monsters.count, 4u);
    // For monsters w holds a class and not an angle, so nothing may be added to it when a chip is
    // turned. The classes are small whole numbers and compare exactly.
    const float classes[] = {monsters.points[0].w, monsters.points[1].w, monsters.points[2].w, monsters.points[3].w};
    EXPECT_EQ(std::vector<float>(std::begin(classes), std::end(classes)), (std::vector<float>{0, 1, 2, 4}));
    // The anchor is the group's first layout point of sub-key 0, turned,
    // its angle in radians without the chip's quarter turns.
    EXPECT_NEAR(straight.anchor.x, 1.0f, 1e-6f);
    EXPECT_NEAR(straight.anchor.y, 2.0f, 1e-6f);
    EXPECT_NEAR(straight.anchor.w, kHalfPi, 1e-6f);
    EXPECT_NEAR(turned.anchor.x, 0.0f, 1e-6f);
    EXPECT_NEAR(turned.anchor.z, 1.0f, 1e-6f);
    // The same angle as the unturned chip's, while x and z have moved. Code that places something
    // at the anchor has to add the chip's rotation itself.
    EXPECT_NEAR(turned.anchor.w, kHalfPi, 1e-6f);
    // A block's anchor cell has its group's rows; its other cells none.
    EXPECT_EQ(maker().chips[83].monsterSets.count(), 1u);
    EXPECT_NEAR(maker().chips[83].anchor.x, 12.0f, 1e-5f);
    EXPECT_EQ(maker().chips[84].monsterSets.count(), 0u);
    EXPECT_EQ(maker().chips[84].anchor.x, 0.0f) << "group 0 has no layout";
}

// Builds one chip twice, first with a valid kind, so that the second build has old sets to get rid
// of.
TEST_F(ChipPositions, AKindOutsideTheTableKeepsTheResetValues) {
    loadTable();
    MazeChip chip;
    chip.build(5, run().table);
    ASSERT_EQ(chip.breakSets.count(), 3u);
    // Without this, a message logged by the table load or the first build could satisfy the check
    // below.
    m_log.clear();
    // One past the last kind, 162.
    chip.build(163, run().table);
    EXPECT_TRUE(logged(1, "hen\n"));
    // The number asked for is stored even though no shape belongs to it, so a chip's kind alone
    // does not show that it was found in the table.
    EXPECT_EQ(chip.kind, 163);
    EXPECT_EQ(chip.ground, MazeChip::kGroundAsOpen);
    EXPECT_EQ(chip.breakSets.count() + chip.tboxSets.count(), 0u) << "rebuilt from nothing";
}

TEST_F(ChipPositions, AGroupWithTooManyRowsTakesItsLimit) {
    // A weight far past the limit: the chip keeps the limit's sets and says so.
    std::string source = "InfinityPosBreak i32 1 i32 900";
    // Fills the rest of the row with zeros. The row's first number is the group, 1, which kind 5
    // uses; the second is the repeat count.
    for (int n = 0; n < 36; ++n) {
        source += " f32 0";
    }
    loadTable(source + "\n");
    // The test holds only while the limit stays below the 900 repeats asked for.
    EXPECT_EQ(maker().chips[5].breakSets.count(), MazeChip::kPositionRowLimit);
    EXPECT_TRUE(logged(1, "MazeChip: pos ippai (group 1)\n"));
}

}  // namespace
