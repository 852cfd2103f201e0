// Inventory entries and unequipping inside a save image.
#include "game/app/save/save_image_inventory.h"

#include <cstring>

#include "framework/core/text_helpers.h"
#include "game/app/save/save_image_bytes.h"
#include "game/app/save/save_image_layout.h"

namespace {

// The asserts below check these counts against the section sizes with 2 bytes per slot, so
// unequipTable's walk ends where its table does.
constexpr std::uint32_t kCharacters = 64;
constexpr std::uint32_t kEquipmentSlotCount = 10;
constexpr std::uint32_t kQuartzSlotCount = 9;
static_assert(SaveImage::kEquipmentSlots.size == kCharacters * kEquipmentSlotCount * 2);
static_assert(SaveImage::kQuartzSlots.size == kCharacters * kQuartzSlotCount * 2);

// Does no range check; n must be below kInventoryEntryMax.
std::uint8_t* inventoryEntry(std::uint8_t* image, std::uint32_t n) {
    return image + SaveImage::kInventory.offset + n * kInventoryEntrySize;
}

// Empties the slots of one table into the inventory; the slots left equipped.
std::uint32_t unequipTable(std::uint8_t* image, const FSaveSection& table, std::uint32_t slots) {
    std::uint32_t kept = 0;
    // One flat walk over all characters: quartz slot 2 of character 5 is n = 5 * 9 + 2 = 47, at
    // byte 94 of the table.
    for (std::uint32_t n = 0; n < kCharacters * slots; ++n) {
        std::uint8_t* slot = image + table.offset + 2 * n;
        const std::uint16_t item = SaveBytes::getU16(slot);
        if (item == InventoryEntry::kEmptyItem) {
            continue;
        }
        // The slot is emptied only after the add succeeded. The walk goes on after a failure,
        // because a later item may already have an entry and then needs no new one.
        if (addToSaveImageInventory(image, item)) {
            SaveBytes::putU16(slot, InventoryEntry::kEmptyItem);
        } else {
            ++kept;
        }
    }
    return kept;
}

}  // namespace

std::uint32_t countSaveImageInventory(const std::uint8_t* image) {
    std::uint32_t n = 0;
    // The bound is tested first, so a completely full list ends without a read past it. Only the
    // count decides; the id is not looked at.
    while (n < kInventoryEntryMax &&
           SaveBytes::getI32(image + SaveImage::kInventory.offset + n * kInventoryEntrySize + InventoryEntry::kCount) !=
               0) {
        ++n;
    }
    return n;
}

bool addToSaveImageInventory(std::uint8_t* image, std::uint16_t item) {
    const std::uint32_t used = countSaveImageInventory(image);
    for (std::uint32_t n = 0; n < used; ++n) {
        std::uint8_t* entry = inventoryEntry(image, n);
        if (SaveBytes::getU16(entry + InventoryEntry::kItemId) == item) {
            const std::int32_t count = SaveBytes::getI32(entry + InventoryEntry::kCount);
            SaveBytes::putI32(entry + InventoryEntry::kCount, count + 1);
            return true;
        }
    }
    // Tested after the search, so a full list still takes items it already has.
    if (used == kInventoryEntryMax) {
        return false;
    }
    std::uint8_t* entry = inventoryEntry(image, used);
    std::memset(entry, 0, kInventoryEntrySize);
    SaveBytes::putU16(entry + InventoryEntry::kItemId, item);
    SaveBytes::putI32(entry + InventoryEntry::kCount, 1);
    // The entry after it ends the list again, so entries that lay beyond the
    // old end stay out of it.
    if (used + 1 < kInventoryEntryMax) {
        std::uint8_t* next = inventoryEntry(image, used + 1);
        // The zeroed count is what stops countSaveImageInventory here. With 3,583 entries used,
        // the new one takes the last place and the maximum itself ends the list.
        std::memset(next, 0, kInventoryEntrySize);
        SaveBytes::putU16(next + InventoryEntry::kItemId, InventoryEntry::kEmptyItem);
    }
    return true;
}

std::uint32_t unequipAllInSaveImage(std::uint8_t* image) {
    const std::uint32_t kept = unequipTable(image, SaveImage::kEquipmentSlots, kEquipmentSlotCount) +
                               unequipTable(image, SaveImage::kQuartzSlots, kQuartzSlotCount);
    if (kept != 0) {
        frameworkLog(1, "unequipAllInSaveImage: the inventory is full; %u slots stay equipped\n", kept);
    }
    return kept;
}
