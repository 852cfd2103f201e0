// The prize pools: numbers handed to the layer groups by the defines, the
// kinds' limits, the taken marks from the flags and the kind mask.
#include <gtest/gtest.h>

#include <string>

#include "game/modes/infinity/prize_entry.h"
#include "tests/game/modes/infinity/infinity_fixture.h"

namespace {

using InfinityTest::InfinityFixture;

// Kind 2: groups 0-3 get 3, 0, 4 and 5 (the tenth number ends it); kind 8:
// layers 0-7 get 2 each but layer 3's 20 run into the limit of 21; kind 4:
// 4 and 6 on layers 0 and 1, the rest nothing.
const std::string kPrizeDefines = R"(
InfinityDefine i32 110 f32 3
InfinityDefine i32 111 f32 0
InfinityDefine i32 112 f32 4
InfinityDefine i32 113 f32 5
InfinityDefine i32 118 f32 2
InfinityDefine i32 119 f32 2
InfinityDefine i32 120 f32 2
InfinityDefine i32 121 f32 20
InfinityDefine i32 122 f32 2
InfinityDefine i32 126 f32 4
InfinityDefine i32 127 f32 6
InfinityDefine i32 128 f32 3
)";

// Loads the common table with the prize defines added, so that buildPrizePool has numbers to hand
// out; what is already taken comes from the application's flags, which a test sets before
// building.
class InfinityPrizePool : public InfinityFixture {
protected:
    void SetUp() override {
        InfinityFixture::SetUp();
        loadTable(std::string(InfinityTest::kInfinityTableSource) + kPrizeDefines);
    }
    // Reused for several builds within a test, which shows that each build starts from an empty
    // pool.
    Zizuz::PArray<PrizeEntry> m_pool;
};

TEST_F(InfinityPrizePool, EachKindCountsItsNumbersOnAcrossTheGroupsUpToItsLimit) {
    infinity().buildPrizePool(2, m_pool);
    ASSERT_EQ(m_pool.count(), 10u) << "3 + 0 + 4, then 3 of group 3's 5";
    const std::uint8_t kind2Layers[10] = {0, 0, 0, 2, 2, 2, 2, 3, 3, 3};
    for (std::uint32_t n = 0; n < 10; ++n) {
        EXPECT_EQ(m_pool[n].kind, 2);
        EXPECT_EQ(m_pool[n].index, n);
        // The flag is the kind's first flag plus the entry's number. Kind 2 starts at 29200, and
        // the checks below give 29214 for kind 8 (29234 is number 20) and 29238 for kind 4 (29247
        // is number 9).
        EXPECT_EQ(m_pool[n].flag, 29200 + n);
        ASSERT_EQ(m_pool[n].layerCount, 1);
        EXPECT_EQ(m_pool[n].layers[0], kind2Layers[n]) << "entry " << n;
    }

    infinity().buildPrizePool(8, m_pool);
    ASSERT_EQ(m_pool.count(), 21u) << "the pool is emptied first; numbers 0-20";
    EXPECT_EQ(m_pool[5].layers[0], 2);
    // Layers 0 to 2 take two numbers each, 0 to 5, so layer 3 starts at 6 and has 15 numbers left
    // up to 20.
    EXPECT_EQ(m_pool[6].layers[0], 3);
    EXPECT_EQ(m_pool[20].layers[0], 3) << "layer 3's 20 stop at the limit, layer 4 gets none";
    EXPECT_EQ(m_pool[20].flag, 29234);

    infinity().buildPrizePool(4, m_pool);
    ASSERT_EQ(m_pool.count(), 10u) << "4 + 6 fill the ten; layer 2's 3 find no number";
    EXPECT_EQ(m_pool[3].layers[0], 0);
    EXPECT_EQ(m_pool[4].layers[0], 1);
    EXPECT_EQ(m_pool[9].flag, 29247);
}

TEST_F(InfinityPrizePool, TheMaskPicksKindsInOrderAndFlagsMarkTakenPrizes) {
    // One flag for each kind: number 1 of kind 2, number 0 of kind 8 and number 2 of kind 4.
    m_app.setFlag(29201);
    m_app.setFlag(29214);
    m_app.setFlag(29240);
    infinity().buildPrizePool(2 | 4 | 8 | 16 | 64 | 1, m_pool);
    // 10 entries of kind 2, 10 of kind 4 and 21 of kind 8, in rising order of the kind's bit and
    // not in the order the mask is written.
    ASSERT_EQ(m_pool.count(), 41u) << "only bits 2, 4 and 8 count";
    EXPECT_EQ(m_pool[0].kind, 2);
    EXPECT_EQ(m_pool[10].kind, 4);
    EXPECT_EQ(m_pool[20].kind, 8);
    std::uint32_t taken = 0;
    for (const PrizeEntry& e : m_pool) {
        // Adding the marks works as a count because each is 0 or 1; the sum of 3 also proves that
        // all three flags met an entry.
        taken += e.taken;
        EXPECT_EQ(e.taken != 0, e.flag == 29201 || e.flag == 29214 || e.flag == 29240) << e.flag;
    }
    EXPECT_EQ(taken, 3u);
    EXPECT_TRUE(m_pool[1].hasLayer(0));
    EXPECT_FALSE(m_pool[1].hasLayer(1));

    infinity().buildPrizePool(0, m_pool);
    EXPECT_EQ(m_pool.count(), 0u);
}

TEST_F(InfinityPrizePool, DefinesMissingFromTheTableGiveAnEmptyPool) {
    // Replaces the table from SetUp by one without the prize defines. The mask 14 asks for kinds
    // 2, 4 and 8 together.
    loadTable();
    infinity().buildPrizePool(14, m_pool);
    EXPECT_EQ(m_pool.count(), 0u);
}

}  // namespace
