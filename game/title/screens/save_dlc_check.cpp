#include "game/title/screens/save_dlc_check.h"

#include "game/app/save/save_image_bytes.h"
#include "game/app/save/save_image_layout.h"
#include "game/tables/small_tables.h"

namespace {

constexpr std::uint32_t kDlcBits = SaveImage::kDlcReceivedBits.size * 8;
// The bit set is two halves of 4,096 bits naming the same DLC numbers.
constexpr std::uint32_t kDlcNumbers = kDlcBits / 2;
constexpr std::uint16_t kEmptySlotItem = 9999;

// The stand-in pairs: the DLC, the one that replaces it, its bonus item and
// the equipment slot that may hold it (slot 5 of characters 42 and 45).
struct StandIn {
    std::int32_t dlc;
    std::int32_t other;
    std::uint16_t item;
    std::uint32_t equipmentSlot;
};
constexpr StandIn kStandIns[] = {
    {1, 3, 4501, SaveImage::kEquipmentSlots.offset + (42 * 10 + 5) * 2},
    {3, 1, 4503, SaveImage::kEquipmentSlots.offset + (45 * 10 + 5) * 2},
};
static_assert(kStandIns[0].equipmentSlot == 15066 && kStandIns[1].equipmentSlot == 15126);

// A null table or a number without a row counts as not present, so with no table each set bit is a
// problem and nothing is repaired.
bool isPresent(const DlcTable* table, std::int32_t number) {
    const DlcTable::Record* row = table != nullptr ? table->find(number) : nullptr;
    return row != nullptr && (row->state & DlcTable::kAvailable) != 0;
}

void clearBit(std::uint8_t* bits, std::uint32_t n) { bits[n / 8] = static_cast<std::uint8_t>(bits[n / 8] & ~(1u << (n % 8))); }

// Takes the raw bit index, not the DLC number, so only the half being scanned is changed: bit 4097
// is DLC 1 and clears bit 1 of byte 512, while bit 1 gets its own repair when it is set.
void repair(std::uint8_t* payload, std::uint32_t bit, const StandIn& pair) {
    clearBit(payload + SaveImage::kDlcReceivedBits.offset, bit);
    std::uint8_t* entry = payload + SaveImage::kInventory.offset;
    for (std::uint32_t n = 0; n < kInventoryEntryMax; ++n, entry += kInventoryEntrySize) {
        if (SaveBytes::getU16(entry) == pair.item) {
            // Only the first matching entry loses its count; its item number stays in place.
            SaveBytes::putU32(entry + 4, 0);
            break;
        }
    }
    clearBit(payload + SaveImage::kItemObtainedBits.offset, pair.item);
    clearBit(payload + SaveImage::kMarkedItemBits.offset, pair.item);
    // The slot is emptied only if it holds the bonus item, so other equipment there is kept.
    if (SaveBytes::getU16(payload + pair.equipmentSlot) == pair.item) {
        SaveBytes::putU16(payload + pair.equipmentSlot, kEmptySlotItem);
    }
}

}  // namespace

bool checkSaveImageDlc(std::uint8_t* payload, const DlcTable* table, SaveDlcCheck& result) {
    result = SaveDlcCheck{};
    const std::uint8_t* bits = payload + SaveImage::kDlcReceivedBits.offset;
    for (std::uint32_t n = 0; n < kDlcBits; ++n) {
        if ((bits[n / 8] & (1u << (n % 8))) == 0) {
            continue;
        }
        const auto number = static_cast<std::int32_t>(n % kDlcNumbers);
        if (isPresent(table, number)) {
            continue;
        }
        const StandIn* pair = nullptr;
        for (const StandIn& candidate : kStandIns) {
            if (candidate.dlc == number && isPresent(table, candidate.other)) {
                pair = &candidate;
            }
        }
        if (pair != nullptr) {
            repair(payload, n, *pair);
            continue;
        }
        // The second problem ends the scan, so later bits are neither checked nor repaired.
        // Repairs made before it stay in the payload even though the result is false.
        if (++result.problems == 1) {
            result.firstMissing = number;
        } else {
            break;
        }
    }
    return result.problems == 0;
}
