// The mode's steps in the field's map set-up: before the map loads (the
// pending start, the dungeon script's "PreInit"), after the map's "Init"
// (the floor's monsters and boxes, the dungeon's "Init"), after its
// "Reinit" (the dungeon's "Reinit", a pending lift's arrival event, the
// player put back where a warp left it) and the floor text the loader reads.
#include <cstring>

#include "framework/core/text_helpers.h"
#include "game/app/field_scene.h"
#include "game/app/kx3_app.h"
#include "game/modes/infinity/infinity.h"
#include "game/modes/infinity/infinity_run.h"
#include "game/modes/infinity/maze_map_markers.h"
#include "game/modes/infinity/maze_maker.h"
#include "game/modes/infinity/monster_table.h"
#include "game/tables/status_table.h"

namespace {

constexpr std::uint16_t kLiftPending = 29258;
constexpr std::int32_t kHillsFloor = 4;
constexpr std::uint32_t kRaidCopiedBit = 2;
constexpr std::uint32_t kFigureCountWork = 87;
constexpr std::uint16_t kFirstFigureId = 2000;

}  // namespace

void Infinity::runDungeonFunction(const char* name) const {
    FieldScene* field = m_run != nullptr && m_run->app != nullptr ? m_run->app->getFieldMap() : nullptr;
    if (field != nullptr) {
        field->runDungeonFunction(name);
    }
}

void Infinity::onPreInit() {
    if (m_run == nullptr || !isActive()) {
        return;
    }
    if (m_run->runRecord.startPending != 0) {
        startDungeon();
    }
    if (m_run->layer < 0 || m_run->floor < 0 || !isInRunMap()) {
        return;
    }
    if (!isInFixedFloorMap()) {
        for (std::int32_t& id : m_run->stopperIds) {
            id = -1;
        }
    }
    runDungeonFunction("PreInit");
}

bool Infinity::supplyFloorOps(const char** text, std::uint32_t* length) {
    if (m_run == nullptr || !isInInfinityMap()) {
        return false;
    }
    buildFloorNames();
    // Without a layer the loader is given no text and fails with its line.
    if (m_run->layer >= 0) {
        std::uint64_t written = 0;
        const char* floorText =
            m_run->maker.writeFloorOps(m_run->arrivedByLift != 0, m_run->layer, m_run->floor, &written);
        *text = floorText;
        *length = static_cast<std::uint32_t>(written);
        // A floor reached by a lift ride puts the player at the lift it
        // chose (the entrance's or the exit's), as the writer found it.
        const MazePlayerStart& start = m_run->maker.playerStart;
        FieldScene* field = m_run->app != nullptr ? m_run->app->getFieldMap() : nullptr;
        if (start.set && field != nullptr) {
            field->setArrivalTransform(start.position, start.rotation);
        }
    }
    return true;
}

void Infinity::onInit() {
    if (m_run != nullptr && isActive() && isInHubMap()) {
        // The raid group's rolls last one visit of the hub: its next draw
        // fills the table again.
        m_run->maker.monsterTable.reset(m_run->maker.table);
    }
    if (m_run == nullptr || !isInRunMap()) {
        return;
    }
    const std::int32_t layer = m_run->layer;
    std::int32_t floor = m_run->floor;
    if (layer < 0 || floor < 0 || layer >= static_cast<std::int32_t>(kLayerCount)) {
        return;
    }
    if (isInFixedFloorMap()) {
        // The hills map stands for floor 4; its markers are chosen from
        // the layer's hills stream as it starts.
        RandMgr& stream = m_run->streams[kFirstHillsStream + static_cast<std::uint32_t>(layer)];
        stream.seed(stream.getSeed());
        floor = kHillsFloor;
    }
    m_run->maker.placeFloorMonsters(layer, floor, m_run->half);
    m_run->maker.placeFloorBoxes(layer, floor);
    m_run->maker.placeFloorDevices(layer, floor);
    m_run->maker.setReturnPoint();
    runDungeonFunction("Init");
}

void Infinity::onReinit() {
    if (m_run == nullptr || !isActive() || m_run->app == nullptr) {
        return;
    }
    KX3App& app = *m_run->app;
    FieldScene* field = app.getFieldMap();
    if (isOnFloorMap()) {
        m_run->trapSoundId = 0xFFFF;
        std::memset(m_run->trapChannelSwitches, 0, sizeof m_run->trapChannelSwitches);
        m_run->maker.setupFloorChips(m_run->layer, m_run->floor);
    }
    if (isInRunMap()) {
        runDungeonFunction("Reinit");
    }
    if (app.checkFlag(kLiftPending) && field != nullptr) {
        if (field->isEventScriptRunning()) {
            app.resetFlag(kLiftPending);
        } else {
            const char* name = m_run->arrivedByLift != 0 ? "EV_ElvEntrCome" : "EV_ElvExitCome";
            frameworkLog(2, "execute( null, %d, %s)\n", 0, name);
            // The event clears the flag when it is over.
            field->startLiftEvent(name, isOnFloorMap());
        }
    }
    if (field != nullptr && !field->isBattleRunning() && !field->isEnteringFromSave() && isInHubMap() &&
        (m_run->maker.runOptions & kRaidCopiedBit) != 0) {
        showRaidFigures();
    }
    InfinityRunRecord& record = m_run->runRecord;
    if (isInRunMap() && record.restorePlayerPending != 0 && field != nullptr) {
        FieldCharacterState player;
        if (field->findCharacterState(field->getPlayerChrId(), player)) {
            (void)field->placeCharacter(player.id, record.savedPlayerPos, record.savedPlayerDir);
        }
    }
    record.restorePlayerPending = 0;
}

void Infinity::showRaidFigures() {
    KX3App& app = *m_run->app;
    FieldScene* field = app.getFieldMap();
    Zizuz::PArray<std::uint8_t> members;
    const MonsterEntry* group = drawRaidGroup(nullptr, &members, false);
    app.setWork(kFigureCountWork, static_cast<std::int32_t>(members.count()));
    const StatusTable* status = app.getTables().status;
    if (group == nullptr || field == nullptr || status == nullptr) {
        return;
    }
    std::uint16_t id = kFirstFigureId;
    for (const std::uint8_t k : members) {
        const StatusData* row = status->findByName(group->names[k]);
        // A member without a row uses up no id.
        if (row != nullptr && field->createStandingFigure(id, *row, group->names[k])) {
            ++id;
        }
    }
}

const char* Infinity::getReturnMapName() const {
    // The landings and the maps around the dungeon are the field's own.
    if (m_run == nullptr || !isInRunMap()) {
        return nullptr;
    }
    const char* name = getCurrentMapName();
    return name[0] != '\0' ? name : nullptr;
}

void Infinity::setVoicePending(bool on) {
    if (m_run == nullptr) {
        return;
    }
    if (on) {
        m_run->voicePending = 1;
        return;
    }
    if (m_run->voicePending != 0 && m_run->app != nullptr) {
        (void)m_run->app->triggerActiveVoice(3);
    }
    m_run->voicePending = 0;
}
