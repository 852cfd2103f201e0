// The field scene as the application drives and reads it. The field sits
// above the application: the field map (game/field) derives from this class
// and installs its maker at start-up, and the application reaches the
// field's characters and scripts only through the operations here. The
// values the application and the save read and write directly (mode bytes,
// player ids, the stored entry position, the game-state values) are held
// here as plain values.
#pragma once

#include <cstdint>

#include "game/app/kx3_scene.h"

class BattleProcBase;
class FrameStateWriter;
class FieldChargeGauge;
class FieldHudRoot;
class KX3App;
class KX3Script;
class MapJump;
class MazeMaker;
class MsgLog;
class MinimapWork;
struct StatusData;

// A field character's placement and flag words as the application reads them.
struct FieldCharacterState {
    std::uint16_t id = 0xFFFF;
    float position[4] = {};
    float rotation[4] = {};
    std::uint32_t flags = 0;
    std::uint32_t flags2 = 0;
    // The id the character stands in for (-1 none): in battle a guest's
    // master quartz are its base character's.
    std::int32_t baseId = -1;
};

struct SoundSource;

class FieldScene : public KX3Scene {
public:
    FieldScene(std::int32_t sceneResult, KX3App* owner) : KX3Scene(sceneResult, owner) {}

    // ---- What the tick drives ----
    // update (the scene step) runs once per sub-step; then the UI scripts.
    virtual void updateUiScripts(float timeStep) = 0;
    // The per-frame step of the map's event control (its skip,
    // EventControl::updateSkip), at the end of each sub-step.
    virtual void updateEventControl(float frameTime) { (void)frameTime; }
    // The player's skip of the running event of the map's event table: the
    // event marked done, the event finalized, "FC_EventLast" run and the
    // event's "%s_END" started on the event thread. 1 when that started, 0
    // when it did not, -1 when the table has no row for the current event.
    virtual std::int32_t skipTableEvent() { return -1; }
    // The event the map's event control runs as skippable (a script thread
    // registered it), with its options: end at once without the menu, skip
    // behind a fade, confirm by the action button.
    struct ControlledEvent {
        bool running = false;
        bool immediate = false;
        bool faded = false;
        bool byConfirm = false;
    };
    virtual ControlledEvent getControlledEvent() const { return {}; }
    // The event control fast-forwards its event to its end.
    virtual void skipControlledEvent() {}
    // The event table has a row for the running event; its seen flag (the
    // row's end flag, 0 none).
    virtual bool hasRunningEventRow() const { return false; }
    virtual std::uint16_t getRunningEventSeenFlag() const { return 0; }
    // The skip menu's pause of the event: the field's script threads held
    // and its message and popup windows frozen; false undoes it.
    virtual void pauseForEventSkip(bool paused) { (void)paused; }
    // The script the field keeps for the endless dungeon's maps; null
    // where the field has none.
    virtual KX3Script* getDungeonScript() { return nullptr; }
    // The dungeon script's named function run at once for no character
    // (nothing when the script lacks it).
    virtual void runDungeonFunction(const char* name) { (void)name; }
    // The system script's named function run to its end for no character.
    virtual void runSystemFunction(const char* name) { (void)name; }
    // The first field thread reset and started on the named function of
    // the dungeon script (or the map's own script), acting for no one.
    virtual void startLiftEvent(const char* name, bool dungeonScript) {
        (void)name;
        (void)dungeonScript;
    }
    // The map's battle controller; null until the map makes it.
    BattleProcBase* getBattleProc() const { return m_battleProc; }
    void setBattleProc(BattleProcBase* battle) { m_battleProc = battle; }
    // lastTreasureItem: the item the last treasure box, pick-up or reward
    // named (9999 none; the texts insert it as 9998).
    std::uint16_t getLastTreasureItem() const { return m_lastTreasureItem; }
    void setLastTreasureItem(std::uint16_t item) { m_lastTreasureItem = item; }
    // The character the endless dungeon's character draw chose last (9999
    // none); a message's character insertion 9998 names it.
    std::uint16_t getLastDrawnCharacter() const { return m_lastDrawnCharacter; }
    void setLastDrawnCharacter(std::uint16_t id) { m_lastDrawnCharacter = id; }
    // The high-speed switch: read once per sub-step, its indicator advanced
    // once per frame (the field's switch object overrides both).
    virtual void updateHighSpeedToggle() {}
    virtual void advanceHighSpeedIndicator(float step) { m_highSpeedIndicatorTime += step; }
    float getHighSpeedIndicatorTime() const { return m_highSpeedIndicatorTime; }

    // The field map answers from its event thread as well; the set value
    // stands for an event script where no thread runs one.
    virtual bool isEventScriptRunning() const { return m_eventScriptRunning; }
    // The id of the script the event thread runs (2: the map's scene
    // script), 0 without one.
    virtual std::int32_t getEventThreadScriptId() const { return 0; }
    void setEventScriptRunning(bool running) { m_eventScriptRunning = running; }
    bool isVrMode() const { return m_vrMode; }
    // A battle is pending whose transition zooms the screen (kind 2).
    virtual bool isZoomTransitionPending() const { return false; }
    void setVrMode(bool on) { m_vrMode = on; }
    // Set by the application's fades: the field refreshes its picture
    // once on its next update and clears it.
    std::uint8_t m_frameRefreshRequest = 0;
    // Set while the field starts a battle; with the member counts of its
    // first three battle groups, a capture fade stages the transition.
    std::uint8_t m_battleTransitionRunning = 0;
    std::uint16_t m_battleGroupMembers[3] = {};
    // Flag bits of the open field menus (-1 asks for any); the field map
    // tests its own screens as well.
    virtual bool isMenuOpen(std::int32_t flags) const { return (m_openMenus & static_cast<std::uint32_t>(flags)) != 0; }
    void setOpenMenus(std::uint32_t flags) { m_openMenus = flags; }
    // A menu drives a script event (the lottery's draw, the reward menu's
    // presentation): what an open menu refuses is allowed again.
    virtual bool isMenuEventRunning() const { return false; }
    bool isBattleRunning() const { return m_battleRunning; }
    void setBattleRunning(bool running) { m_battleRunning = running; }
    // The HUD status menu's AP gauge; null until the HUD makes one.
    FieldChargeGauge* getChargeGauge() const { return m_chargeGauge; }
    // The HUD's root widget; null until the HUD makes one.
    virtual FieldHudRoot* getHudRoot() const { return nullptr; }
    void setChargeGauge(FieldChargeGauge* gauge) { m_chargeGauge = gauge; }

    // ---- Sound ----
    // The map's event control is busy: sounds and voices are not started.
    virtual bool isEventControlBusy() const { return false; }
    // The placement of a sound at the named field object (false: none such).
    virtual bool fillSoundPlacement(const char* objectName, SoundSource& placement) {
        (void)objectName;
        (void)placement;
        return false;
    }
    // A looping sound attached to the character, stopped when it goes away.
    virtual void addCharacterLoopSound(std::int32_t character, std::uint16_t seId) {
        (void)character;
        (void)seId;
    }
    // The character's mouth animation back to rest.
    virtual void resetCharacterMouth(std::int32_t character) { (void)character; }

    // ---- What the party chatter reads ----
    // The field's mode value: 0 and 30 stop the chatter and its window; 10,
    // 11 and 20-22 hold back restricted lines.
    virtual std::int32_t getChatterMode() const { return m_chatterMode; }
    // The event object's state (-1 without one): 2 lets the chatter run
    // under open menus and holds back restricted lines.
    virtual std::int32_t getEventObjectState() const { return m_eventObjectState; }
    // The ids of the talk object's list (0-2: kinds 24-26) into out; the count.
    virtual std::uint32_t getTalkObjectIds(std::uint32_t list, std::uint16_t* out, std::uint32_t capacity) const {
        (void)list;
        (void)out;
        (void)capacity;
        return 0;
    }
    // The hurt party members the kind-15 chatter picks among; the count.
    virtual std::uint32_t getHurtMembers(std::uint16_t* out, std::uint32_t capacity) const {
        (void)out;
        (void)capacity;
        return 0;
    }
    // The player rides a mount (the riding state is not 0).
    virtual bool isPlayerRiding() const { return false; }
    // The map's heading in degrees (the platform the player stands on, else
    // the map's own; 0 without either).
    virtual float getMapHeading() const { return 0.0f; }
    // The full map holds the field (map objects' animations, the riders)
    // while it is open and gives it back.
    virtual void holdFieldForFullMap(bool open) { (void)open; }
    std::int32_t m_chatterMode = 1;
    std::int32_t m_eventObjectState = -1;

    // ---- What the screen effect reads ----
    // The radial blur's centre in the view's -1..1 coordinates as the field
    // camera sees a world point (target 0xFE05) or a character (its id: the
    // offset taken along its node's axes, or turned by its facing without a
    // node); false, leaving (0, 0), without such a character.
    virtual bool findScreenEffectCentre(std::uint16_t targetId, const float point[3], const char* nodeName,
                                        float centre[2]) const {
        (void)targetId;
        (void)point;
        (void)nodeName;
        centre[0] = centre[1] = 0.0f;
        return false;
    }

    // ---- Map objects ----
    // The named map object made a treasure box with its opened flag (even;
    // the next flag is its found flag) and item; a scene without map
    // objects has none to make.
    virtual void setTreasureBox(const char* objectName, const char* boxName, std::uint16_t flagNumber,
                                std::int32_t item) {
        (void)objectName;
        (void)boxName;
        (void)flagNumber;
        (void)item;
    }
    // A map object as the floor loads of the endless dungeon read it: its
    // name, position and facing (radians).
    struct MapObjectPlace {
        const char* name = "";
        float position[3] = {};
        float angle = 0.0f;
    };
    virtual std::uint32_t getMapObjectCount() const { return 0; }
    // Map object n in the map's order; false past the end.
    virtual bool getMapObjectPlace(std::uint32_t n, MapObjectPlace& out) const {
        (void)n;
        (void)out;
        return false;
    }
    // The named map object shown (visible and solid) or hidden (neither,
    // its meshes hidden); nothing for a name the map lacks.
    virtual void showMapObject(const char* name, bool shown) {
        (void)name;
        (void)shown;
    }

    // The named map object's mesh shown or hidden, and flag bits of one of
    // its nodes set or cleared; nothing for a name the map lacks.
    virtual void setMapObjectMeshShown(const char* object, const char* mesh, bool shown) {
        (void)object;
        (void)mesh;
        (void)shown;
    }
    virtual void setMapObjectNodeFlag(const char* object, const char* node, std::uint8_t flags, bool on) {
        (void)object;
        (void)node;
        (void)flags;
        (void)on;
    }
    // Every map object of the name with an event flag gets it set.
    virtual void raiseMapObjectEventFlags(const char* name) { (void)name; }
    // Where the controlled character stands on the next map load made
    // without an entry name.
    virtual void setArrivalTransform(const float position[3], const float rotation[3]) {
        (void)position;
        (void)rotation;
    }

    // ---- The endless dungeon's floors at load ----
    // The look points, breakable objects, switches, bridges and crystals of
    // the floor the current map stands for (a hills map: its markers).
    virtual void placeFloorDevices(MazeMaker& maker, std::int32_t layer, std::int32_t floor) {
        (void)maker;
        (void)layer;
        (void)floor;
    }
    // The run's return point taken from the map's hills, start or wedge
    // object.
    virtual void setFloorReturnPoint(MazeMaker& maker) { (void)maker; }
    // The chip objects' colour animations and their floor, wall and
    // collision pieces.
    virtual void setupFloorChips(MazeMaker& maker, std::int32_t layer, std::int32_t floor) {
        (void)maker;
        (void)layer;
        (void)floor;
    }
    // The lighting a trap of the floor blends towards: the screen colour,
    // the main light, the field colour and the fog (colour, near, far).
    struct TrapLighting {
        float screen[4] = {1.0f, 1.0f, 1.0f, 1.0f};
        float light[4] = {1.0f, 1.0f, 1.0f, 1.0f};
        float field[4] = {1.0f, 1.0f, 1.0f, 1.0f};
        float fog[3] = {};
        float fogNear = 0.0f;
        float fogFar = 0.0f;
        bool hasLight = false;
    };
    // The map's own lighting (false: the scene has none).
    virtual bool getMapLighting(TrapLighting& out) const {
        (void)out;
        return false;
    }
    // The lit channels applied at once: bit 0 the screen colour (the
    // application's), 1 the main light, 2 the field colour, 3 the fog.
    virtual void applyTrapLighting(const TrapLighting& values, std::uint32_t channels) {
        (void)values;
        (void)channels;
    }
    // The tint of the monsters the trap colours (neither rare nor golden)
    // or of the map objects it colours (not the floor's devices).
    virtual void tintTrapMonsters(const float rgba[4]) { (void)rgba; }
    virtual void tintTrapObjects(const float rgba[4]) { (void)rgba; }
    // Every placed effect of exactly that name takes the colour at once.
    virtual void setPlacedEffectsColour(const char* name, const float rgba[4]) {
        (void)name;
        (void)rgba;
    }

    // ---- The endless dungeon's monster house ----
    // Every house monster but the kind's first leader shown around the
    // party (turned at random, faded in, an effect at each).
    virtual void revealHouseMonsters(std::uint8_t kind) { (void)kind; }
    // The house monsters hidden; with leaderOnly only the kind's first
    // leader.
    virtual void hideHouseMonsters(std::uint8_t kind, bool leaderOnly) {
        (void)kind;
        (void)leaderOnly;
    }
    // The scenario flag a character was made with (a monster's defeat), 0.
    virtual std::uint16_t getCharacterFlagNumber(std::uint16_t id) const {
        (void)id;
        return 0;
    }

    // ---- Characters ----
    virtual std::uint32_t getCharacterCount() const = 0;
    // Character n of the map's list, or the first with the id; false when
    // there is none.
    virtual bool getCharacterState(std::uint32_t n, FieldCharacterState& out) const = 0;
    virtual bool findCharacterState(std::uint16_t id, FieldCharacterState& out) const = 0;
    // The character with the id placed (four floats each, as its setters
    // take them), his model and body with him; false when the map has no
    // such character.
    virtual bool placeCharacter(std::uint16_t id, const float position[4], const float rotation[4]) = 0;
    // Removes the character with the id from the map's list (the first one).
    virtual void releaseCharacter(std::uint16_t id) = 0;
    // A field monster made of its status row: the model and name of the
    // row at the row's scale times sizeFactor, facing angle (radians), on
    // the ground unless it may not be, at home where it stands, its battle
    // entry {battleSet, monsterSet}, its animation script's
    // "InitFieldMonster" run. Null when the model cannot be made; the id
    // must be free.
    struct FieldMonsterRequest {
        std::uint16_t id = 0;
        const StatusData* row = nullptr;
        const char* monsterName = "";
        float position[3] = {};
        float angle = 0.0f;
        float sizeFactor = 1.0f;
        std::int32_t battleSet = 0;
        std::int32_t monsterSet = 0;
    };
    virtual const void* createFieldMonster(const FieldMonsterRequest& request) {
        (void)request;
        return nullptr;
    }
    // What a floor's placement adds to a monster it made: second-word flag
    // bits, its first behaviour value cleared (a strong monster does not
    // wander), the scenario flag of its defeat, and whether it stays
    // defeated (second word 0x80000002, object flags 0x60).
    struct FieldMonsterMarks {
        std::uint32_t flags2 = 0;
        bool stayHome = false;
        std::uint16_t defeatFlag = 0;
        bool defeated = false;
    };
    virtual void markFieldMonster(std::uint16_t id, const FieldMonsterMarks& marks) {
        (void)id;
        (void)marks;
    }
    // A figure of the raid's enemy group standing about the hub: the status
    // row's model far off the map at its scale, kind 2, its animation
    // script, the member's name, at rest and hidden. False when not made.
    virtual bool createStandingFigure(std::uint16_t id, const StatusData& row, const char* name) {
        (void)id;
        (void)row;
        (void)name;
        return false;
    }
    // The item the field's item pop-up shows next (9999 none): the last
    // reward or lottery item handed out.
    std::uint16_t getItemToShow() const { return m_itemToShow; }
    void setItemToShow(std::uint16_t item) { m_itemToShow = item; }
    // Set while the map is entered as part of loading a save.
    bool isEnteringFromSave() const { return m_enteringFromSave != 0; }
    void setEnteringFromSave(bool on) { m_enteringFromSave = on ? 1 : 0; }
    // Spawns a character for each of the first 32 party members the map lacks.
    virtual void refreshPartyObjects() = 0;
    // The player's position and rotation into the stored entry position.
    virtual void storePlayerPosition() = 0;
    void setPlayerChr(std::uint16_t id) { m_playerChrId = id; }
    std::uint16_t getPlayerChrId() const { return m_playerChrId; }
    // The one-person mode's player (-1 none).
    std::int16_t m_onePersonPlayer = -1;

    // ---- The field's parts of a save image ----
    // Saved character n (of getCharacterCount) into its record.
    virtual void writeSavedCharacter(std::uint32_t n, std::uint8_t* record) const = 0;
    // The image's saved characters spread over the map's characters, their
    // threads resumed on their scripts, and the minimap's small records.
    virtual void restoreSavedCharacters(const std::uint8_t* image) = 0;
    static constexpr std::uint32_t kSceneScriptVars = 64;
    virtual std::int32_t getSceneScriptVar(std::uint32_t n) const = 0;
    virtual void setSceneScriptVar(std::uint32_t n, std::int32_t value) = 0;
    // Null until made; a map without them saves and restores none.
    MinimapWork* getMinimapWork() const { return m_minimap; }
    virtual MsgLog* getMessageLog() const = 0;
    // The fast-travel object of the scene (null outside one): its chosen
    // destination, region, episode and group are game-state values.
    virtual MapJump* getMapJump() const { return nullptr; }
    // The message log's window holds the field as a field menu does
    // (popups closed, marks stopped) and gives it back; the interaction
    // target is forgotten.
    virtual void holdFieldForLog(bool hold) { (void)hold; }

    // Achievement 6 once more than 202 of the even story flags 5,120-6,062 are set.
    virtual void checkFlagAchievement() = 0;
    // The texts of a quest's list entries as the field shows them (the
    // quest's first step first); null when the field lists no such quest.
    virtual const char* findQuestListText(std::uint16_t questId) const = 0;
    // The text of the field HUD's to-do entry (0 = first), or none.
    virtual const char* getTodoNaviText(std::uint32_t index) const = 0;

    // ---- Windows, the save menu and the player's control ----
    // The message window and its six popup message windows; the windows
    // themselves come with the field, the resets are counted.
    static constexpr std::uint32_t kPopupMessageWindows = 6;
    void resetMessageWindows() { ++m_messageWindowResets; }
    std::uint32_t getMessageWindowResets() const { return m_messageWindowResets; }
    // The save menu of the field: whether it exists and is active.
    bool m_saveMenuExists = false;
    bool m_saveMenuActive = false;
    // The player back to standing with its control state reset.
    virtual void stopPlayerControl() { ++m_playerControlStops; }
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
    virtual void changeTimeType(std::int32_t type, std::int32_t, std::int32_t, std::int32_t) { m_timeType = type; }
    // ---- Replays ----
    // The field's part of a frame's recorded state, after the application's.
    virtual void writeFrameState(FrameStateWriter& writer) const { (void)writer; }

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

    // The mode byte (2: a mode in which menus and cancelling are kept from
    // the player) and the byte of the mode that follows it.
    std::uint8_t m_modeByte = 0;
    std::uint8_t m_followingModeByte = 0;

protected:
    MinimapWork* m_minimap = nullptr;

private:
    BattleProcBase* m_battleProc = nullptr;
    std::uint8_t m_enteringFromSave = 0;
    std::uint16_t m_itemToShow = 9999;
    std::uint16_t m_lastTreasureItem = 9999;
    std::uint16_t m_lastDrawnCharacter = 9999;
    bool m_eventScriptRunning = false;
    bool m_vrMode = false;
    bool m_battleRunning = false;
    FieldChargeGauge* m_chargeGauge = nullptr;
    std::uint32_t m_openMenus = 0;
    float m_highSpeedIndicatorTime = 0.0f;
    std::uint16_t m_playerChrId = 0xFFFF;
    StateValues m_stateValues;
    std::uint32_t m_messageWindowResets = 0;
    std::uint32_t m_playerControlStops = 0;
    std::uint32_t m_mapChangeNotices = 0;
    std::uint32_t m_cameraRefreshes = 0;
    std::uint32_t m_storedCameraApplies = 0;
    std::uint16_t m_stateWords[kStateWordCount] = {};
    std::int32_t m_timeType = 0;
};

// The field's maker, installed by the field at start-up; the application's
// scene kind 0 is made through it (none installed: no field scene).
using FieldSceneMaker = FieldScene* (*)(std::int32_t mode, KX3App* app);
void setFieldSceneMaker(FieldSceneMaker maker);
FieldSceneMaker getFieldSceneMaker();
