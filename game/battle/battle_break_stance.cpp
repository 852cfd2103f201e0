/*
 * Records a started follow-up: marks it running, keeps the target and names the character to the
 * battle, if there is one.
 */
#include "game/battle/battle_break_stance.h"

#include "game/battle/battle_proc.h"

void BattleBreakStance::start(BattleCharWork* character, BattleCharWork* targetChar) {
    running = 1;
    target = targetChar;
    if (battle != nullptr) {
        battle->breakStanceChar = character;
    }
}
