// The AP charge gauge of the field HUD's status menu, as far as the item
// counters drive it: the value it shows and whether an increase flashes.
// The field map has none until the HUD creates one.
#pragma once

#include <cstdint>

class UIItem_ActiveChargeGauge {
public:
    // The size of the change: a new value becomes the shown one, and with
    // flash an increase starts the flash.
    std::int32_t setShownValue(std::int32_t value, bool flash) {
        const std::int32_t change = value - m_shown;
        if (change != 0) {
            m_flashing = flash && change > 0;
            m_shown = value;
        }
        return change;
    }
    std::int32_t getShownValue() const { return m_shown; }
    bool isFlashing() const { return m_flashing; }
    // Visibility, alpha and place are the HUD's: shown at full alpha unless
    // the HUD says otherwise.
    bool visible = true;
    float alpha = 1.0f;
    float x = 0.0f;
    float y = 0.0f;
    // Fading in over the time; the value comes from the source when one is
    // set (a battle's AP), else from the party.
    void fadeIn(float time) {
        visible = true;
        fadeTime = time;
    }
    void fadeOut(float time) {
        visible = false;
        fadeTime = time;
    }
    void setPosition(float px, float py) {
        x = px;
        y = py;
    }
    float fadeTime = 0.0f;
    const std::int32_t* source = nullptr;

private:
    std::int32_t m_shown = 0;
    bool m_flashing = false;
};
