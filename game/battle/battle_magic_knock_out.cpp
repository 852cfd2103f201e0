// What the rules work gives up when its owner falls: the action in hand
// and the characters it holds.
#include "game/battle/battle_magic.h"

void BattleMagic::dropAction() {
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
