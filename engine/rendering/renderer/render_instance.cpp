// The per-instance binding sequence of the render thread and the parameter
// names of its warnings.
#include "engine/rendering/renderer/render_instance.h"

#include "engine/d3d11/render_interface.h"
#include "engine/d3d11/shader_binding_state.h"
#include "engine/d3d11/shader_pass_d3d11.h"
#include "engine/rendering/effect.h"
#include "engine/rendering/parameter_buffer.h"
#include "engine/rendering/shader_definitions.h"

namespace Zizuz {
namespace PRendering {

const PShaderParameterDefinition* findParameterDefinition(const PRenderInstance& instance, std::uint32_t level,
                                                          const PShaderParameterCaptureBufferLocationTypeConstantBuffer& entry) {
    const PEffectVariant* variant = instance.m_effectVariant;
    if (variant == nullptr || (level != 1 && level != 2)) {
        return nullptr;
    }
    const PArray<PShaderParameterDefinition, 8>& definitions =
        level == 1 ? variant->m_tweakableShaderParameterDefinitions : variant->m_untweakableShaderParameterDefinitions;
    for (const PShaderParameterDefinition& definition : definitions) {
        if (definition.m_bufferLoc.m_offset == entry.m_offset) {
            return &definition;
        }
    }
    return nullptr;
}

void bindRenderInstance(PShaderBindingState& binding, const PRenderInstance* previous, const PRenderInstance& instance) {
    const bool newPass = previous == nullptr || previous->m_pass != instance.m_pass;
    bool changed[PRenderInstance::kLevelCount];
    for (std::uint32_t level = 0; level < PRenderInstance::kLevelCount; ++level) {
        changed[level] = newPass || previous->m_captureBuffers[level] != instance.m_captureBuffers[level];
    }
    if (previous != nullptr) {
        for (std::uint32_t level = 0; level < PRenderInstance::kLevelCount; ++level) {
            if (changed[level]) {
                PShaderPassD3D11::unbindResources(binding, *previous, level);
            }
        }
    }
    if (newPass) {
        PShaderPassD3D11::clearBinding(binding);
        if (instance.m_pass != nullptr) {
            instance.m_pass->bindPrograms(binding);
            // The fields the pass owns, after the recorded state of those
            // the previous pass owned and this one does not.
            binding.m_currentPassState = &instance.m_pass->m_state;
            getRenderInterfaceLocked().applyStateAfterCommand(binding);
        }
    }
    for (std::uint32_t level = 0; level < PRenderInstance::kLevelCount; ++level) {
        if (changed[level]) {
            PShaderPassD3D11::uploadConstants(binding, instance, level);
            PShaderPassD3D11::bindResources(binding, instance, level);
        }
    }
    if (changed[PRenderInstance::kStreamLevel]) {
        PShaderPassD3D11::bindStreams(binding, instance);
    }
    PShaderPassD3D11::commit(binding, instance);
}

void releaseRenderInstance(PShaderBindingState& binding, const PRenderInstance& last) {
    for (std::uint32_t level = 0; level < PRenderInstance::kLevelCount; ++level) {
        PShaderPassD3D11::unbindResources(binding, last, level);
    }
    PShaderPassD3D11::clearBinding(binding);
}

}  // namespace PRendering
}  // namespace Zizuz
