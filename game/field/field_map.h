// The field scene as the application starts and drives it: entering it sets
// up the game data and the system effects, its frame update and UI steps run
// in every tick's sub-steps, and its render clears the frame. Maps, their
// characters, events, menus and battles come with the field itself; until
// then the state the application asks about (event script, head-mounted
// view, open menus, mode bytes) is held as plain values by the scene
// interface the application reads (game/app/field_scene.h). Its picture
// is the application's shared mesh instance seen by a fixed camera.
#pragma once

#include <cstdint>

#include "engine/core/array.h"
#include "engine/rendering/camera.h"
#include "game/app/field_scene.h"
#include "game/camp/todo_navi.h"
#include "game/script/kx3_script.h"

class KX3App;
class CharWork;
class MessageBacklog;
struct MinimapWork;

class FieldMap : public FieldScene {
public:
    FieldMap(std::int32_t mode, KX3App* app);
    ~FieldMap() override;

    // setupGameData, then loadSystemEffects; the first non-zero code.
    int initialize() override;
    void exit() override {}
    int render() override;

    // The per-frame update of one sub-step.
    void update(float timeStep) override;
    void updateUiScripts(float timeStep) override;

    // The fixed camera the render looks at the shared mesh instance with:
    // kCameraDistance units in front of the origin, looking at it.
    static constexpr float kCameraDistance = 3.0f;
    const Zizuz::PCamera& getCamera() const { return m_camera; }

    std::int32_t getMode() const { return m_mode; }
    std::uint32_t getUpdateCount() const { return m_updates; }
    std::uint32_t getUiScriptUpdateCount() const { return m_uiScriptUpdates; }

    // ---- Characters ----
    // A new character of the map's list (owned by the field), or null when
    // memory is short.
    CharWork* addCharacter(std::uint16_t id);
    std::uint32_t getCharacterCount() const override { return m_characters.count(); }
    CharWork* getCharacter(std::uint32_t n) const { return n < m_characters.count() ? m_characters[n] : nullptr; }
    // Flags 1: the map's character list; the first character with the id.
    CharWork* findChara(std::uint16_t id, std::uint32_t flags = 1) const;
    // The player character: the character with the player id, or none.
    CharWork* getPlayerChara() const { return findChara(getPlayerChrId()); }
    bool getCharacterState(std::uint32_t n, FieldCharacterState& out) const override;
    bool findCharacterState(std::uint16_t id, FieldCharacterState& out) const override;
    bool placeCharacter(std::uint16_t id, const float position[4], const float rotation[4]) override;
    // Removes the character with the id from the map's list (the first one).
    void releaseCharacter(std::uint16_t id) override;
    // Spawns a character for each of the first 32 party members the map
    // lacks.
    void refreshPartyObjects() override;
    std::uint32_t getPartyRefreshCount() const { return m_partyRefreshes; }
    // Marks the character to ignore its collision with the player while it
    // stands within their joint reach, and clears the mark otherwise.
    void checkPlayerOverlap(CharWork* character);

    // ---- Scripts, minimap and backlog ----
    KX3Script& getSceneScript() { return m_sceneScript; }
    KX3Script& getSecondScript() { return m_secondScript; }
    std::int32_t getSceneScriptVar(std::uint32_t n) const override { return m_sceneScript.getVar(n); }
    void setSceneScriptVar(std::uint32_t n, std::int32_t value) override { m_sceneScript.setVar(n, value); }
    MinimapWork* createMinimapWork();
    MessageBacklog* getMessageBacklog() const override { return m_backlog; }
    MessageBacklog* createMessageBacklog();

    // ---- The save's characters (field_save.cpp) ----
    void writeSavedCharacter(std::uint32_t n, std::uint8_t* record) const override;
    void restoreSavedCharacters(const std::uint8_t* image) override;

    void checkFlagAchievement() override;

    // ---- Quests and the HUD's to-do list ----
    static constexpr std::uint32_t kQuestListCapacity = 16;
    bool addQuestListEntry(std::uint16_t questId, const char* text);
    const char* findQuestListText(std::uint16_t questId) const override;
    TodoNaviList& getTodoNavi() { return m_todoNavi; }
    const TodoNaviList& getTodoNavi() const { return m_todoNavi; }
    const char* getTodoNaviText(std::uint32_t index) const override { return m_todoNavi.text(index); }

    // The player's position and rotation into the stored entry position.
    void storePlayerPosition() override;

private:
    // Which script a thread runs, by the kinds a restore gives it back.
    std::int32_t ownerKindOf(const KX3Script* script, const CharWork& character) const;

    KX3App* m_app;
    std::int32_t m_mode;
    Zizuz::PCamera m_camera;
    std::uint32_t m_updates = 0;
    std::uint32_t m_uiScriptUpdates = 0;
    std::uint32_t m_partyRefreshes = 0;
    Zizuz::PArray<CharWork*> m_characters;
    ScriptScn m_sceneScript;
    ScriptScn m_secondScript;
    MessageBacklog* m_backlog = nullptr;
    struct QuestListEntry {
        std::uint16_t questId;
        char text[128];
    };
    QuestListEntry m_questList[kQuestListCapacity] = {};
    std::uint32_t m_questListCount = 0;
    TodoNaviList m_todoNavi;
};

// Installs the field map as the application's field scene (its maker).
void installFieldMap();
