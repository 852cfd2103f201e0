// One of the fishing notebook's 48 records inside the game data (160 bytes:
// the three most recent places, the size-class flags, the largest size with
// its holder and 64 catch counters), read and changed in place.
#pragma once

#include <cstdint>

class FishRecord {
public:
    static constexpr std::uint32_t kSize = 160;
    // The records of the game data, one per fish of the notebook.
    static constexpr std::uint32_t kCount = 48;
    static constexpr std::uint32_t kKeys = 3;
    static constexpr std::uint32_t kSlots = 3;
    static constexpr std::uint32_t kCounters = 64;
    static constexpr std::uint16_t kNoValue = 0xFFFF;
    static constexpr std::uint16_t kTotalCap = 9999;

    explicit FishRecord(std::uint8_t* bytes) : m_bytes(bytes) {}

    // Clears the place keys' first three bytes, the flags, the largest size
    // and the counters; the value becomes 0xFFFF.
    void init();
    // A catch: counter index (below 64) raised, not past 0xFFFF; the key to
    // the front of the recent places; a larger size taken with its value;
    // the flag of slot 0-2 set.
    void recordCatch(std::uint32_t counterIndex, std::uint32_t key, std::uint16_t slot, float size, std::uint16_t value);
    // The counters added in order as a 16-bit sum that stops at 9999.
    std::uint16_t getTotal() const;

    std::uint32_t getKey(std::uint32_t n) const { return n < kKeys ? word(4 * n) : 0; }
    std::uint8_t getFlag(std::uint32_t slot) const { return slot < kSlots ? m_bytes[12 + slot] : 0; }
    float getLargestSize() const;
    std::uint16_t getValue() const { return half(20); }
    std::uint16_t getCounter(std::uint32_t n) const { return n < kCounters ? half(22 + 2 * n) : 0; }

private:
    std::uint32_t word(std::uint32_t at) const;
    std::uint16_t half(std::uint32_t at) const;
    void setWord(std::uint32_t at, std::uint32_t value);
    void setHalf(std::uint32_t at, std::uint16_t value);

    std::uint8_t* m_bytes;
};
