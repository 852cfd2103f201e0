// The battle table's layout rows of the party's status HUD ("BattleUIData":
// the status meters' frames and fills, the S-break button, the S-break
// selection's cross of faces), with the atlas pieces they show; a set with
// some rows left out shows what the HUD does without them.
#pragma once

#include <cstdint>
#include <set>
#include <vector>

#include "tools/demo/demo_battle.h"
#include "tools/tbl/tbl_writer.h"

namespace DemoTool {

// The pieces, in the atlas's free strip below y 460.
constexpr DemoBattlePiece kDemoMeterFrame = {0, 460, 236, 480, 0xFF202830u, 0xFF8090A0u};
constexpr DemoBattlePiece kDemoCpFrame = {240, 460, 380, 480, 0xFF282018u, 0xFFA09070u};
constexpr DemoBattlePiece kDemoMiniFrame = {384, 460, 504, 472, 0xFF202830u, 0xFF8090A0u};
constexpr DemoBattlePiece kDemoHpFill = {0, 482, 200, 494, 0xFF40D060u, 0xFF40D060u};
constexpr DemoBattlePiece kDemoEpFill = {204, 482, 404, 494, 0xFF4080F0u, 0xFF4080F0u};
constexpr DemoBattlePiece kDemoCpFirstHalf = {408, 482, 468, 494, 0xFFF0A020u, 0xFFF0A020u};
constexpr DemoBattlePiece kDemoCpSecondHalf = {0, 496, 60, 508, 0xFFF0E040u, 0xFFF0E040u};
constexpr DemoBattlePiece kDemoMiniCpFirst = {64, 496, 114, 504, 0xFFF0A020u, 0xFFF0A020u};
constexpr DemoBattlePiece kDemoMiniCpSecond = {118, 496, 168, 504, 0xFFF0E040u, 0xFFF0E040u};
constexpr DemoBattlePiece kDemoMiniFourth = {172, 496, 272, 504, 0xFFC040C0u, 0xFFC040C0u};
constexpr DemoBattlePiece kDemoSBreakBase = {280, 496, 296, 512, 0xFF404040u, 0xFFA0A0A0u};
constexpr DemoBattlePiece kDemoSBreakFill = {300, 496, 316, 512, 0xFFF0C000u, 0xFFF0C000u};
constexpr DemoBattlePiece kDemoSBreakGlow = {320, 496, 336, 512, 0xFFFFFFA0u, 0xFFFFFFA0u};
constexpr DemoBattlePiece kDemoSBreakCover = {340, 496, 356, 512, 0xFF181818u, 0xFF181818u};
// The status window's plate, CP socket, turn cursor and reserve plate.
constexpr DemoBattlePiece kDemoWindowPlate = {360, 496, 376, 512, 0xFF182030u, 0xFF6080B0u};
constexpr DemoBattlePiece kDemoCpSocket = {380, 496, 396, 512, 0xFF302010u, 0xFFC08040u};
constexpr DemoBattlePiece kDemoTurnCursor = {400, 496, 416, 512, 0xFFF0F0F0u, 0xFFF0F0F0u};
constexpr DemoBattlePiece kDemoReservePlate = {420, 496, 436, 512, 0xFF202020u, 0xFF707070u};
// The weapon attributes: four grade frames, four attribute icons and six
// level bars, small cells side by side below the bonus icons.
constexpr DemoBattlePiece kDemoGradeFrames = {8, 289, 16, 297, 0xFF806020u, 0xFFE0C060u, 4, 4};
constexpr DemoBattlePiece kDemoAttributeIcons = {48, 289, 56, 297, 0xFF2060A0u, 0xFF80C0F0u, 4, 4};
constexpr DemoBattlePiece kDemoLevelBars = {88, 289, 96, 293, 0xFF40A040u, 0xFF40A040u, 6, 6};
constexpr DemoBattlePiece kDemoStatusHudPieces[] = {
    kDemoGradeFrames, kDemoAttributeIcons, kDemoLevelBars,
    kDemoWindowPlate, kDemoCpSocket,     kDemoTurnCursor,  kDemoReservePlate,
    kDemoMeterFrame,  kDemoCpFrame,      kDemoMiniFrame,   kDemoHpFill,     kDemoEpFill,
    kDemoCpFirstHalf, kDemoCpSecondHalf, kDemoMiniCpFirst, kDemoMiniCpSecond, kDemoMiniFourth,
    kDemoSBreakBase,  kDemoSBreakFill,   kDemoSBreakGlow,  kDemoSBreakCover,
};

// The rows' ids, in the order they are written.
std::vector<std::int32_t> statusHudLayoutIds();
// Every row but the removed ones.
std::vector<TblTool::Row> statusHudLayoutRows(const std::set<std::int32_t>& removed = {});

}  // namespace DemoTool
