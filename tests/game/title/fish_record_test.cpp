// The fishing notebook's record in place: its catch total, the recent
// places, the largest size with its holder and the size-class flags.
#include <gtest/gtest.h>

#include <cstring>

#include "game/title/fish_record.h"

namespace {

class FishRecordBytes : public ::testing::Test {
protected:
    void setCounter(std::uint32_t n, std::uint16_t value) { std::memcpy(m_bytes + 22 + 2 * n, &value, sizeof value); }
    std::uint8_t m_bytes[FishRecord::kSize] = {};
    FishRecord m_record{m_bytes};
};

TEST_F(FishRecordBytes, TheTotalStopsAt9999WithoutWrapping) {
    struct Case {
        std::uint16_t counters[3];
        std::uint16_t total;
    };
    const Case cases[] = {
        {{5000, 4000, 1000}, 9999},
        {{9998, 0, 0}, 9998},
        // A 16-bit sum would come back under the cap.
        {{9000, 0, 65535}, 9999},
        {{0, 0, 0}, 0},
    };
    for (const Case& c : cases) {
        setCounter(0, c.counters[0]);
        setCounter(30, c.counters[1]);
        setCounter(63, c.counters[2]);
        EXPECT_EQ(m_record.getTotal(), c.total) << c.counters[0] << " " << c.counters[1] << " " << c.counters[2];
    }
}

TEST_F(FishRecordBytes, ACatchCountsMovesItsKeyFrontAndKeepsTheLargest) {
    m_record.init();
    EXPECT_EQ(m_record.getValue(), FishRecord::kNoValue);
    m_record.recordCatch(4, 11, 0, 50.0f, 7);
    m_record.recordCatch(4, 22, 1, 40.0f, 8);
    m_record.recordCatch(4, 33, 5, 50.0f, 9);
    EXPECT_EQ(m_record.getCounter(4), 3);
    EXPECT_EQ(m_record.getKey(0), 33u);
    EXPECT_EQ(m_record.getKey(1), 22u);
    EXPECT_EQ(m_record.getKey(2), 11u);
    EXPECT_FLOAT_EQ(m_record.getLargestSize(), 50.0f);
    EXPECT_EQ(m_record.getValue(), 7) << "an equal size keeps the first holder";
    EXPECT_EQ(m_record.getFlag(0), 1);
    EXPECT_EQ(m_record.getFlag(1), 1);
    EXPECT_EQ(m_record.getFlag(2), 0) << "slot 5 sets no flag";
    // The same key again changes no order; a new one pushes the oldest out.
    m_record.recordCatch(4, 33, 2, 10.0f, 1);
    EXPECT_EQ(m_record.getKey(0), 33u);
    EXPECT_EQ(m_record.getKey(1), 22u);
    EXPECT_EQ(m_record.getKey(2), 11u);
    m_record.recordCatch(4, 44, 2, 10.0f, 1);
    EXPECT_EQ(m_record.getKey(0), 44u);
    EXPECT_EQ(m_record.getKey(1), 33u);
    EXPECT_EQ(m_record.getKey(2), 22u);
    // The middle key moves to the front, the first moves down.
    m_record.recordCatch(4, 33, 2, 10.0f, 1);
    EXPECT_EQ(m_record.getKey(0), 33u);
    EXPECT_EQ(m_record.getKey(1), 44u);
    EXPECT_EQ(m_record.getKey(2), 22u);
}

TEST_F(FishRecordBytes, CountersStopAtTheirLimitAndIndexesBeyondThemCountNothing) {
    setCounter(9, 0xFFFF);
    m_record.recordCatch(9, 1, 0, 1.0f, 1);
    EXPECT_EQ(m_record.getCounter(9), 0xFFFF);
    const std::uint8_t before[FishRecord::kSize - 22] = {};
    std::uint8_t after[FishRecord::kSize - 22];
    setCounter(9, 0);
    m_record.recordCatch(64, 1, 0, 1.0f, 1);
    std::memcpy(after, m_bytes + 22, sizeof after);
    EXPECT_EQ(std::memcmp(before, after, 128), 0) << "counter 64 does not exist";
}

}  // namespace
