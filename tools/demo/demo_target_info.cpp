#include "tools/demo/demo_target_info.h"

#include <iterator>
#include <string>

namespace DemoTool {

namespace {

struct LayoutValues {
    std::int32_t id;
    std::int32_t values[11];
};

// Rectangle, texels, position, image slot. The panels stand where the
// analysis screen has room beside the model picture (x 80-580).
constexpr LayoutValues kRows[] = {
    {10332, {0, 0, 12, 20, 0, 340, 12, 360, 1, 0, 0}},
    {10370, {0, 0, 300, 40, 400, 600, 24, 16, 1480, 1000, 0}},
    {10421, {0, 0, 80, 32, 0, 400, 80, 432, 0, 0, 0}},
    {10422, {0, 0, 80, 32, 80, 400, 160, 432, 0, 0, 0}},
    {10423, {0, 0, 16, 32, 160, 400, 176, 432, 0, 0, 0}},
    {10424, {0, 0, 80, 32, 176, 400, 256, 432, 0, 0, 0}},
    {10425, {0, 0, 80, 32, 256, 400, 336, 432, 0, 0, 0}},
    {10427, {0, 0, 200, 40, 0, 440, 200, 480, 0, 0, 0}},
    {10428, {0, 0, 40, 40, 0, 490, 40, 530, 56, 0, 0}},
    {10429, {0, 0, 24, 24, 200, 490, 224, 514, 4, 8, 0}},
    {10430, {0, 0, 160, 32, 0, 540, 160, 572, 0, 0, 0}},
    {10431, {0, 0, 0, 0, 0, 0, 0, 0, 213, 124, 0}},
    {10432, {0, 0, 200, 16, 0, 580, 200, 596, 300, 40, 0}},
    {10433, {0, 0, 204, 20, 0, 600, 204, 620, 0, 12, 0}},
    {10434, {0, 0, 600, 4, 0, 630, 600, 634, 0, 0, 0}},
    {10437, {0, 0, 80, 32, 336, 400, 416, 432, 0, 0, 0}},
    {10438, {0, 0, 160, 32, 160, 540, 320, 572, 0, 0, 0}},
    {10439, {0, 0, 160, 32, 320, 540, 480, 572, 0, 0, 0}},
    {10440, {0, 0, 160, 32, 480, 540, 640, 572, 0, 0, 0}},
    {10441, {0, 0, 1920, 1080, 0, 700, 64, 764, 0, 0, 0}},
    {10442, {0, 0, 1920, 200, 64, 700, 128, 764, 0, 880, 0}},
    {10443, {0, 0, 20, 20, 300, 490, 320, 510, 6, 10, 0}},
    {10600, {0, 0, 560, 100, 0, 0, 0, 0, 640, 60, 0}},
    {10601, {0, 0, 640, 230, 0, 0, 0, 0, 1220, 60, 0}},
    {10602, {0, 0, 560, 200, 0, 0, 0, 0, 640, 180, 0}},
    {10603, {0, 0, 560, 200, 0, 0, 0, 0, 640, 400, 0}},
    {10604, {0, 0, 560, 140, 0, 0, 0, 0, 640, 620, 0}},
    {10605, {0, 0, 640, 170, 0, 0, 0, 0, 1220, 310, 0}},
    {10606, {0, 0, 640, 220, 0, 0, 0, 0, 1220, 500, 0}},
    {10607, {0, 0, 1780, 300, 0, 0, 0, 0, 80, 770, 0}},
    {10608, {0, 0, 560, 8, 0, 640, 16, 8, 31, 60, 0}},
    {10609, {0, 0, 600, 220, 0, 0, 0, 0, 0, 0, 0}},
};

TblTool::Row toRow(const LayoutValues& row) {
    TblTool::NamedValues named = {{"id", std::int64_t{row.id}}};
    for (int n = 0; n < 11; ++n) {
        named.push_back({"layout" + std::to_string(n), std::int64_t{row.values[n]}});
    }
    return TblTool::schemaRow("BattleUIData", named);
}

}  // namespace

std::vector<std::int32_t> targetInfoLayoutIds() {
    std::vector<std::int32_t> ids;
    for (const LayoutValues& row : kRows) {
        ids.push_back(row.id);
    }
    return ids;
}

std::vector<TblTool::Row> targetInfoLayoutRows(const std::set<std::int32_t>& removed) {
    std::vector<TblTool::Row> rows;
    for (const LayoutValues& row : kRows) {
        if (removed.count(row.id) == 0) {
            rows.push_back(toRow(row));
        }
    }
    return rows;
}

void targetInfoPanelRect(std::uint32_t n, std::int32_t out[4]) {
    out[0] = out[1] = out[2] = out[3] = 0;
    for (const LayoutValues& row : kRows) {
        if (row.id == 10600 + static_cast<std::int32_t>(n) && n < 8) {
            out[0] = row.values[8];
            out[1] = row.values[9];
            out[2] = row.values[2];
            out[3] = row.values[3];
        }
    }
}

}  // namespace DemoTool
