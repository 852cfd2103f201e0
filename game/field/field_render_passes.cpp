// The passes of the field frame around its main view: the shadow map's
// pass or its clear, the scene light direction with the texture slots the
// materials read, and the reflection target's upkeep.
#include <cmath>
#include <cstring>

#include "engine/d3d11/render_target_d3d11.h"
#include "engine/d3d11/texture_d3d11.h"
#include "engine/rendering/mesh_instance.h"
#include "engine/rendering/renderer/default_resources.h"
#include "engine/rendering/scene_settings.h"
#include "engine/rendering/shadow_caster.h"
#include "engine/rendering/visibility/check_visible_bounds_job.h"
#include "framework/core/text_helpers.h"
#include "game/app/kx3_app.h"
#include "game/field/field_list_walk.h"
#include "game/field/field_map.h"

namespace {

// Prepares the shadows, light direction and textures that the field's materials read, and passes
// them on through shared state: m_render, the renderer's scene settings and the global visibility
// settings. The shadow pass draws the casters into the shadow map, or clears the map when it can't
// be used. The light update then publishes the sun if the caster holds a map, and sets every
// texture slot to a usable default. The reflection pass replaces the default reflection texture
// with its own, so it has to run after the light update, which would otherwise put the default
// back.
constexpr std::uint32_t kShadowExclusion = 0x10000;
// The camera manager's flag that keeps the shadow out of the group boxes.
constexpr std::uint32_t kNoShadowBox = 0x400;

}  // namespace

// Returns the first box in list order that holds the camera's target point, so where boxes overlap
// the earlier one wins. Null means no box limits the shadow; renderShadowPass then leaves the
// region matrix unset.
const GroupBox* FieldMap::findShadowBox() const {
    if ((cameraMngr.getFlags() & kNoShadowBox) != 0) {
        return nullptr;
    }
    const float* t = cameraMngr.getParam().target;
    for (const GroupBox* box : m_groupBoxes) {
        // Both low flag bits must be set; a box with just one of them is passed over.
        if (box == nullptr || (box->flags & 0x3) != 0x3) {
            continue;
        }
        const float* m = box->worldToBox.m;
        bool inside = true;
        for (std::uint32_t row = 0; row < 3 && inside; ++row) {
            // Transforms the target by a matrix stored column by column, with the translation in
            // m[12] to m[14]. In box space the box is a unit cube around the origin, and its faces
            // count as outside. With m[0] = 0.1, m[12] = -2 and the other x terms zero, a target x
            // of 24 gives 0.4 and is inside, while 25 gives 0.5 and is not.
            const float local = m[row] * t[0] + m[4 + row] * t[1] + m[8 + row] * t[2] + m[12 + row];
            inside = local > -0.5f && local < 0.5f;
        }
        if (inside) {
            return box;
        }
    }
    return nullptr;
}

// Returns 0 on success, otherwise the code of the step that failed. If fitting the cameras fails,
// the constants keep their earlier values and no casters are drawn, but the visibility settings
// are still put back.
int FieldMap::renderShadowPass() {
    noteStep("shadowPass");
    ShadowMapObject& shadow = app->getShadowMap();
    RenderTarget* map = app->getPostProcessTargets().shadowMap;
    if (map == nullptr || !shadow.bind()) {
        return clearShadowMap();
    }
    Zizuz::PRendering::PVisibilitySettings& visibility = Zizuz::PRendering::getVisibilitySettings();
    Zizuz::Math::Matrix4 region;
    if (const GroupBox* box = findShadowBox()) {
        std::memcpy(static_cast<void*>(&region), box->worldToBox.m, sizeof box->worldToBox.m);
        // The settings keep a pointer to this local matrix, so it must stay in scope until the
        // pointer is cleared at the end of the pass.
        visibility.m_regionMatrix = &region;
    }
    visibility.m_exclusionMask = kShadowExclusion;
    const Zizuz::PCamera& view = cameraMngr;
    const MapLight* light = m_lightPtr != nullptr ? m_lightPtr : &m_mainLight;
    shadow.setLightDirection(Zizuz::Math::Vector3(light->direction[0], light->direction[1], light->direction[2]));
    shadow.setRange(m_environment.shadowHorizontal.current);
    int code = static_cast<int>(Zizuz::PRendering::PShadowRenderer::fitShadowCameras(shadow.caster, view, map));
    if (code == 0) {
        // What the materials read: the texel steps of the map at the
        // resolution factor, the fixed values and the lighting's.
        const float a = m_render.shadowValues[0];
        const float b = m_render.shadowValues[1];
        const float s = shadow.resolutionFactor * m_environment.shadowResolution;
        // The second step is twice the first: with a = 4 and s = 0.5 they are 2/8192 and 2/4096.
        // With b = 0.4 the sixth value is 0.6 * 0.25 = 0.15. The order must match what
        // ShadowMapObject's constants expect.
        const float constants[ShadowMapObject::kConstantCount] = {a * s / 8192.0f, a * s / 4096.0f, 0.7f, 0.0f, b,
                                                                  (1.0f - b) * 0.25f, m_render.shadowValues[2]};
        std::memcpy(shadow.constants, constants, sizeof constants);
        FieldRenderState::MeshList& casters = m_render.shadowCasters;
        Zizuz::PArray<Zizuz::PRendering::PMeshInstanceBounds*>& bounds = m_render.shadowBounds;
        // Sized exactly, so that as many casters as last frame keep the buffer.
        if (!fillListInOneWalk(bounds, casters.count(), [&](auto emit) {
                for (Zizuz::PRendering::PMeshInstance* instance : casters) {
                    if (Zizuz::PRendering::PMeshInstanceBounds* box = instance->getBounds()) {
                        emit(box);
                    }
                }
            })) {
            (void)bounds.reset();
        }
        // The lambda captures nothing; the field reaches the callback through the user pointer,
        // the last argument of renderCasters.
        const auto instances = [](void* user, Zizuz::PCamera* camera) { shadowInstanceCallback(user, camera); };
        code = static_cast<int>(Zizuz::PRendering::PShadowRenderer::renderCasters(shadow.caster, bounds, app->renderer,
                                                                                 view, instances, this));
    }
    // Runs on failure too: the settings are shared, and a region or exclusion left here would
    // affect later visibility checks, the region through a dangling pointer.
    visibility.m_regionMatrix = nullptr;
    visibility.m_exclusionMask = 0;
    return code;
}

// Fills the map with depth 1.0, the far end, through a scene that begins and ends without draws. A
// missing map counts as success, and the depth target is unbound even when a step fails.
int FieldMap::clearShadowMap() {
    noteStep("clearShadowMap");
    RenderTarget* map = app->getPostProcessTargets().shadowMap;
    if (map == nullptr) {
        return 0;
    }
    Zizuz::PRendering::PRenderer& renderer = app->renderer;
    Zizuz::PRendering::PRenderTargetBindingRecord binding;
    Zizuz::PResult result = renderer.setColourTarget(nullptr, 0);
    if (result == Zizuz::ZE_RESULT_NO_ERROR) {
        result = renderer.setDepthTarget(&Zizuz::PRendering::initRenderTargetBinding(binding, map, 0));
    }
    if (result == Zizuz::ZE_RESULT_NO_ERROR) {
        (void)renderer.setClearDepth(1.0f);
        (void)renderer.setClearStencil(0);
        result = renderer.beginScene(2);
        if (result == Zizuz::ZE_RESULT_NO_ERROR) {
            result = renderer.endScene();
        }
    }
    (void)renderer.setDepthTarget(nullptr);
    return static_cast<int>(result);
}

namespace {

// The draws' one light: the shadow map's sun once it has a map to read;
// without one the materials draw unshadowed.
void publishSun(KX3App& app, FieldRenderState& state, Zizuz::PRendering::PRendererSettings& settings) {
    ShadowMapObject& shadow = app.getShadowMap();
    // The count is tested before the first split is read, since the list may be empty.
    const bool mapped = shadow.caster.m_light == &shadow.light && shadow.caster.m_splits.count() != 0 &&
                        shadow.caster.m_splits[0].m_shadowMap != nullptr;
    // The settings keep the address of this array, so it lives in the render state and not on the
    // stack.
    state.sceneLights[0] = mapped ? &shadow.light : nullptr;
    settings.m_defaultLights.m_count = mapped ? 1 : 0;
    settings.m_defaultLights.m_lights = mapped ? state.sceneLights : nullptr;
}

}  // namespace

void FieldMap::updateSceneLightDirection() {
    // Straight down stands in when no light is set.
    Zizuz::Math::Vector3 light(0.0f, -1.0f, 0.0f);
    if (m_lightPtr != nullptr) {
        light = Zizuz::Math::Vector3(m_lightPtr->direction[0], m_lightPtr->direction[1], m_lightPtr->direction[2]);
    }
    const Zizuz::Math::Vector3 back = cameraMngr.getWorldMatrix().getCol(2).getXYZ();
    const float backLength = Zizuz::Math::length(back);
    // A zero-length axis falls back to +Z instead of dividing by zero; the sum below is guarded
    // the same way.
    const Zizuz::Math::Vector3 b = backLength > 0.0f ? back * (1.0f / backLength) : Zizuz::Math::Vector3(0.0f, 0.0f, 1.0f);
    // Bends the light by the view. With light (0, -1, 0) and b = (0, 0, 1) the sum is (0, -1, 0) +
    // (0, 2, -3) = (0, 1, -3), which normalises to about (0, 0.32, -0.95).
    const Zizuz::Math::Vector3 sum = light + (Zizuz::Math::Vector3(0.0f, 1.0f, 0.0f) - b * 1.5f) * 2.0f;
    const float length = Zizuz::Math::length(sum);
    const Zizuz::Math::Vector3 direction = length > 0.0f ? sum * (1.0f / length) : Zizuz::Math::Vector3(0.0f, -1.0f, 0.0f);
    m_render.sceneLightDirection[0] = direction.getX();
    m_render.sceneLightDirection[1] = direction.getY();
    m_render.sceneLightDirection[2] = direction.getZ();
    // The materials' texture slots: defaults, the refraction capture once made.
    if (Zizuz::PRendering::PRendererSettings* settings = app->renderer.m_sceneSettings; settings != nullptr) {
        publishSun(*app, m_render, *settings);
        Zizuz::PRendering::PTexture2D* fallback = Zizuz::PRendering::getDefaultTexture2D();
        settings->m_reflectionTexture = fallback;
        settings->m_depthTexture = fallback;
        const RenderTarget* refraction = app->getPostProcessTargets().viewColour[1];
        // Needs both the valid flag and the target, because a target can exist before anything has
        // been captured into it.
        settings->m_refractionTexture = m_render.refractionCaptureValid != 0 && refraction != nullptr
                                            ? static_cast<Zizuz::PRendering::PTexture2D*>(refraction->m_texture)
                                            : fallback;
    }
}

int FieldMap::renderReflectionPass() {
    noteStep("reflectionPass");
    // The water plane of the map, refreshed while the map reflects.
    m_reflectionPlane.normal[0] = 0.0f;
    m_reflectionPlane.normal[1] = 1.0f;
    m_reflectionPlane.normal[2] = 0.0f;
    // With the normal straight up, the plane is level at this height; it is set and published
    // before render() uses it.
    m_reflectionPlane.height = m_environment.reflectionHeight.current;
    m_reflectionPlane.publish();
    const CameraParam& angles = cameraMngr.getParam();
    const int code = m_reflectionPlane.render(m_render.reflectionCasters, m_render.backgroundList, cameraMngr,
                                              angles.pitch(), angles.roll());
    // The pair's texture shows also when nothing was drawn: it keeps its
    // earlier picture.
    const RenderTarget* colour = m_reflectionPlane.getColourTarget(m_reflectionPlane.targetIndex);
    if (Zizuz::PRendering::PRendererSettings* settings = app->renderer.m_sceneSettings;
        settings != nullptr && colour != nullptr) {
        // Happens whatever render() returned; its code goes to the caller separately.
        settings->m_reflectionTexture = static_cast<Zizuz::PRendering::PTexture2D*>(colour->m_texture);
    }
    return code;
}

// Clears just the target that targetIndex selects, to zero in all four channels, and returns 0 if
// there is none.
int FieldMap::clearReflectionTarget() {
    noteStep("clearReflectionTarget");
    RenderTarget* colour = m_reflectionPlane.getColourTarget(m_reflectionPlane.targetIndex);
    return colour != nullptr ? static_cast<int>(app->clearTarget(colour, 0.0f, 0.0f, 0.0f, 0.0f)) : 0;
}
