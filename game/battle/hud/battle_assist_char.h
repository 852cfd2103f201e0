// The 3-D assist displays (a fighter's portrait figure beside the HUD) as
// the controller keeps them: created and deleted with the controller's
// sub-objects. Their figures, cut-ins and states come with the battle
// interface.
#pragma once

#include <cstdint>

#include "game/ui/ui_item.h"

class BattleAssistChar : public UIItem {
public:
    ~BattleAssistChar() override = default;

    std::uint16_t characterId = 0xFFFF;
    std::int32_t state = 0;
    float timer = 0.0f;
};
