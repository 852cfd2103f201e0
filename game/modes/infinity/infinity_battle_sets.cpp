// What the field asks of a generated floor for its battles and its hooks.
// Until the floor population comes, a floor has none of them.
#include "game/modes/infinity/infinity.h"

const std::uint8_t* Infinity::getBattleSet(std::int32_t) { return nullptr; }

const std::uint8_t* Infinity::getMonsterSet(std::int32_t, std::int32_t) { return nullptr; }

bool Infinity::adjustBattlePlacement(float*, float*) { return false; }

