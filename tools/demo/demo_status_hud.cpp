#include "tools/demo/demo_status_hud.h"

#include "tools/demo/demo_target_info.h"

namespace DemoTool {

namespace {

struct StatusHudRow {
    std::int32_t id;
    std::int32_t values[11];
};

// Rectangle, texels, position, image slot. The pieces lie in the atlas's
// lower half (y 512 on), each in a block of its own.
constexpr StatusHudRow kStatusHudRows[] = {
    // The meters: a frame and its fill, the fill 4 in from the frame's left.
    {10083, {0, 0, 236, 20, 0, 512, 236, 532, 100, 40, kDemoStatusHudSlot}},
    {10084, {0, 0, 236, 20, 0, 512, 236, 532, 100, 64, kDemoStatusHudSlot}},
    {10085, {0, 0, 120, 12, 256, 512, 376, 524, 0, 0, kDemoStatusHudSlot}},
    {10086, {0, 0, 120, 12, 256, 512, 376, 524, 0, 0, kDemoStatusHudSlot}},
    {10087, {0, 0, 200, 12, 0, 544, 200, 556, 28, 4, kDemoStatusHudSlot}},
    {10088, {0, 0, 200, 12, 0, 576, 200, 588, 28, 4, kDemoStatusHudSlot}},
    {10089, {0, 0, 50, 8, 256, 544, 306, 552, 8, 2, kDemoStatusHudSlot}},
    {10090, {0, 0, 50, 8, 320, 544, 370, 552, 58, 2, kDemoStatusHudSlot}},
    {10091, {0, 0, 100, 8, 256, 576, 356, 584, 8, 2, kDemoStatusHudSlot}},
    // The CP meter's two halves side by side; its number above the middle.
    {10094, {0, 0, 140, 20, 0, 608, 140, 628, 20, 100, kDemoStatusHudSlot}},
    {10095, {0, 0, 60, 12, 0, 640, 60, 652, 8, 4, kDemoStatusHudSlot}},
    {10096, {0, 0, 60, 12, 64, 640, 124, 652, 70, 4, kDemoStatusHudSlot}},
    {10097, {0, 0, 0, 0, 0, 0, 0, 0, 40, -30, kDemoStatusHudSlot}},
    {10100, {0, 0, 0, 0, 0, 0, 0, 0, 150, -22, kDemoStatusHudSlot}},
    {10101, {0, 0, 0, 0, 0, 0, 0, 0, 150, -22, kDemoStatusHudSlot}},
    {10102, {0, 0, 0, 0, 0, 0, 0, 0, 0, 0, kDemoStatusHudSlot}},
    // The S-break button: base, fill, glow and cover on one square.
    {10237, {0, 0, 48, 48, 512, 512, 560, 560, 260, 20, kDemoStatusHudSlot}},
    {10238, {0, 0, 48, 48, 576, 512, 624, 560, 0, 0, kDemoStatusHudSlot}},
    {10239, {0, 0, 48, 48, 640, 512, 688, 560, 0, 0, kDemoStatusHudSlot}},
    {10240, {0, 0, 48, 48, 704, 512, 752, 560, 0, 0, kDemoStatusHudSlot}},
};

}  // namespace

std::vector<std::int32_t> statusHudLayoutIds() {
    std::vector<std::int32_t> ids;
    for (const StatusHudRow& row : kStatusHudRows) {
        ids.push_back(row.id);
    }
    return ids;
}

std::vector<TblTool::Row> statusHudLayoutRows(const std::set<std::int32_t>& removed) {
    std::vector<TblTool::Row> rows;
    for (const StatusHudRow& row : kStatusHudRows) {
        if (removed.count(row.id) == 0) {
            rows.push_back(battleLayoutRow(row.id, row.values));
        }
    }
    return rows;
}

}  // namespace DemoTool
