// The free-roam step, the characters' per-frame bookkeeping, the animated
// scenes, the field camera and the map time.
#include "game/field/field_map.h"

#include "game/app/kx3_app.h"
#include "game/camp/field_menus.h"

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

void FieldMap::updateCamera(float cameraTime) {
    noteStep("updateCamera");
    stepCamera(cameraTime);
}

void FieldMap::stepCamera(float cameraTime) {
    const FieldMenuBase* menus[] = {m_heap.campMenu,        m_heap.pauseMenu, m_heap.noteMenu,
                                    m_heap.helpMenu,        m_heap.shopMenu,  m_heap.horseMenu,
                                    m_heap.partySelectMenu, m_heap.extraMenuSet};
    for (const FieldMenuBase* menu : menus) {
        if (menu != nullptr && menu->isOpen()) {
            cameraMngr.updateViewMatrix(true, true);
            return;
        }
    }
    // 16:9 while the off-screen scene target exists, else the screen's.
    float aspect = 16.0f / 9.0f;
    if (app != nullptr && app->getPostProcessTargets().sceneColour == nullptr && app->getHeight() != 0) {
        aspect = static_cast<float>(app->getWidth()) / static_cast<float>(app->getHeight());
    }
    cameraMngr.stepFrame(cameraTime, aspect);
}

void FieldMap::updateMapTime(float) { noteStep("updateMapTime"); }
