// The scene settings that the application shares with all its renderers:
// the lights a draw may take, the scene-wide resources and values the
// shaders read, and what the context switches read of the scene.
#pragma once

#include <cstdint>

#include "engine/rendering/shader_parameter_capture.h"

namespace Zizuz {
namespace PRendering {

class PLight;
class PMeshInstance;
class PSamplerState;
class PStructuredBuffer;
class PTexture2D;

// Chooses the candidate lights of a mesh instance for a draw.
class PLightSelector {
public:
    // Writes at most capacity lights and returns how many it wrote.
    virtual std::uint32_t selectLights(const PMeshInstance& instance, PLight** lights, std::uint32_t capacity) = 0;
    virtual ~PLightSelector() = default;
};

// A count and the lights; the lights are not owned.
struct PLightSet {
    std::uint32_t m_count = 0;
    PLight* const* m_lights = nullptr;
};

struct PRendererSettings {
    PLightSelector* m_lightSelector = nullptr;
    PLightSet m_defaultLights;
    PTexture2D* m_ditherNoiseTexture = nullptr;
    PSamplerState* m_ditherSampler = nullptr;
    PStructuredBuffer* m_deferredLightBuffer = nullptr;
    PTexture2D* m_lowResDepthTexture = nullptr;
    PShaderParameterCaptureBufferTexture2D m_pbrPreintegratedDFG;
    PShaderParameterCaptureBufferTexture2D m_pbrLtcAmplitude;
    PShaderParameterCaptureBufferTexture2D m_pbrLtcMatrix;
    // Seconds since the application started.
    float m_totalTime = 0.0f;
    std::uint32_t m_checkerBoardId = 0;
    PTexture2D* m_refractionTexture = nullptr;
    PTexture2D* m_reflectionTexture = nullptr;
    PTexture2D* m_depthTexture = nullptr;
    PTexture2D* m_movieTexture = nullptr;
    PSamplerState* m_sceneTextureSampler = nullptr;
    float m_globalTexcoordFactor = 0.0f;
    float m_alphaTestDirection = 0.0f;
    float m_globalMainLightClamp = 2.0f;
    float m_additionalShadowOffset = 0.0f;
    float m_light1Count = 0.0f;
    float m_fogRange[4] = {0.0f, 1000.0f, 0.001f, 1.0f};
    float m_fogColour[3] = {0.0f, 0.0f, 0.0f};
    float m_fakeRimLightDirection[3] = {0.0f, -1.0f, 0.0f};
    float m_hemisphereSkyColour[3] = {0.0f, 0.0f, 0.0f};
    float m_hemisphereGroundColour[3] = {0.0f, 0.0f, 0.0f};
    float m_hemisphereAxis[3] = {0.0f, 1.0f, 0.0f};
    float m_characterLightDirection[3] = {0.0f, -1.0f, 0.0f};
    float m_userClipPlane[4] = {0.0f, 1.0f, 0.0f, 0.0f};
    float m_globalEdgeParameters[4] = {1.0f, 1.0f, 0.0f, 0.004f};
    float m_heightFogRange[4] = {10.0f, 50.0f, 0.025f, 1.0f};
    float m_heightFogColour[3] = {0.0f, 0.0f, 0.0f};
    float m_light1Position[3] = {0.0f, 0.0f, 0.0f};
    float m_light1ColourIntensity[3] = {0.0f, 0.0f, 0.0f};
    float m_light1Attenuation[4] = {1.0f, 1.0f, 1.0f, 1.0f};
    float m_light2Position[3] = {0.0f, 0.0f, 0.0f};
    float m_light2ColourIntensity[3] = {0.0f, 0.0f, 0.0f};
    float m_light2Attenuation[4] = {1.0f, 1.0f, 1.0f, 1.0f};

    // Read by the context switches: the scene's ambient light, which the
    // lights of a draw add to; and the level-of-detail state of the views,
    // without which no draw blends between levels.
    float m_ambientColour[3] = {0.0f, 0.0f, 0.0f};
    const void* m_lodReference = nullptr;
    std::uint32_t m_lodViewIndex = 0;
};

}  // namespace PRendering
}  // namespace Zizuz
