// What the equipment and costume pages share on the character stage: the
// confirm on a locked slot, the switch to the previous or next character
// and the slot cursor's moves.
#pragma once

#include <cstdint>

class CampCharStage;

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

}  // namespace CampStagePages
