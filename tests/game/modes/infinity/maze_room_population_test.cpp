// The rooms filled from their chips' point sets: one box set and one
// monster set a cell by shape with the budgets each shape moves, the floor
// topped up to its wished monster count, and the decorations (breakable
// objects, light sets and the point lights they give).
#include <bit>
#include <cstring>

#include "game/tables/maze_make_data_table.h"
#include "tests/game/modes/infinity/maze_floor_fixture.h"

namespace MazeTest {
namespace {

// The two rows give the floor one monster of group 1 (type 0) and one of group 4 (type 11), so the
// group of a placed monster tells which row was picked.
class MazePopulationTest : public MazeFloorTest {
protected:
    MazePopulationTest() {
        addRow(0, "small");
        addRow(11, "tiny");
    }
    void addRow(std::uint8_t type, const char* name) {
        InfinityMonsData row;
        row.attr1 = type;
        row.attr6 = 1;
        row.flags = kLayer0Floors0To4;
        std::strncpy(row.names[0], name, InfinityMonsData::kNameLength - 1);
        row.used = true;
        (void)m_rig.table.monsters.pushBack(row);
    }
    // The order of the points is kept, and the tests rely on it when they compare the first or
    // last placement with its point.
    static MazePointSet points(std::initializer_list<MazePoint> list) {
        MazePointSet set;
        for (const MazePoint& p : list) {
            set.points[set.count++] = p;
        }
        return set;
    }
    // The chip of the kind given its box sets (with empty alternatives)
    // and monster sets.
    MazeChip& dress(std::int32_t kind, std::initializer_list<MazePointSet> boxes, std::int32_t emptyBoxes,
                    std::initializer_list<MazePointSet> monsterSets) {
        // This is the maker's own chip, so the change reaches every cell of the kind and stays for
        // the floors built later in the test, until the chip is dressed again.
        MazeChip& c = maker().chips[kind];
        c.tboxSets.reset();
        c.monsterSets.reset();
        for (const MazePointSet& s : boxes) {
            (void)c.tboxSets.pushBack(s);
        }
        for (const MazePointSet& s : monsterSets) {
            (void)c.monsterSets.pushBack(s);
        }
        c.tboxEmpty = emptyBoxes;
        return c;
    }
    const Zizuz::PArray<std::int32_t>& shapes(std::initializer_list<std::int32_t> list) {
        // The returned reference is to the one shared list, so the next call overwrites what an
        // earlier call returned.
        m_shapes.reset();
        for (std::int32_t s : list) {
            (void)m_shapes.pushBack(s);
        }
        return m_shapes;
    }
    // Kept as a member because shapes returns a reference to it, which must outlive that call.
    Zizuz::PArray<std::int32_t> m_shapes;
    std::unique_ptr<MazeFloor> prepared(std::uint32_t rows, std::uint32_t columns) {
        auto f = floor(rows, columns);
        // The roster and the box list belong to the maker, not to the floor. Clearing the names
        // and boxes here keeps repeat counts and boxes of an earlier floor in the same test out of
        // the next one.
        f->prepareMonsterCandidates(0, 0, 0);
        maker().monsterTable.clearAllNames();
        maker().boxes.reset();
        return f;
    }
};

// Each case starts both budgets at 10 and places two boxes and two monsters. What remains shows
// the shape's own rise: for shape 8 the treasure budget ends at 10 + 3 - 2 = 11 and the monster
// budget at 10 + 2 - 2 = 10.
TEST_F(MazePopulationTest, EachShapeMovesItsBudgetsForASetWithoutEmptyAlternative) {
    const struct {
        std::int32_t kind;
        std::int32_t shape;
        std::uint8_t treasureRise;
        std::uint8_t monsterRise;
        std::uint8_t exemptRise;
    } cases[] = {{131, 8, 3, 2, 0}, {139, 10, 3, 2, 0}, {147, 20, 3, 2, 0}, {115, 15, 1, 1, 1},
                 {79, 18, 0, 1, 1},  {83, 19, 1, 1, 4},  {99, 28, 3, 1, 3}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.shape);
        // The kinds are plain numbers, so this stops the case if the chip table no longer gives
        // that kind the shape being tested.
        ASSERT_EQ(maker().chips[c.kind].group, c.shape);
        // Shape 28 passes over its monster set 0 while no set was taken by
        // chance: the second set is the one placed.
        const MazePointSet pair = points({{0, 0, 0, 0}, {1, 0, 0, 0}});
        // The second box point has the height 1000, which stands for a box of kind 1. No empty
        // alternative means the set is taken without a roll.
        MazeChip& chip = dress(c.kind, {points({{1, 0, 2, 0}, {2, 1000, 3, 0}})}, 0, {pair});
        if (c.shape == 28) {
            chip.monsterSets.reset();
            (void)chip.monsterSets.pushBack(points({{0, 0, 0, 9}}));
            (void)chip.monsterSets.pushBack(pair);
        }
        auto f = prepared(3, 3);
        MazeCell& cell = put(*f, 1, 1, c.kind);
        // Points are relative to the cell: box x is 10 + 1 = 11 for the first point, and box z is
        // 20 + 3 = 23 for the second.
        cell.x = 10.0f;
        cell.z = 20.0f;
        f->counters[MazeFloor::treasureBudget] = 10;
        f->counters[MazeFloor::monsterBudget] = 10;
        RandMgr stream = seeded(3);
        f->populateRoomsByShape(&stream, shapes({c.shape}));

        ASSERT_EQ(f->treasures.count(), 2u);
        EXPECT_EQ(maker().boxes.count(), 2u);
        EXPECT_EQ(maker().boxes[f->treasures[1].boxId].kind, 1);
        EXPECT_FLOAT_EQ(f->treasures[0].x, 11.0f);
        EXPECT_FLOAT_EQ(f->treasures[1].z, 23.0f);
        EXPECT_EQ(f->treasures[1].link, -1);
        EXPECT_EQ(f->counters[MazeFloor::treasureBudget], 10 + c.treasureRise - 2);
        // Two monsters also settle the case of shape 28, whose set 0 has a single point: a count
        // of 1 would mean the wrong set was placed.
        ASSERT_EQ(f->monsters.count(), 2u);
        EXPECT_EQ(f->counters[MazeFloor::monsterBudget], 10 + c.monsterRise - 2);
        // Kept apart from the monster budget: shapes 8, 10 and 20 raise that budget by 2 but
        // exempt no monster, while shape 19 raises it by 1 and exempts 4.
        EXPECT_EQ(f->counters[MazeFloor::exemptMonsters], c.exemptRise);
        EXPECT_NE(cell.attributes & MazeCellFlag::Used, 0u);
        // Occupation is recorded twice, as a flag on the cell and in the floor's list, and both
        // must agree.
        EXPECT_TRUE(f->occupiedCells.contains(&cell));
    }
}

TEST_F(MazePopulationTest, FirstHallAsksForOneGroupFourOrFiveMonster) {
    // The x values 0, 1 and 2 identify the points. The first monster stands at x 2, which shows
    // that the set is worked through from its end.
    dress(83, {}, 0, {points({{0, 0, 0, 0}, {1, 0, 0, 0}, {2, 0, 0, 0}})});
    auto f = prepared(3, 3);
    put(*f, 1, 1, 83);
    RandMgr stream = seeded(8);
    f->populateRoomsByShape(&stream, shapes({19}));
    // Placed from the last point: the request is met once, then plain picks.
    ASSERT_EQ(f->monsters.count(), 3u);
    EXPECT_EQ(f->monsters[0].group, 4);
    EXPECT_FLOAT_EQ(f->monsters[0].x, 2.0f);
    // The points have size 0, yet the plain picks still give the class 1 row, so a size of 0
    // doesn't limit a point to class 0.
    EXPECT_EQ(f->monsters[1].group, 1);
    EXPECT_EQ(f->monsters[2].group, 1);
}

// Six cells of one shape are stacked in a single column and read in row order, so that an earlier
// row stands for an earlier decision. Forty seeds are tried because the result of a single roll
// isn't fixed.
TEST_F(MazePopulationTest, ASetTakenByChanceIsTakenByEveryLaterCell) {
    // One box set and one empty alternative: the first cells roll.
    dress(115, {points({{0, 0, 0, 0}})}, 1, {points({{0, 0, 0, 0}})});
    std::uint32_t seedsWithChance = 0;
    for (std::uint32_t seed = 1; seed <= 40; ++seed) {
        auto f = prepared(6, 1);
        for (std::int32_t row = 0; row < 6; ++row) {
            put(*f, row, 0, 115);
        }
        RandMgr stream = seeded(seed);
        f->populateRoomsByShape(&stream, shapes({15}));
        bool taken = false;
        for (std::int32_t row = 0; row < 6; ++row) {
            const MazeCell* cell = f->cellAt(row, 0);
            bool boxed = false;
            for (const MazeTboxPlacement& box : f->treasures) {
                boxed = boxed || box.cell == cell;
            }
            bool monsters = false;
            for (const MazeMonsterPlacement& m : f->monsters) {
                monsters = monsters || m.cell == cell;
            }
            // Checked before taken is updated at the end of the loop, so the first cell that takes
            // the set is free to do so and only the rows below it are bound.
            if (taken) {
                EXPECT_TRUE(boxed) << seed << " row " << row;
            }
            // A cell with an empty alternative that took its set holds no
            // monsters; one that did not take it gets its monster set.
            EXPECT_NE(boxed, monsters) << seed << " row " << row;
            taken = taken || boxed;
        }
        // Counts seeds where the set was taken but some earlier cell had missed it, for example
        // boxes in rows 2 to 5 only, which makes 4.
        seedsWithChance += taken && f->treasures.count() < 6 ? 1 : 0;
    }
    // Without such a seed the rule above would never have been tested: every run would have boxes
    // in all rows or in none.
    EXPECT_GT(seedsWithChance, 0u);
}

// The thousands of a point's height choose the box kind and only the rest is height: 2001.5 gives
// kind 3 at 1.5, 1000 gives kind 1 at 0, and 3 stays an ordinary kind 0 at 3.
TEST_F(MazePopulationTest, BoxKindsComeFromTheHeightAndAFullFloorMakesNoBoxes) {
    dress(115, {points({{0, 2001.5f, 0, 0}, {0, 1000.0f, 0, 0}, {0, 3.0f, 0, 0}})}, 0, {});
    auto f = prepared(3, 3);
    put(*f, 0, 0, 115);
    put(*f, 2, 2, 115);
    RandMgr stream = seeded(2);
    f->populateRoomsByShape(&stream, shapes({15}));
    // Two cells with three boxes each. Only the first three are compared below, since the second
    // cell repeats the same set.
    ASSERT_EQ(f->treasures.count(), 6u);
    const struct {
        std::uint8_t kind;
        float y;
    } expected[] = {{3, 1.5f}, {1, 0.0f}, {0, 3.0f}};
    for (std::uint32_t n = 0; n < 3; ++n) {
        EXPECT_EQ(maker().boxes[f->treasures[n].boxId].kind, expected[n].kind);
        EXPECT_FLOAT_EQ(f->treasures[n].y, expected[n].y);
    }

    // 14 boxes and a set of 3 would pass 16: no box, a warning, and the
    // cell still takes its monsters.
    dress(115, {points({{0, 0, 0, 0}, {0, 0, 0, 0}, {0, 0, 0, 0}})}, 0, {points({{0, 0, 0, 0}})});
    auto full = prepared(3, 3);
    for (std::uint32_t n = 0; n < 14; ++n) {
        (void)full->treasures.pushBack(MazeTboxPlacement());
    }
    MazeCell& cell = put(*full, 1, 1, 115);
    full->populateRoomsByShape(&stream, shapes({15}));
    EXPECT_EQ(full->treasures.count(), 14u);
    // The 14 placements were pushed onto the floor directly, not through the maker, so any box
    // here would come from the refused set. The set is dropped as a whole, although two of its
    // boxes would still fit.
    EXPECT_EQ(maker().boxes.count(), 0u);
    EXPECT_TRUE(logged(1, "ippai! tbox\n"));
    ASSERT_EQ(full->monsters.count(), 1u);
    EXPECT_EQ(full->monsters[0].cell, &cell);
}

// Both chips could fill their cells. The first is held back by its occupied mark and the second by
// shape 19 not being in the list.
TEST_F(MazePopulationTest, OccupiedAndUnlistedCellsAreLeftAlone) {
    dress(115, {points({{0, 0, 0, 0}})}, 0, {points({{0, 0, 0, 0}})});
    dress(83, {points({{0, 0, 0, 0}})}, 0, {points({{0, 0, 0, 0}})});
    auto f = prepared(3, 3);
    MazeCell& wedge = put(*f, 0, 0, 115);
    f->markOccupied(&wedge);
    put(*f, 2, 2, 83);
    RandMgr stream = seeded(4);
    // A copy of the stream's state before the call. Skipped cells must not draw, or the random
    // sequence for everything placed later would shift.
    const RandMgr before = stream;
    f->populateRoomsByShape(&stream, shapes({15}));
    EXPECT_EQ(f->treasures.count(), 0u);
    EXPECT_EQ(f->monsters.count(), 0u);
    EXPECT_EQ(drawsBetween(before, stream), 0);
}

// 31 monsters and a set of two would pass 32. Unlike a box set, the monster set isn't dropped
// whole: its first monster fills the last place.
TEST_F(MazePopulationTest, AFullMonsterListWarnsAndArmsNoRequest) {
    dress(83, {}, 0, {points({{0, 0, 0, 0}, {0, 0, 0, 0}})});
    auto f = prepared(3, 3);
    for (std::uint32_t n = 0; n < 31; ++n) {
        (void)f->monsters.pushBack(MazeMonsterPlacement());
    }
    put(*f, 1, 1, 83);
    RandMgr stream = seeded(6);
    f->populateRoomsByShape(&stream, shapes({19}));
    EXPECT_TRUE(logged(1, "ippai! mons\n"));
    // Shape 19 would normally exempt 4 monsters and ask for one of group 4 or 5. Neither happens
    // here, so the last monster is a plain group 1 pick.
    EXPECT_EQ(f->counters[MazeFloor::exemptMonsters], 0);
    ASSERT_EQ(f->monsters.count(), 32u);
    EXPECT_EQ(f->monsters[31].group, 1);
}

// ---- The wished monster count ----

class MazeMonsterWishTest : public MazePopulationTest {
protected:
    // Room piece and corridor kinds of an opening mask.
    std::int32_t kindOf(std::uint32_t open, std::uint32_t family) {
        Zizuz::PArray<std::int32_t> kinds;
        // An EXPECT is used because the ASSERT macros only work in functions that return void.
        EXPECT_TRUE(maker().findChips(static_cast<std::int32_t>(open), family, 0, kinds));
        return kinds[0];
    }
    // One empty box alternative is the default, since fillMonsterWish turns a room without any
    // into a treasure room once the wish is exceeded.
    MazeChip& withMonsters(std::int32_t kind, std::uint32_t count, std::int32_t emptyBoxes = 1) {
        MazePointSet set;
        for (std::uint32_t n = 0; n < count; ++n) {
            set.points[set.count++] = MazePoint();
        }
        MazeChip& c = maker().chips[kind];
        c.monsterSets.reset();
        (void)c.monsterSets.pushBack(set);
        c.tboxEmpty = emptyBoxes;
        return c;
    }
};

// The placed count is held against wish plus exempt. 10 + 4 = 14 against 12 lets the one-monster
// set in, and so does 13 against 11, but 10 + 3 = 13 against 12 doesn't: a gap of one isn't
// enough.
TEST_F(MazeMonsterWishTest, ExemptMonstersRaiseWhatMayStillBePlaced) {
    const std::int32_t room = kindOf(MazeSide::Left | MazeSide::Right, MazeChipFlag::Room);
    withMonsters(room, 1);
    const struct {
        std::uint8_t wish;
        std::uint8_t exempt;
        std::uint32_t placed;
        bool added;
    } cases[] = {{10, 4, 12, true}, {10, 0, 12, false}, {10, 3, 12, false}, {13, 0, 11, true}};
    for (const auto& c : cases) {
        auto f = prepared(1, 1);
        for (std::uint32_t n = 0; n < c.placed; ++n) {
            (void)f->monsters.pushBack(MazeMonsterPlacement());
        }
        put(*f, 0, 0, room);
        f->plan[MazeFloor::wishedMonsterCount] = c.wish;
        f->counters[MazeFloor::exemptMonsters] = c.exempt;
        RandMgr stream = seeded(1);
        f->fillMonsterWish(&stream);
        EXPECT_EQ(f->monsters.count(), c.placed + (c.added ? 1 : 0)) << int(c.wish) << " " << int(c.exempt);
    }
}

TEST_F(MazeMonsterWishTest, NoWishTurnsRoomsWithoutEmptyBoxAlternativeIntoTreasureRooms) {
    // Shape 11 (a box room) without empty alternative, and one with.
    std::int32_t boxRoom = -1;
    for (const MazeChip& c : maker().chips) {
        // Takes the first chip of shape 11 and ignores the rest; the check after the loop stops
        // the test if there is none.
        if (c.group == 11 && boxRoom < 0) {
            boxRoom = c.kind;
        }
    }
    ASSERT_GE(boxRoom, 0);
    MazeChip& c = withMonsters(boxRoom, 1, 0);
    c.tboxSets.reset();
    MazePointSet box;
    box.points[box.count++] = MazePoint{1, 0, 1, 0};
    (void)c.tboxSets.pushBack(box);
    auto f = prepared(2, 1);
    put(*f, 0, 0, boxRoom);
    RandMgr stream = seeded(5);
    // The wish was never set and counts as 0, so even a single monster exceeds it. The room gets
    // its box instead, and the log names the cell as row, column.
    f->fillMonsterWish(&stream);
    EXPECT_EQ(f->monsters.count(), 0u);
    ASSERT_EQ(f->treasures.count(), 1u);
    EXPECT_TRUE(logged(2, "0-0[0,0]: 魔獣の希望数(0)を超えたため宝箱に変換しました\n"));

    // c is still the maker's chip, so the second floor sees this change while the box set stays in
    // place. Only the empty alternative now keeps the room from becoming a treasure room.
    c.tboxEmpty = 1;
    auto g = prepared(2, 1);
    put(*g, 1, 0, boxRoom);
    g->fillMonsterWish(&stream);
    EXPECT_EQ(g->treasures.count(), 0u);
    EXPECT_TRUE(logged(2, "0-0[1,0]: 魔獣の希望数(0)に達しました\n"));
}

// The floor has no room chip at all, so the monster can only come from a corridor being accepted.
TEST_F(MazeMonsterWishTest, CorridorsTakeMonstersInTheSecondSweepAndBecomeRooms) {
    const std::uint32_t open = MazeSide::Up | MazeSide::Down;
    const std::int32_t corridor = kindOf(open, MazeChipFlag::Corridor);
    const std::int32_t crossing = MazeChipKind::Crossing;
    withMonsters(corridor, 1);
    withMonsters(crossing, 1);
    auto f = prepared(2, 1);
    MazeCell& straight = put(*f, 0, 0, corridor);
    put(*f, 1, 0, crossing);
    f->plan[MazeFloor::wishedMonsterCount] = 5;
    RandMgr stream = seeded(2);
    f->fillMonsterWish(&stream);
    ASSERT_EQ(f->monsters.count(), 1u);
    EXPECT_EQ(f->monsters[0].cell, &straight);
    EXPECT_NE(straight.chipFlagsOf() & MazeChipFlag::Room, 0u);
    // The cell changes to a room chip with the same openings. Any other mask would cut the path to
    // its neighbour or open it into a wall.
    EXPECT_EQ(static_cast<std::uint32_t>(straight.chip->open), open);
    // The crossing has a monster set and the wish of 5 is far from met, yet it is neither filled
    // nor changed.
    EXPECT_EQ(kind(*f, 1, 0), crossing);
}

// 30 monsters and a set of three make 33. The wish of 100 is set high so that only the maximum of
// 32 can refuse the set, and here it is refused whole: the count stays at 30.
TEST_F(MazeMonsterWishTest, AFullFloorRefusesWithTheMaximumLine) {
    const std::int32_t room = kindOf(MazeSide::Left | MazeSide::Right, MazeChipFlag::Room);
    withMonsters(room, 3);
    auto f = prepared(1, 1);
    for (std::uint32_t n = 0; n < 30; ++n) {
        (void)f->monsters.pushBack(MazeMonsterPlacement());
    }
    put(*f, 0, 0, room);
    f->plan[MazeFloor::wishedMonsterCount] = 100;
    RandMgr stream = seeded(1);
    f->fillMonsterWish(&stream);
    EXPECT_EQ(f->monsters.count(), 30u);
    EXPECT_TRUE(logged(2, "0-0[0,0]: 魔獣の最大数(32)に達しました\n"));
}

// ---- Breakable objects and light sets ----

class MazeDecorationsTest : public MazePopulationTest {
protected:
    // A chip whose breakable sets hold the given object counts.
    void breakSets(std::int32_t kind, std::initializer_list<std::uint32_t> objects) {
        MazeChip& c = maker().chips[kind];
        c.breakSets.reset();
        for (const std::uint32_t n : objects) {
            MazePointSet set;
            // Only the number of objects matters to these tests, so the count is set directly and
            // the points keep their initial values.
            set.count = n;
            (void)c.breakSets.pushBack(set);
        }
    }
    static std::uint32_t chosen(MazeFloor& f) {
        std::uint32_t objects = 0;
        for (std::int32_t column = 0; column < f.columns; ++column) {
            for (std::int32_t row = 0; row < f.rows; ++row) {
                const MazeCell& cell = *f.cellAt(row, column);
                // breakableSet counts from 1, and 0 means no set, so set 1 is found at index 0.
                objects += cell.breakableSet != 0 ? cell.chip->breakSets[cell.breakableSet - 1].count : 0;
            }
        }
        return objects;
    }
};

// Every chip offers a single set of one object, so the number of objects equals the number of
// cells chosen. 12 over 50 is 0.24 and still below a quarter, so a thirteenth is needed.
TEST_F(MazeDecorationsTest, BreakablesStopAtAQuarterOfTheNonEmptyCells) {
    const std::int32_t straight = MazeChipKind::AlongColumns;
    breakSets(straight, {1});
    auto f = prepared(5, 10);
    for (std::int32_t row = 0; row < 5; ++row) {
        for (std::int32_t column = 0; column < 10; ++column) {
            put(*f, row, column, straight);
        }
    }
    f->markOccupied(f->cellAt(0, 0));
    RandMgr stream = seeded(9);
    f->placeBreakables(&stream);
    // 13 objects over 50 cells is the first count at 0.26.
    EXPECT_EQ(chosen(*f), 13u);
    EXPECT_EQ(f->cellAt(0, 0)->breakableSet, 0u);
}

TEST_F(MazeDecorationsTest, RoomsAndAnchorsChooseFirstAndNoSetMeansNoDraw) {
    const std::int32_t room = [&] {
        Zizuz::PArray<std::int32_t> kinds;
        (void)maker().findChips(MazeSide::Left | MazeSide::Right, MazeChipFlag::Room, 0, kinds);
        return kinds[0];
    }();
    // All three sets have two objects, so the total is the same whichever set the draw picks, and
    // the number of draws can be checked exactly.
    breakSets(room, {2, 2, 2});
    breakSets(MazeChipKind::AlongColumns, {});
    auto f = prepared(2, 2);
    put(*f, 0, 0, room);
    put(*f, 1, 1, room);
    // An anchor of a piece whose chip has no sets: nothing, no draw.
    MazeCell& anchor = put(*f, 0, 1, MazeChipKind::AlongColumns);
    (void)anchor.groupMembers.pushBack(f->cellAt(1, 0));
    RandMgr stream = seeded(12);
    const RandMgr before = stream;
    f->placeBreakables(&stream);
    // Two rooms of 2 objects cover 4 / 4 cells: no spread draw after them.
    EXPECT_EQ(drawsBetween(before, stream), 2);
    EXPECT_NE(f->cellAt(0, 0)->breakableSet, 0u);
    // The stored number runs from 1 to 3 for three sets; 0 would mean that the room chose none.
    EXPECT_LE(f->cellAt(0, 0)->breakableSet, 3u);
    EXPECT_EQ(anchor.breakableSet, 0u);

    // A floor of empty cells only ends at once.
    auto empty = prepared(3, 3);
    empty->placeBreakables(&stream);
    EXPECT_EQ(chosen(*empty), 0u);
}

TEST_F(MazeDecorationsTest, LightSetsCountTheEmptyAlternatives) {
    MazeChip& c = maker().chips[MazeChipKind::AlongColumns];
    c.crystalSets.reset();
    (void)c.crystalSets.pushBack(MazePointSet());
    (void)c.crystalSets.pushBack(MazePointSet());
    // Two sets and two empty alternatives make four equally weighted outcomes for one draw.
    c.crystalEmpty = 2;
    auto f = prepared(3, 3);
    for (std::int32_t row = 0; row < 3; ++row) {
        put(*f, row, 1, MazeChipKind::AlongColumns);
    }
    RandMgr stream = seeded(21);
    // A second stream in the same state replays the draws, so it has to be copied before
    // chooseLightSets moves the first one on.
    RandMgr expected = stream;
    f->chooseLightSets(&stream);
    // Only the three cells with the chip draw (column by column, the
    // stored grid's filler included).
    for (std::int32_t row = 0; row < 3; ++row) {
        const std::uint32_t r = expected.next() % 4;
        // The empty alternatives come first: remainders 0 and 1 give no set, 2 gives set 1 and 3
        // gives set 2.
        EXPECT_EQ(f->cellAt(row, 1)->lightSet, r < 2 ? 0u : r - 1) << row;
        EXPECT_EQ(f->cellAt(row, 0)->lightSet, 0u);
    }
    // Both streams must stand at the same place, which shows that the cells without the chip used
    // no draw.
    EXPECT_EQ(drawsBetween(expected, stream), 0);
}

TEST_F(MazeDecorationsTest, PointLightsFollowTheLayersLightDefinition) {
    InfinityPointLightData light;
    (void)light.name.assign("pt_torch");
    const float head[4] = {1.0f, 4.0f, 0.5f, 0.8f};
    for (std::uint32_t n = 0; n < 4; ++n) {
        // The definition keeps these four as raw 32-bit values, so the bits of each float are
        // stored unchanged. A plain conversion would turn 0.5 into 0.
        light.values[n] = std::bit_cast<std::uint32_t>(head[n]);
    }
    light.floats[0] = 0.6f;
    light.floats[1] = 0.4f;
    light.floats[2] = 12.0f;
    light.used = true;
    (void)m_rig.table.pointLights.pushBack(light);
    (void)m_rig.table.assets[0][0][40].assign("pt_torch");
    MazeChip& c = maker().chips[MazeChipKind::AlongColumns];
    c.crystalSets.reset();
    MazePointSet set;
    set.points[set.count++] = MazePoint{1, 2, 3, 0};
    set.points[set.count++] = MazePoint{-1, 0, 0, 0};
    (void)c.crystalSets.pushBack(set);

    // Two floors that differ only in the height of the lit cell, 0 and 4, show that the cell's y
    // is added to the light's.
    std::unique_ptr<MazeFloor> floors[2] = {prepared(3, 3), prepared(3, 3)};
    for (std::uint32_t n = 0; n < 2; ++n) {
        MazeCell& lit = put(*floors[n], 1, 1, MazeChipKind::AlongColumns);
        lit.lightSet = 1;
        lit.x = 24.0f;
        lit.y = 4.0f * static_cast<float>(n);
        lit.z = 48.0f;
        // Set 2 of a chip with one set, and no set: no light.
        put(*floors[n], 0, 1, MazeChipKind::AlongColumns).lightSet = 2;
        put(*floors[n], 2, 1, MazeChipKind::AlongColumns).lightSet = 0;
        floors[n]->buildPointLights();
        // One light for each point of the chosen set. The two unlit cells must add nothing, and a
        // set number past the chip's last one is skipped, not read.
        ASSERT_EQ(floors[n]->pointLights.count(), 2u);
        const MazePointLight& first = floors[n]->pointLights[0];
        // Each coordinate is the definition's offset plus the cell plus the point: x is 1 + 24 + 1
        // = 26, z is 0.5 + 48 + 3 = 51.5, and y is 6 on the first floor and 10 on the second.
        EXPECT_FLOAT_EQ(first.x, 1.0f + 24.0f + 1.0f);
        EXPECT_FLOAT_EQ(first.y, 4.0f + 4.0f * static_cast<float>(n) + 2.0f);
        EXPECT_FLOAT_EQ(first.z, 0.5f + 48.0f + 3.0f);
        EXPECT_FLOAT_EQ(first.red, 0.8f);
        EXPECT_FLOAT_EQ(first.blue, 0.4f);
        EXPECT_FLOAT_EQ(first.range, 12.0f);
        EXPECT_EQ(first.flag, 0xEFF1);
    }
    // A name no definition carries: the list is emptied.
    (void)m_rig.table.assets[0][0][40].assign("pt_none");
    // This floor still holds its two lights from the first call, so a count of 0 proves that the
    // old list is cleared even when the lookup fails.
    floors[0]->buildPointLights();
    EXPECT_EQ(floors[0]->pointLights.count(), 0u);
}

}  // namespace
}  // namespace MazeTest
