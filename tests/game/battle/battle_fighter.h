// A fighter of a running battle over a field character the test holds: the
// battle work linked to the character both ways and listed among the
// battle's characters, as the battle's character creation leaves it.
#pragma once

#include "game/battle/battle_char_work.h"
#include "game/battle/battle_proc.h"
#include "game/field/char_work.h"

namespace BattleTest {

inline BattleCharWork* joinBattle(BattleProc& battle, CharWork& model) {
    auto* work = new BattleCharWork(&battle);
    work->chara = &model;
    model.m_battleWork = work;
    if (!battle.chars.append(work)) {
        model.m_battleWork = nullptr;
        delete work;
        return nullptr;
    }
    return work;
}

}  // namespace BattleTest
