// The engine's own context switches: instancing, level-of-detail blending,
// lights, low-resolution particles, 16-bit indices, shader detail level,
// orthographic camera and skinning. Each is one object, registered in a
// fixed order by registerEngineContextSwitches.
#pragma once

#include <cstdint>

#include "engine/rendering/context_switch.h"

namespace Zizuz {
namespace PRendering {

class PContextSwitchInstancing : public PContextSwitch {
public:
    PContextSwitchInstancing() : PContextSwitch("INSTANCING_ENABLED", 1, true) {}
    PResult appendKey(PEffect* effect, const PMeshInstance* instance, const PRendererSettings* settings,
                      std::uint32_t** cursor, PMeshSegmentContext* lights, const PRenderContext* context) override;
};

class PContextSwitchLODBlend : public PContextSwitch {
public:
    PContextSwitchLODBlend() : PContextSwitch("LOD_BLEND", 1, true) {}
    PResult appendKey(PEffect* effect, const PMeshInstance* instance, const PRendererSettings* settings,
                      std::uint32_t** cursor, PMeshSegmentContext* lights, const PRenderContext* context) override;
};

// The key holds the light count in bits 0 to 3 and, per light k, the code
// (shadow code << 5) | light type code in the 10 bits from 4 + 10k.
class PContextSwitchLights : public PContextSwitch {
public:
    // Light slots of the light output record; no key holds more lights.
    static constexpr std::uint32_t kMaxLights = PMeshSegmentContext::kLightSlotCount;
    // The most value sets enumerateValues builds; more is refused with 13.
    static constexpr std::uint32_t kMaxValueSets = 65536;

    PContextSwitchLights() : PContextSwitch("NUM_LIGHTS", 3, true) {}
    PResult enumerateValues(PEffect* effect, PContextSwitchValues& values) override;
    PResult appendKey(PEffect* effect, const PMeshInstance* instance, const PRendererSettings* settings,
                      std::uint32_t** cursor, PMeshSegmentContext* lights, const PRenderContext* context) override;
    PResult buildDefines(const std::uint32_t** cursor, PShaderDefines& defines) override;

    // Words of the key of n lights.
    static std::uint32_t keyWords(std::uint32_t n) { return (10 * n + 35) / 32; }
    // Writes the key of n lights (codes in order) into keyWords(n) words.
    static void packKey(const std::uint32_t* codes, std::uint32_t n, std::uint32_t* words);
};

class PContextSwitchLowResParticles : public PContextSwitch {
public:
    PContextSwitchLowResParticles() : PContextSwitch("LOW_RES_PARTICLES", 1, false) {}
};

class PContextSwitchShader16BitIndices : public PContextSwitch {
public:
    PContextSwitchShader16BitIndices() : PContextSwitch("INDICES_16BIT", 1, true) {}
    PResult appendKey(PEffect* effect, const PMeshInstance* instance, const PRendererSettings* settings,
                      std::uint32_t** cursor, PMeshSegmentContext* lights, const PRenderContext* context) override;
};

class PContextSwitchShaderLODLevel : public PContextSwitch {
public:
    PContextSwitchShaderLODLevel() : PContextSwitch("SHADER_LOD_LEVEL", 1, true) {}
    PResult enumerateValues(PEffect* effect, PContextSwitchValues& values) override;
    PResult appendKey(PEffect* effect, const PMeshInstance* instance, const PRendererSettings* settings,
                      std::uint32_t** cursor, PMeshSegmentContext* lights, const PRenderContext* context) override;
};

class PContextSwitchShaderOrthoCamera : public PContextSwitch {
public:
    // Element (3, 3) of a projection at least this is orthographic.
    static constexpr float kOrthographicThreshold = 0.01f;

    PContextSwitchShaderOrthoCamera() : PContextSwitch("ORTHO_CAMERA", 1, true) {}
    PResult appendKey(PEffect* effect, const PMeshInstance* instance, const PRendererSettings* settings,
                      std::uint32_t** cursor, PMeshSegmentContext* lights, const PRenderContext* context) override;
};

class PContextSwitchShaderSkinned : public PContextSwitch {
public:
    // A segment with more skin bones than this is drawn unskinned.
    static constexpr std::uint32_t kMaxSkinBones = 1000;

    PContextSwitchShaderSkinned() : PContextSwitch("SKINNING_ENABLED", 1, true) {}
    PResult appendKey(PEffect* effect, const PMeshInstance* instance, const PRendererSettings* settings,
                      std::uint32_t** cursor, PMeshSegmentContext* lights, const PRenderContext* context) override;
};

// Constructs (and so registers) the engine's switches once, in a fixed
// order, with the headset's multi-slice switch first; later calls find
// them made.
void registerEngineContextSwitches();

}  // namespace PRendering
}  // namespace Zizuz
