// Compute dispatch recording: the resources a dispatch binds and one
// command per pass that has a compute shader, all sharing one pending-use
// list.
#include <cstdint>

#include "engine/d3d11/shader_pass_d3d11.h"
#include "engine/d3d11/structured_buffer_d3d11.h"
#include "engine/rendering/effect.h"
#include "engine/rendering/parameter_buffer.h"
#include "engine/rendering/pending_use.h"
#include "engine/rendering/renderer/frame_state.h"
#include "engine/rendering/renderer/mesh_drawing_internal.h"
#include "engine/rendering/renderer/parameter_binding.h"
#include "engine/rendering/renderer/renderer_base.h"
#include "engine/rendering/renderer/shader_semantics.h"
#include "engine/rendering/shader.h"

namespace Zizuz {
namespace PRendering {
namespace {

// The scene block, the argument buffer and the snapshot's resources.
std::uint32_t listEntries(const PShader& passData, const PParameterBuffer* buffer) {
    // One entry for each stream definition, one for each counted resource of the passes' own
    // parameters, and two spare for the scene block and the argument buffer. Either spare slot may
    // stay unused, since this is the capacity of the list and the real count is set once the
    // commands are recorded.
    std::uint32_t entries = passData.m_streamDefinitionsForPasses.count() +
                            countCountedResources(passData.m_parameterDefinitionsForPasses) + 2;
    if (buffer != nullptr) {
        entries += countCountedResources(buffer->m_tweakableShaderParameterDefinitions);
    }
    return entries;
}

// Shared body of both dispatch entry points. It checks the call, looks up the pass data, prepares
// the shared resources, records the commands and finally raises the use counters by the number of
// commands recorded. A null argument buffer means that no indirect counter is pinned.
PResult recordDispatch(PRendererBase& renderer, std::uint32_t opcode, PEffectVariant* variant, const PParameterBuffer* buffer,
                       const std::uint32_t groups[3], PIndirectArgsBuffer* arguments) {
    if (renderer.isInsideScene()) {
        return ZE_RESULT_ALREADY_SET;
    }
    if (variant == nullptr) {
        return ZE_RESULT_NULL_POINTER_ARGUMENT;
    }
    PSceneRenderPass* entry = nullptr;
    PShader* passData = nullptr;
    PResult result = findEffectPassData(renderer, variant, &entry, &passData);
    if (result != ZE_RESULT_NO_ERROR) {
        return result;
    }
    // Everything the commands share must exist before the loop, because each command stores these
    // pointers. This call also reserves the command slots that the loop takes.
    PDispatchResources resources;
    result = prepareDispatchResources(renderer, *variant, *passData, buffer, resources);
    if (result != ZE_RESULT_NO_ERROR) {
        return result;
    }
    // Counts the commands really recorded, which can be fewer than the passes, and later becomes
    // the amount added to each counter.
    std::int32_t records = 0;
    for (PShaderPass& pass : passData->m_passes) {
        if (pass.m_computeProgram == nullptr) {
            continue;
        }
        PRenderCommand* command = renderer.allocateCommand();
        // Leave the loop here but don't return: commands recorded before the failure already point
        // at the shared list, so it must still be filled and its counters raised. If the third of
        // three compute passes fails, records is 2 and the error is returned at the end.
        if (command == nullptr) {
            result = ZE_RESULT_OUT_OF_MEMORY;
            break;
        }
        command->m_opcode = opcode;
        command->put(8, variant);
        // The command keeps the address of the pass and of the variant, not a copy, so both must
        // outlive its execution.
        command->put(16, &pass);
        command->put(24, resources.m_sceneConstants);
        command->put(32, resources.m_parameters);
        command->put(40, static_cast<void*>(nullptr));
        command->put(48, static_cast<void*>(nullptr));
        command->put(56, resources.m_pendingUses);
        // Offset 64 has two layouts, told apart by the opcode: a pointer to the argument buffer,
        // or the first of three 32-bit group counts at 64, 68 and 72.
        if (opcode == kOpcodeDispatchIndirect) {
            command->put(64, arguments);
        } else {
            command->put(64, groups[0]);
            command->put(68, groups[1]);
            command->put(72, groups[2]);
        }
        ++records;
    }
    // The list is filled after the loop because the raise needs the final number of records. The
    // order of the entries carries no meaning here; they are just packed without gaps.
    PPendingUseList* list = resources.m_pendingUses;
    std::int32_t** cursor = list->counters();
    if (resources.m_sceneConstants != nullptr) {
        *cursor++ = reinterpret_cast<std::int32_t*>(&resources.m_sceneConstants->m_fifoReferenceCount);
    }
    if (arguments != nullptr) {
        *cursor++ = &arguments->m_useCount;
    }
    // The snapshot exists only when a parameter buffer was given, so buffer can be dereferenced
    // here without its own null test.
    if (resources.m_parameters != nullptr) {
        cursor = collectResourceCounters(resources.m_parameters, buffer->m_tweakableShaderParameterDefinitions, cursor);
    }
    // The cursor has moved one step for each counter written, so the distance is the count: scene
    // block, argument buffer and three resources give 5.
    list->m_count = static_cast<std::uint32_t>(cursor - list->counters());
    // Each executed record lowers each counter once.
    for (std::uint32_t index = 0; index < list->m_count; ++index) {
        // Two commands sharing the list raise each counter by 2, which their two executions bring
        // back down.
        raisePendingUse(list->counters()[index], records);
    }
    return result;
}

}  // namespace

// Works in two stages: first it adds up the bytes and makes room for data and commands together,
// then it allocates from that room. A failure in the first stage leaves resources untouched.
PResult prepareDispatchResources(PRendererBase& renderer, PEffectVariant& variant, PShader& passData,
                                 const PParameterBuffer* buffer, PDispatchResources& resources) {
    const std::uint32_t flags = passData.m_parameterBufferFrequenciesRequired;
    std::uint32_t dataBytes = 0;
    // This condition must stay the same as the one guarding the snapshot below, or the snapshot
    // would be taken without its bytes being counted.
    if ((flags & kFrequencyMaterial) != 0 && buffer != nullptr) {
        dataBytes += round16(buffer->m_parameterBufferSize);
    }
    if ((flags & kFrequencyVariant) != 0) {
        dataBytes += round16(variant.m_untweakableParameterBufferSize);
    }
    if ((flags & kFrequencyInstance) != 0) {
        dataBytes += round16(passData.m_parameterBufferSize);
    }
    const std::uint32_t entries = listEntries(passData, buffer);
    // Eight bytes come before the counters, then eight for each pointer. Three stream definitions
    // and no counted resources give 5 entries, so 8 + 40 = 48 bytes.
    const std::uint32_t listBytes = round16(8 + 8 * entries);
    // The command count includes passes without a compute program, which the recording loop skips,
    // so it is an upper bound.
    PResult result = renderer.makeSpace(dataBytes + listBytes, passData.m_passes.count());
    if (result != ZE_RESULT_NO_ERROR) {
        return result;
    }
    if ((flags & kFrequencySceneWide) != 0) {
        (void)takeSceneConstants(renderer);
        resources.m_sceneConstants = renderer.m_sceneConstants;
    }
    if ((flags & kFrequencyMaterial) != 0 && buffer != nullptr) {
        resources.m_parameters = snapshotParameterBuffer(renderer, *buffer);
        if (resources.m_parameters == nullptr) {
            return ZE_RESULT_OUT_OF_MEMORY;
        }
    }
    resources.m_pendingUses = static_cast<PPendingUseList*>(renderer.allocateData(listBytes));
    if (resources.m_pendingUses == nullptr) {
        return ZE_RESULT_OUT_OF_MEMORY;
    }
    // Start with an empty list, so that its count is valid until the recording step writes the
    // real one.
    resources.m_pendingUses->m_count = 0;
    return ZE_RESULT_NO_ERROR;
}

PResult PRendererBase::dispatchCompute(PEffectVariant* variant, const PParameterBuffer* buffer, std::uint32_t x,
                                       std::uint32_t y, std::uint32_t z) {
    const std::uint32_t groups[3] = {x, y, z};
    return recordDispatch(*this, kOpcodeDispatch, variant, buffer, groups, nullptr);
}

PResult PRendererBase::dispatchComputeIndirect(PEffectVariant* variant, const PParameterBuffer* buffer,
                                               PIndirectArgsBuffer* arguments) {
    // Placeholder counts: the indirect opcode makes the recording step store the argument buffer
    // instead, so these zeros don't reach a command.
    const std::uint32_t groups[3] = {0, 0, 0};
    return recordDispatch(*this, kOpcodeDispatchIndirect, variant, buffer, groups, arguments);
}

}  // namespace PRendering
}  // namespace Zizuz
