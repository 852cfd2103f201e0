// The Infinity mode's generator as the field asks it: the battle and
// monster sets of a generated floor, the placement of its battles, the map
// a battle returns to and the floor's pre-init and re-init steps. Until the
// mode's generator comes, a floor has none of them.
#pragma once

#include <cstdint>

class Infinity {
public:
    // The generated battle set of the id, null when there is none.
    static const std::uint8_t* getBattleSet(std::int32_t battleSetId);
    static const std::uint8_t* getMonsterSet(std::int32_t battleSetId, std::int32_t monsterSetId);
    // False when the floor leaves the placement as it is.
    static bool adjustBattlePlacement(float position[3], float* angle);
    // The floor to go back to after a battle, null for the field's own.
    static const char* getReturnMapName();
    static void preInit();
    static void reinit();
};
