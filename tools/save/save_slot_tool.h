// Slot files ("sdslot.dat") for tests, fuzz seeds and by hand: 320 records
// of 720 bytes, each a save's title, place and detail texts in zeroed fields
// and the local time it was written as eight little-endian 16-bit values.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

namespace SaveTool {

using Bytes = std::vector<std::uint8_t>;

struct SlotEntry {
    std::uint32_t slot = 0;  // 0-319; others are not written
    std::string title;       // cut to 63 bytes
    std::string place;       // cut to 127 bytes
    std::string detail;      // cut to 511 bytes
    // Year, month, day of the week, day, hour, minute, second, milliseconds.
    std::uint16_t time[8] = {};
};

// The whole slot file with the entries' records; every other record zero.
Bytes makeSlotTable(const std::vector<SlotEntry>& entries);
// Count saves in slots drawn from seed, each with texts and a time of its
// own (two of them written in the same second when count > 2), as a player's
// folder holds them.
Bytes makeSampleSlotTable(std::uint32_t seed, std::uint32_t count);

}  // namespace SaveTool
