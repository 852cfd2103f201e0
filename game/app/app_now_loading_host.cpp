/*
 * Gives the loading screen access to the application's renderer, mutex, targets and textures, and
 * does its copying and drawing. Targets are fetched again on each call instead of being kept, and
 * a copy or clear whose target is null is skipped without a report. The captured picture passes
 * through one shared slot: captureMainTarget fills capture[0] and getCaptureTexture hands the same
 * slot out for drawing.
 */
#include "game/app/app_now_loading_host.h"

#include "engine/d3d11/render_target_d3d11.h"
#include "game/app/field_scene.h"
#include "game/app/kx3_app.h"
#include "game/app/screen_overlay_layout.h"
#include "game/draw/sprite_renderer.h"

namespace {

using ScreenOverlay::kWhiteImage;
constexpr std::uint32_t kLoadingIconImage = 16;

}  // namespace

// Null until the renderer is initialized, so the caller has to test the result; the mutex below
// follows the same rule with its own created mark.
Zizuz::PRendering::PRenderer* AppNowLoadingHost::getLoadingRenderer() {
    return m_app.renderer.isInitialized() ? &m_app.renderer : nullptr;
}

Zizuz::PSystemMutex* AppNowLoadingHost::getRenderMutex() {
    return m_app.renderMutexCreated != 0 ? &m_app.renderMutex : nullptr;
}

Zizuz::PRendering::PRenderTarget* AppNowLoadingHost::getMainColourTarget() {
    return m_app.getPostProcessTargets().frame;
}

void AppNowLoadingHost::copyMainToPresent() {
    Zizuz::PRendering::PRenderTarget* main = getMainColourTarget();
    if (main != nullptr) {
        (void)m_app.copyBuffer(nullptr, main->m_texture, 0);
    }
}

Zizuz::PRendering::PTexture2D* AppNowLoadingHost::getCaptureTexture() {
    Zizuz::PRendering::PRenderTarget* capture = m_app.getPostProcessTargets().capture[0];
    // The cast is unchecked: it relies on the capture target's texture being a two-dimensional
    // one.
    return capture != nullptr ? static_cast<Zizuz::PRendering::PTexture2D*>(capture->m_texture) : nullptr;
}

void AppNowLoadingHost::captureMainTarget() {
    Zizuz::PRendering::PRenderTarget* main = getMainColourTarget();
    Zizuz::PRendering::PRenderTarget* capture = m_app.getPostProcessTargets().capture[0];
    // Without both targets nothing is copied, and the capture keeps whatever picture it held
    // before.
    if (main != nullptr && capture != nullptr) {
        // Kept the frame's way up, as the field's own captures are.
        (void)m_app.copyBuffer(capture, main->m_texture, 1);
    }
}

void AppNowLoadingHost::clearMainColourTarget() {
    Zizuz::PRendering::PRenderTarget* main = getMainColourTarget();
    // Alpha is cleared to zero along with the colour.
    if (main != nullptr) {
        (void)m_app.clearTarget(main, 0.0f, 0.0f, 0.0f, 0.0f);
    }
}

Zizuz::PRendering::PTexture2D* AppNowLoadingHost::getWhiteTexture() { return m_app.getSystemTexture(kWhiteImage); }

Zizuz::PRendering::PTexture2D* AppNowLoadingHost::getLoadingIconTexture() {
    return m_app.getSystemTexture(kLoadingIconImage);
}

void AppNowLoadingHost::drawRect(Zizuz::PRendering::PTexture2D* texture, float x0, float y0, float x1, float y1,
                                 float u0, float v0, float u1, float v1, const float* colour) {
    // Set before each rectangle, so a layer does not inherit the blending of an earlier sprite;
    // the mode stays set afterwards.
    setSpriteBlendMode(6, 7);
    (void)drawTextureRect(texture, x0, y0, x1, y1, u0, v0, u1, v1, 0.0f, colour, nullptr, nullptr, 0);
}

bool AppNowLoadingHost::isShortWait() { return m_app.isShortWait(); }

bool AppNowLoadingHost::isVrMode() {
    const FieldScene* field = m_app.getFieldMap();
    return field != nullptr && field->isVrMode();
}

bool AppNowLoadingHost::isZoomTransitionPending() {
    const FieldScene* field = m_app.getFieldMap();
    return field != nullptr && field->isZoomTransitionPending();
}

void AppNowLoadingHost::setLoadingZoom(float zoom) { m_app.setLoadingZoom(zoom); }
