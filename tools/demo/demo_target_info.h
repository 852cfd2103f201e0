// The battle table's layout rows of the target information window
// ("BattleUIData": the digits, labels, slash, rules, points, gauges, the
// two dim images, the eight analysis panels and the compact panel's size),
// all on image slot 0 of the battle's UI script; a set with some rows left
// out shows what the window does without them.
#pragma once

#include <cstdint>
#include <set>
#include <vector>

#include "tools/tbl/tbl_writer.h"

namespace DemoTool {

// The rows' ids, in the order they are written.
std::vector<std::int32_t> targetInfoLayoutIds();
// Every row but the removed ones.
std::vector<TblTool::Row> targetInfoLayoutRows(const std::set<std::int32_t>& removed = {});
// The analysis panel n (0..7) as its row places it: x, y, width, height.
void targetInfoPanelRect(std::uint32_t n, std::int32_t out[4]);

}  // namespace DemoTool
