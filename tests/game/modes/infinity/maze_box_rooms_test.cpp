// The switch room and the stopper with its box, the box rooms with their
// kinds, pairs and limits, and the special room: a hills room, or a wedge
// room with its boxes and crystal laid out about the piece's anchor.
#include <gtest/gtest.h>

#include <cmath>
#include <vector>

#include "tests/game/modes/infinity/maze_floor_fixture.h"

namespace {

// Builds small floors on which few rooms can be chosen, so that most outcomes do not depend on the
// seed. The tests then set the wishes in the floor's counters and run one placing step at a time.
class MazeBoxRooms : public MazeTest::MazeFloorTest {
protected:
    // Floor 3 of layer 0 with room pieces of shape 11 at the places, every
    // weight 1.
    std::unique_ptr<MazeFloor> roomFloor(std::initializer_list<std::pair<int, int>> rooms) {
        auto f = floor(3, 5, 3);
        for (const auto& at : rooms) {
            put(*f, at.first, at.second, 52);
        }
        // Positions are computed once the pieces stand, and the wedge room test measures its boxes
        // from the room's x and z.
        f->computePositions();
        // Equal weights favour no cell; a test that wants to steer the choice raises a weight
        // after this.
        for (MazeCell& cell : f->cells) {
            for (float& weight : cell.weights) {
                weight = 1.0f;
            }
        }
        // This empties the maker's boxes, to which the placements of an earlier floor still refer
        // by id. A test that builds a second floor must read the box kinds of the first one
        // before.
        maker().boxes.reset();
        return f;
    }
    // The kinds come in the order of placement. Each treasure's boxId is used as an index, so this
    // must not be called once a test has padded the list with blank placements.
    std::vector<std::uint8_t> boxKinds(const MazeFloor& f) {
        std::vector<std::uint8_t> kinds;
        for (const MazeTboxPlacement& box : f.treasures) {
            kinds.push_back(maker().boxes[static_cast<std::uint32_t>(box.boxId)].kind);
        }
        return kinds;
    }
    // This changes rows that exist and adds none, so an unknown key leaves the table as it was.
    void setDefine(std::int32_t key, float value) {
        for (InfinityDefineData& define : m_rig.table.defines) {
            if (define.key == key) {
                define.value = value;
            }
        }
    }
};

TEST_F(MazeBoxRooms, TheSwitchTakesARoomAndTheStopperADeadEndRoomWithABox) {
    auto f = roomFloor({{0, 0}});
    // There is one piece of each sort, 64 for the switch and 52 for the stopper, so the places
    // expected below hold for any seed.
    put(*f, 1, 1, 64);
    f->counters[MazeFloor::wantSwitch] = 1;
    f->counters[MazeFloor::wantStopper] = 1;
    RandMgr stream = seeded(5);
    f->placeSwitch(&stream);
    EXPECT_EQ(f->switchState, 2);
    EXPECT_NE(f->cellAt(1, 1)->attributes & MazeCellFlag::SwitchCell, 0u);
    EXPECT_NE(f->cellAt(0, 0)->extraFlags & MazeCellFlag::Stopper, 0u);
    EXPECT_EQ(boxKinds(*f), (std::vector<std::uint8_t>{1}));
    EXPECT_EQ(f->treasures[0].cell, f->cellAt(0, 0));
    EXPECT_EQ(f->cellAt(0, 0)->attributes & MazeCellFlag::TboxKind3, 0u) << "no bonus on this layer";
    EXPECT_EQ(f->occupiedCells.count(), 2u);

    // Without a room for it there is no switch and no stopper.
    auto g = roomFloor({});
    g->counters[MazeFloor::wantSwitch] = 1;
    g->counters[MazeFloor::wantStopper] = 1;
    g->placeSwitch(&stream);
    EXPECT_EQ(g->switchState, 0);
    EXPECT_EQ(g->treasures.count(), 0u);
}

TEST_F(MazeBoxRooms, ANoBudgetFloorStillGetsTwoBoxesAndTheFirstGoesToTheFirstRoom) {
    struct Case {
        float firstRoomWeight;
        std::pair<int, int> firstBox;
    };
    // A row of -1 means that the place of the first box is left open, as the three rooms then
    // weigh the same. With weight 3 against 1 and 1, the first box has to land at (0, 4).
    for (const Case& c : {Case{1.0f, {-1, -1}}, Case{3.0f, {0, 4}}}) {
        SCOPED_TRACE(c.firstRoomWeight);
        auto f = roomFloor({{0, 0}, {0, 2}, {0, 4}});
        f->cellAt(0, 4)->weights[6] = c.firstRoomWeight;
        RandMgr stream = seeded(12);
        f->placeBoxRooms(&stream);
        EXPECT_EQ(boxKinds(*f), (std::vector<std::uint8_t>{1, 0}));
        if (c.firstBox.first >= 0) {
            EXPECT_EQ(f->treasures[0].cell, f->cellAt(c.firstBox.first, c.firstBox.second));
        }
        EXPECT_NE(f->treasures[0].cell, f->treasures[1].cell);
        EXPECT_NE(f->treasures[0].cell->attributes & MazeCellFlag::TboxKind1, 0u);
        EXPECT_NE(f->treasures[1].cell->attributes & MazeCellFlag::TboxKind0, 0u);
    }
}

TEST_F(MazeBoxRooms, ATrapRoomTakesTwoLinkedBoxesAndTheSixteenthBoxEndsIt) {
    auto f = roomFloor({{0, 0}, {0, 2}});
    MazeCell& trapRoom = *f->cellAt(0, 0);
    trapRoom.attributes |= MazeCellFlag::BlindTrap;
    // The trap flag is set before the call because it is what turns one box into a pair. Each link
    // names the other box, 1 and 0, and the room carries the marks of both kinds.
    ASSERT_TRUE(f->placeRoomBoxes(1, trapRoom, 1));
    ASSERT_EQ(f->treasures.count(), 2u);
    EXPECT_EQ(f->treasures[0].link, 1);
    EXPECT_EQ(f->treasures[1].link, 0);
    EXPECT_EQ(boxKinds(*f), (std::vector<std::uint8_t>{1, 0}));
    EXPECT_EQ(trapRoom.attributes & (MazeCellFlag::TboxKind0 | MazeCellFlag::TboxKind1),
              MazeCellFlag::TboxKind0 | MazeCellFlag::TboxKind1);
    // The second point of the set, beside the first.
    EXPECT_EQ(f->treasures[1].x - f->treasures[0].x, 3.0f);

    // With 15 boxes a pair does not fit, a single box does.
    while (f->treasures.count() < 15) {
        (void)f->treasures.pushBack(MazeTboxPlacement());
    }
    // 15 and 2 make 17, over the limit of 16, while 15 and 1 just fit. The count of 16 below also
    // shows that the refused pair left no half of itself behind.
    EXPECT_FALSE(f->placeRoomBoxes(1, trapRoom, 0));
    EXPECT_TRUE(f->placeRoomBoxes(0, *f->cellAt(0, 2), 0));
    EXPECT_EQ(f->treasures.count(), 16u);
    RandMgr stream = seeded(1);
    // The budget asks for three more boxes though the list is full, so the step has to log the
    // limit and add nothing.
    f->counters[MazeFloor::treasureBudget] = 3;
    f->placeBoxRooms(&stream);
    EXPECT_TRUE(logged(1, "0-3: tbox limit[16]\n"));
    EXPECT_EQ(f->treasures.count(), 16u);
    // A piece that is no box room takes none.
    EXPECT_FALSE(f->placeRoomBoxes(0, *f->cellAt(2, 2), 0));
}

TEST_F(MazeBoxRooms, MissingBoxRoomsAreLoggedWithThePlannedCount) {
    auto f = roomFloor({{0, 0}});
    // Plan and counter both start at 5. The one box placed takes the counter down to 4, while the
    // logged line still says 5.
    f->plan[MazeFloor::treasureBudget] = 5;
    f->counters[MazeFloor::treasureBudget] = 5;
    RandMgr stream = seeded(2);
    f->placeBoxRooms(&stream);
    // Five boxes: 2 + (5 - 2) x 50 % more of kind 1; only one room.
    EXPECT_EQ(boxKinds(*f), (std::vector<std::uint8_t>{1}));
    EXPECT_TRUE(logged(2, "0-3: tbox room [need 5]\n"));
    EXPECT_EQ(f->counters[MazeFloor::treasureBudget], 4);
}

TEST_F(MazeBoxRooms, AWedgeRoomHoldsFourItemsOrThreeByItsDefine) {
    struct Case {
        float define;
    };
    // The roll e runs from 0 to 99. A define of 99 lets every roll through, 0 lets through a roll
    // of 0 alone, and -3 lets through all of them.
    for (const Case& c : {Case{99.0f}, Case{0.0f}, Case{-3.0f}}) {
        SCOPED_TRACE(c.define);
        setDefine(162, c.define);
        for (std::uint32_t seed = 1; seed <= 6; ++seed) {
            auto f = roomFloor({{1, 2}});
            MazeCell& room = *f->cellAt(1, 2);
            // The raised room separates the two kinds of height: the object is expected at 9.68,
            // which is 1.68 above the room, the boxes at 0.43 whatever the room's height.
            room.y = 8.0f;
            f->counters[MazeFloor::wantWedgeRoom] = 1;
            RandMgr stream = seeded(seed);
            // The copy is taken before the floor uses the stream, and it follows the same order of
            // draws: one float first, then the roll. An extra draw ahead of the roll in
            // placeSpecialRoom would make this prediction wrong.
            RandMgr copy = stream;
            (void)copy.nextFloat();
            const std::uint32_t e = copy.next() % 100;
            // A negative define compares as a large unsigned value.
            const bool four = c.define < 0.0f || e <= static_cast<std::uint32_t>(c.define);
            f->placeSpecialRoom(&stream);
            EXPECT_NE(room.attributes & MazeCellFlag::WedgeRoom, 0u);
            // Four items are three boxes and one object, three items are three boxes and no
            // object. That is why the object count is checked together with the kinds.
            EXPECT_EQ(boxKinds(*f), four ? (std::vector<std::uint8_t>{1, 1, 3}) : (std::vector<std::uint8_t>{1, 3, 3}));
            ASSERT_EQ(f->objects.count(), four ? 1u : 0u);
            for (const MazeTboxPlacement& box : f->treasures) {
                EXPECT_EQ(box.y, 0.43f) << "boxes stand on the floor";
            }
            // The anchor (2, 0, -1) at 30 degrees on an unturned room; the
            // first slot 1.15 along.
            const float turn = 30.0f * 3.14159265f / 180.0f;
            // With sin 30 = 0.5 and cos 30 = 0.866 the slot lies at room.x + 2.575 and room.z -
            // 0.004.
            const float x = 2.0f + room.x + 1.15f * std::sin(turn);
            const float z = -1.0f + room.z + 1.15f * std::cos(turn);
            // With four items the object takes the first slot; otherwise the first box stands
            // there and also takes the anchor's turn as its yaw.
            if (four) {
                EXPECT_FLOAT_EQ(f->objects[0].y, 9.68f);
                EXPECT_NEAR(f->objects[0].x, x, 1e-4f);
                EXPECT_NEAR(f->objects[0].z, z, 1e-4f);
            } else {
                EXPECT_NEAR(f->treasures[0].x, x, 1e-4f);
                EXPECT_NEAR(f->treasures[0].z, z, 1e-4f);
                EXPECT_NEAR(f->treasures[0].yaw, turn, 1e-5f);
            }
        }
    }
}

TEST_F(MazeBoxRooms, BothWishesGiveAHillsRoomAndTrapsWeighFiveTimes) {
    auto f = roomFloor({{0, 0}});
    f->cellAt(0, 0)->attributes |= MazeCellFlag::FireTrap;
    f->counters[MazeFloor::wantWedgeRoom] = 1;
    f->counters[MazeFloor::wantHillsRoom] = 1;
    RandMgr stream = seeded(3);
    f->placeSpecialRoom(&stream);
    EXPECT_EQ(f->cellAt(0, 0)->attributes & (MazeCellFlag::HillsRoom | MazeCellFlag::WedgeRoom),
              MazeCellFlag::HillsRoom);
    // The hills room gives up the fire trap it was chosen with, takes no boxes and is marked as
    // occupied.
    EXPECT_EQ(f->cellAt(0, 0)->attributes & MazeCellFlag::Traps, 0u);
    EXPECT_EQ(f->treasures.count(), 0u);
    EXPECT_TRUE(f->occupiedCells.contains(f->cellAt(0, 0)));

    // A trap room of weight 5 beside a plain one of weight 1 should win about 50 of 60 draws. The
    // bounds allow 41 to 59, so the plain room must win at least once as well.
    std::uint32_t trapChosen = 0;
    for (std::uint32_t seed = 1; seed <= 60; ++seed) {
        auto g = roomFloor({{0, 0}, {0, 4}});
        g->cellAt(0, 4)->attributes |= MazeCellFlag::CraftTrap;
        g->counters[MazeFloor::wantHillsRoom] = 1;
        RandMgr draws = seeded(seed);
        g->placeSpecialRoom(&draws);
        trapChosen += (g->cellAt(0, 4)->attributes & MazeCellFlag::HillsRoom) != 0 ? 1 : 0;
    }
    EXPECT_GT(trapChosen, 40u) << "five to one";
    EXPECT_LT(trapChosen, 60u);
}

}  // namespace
