// A fish record's catches: the capped total, the most recent keys, the
// largest size and the counters that stop at their maximum.
#include "game/minigames/fish_record.h"

#include <gtest/gtest.h>

#include <cstring>

namespace {

void setCounter(std::uint8_t* bytes, std::uint32_t n, std::uint16_t value) {
    bytes[22 + 2 * n] = static_cast<std::uint8_t>(value);
    bytes[23 + 2 * n] = static_cast<std::uint8_t>(value >> 8);
}

TEST(FishRecord, TotalStopsAtNineThousandNineHundredNinetyNine) {
    struct Case {
        std::uint16_t counters[4];
        std::uint16_t total;
    };
    const Case cases[] = {
        {{5000, 4000, 1000, 0}, 9999},
        {{9998, 0, 0, 0}, 9998},
        {{9999, 0, 0, 0}, 9999},
        // A sum past 16 bits would wrap: it stops as soon as it reaches 9999.
        {{0xFFFF, 2, 0, 0}, 9999},
        // A 16-bit sum of a total under the cap and a full counter would come
        // back under it.
        {{9000, 0xFFFF, 0, 0}, 9999},
        {{0, 0, 0, 0}, 0},
    };
    for (const Case& c : cases) {
        std::uint8_t bytes[kFishRecordSize] = {};
        for (std::uint32_t n = 0; n < 4; ++n) {
            setCounter(bytes, n * 20, c.counters[n]);
        }
        EXPECT_EQ(c.total, FishRecord(bytes).getTotal()) << c.counters[0];
    }
}

TEST(FishRecord, RecentKeysMoveTheRepeatedOneToTheFront) {
    std::uint8_t bytes[kFishRecordSize];
    std::memset(bytes, 0, sizeof bytes);
    FishRecord record(bytes);
    record.init();
    record.recordCatch(0, 11, 9, 1.0f, 1);
    record.recordCatch(0, 22, 9, 1.0f, 1);
    record.recordCatch(0, 33, 9, 1.0f, 1);
    record.recordCatch(0, 33, 9, 1.0f, 1);
    EXPECT_EQ(33u, record.getKey(0));
    EXPECT_EQ(22u, record.getKey(1));
    EXPECT_EQ(11u, record.getKey(2));
    record.recordCatch(0, 22, 9, 1.0f, 1);
    EXPECT_EQ(22u, record.getKey(0));
    EXPECT_EQ(33u, record.getKey(1));
    EXPECT_EQ(11u, record.getKey(2));
    record.recordCatch(0, 44, 9, 1.0f, 1);
    EXPECT_EQ(44u, record.getKey(0));
    EXPECT_EQ(22u, record.getKey(1));
    EXPECT_EQ(33u, record.getKey(2)) << "the oldest fell off";
}

TEST(FishRecord, CatchesCountSizesAndSlots) {
    std::uint8_t bytes[kFishRecordSize];
    std::memset(bytes, 0xAB, sizeof bytes);
    FishRecord record(bytes);
    record.init();
    EXPECT_EQ(0xFFFF, record.getLargestValue());
    EXPECT_EQ(0.0f, record.getLargestSize());
    EXPECT_EQ(0, record.getTotal());
    EXPECT_EQ(0xAB, bytes[3]) << "only the first three key bytes are cleared";
    EXPECT_EQ(0xAB, bytes[150]);

    record.recordCatch(5, 1, 0, 30.5f, 7);
    record.recordCatch(5, 1, 2, 30.5f, 8);
    EXPECT_EQ(7, record.getLargestValue()) << "an equal size keeps the first value";
    record.recordCatch(63, 1, 3, 12.0f, 9);
    record.recordCatch(64, 1, 1, 40.0f, 10);  // counter 64: no counter, the rest counts
    EXPECT_EQ(2, record.getCounter(5));
    EXPECT_EQ(1, record.getCounter(63));
    EXPECT_EQ(3, record.getTotal());
    EXPECT_EQ(40.0f, record.getLargestSize());
    EXPECT_EQ(10, record.getLargestValue());
    EXPECT_EQ(1, record.getSlotFlag(0));
    EXPECT_EQ(1, record.getSlotFlag(1));
    EXPECT_EQ(1, record.getSlotFlag(2));
    EXPECT_EQ(0xAB, bytes[15]) << "slot 3 marks nothing";

    setCounter(bytes, 9, 0xFFFF);
    record.recordCatch(9, 1, 9, 1.0f, 1);
    EXPECT_EQ(0xFFFF, record.getCounter(9));
}

}  // namespace
