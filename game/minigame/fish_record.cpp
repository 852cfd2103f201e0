/*
 * Sums each record's little-endian 16-bit catch counters with an early stop at the cap, and counts
 * the records whose sum isn't zero.
 */
#include "game/minigame/fish_record.h"

namespace {

constexpr std::uint32_t kCountersByte = 22;
constexpr std::uint32_t kCounters = 64;
constexpr std::uint16_t kTotalCap = 9999;

}  // namespace

std::uint16_t getFishRecordTotal(const std::uint8_t* record) {
    std::uint16_t total = 0;
    for (std::uint32_t n = 0; n < kCounters; ++n) {
        const std::uint8_t* at = record + kCountersByte + 2 * n;
        // The low byte comes first: bytes 0x10, 0x27 read as 10000, so the function returns 9999
        // at once.
        total = static_cast<std::uint16_t>(total + (at[0] | (at[1] << 8)));
        if (total >= kTotalCap) {
            return kTotalCap;
        }
    }
    return total;
}

std::uint32_t countRecordedFish(const std::uint8_t* records) {
    std::uint32_t n = 0;
    for (std::uint32_t fish = 0; fish < kFishRecordCount; ++fish) {
        n += getFishRecordTotal(records + fish * kFishRecordSize) != 0 ? 1 : 0;
    }
    return n;
}
