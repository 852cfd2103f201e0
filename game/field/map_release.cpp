// Freeing everything that belongs to the current map. Every list is left
// empty without a buffer, so a second release frees nothing twice.
#include "framework/core/text_helpers.h"
#include "game/field/char_work.h"
#include "game/field/field_clone_slots.h"
#include "game/field/field_map.h"
#include "game/objects/object_work.h"
#include "game/title/chara_viewer.h"

namespace {

template <class T>
void deleteAll(Zizuz::PArray<T*>& list) {
    for (T* record : list) {
        delete record;
    }
    list.reset();
}

}  // namespace

void FieldMap::ReleaseMap() {
    // The mirror is a map object: it goes with them.
    m_reflectionPlane.mirrorObject = nullptr;
    frameworkLog(2, "FieldMap::ReleaseMap()\n");
    m_footsteps.releaseForMap();
    releasePopupDrawables();
    setPlayerChr(0xFFFF);
    clearMarkers();
    m_blockingVolumes.clear();
    releaseMonitors();
    // The clones are characters of the map: they go first.
    m_cloneSlots.releasePicture(CharaCloneSlots::kAll);
    m_renderSlots.release(nullptr);
    releaseFieldContents();
    for (void* record : m_objectLists[3]) {
        delete static_cast<WantedMonsterRecord*>(record);
    }
    m_objectLists[3].reset();
    m_objectLists[2].reset();
    m_battlePreloads.deleteRecords();
    frameworkLog(2, "releaseMayaScene()\n");
    stopMayaScenes(true);
    for (void* character : m_objectLists[0]) {
        delete static_cast<CharWork*>(character);
    }
    m_objectLists[0].reset();
    m_objectLists[9].reset();
    clearFallReturnPoints();
    m_player = nullptr;
    m_playerMount = nullptr;
    for (CharWork*& rider : m_riders) {
        rider = nullptr;
    }
    m_fieldGuides.clear();
    m_counterWindow.close();
    deleteAll(m_mapObjects);
    forgetCollectedMapObjects();
    deleteAll(m_entryBoxes);
    deleteAll(m_lookPoints);
    deleteAll(m_occlusionBoxes);
    releaseOccluders(false);
    deleteAll(m_groupBoxes);
    m_occluders.reset();
    for (ObjectWork*& cached : m_cachedMapObjects) {
        cached = nullptr;
    }
    deleteAll(m_soundObjects);
    for (LightGroup* group : m_lightGroups) {
        deleteAll(group->lights);
        delete group;
    }
    m_lightGroups.reset();
    m_lightCounters.reset();
    releasePlants();
    deletePickupFlights();
    releaseFootprintRecords();
    endCommuEvent();
    // A viewer that finished into a map change waits, idle, for the next
    // map's start with its widgets and choices; one still running goes
    // with the map whose characters it shows.
    if (m_charaViewer != nullptr && m_charaViewer->getState() != CharaViewer::Viewer::kIdle) {
        delete m_charaViewer;
        m_charaViewer = nullptr;
    }
    m_worldParticles.clear();
    m_screenParticles.clear();
}

