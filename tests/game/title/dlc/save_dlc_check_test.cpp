// The DLC check of a loaded payload: present, missing and stand-in DLCs,
// the repair of a stand-in, and the two halves of the bit set.
#include "game/title/screens/save_dlc_check.h"

#include <gtest/gtest.h>

#include <vector>

#include "game/app/save/save_image_bytes.h"
#include "game/app/save/save_image_layout.h"
#include "game/tables/small_tables.h"

namespace {

// Works on a zeroed payload in memory and a DLC table filled by hand, with no files or application
// behind them.
class SaveDlcCheckTest : public ::testing::Test {
protected:
    void SetUp() override { m_payload.assign(kSaveImageSize, 0); }

    // With available false the record is in the table but lacks the state bit, which the check
    // treats like a missing DLC.
    void present(std::int16_t number, bool available = true) {
        DlcTable::Record record;
        record.number = number;
        record.used = true;
        record.state = available ? DlcTable::kAvailable : 0;
        ASSERT_EQ(Zizuz::ZE_RESULT_NO_ERROR, m_table.m_records.pushBack(record));
    }
    // Bits count from the lowest of each byte: DLC 7 is bit 7 of byte 0, and 4096 + 2 is bit 2 of
    // byte 512.
    void setBit(std::uint32_t n) { m_payload[SaveImage::kDlcReceivedBits.offset + n / 8] |= 1u << (n % 8); }
    bool bit(std::uint32_t offset, std::uint32_t n) const { return (m_payload[offset + n / 8] & (1u << (n % 8))) != 0; }
    std::uint8_t* at(std::uint32_t offset) { return m_payload.data() + offset; }
    // Entries are 16 bytes long. The tests use the 16-bit item id at offset 0 and the 32-bit value
    // at offset 4, which the repair sets to 0.
    std::uint8_t* inventoryEntry(std::uint32_t n) { return at(SaveImage::kInventory.offset + 16 * n); }

    std::vector<std::uint8_t> m_payload;
    DlcTable m_table;
};

TEST_F(SaveDlcCheckTest, MissingDlcsAreCountedFromTheSmallest) {
    struct Case {
        const char* name;
        std::vector<std::uint32_t> bits;
        std::uint32_t problems;
        std::int32_t first;
    };
    // The problem count stops at 2, meaning more than one, so three missing DLCs also give 2. The
    // first missing number is the smallest, or -1 if there is none. Bit 4096 + n stands for DLC n
    // again: 4096 + 2 is present, while 4096 + 8 reports 8.
    const Case cases[] = {
        {"none set", {}, 0, -1},
        {"present", {2}, 0, -1},
        {"one missing", {7}, 1, 7},
        {"listed but not available", {6}, 1, 6},
        {"three missing", {9, 5, 7}, 2, 5},
        {"upper half names the same number", {4096 + 2, 4096 + 8}, 1, 8},
        {"DLC 1 with neither 1 nor 3", {1}, 1, 1},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // Called again by hand to zero the payload for each case. It does not touch the table,
        // which is reset separately.
        SetUp();
        m_table.m_records.reset();
        present(2);
        present(6, false);
        for (std::uint32_t n : c.bits) {
            setBit(n);
        }
        SaveDlcCheck result;
        EXPECT_EQ(c.problems == 0, checkSaveImageDlc(m_payload.data(), &m_table, result));
        EXPECT_EQ(c.problems, result.problems);
        EXPECT_EQ(c.first, result.firstMissing);
    }
}

TEST_F(SaveDlcCheckTest, OneOfDlcOneAndThreeStandsInForTheOther) {
    present(3);
    setBit(1);
    SaveBytes::putU16(inventoryEntry(4), 4501);
    SaveBytes::putU32(inventoryEntry(4) + 4, 3);
    SaveBytes::putU16(inventoryEntry(9), 4501);
    SaveBytes::putU32(inventoryEntry(9) + 4, 2);
    for (std::uint32_t offset : {SaveImage::kItemObtainedBits.offset, SaveImage::kMarkedItemBits.offset}) {
        // The whole byte is set so that the test sees the repair clear one bit and spare its
        // neighbours. Item 4501 is bit 5 of byte 562, so 0xFF becomes 0xDF.
        m_payload[offset + 4501 / 8] = 0xFF;
    }
    SaveBytes::putU16(at(15066), 4501);
    SaveBytes::putU16(at(15126), 4501);
    SaveDlcCheck result;
    EXPECT_TRUE(checkSaveImageDlc(m_payload.data(), &m_table, result));
    EXPECT_FALSE(bit(SaveImage::kDlcReceivedBits.offset, 1));
    EXPECT_EQ(0u, SaveBytes::getU32(inventoryEntry(4) + 4));
    EXPECT_EQ(2u, SaveBytes::getU32(inventoryEntry(9) + 4)) << "only the first entry";
    for (std::uint32_t offset : {SaveImage::kItemObtainedBits.offset, SaveImage::kMarkedItemBits.offset}) {
        EXPECT_FALSE(bit(offset, 4501));
        EXPECT_EQ(0xFF & ~(1u << (4501 % 8)), m_payload[offset + 4501 / 8]);
    }
    EXPECT_EQ(9999, SaveBytes::getU16(at(15066)));
    EXPECT_EQ(4501, SaveBytes::getU16(at(15126))) << "the other character's slot is DLC 3's";

    // And the other way round.
    m_table.m_records.reset();
    present(1);
    setBit(3);
    SaveBytes::putU16(at(15126), 4503);
    EXPECT_TRUE(checkSaveImageDlc(m_payload.data(), &m_table, result));
    EXPECT_EQ(9999, SaveBytes::getU16(at(15126)));
}

}  // namespace
