// The floor's monster roster and the generator's monster placement: the
// classes and ranks of the table's rows, the repeat limits, the picks by
// size class, one placement's facing and the special monsters' budgets.
#include <cmath>
#include <cstdlib>
#include <cstring>
#include <numbers>
#include <set>

#include "game/modes/infinity/monster_table.h"
#include "game/tables/status_table.h"
#include "game/tables/maze_make_data_table.h"
#include "tests/game/modes/infinity/maze_floor_fixture.h"

namespace MazeTest {
namespace {

// Rows are written to m_rig.table first. The roster is then filled from them, either directly with
// reset and fill or through prepareMonsterCandidates, so a test adds its rows before either call.
class MazeMonstersTest : public MazeFloorTest {
protected:
    MazeMonstersTest() {
        // The three limits have different values, so a check that ends at 1, 2 or 3 notes also
        // shows which limit was applied.
        for (const auto& [key, value] : {std::pair{159, 2.0f}, std::pair{160, 1.0f}, std::pair{161, 3.0f}}) {
            InfinityDefineData define;
            define.key = key;
            define.value = value;
            define.used = true;
            (void)m_rig.table.defines.pushBack(define);
        }
    }
    // The type goes to attr1, from which fill derives class and rank, and the weight to attr6,
    // which steers the picks. The default mask lets a row through on floors 0 to 4 of layer 0
    // only.
    void addRow(std::uint8_t type, const char* name, std::uint16_t weight = 1, std::uint32_t mask = kLayer0Floors0To4) {
        InfinityMonsData row;
        row.attr1 = type;
        row.attr6 = weight;
        row.flags = mask;
        // At most kNameLength - 1 characters are copied, so the last byte of the name field is
        // never written here.
        std::strncpy(row.names[0], name, InfinityMonsData::kNameLength - 1);
        row.used = true;
        (void)m_rig.table.monsters.pushBack(row);
    }
    MonsterTable& roster() { return maker().monsterTable; }
    // A room chip with one point set of the given size values.
    MazeCell& room(MazeFloor& f, std::int32_t row, std::int32_t column, std::int32_t kind,
                   std::initializer_list<float> sizes) {
        MazeCell& cell = put(f, row, column, kind);
        // The chip belongs to the maker and is shared by its kind. Calling this again with the
        // same kind replaces the set for the cells already laid with it, too.
        MazeChip& c = maker().chips[kind];
        c.monsterSets.reset();
        MazePointSet set;
        for (float size : sizes) {
            // x is the point's index and must be set before the count moves on: sizes {1, 4} give
            // the points x 0, w 1 and x 1, w 4.
            set.points[set.count].x = static_cast<float>(set.count);
            set.points[set.count++].w = size;
        }
        (void)c.monsterSets.pushBack(set);
        return cell;
    }
};

// Thirteen rows go in and ten come out for layer 0, floor 3. The three extra rows each fail on a
// different part of their mask.
TEST_F(MazeMonstersTest, FillGivesClassRankAndSelectsByMask) {
    // Type 13 keeps the class of the row before it with rank 1.
    const struct {
        std::uint8_t type;
        std::int32_t monsterClass;
        std::int32_t rank;
    } cases[] = {{0, 1, 1}, {2, 1, 3}, {3, 2, 1}, {6, 2, 4}, {7, 3, 1}, {10, 3, 4},
                 {11, 4, 0}, {13, 4, 1}, {12, 5, 0}, {14, 6, 5}};
    // Rows enter in the order of the cases, and that order matters: type 13 comes right after type
    // 11 and so takes class 4. Behind the type 12 row it would take class 5.
    for (const auto& c : cases) {
        addRow(c.type, "m");
    }
    addRow(0, "upper", 1, 0x102);        // floors 5-9 only
    addRow(0, "layer1", 1, 0x201);       // layer 1 only
    addRow(0, "hills", 1, 0x1010101);    // a hills row
    roster().reset(&m_rig.table);
    roster().fill(0, 3, 0);
    EXPECT_EQ(roster().entryCount(), 10u);
    // Indexed by class 1 to 6, with element 0 unused. It counts the entries already checked in a
    // class, so type 0 is looked up as entry 0 of class 1 and type 2 as entry 1.
    std::uint32_t seen[7] = {};
    for (const auto& c : cases) {
        const MonsterEntry* e = roster().entryFor(c.monsterClass, static_cast<std::int32_t>(seen[c.monsterClass]++));
        ASSERT_NE(e, nullptr) << int(c.type);
        EXPECT_EQ(e->row->attr1, c.type);
        EXPECT_EQ(e->rank, c.rank) << int(c.type);
    }
    EXPECT_TRUE(roster().entryClassIs4(4, 0));
    EXPECT_FALSE(roster().entryClassIs5(4, 0));
    // Class 1 holds just types 0 and 2, so index 2 is one past its end. Both that and the class 0,
    // which no row has, give null instead of a stray entry.
    EXPECT_EQ(roster().entryFor(1, 2), nullptr);
    EXPECT_EQ(roster().entryFor(0, 0), nullptr);

    roster().reset(&m_rig.table);
    // The two high bits asked for here are set in the mask 0x1010101 only. The default rows drop
    // out although floor 4 is in their range, and a count of 1 also shows that reset discarded the
    // first fill.
    roster().fill(0, 4, 0x10000 | 0x1000000);
    ASSERT_EQ(roster().entryCount(), 1u);
    EXPECT_STREQ(roster().entryFor(1, 0)->name(), "hills");
}

// A full class ends the whole fill, not just its own class: the elite row after the 55 ordinary
// ones is never reached, so class 2 stays empty.
TEST_F(MazeMonstersTest, FillStopsAtFiftyAClass) {
    for (std::uint32_t n = 0; n < 55; ++n) {
        addRow(0, "m");
    }
    addRow(3, "elite");
    roster().reset(&m_rig.table);
    roster().fill(0, 0, 0);
    EXPECT_EQ(roster().classCount(1), 50u);
    EXPECT_EQ(roster().entryCount(), 50u);
    EXPECT_EQ(roster().classCount(2), 0u);
}

// No fill is called, so these values come from reset alone. Slot 6 carries the 0x400 of slot 2 and
// 0x1000 on top, which makes 0x1400.
TEST_F(MazeMonstersTest, ResetGivesTheSlotsTheirValues) {
    roster().reset(&m_rig.table);
    EXPECT_EQ(roster().value, -1);
    EXPECT_STREQ(roster().slot(1).battleName, "btl0097");
    EXPECT_STREQ(roster().slot(6).battleName, "btl0099");
    EXPECT_EQ(roster().slot(6).slotFlags, 0x1400u);
    EXPECT_EQ(roster().slot(2).slotFlags, 0x400u);
    EXPECT_EQ(roster().slot(3).valueA, 2061);
    EXPECT_EQ(roster().slot(4).valueA, 8);
    EXPECT_EQ(roster().slot(6).valueA, 9);
    EXPECT_EQ(roster().slot(0).position[0], -10000.0f);
}

TEST_F(MazeMonstersTest, RepeatLimitsByGroup) {
    addRow(0, "a");
    roster().reset(&m_rig.table);
    roster().fill(0, 0, 0);
    roster().clearAllNames();
    // Limits: ordinary 2 (159), group flag 3 (161), forced 1 (160).
    EXPECT_FALSE(roster().nameLimitReached(1, 0, 1, false, false));
    roster().noteName(1, 0, 1, 0, false);
    EXPECT_FALSE(roster().nameLimitReached(1, 0, 1, false, false));
    roster().noteName(1, 0, 1, 0, false);
    // Two notes meet the ordinary limit of 2, so the limit counts as reached when the count equals
    // it, not when it is passed.
    EXPECT_TRUE(roster().nameLimitReached(1, 0, 1, false, false));
    // The third argument keeps separate counts: both notes were made for 1, so 2 still has its
    // full allowance.
    EXPECT_FALSE(roster().nameLimitReached(1, 0, 2, false, false));
    roster().noteName(1, 0, 1, 1, true);
    EXPECT_TRUE(roster().nameLimitReached(1, 0, 1, false, true));
    EXPECT_FALSE(roster().nameLimitReached(1, 0, 1, true, false));
    roster().clearNames(1, 0, false);
    EXPECT_FALSE(roster().nameLimitReached(1, 0, 1, false, false));
    // One of the three notes is still counted after the clear, so clearNames with these arguments
    // doesn't wipe everything the way clearAllNames is meant to before a run.
    EXPECT_EQ(roster().nameCount(1, 2), 1u);
}

// Each candidate list used here holds a single row, so the expected names and groups don't depend
// on the seed, only on which list pickMonster turns to.
TEST_F(MazeMonstersTest, PickTriesLargestClassFirstAndNeverClassZero) {
    addRow(11, "tiny");    // group 4, class 0
    addRow(0, "small");    // group 1, class 1
    addRow(2, "mid");      // group 1, class 3
    addRow(4, "elite2");   // group 2, class 2
    addRow(9, "big3");     // group 3, class 3 (mode 1 only)
    auto f = floor(5, 5);
    f->prepareMonsterCandidates(0, 0, 0);
    roster().clearAllNames();
    // No ordinary monster of class 4: a size-4 point falls to class 3.
    EXPECT_EQ(f->candidateGroups[4].count(), 0u);
    EXPECT_EQ(f->candidateGroups[3].count(), 1u);
    // The mode 1 lists lie six places after the ordinary ones: class 3 is at index 9 and class 5
    // at index 11.
    EXPECT_EQ(f->candidateGroups[9].count(), 1u);
    RandMgr stream = seeded(7);
    MazeMonsterPlacement record;
    std::uint8_t entry = 0;
    std::int32_t sizeClass = -1;
    ASSERT_TRUE(f->pickMonster(&stream, 4, 0, record, entry, sizeClass, false));
    EXPECT_EQ(sizeClass, 3);
    // The group in the record and the entry index work as a pair: together they lead back to the
    // roster row that was picked.
    EXPECT_STREQ(roster().entryFor(record.group, entry)->name(), "mid");
    // The elite pick never takes a non-elite, the mode-1 pick only group 3.
    ASSERT_TRUE(f->pickMonster(&stream, 4, 0, record, entry, sizeClass, true));
    EXPECT_EQ(record.group, 2);
    EXPECT_EQ(sizeClass, 2);
    ASSERT_TRUE(f->pickMonster(&stream, 4, 1, record, entry, sizeClass, false));
    EXPECT_EQ(record.group, 3);
    EXPECT_EQ(sizeClass, 3);
    // Largest class 1 takes class 1, never class 0; largest 0 takes class 0.
    for (int n = 0; n < 5; ++n) {
        ASSERT_TRUE(f->pickMonster(&stream, 1, 0, record, entry, sizeClass, false));
        EXPECT_EQ(sizeClass, 1);
        EXPECT_STREQ(roster().entryFor(record.group, entry)->name(), "small");
    }
    ASSERT_TRUE(f->pickMonster(&stream, 0, 0, record, entry, sizeClass, false));
    EXPECT_EQ(sizeClass, 0);
    EXPECT_EQ(record.group, 4);
    // The mode-1 list of class 5 stays empty.
    EXPECT_EQ(f->candidateGroups[11].count(), 0u);
}

TEST_F(MazeMonstersTest, PickFailsWithoutCandidatesAndKeepsOutputs) {
    addRow(0, "small", 0);  // weight 0: never picked
    auto f = floor(5, 5);
    f->prepareMonsterCandidates(0, 0, 0);
    RandMgr stream = seeded(3);
    MazeMonsterPlacement record;
    // The three outputs start at values that this table can't produce, so a write made before the
    // pick gives up would show in the checks below.
    record.group = 9;
    std::uint8_t entry = 7;
    std::int32_t sizeClass = 8;
    EXPECT_FALSE(f->pickMonster(&stream, 4, 0, record, entry, sizeClass, false));
    EXPECT_EQ(record.group, 9);
    EXPECT_EQ(entry, 7);
    EXPECT_EQ(sizeClass, 8);
}

// The facing follows the first open side in a fixed order. Left wins over Right, and both Right
// and Down win over Up, so Up sets the yaw only when it stands alone.
TEST_F(MazeMonstersTest, PlaceMonsterFacesTheOpeningAndStopsAtThirtyTwo) {
    addRow(0, "small");
    auto f = floor(5, 5);
    f->prepareMonsterCandidates(0, 0, 0);
    const struct {
        std::uint32_t open;
        float yaw;
    } cases[] = {{MazeSide::Left | MazeSide::Right, std::numbers::pi_v<float>},
                 {MazeSide::Right | MazeSide::Up, 0.0f},
                 {MazeSide::Down | MazeSide::Up, std::numbers::pi_v<float> / 2.0f},
                 {MazeSide::Up, 3.0f * std::numbers::pi_v<float> / 2.0f}};
    RandMgr stream = seeded(5);
    // Four monsters are placed on a budget of 1 and the counter must end at 0, so it stops there
    // instead of going negative.
    f->counters[MazeFloor::monsterBudget] = 1;
    for (const auto& c : cases) {
        Zizuz::PArray<std::int32_t> kinds;
        ASSERT_TRUE(maker().findChips(static_cast<std::int32_t>(c.open), MazeChipFlag::Corridor, 0, kinds));
        MazeCell& cell = put(*f, 1, 1, kinds[0]);
        cell.x = 10.0f;
        MazePoint point;
        point.x = 2.0f;
        // Starts as true so that the check for false proves placeMonster writes the flag even for
        // an ordinary monster.
        bool special = true;
        ASSERT_TRUE(f->placeMonster(&stream, point, cell, false, false, false, &special));
        EXPECT_FALSE(special);
        EXPECT_FLOAT_EQ(f->monsters[f->monsters.count() - 1].yaw, c.yaw) << c.open;
        EXPECT_FLOAT_EQ(f->monsters[f->monsters.count() - 1].x, 12.0f);
        // One bit per size class: the type 0 row has class 1, and 1 << 1 is 2.
        EXPECT_EQ(f->monsters[f->monsters.count() - 1].sizeMask, 2u);
    }
    EXPECT_EQ(f->counters[MazeFloor::monsterBudget], 0);
    MazeCell& cell = *f->cellAt(1, 1);
    // Four monsters are already there from the cases, so this adds 28 more. Passing null for the
    // special flag is allowed.
    while (f->monsters.count() < MazeFloor::kMostMonsters) {
        ASSERT_TRUE(f->placeMonster(&stream, MazePoint(), cell, false, false, false, nullptr));
    }
    EXPECT_FALSE(f->placeMonster(&stream, MazePoint(), cell, false, false, false, nullptr));
}

// Budgets of two and two, with one elite already present, leave room for three special monsters,
// each in its own cell.
TEST_F(MazeMonstersTest, SpecialMonstersKeepTheirDistanceAndBudgets) {
    addRow(0, "small");
    addRow(10, "g3", 1);  // group 3, class 4
    addRow(6, "elite", 1);  // elite, class 4
    auto f = floor(7, 7);
    Zizuz::PArray<std::int32_t> kinds;
    ASSERT_TRUE(maker().findChips(MazeSide::Left | MazeSide::Right, MazeChipFlag::Room, 0, kinds));
    for (std::int32_t r = 0; r < 7; ++r) {
        for (std::int32_t c = 0; c < 7; ++c) {
            // All 49 cells share one chip whose second point has size 4, large enough for the
            // class 4 rows, so any cell could host a special monster and only the distance rule
            // limits the choice.
            MazeCell& cell = room(*f, r, c, kinds[0], {1.0f, 4.0f});
            for (float& w : cell.weights) {
                w = 1.0f;
            }
        }
    }
    f->prepareMonsterCandidates(0, 0, 0);
    roster().clearAllNames();
    f->counters[MazeFloor::group3Budget] = 2;
    f->counters[MazeFloor::eliteBudget] = 2;
    RandMgr stream = seeded(11);
    // An elite the room step already placed uses one of the two.
    MazeMonsterPlacement already;
    already.group = 2;
    (void)f->monsters.pushBack(already);
    f->placeSpecialMonsters(&stream, Zizuz::PArray<std::int32_t>(), Zizuz::PArray<std::int32_t>(), 0);
    Zizuz::PArray<MazeCell*> specials;
    std::uint32_t elites = 0;
    std::uint32_t group3 = 0;
    // Starts at 1 to skip the elite put in by hand, so only the monsters placed by the call are
    // counted.
    for (std::uint32_t n = 1; n < f->monsters.count(); ++n) {
        const MazeMonsterPlacement& m = f->monsters[n];
        elites += m.group == 2 ? 1 : 0;
        group3 += m.group3Special;
        // Each cell is listed once. The later count of 3 therefore also proves that no two special
        // monsters share a cell.
        if ((m.group == 2 || m.group3Special != 0) && !specials.contains(m.cell)) {
            (void)specials.pushBack(m.cell);
        }
    }
    EXPECT_EQ(elites, 1u);
    EXPECT_EQ(group3, 2u);
    EXPECT_EQ(f->counters[MazeFloor::group3Budget], 0);
    // The elite put in by hand was weighed against the budget without lowering it: 2 minus the one
    // newly placed leaves 1.
    EXPECT_EQ(f->counters[MazeFloor::eliteBudget], 1);
    ASSERT_EQ(specials.count(), 3u);
    for (std::uint32_t a = 0; a < specials.count(); ++a) {
        EXPECT_NE(specials[a]->attributes & MazeCellFlag::Used, 0u);
        for (std::uint32_t b = a + 1; b < specials.count(); ++b) {
            const std::int32_t d = std::abs(specials[a]->row - specials[b]->row) +
                                   std::abs(specials[a]->column - specials[b]->column);
            // The distance is counted in rows plus columns: cells (1, 1) and (2, 2) are 2 apart
            // and would be too close.
            EXPECT_GE(d, 3);
        }
    }
}

}  // namespace
}  // namespace MazeTest

namespace {

TEST(MonsterScale, DrawsTenthsInTheRowsRange) {
    StatusData row;
    row.scaleA = 1.0f;
    row.scaleB = 1.0f;
    // One size: no draw, exactly 1.
    for (int n = 0; n < 5; ++n) {
        EXPECT_EQ(randomMonsterScale(row), 1.0f);
    }
    row.scaleA = 0.5f;
    row.scaleB = 1.5f;
    std::set<int> seen;
    for (int n = 0; n < 300; ++n) {
        const float scale = randomMonsterScale(row);
        EXPECT_GE(scale, 0.5f - 1e-6f);
        EXPECT_LE(scale, 1.5f + 1e-6f);
        // Rounding to whole tenths removes float noise, so 0.7 is stored as 7. The range 0.5 to
        // 1.5 has eleven such steps, and 300 draws must hit at least six.
        seen.insert(static_cast<int>(std::lround(scale * 10.0f)));
    }
    EXPECT_GT(seen.size(), 5u);
    // Values the table cannot mean stay inside a bounded range.
    row.scaleA = std::nanf("");
    row.scaleB = 1e30f;
    const float wild = randomMonsterScale(row);
    EXPECT_GE(wild, 0.0f);
    EXPECT_LE(wild, 1000.1f);
}

}  // namespace
