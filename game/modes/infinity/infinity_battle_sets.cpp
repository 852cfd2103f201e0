// What the field asks of a generated floor for its battles: the battle set
// and monster sets of the floor's monster table.
#include "game/modes/infinity/infinity.h"

#include "game/modes/infinity/infinity_run.h"
#include "game/modes/infinity/monster_table.h"

const std::uint8_t* Infinity::getBattleSet(std::int32_t battleSetId) {
    MazeMaker* maker = getMaker();
    return maker != nullptr && battleSetId >= 0 ? maker->monsterTable.battleSetRecord(battleSetId) : nullptr;
}

const std::uint8_t* Infinity::getMonsterSet(std::int32_t battleSetId, std::int32_t monsterSetId) {
    MazeMaker* maker = getMaker();
    return maker != nullptr ? maker->monsterTable.monsterSetRecord(battleSetId, monsterSetId) : nullptr;
}

bool Infinity::adjustBattlePlacement(float*, float*) { return false; }
