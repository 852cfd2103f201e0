// The field HUD's action menu as the field shows it: a fade in over a time
// with the parts chosen by bits, and a fade out of parts. Its entries and
// drawing come with the camp menus and the field HUD.
#pragma once

#include <cstdint>

#include "game/camp/active_act_menu.h"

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
    // The party entries are built again, or one character's entry dropped;
    // the entries come with the HUD, so the calls are kept count of.
    void refresh() { ++m_refreshes; }
    void forgetCharacter(std::uint16_t id) {
        m_lastForgotten = id;
        ++m_forgets;
    }
    std::uint32_t getRefreshCount() const { return m_refreshes; }
    std::uint32_t getForgetCount() const { return m_forgets; }
    std::uint16_t getLastForgotten() const { return m_lastForgotten; }
    // The quick action menu under pad action 6; while it is open the field
    // keeps its own menu buttons to itself.
    UIItem_ActiveActMenu& getActMenu() { return m_actMenu; }
    const UIItem_ActiveActMenu& getActMenu() const { return m_actMenu; }
    bool isBusy() const { return m_actMenu.isOpen(); }
    void update(float dt) { m_actMenu.update(dt); }

private:
    std::uint32_t m_shownParts = 0;
    float m_fadeTime = 0.0f;
    std::uint32_t m_fadeIns = 0;
    std::uint32_t m_refreshes = 0;
    std::uint32_t m_forgets = 0;
    std::uint16_t m_lastForgotten = 0xFFFF;
    UIItem_ActiveActMenu m_actMenu;
};
