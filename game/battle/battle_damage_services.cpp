// What the damage pass asks of the controller: the quick resolution's
// record of a pass and the display of a deflected action (the target's
// popup). The reaction voice is with the battle voices.
#include "game/battle/battle_char_work.h"
#include "game/battle/battle_magic.h"
#include "game/battle/battle_proc.h"

namespace {

constexpr std::int32_t kDeflectionPopup = 9;

}  // namespace

void BattleProc::quickDamage(BattleCharWork* attacker, BattleCharWork* target, std::int8_t share,
                             const MagicData& action, float knockBack, float knockLift, bool reflected) {
    const std::uint32_t before = queuedHits.count();
    addDeferredHit(attacker, target, 0, &action, share, 0, 0, 0);
    if (queuedHits.count() > before) {
        DeferredHit& hit = queuedHits[queuedHits.count() - 1];
        hit.knockBack = knockBack;
        hit.knockLift = knockLift;
        hit.reflected = reflected ? 1 : 0;
    }
}

void BattleProc::showDeflection(BattleCharWork* attacker, BattleCharWork* target, bool withEffect) {
    if (attacker == nullptr || target == nullptr || !withEffect) {
        return;
    }
    showPopup(target, kDeflectionPopup, 0, 0);
}

bool BattleProc::isGuarding(const BattleCharWork* character) const {
    return isVardan != 0 && character != nullptr && (character->getOwnerEntry()->ownerFlags & 0x1u) != 0;
}
