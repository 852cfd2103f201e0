// The life of the run state behind the handle, and the handle's plain
// accessors of its parts.
#include "game/modes/infinity/infinity.h"

#include "game/app/field_scene.h"
#include "framework/core/text_helpers.h"
#include "game/app/kx3_app.h"
#include "game/modes/infinity/infinity_run.h"
#include "game/tables/maze_make_data_table.h"

// After the first entry the maps run in pairs. "d8010" fills both places of its pair, which keeps
// "d8020" at index 3; removing the repeat would shift all that follow.
const char* const InfinityRun::kLandingMaps[kLandingCount] = {
    "d8000", "d8010", "d8010", "d8020", "d8021", "d8030", "d8031", "d8040", "d8041",
    "d8050", "d8051", "d8060", "d8061", "d8070", "d8071", "d8080", "d8081",
};

// The table is the run's own allocation, so it goes with the run.
InfinityRun::~InfinityRun() { delete table; }

// Any earlier run is freed first. The run and its maker keep the handle's address, so the handle
// must stay where it is while the run lives.
void Infinity::create(Infinity& handle, KX3App* app) {
    handle.destroy();
    InfinityRun* run = new InfinityRun();
    handle.m_run = run;
    if (run == nullptr) {
        return;
    }
    run->owner = &handle;
    run->app = app;
    run->maker.owner = &handle;
    run->maker.runRecord = &run->runRecord;
    run->runRecord.clear();
    run->drawList.reset();
    for (RandMgr& stream : run->streams) {
        stream.clear();
    }
}

// Does nothing before create. The table is loaded ahead of buildChips, which is given it.
void Infinity::init(KX3App* app, FieldScene* fieldMap) {
    if (m_run == nullptr) {
        return;
    }
    m_run->app = app;
    m_run->fieldMap = fieldMap;
    // A second set-up reads the table again.
    delete m_run->table;
    m_run->table = new MazeMakeDataTable();
    if (m_run->table != nullptr) {
        (void)m_run->table->load();
    }
    m_run->maker.buildChips(m_run->table, this);
    m_run->runRecord.clear();
    m_run->runValue = 0;
    m_run->partyMark = 0;
}

void Infinity::destroy() {
    delete m_run;
    // Cleared so that the accessors answer null and a second destroy, such as the destructor's,
    // does no harm.
    m_run = nullptr;
}

// This and the next two point into the run itself: they are valid only until destroy or another
// create.
MazeMaker* Infinity::getMaker() const { return m_run != nullptr ? &m_run->maker : nullptr; }

RandMgr* Infinity::getStreams() const { return m_run != nullptr ? m_run->streams : nullptr; }

std::uint8_t* Infinity::getFloorMarks() const { return m_run != nullptr ? m_run->floorMarks : nullptr; }

// The count is written in every case, so it must not be null; a count of 0 comes with a null
// pointer.
const InfinityItemData* Infinity::getItemRows(std::uint32_t* count) const {
    const MazeMakeDataTable* table = m_run != nullptr ? m_run->table : nullptr;
    *count = table != nullptr ? table->items.count() : 0;
    return *count != 0 ? table->items.begin() : nullptr;
}

float Infinity::getDefine(std::int32_t id) const {
    if (m_run == nullptr || m_run->table == nullptr) {
        frameworkLog(1, "notfound MazeDefine: %d\n", id);
        return 0.0f;
    }
    return m_run->table->getDefine(id);
}

const char* Infinity::getFloorName() const { return m_run != nullptr ? m_run->floorNames[1] : ""; }

// Without a match the outputs keep their old values, so a caller has to set them beforehand to
// tell the cases apart.
bool Infinity::findFloorCharaSpawn(const void* chara, float position[3], std::uint32_t* value) const {
    if (m_run == nullptr) {
        return false;
    }
    for (const MazeCharaSpawn& spawn : m_run->maker.floorCharas) {
        if (spawn.chara == chara) {
            for (std::uint32_t n = 0; n < 3; ++n) {
                position[n] = spawn.position[n];
            }
            *value = spawn.value;
            break;
        }
    }
    return false;
}

// The output is written only on a run map with a field present; otherwise it keeps the caller's
// value.
void Infinity::getDungeonScript(KX3Script** out) const {
    if (out == nullptr || !isInRunMap()) {
        return;
    }
    // The field of the moment: the one of the set-up may be gone.
    FieldScene* field = m_run->app->getFieldMap();
    if (field != nullptr) {
        *out = field->getDungeonScript();
    }
}

