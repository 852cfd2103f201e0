// The AP charge gauge of the field HUD as the item counters and the field
// drive it: the AP value it shows and the glow a rise lights, its fades and
// its place. The widget that draws it (game/menu/hud) derives from it; the
// field has none until the HUD makes one.
#pragma once

#include <cstdint>
#include <cstdlib>

class FieldChargeGauge {
public:
    virtual ~FieldChargeGauge() = default;
    // A new value becomes the shown one, and with flash a rise lights the
    // glow; the size of the change.
    std::int32_t setAp(std::int32_t value, bool flash) {
        const auto next = static_cast<std::uint16_t>(value);
        const std::int32_t change = static_cast<std::int32_t>(next) - static_cast<std::int32_t>(shownAp);
        if (change != 0) {
            if (flash && change > 0) {
                apGlow = 1.0f;
            }
            shownAp = next;
        }
        return std::abs(change);
    }
    std::uint16_t getShownAp() const { return shownAp; }
    bool isFlashing() const { return apGlow > 0.0f; }
    // The fades over a time and the place; the field decides both.
    virtual void fadeIn(float time) {
        visible = true;
        fadeTime = time;
    }
    virtual void fadeOut(float time) {
        visible = false;
        fadeTime = time;
    }
    virtual void setPosition(float px, float py) {
        x = px;
        y = py;
    }
    // Whether it can be seen at all (the charge sound plays only then).
    virtual bool isOnScreen() const { return visible; }

    std::uint16_t shownAp = 0;
    float apGlow = 0.0f;
    float apPulse = 0.0f;
    bool visible = true;
    float x = 0.0f;
    float y = 0.0f;
    float fadeTime = 0.0f;
    // The AP the gauge follows during a battle on the field (the battle's
    // own), else the party's.
    const std::int32_t* source = nullptr;
};
