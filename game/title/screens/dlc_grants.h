// The bonus items of a DLC as the camp menu hands them to the party: the
// check that every one of them fits, and the grant itself.
#pragma once

#include <cstdint>

class KX3App;

struct DlcGrantList {
    static constexpr std::uint32_t kCapacity = 20;
    std::uint16_t ids[kCapacity] = {};
    std::uint16_t counts[kCapacity] = {};
    std::uint32_t count = 0;
};

// Whether every bonus entry of the DLC's row fits its limit: Shardel kinds
// (310-317, and 318 for each of the seven basic kinds) up to 99,999, other
// items up to their stack maximum. At the first that does not, its name
// goes into nameOut (when given) and the answer is false; false also for a
// DLC without a row.
bool canGrantDlcItems(const KX3App& app, std::int32_t dlc, char* nameOut, std::uint32_t capacity);
// Adds every bonus entry to the party and lists what was added; 0, or -1
// (nothing changed) for a DLC without a row. The limits are the check's
// business: the counters and the inventory clamp.
std::int32_t grantDlcItems(KX3App& app, std::int32_t dlc, DlcGrantList& granted);
