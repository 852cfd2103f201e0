// The demo's two DLC folders beside the game's data: each holds its DLC
// row and an item of its own; the second pack names the first as one it
// cannot be loaded with, so with both on disk both are available and only
// the first one's item enters the item table.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "tools/demo/demo_data.h"

namespace DemoTool {

struct DemoDlc {
    std::int16_t number;
    std::uint16_t sortKey;
    const char* name;
    std::int16_t excludes;  // 0 none
    std::uint16_t item;
    const char* itemName;
};
constexpr DemoDlc kDemoDlcs[] = {
    {1, 10, "Demo Pack", 0, 4581, "Traveller's Charm"},
    {2, 20, "Demo Pack II", 1, 4582, "Wanderer's Charm"},
};

// The tables of each folder: data/dlc/text/NNNN/dat/t_dlc.tbl and t_item.tbl.
bool buildDemoDlc(std::vector<DemoFile>& files, std::string* problem);

}  // namespace DemoTool
