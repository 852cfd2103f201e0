// Floor 4 of a layer on its hills map: the monster records the hills row
// asks for (least counts first, the rest drawn by weight, class 3 only by
// its least count) and the row's extra boxes.
#include <gtest/gtest.h>

#include <string>

#include "game/modes/infinity/maze_floor.h"
#include "game/tables/maze_make_data_table.h"
#include "tests/game/modes/infinity/infinity_fixture.h"

namespace {

using InfinityTest::InfinityFixture;

// Hills rows of layer 0 (mask: layer 0, floors 0-4, hills bits 0x10000 and
// layer bit 0x1000000); type, condition flag, least count, weight, name.
std::string monsterRow(int type, int flag, int least, int weight, const char* name) {
    return "InfinityMons u32 0x1010101 u8 " + std::to_string(type) + " u16 " + std::to_string(flag) +
           " u16 0 u8 0 u8 " + std::to_string(least) + " u16 " + std::to_string(weight) + " s \"" + name +
           "\" u8 1 s \"\" u8 0 s \"\" u8 0 s \"\" u8 0 s \"\" u8 0 s \"\" u8 0 s \"\" u8 0 s \"\" u8 0\n";
}

class InfinityHillsFloor : public InfinityFixture {
protected:
    void SetUp() override {
        InfinityFixture::SetUp();
        // d8104 (12 monsters, 3 boxes of kind 3) from the common source;
        // d8204: 3 monsters, no kind-3 box and two of kind 1.
        std::string source = InfinityTest::kInfinityTableSource;
        source += "InfinityHills s \"d8204\" i32 0x10000 i32 3 i32 -1 i32 1 i32 0 f32 0 f32 0 f32 0 f32 0\n";
        source += monsterRow(0, 0, 2, 5, "wolf");
        source += monsterRow(3, 0, 2, 5, "boar");
        source += monsterRow(7, 0, 1, 10, "golem");
        source += monsterRow(8, 0, 0, 10, "titan");
        source += monsterRow(0, 30001, 3, 50, "locked");
        loadTable(source);
        ASSERT_NE(run().table, nullptr);
        ASSERT_EQ(run().table->hills.count(), 2u);
        floor().initGrid(&maker(), 0, 4, 5, 5, false);
    }
    MazeFloor& floor() { return maker().layers[0].floors[4]; }
    std::uint32_t count(const char* name) {
        std::uint32_t n = 0;
        for (const MazeMonsterPlacement& m : floor().monsters) {
            const MonsterEntry* e = maker().monsterTable.entryFor(m.group, m.entry);
            n += e != nullptr && std::string(e->name()) == name ? 1 : 0;
        }
        return n;
    }
};

TEST_F(InfinityHillsFloor, LeastCountsFirstThenWeightedDrawsWithoutClassThree) {
    enter("d8104", true);
    for (std::uint32_t seed : {1u, 7u, 99u}) {
        RandMgr stream;
        stream.seed(seed);
        floor().allocateMonsterPoints(&stream);
        ASSERT_EQ(floor().monsters.count(), 12u) << seed;
        // The class-3 golem has its one point, listed first; the titan of
        // class 3 is never drawn; the entry behind an unset flag is left out.
        EXPECT_EQ(floor().monsters[0].isClass3, 1);
        EXPECT_EQ(count("golem"), 1u);
        EXPECT_EQ(count("titan"), 0u);
        EXPECT_EQ(count("locked"), 0u);
        EXPECT_GE(count("wolf"), 2u);
        EXPECT_GE(count("boar"), 2u);
        EXPECT_EQ(count("wolf") + count("boar"), 11u);
        for (const MazeMonsterPlacement& m : floor().monsters) {
            EXPECT_EQ(m.sizeMask, 30u);
            EXPECT_LE(m.setIndex, 5);
        }
    }
    // The same seed gives the same records.
    RandMgr a;
    a.seed(5);
    floor().allocateMonsterPoints(&a);
    std::string first;
    for (const MazeMonsterPlacement& m : floor().monsters) {
        first += std::to_string(m.group) + ":" + std::to_string(m.entry) + " ";
    }
    RandMgr b;
    b.seed(5);
    floor().allocateMonsterPoints(&b);
    std::string second;
    for (const MazeMonsterPlacement& m : floor().monsters) {
        second += std::to_string(m.group) + ":" + std::to_string(m.entry) + " ";
    }
    EXPECT_EQ(first, second);
}

TEST_F(InfinityHillsFloor, LeastCountsPastTheRowsCountAreDroppedWithALine) {
    enter("d8204", true);
    m_app.setFlag(30001);
    RandMgr stream;
    stream.seed(3);
    floor().allocateMonsterPoints(&stream);
    // Least counts 2 + 2 + 1 + 3 for 3 points: five dropped, none drawn.
    ASSERT_EQ(floor().monsters.count(), 3u);
    std::uint32_t dropped = 0;
    const auto lines = m_log.lines();
    const auto levels = m_log.levels();
    for (std::size_t n = 0; n < lines.size(); ++n) {
        dropped += levels[n] == 6 && lines[n] == "t_infinity: 丘陵・最低割当数の合計が魔獣配置数を超えました\n" ? 1 : 0;
    }
    EXPECT_EQ(dropped, 5u);
}

TEST_F(InfinityHillsFloor, BoxesOfTheRowAreAddedWithTheirKinds) {
    const struct {
        const char* map;
        std::uint8_t kinds[3];
        std::uint32_t count;
    } cases[] = {{"d8104", {3, 3, 3}, 3}, {"d8204", {1, 1, 0}, 2}, {"i0101", {}, 0}};
    for (const auto& c : cases) {
        enter(c.map, true);
        maker().boxes.reset();
        floor().treasures.reset();
        floor().addLayerBoxes();
        ASSERT_EQ(maker().boxes.count(), c.count) << c.map;
        ASSERT_EQ(floor().treasures.count(), c.count);
        for (std::uint32_t n = 0; n < c.count; ++n) {
            const TboxRecord& box = maker().boxes[static_cast<std::uint32_t>(floor().treasures[n].boxId)];
            EXPECT_EQ(box.kind, c.kinds[n]) << c.map << " " << n;
            EXPECT_EQ(box.floorIndex, 4);
            EXPECT_EQ(box.upperHalf, 0);
            EXPECT_EQ(box.redraw, 1);
        }
    }
    // Without a hills row nothing changes.
    enter("i0101", true);
    RandMgr stream;
    stream.seed(1);
    floor().monsters.reset();
    floor().allocateMonsterPoints(&stream);
    EXPECT_EQ(floor().monsters.count(), 0u);
}

}  // namespace
