/*
 * Tests moving everything equipped in a save image back into its inventory list.
 * unequipAllInSaveImage goes through the slots, raises the count of an item already listed or
 * appends a new entry, and empties the slot; it returns how many slots it could not empty.
 * countSaveImageInventory shows where the list ends. Both work directly on the image bytes, so the
 * helpers here write and read the same bytes by offset.
 */
#include "game/app/save/save_image_inventory.h"

#include <gtest/gtest.h>

#include "game/app/save/save_image.h"
#include "game/app/save/save_image_bytes.h"
#include "tests/engine/core/recording_sink.h"

namespace {

using SaveBytes::getI32;
using SaveBytes::getU16;
using SaveBytes::putI32;
using SaveBytes::putU16;

class SaveImageInventoryTest : public testing::Test {
protected:
    void SetUp() override {
        m_image = createSaveImage();
        ASSERT_NE(m_image, nullptr);
        // Every slot empty, as the build writes them.
        for (std::uint32_t n = 0; n < 64 * 10; ++n) {
            // 9999 marks a slot as empty. Zero would not do, since 0 is a usable item number: the
            // full-list test puts it in entry 0.
            putU16(m_image + SaveImage::kEquipmentSlots.offset + 2 * n, 9999);
            putU16(m_image + SaveImage::kEquipmentSnapshot.offset + 2 * n, 9999);
        }
        for (std::uint32_t n = 0; n < 64 * 9; ++n) {
            putU16(m_image + SaveImage::kQuartzSlots.offset + 2 * n, 9999);
        }
    }
    void TearDown() override { releaseSaveImage(m_image); }

    std::uint8_t* entry(std::uint32_t n) { return m_image + SaveImage::kInventory.offset + 16 * n; }
    // An entry takes 16 bytes, with the 16-bit item number at 0 and the 32-bit count at 4.
    void putEntry(std::uint32_t n, std::uint16_t item, std::int32_t count) {
        putU16(entry(n), item);
        putI32(entry(n) + 4, count);
    }
    std::uint8_t* quartz(std::uint32_t character, std::uint32_t slot) {
        return m_image + SaveImage::kEquipmentSlots.offset + 2 * (character * 10 + slot);
    }
    std::uint8_t* equipment(std::uint32_t character, std::uint32_t slot) {
        return m_image + SaveImage::kQuartzSlots.offset + 2 * (character * 9 + slot);
    }

    std::uint8_t* m_image = nullptr;
};

// Items 100 and 200 are already listed and grow to 3 and 2. Item 300 is not, so the first of its
// two slots appends entry 2 and the second raises it to 2. Slot (63, 9) is the last of 640 and
// checks the end of the walk.
TEST_F(SaveImageInventoryTest, SlotsAreCountedIntoTheListAndEmptied) {
    putEntry(0, 100, 2);
    putEntry(1, 200, 1);
    putU16(quartz(0, 0), 200);
    putU16(quartz(63, 9), 300);
    putU16(equipment(5, 8), 300);
    putU16(equipment(5, 0), 100);
    putU16(m_image + SaveImage::kEquipmentSnapshot.offset, 400);

    EXPECT_EQ(unequipAllInSaveImage(m_image), 0u);
    EXPECT_EQ(countSaveImageInventory(m_image), 3u);
    EXPECT_EQ(getI32(entry(0) + 4), 3) << "item 100";
    EXPECT_EQ(getI32(entry(1) + 4), 2) << "item 200";
    EXPECT_EQ(getU16(entry(2)), 300);
    EXPECT_EQ(getI32(entry(2) + 4), 2);
    for (std::uint8_t* slot : {quartz(0, 0), quartz(63, 9), equipment(5, 8), equipment(5, 0)}) {
        EXPECT_EQ(getU16(slot), 9999);
    }
    EXPECT_EQ(getU16(m_image + SaveImage::kEquipmentSnapshot.offset), 400) << "the carry-over copy is not equipment";
}

// Entry 1 has count 0 and ends the list, so the item 200 in entry 2 is leftover data and must not
// be matched. The equipped 200 is appended at entry 1 instead. Entry 2 would then join the list
// with its count of 4, which is why its item number has to become 9999.
TEST_F(SaveImageInventoryTest, TheListEndsAtTheFirstEntryWithoutCount) {
    putEntry(0, 100, 1);
    putEntry(1, 150, 0);
    putEntry(2, 200, 4);
    EXPECT_EQ(countSaveImageInventory(m_image), 1u);
    putU16(equipment(1, 1), 200);
    EXPECT_EQ(unequipAllInSaveImage(m_image), 0u);
    EXPECT_EQ(getU16(entry(1)), 200) << "appended where the list ended";
    EXPECT_EQ(getI32(entry(1) + 4), 1);
    EXPECT_EQ(countSaveImageInventory(m_image), 2u) << "what lay beyond the old end stays out";
    EXPECT_EQ(getU16(entry(2)), 9999);
}

// A full list still accepts items it already holds: 17 goes from 1 to 2 and its slot empties.
// Items 4000 and 4001 would each need a new entry, so they keep their slots and make up the
// returned 2. Nothing equipped is lost for lack of room.
TEST_F(SaveImageInventoryTest, AFullListLeavesNewItemsEquipped) {
    for (std::uint32_t n = 0; n < kInventoryEntryMax; ++n) {
        putEntry(n, static_cast<std::uint16_t>(n), 1);
    }
    putU16(quartz(2, 3), 17);    // already listed: still moves
    putU16(quartz(2, 4), 4000);  // no room
    putU16(equipment(9, 2), 4001);
    ZizuzTest::RecordingSink sink;
    EXPECT_EQ(unequipAllInSaveImage(m_image), 2u);
    EXPECT_TRUE(sink.contains(1, "2 slots stay equipped"));
    EXPECT_EQ(getU16(quartz(2, 3)), 9999);
    EXPECT_EQ(getI32(entry(17) + 4), 2);
    EXPECT_EQ(getU16(quartz(2, 4)), 4000);
    EXPECT_EQ(getU16(equipment(9, 2)), 4001);
    EXPECT_EQ(countSaveImageInventory(m_image), kInventoryEntryMax);
    // Reads the two bytes just after the list, where an append without a bounds check would put
    // its item number.
    EXPECT_EQ(getU16(m_image + SaveImage::kInventory.end()), 0) << "nothing is written past the list";
}

}  // namespace
