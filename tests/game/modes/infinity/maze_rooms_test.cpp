// Rooms made of corridor cells by their class until the rooms' share is
// reached or nothing is left, and the weights and positions every cell
// gets for the placement passes.
#include <gtest/gtest.h>

#include <cmath>

#include "tests/game/modes/infinity/maze_floor_fixture.h"

namespace {

class MazeRooms : public MazeTest::MazeFloorTest {};

constexpr std::uint32_t kRaisedRoom = 0x2000000;
constexpr std::uint32_t kQuietRoom = 0x800000;

TEST_F(MazeRooms, AQuietCellBecomesARoomPastTheShareAndRampsDecideItsKind) {
    // A corridor of seven between two dead ends, and below it three more
    // pieces: rooms put the share above 40 % before the first pass; ramps
    // put the ramps' share above 12 %.
    struct Case {
        const char* what;
        std::int32_t extraKind;
        std::uint32_t extraCount;
        std::uint32_t mark;
    };
    for (const Case& c : {Case{"rooms below", 60, 3, kRaisedRoom}, Case{"ramps below", 16, 2, kQuietRoom}}) {
        SCOPED_TRACE(c.what);
        auto f = floor(3, 7);
        paint(*f, {"4555551"});
        for (std::int32_t n = 0; n < static_cast<std::int32_t>(c.extraCount); ++n) {
            put(*f, 2, n, c.extraKind);
        }
        RandMgr stream = seeded(3);
        f->placeRooms(&stream);
        // The dead ends are rooms; the middle cell was the only quiet one.
        EXPECT_NE(chip(kind(*f, 0, 0))->flags & MazeChipFlag::Room, 0u);
        EXPECT_NE(chip(kind(*f, 0, 6))->flags & MazeChipFlag::Room, 0u);
        EXPECT_NE(chip(kind(*f, 0, 3))->flags & MazeChipFlag::Room, 0u) << MazeChecks::picture(*f);
        EXPECT_EQ(f->cellAt(0, 3)->extraFlags & (kRaisedRoom | kQuietRoom), c.mark);
        const bool ramps = c.mark == kRaisedRoom;
        for (const std::int32_t column : {2, 4}) {
            EXPECT_EQ((chip(kind(*f, 0, column))->flags & MazeChipFlag::Ramps) != 0, ramps) << column;
        }
        EXPECT_FALSE(logged(0, "room akirameron0,0\n"));
    }
}

TEST_F(MazeRooms, AFloorWithoutCorridorCellsGivesUpInTheFirstPass) {
    auto ramps = floor(3, 3, 4);
    put(*ramps, 0, 0, 16);
    put(*ramps, 0, 1, 16);
    RandMgr stream = seeded(5);
    const RandMgr before = stream;
    ramps->placeRooms(&stream);
    EXPECT_TRUE(logged(0, "room akirameron0,4\n"));
    EXPECT_EQ(drawsBetween(before, stream), 0);

    // Nothing on the floor at all: the shares are 0, not a division by 0.
    auto empty = floor(3, 3, 2);
    EXPECT_EQ(empty->roomRatio(), 0.0f);
    EXPECT_EQ(empty->gimmickRatio(), 0.0f);
    empty->placeRooms(&stream);
    EXPECT_TRUE(logged(0, "room akirameron0,2\n"));
}

TEST_F(MazeRooms, ARoomKeepsTheCellsOpenings) {
    auto f = floor(3, 3);
    paint(*f, {"6"});
    f->toRoomPiece(*f->cellAt(0, 0));
    EXPECT_EQ(kind(*f, 0, 0), 64);
    // A crossing has no room piece: it stays.
    paint(*f, {".F"});
    f->toRoomPiece(*f->cellAt(0, 1));
    EXPECT_EQ(kind(*f, 0, 1), MazeChipKind::Crossing);
}

TEST_F(MazeRooms, PercentagesComeFromThePositionSetsOfTheChip) {
    auto f = floor(3, 3);
    MazeChip boxes;
    boxes.setShape(52);
    for (std::uint32_t n = 0; n < 3; ++n) {
        (void)boxes.tboxSets.pushBack(MazePointSet());
    }
    boxes.tboxEmpty = 1;
    f->cellAt(1, 1)->setChip(&boxes, true);
    f->computeWeights();
    EXPECT_EQ(f->cellAt(1, 1)->percent[0], 75);
    EXPECT_EQ(f->cellAt(1, 1)->percent[1], 0) << "no monster sets";
    EXPECT_EQ(f->cellAt(0, 0)->percent[0], 0);
}

TEST_F(MazeRooms, FarnessIsZeroAtTheSourcesAndOneAtTheFarthestCell) {
    auto f = floor(3, 5);
    f->entranceCell = f->cellAt(1, 0);
    f->exitCell = f->cellAt(1, 1);
    f->computeWeights();
    EXPECT_EQ(f->occupiedCells.count(), 2u);
    EXPECT_EQ(f->cellAt(1, 0)->weights[12], 0.0f);
    EXPECT_EQ(f->cellAt(1, 1)->weights[12], 0.0f);
    // (0, 4) and (2, 4) lie 5 + 4 from them; (1, 2) lies 2 + 1.
    EXPECT_EQ(f->cellAt(0, 4)->weights[12], 1.0f);
    EXPECT_EQ(f->cellAt(2, 4)->weights[12], 1.0f);
    EXPECT_FLOAT_EQ(f->cellAt(1, 2)->weights[12], 1.0f / 27.0f);
}

TEST_F(MazeRooms, ChainsEndingOnSwitchesWeighByTheSwitchKind) {
    // A dead end (2, 0) whose chain of two ends on a crossing at (0, 0),
    // and beyond it an extension of three cells.
    struct Case {
        std::uint8_t level;
        float secondKind;
        float firstKind;
        float chainLength;
    };
    for (const Case& c : {Case{0, 1.3f, 1.0f, 2 * 0.4f + 1.0f}, Case{1, 1.0f, 1.6f, 5 * 0.4f + 1.0f}}) {
        SCOPED_TRACE(c.level);
        auto f = floor(3, 4);
        paint(*f, {"F555", "A...", "8..."});
        MazeCell& crossing = put(*f, 0, 0, MazeChipKind::Switch);
        crossing.bridgeLevel = c.level;
        MazeCell& deadEnd = *f->cellAt(2, 0);
        (void)deadEnd.chain.pushBack(f->cellAt(1, 0));
        (void)deadEnd.chain.pushBack(&crossing);
        deadEnd.chainEnd = &crossing;
        for (std::int32_t column = 1; column <= 3; ++column) {
            (void)deadEnd.extension.pushBack(f->cellAt(0, column));
        }
        f->computeWeights();
        EXPECT_FLOAT_EQ(deadEnd.weights[4], c.secondKind);
        EXPECT_FLOAT_EQ(deadEnd.weights[5], c.firstKind);
        EXPECT_FLOAT_EQ(deadEnd.weights[1], c.chainLength);
        EXPECT_FLOAT_EQ(deadEnd.weights[8], 1.0f) << "no ramps on the chain";
    }
}

TEST_F(MazeRooms, CellsStandOnTheGridCentredOnTheOrigin) {
    auto f = floor(7, 5);
    put(*f, 3, 2, 2);
    f->computePositions();
    EXPECT_EQ(f->cellAt(0, 0)->x, -72.0f);
    EXPECT_EQ(f->cellAt(0, 0)->z, -48.0f);
    EXPECT_EQ(f->cellAt(3, 2)->x, 0.0f);
    EXPECT_EQ(f->cellAt(3, 2)->z, 0.0f);
    EXPECT_EQ(f->cellAt(3, 2)->yaw, -1.5707964f) << "kind 2 is turned once";
    EXPECT_EQ(f->cellAt(6, 4)->x, 72.0f);
}

}  // namespace
