#include "game/battle/hud/battle_change_mode_name_plate.h"

#include <cstdio>

void BattleChangeModeNamePlate::setText(const char* text) {
    std::snprintf(m_text, sizeof m_text, "%s", text != nullptr ? text : "");
}

void BattleChangeModeNamePlate::hidePlate(float fade) {
    fadeTo(0.0f, fade, 0);
    addFlags(kAutoHide);
    if (fade <= 0.0f) {
        hide();
    }
}
