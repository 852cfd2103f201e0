#include "game/field/field_script_world.h"

#include <cstring>

#include "game/app/kx3_app.h"
#include "game/draw/windows/free_wait_marker.h"
#include "game/draw/windows/popup_msg_window.h"
#include "game/field/char_work.h"
#include "game/objects/object_work.h"
#include "game/field/field_map.h"
#include "game/field/field_map_tables.h"
#include "game/field/field_script_camera.h"
#include "game/objects/object_work.h"
#include "game/script/script_world.h"

class FieldScriptWorld : public ScriptFieldMap, public Zizuz::PMemoryBase {
public:
    explicit FieldScriptWorld(FieldMap& field) : m_field(field) {}
    // The bubbles and the message window the commands put in the
    // application's window lists leave them before the field goes.
    ~FieldScriptWorld() override {
        for (PopupMsgWindow& window : m_field.m_popupWindows) {
            window.removeFromList();
        }
        m_field.m_msgWindow.removeFromList();
    }

    ScriptCharacter* findChara(std::uint16_t id, std::uint32_t flags) override { return m_field.findChara(id, flags); }
    ScriptCharacter* getPlayerChara() override { return m_field.getPlayerChara(); }
    std::uint32_t getCharacterCount() override { return m_field.getCharacterCount(); }
    ScriptCharacter* getCharacter(std::uint32_t n) override { return m_field.getCharacter(n); }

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

    bool isCloneModeOn() override { return false; }
    std::uint16_t getCloneReplacement(std::uint16_t) override { return 0xFFFF; }
    ScriptCharacterSet* getMenuCharacterSet() override { return nullptr; }
    ScriptCharacterSet* getAlternativeCharacterSet() override { return nullptr; }
    ScriptCharacter* getRoleSlot(std::uint32_t) override { return nullptr; }
    std::uint16_t getRoleId(std::uint32_t) override { return 0xFFFF; }
    ScriptCharacter* getGroupMember(std::uint32_t, std::int32_t) override { return nullptr; }
    ScriptCharacter* getGroupPair(std::uint32_t, std::uint32_t, std::uint32_t) override { return nullptr; }
    bool isCharacterViewerOpen() override { return false; }

    void setNameText(const char*) override {}
    void setPairListSetting(std::int32_t) override {}
    void resetFollowers() override {}
    void refreshFollowers() override {}
    void releaseRiders() override {}
    void resetPlayer(bool) override {}
    void setPlayerChr(std::uint16_t id) override { m_field.setPlayerChr(id); }
    std::uint16_t getLeaderId() override { return m_field.getPlayerChrId(); }
    void placeFormation(std::uint16_t) override {}
    void rebuildFollowers() override {}
    void takeLeaderAsPlayer() override {}

    void eventOperation(std::uint32_t kind) override { (void)m_field.runEventTable(static_cast<std::int32_t>(kind), m_field.m_runningEventId); }
    bool isEventBusy(std::int32_t) override { return m_field.isEventScriptRunning(); }
    bool isListMenuOpen() override { return false; }
    bool isMessageWindowOpen() override { return false; }
    // The event started on the thread; false without one, or when the
    // field goes to the event's map first.
    bool startCurrentEvent(ScriptThread* thread) override {
        const EventTable* table = m_field.getEventTable();
        if (table == nullptr || table->findEvent(static_cast<std::int16_t>(m_field.m_runningEventId)) == nullptr) {
            return false;
        }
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
        return row != nullptr && m_field.getApp() != nullptr && std::strcmp(row->map, m_field.getApp()->getCurrentMapName()) != 0;
    }
    void setEventSubState(std::int32_t) override {}

    ScriptCamera* getCamera() override { return &m_camera; }

    // The field commands.
    void setLastQuestRewardItem(std::uint16_t item) override { m_lastQuestRewardItem = item; }
    void releaseCharacter(std::uint16_t id) override { m_field.releaseCharacter(m_field.findChara(id, 1)); }
    void setMapObjectsColor(const float rgba[4], float seconds, std::int32_t curve) override {
        for (ObjectWork* object : m_field.getMapObjectList()) {
            object->setColor(Zizuz::Math::Vector4(rgba[0], rgba[1], rgba[2], rgba[3]), seconds, curve);
        }
    }
    void setMapObjectColorFactor(const float rgba[4], float seconds, std::int32_t curve) override {
        m_field.setMapObjectColor(Zizuz::Math::Vector4(rgba[0], rgba[1], rgba[2], rgba[3]), seconds, curve);
    }
    void playMapObjectClip(const char* namePrefix, const char* clip) override {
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
        box->flags = set ? box->flags | bits : box->flags & ~static_cast<std::uint32_t>(bits);
        return true;
    }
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
        m_field.m_placeOverrides.set(mapName, placeId);
    }
    void setPlayerControlEnabled(bool on) override { m_field.m_playerControl.m_controlEnabled = on ? 1 : 0; }
    void setPlayerControlAux(bool on) override { m_field.m_playerControl.m_auxControl = on ? 1 : 0; }
    void lockPlayerInput(float seconds) override { m_field.m_playerControl.lockInput(seconds, false); }
    void setAttackComboIndex(std::uint8_t index) override { m_field.m_playerControl.m_comboIndex = index; }
    void openRouteSelect(bool flag) override {
        RouteSelect* route = m_field.getHeapMembers().route;
        // Scenario flag 931 keeps the routes closed.
        const KX3App* game = getApp();
        if (route != nullptr && (game == nullptr || !game->checkFlag(931))) {
            route->open(flag);
        }
    }
    bool isRouteSelectActive() override {
        const RouteSelect* route = m_field.getHeapMembers().route;
        return route != nullptr && route->isActive();
    }
    void openScriptSaveMenu(std::int32_t mode) override {
        if (ScpSaveMenu* menu = m_field.getHeapMembers().scpSaveMenu) {
            menu->open(mode);
        }
    }
    bool isScriptSaveMenuOpen() override {
        const ScpSaveMenu* menu = m_field.getHeapMembers().scpSaveMenu;
        return menu != nullptr && menu->isOpen();
    }
    UIItem_RendaWindow* openMashWindow() override { return m_field.openMashWindow(); }
    UIItem_RendaWindow* getMashWindow() override { return m_field.getHeapMembers().mashWindow; }
    void closeMashWindow() override { m_field.closeMashWindow(); }

    // The event commands.
    void addWantedMonster(ScriptCharacter* character, const WantedMonster& wanted) override;
    EventControl* getSkipControl() override { return &m_field.m_eventControl; }
    std::int32_t applyMapParam(const MapParam& param) override {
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
    bool setVrMode(bool on) override { return m_field.setVrMode(on); }
    bool isVrSwitchPending() override { return m_field.isVrSwitchPending(); }
    bool isVrMode() override { return m_field.isVrMode(); }
    void setVrFadeLimit(float value) override { m_field.setVrFadeLimit(value); }
    void setFirstPersonView(ScriptCharacter* character, const float degrees[6]) override;
    void clearFirstPersonView() override { m_field.getCameraMngr().clearFlags(kFirstPersonFlag); }
    void resetCameraBy(const float offset[3]) override {
        KX3CameraMngr& camera = m_field.getCameraMngr();
        camera.reset();
        const Zizuz::Math::Vector3 target = camera.getLiveTarget() - camera.getEye() +
                                            Zizuz::Math::Vector3(offset[0], offset[1], offset[2]);
        camera.setTarget(target, 0.0f, 0, 0);
    }
    static constexpr std::uint32_t kFirstPersonFlag = 0x20;
    float getLookPointAngle() override {
        const LookPoint* look = m_field.getLookPoint(m_field.m_lookPointTarget);
        return look != nullptr ? look->rotY : 0.0f;
    }
    void getCameraVectors(float eye[3], float target[3], float view[3]) override {
        const KX3CameraMngr& camera = m_field.getCameraMngr();
        const Zizuz::Math::Vector3 values[3] = {camera.getEye(), camera.getLiveTarget(), camera.getViewDirection()};
        float* outs[3] = {eye, target, view};
        for (std::uint32_t n = 0; n < 3; ++n) {
            outs[n][0] = values[n].getX();
            outs[n][1] = values[n].getY();
            outs[n][2] = values[n].getZ();
        }
    }
    bool isMapObjectClipRunning(const char* name, bool* exists) override {
        ObjectWork* object = m_field.findMapObject(name);
        *exists = object != nullptr;
        return object != nullptr && !object->isAnimationFinished(0.0f, 0);
    }

    // The message waits, popups and menus.
    PopupMsgWindow* getPopupWindowAt(std::uint32_t n) override {
        return n < FieldMap::kPopupWindowCount ? &m_field.m_popupWindows[n] : nullptr;
    }
    TextWindow* getMessageWindow() override { return &m_field.m_msgWindow; }
    MessageBacklog* getBacklog() override { return m_field.getMessageBacklog(); }
    FreeWaitMarker* getWaitMarker() override { return &m_waitMarker; }
    CharWork* asSpeaker(ScriptCharacter* character) override { return dynamic_cast<CharWork*>(character); }
    void clearCharaFlag28() override {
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
        return m_field.isEventScriptRunning() ? m_field.getEventFunctionName() : nullptr;
    }
    ShopMenu* getShopMenu() override { return m_field.getHeapMembers().shopMenu; }
    ExtraMenuSet* getExtraMenus() override { return m_field.getHeapMembers().extraMenuSet; }
    VardanPartyMenu* getVardanPartyMenu() override { return m_field.getHeapMembers().vardanPartyMenu; }
    PartySelectMenu* getPartySelectMenu() override { return m_field.getHeapMembers().partySelectMenu; }
    PartySwitchObject* getPartySwitchObject() override { return m_field.getHeapMembers().partySwitch; }
    void applyPlayerSetting(const PartySwitchObject& setting) override;
    // The map change, battle and talk-end commands.
    void requestReload() override {
        m_field.savePlayerPlacement();
        if (KX3App* game = m_field.getApp(); game != nullptr) {
            (void)game->requestMapChange(game->getCurrentMapName(), game->getEntryName(), 0, true, false);
        }
    }
    const char* getCurrentLookPointName2() override {
        const LookPoint* look = m_field.getLookPoint(m_field.m_lookPointTarget);
        return look != nullptr ? look->objName : nullptr;
    }
    bool getEntryBoxTarget(const char* name, const char** nextMap, const char** entry) override {
        const EntryBox* box = m_field.findEntryBox(name);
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
        m_field.m_fixedBattleParty.count = 0;
        m_field.prepareBattle(battleSet, monsterSet, kind, 0xFFFF, 0, false, 1);
    }
    void setFixedBattleParty(const std::uint16_t* ids, std::uint32_t count) override {
        FixedBattleParty& party = m_field.m_fixedBattleParty;
        party.count = count < FixedBattleParty::kCapacity ? count : FixedBattleParty::kCapacity;
        for (std::uint32_t n = 0; n < party.count; ++n) {
            party.ids[n] = ids[n];
        }
    }
    std::int16_t getTalkSlotMode(std::uint32_t slot) override {
        return slot < FieldTalkSlots::kSlotCount ? m_field.m_talkSlots.slotMode[slot] : -1;
    }
    void setTalkSlotMode(std::uint32_t slot, std::int16_t mode) override {
        if (slot < FieldTalkSlots::kSlotCount) {
            m_field.m_talkSlots.slotMode[slot] = mode;
        }
    }
    bool isInTalkSlot(std::uint32_t slot, std::uint16_t id) override { return m_field.m_talkSlots.contains(slot, id); }
    void clearTalkSlot(std::uint32_t slot) override { m_field.m_talkSlots.clear(slot); }
    std::int16_t getTalkMode() override { return m_field.m_talkSlots.talkMode; }
    void setTalkMode(std::int16_t mode) override { m_field.m_talkSlots.talkMode = mode; }
    std::uint16_t getTalkPartnerId() override { return m_field.m_talkingChrId; }
    void setTalkCameraFlag(bool on) override { m_field.m_talkSlots.talkCamera = on ? 1 : 0; }
    void finishTalk() override {
        m_field.m_talkingChrId = 0xFFFF;
        m_field.m_runningEventId = 0;
    }

private:
    FieldMap& m_field;
    FieldScriptCamera m_camera{m_field.getCameraMngr()};
    std::uint16_t m_lastQuestRewardItem = 9999;
    // The page-wait marker of wait_confirm, placed before the event thread.
    FreeWaitMarker m_waitMarker;
};

void FieldScriptWorld::applyPlayerSetting(const PartySwitchObject& setting) {
    if (!setting.m_stored || setting.m_playerId == 0xFFFF) {
        return;
    }
    m_field.setPlayerChr(setting.m_playerId);
    if (CharWork* player = m_field.getPlayerChara(); player != nullptr && player->getId() == setting.m_playerId) {
        player->placeForScript(setting.m_position, player->getRotation().getY(), true);
    }
}

void FieldScriptWorld::addWantedMonster(ScriptCharacter* character, const WantedMonster& wanted) {
    auto* monster = dynamic_cast<CharWork*>(character);
    if (monster == nullptr || m_field.findWantedMonster(monster) != nullptr) {
        return;
    }
    auto* record = new WantedMonsterRecord();
    if (record == nullptr) {
        return;
    }
    record->monsterId = monster->getId();
    record->monster = monster;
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
    if (m_field.m_objectLists[3].pushBack(record) != Zizuz::ZE_RESULT_NO_ERROR) {
        delete record;
    }
}

void FieldScriptWorld::setFirstPersonView(ScriptCharacter* character, const float degrees[6]) {
    auto* chara = dynamic_cast<CharWork*>(character);
    if (chara == nullptr) {
        return;
    }
    constexpr float kRadians = 0.017453292f;
    chara->update(0.0f, -1);
    const Zizuz::Math::Vector3 look = chara->getPosition() + Zizuz::Math::Vector3(0.0f, chara->getHeight(), 0.0f);
    const Zizuz::Math::Vector3 facing = chara->getForwardVector();
    const float yaw = degrees[0] * kRadians;
    const float pitch = m_field.isVrMode() ? 0.0f : degrees[1] * kRadians;
    KX3CameraMngr& camera = m_field.getCameraMngr();
    camera.reset();
    camera.setDistance(0.005f, 0.0f, 0, 0);
    camera.setTarget(look + facing * 0.1f + facing * 0.005f, 0.0f, 0, 0);
    camera.setAnglesDirect(pitch, yaw, 0.0f);
    camera.setFlags(kFirstPersonFlag);
    float* record = m_field.getScriptMapSettings().firstPerson;
    const float values[7] = {0.005f, yaw, pitch, degrees[4] * kRadians, degrees[5] * kRadians, degrees[2] * kRadians,
                             degrees[3] * kRadians};
    for (std::uint32_t n = 0; n < 7; ++n) {
        record[n] = values[n];
    }
}

FieldScriptWorld* createFieldScriptWorld(FieldMap& field) { return new FieldScriptWorld(field); }

void releaseFieldScriptWorld(FieldScriptWorld* world) {
    if (world != nullptr && getFieldMap() == world) {
        setFieldMap(nullptr);
    }
    delete world;
}

void installFieldScriptWorld(FieldScriptWorld* world) { setFieldMap(world); }
