/*
 * Works directly on bytes the caller owns, so every change is at once in the game data. Multi-byte
 * fields are put together byte by byte, low byte first, which needs no alignment and gives the
 * same layout on any machine. The float size travels as its bit pattern through the same word
 * access.
 */
#include "game/title/fish_record.h"

#include <cstring>

namespace {

// Three 4-byte keys fill bytes 0 to 11 and the flags 12 to 14; the 64 two-byte counters run from
// 22 to 149. The getters in the header repeat these offsets as plain numbers, so both must change
// together.
constexpr std::uint32_t kKeysByte = 0;
constexpr std::uint32_t kFlagsByte = 12;
constexpr std::uint32_t kSizeByte = 16;
constexpr std::uint32_t kValueByte = 20;
constexpr std::uint32_t kCountersByte = 22;

}  // namespace

std::uint32_t FishRecord::word(std::uint32_t at) const {
    return static_cast<std::uint32_t>(m_bytes[at]) | (static_cast<std::uint32_t>(m_bytes[at + 1]) << 8) |
           (static_cast<std::uint32_t>(m_bytes[at + 2]) << 16) | (static_cast<std::uint32_t>(m_bytes[at + 3]) << 24);
}

std::uint16_t FishRecord::half(std::uint32_t at) const {
    return static_cast<std::uint16_t>(m_bytes[at] | (m_bytes[at + 1] << 8));
}

void FishRecord::setWord(std::uint32_t at, std::uint32_t value) {
    for (std::uint32_t n = 0; n < 4; ++n) {
        m_bytes[at + n] = static_cast<std::uint8_t>(value >> (8 * n));
    }
}

void FishRecord::setHalf(std::uint32_t at, std::uint16_t value) {
    m_bytes[at] = static_cast<std::uint8_t>(value);
    m_bytes[at + 1] = static_cast<std::uint8_t>(value >> 8);
}

float FishRecord::getLargestSize() const {
    const std::uint32_t bits = word(kSizeByte);
    float size = 0.0f;
    std::memcpy(&size, &bits, sizeof size);
    return size;
}

void FishRecord::init() {
    std::memset(m_bytes + kKeysByte, 0, 3);
    std::memset(m_bytes + kFlagsByte, 0, kSlots);
    setWord(kSizeByte, 0);
    std::memset(m_bytes + kCountersByte, 0, 2 * kCounters);
    setHalf(kValueByte, kNoValue);
}

void FishRecord::recordCatch(std::uint32_t counterIndex, std::uint32_t key, std::uint16_t slot, float size,
                             std::uint16_t value) {
    if (counterIndex < kCounters) {
        const std::uint16_t count = getCounter(counterIndex);
        if (count < 0xFFFF) {
            setHalf(kCountersByte + 2 * counterIndex, static_cast<std::uint16_t>(count + 1));
        }
    }
    // The keys before the one found (or all three) move down by one.
    std::uint32_t found = kKeys - 1;
    for (std::uint32_t n = 0; n < kKeys; ++n) {
        if (getKey(n) == key) {
            found = n;
            break;
        }
    }
    // Runs from the back so that each key is copied before it is overwritten. With keys A, B, C, a
    // catch at B gives B, A, C; a new key D finds no match, starts from the last place and gives
    // D, A, B, dropping C.
    for (std::uint32_t n = found; n > 0; --n) {
        setWord(kKeysByte + 4 * n, getKey(n - 1));
    }
    setWord(kKeysByte, key);
    // An equal size changes nothing, so the earlier value stays with the record.
    if (size > getLargestSize()) {
        std::uint32_t bits = 0;
        std::memcpy(&bits, &size, sizeof bits);
        setWord(kSizeByte, bits);
        setHalf(kValueByte, value);
    }
    if (slot < kSlots) {
        m_bytes[kFlagsByte + slot] = 1;
    }
}

std::uint16_t FishRecord::getTotal() const {
    // Summed wide: a 16-bit sum of a nearly capped total and a full counter
    // would wrap back under the cap.
    std::uint32_t total = 0;
    for (std::uint32_t n = 0; n < kCounters; ++n) {
        total += getCounter(n);
        if (total >= kTotalCap) {
            return kTotalCap;
        }
    }
    // The total is below 9999 here, so the cast loses nothing.
    return static_cast<std::uint16_t>(total);
}
