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

    // The display shows the character with its placement and opens its
    // cut-in in the layout.
    void showCharacter(std::uint16_t id, float angleDegrees, float offsetA, float offsetB, float size,
                       std::int32_t layout) {
        characterId = id;
        angle = angleDegrees;
        offsets[0] = offsetA;
        offsets[1] = offsetB;
        scale = size;
        cutInLayout = layout;
    }
    // Its character and cut-in let go, its timer and state cleared, hidden.
    void releaseDisplay() {
        characterId = 0xFFFF;
        cutInLayout = -1;
        timer = 0.0f;
        state = 0;
        hide();
    }
    bool hasCutIn() const { return cutInLayout >= 0; }

    float angle = 0.0f;
    float offsets[2] = {};
    float scale = 1.0f;
    std::int32_t cutInLayout = -1;
    std::uint16_t characterId = 0xFFFF;
    std::int32_t state = 0;
    float timer = 0.0f;
};
