// The button-mashing window of the field HUD as the field and the scripts
// hold it: its running switch, the power level it reads out, the mark set
// after each judged ring, and its alpha fade. The rings and their drawing
// come from the HUD's widgets (game/menu/hud), whose maker the field uses.
#pragma once

#include <cstdint>

#include "engine/core/memory_base.h"
#include "framework/core/lerped_value.h"

class FieldScene;
class UIScript;

class UIItem_RendaWindow : public Zizuz::PMemoryBase {
public:
    virtual ~UIItem_RendaWindow() = default;
    // From where the alpha stands to the target over the seconds.
    void fadeTo(float alpha, float seconds) { m_alpha.set(alpha, seconds, 0); }
    void setAlpha(float alpha) { m_alpha.set(alpha, 0.0f, 0); }
    // The field's frame: the fade (the HUD's window also runs its rings).
    virtual void update(float dt) { (void)m_alpha.update(dt); }
    // A fade still runs.
    bool isAnimating() const { return m_alpha.isRunning(); }
    float getAlpha() const { return m_alpha.current; }

    // Rings are spawned and judged while set (isRunning).
    std::uint8_t m_input = 0;
    // Set after each judged ring; the script clears it when it reads the
    // level (hasResult).
    std::uint8_t m_finished = 0;
    // The power level, 0 to 10.
    float m_count = 0.0f;

private:
    LerpedValue<float> m_alpha;
};

// Makes the window of the HUD and puts it into the field's UI script (item
// 3); null keeps the plain window.
using RendaWindowMaker = UIItem_RendaWindow* (*)(FieldScene* field, UIScript* script);
void setRendaWindowMaker(RendaWindowMaker maker);
RendaWindowMaker getRendaWindowMaker();
