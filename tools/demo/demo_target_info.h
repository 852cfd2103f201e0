// The battle table's layout rows of the target information window
// ("BattleUIData": the digits, labels, slash, rules, points, gauges, the
// two dim images, the eight analysis panels and the compact panel's size),
// all on image slot 0 of the battle's UI script; a set with some rows left
// out shows what the window does without them.
#pragma once

#include <cstdint>
#include <set>
#include <vector>

#include "tools/demo/demo_images.h"
#include "tools/tbl/tbl_writer.h"

namespace DemoTool {

// A "BattleUIData" row of the id with its eleven values (rectangle,
// texels, position, image slot).
TblTool::Row battleLayoutRow(std::int32_t id, const std::int32_t values[11]);
// The rows' ids, in the order they are written.
std::vector<std::int32_t> targetInfoLayoutIds();
// Every row but the removed ones.
std::vector<TblTool::Row> targetInfoLayoutRows(const std::set<std::int32_t>& removed = {});
// The analysis screen's dim picture ("I_BTLINFOBACK", a package of its own).
constexpr const char* kDemoTargetInfoBackdrop = "I_BTLINFOBACK";
Picture targetInfoBackdropPicture();
// The window's texts: the sixteen ailments (1017-1032), the compact
// panel's guide (1060), the analysis screen's close guide (1061), the join
// of a part's name to its owner's (1062) and a value not shown (1100).
struct DemoTargetInfoText {
    std::int32_t id;
    const char* text;
};
constexpr DemoTargetInfoText kDemoTargetInfoTexts[] = {
    {1017, "Poison"},  {1018, "Seal"},     {1019, "Blind"},    {1020, "Sleep"},   {1021, "Mute"},
    {1022, "Confuse"}, {1023, "Faint"},    {1024, "Freeze"},   {1025, "Petrify"}, {1026, "Death"},
    {1027, "Vanish"},  {1028, "Rage"},     {1029, "Charm"},    {1030, "Dread"},   {1031, "Deathblow"},
    {1032, "Stats down"}, {1060, "Analyze"}, {1061, "Close"}, {1062, " - "},     {1100, "Unknown"},
};
// The analysis panel n (0..7) as its row places it: x, y, width, height.
void targetInfoPanelRect(std::uint32_t n, std::int32_t out[4]);

}  // namespace DemoTool
