// The field map: the game's one scene. Every map, event, battle and menu runs
// inside it. It holds the map's records read from the map description, the
// colour sets and lights, the field's scripts and threads, the field tables
// and the heap members its scene set-up creates and its scene exit deletes.
// The application reaches it through its scene interface
// (game/app/field_scene.h), the script commands through script_world.h.
// Its frame is recorded by the scene recorder of field_render.cpp.
#pragma once

#include <cstdint>

#include "engine/core/array.h"
#include "engine/rendering/camera.h"
#include "engine/rendering/render_target_base.h"
#include "engine/scene/camera_perspective.h"
#include "engine/core/vector_math.h"
#include "framework/core/lerped_value.h"
#include "framework/core/list_bound.h"
#include "game/app/field_scene.h"
#include "framework/core/intrusive_list.h"
#include "game/camp/active_menu.h"
#include "game/camp/field_menus.h"
#include "game/camp/item_explain.h"
#include "game/camp/hud_screen_effects.h"
#include "game/field/mg_timer.h"
#include "game/camp/active_notice_log.h"
#include "game/battle/link/field_link_data.h"
#include "game/camp/todo_navi.h"
#include "game/draw/event_calendar.h"
#include "game/draw/window_family.h"
#include "game/field/battle_preloads.h"
#include "game/field/field_event_host.h"
#include "game/field/field_map_tables.h"
#include "game/script/event_control.h"
#include "game/field/field_environment.h"
#include "game/field/field_event_reset.h"
#include "game/field/field_character_records.h"
#include "game/field/field_heap_members.h"
#include "game/field/field_list_records.h"
#include "game/field/field_script_map_params.h"
#include "game/field/field_render_state.h"
#include "game/field/field_renderer_values.h"
#include "game/field/field_rewards.h"
#include "game/field/footstep_table.h"
#include "game/field/field_char_state.h"
#include "game/field/field_char_world.h"
#include "game/field/commu_event_scene.h"
#include "game/field/hit_shape.h"
#include "game/field/instance_groups.h"
#include "game/field/map_records.h"
#include "game/field/minimap_marker.h"
#include "game/field/field_talk_slots.h"
#include "game/field/blocking_volumes.h"
#include "game/field/field_guides.h"
#include "game/draw/face_window_set.h"
#include "game/draw/field_drawables/chara_clone_slots.h"
#include "game/draw/field_drawables/chara_render_slots.h"
#include "game/draw/field_drawables/monitor_mgr.h"
#include "game/draw/windows/free_wait_marker.h"
#include "game/field/phase_group.h"
#include "game/field/reflection_plane.h"
#include "game/field/pickup_flight.h"
#include "game/field/place_overrides.h"
#include "game/field/place_windows.h"
#include "game/tables/small_tables.h"
#include "game/field/field_ride_state.h"
#include "game/field/vehicle_slide_hit.h"
#include "game/field/player_control_state.h"
#include "game/objects/simple_particles.h"
#include "game/script/kx3_script.h"
#include "game/script/script_thread.h"

class AfterimageMgr;
class KX3App;
class CharWork;
class ObjectBase;
class ObjectWork;
class MsgLog;
class EventTable;
class EquipObject;
class FaceTable;
class MarkerTable;
class FieldModelWidgets;
class FieldScriptWorld;
class FieldCameraWorld;
class FieldEffectWorld;
class FieldObjectWorld;
class ObjectWorld;
class MinimapWork;
struct CollisionOwner;
class FAsset;
class EffectPlayWork;
class ScriptCharacter;
struct MapParam;
struct FieldAttackData;

class FieldEffectRecord;
struct OcclusionBox;
namespace CharaViewer {
class Viewer;
}
namespace Zizuz {
class PCluster;
namespace POccluderGeometry {
class POccluderGeometryObject;
}
}  // namespace Zizuz

class FieldMap : public FieldScene {
public:
    static constexpr std::uint32_t kFieldThreadCount = 10;
    static constexpr std::uint32_t kObjectListCount = 10;
    static constexpr std::uint32_t kMayaSceneCount = 8;
    static constexpr std::uint32_t kBreakObjectLimit = 48;
    static constexpr std::uint32_t kEncounterSetCount = 5;

    // The scene-script slots, in the order of the members.
    enum ScriptSlot : std::uint32_t {
        kMapScript,
        kFaceScript,
        kCommonScript,
        kSystem2Script,
        kSystem3Script,
        kSystem4Script,
        kBattleSystemScript,
        kBattleWindowScript,
        kInfinityScript,
        kBattleCommandScript,
        kSoundScript,
        kSound2Script,
        kTalkCommonScript,
        kScriptSlotCount
    };

    FieldMap(std::int32_t sceneResult, KX3App* app);
    ~FieldMap() override;

    // ---- The scene's five operations ----
    int initScene() override;
    int exitScene() override;
    int update(float dt) override;
    int render() override;
    bool isEventControlBusy() const override { return m_eventControl.isBusy(); }
    bool isZoomTransitionPending() const override { return m_pendingBattle != -1 && m_pendingBattleKind == 2; }
    bool isPlayerRiding() const override { return m_playerControl.m_ridingState != 0; }
    void updateUiScripts(float timeStep) override;
    // The start-up's and the title's steps, the talk target, the event
    // thread, the message windows and the battle's result (field_frame_state.cpp).
    void writeFrameState(FrameStateWriter& writer) const override;
    // The looping sound placed at a character follows it (its sound list).
    void addCharacterLoopSound(std::int32_t character, std::uint16_t seId) override;
    // The character's voice stopped: its talk's mouth closes.
    void resetCharacterMouth(std::int32_t character) override;

    // ---- The step's clocks ----
    // dt for menus, UI and battle; scaledTime (game speed x dt x slow
    // motion) for characters, objects and the map's timers; cameraTime (dt,
    // times each factor whose camera switch the application has set).
    struct FrameTimes {
        float dt;
        float scaledTime;
        float cameraTime;
    };
    FrameTimes deriveFrameTimes(float dt) const;
    // The renderer's wind as the step last derived it (xyz, power).
    const float* getWindVector() const { return m_windVector; }
    std::uint32_t getAutoSaveRequestCount() const { return m_autoSaveRequests; }

    // ---- Entry and leaving ----
    // Enters the next map the application names (0, or 9 when its
    // description cannot be loaded).
    int initField();
    // Leaves the map; releases it when the map changes or when forced.
    int exitField(bool forceRelease);
    int startPendingBattle();
    void resetEnvironment() { m_environment.reset(); }
    void applyMapLighting(bool withLightObject);
    // The active colour set's fog and lights into the renderer's scene
    // values (field_environment_renderer.cpp); fogOff clears the fog.
    void applyEnvironmentToRenderer(bool fogOff);
    // The neutral look of a menu over the map (on: the renderer's fog
    // cleared) or the map's own light, fog and colours again.
    void setMenuLook(bool on) {
        m_menuLook = on ? 1 : 0;
        applyEnvironmentToRenderer(on);
    }
    bool hasMenuLook() const { return m_menuLook != 0; }
    void clearCommandSlots();

    // ---- Map loading, reloading and release ----
    // 1 when read (or the map name is shorter than 3 characters), 0 when the
    // description cannot be opened or is malformed.
    std::uint8_t LoadMap();
    void reloadMapSettings();
    void ReleaseMap();
    // The map's effect objects go when the map is left (and with the field):
    // their files released (their effects stopped) and the records freed.
    void releaseEffectObjects();
    // Every effect object's file into its slot of the effect manager.
    void loadEffectObjectFiles();
    // The effect object of that name started; nothing for an unknown name.
    void startEffectObject(const char* name);

    // ---- Simple particles: 0 in field space, 1 in screen pixels ----
    SimpleParticleManager& getSimpleParticles(std::uint32_t which) {
        return which == 0 ? m_worldParticles : m_screenParticles;
    }
    // Both managers on the application's particle texture, 1000 each.
    void setUpSimpleParticles();
    // This frame's instance data of both, then their draws.
    void drawSimpleParticles();
    // Reads one description (the file, or the text when given) in the
    // building or the reapplying mode; false when it cannot be opened or is
    // malformed (what came before the fault stays).
    bool readDescription(const char* path, const char* text, std::uint32_t length, bool reapplying);
    bool addLightToGroup(std::uint16_t group, MapLight* light);
    // A map object appended to the map-object list (null without room).
    ObjectWork* createMapObject(const char* asset, const char* name, std::uint32_t flag, const float pos[3],
                                const float rot[3], const float scl[3]);
    // The time-of-day filter for a name (suffixes and the active node flags).
    bool isAssetVisibleAtTime(const char* name) const;
    // The active colour set follows the type (255 keeps the current one).
    void changeTimeType(std::int32_t type, std::int32_t refreshObjects, std::int32_t reloadAssets,
                        std::int32_t resetRenderer) override;

    static void onOpsElementStart(void* fieldMap, const char* element, const char** attributes);
    static void onOpsElementEnd(void* fieldMap, const char* element);
    static void onNearOpsElementStart(void* entryBox, const char* element, const char** attributes);

    // ---- What the field objects read ----
    // The far test's reach beyond an object's radius: the map's far clip.
    float getDrawRange() const;
    // Map objects above the sum of the shadow's vertical and upstair reach cast none.
    float getShadowHeightLimit() const;
    // The wind's direction at its power, the sway of objects that sway.
    Zizuz::Math::Vector3 getSwayVector() const;
    // A package loaded at once (the DLC folders for a selector other than
    // -1) and kept in the map's list; its hash, 0 when it did not load.
    std::uint32_t loadAsset(const char* name, std::int16_t dlcSelector);
    // By hash, or by the name's hash for 0; the hash.
    std::uint32_t unloadAsset(const char* name, std::uint32_t hash);
    std::uint32_t getLoadedAssetCount() const { return m_loadedAssets.count(); }
    // The asset loaded for the map and made the object's model: 0; 9 when
    // it does not load or holds no scene (the map's reference goes again);
    // 13 when the model cannot be made.
    int bindDaeToObject(ObjectBase& object, const char* assetName, std::uint32_t createFlags, std::int16_t dlcIndex);
    // A map object's model from its asset, set up as a placed object is;
    // nothing while scenario flag 773 is set or when it has its model.
    void loadMapObjectModel(ObjectWork* object);
    // The model given back (the object stays, and may load it again); a
    // package another loader loaded taken into the map's list.
    void releaseMapObjectModel(ObjectWork* object);
    bool recordLoadedAsset(std::uint32_t hash);
    // Null without an application.
    FieldObjectWorld* getObjectWorld() const { return m_objectWorld; }

    // ---- What the map holds ----
    FieldEnvironment& getEnvironment() { return m_environment; }
    const FieldEnvironment& getEnvironment() const { return m_environment; }
    const Zizuz::PArray<ObjectWork*>& getMapObjectList() const { return m_mapObjects; }
    const Zizuz::PArray<EntryBox*>& getEntryBoxes() const { return m_entryBoxes; }
    const Zizuz::PArray<LookPoint*>& getLookPoints() const { return m_lookPoints; }
    const Zizuz::PArray<OcclusionBox*>& getOcclusionBoxes() const { return m_occlusionBoxes; }
    const Zizuz::PArray<GroupBox*>& getGroupBoxes() const { return m_groupBoxes; }
    const Zizuz::PArray<SoundObject*>& getSoundObjects() const { return m_soundObjects; }
    const Zizuz::PArray<EffectObject*>& getEffectObjects() const { return m_effectObjects; }
    const Zizuz::PArray<LightGroup*>& getLightGroups() const { return m_lightGroups; }
    std::int32_t getDocumentVersion() const { return m_documentVersion; }
    const MapLight& getMainLight() const { return m_mainLight; }
    const MapLight* getLightPtr() const { return m_lightPtr; }
    const LerpedValue<Zizuz::Math::Vector4>& getLightColour() const { return m_lightColour; }

    KX3Script& getScript(ScriptSlot slot) { return m_scripts[slot < kScriptSlotCount ? slot : kMapScript]; }
    ScriptScnThread& getFieldThread(std::uint32_t n) { return m_fieldThreads[n < kFieldThreadCount ? n : 0]; }
    ScriptScnThread& getTransitionThread() { return m_transitionThread; }
    // The battle's window (0) and command (1) threads: a battle's frame steps them.
    ScriptScnThread& getBattleThread(std::uint32_t n) { return m_standaloneThreads[n < 2 ? n : 0]; }
    const EventTable* getEventTable() const { return m_eventTable; }
    const FaceTable* getFaceTable() const { return m_faceTable; }
    const MarkerTable* getMarkerTable() const { return m_markerTable; }
    // A marker table its caller keeps in place of the scene's own (made at
    // the scene's set-up); given back with null before the scene ends.
    void useMarkerTable(MarkerTable* table) { m_markerTable = table; }
    const FieldHeapMembers& getHeapMembers() const { return m_heap; }
    // The title's objects (game/title/screens) reach one another through the field.
    FieldHeapMembers& getHeapMembers() { return m_heap; }
    // The help or note menu's hand-over to the deck menu, one step a frame
    // (from the field's update after the menus').
    void stepDeckMenuHandOff(const FieldMenuBase* owner, DeckMenuHandOff& handOff);
    void updateHighSpeedToggle() override;
    void advanceHighSpeedIndicator(float step) override;

    // The camera every field frame is seen through.
    const Zizuz::PCamera& getCamera() const { return cameraMngr; }

    std::int32_t getMode() const { return m_sceneResult; }
    std::uint32_t getUpdateCount() const { return m_updates; }
    std::uint32_t getUiScriptUpdateCount() const { return m_uiScriptUpdates; }
    // The field's two chains of UI scripts, stepped in this order by the UI
    // step (each script links the next of its chain); null when empty.
    UIScript* m_uiScriptChain0 = nullptr;
    UIScript* m_uiScriptChain = nullptr;
    // Takes the script out of chain 1 (m_uiScriptChain) or chain 0 and
    // clears its own link; other chains, and a script not in the chain,
    // change nothing.
    void unlinkUiScript(UIScript* script, std::int32_t chain);
    // The field's own UI script, made by the scene's set-up at the end of
    // m_uiScriptChain and deleted (out of the chain first) by its exit; its
    // kind is the script's count of widget slots.
    static constexpr std::int32_t kFieldUiScriptKind = 5;
    void createFieldUiScript();
    void deleteFieldUiScript();
    UIScript* getFieldUiScript() const { return m_heap.fieldUiScript; }
    // The values an event's end puts back (field_event_reset.h).
    FieldEventResetValues& getEventResetValues() { return m_eventReset; }
    // The holder of 3D UI items the widget library makes with the field;
    // null until the library installs its maker.
    FieldModelWidgets* getModelWidgets() const { return m_modelWidgets; }
    bool isModelWidgetBusy() const;

    // ---- Field state ----
    std::uint16_t m_eventKind = 0xFFFF;
    float m_campCloseTimer = 0.0f;
    std::uint8_t m_titlePending = 0;
    std::uint8_t m_logoPending = 0;
    // Set by the title before a continue: the next map entry restores the save.
    std::uint8_t m_restoreFromSave = 0;
    std::uint8_t m_autoSaveRequest = 0;
    std::int32_t m_battleResult = -1;
    std::int32_t m_pendingBattle = -1;
    std::int32_t m_pendingBattleArgs = 0;
    std::int32_t m_mapChangeFade = 2;
    std::uint8_t m_returningFromBattle = 0;
    // Set while the battle's analysis screen covers the field.
    std::uint8_t m_targetInfoShown = 0;
    std::uint8_t m_autoLoadEntry = 0;
    std::uint8_t m_justEntered = 0;
    std::uint8_t m_worldPaused = 0;
    // 0 while a menu opened over the field is up (FieldMenuBase::beginMenu).
    std::uint8_t m_noMenuOpen = 1;
    std::uint8_t m_scriptSetByte = 0;
    std::uint8_t m_viewFlag = 0;
    std::uint8_t m_cameraJumped = 0;
    // The gimmick step's auto-save trigger; the map jump's is m_jumpPending.
    std::uint8_t m_autoSaveTrigger = 0;
    float m_clipDistance = 0.0f;
    float m_clipFadeNear = 0.1f;
    float m_clipFadeFar = 0.5f;
    float m_respawnDistance = 0.0f;
    std::uint16_t m_talkTargetId = 0xFFFF;
    std::uint16_t m_talkingChrId = 0xFFFF;
    std::uint16_t m_lookPointTarget = 0xFFFF;
    // No talk or look target: the next interaction update opens the prompt
    // of whatever is near again (screens call it as they close).
    void resetInteractionTarget() { m_talkTargetId = m_lookPointTarget = 0xFFFF; }
    // A map jump has been asked for (a fast-travel jump, the route screen's
    // switch): the next map's entry asks for an auto-save and clears it.
    std::uint8_t m_jumpPending = 0;
    // The volumes the characters' move probes take for walls; emptied with
    // the map.
    BlockingVolumes m_blockingVolumes;
    // The monster the next field attack takes first: the engaged monster
    // in the leader's reach, as the talk-target pick finds it.
    std::uint16_t m_lockedTargetId = 0xFFFF;
    // The talk-target pick (field_talk_target.cpp): the locked target, the
    // heads turned to the leader and the leader's to its candidate; the
    // leader's attachment entry when the candidate is attached to it.
    ObjectBase::Attachment* findTalkTarget(float dt);
    std::uint16_t m_runningEventId = 0;
    // The afterimage sets of the field's characters (null: none kept).
    AfterimageMgr* m_afterimageMgr = nullptr;
    // 0 on the plain field; a mini-game's stage writes 0xFFFF while it runs.
    std::uint16_t m_modeWord = 0;
    // The message backlog takes lines while this is set.
    std::uint8_t m_backlogEnabled = 1;
    // The talk scenes talk_begin fills and talk_end empties; a scripted
    // battle's fixed party.
    FieldTalkSlots m_talkSlots;
    // The face windows the balloons and face commands look up.
    FaceWindowSet m_faceWindows;
    // The guides the scripts give characters and the counter window they
    // open on a scenario work (the map's release empties both).
    FieldGuideList m_fieldGuides;
    FieldCounterWindow m_counterWindow;
    FixedBattleParty m_fixedBattleParty;
    std::int32_t m_commandSlots[4] = {-1, -1, -1, -1};
    struct BgmPair {
        std::uint16_t from = 1;
        std::uint16_t to = 1;
    };
    BgmPair m_bgmPairs[8];
    float m_returnPosition[3] = {};
    float m_returnTurn[3] = {};
    // The walk, run and dash speeds of the player controller.
    struct MoveTuning {
        float walk = 1.6f;
        float run = 8.0f;
        float dash = 12.0f;
        float walkRate = 1.0f;
        float runRate = 1.2f;
        float dashRate = 1.5f;
        float runThreshold = 0.7f;
        float ductWalk = 2.4f;
        float ductDash = 3.6f;
        float horseRun = 13.0f;
        float horseGallop = 19.0f;
        float bikeTop = 19.0f;
        std::uint8_t engineSound = 0;
    };
    MoveTuning m_moveTuning;
    // The entry's placement of the player (until characters come, the
    // field keeps it here).
    float m_entryPosition[3] = {};
    float m_entryNormal[3] = {0.0f, 1.0f, 0.0f};
    float m_entryFacing = 0.0f;
    float m_entryAngle = -1.0f;
    std::int32_t m_placeId = 0;
    // The team whose record an entry takes back (field_entry_team.cpp): the
    // team work 40 names, whether flag 840 asked for its record on its own
    // map, and whether the record applies (a team change or that request).
    struct TeamEntry {
        std::int32_t team = -1;
        std::uint8_t restore = 0;
        std::uint8_t applies = 0;
    };
    TeamEntry m_teamEntry;
    void readTeamEntry();
    // The record's script variables and first 256 scenario flags, once the
    // map script is loaded.
    void restoreTeamScene();
    // The record's characters where they stood, with their flag words.
    void restoreTeamCharacters();
    // Flag 840 goes once its record has been taken back.
    void endTeamEntry();
    // The encounter sets a battle is fought from; the first names its map.
    struct EncounterSet {
        // The battle set's header as it was copied (its bytes 42-43 zero).
        std::uint8_t header[92] = {};
        char map[17] = {};
        // The monsters drawn for the battle, in slot order.
        char monsters[8][16] = {};
        std::uint8_t monsterCount = 0;
    };
    EncounterSet m_encounterSets[kEncounterSetCount];

    // ---- Held in place with the field ----
    static constexpr std::uint32_t kPopupWindowCount = 6;
    static constexpr std::uint32_t kMenuCount = 4;
    static constexpr std::uint32_t kPopupCount = 256;
    MayaScene m_mayaScenes[kMayaSceneCount];
    ScreenFade m_screenFade;
    MsgWindow m_msgWindow;
    PopupMsgWindow m_popupWindows[kPopupWindowCount];
    ListMenu m_listMenus[kMenuCount];
    ButtonMenu m_buttonMenus[kMenuCount];
    PopupPool m_popups;
    Popup m_actionPopup;
    Popup m_buttonPopup;
    EventCalendar m_calendar;
    // The character monitors the scripts open.
    MonitorMgr m_monitors;
    // The page-wait marker the scripts place for texts drawn outside windows.
    FreeWaitMarker m_waitMarker;
    PlayerControlState m_playerControl;
    // Place ids the scripts give maps instead of the place table's.
    PlaceOverrides m_placeOverrides;
    // The scene kind and the party layout side (1 or 2) the speech bubbles
    // of party scenes are placed by.
    std::int16_t m_sceneKind = 0;
    std::int16_t m_partyLayoutSide = 1;
    // The button-mashing window in its slot (field_mash_window.cpp): made
    // unless there is one, and deleted.
    UIItem_RendaWindow* openMashWindow();
    void closeMashWindow();
    // The same under the HUD's names.
    UIItem_RendaWindow* createRendaWindow();
    void releaseRendaWindow();
    EventControl m_eventControl;
    FieldEventHost m_eventHost{*this};
    // The side of the partner the conversation camera took (1 or 2).
    std::uint8_t m_conversationSide = 0;
    // The event control's skip, once a sub-step.
    void updateEventControl(float frameTime) override { m_eventControl.updateSkip(frameTime); }
    // The four character render slots; the pictures borrow their targets
    // (declared first: the pictures give them back as they go).
    CharaRenderSlots m_renderSlots;
    // The nine picture slots of characters shown on the 2D screen; a
    // released clone's event assets are forgotten.
    CharaCloneSlots m_cloneSlots;
    CharaCloneSlots& getCharaCloneSlots() { return m_cloneSlots; }

    // ---- Characters ----
    // A new character of the map's list (owned by the field), or null when
    // memory is short.
    CharWork* addCharacter(std::uint16_t id);
    std::uint32_t getCharacterCount() const override { return m_objectLists[0].count(); }
    CharWork* getCharacter(std::uint32_t n) const;
    // Flags 1: the map's character list; the first character with the id.
    CharWork* findChara(std::uint16_t id, std::uint32_t flags = 1) const;
    // The player character: the character with the player id, or none.
    CharWork* getPlayerChara() const { return m_player != nullptr ? m_player : findChara(getPlayerChrId()); }
    bool getCharacterState(std::uint32_t n, FieldCharacterState& out) const override;
    bool findCharacterState(std::uint16_t id, FieldCharacterState& out) const override;
    bool findScreenEffectCentre(std::uint16_t targetId, const float point[3], const char* nodeName,
                                float centre[2]) const override;
    bool placeCharacter(std::uint16_t id, const float position[4], const float rotation[4]) override;
    void releaseCharacter(std::uint16_t id) override;
    // Unlinks the character from every list and pointer of the field and,
    // when it is one of the map's characters, deletes it.
    void releaseCharacter(CharWork* character);
    // The party's characters match the party list (32 ids at most).
    std::int32_t syncPartyCharacters(bool loadAttacks);
    void refreshPartyObjects() override;
    std::uint32_t getPartyRefreshCount() const { return m_partyRefreshes; }
    void checkPlayerOverlap(CharWork* character);
    // Releases the sub-character linked to the owner at the link slot (when
    // it is one of the map's characters) and removes the slot.
    void releaseLinkedChara(CharWork* owner, std::uint16_t linkSlot);
    // The field-attack motions: released for everyone off the front, loaded
    // (flags bit 0) for the front members unless state flag 3 is set.
    void releaseFieldAttackMotions();
    void loadFieldAttackMotions(std::uint32_t flags);
    // The front members' link positions spread apart, all but the fixed
    // member's (-1 none).
    void arrangeLinkPositions(std::int32_t fixedMember);
    // Enters the current map again where the player stands; the map-change
    // request's result.
    bool restartMapAtPlayer();
    FieldLinkData& getLinkData() { return m_linkData; }

    // ---- Field queries (field_queries.cpp, field_state_queries.cpp,
    // field_battle_sets.cpp): null, false or 0xFFFF when nothing matches ----
    // findChara's flags: the map's list, an open camp or shop menu's
    // figures (never falling back), aliased characters by their second id.
    static constexpr std::uint32_t kFindOnMap = 0x1;
    static constexpr std::uint32_t kFindInMenu = 0x2;
    static constexpr std::uint32_t kFindAlias = 0x4;
    CharWork* hasChara(const CharWork* character) const;
    const Zizuz::PArray<void*>& getCharaList() const { return m_objectLists[0]; }
    // The driver while riding when asked for the vehicle, else the leader.
    std::uint16_t getPlayerChrId(bool askVehicle) const;
    using FieldScene::getPlayerChrId;
    std::uint16_t getAltLeaderChrId() const { return m_altLeaderId; }
    void setAltLeaderChrId(std::uint16_t id) { m_altLeaderId = id; }
    // The one-person party's home on an Infinity map: who led it and where
    // it stood when the camp menu opened (id -1: none stored).
    struct InfinityHomeRecord {
        std::int16_t id = -1;
        float position[3] = {};
        float rotation[3] = {};
    };
    InfinityHomeRecord m_infinityHome;
    // 0xFFF8 asks whether any seat is taken.
    bool isRider(std::uint16_t id) const;
    // Direction 1 the previous front member, else the next; the leader when none.
    std::uint16_t getNextLeaderChrId(std::int32_t direction) const;
    // 0 neutral, 1 player advantage, 4 enemy advantage, 2 and 3 for kind-6 monsters.
    std::int32_t getEncounterKind(std::int32_t mode, const CharWork* monster, bool delayedStrike) const;
    std::int32_t checkPopupPlacement(const CharWork* chara) const;
    WantedMonsterRecord* findWantedMonster(const CharWork* monster) const;
    std::uint32_t getWantedMonsterCount() const { return m_objectLists[3].count(); }
    // The map objects given a look point of their own (object list 2).
    std::uint32_t getLookObjectCount() const { return m_objectLists[2].count(); }
    ObjectWork* getLookObject(std::uint32_t n) const {
        return n < m_objectLists[2].count() ? static_cast<ObjectWork*>(m_objectLists[2][n]) : nullptr;
    }
    // The map settings of the scene command set_map_param (its operands as read).
    void applyScriptMapParam(const MapParam& param);
    ScriptMapSettings& getScriptMapSettings() { return m_scriptMapSettings; }
    ProximityTriggerRecord* findProximityTrigger(const CharWork* character) const;
    ObjectWork* findMapObject(const char* name) const;
    // The map objects whose names match the wildcard pattern, a copy the
    // out array takes over; the last pattern's result is kept.
    Zizuz::PArray<ObjectWork*>& collectMapObjects(Zizuz::PArray<ObjectWork*>& out, const char* pattern);
    // Map objects were released or added: the next collect searches again.
    void forgetCollectedMapObjects();
    bool isTreasureObject(const void* object) const;
    FAsset* findAsset(const char* name) const;
    EntryBox* getEntryBox(std::uint32_t index) const;
    // 32 bytes with case; "DefaultEntry" falls back to the first box.
    EntryBox* findEntryBox(const char* name, std::uint32_t* indexOut = nullptr) const;
    LookPoint* getLookPoint(std::uint16_t index) const;
    LookPoint* findLookPoint(const char* name) const;
    LookPoint* findLookPointByChr(std::uint16_t id) const;
    EffectObject* findEffectObject(const char* name) const;
    RoutePoint* findNearestRoutePoint(float x, float z) const;
    void clearEntryBoxFlags(const char* name, std::uint16_t bits);
    // 0xFFFF for id -1 or no look points, the count when none has the id.
    std::uint32_t removeLookPointByChr(std::uint16_t id);
    // The battle set (the map script's function body of the id) and the
    // monster set of a battle set; each record lies whole inside the image.
    const std::uint8_t* getBattleSet(std::int32_t id, const std::uint8_t** end = nullptr) const;
    const std::uint8_t* findMonsterSet(std::int32_t battleSetId, std::int32_t monsterSetId,
                                       const std::uint8_t** levelEntry) const;
    // The window bound to the character; for 0xFFFF a free one (logged when none).
    PopupMsgWindow* getPopupWindow(std::uint16_t id);
    bool isEventThreadRunning() const { return m_fieldThreads[0].isRunning(); }
    const char* getEventFunctionName() const;
    std::int32_t getEventScriptKind() const;
    bool isTransitionRunning() const { return m_transitionThread.isRunning(); }
    bool isEventSlotUsed(std::uint32_t index) const;
    EventSlot* getEventSlot(std::uint32_t index) { return &m_eventSlots[index]; }
    bool testGameFlag28() const;
    // The screens the flags select (bits as the menus are numbered).
    bool isMenuOpen(std::int32_t flags) const override;
    bool isMenuEventRunning() const override;
    bool isWorldPaused() const;
    bool isCinemaEventRunning() const;
    bool isFreeField() const;
    bool isExtraScreenBusy() const;
    // The character viewer: made on first use and started; done when there
    // is none or it has finished; finishing deletes a finished one (true
    // then, and when there is none).
    void startCharaViewer();
    bool isCharaViewerDone() const;
    bool finishCharaViewer();
    bool endCharaViewer() { return finishCharaViewer(); }
    const CharaViewer::Viewer* getCharaViewer() const { return m_charaViewer; }
    // The character the viewer shows on the stage; null without a viewer.
    void setViewerChara(CharWork* chara) { m_viewerChara = chara; }
    CharWork* getViewerChara() const { return m_viewerChara; }
    // Scripts move characters only while no character viewer runs.
    bool allowsCharaMoves() const { return isCharaViewerDone(); }
    float getMinimapNorthAngle() const { return m_minimapNorthAngle; }
    float minimapNorthAt(const CharWork* player) const;
    float scaleFrameTime(float time) const;
    float scaleTime(float time, bool useSpeed) const;
    // Set flags among the even flags 5120-6062, of the notebook's 203.
    std::uint32_t countFlagsInRange() const;
    static std::uint32_t getFlagRangeTotal() { return 203; }
    std::uint32_t countFlagsInRange2() const;

    // ---- Geometry (field_hit_shapes.cpp, field_geometry.cpp) ----
    static bool hitShapesOverlap(const HitShape& a, const HitShape& b);
    // The axis-aligned bounds of a cylinder or capsule shape (the turned
    // extents with its rotation flag); -1 when they have no height, else 0
    // (field_geometry_routines.cpp).
    static std::int32_t getHitShapeBounds(const HitShape& shape, Zizuz::Math::Vector3& minimum,
                                          Zizuz::Math::Vector3& maximum);
    // The box's transform words: its placement times its inner offset and size.
    static void buildOcclusionBoxTransform(OcclusionBox& box);
    // The ray from the position raised by upper down to the position raised
    // by lower; the hit's height into the position's y.
    bool getGroundHeight(float position[3], float normal[3], CollisionOwner** hitObject, float upper, float lower) const;
    struct SweepResult {
        float position[3];
        float normal[3];
        float point[3];
        float fraction;
        CollisionOwner* owner;
    };
    bool sweepSphere(SweepResult* out, float radius, const float from[3], const float to[3], std::uint16_t mask,
                     std::uint32_t filter) const;
    void updatePlayerPush();
    // The tilt about X that a character looking at the point takes: a nod
    // of at most 5 degrees while a camp or shop menu shows it, else towards
    // the ground the look distance ahead (at most 15 degrees), none with a
    // wall in between or no ground found.
    Zizuz::Math::Matrix4 getLookTiltMatrix(const CharWork* character, const Zizuz::Math::Vector3& point) const;
    float m_lookTiltDistance = 2.0f;
    // The player within the object's reach distance and angle (degrees); a
    // test at 0 is skipped, so an object without either is always in reach.
    bool isInObjectReach(const ObjectWork* object) const;
    // "data/ops/<map>.ops"; the characters written, -1 when cut.
    static int getOpsPath(char* buffer, const char* mapName, std::uint32_t size);

    // ---- Small field operations (field_small_operations.cpp) ----
    // The message window starts closing; the popup windows and the list and
    // button menus are released at once when asked, else start closing, and
    // the application's system dialog closes the same way.
    void closeFieldWindows(bool atOnce);
    void hideMinimap();
    // A sound object's shape: a point (its first position), a line through
    // all its positions, or a box at its first position turned about Y with
    // its scale as half extents; with its volume and range.
    struct SoundShape {
        static constexpr std::int32_t kPoint = 0;
        static constexpr std::int32_t kLine = 1;
        static constexpr std::int32_t kBox = 2;
        std::int32_t kind = kPoint;
        Zizuz::Math::Vector3 point = Zizuz::Math::Vector3(0.0f, 0.0f, 0.0f);
        const SoundPoint* linePoints = nullptr;
        std::uint32_t linePointCount = 0;
        float boxYaw = 0.0f;
        Zizuz::Math::Vector3 boxHalfExtents = Zizuz::Math::Vector3(0.0f, 0.0f, 0.0f);
        float volume = 1.0f;
        float range = 0.0f;
    };
    // The first sound object of the name (any case); false when there is
    // none, it has no position or its type is none of the three.
    bool getSoundShape(SoundShape& out, const char* name) const;

    // ---- Free places around a character (field_free_spots.cpp) ----
    // Six places at distance around `around`, from the start angle (radians)
    // on in 60 degree steps, (0, 0, distance) turned by the angle, in the
    // frame of `around` when asked: the first that no wall blocks from
    // `around` (at heights 2 and 0.3), where `who` fits and that has ground.
    // With turn `who` takes the yaw of `around`, with place it goes there;
    // either way it then drops onto the ground from 2.5 above. False when
    // none of the six is free.
    bool findFreeSpotAround(CharWork* around, CharWork* who, float distance, float startAngle, bool place, bool turn,
                            bool aroundFrame);
    // With a player: the character around the player at its follow angle
    // (degrees) and distance, looking at the player.
    void placeFollower(CharWork* character, float angleDegrees, float distance);
    // With a player: the three seats' riders fade in around the player.
    void placeRidersAroundPlayer();

    // The controlled character, its mount, the riders of seats 0-2 and the
    // vehicle's rider slots (slot 0 the driver) with the vehicle's id.
    CharWork* m_player = nullptr;
    CharWork* m_playerMount = nullptr;
    CharWork* m_riders[3] = {};
    std::uint16_t m_riderSlots[4] = {0xFFFF, 0xFFFF, 0xFFFF, 0xFFFF};
    std::uint16_t m_vehicleId = 0xFFFF;

    // ---- Scripts, minimap and backlog ----
    KX3Script& getSceneScript() { return m_scripts[kMapScript]; }
    KX3Script* getDungeonScript() override { return &m_scripts[kInfinityScript]; }
    KX3Script& getSecondScript() { return m_scripts[kCommonScript]; }
    std::int32_t getSceneScriptVar(std::uint32_t n) const override { return m_scripts[kMapScript].getVar(n); }
    void setSceneScriptVar(std::uint32_t n, std::int32_t value) override { m_scripts[kMapScript].setVar(n, value); }
    MinimapWork* createMinimapWork();
    // The minimap work's models and views after a map load (not in battle),
    // its frame (update; with no battle the trail and the reveal) and the
    // field held while the full map is open (field_minimap.cpp).
    void loadMinimapModels();
    void setUpMinimapForMap();
    void stepMinimap(float dt, bool battle);
    void holdFieldForFullMap(bool open) override;
    MsgLog* getMessageLog() const override { return m_msgLog; }
    MapJump* getMapJump() const override { return m_heap.mapJump; }
    // Made with the scene (its set-up), deleted at its exit.
    MsgLog* createMessageLog();
    void holdFieldForLog(bool hold) override;
    // Loads "scripts/scena/dat/<map>.dat" into the map script slot (id 2).
    void loadMapScript();
    // "PreInit" in the map script, the endless dungeon's pre-init step,
    // then "FC_updateInfinity" in the Infinity script.
    void runPreInit();
    // "Init" in the map script, then the endless dungeon's init step (the
    // floor's monsters and boxes).
    void runInit();
    void runDungeonFunction(const char* name) override;
    void runSystemFunction(const char* name) override;
    void startLiftEvent(const char* name, bool dungeonScript) override;
    // The application's party state refreshed, "Reinit" in the map script
    // and the Infinity re-step: entry's second half, also after a battle's
    // change of map and when a mini-game gives the field back.
    void runReinit();
    // The field given back by a mini-game (a casino table's end).
    void reinitAfterMinigame() { runReinit(); }
    // The field's mini-game value; a casino table's set-up clears it.
    std::int32_t minigameValue = 0;
    // The dedicated threads' starters (restart, reset-move): "btlcom.dat"
    // on its thread for the character, "btlsys.dat" on the transition
    // thread, "btlwin.dat" on its thread, "infsys.dat" on the last field
    // thread; false when the function cannot be started.
    bool startBattleCommandFunction(const char* name, std::uint16_t chrId, bool runNow);
    bool startBattleSystemFunction(const char* name);
    // A function of the battle system script started on the event thread
    // (the battle's start and turn hooks): false when it cannot be.
    bool startBattleScript(const char* name);
    bool startBattleWindowFunction(const char* name);
    bool startInfinityFunction(const char* name);
    // The menu screens' hooks: a function of the map script on the menu
    // script thread, not waited for (the screen polls isMenuScriptRunning).
    // False when it cannot be started.
    bool startMenuScript(const char* name);
    bool isMenuScriptRunning() const { return m_menuScriptThread.isRunning(); }
    // The character's event function (its own script, else the map's) on
    // the event thread; a running instance of it continues.
    void startCharaEvent(CharWork* character, const char* name);
    void finishBattleCommandThread() { m_standaloneThreads[1].finish(); }
    // Either of the battle's command and window threads runs.
    bool isBattleThreadRunning() const {
        return m_standaloneThreads[0].isRunning() || m_standaloneThreads[1].isRunning();
    }
    // A function of the battle system script run to completion (none: nothing).
    void runBattleSystemHook(const char* name) { runHook(m_scripts[kBattleSystemScript], name); }
    // ---- The battle result's three threads (field_battle_result_scripts.cpp) ----
    // The battle-event, victory and result threads: a named function of the
    // battle system script, else of the map's script, started there (false
    // when neither has it); they run in the battle's frame and are polled.
    enum ResultThread : std::uint32_t { kBattleEventThread, kVictoryThread, kResultEventThread, kResultThreadCount };
    bool callVictoryScript(const char* name) { return startResultFunction(kVictoryThread, name); }
    bool callBattleEventScript(const char* name) { return startResultFunction(kBattleEventThread, name); }
    bool isVictoryScriptRunning() const { return m_resultThreads[kVictoryThread].isRunning(); }
    bool isBattleEventScriptRunning() const { return m_resultThreads[kBattleEventThread].isRunning(); }
    // What the three run is ended.
    void finishResultThreads();
    void finishVictoryScript() { m_resultThreads[kVictoryThread].finish(); }
    void updateResultThreads(float dt);
    // The message window, the six speech windows and the list menus closed.
    void closeMessageWindows();
    // The map's shared colour eased to the value (at once for time 0).
    void setGlobalColor(const Zizuz::Math::Vector4& colour, float time);
    // The scene colour (the map's shared colour) eased to the colour along
    // the curve kind (at once for time 0).
    void setSceneColor(const Zizuz::Math::Vector3& colour, float time, std::int32_t kind);

    // ---- The in-battle scene view (field_scene_view.cpp) ----
    // What a battle scene replaces of the map's look and gives back: the
    // time type, the active colour set (lighting, fog, colours), the near
    // and far clip, the depth-of-field range and ratio, the scene flag byte
    // and its companion byte, a float and a word of the view.
    struct SceneViewValues {
        std::int32_t timeType = 0;
        MapColorSet environment;
        float nearClip = 0.4f;
        float farClip = 1000.0f;
        float dofRange = 50.0f;
        float dofRatio = 1.0f;
        std::uint8_t sceneFlag = 0;
        std::uint8_t sceneByte = 0;
        float sceneFloat = 0.0f;
        std::uint32_t sceneWord = 0;
    };
    SceneViewValues getSceneViewValues() const;
    void setSceneViewValues(const SceneViewValues& values);
    // The current values into the backup slots, and back.
    void backUpSceneView() { m_sceneViewBackup = getSceneViewValues(); }
    void restoreSceneView() { setSceneViewValues(m_sceneViewBackup); }
    const SceneViewValues& getSceneViewBackup() const { return m_sceneViewBackup; }
    // The two foot-placement switches of the field's characters: the
    // ground rays of their leg and foot chains and the chains themselves.
    void setFootPlacement(bool on) { m_groundIkSwitch = m_footIkSwitch = on ? 1 : 0; }
    bool isGroundIkOn() const { return m_groundIkSwitch != 0; }
    bool isFootIkOn() const { return m_footIkSwitch != 0; }
    const LerpedValue<Zizuz::Math::Vector4>& getGlobalColor() const { return m_globalColor; }
    // The special item the endless dungeon handed out (9999 none).
    std::uint16_t m_specialItem = 9999;
    // The same, true when the function ran and left a non-zero result.
    bool runBattleHookReporting(const char* name) {
        KX3Script& script = m_scripts[kBattleSystemScript];
        if (!script.hasFunction(name)) {
            return false;
        }
        script.m_intResult = 0;
        return runScriptFunction(&script, name, 0xFFFF) && script.m_intResult != 0;
    }
    void finishTransitionThread() { m_transitionThread.finish(); }
    void finishBattleWindowThread() { m_standaloneThreads[0].finish(); }

    // ---- Event table execution (field_event_table.cpp) ----
    // Modes 0 select, 1 apply and execute, 2 end the event, 3 set its end
    // flag; true only when mode 2 started an "_END" function. Nothing while
    // a battle is pending.
    bool runEventTable(std::int32_t mode, std::uint16_t eventId);
    // Id 0 moves on to the running event's next event.
    void selectEvent(ScriptThread* thread, std::uint16_t eventId);
    // True when the event's map must be loaded first (it starts on arrival).
    bool startSelectedEvent(ScriptThread* thread);
    void setEventEndFlag(std::uint16_t eventId);
    void setEventLastFlag(std::uint16_t eventId);
    // field_event_skip.cpp
    std::int32_t skipTableEvent() override;
    ControlledEvent getControlledEvent() const override;
    void skipControlledEvent() override { m_eventControl.beginSkip(); }
    bool hasRunningEventRow() const override;
    // While the event thread (field thread 0) is active, paused or not.
    bool isEventScriptRunning() const override;
    std::int32_t getEventThreadScriptId() const override;
    std::uint16_t getRunningEventSeenFlag() const override;
    void pauseForEventSkip(bool paused) override;
    // 255 for type 255, the current type when unchanged, else 0.
    std::int32_t changeTimeOfDay(std::int32_t type, bool switchSkyObjects);
    bool isEventChainOnMap(std::uint16_t eventId) const;
    void setEntryBoxFlags(const char* name, std::uint32_t bits);
    const char* getRunningEventFunction() const { return m_runningEventFunction; }
    std::uint16_t m_runningEventCopy = 0;
    std::uint16_t m_eventSelectValue = 0;
    char m_runningEventFunction[64] = {};

    // ---- The save's characters (field_save.cpp) ----
    void writeSavedCharacter(std::uint32_t n, std::uint8_t* record) const override;
    void restoreSavedCharacters(const std::uint8_t* image) override;

    void checkFlagAchievement() override;

    // ---- Quests and the HUD's to-do list ----
    static constexpr std::uint32_t kQuestListCapacity = 16;
    bool addQuestListEntry(std::uint16_t questId, const char* text);
    const char* findQuestListText(std::uint16_t questId) const override;
    // The HUD's to-do entries (navigation ids), which the scripts refresh.
    UIItem_ActiveTodo& getActiveTodo() { return m_activeTodo; }
    const UIItem_ActiveTodo& getActiveTodo() const { return m_activeTodo; }
    // The text of entry index; null without one.
    const char* getTodoNaviText(std::uint32_t index) const override;

    void storePlayerPosition() override;

    // ---- Operations of the field's other parts, each in its part's file ----
    // Each records its name with the step recorder; until its part comes it
    // does what the field's own steps need of it and no more.
    // Instanced map objects, plants and point-light instances (field_instancing.cpp).
    int createInstanceBlocks();
    int createLightBlocks();
    void freeInstanceBlocks();
    void freeLightBlocks();
    // 0, 9 (cut or counts past the end), 10 (no file) or 13 (out of memory).
    std::int32_t loadPlantFile();
    void createPlantObjects();
    void releasePlants();
    // Encounters and the hand-over to battle (field_encounters.cpp).
    void createMonsterBank();
    void updateFieldCharacters(float scaledTime);
    void updateContacts(float scaledTime);
    // "BattleResult" in the battle script, then the change back to the
    // return map (to the title map on end code 13).
    void endBattle();
    void parkFieldCharacters();
    // The groups loaded ahead for a battle go when a map is left with no
    // battle pending, none running and no return from one under way.
    void releaseBattlePreloads();
    BattlePreloads& getBattlePreloads() { return m_battlePreloads; }
    void disableFlaggedMonsters();
    // Fills encounter set index from the battle set's monster set; the
    // battle id, or 0xFFFF (index 5 or more, no such set).
    std::uint16_t setBattle(std::uint32_t index, std::int32_t battleSetId, std::int32_t monsterSetId);
    void clearEncounterSets();
    // The player and a monster touched (either order): the monster is the
    // struck one unless the field's collision stands between them.
    bool registerStrike(CharWork* a, CharWork* b);
    void updateMonsterLinks(std::uint16_t monsterId);
    bool startFieldBattle(std::int32_t kind, CharWork* monster);
    void prepareBattle(std::int32_t battleSetId, std::int32_t monsterSetId, std::int32_t kind, std::uint16_t monsterId,
                       std::int32_t battleValue, bool strong, std::int32_t last);
    // The first free bank monster of the id, or of the name (more than 3 characters, any case).
    CharWork* findBankMonster(std::uint16_t id, const char* name) const;
    // The wanted monster within its contact radius starts a battle (kind 0).
    bool startWantedBattle(const CharWork& player);
    // Field entry on the return from a battle (field_battle_return.cpp): the
    // scene and the characters of the save image the battle's start built,
    // then the player where the battle found it and the monsters that
    // fought marked beaten.
    void beginBattleReturn();
    void restoreBattleReturnScene();
    // The leader the battle's start saved (after one-person play, the one
    // the party snapshot remembers), before the leader is set up.
    void takeBattleReturnLeader();
    // The controlled character's id in the save image (the field's own
    // without one).
    std::uint16_t getSavedControlledChrId() const;
    // One-person play's snapshot and flag 787 dropped once the party is back.
    void dropBattleReturnSnapshot();
    void finishBattleReturn();
    void settleBattleParticipants();
    // A wanted monster sent home: the player at its record's point.
    void placePlayerAtWantedRecord(const CharWork& monster);
    // The entry's camera turn: a team record's saved angle, the player's
    // turn at a wanted monster's point, the angle a load or a battle's
    // start saved, the entry box's, or behind the player (field_entry_camera.cpp).
    void turnCameraOnEntry();
    // Put back at a wanted monster's point, the player's spot is cleared of
    // the horses and bikes standing on it.
    void clearBattleReturnSpot();
    std::uint8_t m_placedAtWantedRecord = 0;
    // The marker effect on the engaged monster while riding (field_encounter_effects.cpp).
    void updateEngageMarker();
    // The chain effects between the linked monsters, nearest first.
    void updateChainEffects(const std::uint16_t* ids, std::uint32_t count);
    std::uint16_t m_linkedMonsters[3] = {0xFFFF, 0xFFFF, 0xFFFF};
    std::uint16_t m_engagedMonster = 0xFFFF;
    std::uint8_t m_multiSetBattle = 0;
    std::int32_t m_pendingBattleKind = 0;
    Zizuz::Math::Vector3 m_approachDirection = Zizuz::Math::Vector3(0.0f, 0.0f, 0.0f);
    Zizuz::Math::Vector3 m_enemyPlacement = Zizuz::Math::Vector3(0.0f, 0.0f, 0.0f);
    float m_enemyFacing = 0.0f;
    // The struck monster's size (its model's scale), which the battle's
    // first monster of the first wave takes; -1 for none.
    float m_enemySize = -1.0f;
    char m_returnMapName[8] = {};
    // Map gimmicks, traps and special monsters (field_gimmicks.cpp).
    void updateGimmicks();
    void updateDoors(bool entering);
    // Time of day, fog and camera presets (field_time_of_day.cpp).
    void refreshTimeOfDayObjects();
    // Time 0 jumps at once; with the fog disabled all three become 0.
    // equalInverse: the range's inverse when far equals near.
    void setFogTargets(const float range[2], const float heightFog[4], const float colour[3], float time,
                       float equalInverse = 0.0f);
    void setMapObjectColor(const Zizuz::Math::Vector4& colour, float time, std::int32_t easing);
    void applyMapColorScale(const Zizuz::Math::Vector4& colour);
    // The colour of every map effect's play work and of the event slots
    // 82-92, 101 and 102, set at once.
    void setMapEffectColor(const Zizuz::Math::Vector4& colour);
    // The preloaded effect of map slot 64-183 played as the script effect,
    // which follows the camera's target; other indices do nothing.
    void playScriptEffect(std::int32_t index);
    void stopScriptEffect();
    void setSunVisible(bool visible);
    // The sun step of the render passes: the "sun" effect object fades by
    // how much of the depth around it lies behind it and by its angle off
    // the view; and the depth snapshot it reads one snapshot later.
    void updateSunVisibility();
    int renderSunDepthSnapshot(Zizuz::PRendering::PRenderTarget* target);
    float getSunVisibility() const { return m_sunVisibility; }
    bool isSunVisible() const { return m_sunVisible != 0; }
    static CameraParam getDuctCameraPreset();
    static CameraParam getRidingCameraPreset(bool bike);
    // The given parameters, else the duct's preset, else the map's camera.
    void resetCamera(const CameraParam* parameters = nullptr);
    void applyRidingCamera();
    // False when an equal point is listed; a z of 1000 marks the point.
    bool addUniquePoint(float x, float y, float z);
    const Zizuz::PArray<Zizuz::Math::Vector4>& getUniquePoints() const { return m_uniquePoints; }
    static void setLightDirection(MapLight& light, float direction[3]);
    LerpedValue<Zizuz::Math::Vector3> m_fogRange;
    LerpedValue<Zizuz::Math::Vector4> m_heightFog;
    LerpedValue<Zizuz::Math::Vector3> m_fogColour;
    LerpedValue<Zizuz::Math::Vector4> m_mapObjectColour;
    std::uint8_t m_fogDisabled = 0;
    float m_fogRate = 0.0f;
    std::uint8_t m_noOwnLight = 0;
    float m_ownLightIntensity[3] = {1.0f, 1.0f, 1.0f};
    std::uint8_t m_sunVisible = 0;
    Zizuz::PArray<Zizuz::Math::Vector4> m_uniquePoints;
    // The scene scripts' registry, light and fog commands
    // (field_script_registry.cpp). A fall-return point (radians; 1000 keeps
    // the player's facing) unless an equal one is listed.
    bool addFallReturnPoint(float x, float z, float angle);
    void clearFallReturnPoints();
    // The bits ORed in or cleared in every group box of the name (any case).
    void changeGroupBoxFlags(const char* name, std::uint16_t bits, bool set);
    // The active colour set's fog over the time.
    void restoreMapFog(float time);
    // Kinds 4 (ambient), 6 (light colour), 7 (light direction) and 8 (the
    // default light's angles); a, b, c all below 0: the map's own values.
    void changeMapLight(std::uint16_t kind, const float value[3], std::int16_t ms);
    // Mode 6 the character light's angles, mode 7 the current colour set's;
    // out: the direction characters are lit from. False for other modes.
    bool changeCharaLight(std::uint8_t mode, const float angles[3], float out[3]);
    // The colour-filter marks of an object: 0 sets 0x20000, 1 clears 0x10000
    // and 0x20000, 2 sets 0x10000.
    static void markColorFilter(ObjectBase& object, std::uint8_t action);
    // The light object's colour eased by map_light kind 6.
    LerpedValue<Zizuz::Math::Vector4> m_lightObjectColour;
    // The map update step and clipping (field_map_update.cpp, field_clipping.cpp).
    void updateMap(float scaledTime);
    static constexpr std::uint32_t kClipListSize = 4096;
    void updateClipping();
    // A screen that covers the field is open: the world stands still.
    bool isFieldScreenOpen() const;
    // Handed to the objects with their clipping decisions.
    std::int32_t m_clipFadeSetting = 0;
    // The characters in their update order (free ones first); reused.
    void rebuildCharacterOrder();
    Zizuz::PArray<CharWork*> m_characterOrder;
    // The marks over interactive map objects (field_mark_effects.cpp).
    void updateMarkEffects();
    // The lighting and fog the renderer takes (field_renderer_environment.cpp):
    // the eased values of a map step, the main light's rows, the vectors the
    // passes read and the four environment values (a negative value: the
    // bloom threshold).
    void writeEasedFog();
    void writeFogHeight(const Zizuz::Math::Vector4& heightFog);
    void writeCharacterLightColour();
    void rebuildMainLightMatrix();
    void storeRenderVectors();
    void setRendererEnvironmentValues(float value);
    float getReferenceHeight() const;
    void publishRendererValues();
    const FieldRendererValues& getRendererValues() const { return m_rendererValues; }
    FieldRendererValues m_rendererValues;
    // Free-roam step, camera step, map time (field_roam_step.cpp).
    void storePreviousPositions();
    void updateFreeRoam(float scaledTime);
    void updateMayaScenes(float scaledTime);
    // Releases the animated scenes: all eight when the map goes, the event
    // scenes' player 0 when an event ends.
    void stopMayaScenes(bool all);
    // 1 after a step, 0 with no time or while a screen holds the camera;
    // a move of the eye or target by more than a unit marks a camera jump.
    float updateCamera(float cameraTime);
    void updateMapTime(float scaledTime);
    // Seconds the map has run, and the time the renderer takes (wrapped).
    double getMapTime() const { return m_mapTime; }
    float getRendererTime() const;
    double m_mapTime = 0.0;
    // Map background music (field_map_bgm.cpp): 1 defers to the next
    // setting, 0 none, 2 a stop with a second's fade.
    void playMapBgm(std::int32_t force);
    void replayMapBgm() { playMapBgm(0); }
    std::uint16_t chooseMapBgm() const;
    // {1, 1} frees all eight pairs; a ninth pair is ignored.
    void setBgmReplacement(std::uint16_t from, std::uint16_t to);
    void setMapBgm(std::uint16_t id) { m_mapBgmId = id; }
    void setMapBgmParams(std::uint16_t defaultId, float volume, float fadeIn, float fadeOut, std::uint16_t stream);
    // What each field entry sets before the map's script may change it.
    void resetMapBgmSettings();
    std::uint16_t m_mapBgmId = 1;
    std::uint16_t m_mapBgmStream = 0;
    std::uint16_t m_mapBgmDefault = 1;
    std::uint16_t m_lastBgmStream = 0;
    float m_mapBgmFadeIn = 0.5f;
    float m_mapBgmFadeOut = 1.0f;
    float m_mapBgmVolume = 1.0f;
    // Minimap markers (field_minimap_markers.cpp).
    MinimapMarker* addMinimapMarker(std::int32_t placement, std::uint16_t markerId, std::uint16_t iconKind,
                                    std::uint16_t showFlag, std::uint16_t hideFlag1, std::uint16_t hideFlag2,
                                    std::uint16_t charaId, const Zizuz::Math::Vector3& point, const char* name);
    void addMarkersFromTable();
    MinimapMarker* findMarker(std::uint16_t charaId, std::uint16_t iconKind) const;
    MinimapMarker* findLookPointMarker(const LookPoint* look) const;
    void collectCharaMarkerIcons(std::uint16_t charaId, Zizuz::PArray<std::uint16_t>& out) const;
    void removeMarkers(std::int32_t placement, std::uint16_t charaId);
    MinimapMarker* getMarker(std::uint32_t n) const;
    std::uint32_t getMarkerCount() const { return m_objectLists[5].count(); }
    void clearMarkers();
    void refreshMinimapMarkers();
    // Field screens, HUD, monitors and popup drawables (field_screens.cpp).
    void releasePopupDrawables();
    int drawCharacterPasses(CharWork* character, std::size_t firstPass);
    void updateMonitors();
    void releaseMonitors();
    // Player control on foot (field_player_control.cpp).
    void updatePlayerControl(float scaledTime);
    // The player, or the vehicle while riding.
    CharWork* getControlledChara() const;
    bool readDashInput(bool useGameAction, bool allowToggle);
    void clearDashToggle() { m_dashToggle = 0; }
    // Back to standing (or walking) with the control state reset.
    void stopPlayerMotion(bool walk);
    void stopPlayerControl() override {
        FieldScene::stopPlayerControl();
        stopPlayerMotion(false);
    }
    void savePlayerPlacement();
    void restorePlayerPlacement(std::int32_t mode);
    // The step toward `to`, slid along what is in the way; pushable
    // characters run into are pushed.
    Zizuz::Math::Vector3 slidePlayerStep(CharWork& c, const Zizuz::Math::Vector3& from, const Zizuz::Math::Vector3& to,
                                         const Zizuz::Math::Vector3& direction, float stepLength, float dt);
    // Look-point actions and climbing (field_look_point_actions.cpp): the
    // functions start on the event thread and run from its next update.
    bool startEventFunction(KX3Script* script, const char* name);
    bool startLookPointFunction(const LookPoint& point, const char* shared, bool ownFirst);
    // The action input (1000, or 1001 as the second action) on a look point.
    bool runLookPointAction(const LookPoint& point, bool secondAction);
    // 2 or 3 climbs up or down; 5 ends the climb.
    void setClimbState(std::int32_t kind);
    void updateClimb(float dt);
    std::uint8_t m_climbLookPoint = 255;
    // Ends the climb, the field view on again outside duct mode.
    void endClimbForView();
    // The map object of the climb's look point at full colour, no longer faded.
    void restoreLookPointObject();
    // The system setting: the dash input toggles instead of being held.
    std::uint8_t m_dashToggleSetting = 0;
    std::uint8_t m_dashToggle = 0;
    std::uint8_t m_skipPlayerFrame = 0;
    // The cancel cool-down: field cancel input is ignored while this is
    // positive (seconds); a screen that closes on cancel sets it so the press
    // does not act twice.
    float m_menuCloseDelay = 0.0f;
    Zizuz::Math::Vector3 m_savedPlacement[2] = {Zizuz::Math::Vector3(0.0f, 0.0f, 0.0f),
                                                Zizuz::Math::Vector3(0.0f, 0.0f, 0.0f)};
    // The monsters of the starting battle; the first slot the last one struck.
    std::uint16_t m_battleParticipants[3] = {0xFFFF, 0xFFFF, 0xFFFF};
    // Field attacks and effect hit checks (field_attacks.cpp, field_effect_hits.cpp).
    // The monster whose battle starts once the timer has run out (id -1 none).
    struct DelayedStrike {
        std::uint16_t id = 0xFFFF;
        float timer = 0.0f;
    };
    DelayedStrike m_delayedStrike;
    // The monster or breakable object picked when the attack started.
    ObjectBase* m_attackTarget = nullptr;
    // A ray between the two (at their positions lifted 0.5 unless points are
    // given), both ignored; true when nothing is hit. Accepting flagged also
    // passes objects with collision flag 8 and without 0x200.
    bool isLineClear(ObjectBase* a, ObjectBase* b, std::uint16_t mask, const Zizuz::Math::Vector3* pointA,
                     const Zizuz::Math::Vector3* pointB, bool acceptFlagged);
    // True when a ray between the points hits nothing; the hit point into out.
    bool isSegmentClear(const Zizuz::Math::Vector3& from, const Zizuz::Math::Vector3& to, std::uint16_t mask,
                        Zizuz::Math::Vector3* hitOut);
    // The camera's side offset: at least 0.4 while attacking, then its default.
    void raiseCameraSideOffset();
    void restoreCameraSideOffset();
    // The scripted partner (3020-3023 through the script's characters) strikes
    // beside the player; false without that character.
    bool startPartnerAssault(ScriptCharacter* script, std::uint16_t id);
    struct EffectHitResult {
        // 2 a character, 3 a map object, 1 the world.
        std::int32_t kind = 0;
        ObjectBase* object = nullptr;
        Zizuz::Math::Vector3 point = Zizuz::Math::Vector3(0.0f, 0.0f, 0.0f);
    };
    bool effectHitCharacters(EffectPlayWork* effect, ObjectBase* attacker, std::uint64_t value, EffectHitResult& out);
    bool effectHitMapObjects(EffectPlayWork* effect, ObjectBase* attacker, std::uint64_t value, EffectHitResult& out);
    bool effectHitWorld(EffectPlayWork* effect, ObjectBase* attacker, std::uint64_t value, EffectHitResult& out);
    // One frame of an effect's hit sphere against monsters, objects, the
    // player (traps) and walls.
    void applyEffectHit(EffectPlayWork* effect, ObjectBase* owner, std::uint64_t value);
    // A normal or assault hit of the player on a monster.
    void applyAttackHit(EffectPlayWork* effect, CharWork* player, CharWork* monster, const FieldAttackData* data,
                        const std::uint8_t* weapon);
    static Zizuz::Math::Vector3 getMapObjectCenter(const ObjectWork& object);
    // Kinds bit 0 the Shardel, bit 1 the item drops.
    void giveFieldAttackRewards(CharWork* attacker, CharWork* monster, std::uint32_t kinds);
    // The characters' and objects' hit delays run down.
    void updateHitDelays(float dt);
    // The field attacks' part of the player step: the action input's request
    // starts or chains an attack.
    void updateFieldAttackInput();
    // Mounting and riding (field_mounting.cpp, field_riding.cpp).
    // Completes a requested mount or dismount, or with reseat seats the
    // riders again; the riding state it found when there was nothing to do.
    std::int32_t mountVehicle(bool reseat, bool replaceRiders);
    void dismountVehicle(bool stayInPlace);
    void clearRideState();
    void createVehicleCharas();
    // Mode 100 silences.
    void updateBikeEngineSound(float dt, std::int32_t mode);
    void stopBikeEngineSound();
    // False when checking room finds none.
    bool requestMount(std::uint16_t vehicleId, bool checkRoom, bool noFade);
    bool findMountSpace(float out[3]);
    void selectRiders(bool bike);
    // False when no place to step off was found (unless forced).
    bool requestDismount(bool force);
    bool findDismountPlace(bool place);
    void releaseRiderPoses();
    void restoreRideOnInit(bool keepVehiclePlace);
    CharWork* getVehicleChara() const;
    // The t_horse row's type byte of an id: -1 none, 0 horse, 1 and above bikes.
    std::int32_t getVehicleType(std::uint16_t id) const;
    // Whether the point lies in one of the map's enabled no-stop areas.
    bool isInNoStopArea(const Zizuz::Math::Vector3& point) const;
    bool addNoStopArea(const NoStopArea& area);
    void setRiderRunAnimations();
    void setRiderWaitAnimations();
    void settleVehicle();
    void setBikeEngineSoundParam(float value);
    // The riders' sound (the engine loop) down while a talk runs, back to 1
    // at its end.
    void setRiderSoundVolume(float volume) {
        m_riderSoundVolume = volume;
        setBikeEngineSoundParam(volume);
    }
    float m_riderSoundVolume = 1.0f;
    // Effect 1024 on the character with the full-screen effect; dimmed
    // tints it to alpha 0.75; stop removes both at once.
    void setSpotlight(CharWork* character, bool on, bool create, bool dimmed, bool stop);
    FieldRideState m_ride;
    // The sweep hit ground only walkers may take: the ride goes back to the
    // nearest route point (once per cooldown); false when it stays.
    bool tryRespawnRide(CharWork& vehicle, const VehicleSlideHit& hit);
    // From the spotlit character's centre to its position, steered after the
    // player's steps each map step; the switch setSpotlight leaves.
    Zizuz::Math::Vector3 m_spotlightDirection = Zizuz::Math::Vector3(0.0f, 0.0f, 0.0f);
    std::uint8_t m_spotlightOn = 0;
    void updateSpotlight(float dt);
    // Event riding (field_event_riding.cpp): characters seated on vehicles
    // that events placed. The configured vehicles are those of the ride
    // configurations that stand on the map and are rideable.
    void attachRiderToHorseAuto(bool bike, bool storeBack);
    // Flags 1 the driver's rear-seat value, 2 a driver with a second rider,
    // 4 a driver 17 or 31; false when either is not rideable.
    bool attachRiderToVehicle(CharWork* rider, CharWork* vehicle, std::int32_t slot, std::uint32_t flags);
    void detachRiderFromVehicle(CharWork* rider);
    void detachAllRiders();
    // The configuration and seat a rider of the flags may take; false: none.
    bool findEmptyRiderSlot(std::uint32_t riderFlags, const std::int16_t (*configs)[4], bool bike,
                            std::int32_t* config, std::int32_t* seat) const;
    CharWork* getConfiguredVehicle(std::int32_t config, bool bike) const;
    CharWork* findRiderInSlot(std::int32_t config, std::int32_t slot, bool bike) const;
    CharWork* findVehicleOfLeader(bool bike) const;
    CharWork* findVehicleWithoutLeader(std::int32_t n, bool bike) const;
    // Kind 0 wait, 1 walk, 2 run, 3 dash, 4 back.
    void playRiderMotion(CharWork* vehicle, std::int32_t kind, float blend);
    // The player, the party and the riders back to idle
    // (field_player_reset.cpp); the party but the driver or leader parked.
    void resetPlayer(bool keepMountHidden, bool clearHidden);
    void parkPartyMembers();
    // Every entry's end: the party but the leader parked, the one-person
    // party's first member leading, the player idle on the ground.
    void settlePartyOnEntry();
    // Every character after the entry: a wanderer decides again from where
    // it now stands; the models come to their characters' places.
    void settleCharactersOnEntry();
    CharWork* emptyRiderSeat(std::int32_t seat, bool unseat, std::uint8_t keep);
    // Empties a rider seat (0-2): the rider stands on its own again and is
    // released (field_followers.cpp).
    void releaseRider(std::int32_t seat);
    // Empties a rider seat keeping its character: keep bit 0 makes it a
    // party member (kind 1) standing (action 0), marked parked (0x20).
    void unseatRider(std::int32_t seat, std::uint8_t keep);
    // The system script's hooks "FC_ReleaseFollower", then "FC_CreateFollower".
    void rebuildFollowers();
    // "FC_ReleaseFollower" alone, before the party is emptied.
    void releaseFollowers();
    // The party's leader becomes the player when it has a character.
    void takeLeaderAsPlayer();
    // A party member back at its follow place around the player.
    void placeAtFormation(std::uint16_t id);
    // The party's health (field_party_health.cpp): the members at or below a
    // fifth of their HP when one of them lives, else the weakest living one
    // (also when the front's average is below 0.4); the count written.
    std::uint32_t collectLowHealthMembers(std::uint16_t* list, std::uint32_t capacity) const;
    // The kind-15 chatter's speakers are these members.
    std::uint32_t getHurtMembers(std::uint16_t* out, std::uint32_t capacity) const override {
        return collectLowHealthMembers(out, capacity);
    }
    // The low-health voice's candidate: alive while someone is low.
    bool lowHpVoiceFilter(const std::uint16_t* chrId) const;
    // The screen as a field entry leaves it: fade channels 1-4 cleared, the
    // HUD's first screen effect stopped, channel 0 faded in (or an effect of
    // scenario flags 802/803 played with it), the masked actions and the
    // letterbox bars gone.
    void resetScreenOnEntry();
    // The hurt party members' chatter (kind 15), once the field is ready.
    void queueEntryChatter();
    // Out of the duct mode (state flag bit 28): back at the look point with
    // the walking speed, camera and minimap of the open field.
    void leaveBit28Mode();
    // The preview characters of the open camp menu, else the shop menu's.
    const Zizuz::PArray<CharWork*>* getMenuPreviewSet() const;
    Zizuz::PArray<CharWork*>* getMenuPreviewSet() {
        return const_cast<Zizuz::PArray<CharWork*>*>(static_cast<const FieldMap*>(this)->getMenuPreviewSet());
    }
    // Map effect objects and phase groups (field_map_effects.cpp).
    void startMapEffects();
    // Those named (all for null), without case; keepFlagged spares flag bit 1.
    void stopMapEffects(const char* name = nullptr, bool keepFlagged = false);
    static bool effectObjectStops(const EffectObject& object, const char* name, bool keepFlagged);
    PhaseGroup* findPhaseGroup(const char* name) const;
    bool addPhaseMember(const char* name, ObjectBase* object, float a, float b);
    void removePhaseMember(const char* name, const ObjectBase* object);
    // False without the group, for an object that is not a member, or for a null object.
    bool nextPhase(const char* name, const ObjectBase* object, float& out);
    std::uint32_t getPhaseGroupCount() const { return m_phaseGroups.groups.count(); }
    void clearPhaseGroups();
    void hideChara(CharWork* character);
    void resetCharaFaces();
    PhaseGroupList m_phaseGroups;
    // The Infinity mode's step at entry's hooks.
    void runInfinityStep();

    // ---- Field frame rendering (field_render*.cpp) ----
    using RenderTarget = Zizuz::PRendering::PRenderTarget;
    // The flat frame: the scene, the 2D layers, gamma to the back buffer.
    int renderFlatFrame();
    // Renders the field into the target; capture and snapshot renders set
    // their flags. The renderer's failure code, 0 on success.
    int recordFlatScene(RenderTarget* target, bool capture, bool snapshot, bool noFade);
    // Sources: 1 background map objects, 2 other map objects, 4 characters
    // with their attachments.
    void gatherMeshes(FieldRenderState::MeshList* meshList, Zizuz::PArray<void*>* occluderOut, std::uint32_t sources);
    // Keeps each entry with all bits of required (when not 0) or none of
    // excluded (when not 0); the end of the out list.
    static Zizuz::PRendering::PMeshInstance** selectByFlags(const FieldRenderState::MeshList& in,
                                                            FieldRenderState::MeshList& out, std::uint32_t required,
                                                            std::uint32_t excluded);
    static Zizuz::PCameraPerspective& perspectiveCopy(Zizuz::PCameraPerspective& out,
                                                     const Zizuz::PCameraPerspective& camera);
    FieldVisibleList cull(const Zizuz::PCamera& camera, const FieldRenderState::MeshList& list,
                          FieldRenderState::MeshList& fallback);
    // Eye -1: the flat frame's pass; 0 fills the VR cache, 1 draws from it.
    int renderBackground(RenderTarget* colour, RenderTarget* depth, const FieldRenderState::MeshList& list,
                         Zizuz::PCameraPerspective& camera, std::int32_t x, std::int32_t y, std::int32_t width, std::int32_t height,
                         std::int32_t eye);
    // ---- VR view mode (field_render_vr.cpp) ----
    // The camera the VR device derives from the camera for the eye (-1 the
    // device's current eye); the field camera without a device.
    Zizuz::PCamera& getEyeCamera(Zizuz::PCamera& camera, std::int32_t eye);
    // The camera itself, or the field camera for null.
    Zizuz::PCamera& getCamera(Zizuz::PCamera* camera) { return camera != nullptr ? *camera : cameraMngr; }
    std::uint8_t isVrAllowed() const { return m_render.vrAllowed; }
    void setVrAllowed(std::uint8_t value) { m_render.vrAllowed = value; }
    void setVrFadeLimit(float value) { m_render.vrFadeLimit = value; }
    // A device exists and its requested display mode differs from its current one.
    bool isVrSwitchPending() const;
    // The head-mounted device still changes its display mode.
    bool isHmdStateChanging() const { return isVrSwitchPending(); }
    // Switches the view mode (the scene's VR byte); on: true when a switch
    // to the VR view was requested of the device.
    bool setVrMode(bool on);
    void updateVrFade(float dt);
    // One eye's frame: its scene, its 2D layers, gamma and the hand-over.
    int renderEyeFrame(std::int32_t eye);
    int recordVrScene(std::int32_t eye, RenderTarget* target, bool capture, bool snapshot);
    int drawEyeLayers2D(RenderTarget* main, std::int32_t eye);
    // ---- Snapshots (field_render_snapshot.cpp) ----
    // The whole field into the target from a camera at lookAt + distance
    // along the angles (pitch, yaw, roll in radians); the field camera is as
    // before afterwards. 0, or the recorder's failure code.
    int renderSnapshot(RenderTarget* colour, const float lookAt[3], const float angles[3], float distance, float fov,
                       float nearClip, float farClip);
    FieldRenderState& getRenderState() { return m_render; }
    // The passes around the main scene (field_render_passes.cpp).
    int renderShadowPass();
    int clearShadowMap();
    // The first group box with bits 0 and 1 holding the camera's target
    // strictly inside; none under the camera's no-box flag.
    const GroupBox* findShadowBox() const;
    void updateSceneLightDirection();
    int renderReflectionPass();
    int clearReflectionTarget();
    // The effect manager's part of the frame (field_render_effects.cpp): the
    // field camera as its draw camera, its draw lists collected once a frame
    // and drawn one group at a time at the frame's places.
    void setEffectDrawCamera();
    void buildEffectDrawLists();
    void drawEffectGroup(std::uint32_t group);
    // The field's 2D layers into the main target, the back buffer without
    // one (field_render_layers.cpp); the renderer's failure code.
    int drawLayers2D(RenderTarget* main);
    void drawPopupWindowLayer();
    void drawUiScriptLayer();
    // One chain of UI scripts, their 3D pass or their 2D render, through the
    // widget library's draw (nothing before it is installed).
    void drawUiScriptChain(UIScript* first, bool pass3D);
    void drawScreenFade();
    // The screen particles draw once a frame, where the first caller asks.
    void drawParticles2Once();
    // The prompt bar and the corner hints (field_render_prompts.cpp); each
    // drawn text goes to the recorder too when one is set.
    void drawPromptBar();
    void drawCornerHints();
    // The talk target's name over its head, in the overlay step before the
    // 2D states (the camera the frame draws with: the field's or an eye's).
    void drawTalkTargetNameTag(const Zizuz::PCamera& camera);
    // The button popup shows (open, not hidden, not closing).
    bool isButtonPopupShown() const;
    // The character the talk prompt and the name tag are for while the
    // button popup shows a talk kind: the talk target, else the targeted
    // look point's character; null otherwise.
    CharWork* getTalkPromptCharacter() const;
    using PromptRecorder = void (*)(void* user, const char* text, float x, float y, float alpha);
    void setPromptRecorder(PromptRecorder recorder, void* user) {
        m_promptRecorder = recorder;
        m_promptRecorderUser = user;
    }

    // ---- Field contents: characters, instanced objects, plants, lights ----
    // Field characters (field_characters.cpp). The one factory of field
    // characters: null without a model name or when the model cannot be loaded.
    CharWork* createChara(const char* modelName, const char* settingName, std::uint16_t id,
                          const Zizuz::Math::Vector3& position, const Zizuz::Math::Vector3& rotation,
                          const Zizuz::Math::Vector3& scale, float radius, float height, std::int32_t option1,
                          std::int32_t option2, std::int32_t option3, std::int32_t option4, bool addToList,
                          std::int32_t furtherOption, bool noFaceModel);
    CharWork* createSubCharacter(std::uint16_t modelId, std::int32_t newId, float radius, float height,
                                 std::uint8_t kind, std::uint8_t standType, std::int32_t scriptOption);
    CharWork* attachSubCharacter(std::uint16_t ownerId, std::uint16_t modelId, std::int32_t linkSlot, float radius,
                                 float height, std::uint8_t kind);
    // The lowest free companion id (recorded), or 0xFFFF when 3400-3408 are taken.
    std::uint16_t takeAnyChrId();
    // The face child: a character of the same id on the display name's "fc" model.
    CharWork* createFaceModel(CharWork& character);
    void releaseAnyChrId(std::uint16_t id);
    CharWork* createRider(std::int32_t seat, std::uint16_t modelId, float radius, float height, std::uint8_t kind,
                          std::uint8_t standType, std::uint32_t options);
    void assignRider(std::int32_t seat, CharWork* character, std::uint32_t flag, float radius);
    void makeFollower(CharWork* character, std::uint32_t flag, float radius);
    void parkCharacter(CharWork* character);
    // ---- Equipment (field_equipment.cpp) ----
    // The loaded asset worn at the character's node, the table's offset
    // when none (or the identity) is given, on the twin as well; null with
    // a line when the asset is not loaded or the node is missing.
    EquipObject* attachEquip(CharWork* chara, const char* attachPointName, const char* assetName, std::uint16_t itemId,
                             std::uint16_t slotKind, const float* offset, std::uint16_t option, std::uint8_t variant);
    void moveEquip(CharWork* chara, const char* fromPointName, const char* toPointName);
    // Every worn model of the slot kind (250: all) goes with its asset
    // reference, on the character and its twin.
    void detachEquipByKind(CharWork* chara, std::uint16_t slotKind);
    // What is attached to the character at the slot kind, on it and its
    // twin; 250 (every slot) also lets go of every other attached object.
    void detachAllAttachments(CharWork* chara, std::uint16_t slotKind);
    // Flags 808 and 809 set or cleared, then the character's "OnChangeAttach".
    void callOnChangeAttach(CharWork* chara, bool force, bool emptySlots);
    // The first worn model at the node (case ignored), of the asset when one
    // is named (case ignored).
    EquipObject* findAttachment(const CharWork* chara, const char* pointName, const char* assetName) const;
    // The first worn model at the node goes, then the twin's; without
    // compacting its slot stays empty.
    void detachAttachment(CharWork* chara, const char* pointName, bool compact);
    // Every worn model made from the asset, by its node, compacting.
    void detachAttachmentsAt(CharWork* chara, const char* assetName);
    void settleRiders(bool changeAction);
    bool checkDuplicateIds() const;
    void resetStageRecord(StageCharacterRecord& record) const;
    std::uint32_t setStageFlags(StageCharacterRecord& record, std::uint32_t count, const std::uint16_t* flags) const;
    // The stage whose flag is the highest set one, or -1.
    std::int32_t findCurrentStage() const;
    CharWork* spawnStageCharacter(std::uint16_t id, std::int32_t mode, const std::uint8_t* stageValues);
    // The scene script's placement commands (field_script_characters.cpp).
    void disableMonsters();
    void releaseStageCharacters();
    void setStageSize(float scale, float height, float radius);
    // Appends a made object to the map-object list; deletes it when there is no room.
    bool appendMapObject(ObjectWork* object);
    // Takes the object out of the map-object list (the last entry fills its
    // place) and destroys it; false, nothing destroyed, when the list lacks it.
    bool removeMapObject(ObjectWork* object);
    // A map object as createMapObject makes it, kept out of the map-object
    // list (the plants' objects).
    ObjectWork* makeMapObject(const char* asset, const char* name, std::uint32_t flag, const float pos[3],
                              const float rot[3], const float scl[3]);
    ObjectWork* createCollisionObject(const char* name, const char* shape, const char* rigid, const char* group,
                                      float sizeX, float sizeY, float sizeZ);
    // A name part whose map assets are not shown (31 characters).
    bool addAssetExclusion(const char* text);
    void setPlayer(CharWork* character) { m_player = character; }
    void setSavedLeaderId(std::uint16_t id) { m_characters.savedLeaderId = id; }
    FieldCharacterRecords& getCharacterRecords() { return m_characters; }
    // Look points, break objects and treasure boxes (field_look_points.cpp).
    // New, or the record of the character (overwritten) or of the name (its flags only).
    LookPoint* addLookPoint(const char* name, std::uint16_t kind, const char* objName, std::uint16_t chrId,
                            const float position[3], const float markPos[3], float radius, std::uint16_t flags);
    std::uint32_t addObjectLookPoint(const char* objectName, const char* lookPointName);
    // Whether the look points take one more (a refusal is logged as what).
    bool admitsLookPoint(const char* what);
    // Appends a made record; deletes it when there is no room.
    bool appendLookPoint(LookPoint* record);
    void setTreasureBox(const char* objectName, const char* boxName, std::uint16_t flagNumber,
                        std::int32_t value) override;
    TreasureBoxRecord* getTreasureRecord(std::uint32_t n) const;
    // A dungeon floor's load (field_dungeon_floor.cpp): the map objects by
    // place, their showing, and field monsters of status rows.
    std::uint32_t getMapObjectCount() const override;
    bool getMapObjectPlace(std::uint32_t n, MapObjectPlace& out) const override;
    void showMapObject(const char* name, bool shown) override;
    const void* createFieldMonster(const FieldMonsterRequest& request) override;
    void markFieldMonster(std::uint16_t id, const FieldMonsterMarks& marks) override;
    bool createStandingFigure(std::uint16_t id, const StatusData& row, const char* name) override;
    void setMapObjectMeshShown(const char* object, const char* mesh, bool shown) override;
    void setMapObjectNodeFlag(const char* object, const char* node, std::uint8_t flags, bool on) override;
    void raiseMapObjectEventFlags(const char* name) override;
    void setArrivalTransform(const float position[3], const float rotation[3]) override;
    void revealHouseMonsters(std::uint8_t kind) override;
    void hideHouseMonsters(std::uint8_t kind, bool leaderOnly) override;
    std::uint16_t getCharacterFlagNumber(std::uint16_t id) const override;
    // The endless dungeon's floor at load (field_dungeon_floor_devices.cpp)
    // and its trap colours (field_dungeon_trap_colours.cpp).
    void placeFloorDevices(MazeMaker& maker, std::int32_t layer, std::int32_t floor) override;
    void setFloorReturnPoint(MazeMaker& maker) override;
    void setupFloorChips(MazeMaker& maker, std::int32_t layer, std::int32_t floor) override;
    bool getMapLighting(TrapLighting& out) const override;
    void applyTrapLighting(const TrapLighting& values, std::uint32_t channels) override;
    void tintTrapMonsters(const float rgba[4]) override;
    void tintTrapObjects(const float rgba[4]) override;
    void setPlacedEffectsColour(const char* name, const float rgba[4]) override;
    void placeHillsDevices(MazeMaker& maker, std::int32_t layer);
    void addDungeonLookPoint(const char* name, std::uint16_t kind, const float position[3], float extent,
                             float radius);
    std::uint32_t getTreasureCount() const { return m_objectLists[1].count(); }
    void fadeLookPointObject();
    void warpToLookPoint(float blendTime);
    // (pitch, yaw, 0) in radians; both points are put onto the ground.
    Zizuz::Math::Vector3 getSlopeAngles(Zizuz::Math::Vector3& a, Zizuz::Math::Vector3& b) const;
    // Breakable objects, treasure boxes and rewards (field_break_objects.cpp).
    BreakHit hitBreakObject(ObjectWork* object, std::uint16_t damage, const Zizuz::Math::Vector3& hitPoint);
    void restoreBreakObjects();
    // 1 when the box was handled.
    std::int32_t openTreasureAtLookPoint(bool skipAnimation);
    void updateTreasureSearch();
    // The items of a monster's two drops given to the party; the number given.
    std::uint32_t giveRewardItems(const FieldMonsterReward& reward);
    // The treasure records and the character records go with the map.
    void releaseFieldContents();
    // Gimmicks, traps and special monsters (field_gimmicks.cpp).
    // The trap flags of the one-shot trap boxes holding the position; the number matched.
    std::uint32_t applyTrapAreas(const Zizuz::Math::Vector3& position);
    void updateMinimapPlayer();
    bool monsterInRange(const CharWork& monster, const CharWork& player, float reach);
    void announceSpecialMonsters(const CharWork& player);
    // True when a party member's line of the kind played.
    bool playActiveVoice(std::int32_t kind);
    // The chatter the camp menu recorded (field_camp_chatter.cpp): its
    // speaker lists are the candidates of kinds 24-26; once the menu has
    // closed its kind is asked and the lists emptied.
    std::uint32_t getTalkObjectIds(std::uint32_t list, std::uint16_t* out, std::uint32_t capacity) const override;
    void finishCampChatter(CampMenu& camp);
    // A trigger made by a script (owned by the field from then on); false
    // (trigger deleted) when the list cannot grow.
    bool addProximityTrigger(ProximityTriggerRecord* trigger);
    std::uint32_t getProximityTriggerCount() const { return m_objectLists[4].count(); }
    const ProximityTriggerRecord* getProximityTrigger(std::uint32_t n) const {
        return n < m_objectLists[4].count() ? static_cast<const ProximityTriggerRecord*>(m_objectLists[4][n]) : nullptr;
    }
    // Achievement 6 at 203 of the even flags 5120-6062.
    void checkCollectionAchievement();
    Zizuz::Math::Vector3 m_minimapPlayer = Zizuz::Math::Vector3(0.0f, 0.0f, 0.0f);
    // Rare, golden and strong monsters near the player.
    std::uint8_t m_specialLatches[3] = {};
    std::int32_t m_nearestEntryBox = -1;
    std::uint8_t m_exitRequested = 0;
    // Leader change (field_leader_change.cpp): kind 0 re-applies the leader,
    // 1 is the player's switch, 4 also moves the riders to the vehicle;
    // true when the leader id changed.
    bool changeLeader(std::int32_t kind, std::uint16_t chrId);
    // Seconds before the player may switch leaders again.
    float m_leaderSwitchDelay = 0.0f;
    // 0 keeps the controlled character from switching (a mini-game's mech).
    std::uint8_t m_charSwitchAllowed = 1;
    // The player's leader switch (pad action 4 the next member, game action
    // 1 the previous): true when it switched.
    bool switchLeaderFromInput(float dt, bool overlay);
    CharWork* m_lastPlayer = nullptr;
    // Interaction targets and action popups (field_interaction.cpp).
    void updateInteractionTargets();
    // The balloons the shown markers on characters ask for (height 0.2,
    // on the second overlay layer).
    void updateCharaBalloons();
    // A shown marker of the kind on the character.
    bool hasShownBalloon(std::uint16_t chrId, std::uint16_t kind) const;
    // The open action and button popups marked unusable: beside an engaged
    // monster, without control, in the locked riding state, or while the
    // application's interaction lock holds and the popup's priority does
    // not pass it.
    void updatePopupLocks();
    // Open, not disabled, not hidden and more than half faded in: what the
    // action input acts through.
    static bool isPopupShown(const Popup& popup);
    std::int32_t findLookPointTarget(const CharWork& player, float* distanceSqr) const;
    CharWork* findTalkCandidate(const CharWork& player, float* distanceSqr) const;
    bool hasTalkedTo(std::uint16_t chrId) const;
    void closeLookPointObject();
    const InteractionState& getInteraction() const { return m_interaction; }
    InteractionState m_interaction;
    // Field play's pieces, effects and line test (field_break_pieces.cpp).
    void spawnBreakPieces(ObjectWork* object, const char* lookPointName);
    void playBreakEffect(ObjectWork* object);
    void addBreakPiece(const Zizuz::Math::Vector3& position, std::int32_t kind, float size);
    bool isLineClear(const Zizuz::Math::Vector3& from, const Zizuz::Math::Vector3& to, std::uint16_t mask);
    void openActionPopup(std::uint16_t target, std::int32_t kind, std::int32_t buttonKind, std::int32_t priority,
                         float scale, bool inWorld, const float* markPosition = nullptr);
    // Instanced map objects (field_instancing.cpp).
    void clearInstanceGroups();
    bool addInstanceObject(ObjectWork* object);
    void collectInstanceMeshes();
    void fillInstanceGroups(const Zizuz::PCamera& camera, bool useOccluders, std::uint32_t passKind);
    // The fill jobs of every group in use, after the cull; returns when the last has run.
    void submitFillJobs(std::int32_t passKind);
    int drawInstanceGroups(std::uint32_t background);
    static void shadowInstanceCallback(void* fieldMap, const Zizuz::PCamera* shadowCamera);
    // Plants (field_plants.cpp).
    int drawPlants(std::uint32_t skipFlagged);
    // The record's instance stream from its object's model and transforms
    // (which are then freed); false without an object with a model.
    bool preparePlantStream(std::uint32_t index);
    std::uint32_t countDrawnPlants(bool skipFlagged) const;
    // The distance fade a plant's meshes are drawn with: start, 1 / range,
    // end + 1 (fixed at 10001 in the no-fade mode).
    Zizuz::Math::Vector4 plantDistanceFade(const PlantRecord& record) const;
    void showPlants(const char* name, bool show);
    void setPlantsColorScale(const Zizuz::Math::Vector4& colour);
    void setPlantsOption(std::uint8_t option);
    void updatePlants(float dt);
    void applyTimeToPlants(std::int32_t timeType);
    // Point lights (field_point_lights.cpp).
    // Culled against the field's camera when the light volume is set.
    void collectPointLights();
    int drawPointLights();
    FieldInstancing& getInstancing() { return m_instancing; }
    const FieldInstancing& getInstancing() const { return m_instancing; }
    FieldCharacterRecords m_characters;
    FieldInstancing m_instancing;

    // ---- Field object services (field_object_services.cpp): the pick-up
    // flights and their burst, the HUD's notice log ----
    // Kind 0, an item gained: "getitem_main", "getitem_sub" and
    // "getitem_sub2" into the world particles on the object and its node of
    // the name; kind 1, AP charged: "charge_ap_main", "charge_ap_sub" and
    // "charge_ap_sub2" into the screen particles at the target, which every
    // AP burst alive follows (the last call's). Other kinds nothing.
    void emitRewardParticles(std::int32_t kind, ObjectBase* object, const char* nodeName,
                             const Zizuz::Math::Vector3& target);
    // A new flight at the end of the list for the caller to start; null when
    // memory is short.
    PickupFlight* addPickupFlight();
    // Every flight one step; those that arrived are deleted.
    void updatePickupFlights(float dt);
    // The flights go before the particle managers clear: their emitters read
    // the flights' positions.
    void deletePickupFlights();
    const FList::TailList<PickupFlight>& getPickupFlights() const { return m_pickupFlights; }
    UIItem_ActiveNoticeLog& getNoticeLog() { return m_noticeLog; }
    // The scripts' screen fade is easing (the notice log waits for it).
    bool isScriptedFadeRunning() const { return m_screenFade.m_level.isRunning(); }
    FList::TailList<PickupFlight> m_pickupFlights;
    UIItem_ActiveNoticeLog m_noticeLog;
    // The character's step detection lands here: a step by position, 255
    // for the ground under the character, runFlag mutes heavy steps and
    // secondFlag ignores the speed.
    void emitFootprint(CharWork& character, std::int32_t variant, std::int32_t foot, std::int32_t kind,
                       std::int32_t runFlag, std::int32_t secondFlag);
    FootstepTable& getFootsteps() { return m_footsteps; }
    FootstepTable m_footsteps{*this};
    // The characters' part of the field (read through FieldCharWorld).
    FieldCharState m_charState;
    // Over the opaque scene, before the characters: each shown field
    // character's own overlay, its blob shadow (field_char_overlays.cpp).
    void drawCharacterOverlays();
    // Below this speed the heavy model takes slow steps (normal characters
    // take theirs below the run speed).
    float m_heavyStepThreshold = 13.0f;
    // The communication-event scene: made (or the one there is reused) and
    // built by the script's create command, stepped and drawn each frame,
    // released and deleted by the release command and at map end. Null
    // without an installed maker.
    CommuEventScene* startCommuEvent();
    void endCommuEvent();
    CommuEventScene* getCommuEventManager() const { return m_commuEvent; }
    CommuEventScene* m_commuEvent = nullptr;
    CharaViewer::Viewer* m_charaViewer = nullptr;
    CharWork* m_viewerChara = nullptr;

    // The footprint list: the field owns each record from its adding until
    // the map update frees it (it reported -1) or the map is released.
    void addFootprintRecord(FieldEffectRecord* record);
    void updateFootprintRecords(float dt);
    void releaseFootprintRecords();
    std::uint32_t getFootprintRecordCount() const;
    FieldEffectRecord* m_footprintRecords = nullptr;

    // The light's direction rebuilt from its rotation angles (degrees),
    // keeping the vector's length.
    static void reorientLightVector(float direction[3], const float rotation[3]);

    // An occlusion box's occluder: an instance in the cluster of the unit box
    // shape all boxes share (made on first use), on a placement of the box's
    // transform. 0, 9 when the shape cannot be made, 13 without memory.
    int createOccluder(OcclusionBox& box, Zizuz::PCluster& cluster);
    // The cluster the map's occluders live in (made on first use; null
    // without memory), emptied with the map; the shared shape goes with the
    // field (shapesToo).
    Zizuz::PCluster* getMapOccluderCluster();
    void releaseOccluders(bool shapesToo);
    Zizuz::POccluderGeometry::POccluderGeometryObject* m_occluderCube = nullptr;
    Zizuz::PCluster* m_occluderShapes = nullptr;
    Zizuz::PCluster* m_mapOccluders = nullptr;

    // ---- Steps of later field parts ----
    // Each named step the field runs calls the recorder when one is set, so
    // that the order of the steps can be watched.
    using StepRecorder = void (*)(void* user, const char* step);
    void setStepRecorder(StepRecorder recorder, void* user) {
        m_stepRecorder = recorder;
        m_stepRecorderUser = user;
    }
    void noteStep(const char* step) const {
        if (m_stepRecorder != nullptr) {
            m_stepRecorder(m_stepRecorderUser, step);
        }
    }

    ReflectionPlane& getReflectionPlane() { return m_reflectionPlane; }

    // ---- Field screens, HUD and effect handles (field_screens.cpp) ----
    // Openers answer true when the screen opened; a refusal of the camp,
    // note and pause menus plays the refusal sound.
    bool openCampMenu(std::int32_t page, std::int32_t option);
    bool openNoteMenu(std::int32_t page);
    bool openPauseMenu();
    bool openRouteMenu();
    // Fades the HUD's parts in (bit 0x20 the charge gauge); nothing while
    // the HUD is kept hidden.
    // The HUD root and the charge gauge, made by the installed maker into
    // the field's UI script (field_hud.cpp); given back at scene exit.
    void createActiveMenu();
    // The banner and the next-place text (the UI script's items 0 and 1),
    // made when a maker is installed.
    void createPlaceWindows();
    void releasePlaceWindows();
    FieldPlaceWindows* getPlaceWindows() const { return m_placeWindows; }
    // objectIndex: a map link, -2 the map itself; the banner, or the
    // next-place text at the link; silent shows nothing new.
    void showPlaceName(std::int32_t objectIndex, bool banner, bool silent);
    void hidePlaceWindows(float duration);
    // By link name (without case); 0 removes the name's record.
    void setPlaceOverride(const char* objectName, std::int32_t placeId);
    void clearPlaceOverrides();
    const PlaceOverrides& getPlaceOverrides() const { return m_placeOverrides; }
    // The place a link leads to: an override of its name, else its place
    // id (with flag 0x200), its alternative id, or its next map's row.
    const PlaceTable::Record* findPlaceForObject(const EntryBox* object) const;
    // The map link of the index; null out of range.
    const EntryBox* getMapLink(std::int32_t objectIndex) const;
    void releaseActiveMenu();
    // The item explanation window the installed maker makes (none without
    // one); the field steps it and draws it over the HUD.
    void createItemExplain();
    void releaseItemExplain();
    ItemExplainView* getItemExplainView() const { return m_itemExplainView; }
    ItemExplainView* m_itemExplainView = nullptr;
    // The field timer (field_timer.cpp): the work counts down from the
    // hundredths and the map's function of the name runs at zero; false
    // when the timer already shows. Stopping zeroes the work.
    bool startTimer(std::int32_t workIndex, std::int32_t hundredths, const char* endFunction);
    void stopTimer();
    // On map set-up: a timer still running shows again.
    void restoreTimer();
    MgTimer& getTimer() { return m_timer; }
    // The trap effects of the map's trap objects (field_status_tick.cpp),
    // loaded under their fixed ids at set-up and released at exit.
    void loadTrapEffects();
    void releaseTrapEffects();
    // Once a second each: the traps' EP, CP and HP losses with their
    // effects on the player, and the quartz regeneration of the party.
    void updateFieldStatus(float dt);
    // Whether the ailment bits cannot touch the member: its status row's
    // rate, its equipment and its master quartz. arg takes the row's rate
    // as 100.
    bool isAilmentImmune(std::uint16_t characterId, std::uint32_t ailmentBits, std::int32_t arg) const;
    // The two one-second timers of the status tick (traps, regeneration).
    float m_statusTickTimers[2] = {};
    // The HUD's two slots of full-screen effects (field_screen_effects.h).
    HudScreenEffects& getScreenEffects() { return m_screenEffects; }
    void showFieldHud(float time, std::uint32_t parts);
    // Fades the parts out (255: all); bit 0x20 is the charge gauge.
    void hideFieldHud(float time, std::uint32_t parts);
    void showMinimap();
    void enterDuctMode();
    void pauseWorld(bool cameraFollows);
    void resumeWorld();
    // Every window and popup of the field, before a map change.
    void closeAllWindows();
    // The two character popups closed at once.
    void closeCharaPopups();
    // With no character: the focus effect around a character stops (when
    // one plays) and the application's screen-dim level, the strength a
    // focus effect darkens the screen to, goes back to 0.2; the dim on
    // screen does not change. No focus effect around a character is
    // defined yet, so a character changes nothing.
    void setFocusEffect(CharWork* character, bool on);
    void stopCharaMarks();
    void stopCharaActFx();
    void setMapObjectsAnimationHold(bool hold);
    // The ride effect (system effect 1029) at the place, turned by the angle
    // about the vertical; none while it plays.
    void startRideEffect(const Zizuz::Math::Vector3& position, float angle);
    void stopRideEffect();
    void stopEffectA();
    void stopEffectB();
    void stopEffectC();
    void stopEngageMarker();
    void stopSpotlight();
    // Stops every kept effect and lets go of its handle (the field's memory
    // holds the handles).
    void releaseEffectHandles();
    FieldHud& getActionMenu() { return m_actionMenu; }
    FieldHudRoot* getHudRoot() const override { return m_actionMenu.getRoot(); }

    // ---- Character portraits (field_render_portrait.cpp) ----
    // The character alone into the targets from a
    // camera at lookAt + distance along the angles (pitch, yaw, roll in
    // radians): 0, 1 without a colour target, else the renderer's failure.
    int renderPortrait(RenderTarget* colour, RenderTarget* depth, bool mirrorLight, CharWork* character,
                       const float lookAt[3], const float angles[3], float distance, float fov, float nearClip,
                       float farClip, std::uint32_t drawFlags, std::uint32_t drawOption, float sizeFactor);
    using PortraitHook = void (*)(void* user);
    void setPortraitPreHook(PortraitHook hook, void* user) {
        m_portraitPreHook = hook;
        m_portraitPreHookUser = user;
    }
    void setPortraitPostHook(PortraitHook hook, void* user) {
        m_portraitPostHook = hook;
        m_portraitPostHookUser = user;
    }
    const Zizuz::PCameraPerspective& getPortraitCamera() const { return m_portraitCamera; }
    // The character drawn at once in the portrait passes into the caller's
    // scene (its targets bound and its scene begun): 0, else the renderer's
    // failure.
    int drawCharacterNow(CharWork* character);
    // The character (and its linked one) drawn at once, every pass of its
    // models, into the caller's scene (a game's own view): 0, else the
    // renderer's failure.
    int drawCharacterImmediate(CharWork* character);
    // Every other map object and character hidden (option byte 1, shown
    // byte cleared), only the character's effects shown, the plants hidden;
    // showAllObjects undoes it.
    void isolateCharacter(CharWork* character);
    void showAllObjects();
    // Degrees; the first with draw flag 0x4, else the second.
    float m_portraitLights[2][3] = {{-45.0f, 30.0f, 0.0f}, {-45.0f, 30.0f, 0.0f}};
    // The light the UI's model items are drawn under (degrees): each item
    // puts its own angles here for its pass and the scene's back after it.
    float m_uiLightAngles[3] = {-45.0f, 30.0f, 0.0f};
    PortraitHook m_portraitPreHook = nullptr;
    void* m_portraitPreHookUser = nullptr;
    PortraitHook m_portraitPostHook = nullptr;
    void* m_portraitPostHookUser = nullptr;
    Zizuz::PCameraPerspective m_portraitCamera;
    Zizuz::PWorldMatrix m_portraitPlacement;
    // Playing effects the field keeps; each effect clears its handle when
    // it ends.
    EffectPlayWork* m_spotlightEffect = nullptr;
    EffectPlayWork* m_rideEffect = nullptr;
    EffectPlayWork* m_effectHandleA = nullptr;
    EffectPlayWork* m_effectHandleB = nullptr;
    EffectPlayWork* m_effectHandleC = nullptr;
    EffectPlayWork* m_engageMarker = nullptr;
    EffectPlayWork* m_followPointEffect = nullptr;
    EffectPlayWork* m_focusEffect = nullptr;
    FieldHud m_actionMenu;
    FieldPlaceWindows* m_placeWindows = nullptr;
    MgTimer m_timer;
    HudScreenEffects m_screenEffects;

private:
    friend class FieldScriptWorld;
    friend class ReflectionPlane;
    void installObjectWorld();
    void removeObjectWorld();
    // The menu the player's input opens this frame; true when one opened.
    bool openMenuFromInput(float dt);
    // Pad action 0's screens: the horse menu, the fishing help, the open
    // fast-travel screen's confirm; true when one took the press.
    bool confirmFromInput();
public:
    // The HUD's quick menu under pad action 6 (field_menu_link.cpp): true
    // when one of its entries ran.
    bool handleActMenuInput(float dt);
    // Pad action 15's team setting: 1 when it started.
    std::int32_t openFieldTeamSetting();
    // A menu opened straight from the field saves and changes the field's
    // state, and gives it back when it closes (field_menu_link.cpp).
    void beginMenu(FieldMenuBase& menu);
    void endMenu(FieldMenuBase& menu);
    // The message log's window holds the player's input while it is open.
    bool logTakesInput() const;
    // The field as a field menu holds it while the log window is open.
    FieldMenuBase m_logMenu;
    // The communication event is over: the hint overlay goes to the given
    // state over the given time and the scene is let go.
    void finishCommuEvent(bool hintOverlay, float fadeTime);
    // The engine nodes of the characters' attached objects leave the world.
    void detachCharaAttachments();
    // A map object's node leaves the world and the object is released.
    void releaseMapObjectNode(ObjectBase& object);
private:

    SimpleParticleManager m_worldParticles;
    SimpleParticleManager m_screenParticles;

    Zizuz::PArray<std::uint32_t> m_loadedAssets;
    FieldObjectWorld* m_objectWorld = nullptr;
    ObjectWorld* m_previousObjectWorld = nullptr;
    bool m_objectWorldInstalled = false;
    FieldCharWorld m_charWorld{*this};
    CharWorld* m_previousCharWorld = nullptr;
    bool m_charWorldInstalled = false;
    struct OpsReaderState;

    std::int32_t ownerKindOf(const KX3Script* script, const CharWork& character) const;
    // Runs a hook in a script slot; a script without it does nothing.
    void runHook(KX3Script& script, const char* name, std::uint16_t chrId = 0xFFFF);
    // The event table's rows: 1 switched on, -1 off, 0 left alone.
    std::int32_t testEventRow(const EventTable::Event& row);
    void switchEventRowOn(const EventTable::Event& row, std::int32_t mode, bool& eventActed);
    void switchEventRowOff(const EventTable::Event& row);
    void takeRunningEvent(const EventTable::Event& row);
    // The row's function on the event thread, at once, as the map's event.
    void startTableEvent(const EventTable::Event& row);
    void readEntryBox(const char** attributes);
    void readMapLevelElement(const char* element, const char** attributes);
    void reapplyAssetObject(const char** attributes);
    void readLight(const char** attributes);
    void placePlayerAtEntry();
    void numberBreakObjects();
    bool mapNameChanges() const;
    void createHeapMembers();
    // Whether the waiting map change may happen on this step (counts the
    // countdown down).
    bool mayChangeMapNow();
    void carryOutMapChange();
    void updateNormalMode(float dt, float scaledTime, float cameraTime);
    void runCommonTail(float dt, float scaledTime);
    void updateWind();
    void requestAutoSave();
    int deleteHeapMembers();

    // Heap members (init) and what the camera manager reads of the field.
    FieldHeapMembers m_heap;
    FieldCameraWorld* m_cameraWorld = nullptr;
    // What the effects read of the field (installed into the application's
    // effect manager while this field stands).
    FieldEffectWorld* m_effectWorld = nullptr;

    // The map's assets and lights.
    Zizuz::PArray<void*> m_mapAssets;
    LerpedValue<Zizuz::Math::Vector4> m_lightColour;
    MapLight m_mainLight;
    MapLight* m_lightPtr = nullptr;
    MapLight m_subLight;
    LerpedValue<float> m_fadeValue;
    Zizuz::PArray<LightGroup*> m_lightGroups;

    // Object lists 0-9: 0 the characters (CharWork pointers).
    Zizuz::PArray<void*> m_objectLists[kObjectListCount];
    BattlePreloads m_battlePreloads;
    // What scene commands add a record a command: the characters, the
    // treasure boxes, the objects with a look point, the proximity triggers,
    // the fall return points (object lists 0, 1, 2, 4 and 8), the look
    // points and the name parts left unloaded, each refused past its capacity.
    ListBound m_characterBound{512};
    ListBound m_treasureBound{256};
    ListBound m_objectLookBound{256};
    ListBound m_proximityBound{256};
    ListBound m_returnPointBound{256};
    ListBound m_lookPointBound{1024};
    ListBound m_exclusionBound{64};

    // The map description's records.
    Zizuz::PArray<void*> m_occluders;
    Zizuz::PArray<ObjectWork*> m_mapObjects;
    Zizuz::PArray<LookPoint*> m_lookPoints;
    Zizuz::PArray<EntryBox*> m_entryBoxes;
    Zizuz::PArray<EffectObject*> m_effectObjects;
    Zizuz::PArray<SoundObject*> m_soundObjects;
    Zizuz::PArray<OcclusionBox*> m_occlusionBoxes;
    Zizuz::PArray<GroupBox*> m_groupBoxes;
    ObjectWork* m_cachedMapObjects[4] = {};

    FieldEnvironment m_environment;
    // 1 while a menu's neutral look is on (setMenuLook).
    std::uint8_t m_menuLook = 0;
    ScriptMapSettings m_scriptMapSettings;
    FieldEventResetValues m_eventReset;

    // Scripts and their threads.
    ScriptScnThread m_fieldThreads[kFieldThreadCount];
    ScriptScn m_scripts[kScriptSlotCount];
    ScriptScnThread m_transitionThread;
    ScriptScnThread m_standaloneThreads[2];
    ScriptScnThread m_menuScriptThread;
    ScriptScnThread m_resultThreads[kResultThreadCount];
    LerpedValue<Zizuz::Math::Vector4> m_globalColor;
    SceneViewValues m_sceneViewBackup;
    std::uint8_t m_sceneFlag = 0;
    std::uint8_t m_sceneByte = 0;
    float m_sceneFloat = 0.0f;
    std::uint32_t m_sceneWord = 0;
    std::uint8_t m_groundIkSwitch = 1;
    std::uint8_t m_footIkSwitch = 1;
    bool startResultFunction(ResultThread which, const char* name);

    // Map tables (init).
    FaceTable* m_faceTable = nullptr;
    EventTable* m_eventTable = nullptr;
    MarkerTable* m_markerTable = nullptr;

    // The reader's state during a parse.
    std::int32_t m_documentVersion = 0;
    std::uint8_t m_reapplying = 0;
    std::int32_t m_colorSetOpen = 0;
    std::int32_t m_colorSetIndex = 0;
    std::int32_t m_assetObjectIndex = 0;
    Zizuz::PArray<std::uint16_t> m_lightCounters;

    FieldScriptWorld* m_scriptWorld = nullptr;
    MsgLog* m_msgLog = nullptr;
    struct QuestListEntry {
        std::uint16_t questId;
        char text[128];
    };
    QuestListEntry m_questList[kQuestListCapacity] = {};
    std::uint32_t m_questListCount = 0;
    UIItem_ActiveTodo m_activeTodo;
    std::uint32_t m_updates = 0;
    std::uint32_t m_uiScriptUpdates = 0;
    FieldModelWidgets* m_modelWidgets = nullptr;
    std::uint32_t m_partyRefreshes = 0;
    FieldLinkData m_linkData;
    float m_windVector[4] = {};
    std::uint32_t m_autoSaveRequests = 0;
    StepRecorder m_stepRecorder = nullptr;
    void* m_stepRecorderUser = nullptr;

    // What the queries read and the riding, followers and release keep.
    std::uint16_t m_altLeaderId = 0xFFFF;
    float m_minimapNorthAngle = 0.0f;
    // The sun's measured visibility, 0 to 1.
    float m_sunVisibility = 0.0f;
    EventSlot m_eventSlots[2];
    char m_collectPattern[32] = {};
    Zizuz::PArray<ObjectWork*> m_collectedObjects;

    // The field frame's own state and its helpers.
    FieldRenderState m_render;
    ReflectionPlane m_reflectionPlane{app, this};
    int drawVisible(const FieldVisibleList& visible, const char* pass, bool reverse);
    // One text of the prompt bar or the hints; its width.
    float drawPromptText(const char* text, float x, float y, float size, float alpha);
    PromptRecorder m_promptRecorder = nullptr;
    void* m_promptRecorderUser = nullptr;
    int recordScene(std::int32_t eye, RenderTarget* target, bool capture, bool snapshot, bool noFade);
    // The first 500 of eye 0's visible list, kept for eye 1.
    static void storeVrCache(const FieldVisibleList& visible, Zizuz::PRendering::PMeshInstance** cache, std::uint32_t& count);
    int bindSceneTargets(RenderTarget* colour, bool allThree, RenderTarget* depth);
    void unbindSceneTargets(bool allThree);
};

// Installs the field map as the application's field scene (its maker).
void installFieldMap();

// Makes a map object breakable, with its look point unless it hides a treasure box (kind 9998).
void set_breakobject(FieldMap* field, const char* objectName, const char* lookPointName, std::uint16_t hits,
                     std::int16_t value, std::int32_t breakKind, std::uint16_t flagA, std::uint16_t flagB,
                     std::uint8_t flagsByte);
