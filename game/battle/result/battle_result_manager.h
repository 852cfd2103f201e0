// The battle's result manager as the battle controller uses it during a
// battle: the turn counter, the tactical bonuses and the breaks its result
// items keep. The result panels and sequences come with the battle results.
#pragma once

#include <cstdint>

#include "game/battle/result/battle_result_breaks.h"
#include "game/battle/result/battle_result_tactical_bonus.h"
#include "game/ui/ui_item.h"

class BattleResultManager : public UIItem {
public:
    ~BattleResultManager() override = default;

    void reset();

    // The battle's turn count (0 before the first turn).
    std::int32_t turnCount = 0;
    BattleResultTacticalBonus tacticalBonus;
    BattleResultBreaks breaks;
};
