// The per-instance binding sequence of the render thread, the binding of
// render-instance records, and the parameter names of its warnings.
#include "engine/rendering/renderer/render_instance.h"

#include <cstring>

#include "engine/d3d11/render_interface.h"
#include "engine/d3d11/shader_binding_state.h"
#include "engine/d3d11/shader_pass_d3d11.h"
#include "engine/rendering/effect.h"
#include "engine/rendering/parameter_buffer.h"
#include "engine/rendering/renderer/scene_constants.h"
#include "engine/rendering/shader_definitions.h"

namespace Zizuz {
namespace PRendering {

namespace {

template <class Definitions>
const PShaderParameterDefinition* definitionAt(const Definitions& definitions, std::uint32_t offset) {
    for (const PShaderParameterDefinition& definition : definitions) {
        if (definition.m_bufferLoc.m_offset == offset) {
            return &definition;
        }
    }
    return nullptr;
}

// The back end's view of a binding record: its pass, its variant and each
// set's block with the size the block starts with.
PRenderInstance instanceOf(const PRenderCommand& record) {
    PRenderInstance instance;
    instance.m_pass = record.get<PShaderPass*>(PRenderInstanceRecord::kShaderPass);
    instance.m_effectVariant = record.get<PEffectVariant*>(PRenderInstanceRecord::kEffectVariant);
    for (std::uint32_t set = 0; set < PRenderInstance::kLevelCount; ++set) {
        const auto* block = record.get<const std::uint8_t*>(parameterSetOffset(set));
        instance.m_captureBuffers[set] = block;
        if (block != nullptr) {
            std::memcpy(&instance.m_captureBufferSizes[set], block, sizeof(std::uint32_t));
        }
    }
    return instance;
}

}  // namespace

const PShaderParameterDefinition* findParameterDefinitionByOffset(
    const PRenderInstance& instance, std::uint32_t level, const PShaderParameterCaptureBufferLocationTypeConstantBuffer& entry) {
    const PEffectVariant* variant = instance.m_effectVariant;
    if (variant == nullptr || level >= PRenderInstance::kLevelCount) {
        return nullptr;
    }
    switch (level) {
        case 0:
            return definitionAt(getSceneWideDefinitions(), entry.m_offset);
        case 1:
            return definitionAt(variant->m_tweakableShaderParameterDefinitions, entry.m_offset);
        default:
            // The object block has no list of its own in the variant.
            return definitionAt(variant->m_untweakableShaderParameterDefinitions, entry.m_offset);
    }
}

void bindRenderInstance(PShaderBindingState& binding, const PRenderInstance* previous, const PRenderInstance& instance) {
    const bool newPass = previous == nullptr || previous->m_pass != instance.m_pass;
    // Bit i: level i's set changed.
    std::uint32_t changed = 0;
    for (std::uint32_t level = 0; level < PRenderInstance::kLevelCount; ++level) {
        if (newPass || previous->m_captureBuffers[level] != instance.m_captureBuffers[level]) {
            changed |= 1u << level;
        }
    }
    if (previous != nullptr && changed != 0) {
        PShaderPassD3D11::unbindResourceLevels(binding, *previous, changed);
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
    if (changed != 0) {
        PShaderPassD3D11::uploadAndBindLevels(binding, instance, changed);
    }
    if ((changed & (1u << PRenderInstance::kStreamLevel)) != 0) {
        PShaderPassD3D11::bindStreams(binding, instance);
    }
    PShaderPassD3D11::commit(binding, instance);
}

void releaseRenderInstance(PShaderBindingState& binding, const PRenderInstance& last) {
    PShaderPassD3D11::unbindResourceLevels(binding, last, (1u << PRenderInstance::kLevelCount) - 1);
    PShaderPassD3D11::clearBinding(binding);
}

void bindRecord(PRenderBindingState& state, const PRenderCommand& record) {
    const PRenderInstance instance = instanceOf(record);
    bindRenderInstance(state.m_shaderBinding, state.m_hasCurrent ? &state.m_current : nullptr, instance);
    state.m_current = instance;
    state.m_hasCurrent = true;
}

void bindParameterSets(PRenderBindingState& state, PShaderPass* pass, void* const sets[4], PEffectVariant* variant) {
    // The previous binding is kept by value in the state, so a record built
    // here may go once it is bound.
    PRenderCommand record{};
    record.put(PRenderInstanceRecord::kEffectVariant, variant);
    record.put(PRenderInstanceRecord::kShaderPass, pass);
    for (std::uint32_t set = 0; set < PRenderInstance::kLevelCount; ++set) {
        record.put(parameterSetOffset(set), sets != nullptr ? sets[set] : nullptr);
    }
    bindRecord(state, record);
}

void releaseBinding(PRenderBindingState& state) {
    if (state.m_hasCurrent) {
        releaseRenderInstance(state.m_shaderBinding, state.m_current);
    }
    state.m_current = PRenderInstance{};
    state.m_hasCurrent = false;
}

}  // namespace PRendering
}  // namespace Zizuz
