// Effects and effect variants. An effect is one loaded shader effect: the
// switches whose words key its compiled context variants, the sorted keys,
// the lights and shadows it takes and its variants. A variant is one
// material-switch combination: its scene render passes, the layouts of its
// material buffer and of its own block, and a lookup from pass type to pass
// that is built when the variant is loaded.
#pragma once

#include <cstdint>

#include "engine/core/array.h"
#include "engine/core/base.h"
#include "engine/core/class_registration.h"
#include "engine/core/engine_string.h"
#include "engine/core/result.h"
#include "engine/rendering/context_switch.h"
#include "engine/rendering/light_type.h"
#include "engine/rendering/material.h"
#include "engine/rendering/scene_render_pass.h"
#include "engine/rendering/shader.h"
#include "engine/rendering/shader_definitions.h"
#include "engine/rendering/shadow_caster.h"

namespace Zizuz {

class PCluster;
class PInstanceList;

namespace PRendering {

class PEffectVariant;
class PMeshInstance;
class PParameterBuffer;
struct PRenderContext;
struct PRendererSettings;

// The index of no context variant.
constexpr std::uint32_t kNoContextVariant = 0xFFFFFFFF;

class PEffectSupportedLightType {
    ZIZUZ_REFLECTED_CLASS();

    PLightType* m_lightType = nullptr;
    std::uint32_t m_maxLightCount = 0xFFFFFFFF;
};

class PEffect : public PBase {
    ZIZUZ_REFLECTED_CLASS();

    // The most words a key of any effect may have; a longer key is refused.
    static constexpr std::uint32_t kMaxKeyWords = 64;

    PEffect() = default;
    ~PEffect();
    PEffect(const PEffect&) = delete;
    PEffect& operator=(const PEffect&) = delete;

    // The context variant that matches the draw, or kNoContextVariant. The
    // arguments after the effect go to the switches as they are.
    std::uint32_t findContextVariant(const PMeshInstance* instance, const PRendererSettings* settings,
                                     PMeshSegmentContext* lights, const PRenderContext* context);
    // The position of exactly that key among the sorted keys, or kNoContextVariant.
    std::uint32_t findKey(const std::uint32_t* key, std::uint32_t wordCount) const;

    std::uint32_t m_supportedLightMask = 0;
    std::uint32_t m_supportedShadowCasterMask = 0;
    PString m_effectFile;
    PString m_effectFileFromBasePath;
    PArray<PEffectVariant*> m_effectVariants;
    PArray<PEffectSupportedLightType> m_supportedLightTypes;
    PArray<PShadowCasterType*> m_supportedShadowCasterTypes;
    PArray<PContextSwitch*> m_contextSwitches;
    PArray<PNodeContext> m_contextVariantSwitches;
    PString m_effectSource;
    std::uint32_t m_maxLightCount = 0;
    std::uint32_t m_numSupportedShaderLODLevels = 0;
    PArray<PMaterialSwitch> m_materialSwitches;
    PArray<PString> m_materialSwitchDescriptions;
};

class PEffectVariant : public PBase {
    ZIZUZ_REFLECTED_CLASS();

    explicit PEffectVariant(PEffect* effect) : m_effect(effect) {}
    ~PEffectVariant();
    PEffectVariant(const PEffectVariant&) = delete;
    PEffectVariant& operator=(const PEffectVariant&) = delete;

    // The definition of exactly that name, tweakable ones first; null when
    // none has it or for a null name.
    const PShaderParameterDefinition* findParameter(const char* name) const;
    // The variant's pass for a pass type: the lookup entry at the type's
    // index, else the first pass of that type; null when it has none.
    PSceneRenderPass* findSceneRenderPass(const PSceneRenderPassType* type);
    // A buffer laid out by the tweakable definitions, all values zero; null
    // when the cluster gives no object.
    PParameterBuffer* createParameterBuffer(PCluster* cluster);
    // A material with a fresh buffer; null (the buffer deleted again) when
    // either cannot be made.
    PMaterial* createMaterial(PCluster* cluster);

    // The post-load pass over a loaded list of variants: builds every
    // variant's pass lookup in the list's trailing block. 7 when pass types
    // are numbered and the list has no trailing block.
    static PResult fixupLoaded(PInstanceList* list);

    PEffect* m_effect;
    PArray<PMaterialSwitch> m_switches;
    PArray<PSceneRenderPass> m_sceneRenderPasses;
    PArray<PSceneRenderPass*> m_sceneRenderPassLookup;
    std::uint16_t m_largestShaderPassCount = 0;
    PArray<PShaderParameterDefinition> m_tweakableShaderParameterDefinitions;
    PArray<PShaderParameterDefinition> m_untweakableShaderParameterDefinitions;
    std::uint16_t m_tweakableParameterBufferSize = 0;
    std::uint16_t m_untweakableParameterBufferSize = 0;
};

// The variant's parameter of that name, as the animation binds find it too.
inline const PShaderParameterDefinition* findMaterialParameter(const PEffectVariant* variant, const char* name) {
    return variant != nullptr ? variant->findParameter(name) : nullptr;
}

}  // namespace PRendering
}  // namespace Zizuz
