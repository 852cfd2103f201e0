// The field scene as the application starts and drives it: entering it sets
// up the game data and the system effects, its frame update and UI steps run
// in every tick's sub-steps, and its render clears the frame. Maps, their
// characters, events, menus and battles come with the field itself; until
// then the state the application asks about (event script, head-mounted
// view, open menus, mode bytes) is held here as plain values. Its picture
// is the application's shared mesh instance seen by a fixed camera.
#pragma once

#include <cstdint>

#include "engine/core/array.h"
#include "engine/rendering/camera.h"
#include "framework/app/game_application.h"
#include "game/camp/todo_navi.h"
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

    // The fixed camera the render looks at the shared mesh instance with:
    // kCameraDistance units in front of the origin, looking at it.
    static constexpr float kCameraDistance = 3.0f;
    const Zizuz::PCamera& getCamera() const { return m_camera; }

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

    // Achievement 6 once more than 202 of the even story flags 5,120-6,062 are set.
    void checkFlagAchievement();

    // ---- Windows, the save menu and the player's control ----
    // The message window and its six popup message windows; the windows
    // themselves come with the field, the resets are counted.
    static constexpr std::uint32_t kPopupMessageWindows = 6;
    void resetMessageWindows() { ++m_messageWindowResets; }
    std::uint32_t getMessageWindowResets() const { return m_messageWindowResets; }
    // The save menu of the field (0.29): whether it exists and is active.
    bool m_saveMenuExists = false;
    bool m_saveMenuActive = false;
    void stopPlayerControl() { ++m_playerControlStops; }
    std::uint32_t getPlayerControlStops() const { return m_playerControlStops; }
    // Updates the field windows once and closes the system dialogs.
    void onMapChangeRequested() { ++m_mapChangeNotices; }
    std::uint32_t getMapChangeNotices() const { return m_mapChangeNotices; }
    // The camera manager takes the camera settings again.
    void refreshCameraSettings() { ++m_cameraRefreshes; }
    std::uint32_t getCameraRefreshes() const { return m_cameraRefreshes; }
    // The camera manager takes the field's stored camera value.
    void applyStoredCameraValue() { ++m_storedCameraApplies; }
    std::uint32_t getStoredCameraApplies() const { return m_storedCameraApplies; }

    // ---- Quests and the HUD's to-do list ----
    // The texts of a quest's list entries as the field shows them (the
    // quest's first step first); null when the field lists no such quest.
    static constexpr std::uint32_t kQuestListCapacity = 16;
    bool addQuestListEntry(std::uint16_t questId, const char* text);
    const char* findQuestListText(std::uint16_t questId) const;
    TodoNaviList& getTodoNavi() { return m_todoNavi; }
    const TodoNaviList& getTodoNavi() const { return m_todoNavi; }

    // ---- Values the game-state kinds read and write ----
    // The field's and the battle's numbered values as the application's
    // game-state kinds reach them; the field's and the battle's own parts
    // that set them come with those.
    struct StateValues {
        std::int32_t value3 = 0;
        std::int32_t battleValue3 = 0;
        std::int32_t value4 = 0;
        std::int32_t value14 = 0;
        std::uint16_t value19 = 0xFFFF;
        // The current object's value 19, while there is one.
        bool hasCurrentObject = false;
        std::int32_t currentObjectValue19 = 0;
        bool shopMenuOpen = false;
        std::int32_t shopMenuValue = 0;
        std::int32_t battleInterfaceValue21 = 0;
    };
    StateValues& getStateValues() { return m_stateValues; }
    const StateValues& getStateValues() const { return m_stateValues; }
    static constexpr std::uint32_t kStateWordCount = 16;
    std::uint16_t getStateWord(std::uint32_t n) const { return n < kStateWordCount ? m_stateWords[n] : 0; }
    void setStateWord(std::uint32_t n, std::uint16_t value) {
        if (n < kStateWordCount) {
            m_stateWords[n] = value;
        }
    }
    std::int32_t getTimeType() const { return m_timeType; }
    // The time of day the map shows (its fades and lights come with the map).
    void changeTimeType(std::int32_t type, std::int32_t, std::int32_t, std::int32_t) { m_timeType = type; }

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
    Zizuz::PCamera m_camera;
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
    struct QuestListEntry {
        std::uint16_t questId;
        char text[128];
    };
    QuestListEntry m_questList[kQuestListCapacity] = {};
    std::uint32_t m_questListCount = 0;
    TodoNaviList m_todoNavi;
    StateValues m_stateValues;
    std::uint32_t m_messageWindowResets = 0;
    std::uint32_t m_playerControlStops = 0;
    std::uint32_t m_mapChangeNotices = 0;
    std::uint32_t m_cameraRefreshes = 0;
    std::uint32_t m_storedCameraApplies = 0;
    std::uint16_t m_stateWords[kStateWordCount] = {};
    std::int32_t m_timeType = 0;
};
