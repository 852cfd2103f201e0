// Reward catalogue rows for the reward screens' tests, written by tools/tbl.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "tools/tbl/tbl_writer.h"

namespace InfRFRows {

using N = std::int64_t;
using S = std::string;

// An upgrade row: its work value, base and the values of levels 2 on (the
// rest -1); costs 100, 200, ... by level.
inline TblTool::Row upgrade(N id, N sortKey, N work, N base, std::vector<N> values, N flags = 0, N unlock = 0,
                            N kind = 0) {
    // kind is 0 unless the caller passes another, where item() below fixes it at 3.
    TblTool::NamedValues v = {{"id", id},       {"sortKey", sortKey},   {"kind", kind},
                              {"workIndex", work}, {"baseValue", base}, {"flags", flags},
                              {"unlockFlag", unlock}, {"label", S{"Up" + std::to_string(id)}},
                              {"altLabel", S{"Done" + std::to_string(id)}}};
    // All eight value slots are written. Level 1 is baseValue, so values[k] belongs to level k +
    // 2: {10, 20} gives value0 = 10 for level 2, value1 = 20 for level 3 and -1 in value2 to
    // value7. Entries past the eighth are dropped.
    for (int k = 0; k < 8; ++k) {
        v.push_back({"cost" + std::to_string(k), N{100 * (k + 1)}});
        v.push_back({"value" + std::to_string(k), k < static_cast<int>(values.size()) ? values[k] : N{-1}});
    }
    return TblTool::schemaRow("InfRFBase", v);
}

inline TblTool::Row item(N id, N sortKey, N required, std::vector<N> prices, N unlock = 0) {
    TblTool::NamedValues v = {{"id", id},           {"sortKey", sortKey}, {"kind", N{3}},
                              {"itemId", N{100}},   {"requiredUpgrades", required},
                              {"unlockFlag", unlock}, {"label", S{"Item" + std::to_string(id)}},
                              {"altLabel", S{"Item" + std::to_string(id)}}};
    // The index is the number of purchases already made, so {50, 60} asks 50 first and 60 next.
    // The other 14 slots get 0xFFFF, which stands for no price.
    for (int k = 0; k < 16; ++k) {
        v.push_back({"price" + std::to_string(k), k < static_cast<int>(prices.size()) ? prices[k] : N{0xFFFF}});
    }
    return TblTool::schemaRow("InfRFItem", v);
}

}  // namespace InfRFRows
