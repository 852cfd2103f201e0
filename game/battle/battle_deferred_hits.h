// A hit the rules record on the controller to apply after the action's
// presentation: the actor, the target, the action as it was (its strings
// and the actor's damage list copied with it) and how to apply it.
#pragma once

#include <cstdint>

#include "game/tables/magic_data.h"

class BattleCharWork;

struct DeferredHit {
    BattleCharWork* actor = nullptr;
    BattleCharWork* target = nullptr;
    std::uint8_t fixedValue = 0;
    MagicData action;
    std::int32_t damageParamA = 0;
    std::int32_t damageParamB = 0;
    std::uint8_t actorMark = 0;
    std::uint8_t fixedExtra = 0;
    std::uint8_t clearOnly = 0;
    TableList<std::int32_t> actorList;
    // A hit the quick resolution handed on keeps its reaction's knock
    // values and whether it was itself reflected.
    float knockBack = 0.0f;
    float knockLift = 0.0f;
    std::uint8_t reflected = 0;
};
