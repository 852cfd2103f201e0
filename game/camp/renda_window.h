// The button-mashing window of the field HUD: its input switch, the count
// of presses, the finished mark its screen sets, and its alpha fade.
#pragma once

#include <cstdint>

#include "engine/core/memory_base.h"
#include "framework/core/lerped_value.h"

class UIItem_RendaWindow : public Zizuz::PMemoryBase {
public:
    // From where the alpha stands to the target over the seconds.
    void fadeTo(float alpha, float seconds) { m_alpha.set(alpha, seconds, 0); }
    void setAlpha(float alpha) { m_alpha.set(alpha, 0.0f, 0); }
    void update(float dt) { (void)m_alpha.update(dt); }
    // A fade still runs.
    bool isAnimating() const { return m_alpha.isRunning(); }
    float getAlpha() const { return m_alpha.current; }

    std::uint8_t m_input = 0;
    std::uint8_t m_finished = 0;
    float m_count = 0.0f;

private:
    LerpedValue<float> m_alpha;
};
