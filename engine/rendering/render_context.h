// The draw context: what the drawing of one mesh-instance segment knows of
// its draw, filled by mesh drawing and read by the context switches, the
// shader-parameter binding and the dynamic mesh instances.
#pragma once

#include <cstdint>

#include "engine/core/vector_math.h"

namespace Zizuz {

class PCamera;

namespace PGeometry {
class PMeshSegment;
}  // namespace PGeometry

namespace PRendering {

class PEffectVariant;
class PLight;
class PMeshInstance;
class PShader;

struct PRenderContext {
    // At most as many lights as a draw's light record takes.
    static constexpr std::uint32_t kMaxSelectedLights = 6;

    // The camera of view 0, and the renderer's view-to-world and
    // world-to-view matrices (16 floats each).
    PCamera* m_camera = nullptr;
    const float* m_cameraMatrix = nullptr;
    const float* m_viewMatrix = nullptr;
    std::uint32_t m_lodIndex = 0;
    PMeshInstance* m_meshInstance = nullptr;
    // Entry 0 the instance's world matrix, entry 1 + i that of matrix i.
    const Math::Matrix4* m_matrixPalette = nullptr;
    std::uint32_t m_matrixPaletteCount = 0;
    // Instance data of an instanced draw; null for a plain draw.
    PGeometry::PMeshSegment* m_instanceSegment = nullptr;
    // The candidate lights of the draw, chosen once per instance.
    PLight* const* m_lights = nullptr;
    std::uint32_t m_lightCount = 0;
    bool m_lightsChosen = false;
    // The selector's choice, which m_lights then points at.
    PLight* m_selectedLights[kMaxSelectedLights] = {};
    PGeometry::PMeshSegment* m_meshSegment = nullptr;
    std::uint32_t m_segmentIndex = 0;
    Math::Matrix4 m_worldMatrix = Math::Matrix4::identity();
    Math::Matrix4 m_worldToObjectMatrix = Math::Matrix4::identity();
    Math::Matrix4 m_prevWorldMatrix = Math::Matrix4::identity();
    PEffectVariant* m_effectVariant = nullptr;
    PShader* m_passData = nullptr;
};

}  // namespace PRendering
}  // namespace Zizuz
