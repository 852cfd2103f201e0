/*
 * Sets up an effect with a single variant and binds textures into a material's parameter buffer.
 * On an effect with no variants yet, fillPlainEffect has to run before placeFirstVariant, because
 * it sizes the array whose entry 0 the latter fills. bindMaterialTexture then relies on the
 * variant's parameter definitions to locate the bytes to write.
 */
#include "tools/cluster/effect_objects.h"

#include <new>

#include "engine/core/cluster.h"
#include "engine/core/instance_list.h"
#include "engine/rendering/effect.h"
#include "engine/rendering/material.h"
#include "engine/rendering/parameter_buffer.h"
#include "engine/rendering/shader_parameter_capture.h"
#include "tools/cluster/fixture_objects.h"

namespace ZizuzTools {

using namespace Zizuz;
using namespace Zizuz::PRendering;

PEffectVariant* placeFirstVariant(PCluster& cluster, PEffect& effect) {
    PClassDescriptor* variantClass = PEffectVariant::getStaticClassDescriptor();
    PInstanceList* variants = cluster.allocateInstances(1, variantClass, 0);
    if (variants == nullptr || effect.m_effectVariants.count() == 0) {
        return nullptr;
    }
    // The variant takes its effect in the constructor, so it is built in place at the object start
    // inside the instance's storage.
    auto* variant = ::new (objectAt<unsigned char>(variantClass, variants->m_firstInstance)) PEffectVariant(&effect);
    effect.m_effectVariants[0] = variant;
    return variant;
}

bool fillPlainEffect(PEffect& effect, const char* effectFile) {
    return effect.m_effectVariants.resize(1) == ZE_RESULT_NO_ERROR &&
           effect.m_contextVariantSwitches.resize(1) == ZE_RESULT_NO_ERROR &&
           effect.m_contextVariantSwitches[0].setWords(nullptr, 0) == ZE_RESULT_NO_ERROR &&
           PString::assign(effect.m_effectFile.m_buffer, effectFile) == ZE_RESULT_NO_ERROR;
}

bool bindMaterialTexture(PMaterial& material, const PEffectVariant& variant, const char* parameter, PTexture2D* texture) {
    const PShaderParameterDefinition* definition = variant.findParameter(parameter);
    unsigned char* slot = definition != nullptr ? material.m_parameterBuffer->slotOf(*definition) : nullptr;
    if (slot == nullptr) {
        return false;
    }
    // The record is constructed directly in the buffer's bytes, so a second binding overwrites the
    // first.
    auto* record = ::new (slot) PShaderParameterCaptureBufferTexture2D();
    record->m_texture = texture;
    return true;
}

}  // namespace ZizuzTools
