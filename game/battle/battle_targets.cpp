#include "game/battle/battle_targets.h"

#include <utility>

#include "engine/core/array.h"
#include "game/battle/battle_char_list.h"
#include "game/battle/battle_char_work.h"
#include "game/battle/battle_magic.h"
#include "game/field/char_work.h"

bool isModelShown(const BattleCharWork* c) {
    return c != nullptr && c->chara != nullptr && !c->chara->hasFlags(CharWork::kFlagInactive);
}

bool isAcceptedTarget(const BattleCharWork* judge, const BattleCharWork* c, const TargetRequest& request) {
    if (judge == nullptr || c == nullptr) {
        return false;
    }
    if (c->isIncapacitated(false) && (request.flags & kTargetPreferDown) == 0) {
        return false;
    }
    // A fighter whose model is put away (a summon not yet called) stands on
    // no field to be aimed at.
    if (c->chara != nullptr && c->chara->hasFlags(CharWork::kFlagInactive)) {
        return false;
    }
    const bool ownSide = judge->magicWork != nullptr && judge->magicWork->hasPreparedAction() &&
                         judge->magicWork->aimsAtOwnSide();
    return ownSide == (judge->isEnemy() == c->isEnemy());
}
