// What the equipment and costume pages share on the character stage: the
// confirm on a locked slot, the switch to the previous or next character
// and the slot cursor's moves.
#pragma once

#include <cstdint>

class CampCharStage;
class ItemManager;
class KX3App;

namespace CampStagePages {

constexpr std::uint16_t kSeSwitch = 35006;
constexpr float kCursorTime = 0.075f;

// A locked slot refused: 35004, with text 150 when it is also empty.
// False when the slot may be changed.
bool refuseLockedSlot(std::uint16_t id, std::uint32_t slot);
// Actions 4 and 5 (repeat): the selector moved to the previous (slide 1) or
// next (0) character; -1 when neither fired or the selector stayed.
std::int32_t characterSwitch(CampCharStage& stage);
// Up, down, right and left (repeat) on the five slot rows; true when the
// cursor moved (35005).
bool moveSlotCursor(CampCharStage& stage);

// The first of the teams 9, 10 and 11 whose leading members (as many as the
// team's count value says, at most 8) hold the character; 0 for none. A
// holder row's value is the holder's id x 16 plus this.
std::int32_t teamNumberOf(const KX3App& app, std::uint16_t character);

// The last item along the worn item's upgrade chain that the test accepts
// (9999 none). A chain that comes back on itself or runs longer than the
// item table ends there, with a line.
using ChainAccepts = bool (*)(const ItemManager& items, std::uint16_t id, std::uint16_t item, std::uint32_t slotNo);
std::uint16_t lastOfUpgradeChain(const ItemManager& items, std::uint16_t id, std::uint16_t worn, std::uint32_t slotNo,
                                 ChainAccepts accepts);

}  // namespace CampStagePages
