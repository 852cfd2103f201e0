// The field scene as the application starts and drives it: entering it sets
// up the game data and the system effects, its frame update and UI steps run
// in every tick's sub-steps, and its render clears the frame. Maps, their
// characters, events, menus and battles come with the field itself; until
// then the state the application asks about (event script, head-mounted
// view, open menus, mode bytes) is held here as plain values.
#pragma once

#include <cstdint>

#include "framework/app/game_application.h"

class KX3App;

class FieldMap : public FSceneBase {
public:
    FieldMap(std::int32_t mode, KX3App* app);

    // setupGameData, then loadSystemEffects; the first non-zero code.
    int initialize() override;
    void exit() override {}
    int render() override;

    // The per-frame update of one sub-step.
    void update(float timeStep);
    void updateUiScripts(float timeStep);
    void updateHighSpeedToggle() {}
    void advanceHighSpeedIndicator(float step) { m_highSpeedIndicatorTime += step; }

    bool isEventScriptRunning() const { return m_eventScriptRunning; }
    void setEventScriptRunning(bool running) { m_eventScriptRunning = running; }
    bool isVrMode() const { return m_vrMode; }
    void setVrMode(bool on) { m_vrMode = on; }
    // Flag bits of the open field menus (-1 asks for any).
    bool isMenuOpen(std::int32_t flags) const { return (m_openMenus & static_cast<std::uint32_t>(flags)) != 0; }
    void setOpenMenus(std::uint32_t flags) { m_openMenus = flags; }
    bool isBattleRunning() const { return m_battleRunning; }
    void setBattleRunning(bool running) { m_battleRunning = running; }

    std::int32_t getMode() const { return m_mode; }
    std::uint32_t getUpdateCount() const { return m_updates; }
    std::uint32_t getUiScriptUpdateCount() const { return m_uiScriptUpdates; }
    float getHighSpeedIndicatorTime() const { return m_highSpeedIndicatorTime; }

    // The mode byte (2: a mode in which menus and cancelling are kept from
    // the player) and the byte of the mode that follows it.
    std::uint8_t m_modeByte = 0;
    std::uint8_t m_followingModeByte = 0;

private:
    KX3App* m_app;
    std::int32_t m_mode;
    bool m_eventScriptRunning = false;
    bool m_vrMode = false;
    bool m_battleRunning = false;
    std::uint32_t m_openMenus = 0;
    std::uint32_t m_updates = 0;
    std::uint32_t m_uiScriptUpdates = 0;
    float m_highSpeedIndicatorTime = 0.0f;
};
