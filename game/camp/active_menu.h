// The field HUD's action menu as the field shows it: a fade in over a time
// with the parts chosen by bits, and a fade out of parts. Its entries and
// drawing come with the camp menus and the field HUD.
#pragma once

#include <cstdint>

class UIItem_ActiveMenu {
public:
    void fadeIn(float time, std::uint32_t parts) {
        m_fadeTime = time;
        m_shownParts |= parts;
        ++m_fadeIns;
    }
    void fadeOut(float time, std::uint32_t parts) {
        m_fadeTime = time;
        m_shownParts &= ~parts;
    }
    std::uint32_t getShownParts() const { return m_shownParts; }
    float getFadeTime() const { return m_fadeTime; }
    std::uint32_t getFadeInCount() const { return m_fadeIns; }

private:
    std::uint32_t m_shownParts = 0;
    float m_fadeTime = 0.0f;
    std::uint32_t m_fadeIns = 0;
};
