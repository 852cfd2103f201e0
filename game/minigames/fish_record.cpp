/*
 * Reads and edits the fishing notebook's records as raw bytes, field by field at fixed offsets, so
 * that no struct is laid over the saved data. FishRecord changes one record in place: init()
 * prepares it and recordCatch() folds in a catch. The free functions walk all 48 records, 160
 * bytes apart, and take a fish as caught when its counters do not sum to 0; the count of kinds
 * also accepts a bit in the counter words the caller passes.
 */
#include "game/minigames/fish_record.h"

#include <cstring>

namespace {

constexpr std::uint32_t kKeysByte = 0;
constexpr std::uint32_t kKeyCount = 3;
constexpr std::uint32_t kSlotFlagsByte = 12;
constexpr std::uint32_t kLargestSizeByte = 16;
constexpr std::uint32_t kLargestValueByte = 20;
constexpr std::uint32_t kCountersByte = 22;
constexpr std::uint32_t kCounters = FishRecord::kCounters;
constexpr std::uint16_t kTotalCap = 9999;

std::uint16_t readU16(const std::uint8_t* at) { return static_cast<std::uint16_t>(at[0] | (at[1] << 8)); }
void writeU16(std::uint8_t* at, std::uint16_t value) {
    at[0] = static_cast<std::uint8_t>(value);
    at[1] = static_cast<std::uint8_t>(value >> 8);
}
std::uint32_t readU32(const std::uint8_t* at) {
    // Each byte is widened before the shift: as a promoted int, a top byte of 0x80 or more shifted
    // by 24 would not fit.
    return static_cast<std::uint32_t>(at[0]) | (static_cast<std::uint32_t>(at[1]) << 8) |
           (static_cast<std::uint32_t>(at[2]) << 16) | (static_cast<std::uint32_t>(at[3]) << 24);
}
void writeU32(std::uint8_t* at, std::uint32_t value) {
    for (std::uint32_t n = 0; n < 4; ++n) {
        at[n] = static_cast<std::uint8_t>(value >> (8 * n));
    }
}

}  // namespace

void FishRecord::init() {
    // Only the first three bytes of the key area: the rest of the keys stay
    // as they were, as the saved records have always had them.
    std::memset(m_bytes + kKeysByte, 0, 3);
    std::memset(m_bytes + kSlotFlagsByte, 0, 3);
    std::memset(m_bytes + kLargestSizeByte, 0, 4);
    writeU16(m_bytes + kLargestValueByte, kNoValue);
    std::memset(m_bytes + kCountersByte, 0, 2 * kCounters);
}

void FishRecord::recordCatch(std::uint32_t counter, std::uint32_t key, std::uint16_t slot, float size,
                             std::uint16_t value) {
    if (counter < kCounters) {
        std::uint8_t* at = m_bytes + kCountersByte + 2 * counter;
        const std::uint16_t count = readU16(at);
        // Stops at 0xFFFF, since one more would wrap to 0 and the catches would be lost from the
        // total.
        if (count < 0xFFFF) {
            writeU16(at, static_cast<std::uint16_t>(count + 1));
        }
    }
    // An unknown key takes the last place, so the oldest drops out: 5, 7, 9 with 4 becomes 4, 5,
    // 7. A known key just moves up: 5, 7, 9 with 7 becomes 7, 5, 9.
    std::uint32_t found = kKeyCount - 1;
    for (std::uint32_t n = 0; n < kKeyCount; ++n) {
        if (getKey(n) == key) {
            found = n;
            break;
        }
    }
    // Runs downwards so that each key is copied before it is overwritten.
    for (std::uint32_t n = found; n > 0; --n) {
        writeU32(m_bytes + kKeysByte + 4 * n, getKey(n - 1));
    }
    writeU32(m_bytes + kKeysByte, key);
    // Strictly larger: a tie keeps the earlier size and its value.
    if (size > getLargestSize()) {
        std::memcpy(m_bytes + kLargestSizeByte, &size, 4);
        writeU16(m_bytes + kLargestValueByte, value);
    }
    if (slot < 3) {
        m_bytes[kSlotFlagsByte + slot] = 1;
    }
}

std::uint16_t FishRecord::getTotal() const { return getFishRecordTotal(m_bytes); }

std::uint32_t FishRecord::getKey(std::uint32_t n) const { return n < kKeyCount ? readU32(m_bytes + kKeysByte + 4 * n) : 0; }

float FishRecord::getLargestSize() const {
    float size = 0.0f;
    std::memcpy(&size, m_bytes + kLargestSizeByte, 4);
    return size;
}

std::uint16_t FishRecord::getLargestValue() const { return readU16(m_bytes + kLargestValueByte); }

std::uint16_t FishRecord::getCounter(std::uint32_t n) const {
    return n < kCounters ? readU16(m_bytes + kCountersByte + 2 * n) : 0;
}

std::uint16_t getFishRecordTotal(const std::uint8_t* record) {
    // Summed wide: a 16-bit sum of a nearly capped total and a full counter
    // would wrap back under the cap.
    std::uint32_t total = 0;
    for (std::uint32_t n = 0; n < kCounters; ++n) {
        // 9998 plus 65535 is 75533, which 16 bits would hold as 9997.
        total += readU16(record + kCountersByte + 2 * n);
        if (total >= kTotalCap) {
            return kTotalCap;
        }
    }
    return static_cast<std::uint16_t>(total);
}

std::uint32_t countNoteFishEntries(const std::uint8_t* records) {
    std::uint32_t n = 0;
    for (std::uint32_t fish = 0; fish < kFishRecordCount; ++fish) {
        n += getFishRecordTotal(records + fish * kFishRecordSize) != 0 ? 1 : 0;
    }
    return n;
}

std::uint32_t caughtFishBits(std::uint32_t groupMask, bool allGroups) {
    std::uint32_t bits = 0x1;
    // Mask 5 gives 0x1 | 0x200 | 0x400 = 0x601; allGroups gives 0x701 whatever the mask.
    bits |= allGroups || (groupMask & 1) != 0 ? 0x200 : 0;
    bits |= allGroups || (groupMask & 2) != 0 ? 0x100 : 0;
    bits |= allGroups || (groupMask & 4) != 0 ? 0x400 : 0;
    return bits;
}

std::uint32_t countCaughtFishKinds(const std::uint8_t* records, const std::uint32_t counters[kFishRecordCount],
                                   const bool registered[kFishRecordCount], std::uint32_t bits) {
    std::uint32_t n = 0;
    for (std::uint32_t fish = 0; fish < kFishRecordCount; ++fish) {
        const bool caught = getFishRecordTotal(records + fish * kFishRecordSize) != 0 || (counters[fish] & bits) != 0;
        // A caught fish that is not registered adds nothing.
        n += registered[fish] && caught ? 1 : 0;
    }
    return n;
}
