/*
 * Converts single records between their live structs and fixed byte offsets in the save image, one
 * field at a time, so the image layout does not depend on how the compiler lays out the structs.
 * Most records have a put and a get function that must name the same offsets in the same widths; a
 * change to one side alone makes saved data read back wrongly. The functions keep no state and get
 * a bare address without a size, so the caller has to provide enough room. Lists are stored
 * without a count, and unused id slots are marked with 0xFFFF.
 */
#include "game/app/kx3_app_save_records.h"

#include <cstring>

#include "game/app/kx3_app_save_areas.h"
#include "game/app/save/save_image_bytes.h"
#include "game/app/save/save_image_layout.h"
#include "game/missions/item_area.h"
#include "game/missions/item_manager.h"

namespace SaveRecords {

using namespace SaveBytes;

// Fills 80 bytes without gaps, the stride the image builder uses per character. Signed 16-bit
// fields are cast to unsigned, which keeps their bit pattern: a value of -5 is stored as 65531,
// and getStatus turns it back.
void putStatus(std::uint8_t* at, const KX3App::CharacterStatus& s) {
    putI32(at + 0, s.hp);
    putI32(at + 4, s.maxHp);
    putU16(at + 8, s.ep);
    putU16(at + 10, s.maxEp);
    putU16(at + 12, s.cp);
    putU16(at + 14, s.maxCp);
    putI32(at + 16, s.str);
    putI32(at + 20, s.def);
    putI32(at + 24, s.ats);
    putI32(at + 28, s.adf);
    putU16(at + 32, static_cast<std::uint16_t>(s.dex));
    putU16(at + 34, static_cast<std::uint16_t>(s.agl));
    putU16(at + 36, static_cast<std::uint16_t>(s.spd));
    putU16(at + 38, static_cast<std::uint16_t>(s.mov));
    putU16(at + 40, static_cast<std::uint16_t>(s.sizeA));
    putU16(at + 42, static_cast<std::uint16_t>(s.sizeB));
    putU16(at + 44, static_cast<std::uint16_t>(s.breakRate));
    // The reserved bytes are carried along unchanged, so a status that is saved and loaded again
    // loses nothing.
    std::memcpy(at + 46, s.reserved0, 2);
    putU32(at + 48, static_cast<std::uint32_t>(s.breakGauge));
    putU32(at + 52, static_cast<std::uint32_t>(s.maxBreakGauge));
    putU16(at + 56, static_cast<std::uint16_t>(s.extra[0]));
    putU16(at + 58, static_cast<std::uint16_t>(s.extra[1]));
    putU32(at + 60, s.exp);
    putU16(at + 64, s.level);
    putU16(at + 66, static_cast<std::uint16_t>(s.extra2));
    putU16(at + 68, s.baseLevel);
    std::memcpy(at + 70, s.reserved2, 2);
    putU32(at + 72, s.extra0);
    putU16(at + 76, static_cast<std::uint16_t>(s.extra1));
    std::memcpy(at + 78, s.reserved3, 2);
}

// The mirror of putStatus, offset by offset. The casts to int16_t bring back the sign: a stored
// 65531 becomes -5, while without the cast a wider field would receive 65531.
void getStatus(const std::uint8_t* at, KX3App::CharacterStatus& s) {
    s.hp = getI32(at + 0);
    s.maxHp = getI32(at + 4);
    s.ep = getU16(at + 8);
    s.maxEp = getU16(at + 10);
    s.cp = getU16(at + 12);
    s.maxCp = getU16(at + 14);
    s.str = getI32(at + 16);
    s.def = getI32(at + 20);
    s.ats = getI32(at + 24);
    s.adf = getI32(at + 28);
    s.dex = static_cast<std::int16_t>(getU16(at + 32));
    s.agl = static_cast<std::int16_t>(getU16(at + 34));
    s.spd = static_cast<std::int16_t>(getU16(at + 36));
    s.mov = static_cast<std::int16_t>(getU16(at + 38));
    s.sizeA = static_cast<std::int16_t>(getU16(at + 40));
    s.sizeB = static_cast<std::int16_t>(getU16(at + 42));
    s.breakRate = static_cast<std::int16_t>(getU16(at + 44));
    std::memcpy(s.reserved0, at + 46, 2);
    s.breakGauge = static_cast<std::int32_t>(getU32(at + 48));
    s.maxBreakGauge = static_cast<std::int32_t>(getU32(at + 52));
    s.extra[0] = static_cast<std::int16_t>(getU16(at + 56));
    s.extra[1] = static_cast<std::int16_t>(getU16(at + 58));
    s.exp = getU32(at + 60);
    s.level = getU16(at + 64);
    s.extra2 = static_cast<std::int16_t>(getU16(at + 66));
    s.baseLevel = getU16(at + 68);
    std::memcpy(s.reserved2, at + 70, 2);
    s.extra0 = getU32(at + 72);
    s.extra1 = static_cast<std::int16_t>(getU16(at + 76));
    std::memcpy(s.reserved3, at + 78, 2);
}

// Takes 20 bytes: the 32-bit HP bonus, four 16-bit bonuses, and from byte 12 eight bytes copied as
// they are.
void putBonus(std::uint8_t* at, const KX3App::StatusBonus& b) {
    putI32(at + 0, b.maxHp);
    putU16(at + 4, static_cast<std::uint16_t>(b.str));
    putU16(at + 6, static_cast<std::uint16_t>(b.def));
    putU16(at + 8, static_cast<std::uint16_t>(b.ats));
    putU16(at + 10, static_cast<std::uint16_t>(b.adf));
    std::memcpy(at + 12, b.rest, 8);
}

void getBonus(const std::uint8_t* at, KX3App::StatusBonus& b) {
    b.maxHp = getI32(at + 0);
    b.str = static_cast<std::int16_t>(getU16(at + 4));
    b.def = static_cast<std::int16_t>(getU16(at + 6));
    b.ats = static_cast<std::int16_t>(getU16(at + 8));
    b.adf = static_cast<std::int16_t>(getU16(at + 10));
    std::memcpy(b.rest, at + 12, 8);
}

// Writes exactly the given number of slots. Ids past that number are dropped and missing ones
// become 0xFFFF: with 4 slots and the ids 7 and 9 the image holds 7, 9, 0xFFFF, 0xFFFF. The id
// array is not read beyond its count, so an empty list needs no valid entries.
void putIds(std::uint8_t* at, std::uint32_t slots, const std::uint16_t* ids, std::uint32_t count) {
    for (std::uint32_t n = 0; n < slots; ++n) {
        putU16(at + 2 * n, n < count ? ids[n] : 0xFFFF);
    }
}

// Gathers the used entries at the front of the output and returns how many there are. The output
// needs room for 64 entries, since all of them may be in use. Output entries past the returned
// count are not touched.
std::uint32_t getBraveOrder(const std::uint8_t* in, BraveOrder* entries) {
    std::uint32_t count = 0;
    for (std::uint32_t n = 0; n < 64; ++n) {
        const std::uint8_t* entry = in + 16 * n;
        // An unused entry is skipped and does not end the list, so gaps are closed: if only
        // entries 0 and 3 are used, they come out as 0 and 1, and the result is 2.
        if (getU16(entry + 2) == 0xFFFF) {
            continue;
        }
        BraveOrder& out = entries[count++];
        out.magicId = getU16(entry);
        out.chrId = getU16(entry + 2);
        out.reserved0 = getU32(entry + 4);
        out.reserved1 = getU64(entry + 8);
    }
    return count;
}

// Bytes 2 and 3, which putInventoryEntry writes as zero, are not read back.
void getInventoryEntry(const std::uint8_t* at, ItemStack& entry) {
    entry.itemId = getU16(at + InventoryEntry::kItemId);
    entry.count = getU32(at + InventoryEntry::kCount);
    entry.reserved0 = getU32(at + 8);
    entry.reserved1 = getU32(at + 12);
}

void putInventoryEntry(std::uint8_t* at, const ItemStack& entry) {
    putU16(at + InventoryEntry::kItemId, entry.itemId);
    // Written explicitly so that these two bytes have a known value even when the target was not
    // cleared first; they are part of what the image hash covers.
    putU16(at + 2, 0);
    putU32(at + InventoryEntry::kCount, entry.count);
    putU32(at + 8, entry.reserved0);
    putU32(at + 12, entry.reserved1);
}

// Writes the current counters and those of each item store. A store's place in the image comes
// from storeSlot, not directly from its number, and getItemCounters uses the same mapping, so the
// two must go on sharing it.
void putItemCounters(std::uint8_t* at, const ItemArea& area) {
    using namespace ItemCounters;
    for (std::uint32_t n = 0; n < ItemArea::kShardelKinds; ++n) {
        putU32(at + kShardel + 4 * n, area.shardel[n]);
    }
    for (std::uint32_t store = 0; store < ItemArea::kStores; ++store) {
        const std::uint32_t slot = storeSlot(store);
        for (std::uint32_t n = 0; n < ItemArea::kShardelKinds; ++n) {
            // A store's slot is 32 bytes wide, room for eight 32-bit counts, so kShardelKinds must
            // not exceed eight. Kind 3 of slot 2 lies 32 * 2 + 4 * 3 = 76 bytes into the table.
            putU32(at + kStoredShardel + 32 * slot + 4 * n, area.storedShardel[store][n]);
        }
        putU32(at + kStoredVuve + 4 * slot, area.storedVuve[store]);
        putU32(at + kStoredMedals + 4 * slot, area.storedMedals[store]);
    }
    putU32(at + kVuve, area.vuve);
    putU32(at + kMedals, area.medals);
    for (std::uint32_t n = 0; n < 2; ++n) {
        putU16(at + kAppValues + 2 * n, area.appValues[n]);
    }
    for (std::uint32_t n = 0; n < 3; ++n) {
        putU16(at + kAp + 2 * n, area.ap[n]);
    }
}

// Reads back what putItemCounters wrote, with the same offsets and the same store mapping. The
// counts are taken over as they stand, without any range check.
void getItemCounters(const std::uint8_t* at, ItemArea& area) {
    using namespace ItemCounters;
    for (std::uint32_t n = 0; n < ItemArea::kShardelKinds; ++n) {
        area.shardel[n] = getU32(at + kShardel + 4 * n);
    }
    for (std::uint32_t store = 0; store < ItemArea::kStores; ++store) {
        const std::uint32_t slot = storeSlot(store);
        for (std::uint32_t n = 0; n < ItemArea::kShardelKinds; ++n) {
            area.storedShardel[store][n] = getU32(at + kStoredShardel + 32 * slot + 4 * n);
        }
        area.storedVuve[store] = getU32(at + kStoredVuve + 4 * slot);
        area.storedMedals[store] = getU32(at + kStoredMedals + 4 * slot);
    }
    area.vuve = getU32(at + kVuve);
    area.medals = getU32(at + kMedals);
    for (std::uint32_t n = 0; n < 2; ++n) {
        area.appValues[n] = getU16(at + kAppValues + 2 * n);
    }
    for (std::uint32_t n = 0; n < 3; ++n) {
        area.ap[n] = getU16(at + kAp + 2 * n);
    }
}

// Stops the build if more navigation flags would make them reach into the battle records in the
// same block.
static_assert(KX3App::SaveAreas::kNaviFlagsByte + KX3App::SaveAreas::kNaviFlagEntryBytes * KX3App::kNaviFlagCount <=
                  kBattleRecordsByte,
              "the battle records follow the navigation flags");
// The records must end exactly at the end of the block, so raising kBattleRecordCount fails to
// compile until the start offset or the block size is adapted too.
static_assert(kBattleRecordsByte + 4 * KX3App::kBattleRecordCount == SaveImage::kApplicationBlock84F7C.size,
              "the battle records end their block");

// Expects the start of the whole block and adds the offset of the records itself. Taking the array
// by reference fixes its length at compile time, so a shorter array cannot be passed.
void putBattleRecords(std::uint8_t* block, const std::uint32_t (&records)[KX3App::kBattleRecordCount]) {
    for (std::uint32_t n = 0; n < KX3App::kBattleRecordCount; ++n) {
        SaveBytes::putU32(block + kBattleRecordsByte + 4 * n, records[n]);
    }
}

// Like putBattleRecords, takes the start of the block and not that of the records; the rest of the
// block is left to the caller.
void getBattleRecords(const std::uint8_t* block, std::uint32_t (&records)[KX3App::kBattleRecordCount]) {
    for (std::uint32_t n = 0; n < KX3App::kBattleRecordCount; ++n) {
        records[n] = SaveBytes::getU32(block + kBattleRecordsByte + 4 * n);
    }
}

}  // namespace SaveRecords
