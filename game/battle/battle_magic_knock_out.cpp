// What the rules work gives up when its owner falls: the action in hand,
// the characters it holds and its condition look.
#include "game/battle/battle_magic.h"

void BattleMagic::cancelAction() {
    resetAction();
    heldTargets.clear();
    secondTargets.clear();
    secondTargetMark = 0;
    busyMark = 0;
}

void BattleMagic::releaseHeldChars() {
    takenIn.clear();
    possessedChars.clear();
}

// The look's effects play on the owner's model, which the caller stops with
// the rest of its effects.
void BattleMagic::clearConditionLook() {
    (void)lookEffectPlays.reset();
    (void)lookEffectIds.reset();
    for (float& channel : tint) {
        channel = 1.0f;
    }
    lookSet = 0;
}
