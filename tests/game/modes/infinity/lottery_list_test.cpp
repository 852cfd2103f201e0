// The weighted list: draws without replacement in draw order, the rest in
// list order, short lists left alone, count 0, zero weights, repeatable
// draws, and the pointer member's answer when memory runs short.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <vector>

#include "game/modes/infinity/lottery_list.h"
#include "tests/engine/core/heap_exhaustion.h"

namespace {

template <class T>
std::vector<T> contents(const Zizuz::PArray<T>& list) {
    // Copying into a std::vector lets the tests compare a whole list, order included, in one
    // expectation.
    return std::vector<T>(list.begin(), list.end());
}

// The entries go in as given, so their order here is the list order that the tests later expect of
// the rest. Each add must answer 0, or the test fails at the entry that was refused.
void fill(LotteryList<std::int32_t>& list, std::initializer_list<std::pair<std::int32_t, float>> entries) {
    for (const auto& [item, weight] : entries) {
        EXPECT_EQ(list.add(item, weight), 0);
    }
}

// A stream whose next float draw is u.
RandMgr streamAt(float u) {
    // The wanted draw is written as a 32-bit value, u times 2^32, and the offset is worked back
    // from it: u 0.5 gives 2147483648. A u of 1.0 would give 2^32, which does not fit the type, so
    // it takes the largest value instead. The subtraction is unsigned and may wrap. The seed of 1
    // is part of the sum, so seed and constant must change together.
    RandMgr stream;
    stream.seed(1);
    const std::uint32_t value =
        u >= 1.0f ? 0xFFFFFFFFu : static_cast<std::uint32_t>(static_cast<double>(u) * 4294967296.0);
    stream.setOffset(static_cast<std::int32_t>(value - 0x1000A001u));
    return stream;
}

TEST(LotteryList, DrawsTakeEveryItemOnceAndKeepTheRestInOrder) {
    LotteryList<std::int32_t> list;
    fill(list, {{10, 1.0f}, {20, 1.0f}, {30, 1.0f}});
    RandMgr stream;
    stream.seed(77);
    Zizuz::PArray<std::int32_t> drawn, rest;
    Zizuz::PArray<float> restWeights;
    list.draw(3, &stream, &drawn, &rest, &restWeights);
    // The list itself ends up holding the drawn items in draw order, so it must equal the drawn
    // output before it is sorted. Sorting then removes the order, which depends on the seed, and
    // leaves the check that no item is missing or doubled.
    std::vector<std::int32_t> all = contents(list.items);
    EXPECT_EQ(contents(drawn), all);
    std::sort(all.begin(), all.end());
    EXPECT_EQ(all, (std::vector<std::int32_t>{10, 20, 30}));
    EXPECT_EQ(rest.count() + restWeights.count(), 0u);

    LotteryList<std::int32_t> five;
    fill(five, {{1, 1.0f}, {2, 2.0f}, {3, 3.0f}, {4, 4.0f}, {5, 5.0f}});
    // The three outputs still come from the first draw and are handed over uncleared. Here every
    // weight equals its item, so a weight that moved away from its item shows up: item 4 must
    // still carry 4.0.
    five.draw(2, &stream, &drawn, &rest, &restWeights);
    ASSERT_EQ(five.count(), 2u);
    EXPECT_EQ(five.weights[0], static_cast<float>(five.items[0])) << "each drawn item keeps its weight";
    ASSERT_EQ(rest.count(), 3u);
    EXPECT_TRUE(rest[0] < rest[1] && rest[1] < rest[2]) << "the rest in list order";
    for (std::uint32_t n = 0; n < 3; ++n) {
        EXPECT_EQ(restWeights[n], static_cast<float>(rest[n]));
    }
}

TEST(LotteryList, AShortListDrawsNothingAndCountZeroEmptiesIt) {
    LotteryList<std::int32_t> two;
    fill(two, {{1, 1.0f}, {2, 1.0f}});
    Zizuz::PArray<std::int32_t> drawn, rest;
    Zizuz::PArray<float> restWeights;
    (void)rest.pushBack(99);
    // Asking for 3 of 2 items leaves nothing to choose, so the call has to work without a stream.
    // The 99 put in beforehand must be gone afterwards.
    two.draw(3, nullptr, &drawn, &rest, &restWeights);
    EXPECT_EQ(contents(two.items), (std::vector<std::int32_t>{1, 2}));
    EXPECT_EQ(contents(drawn), (std::vector<std::int32_t>{1, 2}));
    EXPECT_EQ(rest.count(), 0u) << "the rest is emptied first";

    // Count 0 is not the short-list case: both items and their weights move to the rest and the
    // list ends empty, again without a stream.
    two.draw(0, nullptr, &drawn, &rest, &restWeights);
    EXPECT_EQ(two.count(), 0u);
    EXPECT_EQ(two.weights.count(), 0u);
    EXPECT_EQ(contents(rest), (std::vector<std::int32_t>{1, 2}));
    EXPECT_EQ(contents(restWeights), (std::vector<float>{1.0f, 1.0f}));
}

TEST(LotteryList, WeightsDecideTheDraw) {
    // The draw is a point at u times the sum of the weights. For {1, 0, 3} and u 0.2 that is 0.8
    // of 4, inside the first weight, so item 0 comes out. With {0, 0, 5} and u 0 the point lies at
    // the very start, and the leading zero weights must still not win.
    struct Case {
        std::vector<float> weights;
        float u;
        std::int32_t first;
    } cases[] = {
        {{0, 0, 5}, 0.0f, 2},
        {{0, 0, 5}, 0.99f, 2},
        {{0, 0, 0}, 0.5f, 2},     // nothing to go by: the last one
        {{1, 0, 3}, 0.3f, 2},     // 1.2 of 4 lies past the first
        {{1, 0, 3}, 0.2f, 0},
        {{1, 1}, 1.0f, 1},        // a draw of exactly 1.0 reaches the end
        {{-1, 2}, 0.5f, 1},
    };
    for (const Case& c : cases) {
        LotteryList<std::int32_t> list;
        // Items are their own positions, so the expected item of a case reads as an index into its
        // weights.
        for (std::size_t n = 0; n < c.weights.size(); ++n) {
            (void)list.add(static_cast<std::int32_t>(n), c.weights[n]);
        }
        RandMgr stream = streamAt(c.u);
        list.draw(1, &stream);
        ASSERT_EQ(list.count(), 1u);
        EXPECT_EQ(list.items[0], c.first) << "u " << c.u;
    }
}

TEST(LotteryList, TheSameSeedDrawsTheSameAndEveryItemTypeWorks) {
    const auto drawWith = [](std::uint32_t seed) {
        LotteryList<std::uint16_t> list;
        for (std::uint16_t n = 0; n < 20; ++n) {
            (void)list.add(n, static_cast<float>(n % 5 + 1));
        }
        RandMgr stream;
        stream.seed(seed);
        list.draw(6, &stream);
        return contents(list.items);
    };
    EXPECT_EQ(drawWith(4242), drawWith(4242));
    // That two seeds differ holds for this pair of seeds and this list; it is no general rule, and
    // another generator or another list may need another pair.
    EXPECT_NE(drawWith(4242), drawWith(4243));

    struct Point {
        std::int32_t column;
        std::int32_t row;
    };
    LotteryList<Point> points;
    (void)points.add({3, 4}, 1.0f);
    LotteryList<const char*> pointers;
    const char* text = "x";
    EXPECT_EQ(pointers.add(text, 1.0f), 0);
    // One item is asked of a list of one, so no stream is needed here either.
    points.draw(1, nullptr);
    pointers.draw(1, nullptr);
    EXPECT_EQ(points.items[0].row, 4);
    EXPECT_EQ(pointers.items[0], text);
}

TEST(LotteryList, ThePointerMemberAnswersOutOfMemory) {
    LotteryList<const void*> list;
    std::int32_t result = 0;
    {
        // The shortage ends with this block, before the expectations run, since reporting a
        // failure needs memory itself.
        ZizuzTest::HeapExhaustion exhausted;
        result = list.add(&list, 1.0f);
    }
    EXPECT_EQ(result, 13);
    // A refused add must leave both arrays as they were, or items and weights would no longer pair
    // up by index. The same add then succeeds once memory is back.
    EXPECT_EQ(list.items.count(), 0u);
    EXPECT_EQ(list.weights.count(), 0u);
    EXPECT_EQ(list.add(&list, 1.0f), 0);
}

}  // namespace
