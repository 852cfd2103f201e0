/*
 * Gives held fighters back through their battle, or deletes them directly when they have none.
 * releaseChar does not clear the caller's pointer; releaseAll nulls each slot itself.
 */
#include "game/battle/temp_char_holder.h"

#include "game/battle/battle_char_work.h"
#include "game/battle/battle_proc.h"

void TempCharHolder::releaseChar(BattleCharWork* character) {
    if (character == nullptr) {
        return;
    }
    if (character->battle != nullptr) {
        character->battle->releaseChar(character);
    } else {
        delete character;
    }
}

void TempCharHolder::releaseAll() {
    for (BattleCharWork*& slot : slots) {
        releaseChar(slot);
        slot = nullptr;
    }
    inUse = 0;
    owner = nullptr;
}
