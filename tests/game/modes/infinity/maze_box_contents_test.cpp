// The items of a layer's treasure boxes: the kind bag of the kind-1
// boxes, the pass that only draws floor 4, and the featured items.
#include <set>

#include "game/tables/infinity_item_data.h"
#include "game/tables/maze_make_data_table.h"
#include "tests/game/modes/infinity/maze_floor_fixture.h"

namespace MazeTest {
namespace {

// Prepares the item tables and layer 0 of the maker so that drawBoxContents can be called
// directly. The tests add their items with item(), build boxes with boxes() and read the result
// from the maker's slots.
class MazeBoxContentsTest : public MazeFloorTest {
protected:
    MazeBoxContentsTest() {
        define(144, 1.0f);
        define(145, 1.0f);
        define(146, 1.0f);
        InfinityItemRankData rank;
        rank.value = 0;
        rank.rankMask = 0xFFFF;
        rank.used = true;
        (void)m_rig.table.itemRanks.pushBack(rank);
        InfinityItemRateData rate;
        rate.key = 10;
        rate.rate = 10;
        rate.used = true;
        (void)m_rig.table.itemRates.pushBack(rate);
        // The layer is used without the usual building of a maze, so its maker and index are set
        // by hand before any draw.
        layer().maker = &maker();
        layer().layerIndex = 0;
    }
    void define(std::int32_t key, float value) {
        InfinityDefineData d;
        d.key = key;
        d.value = value;
        d.used = true;
        (void)m_rig.table.defines.pushBack(d);
    }
    // The kind is stored in the row's sub and the filter in its flags.
    void item(std::uint16_t id, std::uint8_t kind, std::uint16_t filter) {
        InfinityItemData row;
        row.itemId = id;
        row.sub = kind;
        row.flags = filter;
        row.used = true;
        (void)m_rig.table.items.pushBack(row);
    }
    MazeLayer& layer() { return maker().layers[0]; }
    // Boxes of the layer with their slots set and their states their kinds.
    void boxes(Zizuz::PArray<TboxRecord*>& list,
               std::initializer_list<std::pair<std::uint8_t, std::uint8_t>> kindsAndFloors) {
        maker().boxes.reset();
        // All boxes are created before the second loop takes their addresses, since an array that
        // grows may move its records. Floors from 5 up are passed as half 1, so floor 4 counts to
        // half 0 and floor 9 to half 1.
        for (const auto& [kind, floor] : kindsAndFloors) {
            (void)createTbox(maker(), kind, 0, floor >= 5 ? 1 : 0, floor);
        }
        list.reset();
        for (std::uint32_t n = 0; n < maker().boxes.count(); ++n) {
            TboxRecord& box = maker().boxes[n];
            // Box n gets slot n, which lets the tests read items and states by the position of a
            // box in their list.
            box.itemSlot = &maker().boxItems[n];
            box.stateSlot = &maker().boxStates[n];
            *box.itemSlot = MazeMaker::kNoItem;
            *box.stateSlot = box.kind;
            (void)list.pushBack(&box);
        }
    }
};

TEST_F(MazeBoxContentsTest, KindOneBoxesTakeEveryFlagOfTheBagBeforeItRefills) {
    item(10, 1, 0x1000);
    item(20, 1, 0x0002);
    item(30, 1, 0x0000);
    item(40, 0, 0x1002);  // the filter is for kind 1 only
    for (std::uint32_t seed = 1; seed <= 20; ++seed) {
        Zizuz::PArray<TboxRecord*> list;
        boxes(list, {{1, 0}, {1, 0}, {1, 1}, {1, 2}, {0, 3}});
        Zizuz::PArray<std::uint16_t> featured;
        RandMgr stream = seeded(seed);
        layer().drawBoxContents(&stream, list, featured, 0);
        // A set drops repeats, so it has three members only if the first three boxes got three
        // different items; 10, 20, 10 would leave two. The order is free and changes with the
        // seed.
        const std::set<std::uint16_t> firstThree = {maker().boxItems[0], maker().boxItems[1], maker().boxItems[2]};
        EXPECT_EQ(firstThree, (std::set<std::uint16_t>{10, 20, 30})) << seed;
        // The fourth kind-1 box comes after the bag has been used up, so any of the three items is
        // right again.
        EXPECT_TRUE(maker().boxItems[3] == 10 || maker().boxItems[3] == 20 || maker().boxItems[3] == 30);
        EXPECT_EQ(maker().boxItems[4], 40);
        EXPECT_EQ(featured.count(), 0u);
    }
}

TEST_F(MazeBoxContentsTest, EachPassDrawsItsOwnFloors) {
    item(40, 0, 0);
    Zizuz::PArray<TboxRecord*> list;
    // Floor 4 belongs to pass 1 alone, while floors 3 and 9, one from each half, both belong to
    // pass 0.
    boxes(list, {{0, 4}, {0, 3}, {0, 9}});
    Zizuz::PArray<std::uint16_t> featured;
    RandMgr stream = seeded(3);
    layer().drawBoxContents(&stream, list, featured, 1);
    EXPECT_EQ(maker().boxItems[0], 40);
    EXPECT_EQ(maker().boxItems[1], MazeMaker::kNoItem);
    EXPECT_EQ(maker().boxItems[2], MazeMaker::kNoItem);
    // Item 1 is not in the table, so pass 0 cannot have drawn it. Had the 40 been left there, a
    // second draw of floor 4 would go unnoticed.
    maker().boxItems[0] = 1;
    layer().drawBoxContents(&stream, list, featured, 0);
    EXPECT_EQ(maker().boxItems[0], 1);
    EXPECT_EQ(maker().boxItems[1], 40);
    EXPECT_EQ(maker().boxItems[2], 40);
}

TEST_F(MazeBoxContentsTest, FeaturedItemsGoToOneBoxOfAFloorOrStayListed) {
    define(149, 1.0f);
    define(150, 0.0f);
    define(151, 0.0f);
    item(40, 0, 0);
    item(77, 2, 0);
    item(88, 2, 0);
    for (std::uint32_t seed = 1; seed <= 10; ++seed) {
        // Boxes on every floor of the first half but 4, of kind 3 only on
        // floor 0 (no box of state 0 or 1 there).
        Zizuz::PArray<TboxRecord*> list;
        boxes(list, {{3, 0}, {0, 1}, {1, 1}, {0, 2}, {0, 3}, {0, 4}, {0, 5}});
        Zizuz::PArray<std::uint16_t> featured;
        RandMgr stream = seeded(seed);
        layer().drawBoxContents(&stream, list, featured, 0);
        // One featured item a half, different ones.
        ASSERT_EQ(featured.count(), 2u) << seed;
        EXPECT_NE(featured[0], featured[1]);
        std::uint32_t featuredBoxes = 0;
        for (std::uint32_t n = 0; n < list.count(); ++n) {
            // The state slots start as the box kinds, and no box here is of kind 2, so a state of
            // 2 can only have been written by the draw.
            if (maker().boxStates[n] == 2) {
                ++featuredBoxes;
                EXPECT_TRUE(maker().boxItems[n] == 77 || maker().boxItems[n] == 88);
                EXPECT_NE(list[n]->floorIndex, 4) << seed;
            } else if (list[n]->kind == 0 && list[n]->floorIndex != 4) {
                // A kind-0 box that was not chosen keeps its ordinary draw, and 40 is the single
                // item of kind 0 added here.
                EXPECT_EQ(maker().boxItems[n], 40);
            }
        }
        // Floors 0 and 4 can be chosen and keep no featured box.
        EXPECT_LE(featuredBoxes, 2u);
    }
}

}  // namespace
}  // namespace MazeTest
