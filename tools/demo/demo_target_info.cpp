/*
 * Keeps the window's layout as one constant table, kRows, and derives from it the table rows to
 * write, the list of their ids and the rectangles of the analysis panels. The readers walk kRows
 * from its start, so ids and rows come out in the same order, and a changed row reaches both the
 * written table and targetInfoPanelRect. battleLayoutRow does the conversion to a table row and
 * also serves callers with values of their own. The backdrop picture is painted apart from the
 * table.
 */
#include "tools/demo/demo_target_info.h"

#include <iterator>
#include <string>

namespace DemoTool {

namespace {

// The order within values is fixed by position: 0 and 1 are zero in these rows, 2 and 3 width and
// height, 4 to 7 the texels' left, top, right and bottom, 8 and 9 the position, 10 the image slot.
// Row 10370 is 300 by 24 at (1480, 1000), taken from texels (248, 32) to (8, 24).
struct LayoutValues {
    std::int32_t id;
    std::int32_t values[11];
};

// Rectangle, texels, position, image slot: the pieces of the demo's battle
// atlas (slot 1, tools/demo/demo_battle.h), the dim images on two of its
// flat squares (slots 4 and 6). The panels stand where the analysis screen
// has room beside the model picture (x 80-580).
constexpr LayoutValues kRows[] = {
    // Digits 16 wide, 12 apart: seven fit a panel's right margin.
    {10332, {0, 0, 16, 24, 0, 160, 16, 184, -4, 0, 1}},
    {10370, {0, 0, 300, 24, 248, 32, 8, 24, 1480, 1000, 1}},
    {10421, {0, 0, 80, 32, 248, 32, 288, 56, 0, 0, 1}},
    {10422, {0, 0, 80, 32, 248, 32, 288, 56, 0, 0, 1}},
    {10423, {0, 0, 16, 32, 200, 32, 216, 48, 0, 0, 1}},
    {10424, {0, 0, 80, 32, 248, 32, 288, 56, 0, 0, 1}},
    {10425, {0, 0, 80, 32, 248, 32, 288, 56, 0, 0, 1}},
    {10427, {0, 0, 200, 40, 96, 0, 192, 72, 0, 0, 1}},
    {10428, {0, 0, 40, 40, 0, 192, 32, 224, 56, 0, 1}},
    {10429, {0, 0, 24, 24, 200, 0, 224, 24, 4, 8, 1}},
    {10430, {0, 0, 160, 32, 248, 32, 288, 56, 0, 0, 1}},
    {10431, {0, 0, 0, 0, 0, 0, 0, 0, 213, 124, 1}},
    {10432, {0, 0, 200, 16, 40, 64, 78, 68, 300, 40, 1}},
    {10433, {0, 0, 204, 20, 0, 64, 38, 156, 0, 12, 1}},
    {10434, {0, 0, 600, 4, 64, 300, 96, 304, 0, 0, 1}},
    {10437, {0, 0, 80, 32, 248, 32, 288, 56, 0, 0, 1}},
    {10438, {0, 0, 160, 32, 248, 32, 288, 56, 0, 0, 1}},
    {10439, {0, 0, 160, 32, 248, 32, 288, 56, 0, 0, 1}},
    {10440, {0, 0, 160, 32, 248, 32, 288, 56, 0, 0, 1}},
    {10441, {0, 0, 1920, 1080, 0, 0, 64, 64, 0, 0, 4}},
    {10442, {0, 0, 1920, 200, 0, 0, 64, 64, 0, 880, 6}},
    {10443, {0, 0, 20, 20, 200, 0, 224, 24, 6, 10, 1}},
    {10600, {0, 0, 560, 100, 0, 0, 0, 0, 640, 60, 0}},
    {10601, {0, 0, 640, 230, 0, 0, 0, 0, 1220, 60, 0}},
    {10602, {0, 0, 560, 200, 0, 0, 0, 0, 640, 180, 0}},
    {10603, {0, 0, 560, 200, 0, 0, 0, 0, 640, 400, 0}},
    {10604, {0, 0, 560, 140, 0, 0, 0, 0, 640, 620, 0}},
    {10605, {0, 0, 640, 170, 0, 0, 0, 0, 1220, 310, 0}},
    {10606, {0, 0, 640, 220, 0, 0, 0, 0, 1220, 500, 0}},
    {10607, {0, 0, 1780, 300, 0, 0, 0, 0, 80, 770, 0}},
    {10608, {0, 0, 560, 4, 64, 300, 8, 16, 31, 60, 1}},
    {10609, {0, 0, 600, 220, 0, 0, 0, 0, 0, 0, 0}},
};

TblTool::Row toRow(const LayoutValues& row) { return battleLayoutRow(row.id, row.values); }

}  // namespace

// The array parameter is a plain pointer, so the caller must supply eleven readable values. They
// become the fields "layout0" to "layout10" beside "id"; these names are what schemaRow gets to
// fill the row by.
TblTool::Row battleLayoutRow(std::int32_t id, const std::int32_t values[11]) {
    TblTool::NamedValues named = {{"id", std::int64_t{id}}};
    for (int n = 0; n < 11; ++n) {
        named.push_back({"layout" + std::to_string(n), std::int64_t{values[n]}});
    }
    return TblTool::schemaRow("BattleUIData", named);
}

std::vector<std::int32_t> targetInfoLayoutIds() {
    std::vector<std::int32_t> ids;
    for (const LayoutValues& row : kRows) {
        ids.push_back(row.id);
    }
    return ids;
}

// Rows that stay keep their table order; an id in the set that no row has changes nothing.
std::vector<TblTool::Row> targetInfoLayoutRows(const std::set<std::int32_t>& removed) {
    std::vector<TblTool::Row> rows;
    for (const LayoutValues& row : kRows) {
        if (removed.count(row.id) == 0) {
            rows.push_back(toRow(row));
        }
    }
    return rows;
}

Picture targetInfoBackdropPicture() {
    // A dark veil whose rows darken towards the bottom.
    Picture picture(64, 64);
    for (std::uint32_t y = 0; y < 64; ++y) {
        // Whole-number division lowers the shade by one each four rows, from 48 at the top to 33
        // in row 63, so the unsigned value cannot wrap. Blue gets 16 more than red and green.
        const std::uint32_t shade = 0x30 - y / 4;
        for (std::uint32_t x = 0; x < 64; ++x) {
            picture.set(x, y, 0xFF000000u | (shade << 16) | (shade << 8) | (shade + 0x10));
        }
    }
    return picture;
}

// The result is zeroed first, so an n above 7 gives an empty rectangle. The row's order is changed
// on the way: n = 2 finds row 10602 and gives 640, 180, 560, 200.
void targetInfoPanelRect(std::uint32_t n, std::int32_t out[4]) {
    out[0] = out[1] = out[2] = out[3] = 0;
    for (const LayoutValues& row : kRows) {
        // The bound on n keeps out rows 10608 and 10609, whose ids follow the panels' but which
        // are no panels.
        if (row.id == 10600 + static_cast<std::int32_t>(n) && n < 8) {
            out[0] = row.values[8];
            out[1] = row.values[9];
            out[2] = row.values[2];
            out[3] = row.values[3];
        }
    }
}

}  // namespace DemoTool
