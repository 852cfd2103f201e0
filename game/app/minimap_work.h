// The field minimap's work as a save keeps it: 64 small records of 48
// bytes, three values, 1,000 large records of 212 bytes (a record whose
// first i32 is 0 is unused) and one further value.
#pragma once

#include <cstdint>

#include "engine/core/memory_base.h"

struct MinimapWork : public Zizuz::PMemoryBase {
    static constexpr std::uint32_t kSmallRecords = 64;
    static constexpr std::uint32_t kSmallRecordSize = 48;
    static constexpr std::uint32_t kLargeRecords = 1000;
    static constexpr std::uint32_t kLargeRecordSize = 212;

    std::uint8_t m_small[kSmallRecords][kSmallRecordSize] = {};
    std::int32_t m_values[3] = {};
    std::uint8_t m_large[kLargeRecords][kLargeRecordSize] = {};
    std::int32_t m_value = 0;
};
