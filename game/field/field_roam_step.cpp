// The free-roam step, the characters' per-frame bookkeeping, the animated
// scenes, the field camera and the map time.
#include <cmath>

#include "game/app/kx3_app.h"
#include "game/camp/field_menus.h"
#include "game/field/char_work.h"
#include "game/field/field_map.h"
#include "game/field/field_widget_camera.h"
#include "game/minigames/minigame_camera.h"
#include "game/title/chara_viewer.h"

namespace {

// The screens that stop the free-roam step and those that stop the camera.
constexpr std::int32_t kFreeRoamScreens = 0x1 | 0x2 | 0x100000 | 0x4 | 0x8 | 0x10 | 0x20 | 0x40 | 0x80 | 0x1000000 |
                                          0x200 | 0x800 | 0x4000 | 0x8000 | 0x10000 | 0x20000 | 0x40000 | 0x200000 |
                                          0x400000;
constexpr std::int32_t kCameraScreens =
    0x1 | 0x2 | 0x100000 | 0x4 | 0x8 | 0x20 | 0x80 | 0x1000000 | 0x200 | 0x800 | 0x200000 | 0x400000 | 0x20000000;
// The renderer's time wraps at a whole hour, so a float keeps its precision.
constexpr double kRendererTimePeriod = 3600.0;

}  // namespace

void FieldMap::storePreviousPositions() {
    noteStep("storePreviousPositions");
    for (void* slot : m_objectLists[0]) {
        auto* c = static_cast<CharWork*>(slot);
        c->m_stepVector = c->getPosition() - c->m_prevPosition;
        c->m_prevPosition = c->getPosition();
        c->m_prevRotation = c->getRotation();
    }
}

void FieldMap::updateFreeRoam(float dt) {
    noteStep("updateFreeRoam");
    if (isMenuOpen(kFreeRoamScreens)) {
        return;
    }
    for (ScriptScnThread& thread : m_fieldThreads) {
        thread.update(dt);
    }
    // A thread may have opened a screen.
    if (isMenuOpen(kFreeRoamScreens)) {
        return;
    }
    // A copy, as the scripts may create and release characters; a character
    // released while still ahead in the copy is skipped.
    Zizuz::PArray<void*> copy;
    if (copy.assign(m_objectLists[0]) == Zizuz::ZE_RESULT_NO_ERROR) {
        for (void* slot : copy) {
            auto* c = static_cast<CharWork*>(slot);
            if (hasChara(c) != nullptr) {
                c->updateScriptThreadsUnlessResting(dt);
            }
        }
    }
    m_transitionThread.update(dt);
    m_standaloneThreads[1].update(dt);
}

void FieldMap::updateMayaScenes(float scaledTime) {
    noteStep("updateMayaScenes");
    for (MayaScene& scene : m_mayaScenes) {
        (void)scene.update(scaledTime);
    }
}

void FieldMap::stopMayaScenes(bool all) {
    noteStep("stopMayaScenes");
    for (std::uint32_t n = 0; n < (all ? kMayaSceneCount : 1u); ++n) {
        m_mayaScenes[n].release(0);
    }
}

float FieldMap::updateCamera(float cameraTime) {
    noteStep("updateCamera");
    // Whichever way the step ends, the widgets see the camera it left.
    struct InstallForWidgets {
        const KX3CameraMngr& camera;
        ~InstallForWidgets() { FieldWidgetCamera::install(camera); }
    } const installForWidgets{cameraMngr};
    // 16:9 while the off-screen scene target exists, else the screen's.
    float aspect = 16.0f / 9.0f;
    if (app != nullptr && app->getPostProcessTargets().sceneColour == nullptr && app->getHeight() != 0) {
        aspect = static_cast<float>(app->getWidth()) / static_cast<float>(app->getHeight());
    }
    // The character viewer orbits the camera in its own step, later in the
    // frame: no follow or smoothing undoes what it placed.
    if (m_charaViewer != nullptr && m_charaViewer->drivesCamera()) {
        cameraMngr.m_aspect = aspect;
        cameraMngr.updateViewMatrix(true, false);
        return 0.0f;
    }
    // The free camera is the player's own view: it moves under an open
    // screen too.
    if ((cameraMngr.getFlags() & KX3CameraMngr::kLookAround) != 0) {
        cameraMngr.stepFrame(cameraTime, aspect);
        return 0.0f;
    }
    if (isMenuOpen(kCameraScreens) ||
        (app != nullptr && (minigameOwnsCamera(app->getMinigameMgr()) || app->getMinigameMgr().isBusy() ||
                            app->isCameraFrozen()))) {
        cameraMngr.updateViewMatrix(true, true);
        return 0.0f;
    }
    const Zizuz::Math::Vector3 eye = cameraMngr.getEye();
    const Zizuz::Math::Vector3 target = cameraMngr.getLiveTarget();
    cameraMngr.stepFrame(cameraTime, aspect);
    if (cameraTime == 0.0f) {
        return 0.0f;
    }
    const Zizuz::Math::Vector3 eyeMove = cameraMngr.getEye() - eye;
    const Zizuz::Math::Vector3 targetMove = cameraMngr.getLiveTarget() - target;
    if (Zizuz::Math::dot(eyeMove, eyeMove) > 1.0f || Zizuz::Math::dot(targetMove, targetMove) > 1.0f) {
        m_cameraJumped = 1;
    }
    return 1.0f;
}

void FieldMap::updateMapTime(float scaledTime) {
    noteStep("updateMapTime");
    m_rendererValues.epsilon = 0.00001f;
    // A double keeps growing where a float would stop after some 145 hours.
    m_mapTime += static_cast<double>(scaledTime);
    m_rendererValues.time = getRendererTime();
    if ((m_environment.mapFlags & MapFlag::kReflection) != 0) {
        m_reflectionPlane.normal[0] = 0.0f;
        m_reflectionPlane.normal[1] = 1.0f;
        m_reflectionPlane.normal[2] = 0.0f;
        m_reflectionPlane.height = m_environment.reflectionHeight.current;
        m_reflectionPlane.publish();
    }
    writeCharacterLightColour();
    setRendererEnvironmentValues(-1.0f);
    publishRendererValues();
}

float FieldMap::getRendererTime() const {
    return static_cast<float>(std::fmod(m_mapTime, kRendererTimePeriod));
}
