#include "tools/demo/demo_status_hud.h"

#include "tools/demo/demo_target_info.h"

namespace DemoTool {

namespace {

struct StatusHudRow {
    std::int32_t id;
    std::int32_t rect[4];
    // The piece's texels, or four values of their own (null).
    const DemoBattlePiece* piece;
    std::int32_t texels[4];
    std::int32_t x, y;
};

// The rows on the atlas's slot. The meters: a frame and its fill 4 in from
// the frame's left; the CP meter's two halves side by side and its number
// above the middle; the button's four squares; the S-break cross: its
// backdrop, the sweeping centre line, the face frame with its picture,
// meter and name plate, the four direction icons' sizes and the corner
// wave.
constexpr StatusHudRow kStatusHudRows[] = {
    // The window: a plate of 380 x 120 with the face at its left, the turn
    // cursor a band above it; the reserve's plate of 300 x 64 with its HP.
    // The link lines between two windows' middles: the red band's texels,
    // caps of 1 and a middle of 2.
    {10038, {0, 0, 8, 100}, nullptr, {64, 300, 2, 1}, 190, 60},
    {10039, {0, 0, 8, 100}, nullptr, {64, 300, 2, 1}, 170, 60},
    {10080, {0, 0, 380, 120}, &kDemoWindowPlate, {}, 0, 0},
    {10081, {0, 0, 380, 8}, &kDemoTurnCursor, {}, 0, -12},
    {10082, {0, 0, 48, 48}, &kDemoCpSocket, {}, 4, 66},
    {10111, {0, 0, 0, 0}, nullptr, {}, 4, 4},
    {10112, {0, 0, 300, 64}, &kDemoReservePlate, {}, 0, 0},
    {10113, {0, 0, 180, 16}, &kDemoMeterFrame, {}, 100, 24},
    {10114, {0, 0, 160, 8}, &kDemoHpFill, {}, 10, 4},
    // The mini meters' labels left of their gauges, and the grey mark.
    {10115, {0, 0, 40, 12}, &kDemoLabelPlate, {}, -4, 0},
    {10116, {0, 0, 40, 12}, &kDemoLabelPlate, {}, -4, 0},
    {10117, {0, 0, 40, 12}, &kDemoLabelPlate, {}, -4, 0},
    {10118, {0, 0, 40, 12}, &kDemoLabelPlate, {}, -4, 0},
    {10119, {0, 0, 12, 12}, &kDemoSBreakCover, {}, 124, 0},
    {10122, {0, 0, 80, 56}, nullptr, {0, 0, 80, 56}, 8, 8},
    // A reserve member's target marker, a diamond over its plate's right end.
    {10120, {-12, -12, 12, 12}, &kDemoSBreakCover, {}, 270, -16},
    {10083, {0, 0, 236, 20}, &kDemoMeterFrame, {}, 100, 40},
    {10084, {0, 0, 236, 20}, &kDemoMeterFrame, {}, 100, 64},
    {10085, {0, 0, 120, 12}, &kDemoMiniFrame, {}, 0, 0},
    {10086, {0, 0, 120, 12}, &kDemoMiniFrame, {}, 0, 0},
    {10087, {0, 0, 200, 12}, &kDemoHpFill, {}, 28, 4},
    {10088, {0, 0, 200, 12}, &kDemoEpFill, {}, 28, 4},
    {10089, {0, 0, 50, 8}, &kDemoMiniCpFirst, {}, 8, 2},
    {10090, {0, 0, 50, 8}, &kDemoMiniCpSecond, {}, 58, 2},
    {10091, {0, 0, 100, 8}, &kDemoMiniFourth, {}, 8, 2},
    {10094, {0, 0, 140, 20}, &kDemoCpFrame, {}, 20, 100},
    {10095, {0, 0, 60, 12}, &kDemoCpFirstHalf, {}, 8, 4},
    {10096, {0, 0, 60, 12}, &kDemoCpSecondHalf, {}, 70, 4},
    {10097, {0, 0, 0, 0}, nullptr, {}, 40, -30},
    {10100, {0, 0, 0, 0}, nullptr, {}, 150, -22},
    {10101, {0, 0, 0, 0}, nullptr, {}, 150, -22},
    {10102, {0, 0, 0, 0}, nullptr, {}, 0, 0},
    {10223, {0, 0, 24, 24}, &kDemoGradeFrames, {}, 0, 0},
    {10224, {0, 0, 24, 24}, &kDemoAttributeIcons, {}, 0, 0},
    {10225, {0, 0, 24, 6}, &kDemoLevelBars, {}, 0, 26},
    {10230, {0, 0, 200, 120}, &kDemoPartyFrame, {}, 0, 0},
    {10232, {0, 0, 80, 56}, &kDemoFacePlaceholder, {}, 0, -16},
    {10233, {0, 0, 0, 0}, nullptr, {}, -40, 36},
    {10236, {0, 0, 96, 72}, &kDemoBarBase, {}, 0, -16},
    {10237, {0, 0, 48, 48}, &kDemoSBreakBase, {}, 344, 36},
    {10238, {0, 0, 48, 48}, &kDemoSBreakFill, {}, 0, 0},
    {10239, {0, 0, 48, 48}, &kDemoSBreakGlow, {}, 0, 0},
    {10240, {0, 0, 48, 48}, &kDemoSBreakCover, {}, 0, 0},
    // The name plate's texels: the label plate's corner, caps 8 and a
    // middle piece of 24.
    {10241, {0, 0, 240, 40}, nullptr, {248, 32, 8, 24}, 0, 0},
    {10258, {0, 0, 120, 120}, nullptr, {}, 0, 0},
    {10259, {0, 0, 120, 120}, nullptr, {}, 0, 0},
    {10260, {0, 0, 120, 120}, nullptr, {}, 0, 0},
    {10261, {0, 0, 120, 120}, nullptr, {}, 0, 0},
    {10262, {0, 0, 48, 24}, &kDemoArrowA, {}, 0, 0},
    {10400, {-460, -330, 460, 330}, &kDemoBarBase, {}, 0, 0},
    {10401, {0, 0, 1920, 8}, nullptr, {64, 300, 8, 16}, 480, 536},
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
        if (removed.count(row.id) != 0) {
            continue;
        }
        const DemoBattlePiece* p = row.piece;
        const std::int32_t values[11] = {row.rect[0],
                                         row.rect[1],
                                         row.rect[2],
                                         row.rect[3],
                                         p != nullptr ? p->left : row.texels[0],
                                         p != nullptr ? p->top : row.texels[1],
                                         p != nullptr ? p->right : row.texels[2],
                                         p != nullptr ? p->bottom : row.texels[3],
                                         row.x,
                                         row.y,
                                         kDemoBattleImageSlot};
        rows.push_back(battleLayoutRow(row.id, values));
    }
    return rows;
}

}  // namespace DemoTool
