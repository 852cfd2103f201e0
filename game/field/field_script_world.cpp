#include "game/field/field_script_world.h"

#include <cstring>

#include "game/app/kx3_app.h"
#include "game/field/char_work.h"
#include "game/field/field_map.h"
#include "game/field/field_map_tables.h"
#include "game/field/field_script_camera.h"
#include "game/script/script_world.h"

class FieldScriptWorld : public ScriptFieldMap, public Zizuz::PMemoryBase {
public:
    explicit FieldScriptWorld(FieldMap& field) : m_field(field) {}

    ScriptCharacter* findChara(std::uint16_t id, std::uint32_t flags) override { return m_field.findChara(id, flags); }
    ScriptCharacter* getPlayerChara() override { return m_field.getPlayerChara(); }
    std::uint32_t getCharacterCount() override { return m_field.m_objectLists[0].count(); }
    ScriptCharacter* getCharacter(std::uint32_t index) override {
        Zizuz::PArray<void*>& characters = m_field.m_objectLists[0];
        return index < characters.count() ? static_cast<CharWork*>(characters[index]) : nullptr;
    }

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

    // The event commands.
    void addWantedMonster(ScriptCharacter* character, const WantedMonster& wanted) override;

private:
    FieldMap& m_field;
    FieldScriptCamera m_camera{m_field.getCameraMngr()};
    std::uint16_t m_lastQuestRewardItem = 9999;
};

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

FieldScriptWorld* createFieldScriptWorld(FieldMap& field) { return new FieldScriptWorld(field); }

void releaseFieldScriptWorld(FieldScriptWorld* world) {
    if (world != nullptr && getFieldMap() == world) {
        setFieldMap(nullptr);
    }
    delete world;
}

void installFieldScriptWorld(FieldScriptWorld* world) { setFieldMap(world); }
