// VR view mode: the switch asked of the VR device, the eye cameras every
// pass draws with, the comfort fade, and the per-eye frame with its reduced
// 2D layers and the hand-over of each finished eye to the device.
#include <cmath>

#include "engine/d3d11/render_target_d3d11.h"
#include "engine/framework/vr/hmd_device.h"
#include "engine/framework/vr/vr_tracker.h"
#include "engine/rendering/scene_render_pass_type.h"
#include "framework/core/text_helpers.h"
#include "game/app/kx3_app.h"
#include "game/draw/popups/popup_overlay_state.h"
#include "game/field/field_constants.h"
#include "game/field/field_full_map.h"
#include "game/field/field_map.h"
#include "game/field/field_render_scopes.h"

using Zizuz::PVr::PHmdDevice;

namespace {

// Switches the field into and out of VR and draws the frame of one eye. setVrMode asks the device
// for the change and sets the scene's own mode, while updateVrFade follows how far the device's
// eye has moved from the field camera. renderEyeFrame records the scene, lets drawEyeLayers2D put
// the reduced 2D layers on top, corrects the gamma and hands the image to the device. getEyeCamera
// supplies the eye's camera to the 2D draws and falls back to the field camera without a device or
// tracker.
constexpr float kVrFadeTime = 0.1f;

}  // namespace

Zizuz::PCamera& FieldMap::getEyeCamera(Zizuz::PCamera& camera, std::int32_t eye) {
    PHmdDevice* device = PHmdDevice::getInstance();
    if (device == nullptr || device->getTracker() == nullptr) {
        return cameraMngr;
    }
    // A negative eye means the one the device is on now; otherwise 0 is the first eye and every
    // other value the second.
    const std::uint32_t which = eye < 0 ? device->getCurrentEye() : (eye == 0 ? 0u : 1u);
    return device->setupEyeCamera(*device->getTracker(), camera, which);
}

bool FieldMap::isVrSwitchPending() const {
    const PHmdDevice* device = PHmdDevice::getInstance();
    return device != nullptr && device->getRequestedMode() != device->getCurrentMode();
}

bool FieldMap::setVrMode(bool on) {
    PHmdDevice* device = PHmdDevice::getInstance();
    if (on) {
        // The answer is that of the request alone. The scene's VR mode below is set even when no
        // request went out.
        const bool requested = device != nullptr && device->getCurrentMode() != 0 && PHmdDevice::requestEnterVrMode();
        // The qualifier is needed: without it this method would call itself.
        FieldScene::setVrMode(true);
        if (m_eventKind == 0) {
            m_render.vrAllowed = 1;
        }
        return requested;
    }
    if (device != nullptr && device->getCurrentMode() != 1) {
        (void)PHmdDevice::requestExitVrMode();
    }
    noteStep("effectDrawCamera:vr");
    setEffectDrawCamera();
    m_render.vrAllowed = 0;
    FieldScene::setVrMode(false);
    return false;
}

void FieldMap::updateVrFade(float dt) {
    // The distance from the field camera's eye to the device's eye for the
    // current eye; 0 without a device.
    float distance = 0.0f;
    if (const PHmdDevice* device = PHmdDevice::getInstance(); device != nullptr && isVrMode()) {
        // The mask keeps the index at 0 or 1, whatever number the device reports.
        const Zizuz::Math::Vector3 eyeAt =
            device->m_eyeWorldMatrices[device->getCurrentEye() & 1u].getMatrix().getTranslation();
        distance = Zizuz::Math::length(eyeAt - cameraMngr.getEye());
    }
    LerpedValue<float>& fade = m_render.vrFade;
    const bool over = isVrMode() && distance > m_render.vrFadeLimit;
    if (over) {
        // The fade is set only when its target changes. Setting it on each update would start the
        // 0.1 step afresh every time.
        if (fade.target < 1.0f) {
            fade.set(1.0f, kVrFadeTime, 0);
        }
    } else if (fade.target > 0.0f) {
        fade.set(0.0f, kVrFadeTime, 0);
    }
    (void)fade.update(dt);
}

void FieldMap::storeVrCache(const FieldVisibleList& visible, Zizuz::PRendering::PMeshInstance** cache,
                            std::uint32_t& count) {
    if (visible.count > FieldRenderState::kVrCacheSize) {
        frameworkLog(1, "totalVisible over than GatherMeshCache::MaxInstanceCount\n");
    }
    // At most 500 entries are kept: of 620 visible meshes the first 500 are stored and the other
    // 120 dropped, with a log line. Entries past count keep their old pointers, so readers must
    // stop at count.
    count = visible.count < FieldRenderState::kVrCacheSize ? visible.count : FieldRenderState::kVrCacheSize;
    for (std::uint32_t n = 0; n < count; ++n) {
        cache[n] = visible.begin[n];
    }
}

int FieldMap::renderEyeFrame(std::int32_t eye) {
    KX3App& application = *app;
    // A movie takes the place of the whole eye frame, so nothing below runs, not even the
    // hand-over to the device.
    if (application.moviePlayer.render() || application.isMoviePlaying()) {
        return 0;
    }
    PostProcessTargets& t = application.getPostProcessTargets();
    RenderTarget* main = t.frame;
    application.m_renderSize[0] = 1920;
    application.m_renderSize[1] = 1080;
    const KX3App::FadeChannels& fades = application.getFadeChannels();
    // The field scene is left out when something hides it completely; the 2D layers and the
    // hand-over still take place.
    const bool sceneDrawn = !isMenuOpen(kFullScreenMenus) && application.getCaptureBackdrop().current < 1.0f &&
                            application.m_noFieldScene == 0 && m_render.hideScene == 0 && fades.state[0] != 3 &&
                            fades.state[4] != 3;
    noteStep("effectDrawCamera:vr");
    setEffectDrawCamera();
    int result = 0;
    if (sceneDrawn) {
        result = recordVrScene(eye, main, false, false);
    }
    FieldRenderScopes scopes(*this);
    scopes.open("__UI", "_UI");
    // A failure here ends the frame before gamma and hand-over; the destructor of scopes then
    // closes the two scopes still open.
    if (const int layers = drawEyeLayers2D(main, eye); layers != 0) {
        return layers;
    }
    scopes.close(2);
    if (main != nullptr) {
        scopes.open(nullptr, "_GammaCorrect");
        const Zizuz::PResult corrected = application.gammaCorrect(nullptr, main->m_texture);
        scopes.close();
        // The first error wins: a failed scene recording does not stop the later steps, but its
        // code is what the caller gets.
        if (result == 0) {
            result = static_cast<int>(corrected);
        }
    }
    // The finished back buffer goes to the device's next eye texture.
    noteStep("resolveEyeTarget");
    const Zizuz::PResult handed = application.renderer.resolveEyeTarget();
    noteStep("effectDrawCamera:vr");
    setEffectDrawCamera();
    return result != 0 ? result : static_cast<int>(handed);
}

int FieldMap::drawEyeLayers2D(RenderTarget* main, std::int32_t eye) {
    Zizuz::PRendering::PRenderer& renderer = app->renderer;
    drawPopupWindowLayer();
    noteStep("preUiRenders");
    noteStep("uiScriptChain0:1");
    drawUiScriptChain(m_uiScriptChain0, true);
    renderer.m_sceneRenderPass = Zizuz::PRendering::findOrCreateSceneRenderPassType("Transparent");
    Zizuz::PRendering::PRenderTargetBindingRecord binding;
    Zizuz::PResult result = main != nullptr
                                ? renderer.setColourTarget(&Zizuz::PRendering::initRenderTargetBinding(binding, main, 0), 0)
                                : renderer.setColourTarget(nullptr, 0);
    if (result == Zizuz::ZE_RESULT_NO_ERROR) {
        result = renderer.beginScene(0);
    }
    // Nothing has been drawn into a begun scene at this point, so the return needs no endScene.
    if (result != Zizuz::ZE_RESULT_NO_ERROR) {
        return static_cast<int>(result);
    }
    {
        // The block ends the life of overlay before the render states for the next layers are set.
        const PopupOverlayState overlay;
        noteStep("popups:3");
        m_popups.renderDrawLayer(3);
        drawTalkTargetNameTag(getEyeCamera(cameraMngr, eye));
    }
    (void)renderer.setCullMode(1);
    (void)renderer.setDepthTest(false, 7);
    (void)renderer.setBlendMode(true, 6, 7);
    (void)renderer.setAlphaTest(true, 7, 0.0f);
    if (!isFullMapCovering(m_render, m_minimap)) {
        noteStep("drawEntries:2");
        noteStep("popups:0");
        m_popups.renderDrawLayer(0);
        noteStep("battleHud:1");
    }
    noteStep("fade:4");
    app->drawFade(4);
    renderer.setCamera(&getEyeCamera(cameraMngr, eye), 0);
    noteStep("charaViewer");
    noteStep("fade:0");
    app->drawFade(0);
    // The event band where the flat frame has it, after fade channel 0, on
    // its plane in front of the field camera.
    app->drawEventBand();
    drawEffectGroup(7);
    // The eye camera is set once more after the event band and the effect group, so that the UI
    // script layer does not depend on the camera those draws leave behind.
    renderer.setCamera(&getEyeCamera(cameraMngr, eye), 0);
    drawUiScriptLayer();
    drawScreenFade();
    drawCornerHints();
    if (isVrMode() && m_render.vrFade.current > 0.0f) {
        noteStep("comfortFade");
    }
    noteStep("fade:2");
    app->drawFade(2);
    // In the headset the skip menu's dim is whole: the eye sees the prompt
    // on black.
    noteStep("eventSkipMenu");
    app->drawEventSkipMenu();
    // The result is held back until the render states and the colour target are reset, so that
    // they are put back even when endScene fails.
    const Zizuz::PResult ended = renderer.endScene();
    (void)renderer.setAlphaTest(false, 7, 0.0f);
    (void)renderer.setBlendMode(false, 6, 7);
    (void)renderer.setDepthTest(true, FieldRenderState::kDepthLessEqual);
    (void)renderer.setColourTarget(nullptr, 0);
    return static_cast<int>(ended);
}
