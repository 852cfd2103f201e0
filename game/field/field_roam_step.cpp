// The free-roam step, the characters' per-frame bookkeeping, the animated
// scenes, the field camera and the map time.
#include "game/field/field_map.h"

void FieldMap::storePreviousPositions() { noteStep("storePreviousPositions"); }

void FieldMap::updateFreeRoam(float) { noteStep("updateFreeRoam"); }

void FieldMap::updateMayaScenes(float scaledTime) {
    noteStep("updateMayaScenes");
    for (MayaScene& scene : m_mayaScenes) {
        scene.update(scaledTime);
    }
}

void FieldMap::stopMayaScenes() {
    noteStep("stopMayaScenes");
    for (MayaScene& scene : m_mayaScenes) {
        scene.stop();
    }
}

void FieldMap::updateCamera(float) { noteStep("updateCamera"); }

void FieldMap::updateMapTime(float) { noteStep("updateMapTime"); }
