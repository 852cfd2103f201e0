// The battle table's layout rows of the party's status HUD ("BattleUIData":
// the status meters' frames and fills, the S-break button), all on the
// battle atlas's image slot; a set with some rows left out shows what the
// HUD does without them.
#pragma once

#include <cstdint>
#include <set>
#include <vector>

#include "tools/tbl/tbl_writer.h"

namespace DemoTool {

// The rows' ids, in the order they are written.
std::vector<std::int32_t> statusHudLayoutIds();
// Every row but the removed ones.
std::vector<TblTool::Row> statusHudLayoutRows(const std::set<std::int32_t>& removed = {});
// The image slot the rows draw from.
constexpr std::int32_t kDemoStatusHudSlot = 1;

}  // namespace DemoTool
