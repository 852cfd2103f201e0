// Parameter lookups of effect variants, and the reflection of buffers,
// variants and materials.
#include "engine/rendering/parameter_buffer.h"

#include <cstring>

#include "engine/core/data_member_registration.h"

namespace Zizuz {
namespace PRendering {
namespace {

const PShaderParameterDefinition* findIn(const PArray<PShaderParameterDefinition, 8>& definitions, const char* name) {
    for (const PShaderParameterDefinition& definition : definitions) {
        const char* own = definition.getName();
        if (own != nullptr && std::strcmp(own, name) == 0) {
            return &definition;
        }
    }
    return nullptr;
}

}  // namespace

const PShaderParameterDefinition* PEffectVariant::findParameter(const char* name) const {
    if (name == nullptr) {
        return nullptr;
    }
    const PShaderParameterDefinition* found = findIn(m_tweakableShaderParameterDefinitions, name);
    return found != nullptr ? found : findIn(m_untweakableShaderParameterDefinitions, name);
}

ZIZUZ_DEFINE_CLASS(PEffectVariant, PClassDescriptorConcrete, PBase, "PEffectVariant")
void PEffectVariant::describeClass(PClassDescriptor*) {}

ZIZUZ_DEFINE_CLASS(PParameterBuffer, PClassDescriptorConcrete, PBase, "PParameterBuffer")
void PParameterBuffer::describeClass(PClassDescriptor* descriptor) {
    ZIZUZ_DATA_MEMBER(PParameterBuffer, m_byteSize, 0);
    ZIZUZ_DATA_MEMBER(PParameterBuffer, m_effectVariant, 0);
}

ZIZUZ_DEFINE_CLASS(PMaterial, PClassDescriptorConcrete, PBase, "PMaterial")
void PMaterial::describeClass(PClassDescriptor* descriptor) {
    ZIZUZ_DATA_MEMBER(PMaterial, m_parameterBuffer, 0);
}

}  // namespace PRendering
}  // namespace Zizuz
