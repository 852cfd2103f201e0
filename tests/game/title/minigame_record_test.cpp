// The mini-game record: its constructed state, the card numbers it refuses
// with a log line, and the places of the best results.
#include "game/title/minigame_record.h"

#include <gtest/gtest.h>

#include <cstring>
#include <functional>

#include "tests/engine/core/recording_sink.h"

namespace {

TEST(MinigameRecord, ConstructedRecordHasEmptyDecksAndNoCards) {
    std::uint8_t bytes[MinigameRecord::kSize];
    // The fill value is neither 0 nor 99, so a byte that construct leaves alone fails one of the
    // checks below.
    std::memset(bytes, 0x5A, sizeof bytes);
    MinigameRecord record(bytes);
    record.construct();
    // The four decks of 20 slots take the first 80 bytes, one byte a slot, and 99 marks an empty
    // slot.
    for (std::uint8_t deck = 0; deck < 4; ++deck) {
        for (std::uint8_t slot = 0; slot < 20; ++slot) {
            EXPECT_EQ(99, record.getDeckCard(deck, slot));
        }
    }
    for (std::uint16_t card = 0; card < 48; ++card) {
        EXPECT_EQ(0u, record.getCardFlags(card));
    }
    // Bytes 81 to 84 also start at 99, while their neighbours 80 and 85 start at 0; checking both
    // sides catches a fill that runs one byte too far.
    for (std::uint32_t at = 81; at < 85; ++at) {
        EXPECT_EQ(99, bytes[at]);
    }
    EXPECT_EQ(0, bytes[80]);
    EXPECT_EQ(0, bytes[85]);
    for (std::uint32_t at = 86; at < MinigameRecord::kSize; ++at) {
        ASSERT_EQ(0, bytes[at]) << at;
    }
}

TEST(MinigameRecord, CardNumbersFromFortyEightChangeNothing) {
    std::uint8_t bytes[MinigameRecord::kSize];
    MinigameRecord record(bytes);
    record.construct();
    record.addCardFlags(47, 1);
    record.addCardFlags(47, 2);
    // Flags add up as bits: 1 and then 2 give 3, so the second call keeps the first flag.
    EXPECT_EQ(3u, record.getCardFlags(47));
    std::uint8_t before[MinigameRecord::kSize];
    // The copy is taken after the valid calls, so a difference can only come from the two refused
    // ones.
    std::memcpy(before, bytes, sizeof bytes);
    ZizuzTest::RecordingSink log;
    record.addCardFlags(48, 1);
    record.addCardFlags(0xFFFF, 1);
    EXPECT_EQ(0, std::memcmp(before, bytes, sizeof bytes)) << "the bytes after the collection stay";
    // The log line gives the refused number and then the limit. Card 47 is the last valid one.
    EXPECT_TRUE(log.contains(1, "(48/48)"));
    EXPECT_EQ(0u, record.getCardFlags(48));
}

TEST(MinigameRecord, BestResultsLieAtTheirOwnPlaces) {
    struct Case {
        const char* name;
        std::function<void(MinigameRecord&)> set;
        std::function<std::uint32_t(const MinigameRecord&)> get;
        std::uint32_t at;
    };
    // Each value takes four bytes, and the last term of each sum is the place within its block.
    // Best12 and best14 have two values per first index, so (3, 1) lies at 3 * 8 + 4. Best16 has
    // three, so (2, 2) lies at 2 * 12 + 8. The blocks start 128 bytes apart, from 288 to 800.
    const Case cases[] = {
        {"12", [](MinigameRecord& r) { r.setBest12(3, 1, 0xA1B2C3D4); },
         [](const MinigameRecord& r) { return r.getBest12(3, 1); }, 288 + 24 + 4},
        {"13", [](MinigameRecord& r) { r.setBest13(0xA1B2C3D4); }, [](const MinigameRecord& r) { return r.getBest13(); },
         416},
        {"14", [](MinigameRecord& r) { r.setBest14(15, 1, 0xA1B2C3D4); },
         [](const MinigameRecord& r) { return r.getBest14(15, 1); }, 544 + 120 + 4},
        {"15", [](MinigameRecord& r) { r.setBest15(31, 0xA1B2C3D4); },
         [](const MinigameRecord& r) { return r.getBest15(31); }, 672 + 124},
        {"16", [](MinigameRecord& r) { r.setBest16(2, 2, 0xA1B2C3D4); },
         [](const MinigameRecord& r) { return r.getBest16(2, 2); }, 800 + 24 + 8},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        std::uint8_t bytes[MinigameRecord::kSize];
        MinigameRecord record(bytes);
        record.construct();
        c.set(record);
        EXPECT_EQ(0xA1B2C3D4u, c.get(record));
        // The value is stored lowest byte first, so 0xD4 comes at the start and 0xA1 three bytes
        // later.
        EXPECT_EQ(0xD4, bytes[c.at]);
        EXPECT_EQ(0xA1, bytes[c.at + 3]);
        // None of the four bytes of the test value is zero and construct cleared the range, so
        // exactly four non-zero bytes prove that no other result was touched.
        std::uint32_t touched = 0;
        for (std::uint32_t at = 288; at < 928; ++at) {
            touched += bytes[at] != 0 ? 1 : 0;
        }
        EXPECT_EQ(4u, touched);
    }
    std::uint8_t bytes[MinigameRecord::kSize];
    MinigameRecord record(bytes);
    record.construct();
    EXPECT_EQ(7, record.setDeckCard(2, 7, 31));
    // Deck 2, slot 7 is byte 2 * 20 + 7 = 47.
    EXPECT_EQ(31, bytes[47]);
}

}  // namespace
