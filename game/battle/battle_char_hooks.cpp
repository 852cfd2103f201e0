// The fighter's hooks the rules and the victory call to undo what a
// transformation changed in its look.
#include "game/battle/battle_char_work.h"
#include "game/battle/battle_condition_kinds.h"
#include "game/battle/battle_magic.h"

namespace {

// A transformation of this count mode keeps its look to the end.
constexpr std::int32_t kKeepsItsLook = 2;

}  // namespace

void BattleCharWork::resetHairIfTransformed() {
    if (magicWork == nullptr) {
        return;
    }
    for (const auto [mask, second] : {std::pair{COND_UNITY, false}, std::pair{COND2_FLAME_DEMON, true}}) {
        const ConditionSlot* slot = magicWork->findConditionSlot(mask, second, false);
        if (slot != nullptr && slot->countMode != kKeepsItsLook) {
            (void)playAni(1, "AniResetHair", true, false, false);
        }
    }
}
