/*
 * Puts a FieldMap behind the interface the scene script commands call. FieldScriptWorld takes
 * plain arrays, ids and ScriptCharacter pointers, turns them into the field's own types and works
 * on the field through one reference, so the field has to outlive it. The camera, the
 * communication event and the text speaker go through small helper objects that it owns. Free
 * functions create, install and release it: installing makes it the current field map and moves
 * the text speaker over, and release undoes both before the delete.
 */
#include "game/field/field_script_world.h"

#include <cfloat>
#include <cstdio>
#include <cstring>

#include "engine/scene/node.h"
#include "framework/core/text_helpers.h"
#include "game/app/kx3_app.h"
#include "game/draw/windows/free_wait_marker.h"
#include "game/draw/windows/popup_msg_window.h"
#include "game/draw/sprite_renderer.h"
#include "game/app/field_scene.h"
#include "game/camera_effects/effect_play_work.h"
#include "game/camp/active_todo.h"
#include "game/missions/maya_scene.h"
#include "game/camp/item_explain.h"
#include "game/camp/field_menus.h"
#include "game/camp/field_notice_plate_base.h"
#include "game/tables/small_tables.h"
#include "game/field/field_sprite_placement.h"
#include "game/field/char_work.h"
#include "game/field/field_attack_data.h"
#include "game/field/equip_object.h"
#include "game/field/field_attached_equip.h"
#include "game/objects/object_work.h"
#include "game/field/field_map.h"
#include "game/field/field_screen_effects.h"
#include "game/field/field_heap_members.h"
#include "game/field/field_map_tables.h"
#include "game/field/field_list_records.h"
#include "game/field/field_state_flags.h"
#include "game/field/map_records.h"
#include "game/field/minimap_marker.h"
#include "game/field/equip_object.h"
#include "game/tables/small_tables.h"
#include "game/field/field_clone_slots.h"
#include "game/field/field_control_rows.h"
#include "game/field/field_script_camera.h"
#include "game/field/field_text_speaker.h"
#include "game/objects/object_work.h"
#include "game/script/script_world.h"

// The field's communication-event scene as its command drives it.
class FieldCommuEventLink : public ScriptCommuEvent {
public:
    explicit FieldCommuEventLink(FieldMap& field) : m_field(field) {}
    void startChoice(std::uint8_t kind, ScriptCharacter* character, float timeLimit, float markerDelay,
                     float fillTime, std::uint8_t parts) override {
        // dynamic_cast gives null for a null character and for one that isn't a CharWork; the
        // scene is then started with null. The same cast is used throughout the calls below.
        scene().startSelect(kind, dynamic_cast<CharWork*>(character), timeLimit, markerDelay, fillTime, parts);
    }
    std::int32_t getChoiceResult() override { return scene().getSelectResult(); }
    void startLook(ScriptCharacter* character, float timeLimit, float markerDelay, float fillTime) override {
        scene().startPick(dynamic_cast<CharWork*>(character), timeLimit, markerDelay, fillTime);
    }
    void restartLook() override { scene().restartPick(); }
    std::int32_t getLookResult() override { return scene().getPickResult(); }
    void finishLook() override { scene().finishPick(); }
    void setLookObject(ObjectBase* object) override { scene().setPickProp(object); }
    void openHelp() override { scene().openHelp(); }
    bool isHelpOpen() override { return scene().isHelpOpen(); }

private:
    // Only handed out while the field has the scene.
    CommuEventScene& scene() { return *m_field.getCommuEventManager(); }
    FieldMap& m_field;
};

// The field is bound at construction and can't be exchanged later. The windows, menus and lists it
// hands out stay the field's property; what it owns itself is the helpers, the saved cursors, the
// item explanation and the object tracker.
class FieldScriptWorld : public ScriptFieldMap, public Zizuz::PMemoryBase {
public:
    explicit FieldScriptWorld(FieldMap& field) : m_field(field) {}
    // The bubbles and the message window the commands put in the
    // application's window lists leave them before the field goes.
    ~FieldScriptWorld() override {
        // Only the list membership ends here. The windows and menus are members of the field and
        // are destroyed with it, so without this the application's lists could keep pointers to
        // them.
        for (PopupMsgWindow& window : m_field.m_popupWindows) {
            window.removeFromList();
        }
        m_field.m_msgWindow.removeFromList();
        for (std::uint32_t n = 0; n < FieldMap::kMenuCount; ++n) {
            m_field.m_listMenus[n].removeFromList();
            m_field.m_buttonMenus[n].removeFromList();
        }
    }

    ScriptCharacter* findChara(std::uint16_t id, std::uint32_t flags) override { return m_field.findChara(id, flags); }
    ScriptCharacter* getPlayerChara() override { return m_field.getPlayerChara(); }
    std::uint32_t getCharacterCount() override { return m_field.getCharacterCount(); }
    ScriptCharacter* getCharacter(std::uint32_t n) override { return m_field.getCharacter(n); }

    void playScriptEffect(std::int32_t index) override { m_field.playScriptEffect(index); }
    void stopScriptEffect() override { m_field.stopScriptEffect(); }
    bool getTargetObjectPosition(float at[3]) override {
        const ObjectBase* target = m_field.m_attackTarget;
        // Without a target the caller's array stays untouched and false is returned.
        if (target == nullptr) {
            return false;
        }
        at[0] = target->getPosition().getX();
        at[1] = target->getPosition().getY();
        at[2] = target->getPosition().getZ();
        return true;
    }

    // Translates the commands' kind numbers into the field's script slots. The numbers have gaps:
    // 0, 3, 5 and 10, like any other number not listed, give null, and -1 means the face script.
    KX3Script* getScript(std::int32_t kindId) override {
        switch (kindId) {
        case 1: return &m_field.getScript(FieldMap::kBattleCommandScript);
        case 2: return &m_field.getScript(FieldMap::kMapScript);
        case 4: return &m_field.getScript(FieldMap::kBattleSystemScript);
        case 6: return &m_field.getScript(FieldMap::kInfinityScript);
        case 7: return &m_field.getScript(FieldMap::kCommonScript);
        case 8: return &m_field.getScript(FieldMap::kSystem2Script);
        case 9: return &m_field.getScript(FieldMap::kBattleWindowScript);
        case 11: return &m_field.getScript(FieldMap::kSoundScript);
        case 12: return &m_field.getScript(FieldMap::kTalkCommonScript);
        case 13: return &m_field.getScript(FieldMap::kSystem3Script);
        case 14: return &m_field.getScript(FieldMap::kSystem4Script);
        case 15: return &m_field.getScript(FieldMap::kSound2Script);
        case -1: return &m_field.getScript(FieldMap::kFaceScript);
        default: return nullptr;
        }
    }
    ScriptThread* getSceneThread(std::uint32_t n) override {
        return n < FieldMap::kFieldThreadCount ? &m_field.getFieldThread(n) : nullptr;
    }

    bool isCloneModeOn() override { return m_field.getCharaCloneSlots().isActive(); }
    std::uint16_t getCloneReplacement(std::uint16_t id) override {
        return m_field.getCharaCloneSlots().getReplacement(id);
    }
    // The lookups from here to getGroupPair have fixed answers: null for a set, role or group
    // member and 0xFFFF for a role id. A command that asks them has to take these as none.
    ScriptCharacterSet* getMenuCharacterSet() override { return nullptr; }
    ScriptCharacterSet* getAlternativeCharacterSet() override { return nullptr; }
    ScriptCharacter* getRoleSlot(std::uint32_t) override { return nullptr; }
    std::uint16_t getRoleId(std::uint32_t) override { return 0xFFFF; }
    ScriptCharacter* getGroupMember(std::uint32_t, std::int32_t) override { return nullptr; }
    ScriptCharacter* getGroupPair(std::uint32_t, std::uint32_t, std::uint32_t) override { return nullptr; }
    bool isCharacterViewerOpen() override { return false; }

    void setNameText(const char*) override {}
    void setPairListSetting(std::int32_t) override {}
    void resetFollowers() override { m_field.releaseFollowers(); }
    void refreshFollowers() override { (void)m_field.syncPartyCharacters(true); }
    void releaseRiders() override {
        // Goes through each seat number, without first asking whether someone sits there.
        for (std::int32_t seat = 0; seat < static_cast<std::int32_t>(FieldCharacterRecords::kRiderSeats); ++seat) {
            m_field.releaseRider(seat);
        }
    }
    void resetPlayer(bool firstFlag) override { m_field.resetPlayer(firstFlag, true); }
    void setPlayerChr(std::uint16_t id) override { m_field.setPlayerChr(id); }
    std::uint16_t getLeaderId() override { return m_field.getPlayerChrId(); }
    void placeFormation(std::uint16_t id) override { m_field.placeAtFormation(id); }
    void rebuildFollowers() override { m_field.rebuildFollowers(); }
    void takeLeaderAsPlayer() override { m_field.takeLeaderAsPlayer(); }

    // Runs a step of the event table for the event that is current now and drops the result.
    // isEventBusy runs step 2 for a given event and returns it.
    void eventOperation(std::uint32_t kind) override { (void)m_field.runEventTable(static_cast<std::int32_t>(kind), m_field.m_runningEventId); }
    // The end of the event through the table: busy while it started the
    // event's "_END" part on the event thread.
    bool isEventBusy(std::int32_t eventId) override {
        // Asking has an effect: each call runs step 2 of the table for that event, so polling this
        // repeats the step and doesn't just read a state.
        return m_field.runEventTable(2, static_cast<std::uint16_t>(eventId));
    }
    bool isListMenuOpen() override { return false; }
    bool isMessageWindowOpen() override { return false; }
    // The event started on the thread; false without one, or when the
    // field goes to the event's map first.
    bool startCurrentEvent(ScriptThread* thread) override {
        const EventTable* table = m_field.getEventTable();
        // An event that has no row in the table is refused before anything is started.
        if (table == nullptr || table->findEvent(static_cast<std::int16_t>(m_field.m_runningEventId)) == nullptr) {
            return false;
        }
        // The result is turned round: a true from startSelectedEvent, when the field leaves for
        // the event's map, becomes false for the script, which wants to know whether the event
        // runs here.
        return !m_field.startSelectedEvent(thread);
    }
    std::int32_t getCurrentEventId() override { return m_field.m_runningEventId; }
    void setCurrentEvent(std::int32_t eventId) override { m_field.selectEvent(nullptr, static_cast<std::uint16_t>(eventId)); }
    bool hasEventRow(std::int32_t eventId, const char*) override {
        const EventTable* table = m_field.getEventTable();
        return table != nullptr && table->findEvent(static_cast<std::int16_t>(eventId)) != nullptr;
    }
    std::int32_t getEventRowValue(std::int32_t, const char*, std::uint32_t) override { return 0; }
    bool isEventOnOtherMap(std::int32_t eventId) override {
        const EventTable* table = m_field.getEventTable();
        const EventTable::Event* row = table != nullptr ? table->findEvent(static_cast<std::int16_t>(eventId)) : nullptr;
        // The map names are compared with regard to case. Without a table, a row or an application
        // the answer is false, the same as for an event on the current map.
        return row != nullptr && m_field.getApp() != nullptr && std::strcmp(row->map, m_field.getApp()->getCurrentMapName()) != 0;
    }
    void setEventSubState(std::int32_t) override {}
    // The flag sets are the flag words the event control saved, in order.
    bool getSavedFlagSet(std::uint32_t set, std::uint32_t* word) override {
        return m_field.m_eventControl.getSavedFlagWord(set, word);
    }
    bool getEventEndFlags(std::int16_t eventId, std::uint16_t flags[2]) override {
        const EventTable* table = m_field.getEventTable();
        const EventTable::Event* row = table != nullptr ? table->findEvent(eventId) : nullptr;
        // Without a row the two flags are left as the caller had them, so they may be read only
        // after a true result.
        if (row == nullptr) {
            return false;
        }
        flags[0] = row->endFlag;
        flags[1] = row->lastFlag;
        return true;
    }

    ScriptCamera* getCamera() override { return &m_camera; }

    // The field commands.
    void setLastQuestRewardItem(std::uint16_t item) override { m_lastQuestRewardItem = item; }
    void releaseCharacter(std::uint16_t id) override { m_field.releaseCharacter(m_field.findChara(id, 1)); }
    void setMapObjectsColor(const float rgba[4], float seconds, std::int32_t curve) override {
        // Colours each object in turn, while setMapObjectColorFactor below makes one call to the
        // field. The two write through different paths, so one doesn't stand in for the other.
        for (ObjectWork* object : m_field.getMapObjectList()) {
            object->setColor(Zizuz::Math::Vector4(rgba[0], rgba[1], rgba[2], rgba[3]), seconds, curve);
        }
    }
    void setMapObjectColorFactor(const float rgba[4], float seconds, std::int32_t curve) override {
        m_field.setMapObjectColor(Zizuz::Math::Vector4(rgba[0], rgba[1], rgba[2], rgba[3]), seconds, curve);
    }
    void playMapObjectClip(const char* namePrefix, const char* clip) override {
        // Prefix match with regard to case: "door" reaches "door01" and "door_b" but not "Door01".
        // An empty prefix matches each object in the list.
        const std::size_t length = std::strlen(namePrefix);
        for (ObjectWork* object : m_field.getMapObjectList()) {
            if (std::strncmp(object->getName(), namePrefix, length) == 0) {
                (void)object->playAnimation(clip, 0.0f, 0, 1, -1.0f, -1.0f, -1.0f, 0, 0, 0, 1.0f, 0, 0, 0);
            }
        }
    }
    bool changeEntryBoxFlags(const char* name, std::uint16_t bits, bool set) override {
        EntryBox* box = m_field.findEntryBox(name);
        if (box == nullptr) {
            return false;
        }
        // Only the named bits change: flags of 0x13 with bits 0x02 become 0x11 when cleared and
        // stay 0x13 when set.
        box->flags = set ? box->flags | bits : box->flags & ~static_cast<std::uint32_t>(bits);
        return true;
    }
    // op picks what is changed: 0 sets and 1 clears flag bits, 2 writes value as the camera
    // alignment and 3 as the radius. Another op changes nothing but still gives true, since the
    // result only tells whether the look point exists.
    bool changeLookPoint(const char* name, std::uint8_t op, std::uint16_t bits, float value) override {
        LookPoint* look = m_field.findLookPoint(name);
        if (look == nullptr) {
            return false;
        }
        switch (op) {
            case 0: look->flags = static_cast<std::uint16_t>(look->flags | bits); break;
            case 1: look->flags = static_cast<std::uint16_t>(look->flags & ~bits); break;
            case 2: look->cameraAlignment = value; break;
            case 3: look->radius = value; break;
            default: break;
        }
        return true;
    }
    void setPlaceOverride(const char* mapName, std::uint32_t placeId) override {
        m_field.setPlaceOverride(mapName, static_cast<std::int32_t>(placeId));
    }
    void setPlayerControlEnabled(bool on) override { m_field.m_playerControl.m_controlEnabled = on ? 1 : 0; }
    void setComboWindow(bool open) override { m_field.m_playerControl.m_comboWindow = open ? 1 : 0; }
    void lockPlayerInput(float seconds) override { m_field.m_playerControl.lockInput(seconds, false); }
    void setAttackComboIndex(std::uint8_t index) override { m_field.m_playerControl.m_comboIndex = index; }
    void openRouteSelect(bool flag) override {
        RouteMenuBase* route = m_field.getHeapMembers().route;
        // Scenario flag 931 keeps the routes closed.
        const KX3App* game = getApp();
        // Only a flag that is known to be set refuses. Without an application to ask, the menu
        // opens.
        if (route != nullptr && (game == nullptr || !game->checkFlag(931))) {
            route->open(flag);
        }
    }
    bool isRouteSelectActive() override {
        const RouteMenuBase* route = m_field.getHeapMembers().route;
        return route != nullptr && route->isActive();
    }
    void openScriptSaveMenu(std::int32_t mode) override {
        if (ScriptSaveMenuBase* menu = m_field.getHeapMembers().scpSaveMenu) {
            menu->open(mode);
        }
    }
    bool isScriptSaveMenuOpen() override {
        const ScriptSaveMenuBase* menu = m_field.getHeapMembers().scpSaveMenu;
        return menu != nullptr && menu->isOpen();
    }
    UIItem_RendaWindow* openMashWindow() override { return m_field.openMashWindow(); }
    UIItem_RendaWindow* getMashWindow() override { return m_field.getHeapMembers().mashWindow; }
    void closeMashWindow() override { m_field.closeMashWindow(); }

    // The event commands.
    void addWantedMonster(ScriptCharacter* character, const WantedMonster& wanted) override;
    EventControl* getSkipControl() override { return &m_field.m_eventControl; }
    std::int32_t applyMapParam(const MapParam& param) override {
        // The setting is applied during the call and has no result of its own, so the script
        // always gets 0.
        m_field.applyScriptMapParam(param);
        return 0;
    }
    bool createCollisionObject(const char* name, const char* shape, const char* motion, const char* group,
                               const float size[3]) override {
        return m_field.createCollisionObject(name, shape, motion, group, size[0], size[1], size[2]) != nullptr;
    }
    void setFastForwardMode(std::int32_t mode) override {
        if (FieldHighSpeedBase* control = m_field.m_heap.highSpeedMode; control != nullptr) {
            control->setLock(mode);
        }
    }
    bool isModelWidgetBusy() override { return m_field.isModelWidgetBusy(); }
    bool setVrMode(bool on) override { return m_field.setVrMode(on); }
    bool isVrSwitchPending() override { return m_field.isVrSwitchPending(); }
    bool isVrMode() override { return m_field.isVrMode(); }
    void setVrFadeLimit(float value) override { m_field.setVrFadeLimit(value); }
    void setFirstPersonView(ScriptCharacter* character, const float degrees[6]) override;
    // Removes the camera flag alone. The distance, target and angles that setFirstPersonView gave
    // the camera aren't put back here.
    void clearFirstPersonView() override { m_field.getCameraMngr().clearFlags(kFirstPersonFlag); }
    void resetCameraBy(const float offset[3]) override {
        KX3CameraMngr& camera = m_field.getCameraMngr();
        // The reset has to come first: the live target and the eye read below are then the ones it
        // left, not those of the shot before.
        camera.reset();
        const Zizuz::Math::Vector3 target = camera.getLiveTarget() - camera.getEye() +
                                            Zizuz::Math::Vector3(offset[0], offset[1], offset[2]);
        camera.setTarget(target, 0.0f, 0, 0);
    }
    static constexpr std::uint32_t kFirstPersonFlag = 0x20;
    float getLookPointAngle() override {
        const LookPoint* look = m_field.getLookPoint(m_field.m_lookPointTarget);
        // 0 can mean that there is no look point or that it really faces 0. getCurrentLookPoint
        // tells the two apart through its result.
        return look != nullptr ? look->rotY : 0.0f;
    }
    void getCameraVectors(float eye[3], float target[3], float view[3]) override {
        const KX3CameraMngr& camera = m_field.getCameraMngr();
        // The vectors and the output arrays are paired by index in the loop, so both lists have to
        // keep the same order: eye, target, view.
        const Zizuz::Math::Vector3 values[3] = {camera.getEye(), camera.getLiveTarget(), camera.getViewDirection()};
        float* outs[3] = {eye, target, view};
        for (std::uint32_t n = 0; n < 3; ++n) {
            outs[n][0] = values[n].getX();
            outs[n][1] = values[n].getY();
            outs[n][2] = values[n].getZ();
        }
    }
    // False covers both an object that doesn't exist and one whose clip has ended; exists is what
    // separates them. A command that waits for the clip ends its wait in either case.
    bool isMapObjectClipRunning(const char* name, bool* exists) override {
        ObjectWork* object = m_field.findMapObject(name);
        *exists = object != nullptr;
        return object != nullptr && !object->isAnimationFinished(0.0f, 0);
    }

    // The message waits, popups and menus.
    PopupMsgWindow* getPopupWindowAt(std::uint32_t n) override {
        // A number past the last window gives null instead of reading beyond the array; the menu
        // and scene getters below follow the same rule.
        return n < FieldMap::kPopupWindowCount ? &m_field.m_popupWindows[n] : nullptr;
    }
    TextWindow* getMessageWindow() override { return &m_field.m_msgWindow; }
    MsgLog* getBacklog() override { return m_field.getMessageLog(); }
    FreeWaitMarker* getWaitMarker() override { return &m_field.m_waitMarker; }
    // Gives null for a character that isn't the field's own type, so a caller has to be ready for
    // a command without a speaker.
    CharWork* asSpeaker(ScriptCharacter* character) override { return dynamic_cast<CharWork*>(character); }
    void clearCharaFlag28() override {
        // The flag is bit 28, which is the mask 0x10000000. It is cleared on each character of the
        // field, not only on those who spoke.
        for (std::uint32_t n = 0; n < m_field.getCharacterCount(); ++n) {
            if (ScriptCharacter* character = m_field.getCharacter(n)) {
                character->clearFlags(0x10000000u);
            }
        }
    }
    bool checkPopupPlacement(ScriptCharacter* character) override {
        return m_field.checkPopupPlacement(dynamic_cast<CharWork*>(character)) != 0;
    }
    std::uint16_t getEventKindValue() override { return m_field.m_eventKind; }
    const char* getEventFunctionName() override {
        // The name is handed out only while the event script runs; at other times null takes its
        // place, so a name left from an earlier event isn't reported.
        return m_field.isEventScriptRunning() ? m_field.getEventFunctionName() : nullptr;
    }
    ShopMenu* getShopMenu() override { return m_field.getHeapMembers().shopMenu; }
    ExtraMenuSet* getExtraMenus() override { return m_field.getHeapMembers().extraMenuSet; }
    VardanPartyMenu* getVardanPartyMenu() override { return m_field.getHeapMembers().vardanPartyMenu; }
    PartySelectMenu* getPartySelectMenu() override { return m_field.getHeapMembers().partySelectMenu; }
    PartySwitchObject* getPartySwitchObject() override { return m_field.getHeapMembers().partySwitch; }
    void applyPlayerSetting(const PartySwitchObject& setting) override;
    // The character creation and placement commands.
    ScriptCharacter* createChara(const char* model, const char* name, std::uint16_t id, const float position[3],
                                 const float rotation[3], float scale, float height, float radius) override {
        // The field's call gets radius before height, the reverse of this method's own order, so
        // the two must not be lined up by position. The single scale goes to all three axes.
        return m_field.createChara(model, name, id, Zizuz::Math::Vector3(position[0], position[1], position[2]),
                                   Zizuz::Math::Vector3(rotation[0], rotation[1], rotation[2]),
                                   Zizuz::Math::Vector3(scale, scale, scale), radius, height, 0, 1, 3, 8, true, 0,
                                   false);
    }
    void disableMonsters() override { m_field.disableMonsters(); }
    void placeStageChara(std::uint16_t id, std::uint8_t mode, const std::uint8_t values[50]) override {
        (void)m_field.spawnStageCharacter(id, mode, values);
    }
    void setStageFlags(std::uint32_t count, const std::uint16_t* flags) override {
        (void)m_field.setStageFlags(m_field.m_characters.stage, count, flags);
    }
    void setStageSize(float scale, float height, float radius) override { m_field.setStageSize(scale, height, radius); }
    void releaseStageCharas() override { m_field.releaseStageCharacters(); }
    // The talk start commands.
    void setTalkPartnerId(std::uint16_t id) override { m_field.m_talkingChrId = id; }
    void setTalkEvent(std::uint16_t eventId) override { m_field.m_runningEventId = eventId; }
    void prepareTalkField(bool) override {
        m_field.stopCharaMarks();
        // A talk that joins one already running keeps the music saved by the first.
        FieldTalkSlots& talks = m_field.m_talkSlots;
        // Skipped only when both slot modes differ from -1. With modes (-1, -1) or (2, -1) the
        // music is saved, with (2, 3) it isn't.
        if (talks.slotMode[0] == -1 || talks.slotMode[1] == -1) {
            talks.savedMusicId = m_field.m_mapBgmDefault;
            talks.savedMusicStream = m_field.m_mapBgmStream;
            // finishTalk puts the music back only while this mark stands, and clears it.
            talks.musicSaved = 1;
        }
    }
    // A talk takes the screen: the minimap and every part of the HUD go at once.
    void hideFieldHudNow() override {
        m_field.hideMinimap();
        // 0xFF contains part 0x20, so the charge gauge fades out together with the action menu.
        m_field.hideFieldHud(0.0f, 0xFF);
    }
    // A talk quiets the riders: each stands and faces the way it did, the
    // ride's riders take their waits and their sound goes down, and the
    // ride's dash effect, its ride effect and its engage marker go.
    void settleRiders() override {
        m_field.settleRiders(false);
        m_field.setRiderWaitAnimations();
        // The riders stay at a tenth of the volume until finishTalk sets 1.0 again.
        m_field.setRiderSoundVolume(0.1f);
        m_field.stopSpotlight();
        m_field.stopRideEffect();
        m_field.stopEngageMarker();
    }
    void worldToScreen(const float point[3], float out[3]) override {
        const float* viewProjection = reinterpret_cast<const float*>(&m_field.getCamera().m_viewProjectionMatrix);
        // The leading :: picks the free function of the same name. It writes into out, and its
        // return value is then stored as the third component, replacing whatever stood there.
        out[2] = ::worldToScreen(out, point, viewProjection, false);
    }
    // The animation commands.
    void playMapObjectClipNamed(const char* name, const char* clip, float blend, bool loop) override {
        // One object found by its name, unlike playMapObjectClip, which takes a prefix and reaches
        // each object that matches. This one also lets the script choose the blend and the loop.
        if (ObjectWork* object = m_field.findMapObject(name)) {
            (void)object->playAnimation(clip, blend, loop ? 1 : 0, 1, -1.0f, -1.0f, -1.0f, 0, 0, 0, 1.0f, 0, 1, 0);
        }
    }
    // The movement commands: the current look point is the interaction object.
    bool getInteractionObject(float at[3], float* yaw, std::int32_t* kind) override {
        const LookPoint* look = m_field.getLookPoint(m_field.m_lookPointTarget);
        // Without a current look point the place, yaw and kind are left as they were, so they may
        // be read only after a true result.
        if (look == nullptr) {
            return false;
        }
        for (std::uint32_t n = 0; n < 3; ++n) {
            at[n] = look->position[n];
        }
        *yaw = look->rotY;
        *kind = look->type;
        return true;
    }
    void dropToGround(float at[3], ScriptCharacter*) override {
        float normal[3];
        (void)m_field.getGroundHeight(at, normal, nullptr, 1.5f, -1000.0f);
    }
    bool getMapObjectPosition(const char* name, float at[3]) override {
        const ObjectWork* object = m_field.findMapObject(name);
        if (object == nullptr) {
            return false;
        }
        const Zizuz::Math::Vector3& p = object->getPosition();
        at[0] = p.getX();
        at[1] = p.getY();
        at[2] = p.getZ();
        return true;
    }
    void calcEyePosition(const float target[3], float distance, float yaw, float pitch, float out[3]) override {
        const Zizuz::Math::Vector3 at = KX3CameraMngr::calcEyePosition(
            Zizuz::Math::Vector3(target[0], target[1], target[2]), distance, yaw, pitch);
        out[0] = at.getX();
        out[1] = at.getY();
        out[2] = at.getZ();
    }
    void addToTalkSlot(std::uint32_t slot, std::uint16_t id) override { (void)m_field.m_talkSlots.add(slot, id); }
    bool hasFaceWindow(ScriptCharacter* character) override {
        // The windows are bound to the field's characters.
        return m_field.m_faceWindows.find(dynamic_cast<CharWork*>(character), false) != nullptr;
    }

    // The map change, battle and talk-end commands.
    void requestReload() override {
        // Saved before the map change is asked for, so the stored place is the one the player had
        // when the command ran.
        m_field.savePlayerPlacement();
        if (KX3App* game = m_field.getApp(); game != nullptr) {
            (void)game->requestMapChange(game->getCurrentMapName(), game->getEntryName(), 0, true, false);
        }
    }
    const char* getCurrentLookPointName2() override {
        const LookPoint* look = m_field.getLookPoint(m_field.m_lookPointTarget);
        // The name isn't copied, so it should be used at once and not kept past the look point's
        // life.
        return look != nullptr ? look->objName : nullptr;
    }
    bool getEntryBoxTarget(const char* name, const char** nextMap, const char** entry) override {
        const EntryBox* box = m_field.findEntryBox(name);
        // The two names are written only when the box is found; on false the caller's pointers
        // keep their old values.
        if (box == nullptr) {
            return false;
        }
        *nextMap = box->next;
        *entry = box->entry;
        return true;
    }
    bool isPlayerInEntryBox(const char* name, bool activeOnly) override {
        const EntryBox* box = m_field.findEntryBox(name);
        const CharWork* player = m_field.getPlayerChara();
        // activeOnly adds the enabled bit as a condition; without it a disabled box counts as
        // well. No box of that name or no player gives false.
        if (box == nullptr || player == nullptr || (activeOnly && (box->flags & EntryBox::kEnabled) == 0)) {
            return false;
        }
        return box->contains(player->getPosition());
    }
    void setBattle(std::uint32_t slot, std::int32_t battleSet, std::int32_t monsterSet) override {
        (void)m_field.setBattle(slot, battleSet, monsterSet);
    }
    void raiseExtraEncounters() override { m_field.m_multiSetBattle = 1; }
    void requestBattle(std::int32_t battleSet, std::int32_t monsterSet, std::int32_t kind) override {
        // Empties a party that an earlier setFixedBattleParty left, so prepareBattle below finds
        // no fixed members.
        m_field.m_fixedBattleParty.count = 0;
        m_field.prepareBattle(battleSet, monsterSet, kind, 0xFFFF, 0, false, 1);
    }
    void setFixedBattleParty(const std::uint16_t* ids, std::uint32_t count) override {
        FixedBattleParty& party = m_field.m_fixedBattleParty;
        // Ids beyond the capacity are dropped without a report. The count is cut first and the
        // loop runs to the cut count, so neither array index can pass the party's end.
        party.count = count < FixedBattleParty::kCapacity ? count : FixedBattleParty::kCapacity;
        for (std::uint32_t n = 0; n < party.count; ++n) {
            party.ids[n] = ids[n];
        }
    }
    std::int16_t getTalkSlotMode(std::uint32_t slot) override {
        // A slot number out of range also gives -1, so the caller can't tell it from a slot whose
        // mode is -1.
        return slot < FieldTalkSlots::kSlotCount ? m_field.m_talkSlots.slotMode[slot] : -1;
    }
    void setTalkSlotMode(std::uint32_t slot, std::int16_t mode) override {
        // A write to a slot number out of range is ignored, to match the -1 that the getter gives
        // for it.
        if (slot < FieldTalkSlots::kSlotCount) {
            m_field.m_talkSlots.slotMode[slot] = mode;
        }
    }
    bool isInTalkSlot(std::uint32_t slot, std::uint16_t id) override { return m_field.m_talkSlots.contains(slot, id); }
    void clearTalkSlot(std::uint32_t slot) override { m_field.m_talkSlots.clear(slot); }
    std::int16_t getTalkMode() override { return m_field.m_talkSlots.talkMode; }
    void setTalkMode(std::int16_t mode) override { m_field.m_talkSlots.talkMode = mode; }
    std::uint16_t getTalkPartnerId() override { return m_field.m_talkingChrId; }
    void showFieldHud(float seconds) override {
        // Counterpart of hideFieldHudNow with the same 0xFF mask, but fading over the given time.
        // Both calls do nothing while the HUD-hidden state is set.
        m_field.showMinimap();
        m_field.showFieldHud(seconds, 0xFF);
    }
    void setTalkCameraFlag(bool on) override { m_field.m_talkSlots.talkCamera = on ? 1 : 0; }
    // The talk's speaker, its first face window and partner go, the player
    // takes the controls again and the event music is the one of before it.
    void finishTalk() override {
        m_field.m_msgWindow.setSpeakerName("");
        // close() takes the character and not the window, so the character is read from window 0
        // first. An empty window is left alone.
        if (const void* shown = m_field.m_faceWindows.windowAt(0).character; shown != nullptr) {
            m_field.m_faceWindows.close(shown);
        }
        m_field.m_talkingChrId = 0xFFFF;
        m_field.m_runningEventId = 0;
        m_field.setRiderSoundVolume(1.0f);
        m_field.m_playerControl.reset();
        FieldTalkSlots& talks = m_field.m_talkSlots;
        // Only the id and the stream go back into the map's music settings; playback isn't started
        // here. A talk that ends without saved music leaves the settings as they are.
        if (talks.musicSaved != 0) {
            m_field.m_mapBgmDefault = talks.savedMusicId;
            m_field.m_mapBgmStream = talks.savedMusicStream;
            talks.musicSaved = 0;
        }
        talks.talkCounter = 0;
    }
    void setEventMusic(std::uint16_t id, float volume, float fade, std::uint8_t stream) override {
        // The fade-out isn't a script argument, so the map's present value is passed in again and
        // stays unchanged.
        m_field.setMapBgmParams(id, volume, fade, m_field.m_mapBgmFadeOut, stream);
    }
    void playMapBgm() override { m_field.playMapBgm(0); }
    void setBgmReplacement(std::uint16_t from, std::uint16_t to) override { m_field.setBgmReplacement(from, to); }
    void setOverrideMusic(std::uint16_t id) override { m_field.setMapBgm(id); }
    void setTreasureBox(const char* object, const char* name, std::uint16_t flag, std::int32_t value) override {
        m_field.setTreasureBox(object, name, flag, value);
    }
    std::int32_t openTreasureAtLookPoint(bool skipAnimation) override {
        return m_field.openTreasureAtLookPoint(skipAnimation);
    }
    void closeTreasureAtLookPoint() override;
    void setBreakObject(const char* object, const char* name, const std::int32_t* v) override {
        // v has to hold six values. They are narrowed to the widths passed here, all but v[2],
        // which goes through with its full 32 bits. An id of 70000 in v[0] would therefore arrive
        // as 4464.
        set_breakobject(&m_field, object, name, static_cast<std::uint16_t>(v[0]), static_cast<std::int16_t>(v[1]),
                        v[2], static_cast<std::uint16_t>(v[3]), static_cast<std::uint16_t>(v[4]),
                        static_cast<std::uint8_t>(v[5]));
    }
    void addObjectLookPoint(const char* object, const char* name) override {
        (void)m_field.addObjectLookPoint(object, name);
    }
    void restorePlayerPlacement() override { m_field.restorePlayerPlacement(0); }
    bool setLookPointValue(const char* name, std::uint16_t value) override {
        LookPoint* look = m_field.findLookPoint(name);
        if (look != nullptr) {
            // The value is the look point's type, the same number that getInteractionObject
            // reports as the kind.
            look->type = value;
        }
        return look != nullptr;
    }
    bool setMapObjectSecondFlag(const char* name, std::uint16_t flag) override {
        ObjectWork* object = m_field.findMapObject(name);
        if (object != nullptr) {
            // The second flag of the command is the object's found flag. The result only tells
            // whether the object exists, not whether the flag was different before.
            object->m_foundFlag = flag;
        }
        return object != nullptr;
    }
    bool testGameFlag28() override { return m_field.testGameFlag28(); }
    std::int32_t getMountKind() override { return FieldControlRows::getMountKind(m_field); }
    void clearMountsNearPlayer() override { FieldControlRows::clearMountsNearPlayer(m_field); }
    void setBikePaint(ScriptCharacter* bike, std::uint16_t paint) override {
        HorseMenu::SetBikePaint(dynamic_cast<CharWork*>(bike), paint, 0);
    }
    bool seatEventRider(ScriptCharacter* rider, ScriptCharacter* mount, std::int32_t seat,
                        std::uint32_t pose) override {
        return m_field.attachRiderToVehicle(dynamic_cast<CharWork*>(rider), dynamic_cast<CharWork*>(mount), seat, pose);
    }
    void unseatEventRider(ScriptCharacter* rider) override {
        m_field.detachRiderFromVehicle(dynamic_cast<CharWork*>(rider));
    }
    void unseatEventRiders() override { m_field.detachAllRiders(); }
    void makeCompanion(ScriptCharacter* character) override {
        if (auto* companion = dynamic_cast<CharWork*>(character); companion != nullptr) {
            FieldControlRows::placeCompanion(m_field, *companion);
        }
    }
    void setFollowerSeat(std::uint32_t seat, ScriptCharacter* character, std::uint32_t flags, float radius) override {
        // Without a character the seat's present rider is taken, so the script can change just the
        // flags and the radius. A seat number past the last one has no rider to take and gives
        // null.
        CharWork* follower = character != nullptr ? dynamic_cast<CharWork*>(character)
                             : seat < FieldCharacterRecords::kRiderSeats ? m_field.m_riders[seat]
                                                                          : nullptr;
        m_field.assignRider(static_cast<std::int32_t>(seat), follower, flags, radius);
    }
    void createFollower(std::uint32_t seat, std::uint16_t modelId, float radius, float height, std::uint8_t kind,
                        std::uint8_t standType, std::uint16_t options) override {
        (void)m_field.createRider(static_cast<std::int32_t>(seat), modelId, radius, height, kind, standType, options);
    }
    void removeFollower(std::uint32_t seat) override { m_field.releaseRider(static_cast<std::int32_t>(seat)); }
    bool isFollower(ScriptCharacter* character) override {
        for (const CharWork* rider : m_field.m_riders) {
            // The null test is needed: a null character also casts to null and would otherwise
            // match an empty seat, making nobody a follower.
            if (rider != nullptr && rider == dynamic_cast<CharWork*>(character)) {
                return true;
            }
        }
        return false;
    }
    void placeFollowers() override { m_field.placeRidersAroundPlayer(); }
    void attachRidersAuto(bool bike, bool storeBack) override { m_field.attachRiderToHorseAuto(bike, storeBack); }
    void playRidersMotion(ScriptCharacter* mount, std::int32_t kind, float blend) override {
        m_field.playRiderMotion(dynamic_cast<CharWork*>(mount), kind, blend);
    }
    // The character must not be null in the two guide calls: the guides are kept under its id,
    // which is read directly, without the cast and test used in other commands.
    bool addFieldGuide(ScriptCharacter* character, const FieldGuideValues& values) override {
        return m_field.m_fieldGuides.add(character->getId(), values);
    }
    void removeFieldGuide(ScriptCharacter* character, std::uint16_t guide) override {
        m_field.m_fieldGuides.remove(character->getId(), guide);
    }
    void openCounterWindow(std::uint32_t work, const char* caption) override {
        m_field.m_counterWindow.open(work, caption);
    }
    // The work the window counted goes back to 0 with it.
    void closeCounterWindow() override {
        FieldCounterWindow& window = m_field.m_counterWindow;
        // Comes before close(), because the number of the work is read from the window. The reset
        // is left out when the window counts no work or there is no application to hold it.
        if (window.getWork() != FieldCounterWindow::kNoWork && m_field.app != nullptr) {
            m_field.app->setWork(window.getWork(), 0);
        }
        window.close();
    }
    void swapTextures(const char* object, ScriptCharacter* character, std::int32_t material,
                      const char* const names[3]) override {
        // An object name wins over the character. A name that finds nothing gives null and doesn't
        // fall back to the character, so nothing is changed in that case.
        ObjectBase* target = object != nullptr ? static_cast<ObjectBase*>(m_field.findMapObject(object))
                                               : static_cast<ObjectBase*>(dynamic_cast<CharWork*>(character));
        if (target != nullptr) {
            (void)target->setMaterialTextures(material, names[0], names[1], names[2]);
        }
    }
    void resetTextureSwaps(ScriptCharacter* character) override {
        if (auto* chara = dynamic_cast<CharWork*>(character); chara != nullptr) {
            chara->resetTextureChanges();
        }
    }
    void setMoveTuning(std::uint32_t kind, float speed, float rate) override {
        // Speed and rate for walk, run and dash. A negative argument takes the default for its own
        // half only: kind 1 with speed -1 and rate 0.5 gives a run speed of 8.0 and a rate of 0.5.
        // Zero is kept as a real value.
        static constexpr float kDefaults[3][2] = {{1.6f, 1.0f}, {8.0f, 1.2f}, {12.0f, 1.5f}};
        // The three tables below have three entries each, so a larger kind has to end here.
        if (kind > 2) {
            return;
        }
        FieldMap::MoveTuning& tuning = m_field.m_moveTuning;
        float* speeds[3] = {&tuning.walk, &tuning.run, &tuning.dash};
        float* rates[3] = {&tuning.walkRate, &tuning.runRate, &tuning.dashRate};
        *speeds[kind] = speed < 0.0f ? kDefaults[kind][0] : speed;
        *rates[kind] = rate < 0.0f ? kDefaults[kind][1] : rate;
    }
    bool isRiding(std::uint16_t id) override {
        // True for the player's mount as well as for an id the field knows as a rider, so it
        // covers both sides of a ride.
        return (m_field.m_playerMount != nullptr && m_field.m_playerMount->getId() == id) || m_field.isRider(id);
    }
    void changeMapObjectFlags(const char* prefix, std::uint32_t bits, bool clear) override {
        const std::size_t length = std::strlen(prefix);
        for (ObjectWork* object : m_field.getMapObjectList()) {
            if (std::strncmp(object->getName(), prefix, length) == 0) {
                // The sense is the reverse of changeEntryBoxFlags and changeGroupBoxFlags: true
                // clears the bits here, where true sets them there. The name is again a prefix
                // with regard to case.
                if (clear) {
                    object->resetObjFlag(bits);
                } else {
                    object->setObjFlag(bits);
                }
            }
        }
    }
    bool findNearestMapObject(const char* name, float at[3]) override;
    KX3CameraMngr* getCameraManager() override { return &m_field.getCameraMngr(); }
    bool getCurrentLookPoint(float at[3], float* yaw) override {
        const LookPoint* look = m_field.getLookPoint(m_field.m_lookPointTarget);
        // Gives the same place and yaw as getInteractionObject, without the kind, and leaves both
        // untouched on false.
        if (look == nullptr) {
            return false;
        }
        for (std::uint32_t n = 0; n < 3; ++n) {
            at[n] = look->position[n];
        }
        *yaw = look->rotY;
        return true;
    }
    bool getMapObjectPlacement(const char* name, float at[3], float* yaw) override {
        const ObjectWork* object = m_field.findMapObject(name);
        if (object == nullptr) {
            return false;
        }
        at[0] = object->getPosition().getX();
        at[1] = object->getPosition().getY();
        at[2] = object->getPosition().getZ();
        *yaw = object->getRotation().getY();
        return true;
    }
    bool getTalkCameraFlag() override { return m_field.m_talkSlots.talkCamera != 0; }
    // The message window and choice menu commands.
    ListMenu* getListMenu(std::uint32_t n) override {
        return n < FieldMap::kMenuCount ? &m_field.m_listMenus[n] : nullptr;
    }
    ButtonMenu* getButtonMenu(std::uint32_t n) override {
        return n < FieldMap::kMenuCount ? &m_field.m_buttonMenus[n] : nullptr;
    }
    std::int16_t* getSavedCursor(std::uint32_t n) override {
        return n < FieldMap::kMenuCount ? m_savedCursors[n] : nullptr;
    }
    PopupMsgWindow* getPopupWindowOf(ScriptCharacter* character) override {
        const CharWork* speaker = dynamic_cast<CharWork*>(character);
        for (PopupMsgWindow& window : m_field.m_popupWindows) {
            // A null character must find nothing, so the speaker is tested first; otherwise it
            // would match a window whose speaker is null. A window that belongs to the speaker but
            // isn't shown is passed over too.
            if (speaker != nullptr && window.speaker == speaker && window.isShown()) {
                return &window;
            }
        }
        return nullptr;
    }
    void showLastItemExplain(std::int16_t mode) override {
        // The item comes from the scene's record of the last treasure. Without an application or a
        // scene it becomes kNoItem, and the window is still opened with that.
        const FieldScene* scene = m_field.getApp() != nullptr ? m_field.getApp()->getFieldMap() : nullptr;
        const std::uint16_t item = scene != nullptr ? scene->getLastTreasureItem() : UIItem_ItemExplain::kNoItem;
        // The field's own view goes first, and the one owned here is used only when the field has
        // none. isItemExplainShown and hideItemExplain make the same choice, so all three have to
        // be changed together or a window could be opened in one place and closed in the other.
        if (ItemExplainView* window = m_field.getItemExplainView()) {
            window->open(mode, item);
            return;
        }
        m_itemExplain.open(mode, item);
    }
    bool isItemExplainShown() override {
        const ItemExplainView* window = m_field.getItemExplainView();
        return window != nullptr ? window->isOpen() : m_itemExplain.isOpen();
    }
    void hideItemExplain() override {
        if (ItemExplainView* window = m_field.getItemExplainView()) {
            window->close();
            return;
        }
        m_itemExplain.close();
    }
    void placeWindow(std::int32_t kind, Window* window, const float values[3]) override {
        setSpriteTransform(kind, window, values[0], values[1], values[2]);
        // Follows each of the three placing calls: the free function works on the window's sprite
        // side, and the window then takes the result over.
        window->takeSpritePlacement();
    }
    void placeWindowAtCamera(Window* window, const float values[4], float width, bool vrCamera) override {
        placeSpriteInView(m_field.getCameraMngr(), window, values[0], values[1], values[2], values[3], width);
        window->takeSpritePlacement();
        (void)vrCamera;
    }
    void placeWindowAtChara(Window* window, const float values[4], float width, ScriptCharacter* character) override {
        // Without a character there is no place to work out, so the window stays where it was.
        if (const CharWork* chara = dynamic_cast<CharWork*>(character); chara != nullptr) {
            placeSpriteAtCharacter(m_field.getCameraMngr(), window, values[0], values[1], values[2], values[3], width,
                                   *chara);
            window->takeSpritePlacement();
        }
    }
    UIItem_ItemExplain& getItemExplain() { return m_itemExplain; }
    // The field menu, HUD and screen commands.
    CampMenu* getCampMenu() override { return m_field.getHeapMembers().campMenu; }
    HorseMenu* getHorseMenu() override { return m_field.getHeapMembers().horseMenu; }
    HelpMenu* getHelpMenu() override { return m_field.getHeapMembers().helpMenu; }
    NoteMenu* getNoteMenu() override { return m_field.getHeapMembers().noteMenu; }
    Mg08SelectMenu* getDeckSelectMenu() override { return m_field.getHeapMembers().mg08SelectMenu; }
    // The refresh flag also reloads the time's assets and resets the renderer.
    void changeTimeType(std::int32_t type, std::int32_t refresh) override {
        // The one refresh value is passed for all three of the field's options, so the script
        // can't ask for one of them alone.
        m_field.changeTimeType(type, refresh, refresh, refresh);
    }
    void closePromptPopups(float seconds) override {
        // The same pair of prompts that FieldMap::closeCharaPopups closes at once; here the script
        // chooses the time.
        m_field.m_actionPopup.close(seconds);
        m_field.m_buttonPopup.close(seconds);
    }
    void hidePlaceWindows(float seconds) override { m_field.hidePlaceWindows(seconds); }
    bool startTimer(std::int32_t workIndex, std::int32_t hundredths, const char* endFunction) override {
        return m_field.startTimer(workIndex, hundredths, endFunction);
    }
    void stopTimer() override { m_field.stopTimer(); }
    void playScreenEffect(std::int32_t kind, std::int32_t slot) override {
        ::playScreenEffect(m_field.getScreenEffects(), kind, slot);
    }
    bool isScreenEffectPlaying(std::int32_t slot) override {
        // The leading :: is needed: inside the class the plain name means this method, which takes
        // other arguments.
        return ::isScreenEffectPlaying(m_field.getScreenEffects(), slot);
    }
    void stopScreenEffect(std::int32_t slot, bool immediate) override {
        ::stopScreenEffect(m_field.getScreenEffects(), slot, immediate);
    }
    FieldNoticePlateBase* getNoticePlate() override { return m_field.getHeapMembers().noticePlate; }
    UIItem_ActiveNoticeLog* getNoticeLog() override { return &m_field.getNoticeLog(); }
    void showPlaceName() override;
    void removeMinimapMarker(std::uint32_t id) override;
    void trackMapObject(const char* name, const float offset[3], const float point[3]) override {
        // The buffer holds 64 bytes, so a longer name is cut to 63 characters and still ends with
        // a terminator.
        std::snprintf(m_tracker.object, sizeof m_tracker.object, "%s", name);
        for (std::uint32_t n = 0; n < 3; ++n) {
            m_tracker.offset[n] = offset[n];
            m_tracker.point[n] = point[n];
        }
        // Decided from the name as passed at the time of this call. The name, offset and point are
        // stored even when the object isn't found.
        m_tracker.state = m_field.findMapObject(name) != nullptr ? 2 : 0;
    }
    // The object tracker the scripts set: the map object it follows, its
    // offset and point; state 2 while the object exists, else 0.
    struct ObjectTracker {
        char object[64] = {};
        float offset[3] = {};
        float point[3] = {};
        std::int32_t state = 0;
    };
    const ObjectTracker& getObjectTracker() const { return m_tracker; }
    // The face window, movie and calendar commands.
    FaceWindowSet* getFaceWindows() override { return &m_field.m_faceWindows; }
    EventCalendar* getEventCalendar() override { return &m_field.m_calendar; }
    void openMonitor(std::int32_t no, ScriptCharacter* character, const char* object, const char* node,
                     std::int32_t material) override {
        // The character and the object are looked up here and either may come out as null; the
        // monitor gets both results as they are.
        m_field.m_monitors.open(no, asSpeaker(character), m_field.findMapObject(object), node, material);
    }
    void setMonitorCamera(std::int32_t no, const float eye[3], const float angles[4], float zoom) override {
        m_field.m_monitors.setCamera(no, eye, angles, zoom);
    }
    void setMonitorBubblePoint(std::int32_t no, const float point[3]) override {
        m_field.m_monitors.setBubblePoint(no, point);
    }
    void closeMonitor(std::int32_t no) override { m_field.m_monitors.close(no); }
    void releaseMonitor(std::int32_t no) override { m_field.m_monitors.release(no); }
    bool isCharaClone(ScriptCharacter* character) override {
        if (character == nullptr) {
            return false;
        }
        const std::uint16_t id = character->getId();
        // Both conditions have to hold: the slots know a source for the id, and the clone id they
        // give for it is the id itself. A source whose clone has another id fails the second one
        // and isn't reported as a clone.
        return m_field.m_cloneSlots.getSourceId(id) != 0xFFFF && m_field.m_cloneSlots.getCloneId(id) == id;
    }
    bool runCloneCommand(const ScriptCloneCommand& command) override {
        return ::runCloneCommand(m_field, command);
    }
    bool bindPopupToMonitor(ScriptCharacter* character, PopupMsgWindow* bubble) override {
        // -1 stands for no monitor. The result tells whether the character has one, so it can be
        // true with a null bubble, when nothing was bound.
        const std::int32_t no = character != nullptr ? m_field.m_monitors.findNumberByCharacter(character->getId()) : -1;
        if (no >= 0 && bubble != nullptr) {
            bubble->monitor = no;
        }
        return no >= 0;
    }
    // The map jump and animated-scene commands.
    MapJump* getMapJump() override { return m_field.getHeapMembers().mapJump; }
    UIItem_ActiveTodo* getActiveTodo() override { return &m_field.getActiveTodo(); }
    MayaScene* getMayaScene(std::uint32_t n) override {
        return n < FieldMap::kMayaSceneCount ? &m_field.m_mayaScenes[n] : nullptr;
    }
    bool loadMayaSceneByChr(MayaScene& scene, ScriptCharacter* character, const char* clip) override {
        CharWork* chr = dynamic_cast<CharWork*>(character);
        AnimeClipTableEntry entry;
        // The entry is read only when the search succeeded. Otherwise the scene gets a null asset
        // name, but still the clip name and, if there is a character, its animation set.
        const bool found = chr != nullptr && clip != nullptr && chr->findClipTableEntry(clip, entry);
        return scene.loadByChr(found ? entry.m_assetName : nullptr, chr != nullptr ? chr->getAnimationSet() : nullptr,
                               clip);
    }
    const Zizuz::PWorldMatrix* findMayaSceneNode(std::uint32_t n, const char* node) override {
        // Each step of the way is tested in turn: the scene number, the attachment, its node and
        // the inner node. The result is the node's own matrix pointer and not a copy, so it lasts
        // no longer than the loaded scene.
        const MayaSceneAttachment* attachment =
            n < FieldMap::kMayaSceneCount ? m_field.m_mayaScenes[n].findAttachment(node) : nullptr;
        return attachment != nullptr && attachment->node != nullptr && attachment->node->m_node != nullptr
                   ? attachment->node->m_node->m_worldMatrix
                   : nullptr;
    }
    // The place wins over the entry point the next map names.
    void setNextMapStart(const float position[3], const float rotation[3]) override {
        // The place is stored in the field and the mark that keeps it in the application, so
        // without an application the numbers are stored but the mark isn't set.
        for (std::uint32_t n = 0; n < 3; ++n) {
            m_field.m_returnPosition[n] = position[n];
            m_field.m_returnTurn[n] = rotation[n];
        }
        if (KX3App* app = m_field.getApp()) {
            app->m_keepPosition = 1;
        }
    }
    RidingVoices* getRidingVoices() override {
        // Filled again on each call from the rider slots, where 0xFFFF means empty and becomes -1.
        // The same member is returned each time, so a pointer from an earlier call sees the new
        // numbers too.
        for (std::uint32_t n = 0; n < 3; ++n) {
            const std::uint16_t id = m_field.m_riderSlots[n];
            m_ridingVoices.riders[n] = id == 0xFFFF ? -1 : id;
        }
        return &m_ridingVoices;
    }
    // The field registry, light and fog commands.
    void addLookPoint(const char* name, std::uint8_t kind, std::uint16_t chrId, float reach, const float position[3],
                      const float vector[3], std::uint16_t flags) override {
        (void)m_field.addLookPoint(name, kind, "", chrId, position, vector, reach, flags);
    }
    // The field's removal leaves the record to its owner; a script's point
    // has no other, so it is freed here unless a marker still stands on it.
    void removeLookPointOf(std::uint16_t chrId) override {
        // The pointer has to be fetched before the removal, because the search by character id
        // goes through the field's list, which no longer has the point afterwards.
        LookPoint* look = m_field.findLookPointByChr(chrId);
        if (look == nullptr) {
            return;
        }
        (void)m_field.removeLookPointByChr(chrId);
        for (std::uint32_t n = 0; n < m_field.getMarkerCount(); ++n) {
            if (m_field.getMarker(n)->anchor == look) {
                return;
            }
        }
        delete look;
    }
    void addRandomPhaseMember(const char* name, ScriptCharacter* member, float low, float high) override {
        (void)m_field.addPhaseMember(name, dynamic_cast<CharWork*>(member), low, high);
    }
    void removeRandomPhaseMember(const char* name, ScriptCharacter* member) override {
        m_field.removePhaseMember(name, dynamic_cast<CharWork*>(member));
    }
    void changeGroupBoxFlags(const char* name, std::uint16_t bits, bool set) override {
        m_field.changeGroupBoxFlags(name, bits, set);
    }
    // The equipment worn at the characters' nodes.
    bool hasEquip(ScriptCharacter* character, const char* node, const char* asset) override {
        return m_field.findAttachment(dynamic_cast<CharWork*>(character), node, asset) != nullptr;
    }
    std::uint16_t getEquipId(ScriptCharacter* character, const char* node) override {
        const EquipObject* object = m_field.findAttachment(dynamic_cast<CharWork*>(character), node, nullptr);
        // 9999 means that nothing is worn at the node. The quest reward item below starts from the
        // same number.
        return object != nullptr ? object->m_itemId : 9999;
    }
    void detachEquipAt(ScriptCharacter* character, const char* node) override {
        CharWork* chara = dynamic_cast<CharWork*>(character);
        // Several pieces can sit at one node, so pieces are taken off until the search finds none.
        // The limit of 100 passes ends the loop even if a detach leaves its piece in place.
        for (std::uint32_t pass = 0; pass < 100 && m_field.findAttachment(chara, node, nullptr) != nullptr; ++pass) {
            m_field.detachAttachment(chara, node, true);
        }
    }
    void moveEquip(ScriptCharacter* character, const char* from, const char* to) override {
        m_field.moveEquip(dynamic_cast<CharWork*>(character), from, to);
    }
    bool attachEquip(ScriptCharacter* character, const char* node, const char* asset, std::uint16_t itemId,
                     std::uint16_t slotKind, const float matrix[16]) override {
        return m_field.attachEquip(dynamic_cast<CharWork*>(character), node, asset, itemId, slotKind, matrix, 0, 0) !=
               nullptr;
    }
    void updateAttachedEquip(ScriptCharacter* character) override {
        update_attached_equip(m_field, dynamic_cast<CharWork*>(character));
    }
    void mapMarker(std::uint8_t kind, std::uint16_t marker, std::uint16_t icon, const std::uint16_t values[3],
                   std::uint16_t chrId, const float point[3], const char* name) override {
        // kind is a marker kind except for three numbers that are commands: 10 removes the quest
        // markers of chrId, 11 clears the markers, and 255 clears them and fills them in again
        // from the table.
        switch (kind) {
            case 10: m_field.removeMarkers(MinimapMarker::kQuest, chrId); break;
            case 11: m_field.clearMarkers(); break;
            case 255:
                // Cleared before the refill, since adding the table's markers to those already
                // there would leave them standing twice.
                m_field.clearMarkers();
                m_field.addMarkersFromTable();
                break;
            default:
                (void)m_field.addMinimapMarker(kind, marker, icon, values[0], values[1], values[2], chrId,
                                               Zizuz::Math::Vector3(point[0], point[1], point[2]), name);
                break;
        }
    }
    void addFallReturnPoint(float x, float z, float angle) override { (void)m_field.addFallReturnPoint(x, z, angle); }
    void setFog(const float range[2], const float height[4], const float colour[3], float time) override {
        // The script's fog passes FLT_MAX as the last argument, where FieldMap::restoreMapFog
        // leaves that argument to its default.
        m_field.setFogTargets(range, height, colour, time, FLT_MAX);
    }
    void restoreMapFog(float time) override { m_field.restoreMapFog(time); }
    void changeMapLight(std::uint16_t kind, const float value[3], std::int16_t ms) override {
        m_field.changeMapLight(kind, value, ms);
    }
    bool changeCharaLight(std::uint8_t mode, const float angles[3], float out[3]) override {
        return m_field.changeCharaLight(mode, angles, out);
    }
    void markColorFilter(const char* objectName, ScriptCharacter* character, std::uint8_t action) override {
        // Here the character goes first and the name is used only without one, the reverse of
        // swapTextures. A character that isn't a CharWork gives null, and the name isn't tried
        // after it.
        ObjectBase* object = character != nullptr ? static_cast<ObjectBase*>(dynamic_cast<CharWork*>(character))
                                                  : m_field.findMapObject(objectName);
        if (object != nullptr) {
            FieldMap::markColorFilter(*object, action);
        }
    }

    // The ride command.
    bool mountForScript(std::uint16_t riderId, bool noFade) override {
        KX3App* app = m_field.getApp();
        const HorseTable* horses = app != nullptr ? app->getTables().horse : nullptr;
        // An id that the horse table knows is used as it is. Any other id, or no table at all,
        // makes the field select its riders, and the mount is then whatever m_vehicleId holds
        // after that.
        std::uint16_t id = horses != nullptr && horses->find(riderId) != nullptr ? riderId : 0xFFFF;
        if (id == 0xFFFF) {
            m_field.selectRiders(false);
            id = m_field.m_vehicleId;
        }
        // 0xFFFF after both tries means there is no mount, so nothing is requested and the script
        // gets false.
        return id != 0xFFFF && m_field.requestMount(id, true, noFade);
    }
    void dismountForScript(bool atOnce, bool finish) override {
        (void)m_field.requestDismount(atOnce);
        // The riding state is read after the request, which may have changed it. Only state 3 is
        // completed here; with another state, finish has no effect and the camera isn't reset.
        if (finish && m_field.m_playerControl.m_ridingState == 3) {
            m_field.dismountVehicle(false);
            m_field.resetCamera();
        }
    }
    std::int32_t getMountState() override { return m_field.m_playerControl.m_ridingState; }
    // The camera's look point eased (0.6 s, curve 3) to the player's head
    // plus the camera's follow offset, 0.3 behind the player, lowered by drop.
    void lookAtPlayerHead(float drop) {
        const CharWork* player = m_field.getPlayerChara();
        if (player == nullptr) {
            return;
        }
        float head[3] = {};
        player->getLookPoint(0.0f, head);
        KX3CameraMngr& camera = m_field.getCameraMngr();
        const float* offset = camera.getParam().offset;
        // drop is added, so a negative number lowers the point: a head height of 1.5, an offset of
        // 0.2 and a drop of -1.6 give 0.1. Mode 3 of rideStep passes that -1.6, mode 2 passes 0.
        const Zizuz::Math::Vector3 point = Zizuz::Math::Vector3(head[0] + offset[0], head[1] + offset[1] + drop,
                                                                head[2] + offset[2]) -
                                           player->getForwardVector() * 0.3f;
        camera.setFollowTarget(point, 0.6f, 3, 0);
    }
    void startCharaViewer() override { m_field.startCharaViewer(); }
    bool isCharaViewerRunning() override { return !m_field.isCharaViewerDone(); }
    bool finishCharaViewer() override { return m_field.finishCharaViewer(); }
    // mode is the script's command number, and one without a case does nothing. Numbers 2 and 3
    // are passed on as the climb state itself, while 5 and 14 both set state 5.
    void rideStep(std::uint8_t mode) override {
        switch (mode) {
            case 2: case 3:
                m_field.stopPlayerMotion(false);
                m_field.setClimbState(mode);
                lookAtPlayerHead(mode == 3 ? -1.6f : 0.0f);
                break;
            case 4: m_field.m_playerControl.endClimb(); break;
            case 5: case 14:
                m_field.stopPlayerMotion(false);
                m_field.setClimbState(5);
                // 14 also drops the duct mark an "EN_duct" entry set, and
                // leaves the camera and the minimap as they are.
                if (mode == 14 && m_field.app != nullptr) {
                    m_field.app->setStateFlags(m_field.app->getStateFlags() & ~StateFlag::kDuct.mask);
                }
                break;
            case 7: (void)m_field.m_playerControl.endAttackStance(); break;
            // Sets the riding state back directly, without the request and dismount calls that
            // dismountForScript makes.
            case 11: m_field.m_playerControl.m_ridingState = 0; break;
            case 15: case 16:
                // The object the current look point names is marked while
                // the player acts on it.
                if (const char* name = getCurrentLookPointName2(); name != nullptr) {
                    // The object is looked up anew for both modes. A script that marks with 15 has
                    // to send 16 while the same look point is current, or the mark of the first
                    // object stays.
                    if (ObjectWork* object = m_field.findMapObject(name); object != nullptr) {
                        if (mode == 15) {
                            object->m_highlightColour = ObjectWork::kLookPointHighlight;
                            object->setObjFlag(ObjectWork::kFlagHighlighted);
                        } else {
                            object->m_highlightColour = 0;
                            object->resetObjFlag(ObjectWork::kFlagHighlighted);
                        }
                    }
                }
                break;
            case 17: m_field.enterDuctMode(); break;
            case 18: m_field.leaveBit28Mode(); break;
            default: break;
        }
    }

    void addProximityTrigger(ScriptCharacter* character, const char* objectName, float radius,
                             const std::uint16_t flags[2], const char* function, float height) override {
        auto* chara = dynamic_cast<CharWork*>(character);
        // The name is looked up only when there is no character, so a call that passes both makes
        // a trigger for the character alone.
        ObjectWork* object = chara == nullptr && objectName != nullptr ? m_field.findMapObject(objectName) : nullptr;
        // A character gets at most one trigger, and a second call for it is ignored. Map objects
        // aren't tested for an earlier one, so each call for an object adds a record.
        if ((chara == nullptr && object == nullptr) || (chara != nullptr && m_field.findProximityTrigger(chara) != nullptr)) {
            return;
        }
        auto* trigger = new ProximityTriggerRecord();
        if (trigger == nullptr) {
            return;
        }
        // The place is copied as it is now, and the record also keeps the pointer to the character
        // or the object. One of the two is non-null here because of the test above.
        const Zizuz::Math::Vector3 at = chara != nullptr ? chara->getPosition() : object->getPosition();
        trigger->position[0] = at.getX();
        trigger->position[1] = at.getY();
        trigger->position[2] = at.getZ();
        trigger->radius = radius;
        trigger->height = height;
        trigger->flag = flags[0];
        trigger->flag2 = flags[1];
        trigger->character = chara;
        trigger->mapObject = object;
        // A null name counts as an empty one, and a long name is cut so that the last byte stays
        // free. The terminator isn't copied, so it has to come from the newly built record.
        const std::size_t length = strnlen(function != nullptr ? function : "", sizeof trigger->function - 1);
        std::memcpy(trigger->function, function != nullptr ? function : "", length);
        (void)m_field.addProximityTrigger(trigger);
    }

    // The effect command.
    ObjectBase* getCharaObject(ScriptCharacter* character) override { return dynamic_cast<CharWork*>(character); }
    EffectPlayWork** getCharaEffectSlot(ScriptCharacter* character, std::int32_t n) override {
        auto* chara = dynamic_cast<CharWork*>(character);
        // Gives the address of the slot, not the work in it, so the effect command can store into
        // the character's slot as well as read it.
        return chara != nullptr ? chara->getEffectSlotPlace(n) : nullptr;
    }
    KX3EffectData** getCharaEffectData(ScriptCharacter* character, std::int32_t n) override {
        auto* chara = dynamic_cast<CharWork*>(character);
        // Only slots 32 to 63 are open to the script. dropEffectData searches the same range, so
        // the two limits have to be changed together.
        return chara != nullptr && n >= 32 && n < 64 ? chara->getEffectFileSlot(n) : nullptr;
    }
    bool getCharaNodePosition(ScriptCharacter* character, const char* name, float at[3]) override {
        auto* chara = dynamic_cast<CharWork*>(character);
        Zizuz::Math::Matrix4 world;
        // A node that isn't found or has no matrix ends here with the caller's array untouched.
        if (chara == nullptr || !CharWork::nodeWorldMatrix(chara->findNode(name), world)) {
            return false;
        }
        // Column 3 of the world matrix is its translation, which is the node's place in the world.
        at[0] = world.getCol(3).getX();
        at[1] = world.getCol(3).getY();
        at[2] = world.getCol(3).getZ();
        return true;
    }
    void adoptScriptEffect(EffectPlayWork* work) override {
        if (work != nullptr) {
            work->hit.callback = &fieldEffectHitCallback;
        }
    }
    bool getLookPointPosition(const char* name, float at[3]) override {
        const LookPoint* look = m_field.findLookPoint(name);
        if (look == nullptr) {
            return false;
        }
        for (int n = 0; n < 3; ++n) {
            // The mark's offset is added here, while getInteractionObject and getCurrentLookPoint
            // give the bare position. The results for one look point therefore differ whenever its
            // mark is set off from it.
            at[n] = look->position[n] + look->markPos[n];
        }
        return true;
    }
    bool getCameraTargetAndAngles(float target[3], float angles[3]) override {
        const KX3CameraMngr& camera = m_field.getCameraMngr();
        const Zizuz::Math::Vector3 at = camera.getLiveTarget();
        const CameraParam& param = camera.getParam();
        target[0] = at.getX();
        target[1] = at.getY();
        target[2] = at.getZ();
        // The order is pitch, yaw, roll, in the units the camera parameters use, without
        // conversion to degrees.
        angles[0] = param.pitch();
        angles[1] = param.yaw();
        angles[2] = param.roll();
        return true;
    }
    void stopCharaEffects(ScriptCharacter* character) override {
        if (auto* chara = dynamic_cast<CharWork*>(character)) {
            chara->stopAllEffects();
        }
    }
    void dropEffectData(const KX3EffectData* data) override {
        for (std::uint32_t n = 0; n < m_field.getCharacterCount(); ++n) {
            CharWork* chara = m_field.getCharacter(n);
            // The null test sits in the loop condition, so an empty entry in the character list
            // just gives no passes.
            for (std::int32_t slot = 32; chara != nullptr && slot < 64; ++slot) {
                // Clears each slot that still names the data, in each character, so that none
                // keeps a pointer to data about to go. The data itself isn't freed here.
                if (KX3EffectData** file = chara->getEffectFileSlot(slot); file != nullptr && *file == data) {
                    *file = nullptr;
                }
            }
        }
    }
    void stopMapEffects(const char* name) override { m_field.stopMapEffects(name); }
    void replayMapEffect(const char* name) override {
        EffectObject* object = name != nullptr ? m_field.findEffectObject(name) : nullptr;
        // A null name and a name without a record both end here, before any playing effect is
        // touched.
        if (object == nullptr) {
            return;
        }
        // One playing effect a record: a still playing one ends first and
        // no longer clears the record's handle.
        if (EffectPlayWork* playing = object->playing; playing != nullptr) {
            object->playing = nullptr;
            playing->handleSlot = nullptr;
            playing->stop(true);
        }
        m_field.startEffectObject(name);
    }
    // The equipment, attachment, mesh and map-object commands.
    ObjectWork* findMapObject(const char* name) override { return m_field.findMapObject(name); }
    void findMapObjects(const char* pattern, Zizuz::PArray<ObjectWork*>& out) override {
        (void)m_field.collectMapObjects(out, pattern);
    }
    std::uint32_t getMapObjectCount() override { return m_field.getMapObjectList().count(); }
    ObjectWork* getMapObject(std::uint32_t n) override {
        const Zizuz::PArray<ObjectWork*>& objects = m_field.getMapObjectList();
        // The list can shrink between two calls, so the index is tested on each call and a stale
        // one gives null.
        return n < objects.count() ? objects[n] : nullptr;
    }
    FieldMinimapSettings* getMinimap() override { return m_field.m_heap.minimap; }
    MinimapWork* getMinimapWork() override { return m_field.getMinimapWork(); }
    // Every model worn at the node (case ignored) plays the clip from its
    // start, on its first slot.
    void playEquipClip(ScriptCharacter* character, const char* node, const char* clip, bool loop, float blend,
                       const float times[3]) override {
        const CharWork* chara = dynamic_cast<CharWork*>(character);
        for (std::uint32_t n = 0; chara != nullptr && n < chara->getEquipmentCount(); ++n) {
            EquipObject* object = chara->getEquipment(n);
            // The node name is compared without regard to case, unlike the map objects' names, and
            // the search goes on after a match because several pieces can share a node.
            if (object != nullptr && _stricmp(object->getAttachPointName(), node) == 0) {
                (void)object->playAnimation(clip, blend, loop ? 1 : 0, 1, times[0], times[1], times[2], 0, 0, 0, 1.0f,
                                            0, 1, 0);
            }
        }
    }
    void loadMapObjectAsset(ObjectWork* object) override { m_field.loadMapObjectModel(object); }
    void releaseMapObjectAsset(ObjectWork* object) override { m_field.releaseMapObjectModel(object); }
    void addNoLoadFragment(const char* fragment) override { (void)m_field.addAssetExclusion(fragment); }
    void loadMapAsset(const char* name) override { (void)m_field.loadAsset(name, -1); }
    void unloadMapAsset(const char* name) override { (void)m_field.unloadAsset(name, 0); }
    void recordMapAsset(std::uint32_t hash) override { (void)m_field.recordLoadedAsset(hash); }
    // The link is handed out only when the field has its scene, because the link's calls use the
    // scene without a test. It is a member, so the script gets the same pointer each time and must
    // not use it once the scene is gone.
    ScriptCommuEvent* startCommuEvent() override { return m_field.startCommuEvent() != nullptr ? &m_commu : nullptr; }
    void endCommuEvent() override { m_field.finishCommuEvent(false, 0.0f); }
    ScriptCommuEvent* getCommuEvent() override { return m_field.getCommuEventManager() != nullptr ? &m_commu : nullptr; }

    // The field's characters speak in the application's talk windows while
    // the field is the commands' world.
    void installSpeaker() {
        if (m_field.app != nullptr) {
            m_field.app->setTextSpeaker(&m_speaker);
        }
    }
    void removeSpeaker() {
        // Taken out only if the application still uses this speaker; another world may have put in
        // its own since, and that one has to stay.
        if (m_field.app != nullptr && &m_field.app->getTextSpeaker() == &m_speaker) {
            m_field.app->setTextSpeaker(nullptr);
        }
    }

private:
    // Has to stay the first member: the speaker, the camera and the communication link are built
    // from it, and members are initialised in the order of their declaration.
    FieldMap& m_field;
    FieldTextSpeaker m_speaker{m_field};
    // Bound to the field's camera manager once, at construction, so the field has to keep the same
    // manager for as long as this world lives.
    FieldScriptCamera m_camera{m_field.getCameraMngr()};
    std::uint16_t m_lastQuestRewardItem = 9999;
    // The page-wait marker of wait_confirm, placed before the event thread.
    RidingVoices m_ridingVoices;
    FieldCommuEventLink m_commu{m_field};
    // The saved cursors of the four menu numbers (row, scroll top), which
    // outlive the menus' releases.
    std::int16_t m_savedCursors[FieldMap::kMenuCount][2] = {{-1, -1}, {-1, -1}, {-1, -1}, {-1, -1}};
    // The HUD's item explanation the talk texts open.
    UIItem_ItemExplain m_itemExplain;
    ObjectTracker m_tracker;
};

void FieldScriptWorld::showPlaceName() {
    KX3App* app = m_field.getApp();
    // Without an application there is no table, so the name stays null and the field's own window
    // is used.
    const PlaceTable* places = app != nullptr ? app->getTables().place : nullptr;
    const char* name = places != nullptr ? places->getNameByMap(app->getCurrentMapName()) : nullptr;
    // A name of one character or none goes to the HUD's place window, which
    // comes with the HUD.
    if (name != nullptr && std::strlen(name) > 1) {
        (void)app->nameVisual.open(280, 64, name, 0.0f);
        return;
    }
    m_field.showPlaceName(-2, true, false);
}

void FieldScriptWorld::removeMinimapMarker(std::uint32_t id) {
    // Rounds the id down to a multiple of ten, so 120, 123 and 127 all remove the marker whose id
    // is 120.
    const std::uint32_t wanted = id - id % 10;
    Zizuz::PArray<void*>& list = m_field.m_objectLists[5];
    const std::uint32_t count = list.count();
    for (std::uint32_t n = 0; n < count; ++n) {
        MinimapMarker* marker = m_field.getMarker(n);
        if (marker->markerId != wanted) {
            continue;
        }
        // The popup goes first, while the marker that holds it still exists.
        marker->closePopup(true);
        delete marker;
        // The last entry takes the freed place, which avoids moving the rest but changes the
        // order: removing b from a, b, c, d leaves a, d, c. With a single entry this is a copy
        // onto itself, and the list is reset below.
        list[n] = list[count - 1];
        if (count == 1) {
            list.reset();
        } else {
            // Gives the list its own storage back with one entry fewer, which drops the duplicate
            // left at the end.
            list.adopt(list.begin(), count - 1);
        }
        // Ends with the first match: count and the indexes no longer fit the shortened list, so
        // the loop must not go on.
        return;
    }
}

void FieldScriptWorld::applyPlayerSetting(const PartySwitchObject& setting) {
    // A setting that was never stored, or that holds no player id, leaves the player as it is.
    if (!setting.m_stored || setting.m_playerId == 0xFFFF) {
        return;
    }
    m_field.setPlayerChr(setting.m_playerId);
    // The id is tested again, since the field may have ended up with another player or none; the
    // stored place must not be given to someone else.
    if (CharWork* player = m_field.getPlayerChara(); player != nullptr && player->getId() == setting.m_playerId) {
        // Only the position comes from the setting. The heading is the one the player has now.
        player->placeForScript(setting.m_position, player->getRotation().getY(), true);
    }
}

void FieldScriptWorld::addWantedMonster(ScriptCharacter* character, const WantedMonster& wanted) {
    auto* monster = dynamic_cast<CharWork*>(character);
    // One record per monster: a second call for the same one changes nothing, and the values of
    // the first stay.
    if (monster == nullptr || m_field.findWantedMonster(monster) != nullptr) {
        return;
    }
    auto* record = new WantedMonsterRecord();
    if (record == nullptr) {
        return;
    }
    record->monsterId = monster->getId();
    record->monster = monster;
    // Copied when the monster is added, so later changes in the character don't reach the record.
    record->copied[0] = monster->getValue16(0);
    record->copied[1] = monster->getValue16(1);
    for (std::uint32_t axis = 0; axis < 3; ++axis) {
        record->point[axis] = wanted.point[axis];
    }
    record->heading = wanted.heading;
    record->radius = wanted.a;
    record->b = wanted.b;
    record->c = wanted.c;
    record->d = wanted.d;
    // The list holds the record only after a successful push; on failure it is freed here and the
    // monster stays without one.
    if (m_field.m_objectLists[3].pushBack(record) != Zizuz::ZE_RESULT_NO_ERROR) {
        delete record;
    }
}

void FieldScriptWorld::setFirstPersonView(ScriptCharacter* character, const float degrees[6]) {
    auto* chara = dynamic_cast<CharWork*>(character);
    if (chara == nullptr) {
        return;
    }
    // Degrees to radians, pi / 180: 90 degrees become about 1.5708. The limit angles at the end
    // are converted with it as well.
    constexpr float kRadians = 0.017453292f;
    // A step of zero time, made before the reads below so that position, height and facing are
    // those from after the update.
    chara->update(0.0f, -1);
    const Zizuz::Math::Vector3 look = chara->getPosition() + Zizuz::Math::Vector3(0.0f, chara->getHeight(), 0.0f);
    const Zizuz::Math::Vector3 facing = chara->getForwardVector();
    const float yaw = degrees[0] * kRadians;
    // In VR mode the script's pitch is left out and 0 is used, both for the camera and for the
    // stored record.
    const float pitch = m_field.isVrMode() ? 0.0f : degrees[1] * kRadians;
    KX3CameraMngr& camera = m_field.getCameraMngr();
    // Goes before the calls below, so that distance, target, angles and flag are set on a reset
    // camera and aren't undone by it.
    camera.reset();
    camera.setDistance(0.005f, 0.0f, 0, 0);
    // The target lies 0.1 + 0.005 ahead of the look point. With the camera 0.005 behind its
    // target, the eye comes to rest about 0.1 in front of the character when it looks along the
    // facing.
    camera.setTarget(look + facing * 0.1f + facing * 0.005f, 0.0f, 0, 0);
    camera.setAnglesDirect(pitch, yaw, 0.0f);
    camera.setFlags(kFirstPersonFlag);
    float* record = m_field.getScriptMapSettings().firstPerson;
    // The record's order isn't the input's: after distance, yaw and pitch come degrees 4 and 5,
    // and only then 2 and 3. Whoever reads the limits has to go by the record's order.
    const float values[7] = {0.005f, yaw, pitch, degrees[4] * kRadians, degrees[5] * kRadians, degrees[2] * kRadians,
                             degrees[3] * kRadians};
    for (std::uint32_t n = 0; n < 7; ++n) {
        record[n] = values[n];
    }
}

void FieldScriptWorld::closeTreasureAtLookPoint() {
    const LookPoint* look = m_field.getLookPoint(m_field.m_lookPointTarget);
    if (look == nullptr) {
        return;
    }
    // The look point knows its box only by the object's name, so the records are searched for that
    // name without regard to case. The first match plays its clip and ends the search.
    for (std::uint32_t n = 0; n < m_field.getTreasureCount(); ++n) {
        const TreasureBoxRecord* record = m_field.getTreasureRecord(n);
        if (record != nullptr && record->object != nullptr && record->object->getName() != nullptr &&
            _stricmp(record->object->getName(), look->objName) == 0) {
            (void)record->object->playAnimation("close", 0.0f, 0, 1, -1.0f, -1.0f, -1.0f, 0, 0, 0, 1.0f, 0, 0, 0);
            return;
        }
    }
}

bool FieldScriptWorld::findNearestMapObject(const char* name, float at[3]) {
    const CharWork* player = m_field.getPlayerChara();
    // Without a player the distances are measured from the world's origin, so an object can still
    // be found.
    const Zizuz::Math::Vector3 from = player != nullptr ? player->getPosition() : Zizuz::Math::Vector3(0.0f, 0.0f, 0.0f);
    // Compared with squared distances, so it is also the search's limit: an object 900 away gives
    // 810000 and counts, one 1000 away gives 1000000 and is never found.
    float best = 999999.0f;
    bool found = false;
    for (ObjectWork* object : m_field.getMapObjectList()) {
        // The whole name has to match, with regard to case; prefixes don't count here.
        if (std::strcmp(object->getName(), name) != 0) {
            continue;
        }
        const Zizuz::Math::Vector3 d = object->getPosition() - from;
        const float squared = Zizuz::Math::dot(d, d);
        // Strictly smaller, so of two objects at the same distance the one earlier in the list is
        // kept. at is written only on an improvement and stays untouched when nothing is found.
        if (squared < best) {
            best = squared;
            at[0] = object->getPosition().getX();
            at[1] = object->getPosition().getY();
            at[2] = object->getPosition().getZ();
            found = true;
        }
    }
    return found;
}

// The caller owns the result and gives it back through releaseFieldScriptWorld. Creating it
// doesn't make it the current field map; installFieldScriptWorld does that.
FieldScriptWorld* createFieldScriptWorld(FieldMap& field) { return new FieldScriptWorld(field); }

void releaseFieldScriptWorld(FieldScriptWorld* world) {
    // The global pointer is cleared only if it still names this world, so that releasing an old
    // one doesn't take away a newer one.
    if (world != nullptr && getFieldMap() == world) {
        setFieldMap(nullptr);
    }
    if (world != nullptr) {
        // The speaker is a member of the world, so the application has to let go of it before the
        // delete below.
        world->removeSpeaker();
    }
    delete world;
}

void installFieldScriptWorld(FieldScriptWorld* world) {
    // The previous world gives up its speaker before the new one puts in its own. Installing the
    // same world again skips this, and so does a current field map that isn't a FieldScriptWorld.
    if (auto* previous = dynamic_cast<FieldScriptWorld*>(getFieldMap()); previous != nullptr && previous != world) {
        previous->removeSpeaker();
    }
    setFieldMap(world);
    // Passing null takes the current world away: the field map pointer is cleared above, the
    // previous speaker is already gone, and no new one is set.
    if (world != nullptr) {
        world->installSpeaker();
    }
}
