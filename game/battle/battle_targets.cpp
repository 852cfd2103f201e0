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
    const bool ownSide = judge->magicWork != nullptr && judge->magicWork->hasPreparedAction() &&
                         judge->magicWork->aimsAtOwnSide();
    return ownSide == (judge->isEnemy() == c->isEnemy());
}

namespace {

float hpShare(const BattleCharWork* c) {
    const auto& status = c->getStatus();
    return status.maxHp > 0 ? static_cast<float>(status.hp) / static_cast<float>(status.maxHp) : 0.0f;
}

}  // namespace

void sortTargets(BattleCharList& list, const BattleCharWork* actor, std::uint8_t sortKind) {
    if (sortKind > 1 || (sortKind == 0 && actor == nullptr)) {
        return;
    }
    Zizuz::PArray<BattleCharWork*> items;
    for (BattleCharWork* c : list) {
        (void)items.pushBack(c);
    }
    auto key = [actor, sortKind](const BattleCharWork* c) {
        return sortKind == 0 ? actor->distanceTo(c) : hpShare(c);
    };
    // Insertion sort keeps equal keys in list order.
    for (std::uint32_t i = 1; i < items.count(); ++i) {
        for (std::uint32_t j = i; j > 0 && key(items[j]) < key(items[j - 1]); --j) {
            std::swap(items[j], items[j - 1]);
        }
    }
    list.clear();
    for (BattleCharWork* c : items) {
        (void)list.append(c);
    }
}
