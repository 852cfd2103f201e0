// A brave-point value: held by the record itself (local) or, when not
// local, the game data's byte of the current mode (work value 92: 1, 4 or
// any other). The maximum is work value 120 in a giant-robot battle or for
// a record that is not local, else 5 once scenario flag 1027 is set and 2
// before; it is read again at every operation.
#pragma once

#include <cstdint>

struct BravePointRecord {
    std::uint8_t value = 0;
    std::uint8_t isLocal = 0;
};

std::uint8_t getMaxBravePoints(const BravePointRecord& record);
std::uint8_t getBravePoints(const BravePointRecord& record);
// Stored up to the maximum.
void setBravePoints(BravePointRecord& record, std::uint32_t n);
// Never past the maximum.
void addBravePoints(BravePointRecord& record, std::uint32_t n);
// Never below 0.
void subBravePoints(BravePointRecord& record, std::uint32_t n);
// Each mode's game-data byte whose mode flag (29272 mode 1, 29271 the
// other modes, 29273 mode 4) or flag 1533 is set grows by n, up to the
// record's maximum.
void addBravePointsToModes(const BravePointRecord& record, std::uint32_t n);
