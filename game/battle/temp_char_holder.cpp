#include "game/battle/temp_char_holder.h"

#include "game/battle/battle_char_work.h"

void TempCharHolder::releaseAll() {
    for (BattleCharWork*& slot : slots) {
        delete slot;
        slot = nullptr;
    }
    inUse = 0;
}
