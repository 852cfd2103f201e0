// The plate that names a battle style when a fighter changes it, as the
// controller fills it: its text, colour and whether it shows. Its sprites
// and fades come with the battle command menu.
#pragma once

#include <cstdint>

#include "game/ui/ui_item.h"

class BattleChangeModeNamePlate : public UIItem {
public:
    static constexpr std::uint32_t kTextLength = 63;

    void setText(const char* text);
    const char* getText() const { return m_text; }
    void setPlateColor(float r, float g, float b, float a) { colorTo(r, g, b, a, 0.0f, 0); }
    void showPlate() { show(); }
    // Fades out over the time, then hides.
    void hidePlate(float fade);

private:
    char m_text[kTextLength + 1] = {};
};
