// A fighter leaving the field: put off the field (x 10000) at rest and
// invisible, its place kept in storedPos, its AT icons gone. A party member
// stays where it is unless forced, and so does an enemy that keeps its body
// on the field (state flag 0x2).
#include "game/battle/battle_at_manager.h"
#include "game/battle/battle_char_work.h"
#include "game/battle/battle_proc.h"
#include "game/field/char_work.h"

namespace {

constexpr std::uint32_t kKeepsBody = 0x2;
constexpr std::uint32_t kLeavingFlags = 64 | 32;
constexpr float kLeftFieldX = 10000.0f;

}  // namespace

void BattleCharWork::leaveField(bool force) {
    // The battle first: the leaving fighter is no longer aimed at or marked.
    if (battle != nullptr) {
        battle->forgetLeavingChar(this);
    }
    if (force || (isEnemy() && (stateFlags & kKeepsBody) == 0)) {
        clearMove();
        pushVelocity = Zizuz::Math::Vector3(0.0f, 0.0f, 0.0f);
        if (chara != nullptr) {
            storedPos = chara->getPosition();
            chara->place(Zizuz::Math::Vector3(kLeftFieldX, storedPos.getY(), storedPos.getZ()), false);
            chara->clearFlags(kLeavingFlags, true);
            chara->deactivate(true);
            // An attached companion of kind 1 rests with it.
            std::uint8_t kind = 0;
            if (chara->getSubCharacter() != nullptr && chara->getAttachedChara(0, &kind) != nullptr && kind == 1) {
                chara->getSubCharacter()->deactivate(true);
            }
        }
    }
    if (battle == nullptr) {
        return;
    }
    const bool vardanPartner = battle->isVardanBattle() && (workFlags & kVardanPartner) != 0;
    if (!vardanPartner && battle->atManager != nullptr) {
        battle->atManager->moveIcon(this, -1, false, false);
        battle->atManager->placePreview(this, -1, false, true);
    }
}
