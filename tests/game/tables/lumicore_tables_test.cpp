/*
 * Checks the board, slot cost, quartz cost and S-craft box tables against generated rows. The
 * first test joins two tables: getSlotCost asks the line table which element a character's slot
 * has, then picks the cost from its own rows. The S-craft test also depends on m_app, where owned
 * items and learned crafts decide the answers at call time.
 */
#include "game/tables/lumicore_tables.h"
#include "tests/game/tables/table_fixture.h"

namespace {

using TableTest::row;
using TableTest::TableFixture;
using N = std::int64_t;
using S = std::string;

TblTool::Row base(int chr, std::initializer_list<int> elements) {
    TblTool::NamedValues values = {{"chrId", N{chr}}};
    int i = 0;
    for (int e : elements) {
        values.push_back({"slotElement" + std::to_string(i++), N{e}});
    }
    return row("BaseList", values);
}

TEST_F(TableFixture, LumicoreBoardsAndSlotCosts) {
    writeRows("t_orb", {base(1, {3, 3, 5, 5, 0, 0, 0}), base(2, {0, 0, 0, 0, 0, 0, 0}), base(3, {7, 2, 2, 7, 9, 2, 0}),
                        row("OrbLineList", {{"chrId", N{1}}, {"lineNo", N{2}}, {"slot0", N{4}}, {"slot1", N{-1}}})});
    LumicoreLineTable lines;
    // The most frequent element wins, and zeros do not count: character 1 has three zeros but gets
    // 3, which also wins its tie with 5. A board of zeros and an unknown character both give -1.
    EXPECT_EQ(lines.getMainElement(1), 3);
    EXPECT_EQ(lines.getMainElement(2), -1);
    EXPECT_EQ(lines.getMainElement(3), 2);
    EXPECT_EQ(lines.getMainElement(4), -1);
    ASSERT_NE(lines.findLine(1, 2), nullptr);
    EXPECT_EQ(lines.findLine(1, 2)->slots[1], -1);
    EXPECT_EQ(lines.findLine(1, 3), nullptr);

    writeRows("t_slot", {row("SlotCost", {{"keyA", N{1}}, {"keyB", N{-1}}, {"cost0", N{10}}, {"cost1", N{20}}, {"cost6", N{70}}}),
                         row("SlotEp", {{"value0", N{1}}, {"value1", N{0xFFFF}}, {"value9", N{99}}})});
    SlotTable slots;
    // The first two values double as the keys, where 0xFFFF is read as -1.
    EXPECT_EQ(slots.findEp(1, -1)->values[9], 99);
    EXPECT_EQ(slots.findEp(1, 0), nullptr);
    // Character 3's slot 4 is its third slot element: 2.
    std::uint16_t out[8];
    // out is not initialised and memcmp covers all eight entries, so the call has to write the
    // unused ones as 0. Element 2 uses cost1, and its 20 arrives as 40.
    ASSERT_NE(slots.getSlotCost(3, 1, out, 4, -1, lines), nullptr);
    const std::uint16_t doubled[8] = {0, 40, 0, 0, 0, 0, 0, 0};
    EXPECT_EQ(std::memcmp(out, doubled, sizeof out), 0);
    // Slot 1 stands for the whole board and copies the costs undoubled.
    ASSERT_NE(slots.getSlotCost(3, 1, out, 1, -1, lines), nullptr);
    const std::uint16_t all[8] = {10, 20, 0, 0, 0, 0, 70, 0};
    EXPECT_EQ(std::memcmp(out, all, sizeof out), 0);
    // Slot 6 is element 9: no cost of its own.
    ASSERT_NE(slots.getSlotCost(3, 1, out, 6, -1, lines), nullptr);
    EXPECT_EQ(out[1], 0);
    // Slots 2 to 8 map to elements 0 to 6, so 9 is past the end.
    EXPECT_EQ(slots.getSlotCost(3, 1, out, 9, -1, lines), nullptr);
    EXPECT_EQ(slots.getSlotCost(3, 1, out, 0xFFFF, -1, lines), nullptr);
    EXPECT_EQ(slots.getSlotCost(9, 1, out, 2, -1, lines), nullptr);
    EXPECT_EQ(slots.getSlotCost(3, 2, out, 2, -1, lines), nullptr);
}

TEST_F(TableFixture, QuartzCostSlotsFollowTheRows) {
    writeRows("t_qu_cost", {row("SlotEp", {}), row("QuartzCost", {{"itemId", N{3000}}, {"value6", N{7}}})});
    QuartzCostTable table;
    ASSERT_EQ(table.costRows.count(), 2u);
    // The foreign SlotEp row still takes a place as a zeroed record, which is why item 0 finds it.
    EXPECT_EQ(table.find(0), &table.costRows[0]);
    EXPECT_EQ(table.find(3000)->values[6], 7);
    EXPECT_EQ(table.find(3000)->zero, 0);
    EXPECT_EQ(table.find(3001), nullptr);
}

TEST_F(TableFixture, SCraftBoxes) {
    writeRows("t_scraftlevel", {row("SCraftLvBox", {{"name", S("box")}, {"flag", N{0}}, {"itemId", N{800}}, {"chr0", N{1}},
                                                   {"from0", N{2100}}, {"to0", N{2101}}, {"chr1", N{2}}, {"from1", N{2200}},
                                                   {"to1", N{2201}}, {"order", N{4}}}),
                                row("SCraftLvBox", {{"name", S("none")}, {"flag", N{1}}, {"itemId", N{9999}}}),
                                {"SCraftLvBoxes", {1, 2, 3}, -1}});
    SCraftLvTable table;
    EXPECT_TRUE(logged(3, "SCraftLvTable():どの構造体にも該当しません。(SCraftLvBoxes)\n"));
    const auto* box = table.findByItem(800);
    ASSERT_NE(box, nullptr);
    // zeroFlag is the inverse of the file's flag: 0 becomes 1, and 1 becomes 0.
    EXPECT_EQ(box->zeroFlag, 1);
    EXPECT_EQ(box->order, 4);
    EXPECT_EQ(table.boxes[1].zeroFlag, 0);

    const SCraftLvTable::SCraftLvBoxData* owned[4];
    EXPECT_EQ(table.collectOwnedBoxes(owned, 4), 0u);
    useItemRows({800});
    m_app.setPartyItemCount(800, 1);
    ASSERT_EQ(table.collectOwnedBoxes(owned, 4), 1u);
    EXPECT_EQ(owned[0], box);

    std::uint16_t from = 0;
    // An upgrade is offered only between two states: 2100 must be learned and 2101 must not be.
    // Otherwise the result is 0xFFFF, as it is for a character or item without a box.
    EXPECT_EQ(table.getUpgrade(1, 800, &from), 0xFFFF);
    m_app.learnCraft(1, 2100);
    EXPECT_EQ(table.getUpgrade(1, 800, &from), 2101);
    EXPECT_EQ(from, 2100);
    m_app.learnCraft(1, 2101);
    EXPECT_EQ(table.getUpgrade(1, 800), 0xFFFF);
    EXPECT_EQ(table.getUpgrade(0xFFFF, 800), 0xFFFF);
    EXPECT_EQ(table.getUpgrade(3, 800), 0xFFFF);
    EXPECT_EQ(table.getUpgrade(1, 801), 0xFFFF);
}

}  // namespace
