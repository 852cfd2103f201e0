// The fishing notebook's records as the game data keeps them: 48 records of
// 160 bytes, one per fish, with 64 catch counters each.
#pragma once

#include <cstdint>

constexpr std::uint32_t kFishRecordCount = 48;
constexpr std::uint32_t kFishRecordSize = 160;

// One record, read and changed in place: three 32-bit keys, most recent
// first (0); a flag byte per slot 0-2 (12); the largest size (float, 16)
// and the value that came with it (u16, 20; 0xFFFF none); 64 catch
// counters (u16, 22); 10 bytes the game data's build clears (150).
class FishRecord {
public:
    static constexpr std::uint32_t kCounters = 64;
    static constexpr std::uint16_t kNoValue = 0xFFFF;

    explicit FishRecord(std::uint8_t* bytes) : m_bytes(bytes) {}

    // Clears bytes 0-2 of the keys, the slot flags, the largest size and the
    // counters, and sets the value to none.
    void init();
    // Counts the catch in its counter (below 64, stopping at 0xFFFF), puts
    // the key first among the recent ones, keeps a larger size with its
    // value and marks slots 0-2.
    void recordCatch(std::uint32_t counter, std::uint32_t key, std::uint16_t slot, float size, std::uint16_t value);
    // The counters as a 16-bit sum that stops at 9999.
    std::uint16_t getTotal() const;

    std::uint32_t getKey(std::uint32_t n) const;
    std::uint8_t getSlotFlag(std::uint32_t slot) const { return m_bytes[12 + slot]; }
    float getLargestSize() const;
    std::uint16_t getLargestValue() const;
    std::uint16_t getCounter(std::uint32_t n) const;

private:
    std::uint8_t* m_bytes;
};

// The record's catches as a 16-bit sum that stops at 9999.
std::uint16_t getFishRecordTotal(const std::uint8_t* record);
// The fishing notebook's entries that count as done: how many of the 48
// records have a catch. Work 21 holds it after a load or a carry-over.
std::uint32_t countNoteFishEntries(const std::uint8_t* records);

// The counter bits of a fish that count as caught for the party groups of
// the mask (work 92 widened): bit 0 always, 0x200 for group 1, 0x100 for
// group 2, 0x400 for group 4; every group with allGroups.
std::uint32_t caughtFishBits(std::uint32_t groupMask, bool allGroups);
// The fish kinds 0-47 that are registered in the notebook and caught: a
// catch in their record, or a counter sharing a bit with the mask.
std::uint32_t countCaughtFishKinds(const std::uint8_t* records, const std::uint32_t counters[kFishRecordCount],
                                   const bool registered[kFishRecordCount], std::uint32_t bits);
