// The passes of the field frame around its main view: the shadow map's
// pass or its clear, the scene light direction with the texture slots the
// materials read, and the reflection target's upkeep.
#include <cmath>

#include "engine/d3d11/render_target_d3d11.h"
#include "engine/d3d11/texture_d3d11.h"
#include "engine/rendering/scene_settings.h"
#include "framework/core/text_helpers.h"
#include "game/app/kx3_app.h"
#include "game/field/field_map.h"

int FieldMap::renderShadowPass() {
    // The application keeps no shadow-map object yet: nothing to draw into.
    noteStep("shadowPass");
    return 0;
}

int FieldMap::clearShadowMap() {
    noteStep("clearShadowMap");
    return 0;
}

void FieldMap::updateSceneLightDirection() {
    Zizuz::Math::Vector3 light(0.0f, -1.0f, 0.0f);
    if (m_lightPtr != nullptr) {
        light = Zizuz::Math::Vector3(m_lightPtr->direction[0], m_lightPtr->direction[1], m_lightPtr->direction[2]);
    }
    const Zizuz::Math::Vector3 back = cameraMngr.getWorldMatrix().getCol(2).getXYZ();
    const float backLength = Zizuz::Math::length(back);
    const Zizuz::Math::Vector3 b = backLength > 0.0f ? back * (1.0f / backLength) : Zizuz::Math::Vector3(0.0f, 0.0f, 1.0f);
    const Zizuz::Math::Vector3 sum = light + (Zizuz::Math::Vector3(0.0f, 1.0f, 0.0f) - b * 1.5f) * 2.0f;
    const float length = Zizuz::Math::length(sum);
    const Zizuz::Math::Vector3 direction = length > 0.0f ? sum * (1.0f / length) : Zizuz::Math::Vector3(0.0f, -1.0f, 0.0f);
    m_render.sceneLightDirection[0] = direction.getX();
    m_render.sceneLightDirection[1] = direction.getY();
    m_render.sceneLightDirection[2] = direction.getZ();
    // The materials' texture slots: defaults, the refraction capture once made.
    if (Zizuz::PRendering::PRendererSettings* settings = app->renderer.m_sceneSettings; settings != nullptr) {
        settings->m_reflectionTexture = nullptr;
        settings->m_depthTexture = nullptr;
        const RenderTarget* refraction = app->getPostProcessTargets().viewColour[1];
        settings->m_refractionTexture = m_render.refractionCaptureValid != 0 && refraction != nullptr
                                            ? static_cast<Zizuz::PRendering::PTexture2D*>(refraction->m_texture)
                                            : nullptr;
    }
}

int FieldMap::renderReflectionPass() {
    noteStep("reflectionPass");
    // The water plane of the map, refreshed while the map reflects.
    m_reflectionPlane.normal[0] = 0.0f;
    m_reflectionPlane.normal[1] = 1.0f;
    m_reflectionPlane.normal[2] = 0.0f;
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
        settings->m_reflectionTexture = static_cast<Zizuz::PRendering::PTexture2D*>(colour->m_texture);
    }
    return code;
}

int FieldMap::clearReflectionTarget() {
    noteStep("clearReflectionTarget");
    RenderTarget* colour = m_reflectionPlane.getColourTarget(m_reflectionPlane.targetIndex);
    return colour != nullptr ? static_cast<int>(app->clearTarget(colour, 0.0f, 0.0f, 0.0f, 0.0f)) : 0;
}
