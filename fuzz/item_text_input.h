// The item-text fuzz target's input and its seed writer's: table rows, each
// a table byte (t_text, t_itemhelp, t_item, t_itemset, t_magic), a kind byte
// (the table's kinds in order), a 16-bit little-endian length and the row's
// payload, fields in file order as the table files hold them.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "tools/tbl/tbl_writer.h"

namespace ItemTextFuzz {

struct TableKinds {
    const char* file;
    std::vector<std::string> kinds;
};

inline const std::vector<TableKinds>& tables() {
    static const std::vector<TableKinds> all = {
        {"t_text", {"TextTableData"}},
        {"t_itemhelp", {"ItemHelpData", "CompHelpData"}},
        {"t_item", {"item", "item_q", "item_e"}},
        {"t_itemset", {"item_set"}},
        {"t_magic", {"magic", "btcalc"}},
    };
    return all;
}

// Appends one row in the input's form; rows of kinds the tables do not list
// are not written.
inline void appendRow(TblTool::Bytes& input, const TblTool::Row& row) {
    for (std::size_t table = 0; table < tables().size(); ++table) {
        const std::vector<std::string>& kinds = tables()[table].kinds;
        for (std::size_t kind = 0; kind < kinds.size(); ++kind) {
            if (kinds[kind] == row.kind && row.payload.size() <= 0xFFFF) {
                input.push_back(static_cast<std::uint8_t>(table));
                input.push_back(static_cast<std::uint8_t>(kind));
                input.push_back(static_cast<std::uint8_t>(row.payload.size() & 0xFF));
                input.push_back(static_cast<std::uint8_t>(row.payload.size() >> 8));
                input.insert(input.end(), row.payload.begin(), row.payload.end());
                return;
            }
        }
    }
}

}  // namespace ItemTextFuzz
