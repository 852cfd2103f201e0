// The vocabulary by which shaders name their inputs: semantic names and
// their codes, and the code sets that decide how a parameter is resolved
// (scene-wide values, resources that get placeholders, resources whose
// copies a draw pins).
#pragma once

#include <cstdint>

#include "engine/core/array.h"
#include "engine/rendering/shader_definitions.h"

namespace Zizuz {
namespace PRendering {

struct PShaderSemantic {
    const char* m_name;
    std::uint32_t m_code;
};

// The static table, ended by an entry with a null name.
const PShaderSemantic* getShaderSemantics();
// The code of a semantic name (exact, case-sensitive); false when the table
// has no such name.
bool findShaderSemantic(const char* name, std::uint32_t* code);

enum PShaderSemanticCode : std::uint32_t {
    kSemanticDitherNoiseTexture = 18,
    kSemanticSceneWideConstantBuffer = 19,
    kSemanticMultiSliceConstantBuffer = 20,
    kSemanticDeferredLightBuffer = 21,
    kSemanticLowResDepthTexture = 22,
    kSemanticBoneCount = 142,
    kSemanticBoneTransforms = 143,
    kSemanticBonePalette = 144,
    kSemanticPrevBonePalette = 145,
};

// The same less the sampler: the codes whose records name a copy with a
// pending-use counter, which bound the size of a draw's pending-use list.
// Inline: every draw asks it of each definition of its shader and material.
inline bool isCountedResourceCode(std::uint32_t code) {
    return (code >= 18 && code <= 23) || code == 27 || code == 28 || (code >= 66 && code <= 68) ||
           (code >= 72 && code <= 78) || code == 144 || code == 145 || (code >= 218 && code <= 222) || code == 224 ||
           code == 225 || (code >= 232 && code <= 236);
}
// The resource semantics whose records a material snapshot completes.
inline bool isResourceSemantic(std::uint32_t code) { return code == 71 || isCountedResourceCode(code); }
// The definitions of the list with such a code: what a pending-use list
// reserves for the block they lay out.
std::uint32_t countCountedResources(const PArray<PShaderParameterDefinition>& definitions);

}  // namespace PRendering
}  // namespace Zizuz
