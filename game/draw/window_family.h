// The window family as the field map holds it: the talk message window, the
// speech popups, the list and button menus, the character popups and the
// screen fade. Each is constructed in place with the field and destroyed
// with it.
#pragma once

#include <cstdint>
#include <cstring>

#include "framework/core/lerped_value.h"
#include "game/draw/windows/list_menu.h"
#include "game/draw/windows/popup_msg_window.h"
#include "game/draw/windows/text_window.h"
#include "game/draw/windows/window.h"

class ButtonMenu : public ListMenu {
public:
    int setup() { return 0; }
};

// A character popup (a mark above a character or none).
class Popup {
public:
    static constexpr std::uint16_t kNoTarget = 0xFFFF;
    void open(std::uint16_t target, std::int32_t kind) {
        m_target = target;
        m_kind = kind;
        m_open = true;
    }
    void close() { m_open = false; }
    bool isOpen() const { return m_open; }
    std::uint16_t getTarget() const { return m_target; }

private:
    std::uint16_t m_target = kNoTarget;
    std::int32_t m_kind = 0;
    bool m_open = false;
};

// The field's screen fade: a drawable whose level eases.
class ScreenFade {
public:
    void reset() { m_level.set(0.0f, 0.0f, 0); }
    void update(float dt) { (void)m_level.update(dt); }
    float getLevel() const { return m_level.current; }
    LerpedValue<float> m_level;
};
