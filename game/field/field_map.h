// The field scene as the application starts and drives it: entering it sets
// up the game data and the system effects, its frame update and UI steps run
// in every tick's sub-steps, and its render clears the frame. Maps, their
// characters, events, menus and battles come with the field itself; until
// then the state the application asks about (event script, head-mounted
// view, open menus, mode bytes) is held here as plain values.
#pragma once

#include <cstdint>

#include "engine/core/array.h"
#include "framework/app/game_application.h"
#include "game/script/kx3_script.h"

class KX3App;
class CharWork;
class MessageBacklog;
struct MinimapWork;

class FieldMap : public FSceneBase {
public:
    FieldMap(std::int32_t mode, KX3App* app);
    ~FieldMap() override;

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

    // ---- Characters ----
    // A new character of the map's list (owned by the field), or null when
    // memory is short.
    CharWork* addCharacter(std::uint16_t id);
    std::uint32_t getCharacterCount() const { return m_characters.count(); }
    CharWork* getCharacter(std::uint32_t n) const { return n < m_characters.count() ? m_characters[n] : nullptr; }
    // Flags 1: the map's character list; the first character with the id.
    CharWork* findChara(std::uint16_t id, std::uint32_t flags = 1) const;
    // The player character: the character with the player id, or none.
    CharWork* getPlayerChara() const { return findChara(m_playerChrId); }
    void setPlayerChr(std::uint16_t id) { m_playerChrId = id; }
    std::uint16_t getPlayerChrId() const { return m_playerChrId; }
    // Removes the character with the id from the map's list (the first one).
    void releaseCharacter(std::uint16_t id);
    // Spawns a character for each of the first 32 party members the map
    // lacks.
    void refreshPartyObjects();
    std::uint32_t getPartyRefreshCount() const { return m_partyRefreshes; }
    // The one-person mode's player (-1 none).
    std::int16_t m_onePersonPlayer = -1;
    // Marks the character to ignore its collision with the player while it
    // stands within their joint reach, and clears the mark otherwise.
    void checkPlayerOverlap(CharWork* character);

    // ---- Scripts, minimap and backlog ----
    KX3Script& getSceneScript() { return m_sceneScript; }
    KX3Script& getSecondScript() { return m_secondScript; }
    // Null until made; a map without them saves and restores none.
    MinimapWork* getMinimapWork() const { return m_minimap; }
    MinimapWork* createMinimapWork();
    MessageBacklog* getMessageBacklog() const { return m_backlog; }
    MessageBacklog* createMessageBacklog();

    // ---- Values a save keeps ----
    std::uint16_t m_previousPlayerChrId = 0;
    std::uint16_t m_furtherChrId = 0;
    // While A is set the player-id query may answer with the alternative id.
    std::uint8_t m_modeFlagA = 0;
    std::uint8_t m_modeFlagB = 0;
    std::uint8_t m_furtherFlag = 0;
    std::int32_t m_fieldValue = 0;
    static constexpr std::uint32_t kSavedU16Values = 17;
    std::uint16_t m_savedU16Values[kSavedU16Values] = {};
    // The next entry position and rotation a loaded game starts from.
    std::uint32_t m_storedPlayerPosition[3] = {};
    std::uint32_t m_storedPlayerRotation[3] = {};
    // Whether the next entry starts from the stored position.
    std::uint8_t m_useStoredPosition = 0;
    // The player's position and rotation into the stored entry position.
    void storePlayerPosition();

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
    std::uint32_t m_partyRefreshes = 0;
    float m_highSpeedIndicatorTime = 0.0f;
    Zizuz::PArray<CharWork*> m_characters;
    std::uint16_t m_playerChrId = 0xFFFF;
    ScriptScn m_sceneScript;
    ScriptScn m_secondScript;
    MinimapWork* m_minimap = nullptr;
    MessageBacklog* m_backlog = nullptr;
};
