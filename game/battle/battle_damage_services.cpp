// What the damage pass asks of the controller: the quick resolution's
// record of a pass, the display of a deflected action and the partner's
// reaction voice. The voice lists and the deflection's display come with
// the scene services and the hit rules; until then a reaction the rules
// allow plays nothing and a deflection (which the hit rules do not make
// yet) shows its target's popup.
#include "game/battle/battle_char_work.h"
#include "game/battle/battle_magic.h"
#include "game/battle/battle_proc.h"

namespace {

constexpr std::uint32_t kSilencedConditions = 0x90005FD0u;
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

void BattleProc::playReactionVoice(BattleCharWork* speaker, BattleCharWork* partner, std::int32_t code) {
    if (speaker == nullptr || partner == nullptr || code == 3 || partner->magicWork == nullptr) {
        return;
    }
    if ((partner->magicWork->getConditionFlags(false) & kSilencedConditions) != 0 ||
        (partner->magicWork->getCond2Flags() & COND2_POSSESSED) != 0) {
        return;
    }
    if (code == 0 && speaker->getCharId() == partner->getCharId()) {
        return;
    }
}

bool BattleProc::isGuarding(const BattleCharWork* character) const {
    return isVardan != 0 && character != nullptr && (character->getOwnerEntry()->ownerFlags & 0x1u) != 0;
}
