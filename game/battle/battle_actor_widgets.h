// The battle's turn counter and objective display, widgets of the battle
// actors and results, as the controller builds and drives them; their
// pictures come with the battle result issues.
#pragma once

#include <cstdint>

#include "game/ui/ui_item.h"

class BattleTurnCounter : public UIItem {
public:
    const char* getName() const override { return "BattleTurnCounter"; }
    std::int32_t shownTurns = 0;
};

// The battle's objective; not in the UI script, drawn by the field's second
// 3-D menu pass.
class BattleObjective : public UIItem {
public:
    const char* getName() const override { return "BattleObjective"; }
    std::int32_t objectiveId = -1;
};
