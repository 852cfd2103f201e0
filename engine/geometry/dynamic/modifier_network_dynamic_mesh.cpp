// Modifier-network dynamic meshes: setup data, the fill through the
// network, instance copies, and their reflection.
#include "engine/geometry/dynamic/modifier_network_dynamic_mesh.h"

#include <atomic>
#include <new>
#include <utility>
#include <vector>

#include "engine/core/cluster.h"
#include "engine/core/data_member_registration.h"
#include "engine/core/log.h"
#include "engine/core/thread.h"
#include "engine/geometry/dynamic/checked_descriptor.h"
#include "engine/geometry/dynamic/modifier_network_instance.h"
#include "engine/geometry/mesh.h"
#include "engine/rendering/dynamic_mesh_instance.h"
#include "engine/rendering/effect.h"
#include "engine/rendering/parameter_buffer.h"

namespace Zizuz {
namespace PDynamicGeometry {
namespace {

// Connects meshes to modifier networks: it sizes and writes the per-segment setup block, points
// the network's outputs at the renderer's data blocks and runs it. Setup comes first, then a fill,
// and then waitForFill on the same block. The block holds two words for the caller, followed by an
// execution context or, for a segment with a material, by the morph weights. Creating an instance
// from an existing one either shares the source or gives the copy its own user data, so that
// weights can differ between instances.
bool g_warnedOutputBlock = false;

// The cast is unchecked: where this is used, the user data of modifier 0 must be morph weights.
// Without an instance the result is null.
PMorphModifierWeightsUserDataObject* weightsOf(PModifierNetworkInstance* instance) {
    return instance != nullptr ? static_cast<PMorphModifierWeightsUserDataObject*>(instance->getUserData(0)) : nullptr;
}

}  // namespace

ZIZUZ_DEFINE_CLASS(PModifierNetworkDynamicMeshSegment, PClassDescriptorConcrete, Zizuz::PBase,
                   "PModifierNetworkDynamicMeshSegment")
void PModifierNetworkDynamicMeshSegment::describeClass(PClassDescriptor* descriptor) {
    ZIZUZ_DATA_MEMBER(PModifierNetworkDynamicMeshSegment, m_modifierNetwork, 0);
    ZIZUZ_DATA_MEMBER(PModifierNetworkDynamicMeshSegment, m_segmentInputGroupStart, 0);
    ZIZUZ_DATA_MEMBER(PModifierNetworkDynamicMeshSegment, m_segmentOutputGroupStart, 0);
    ZIZUZ_DATA_MEMBER(PModifierNetworkDynamicMeshSegment, m_modifierOutputsAreConsumed, 0);
    ZIZUZ_DATA_MEMBER(PModifierNetworkDynamicMeshSegment, m_material, 0);
}

// As with the networks, loaded meshes pass a check once, here the one in
// PModifierNetworkDynamicMesh::checkLoaded, and a refusal fails the load.
ZIZUZ_DEFINE_CLASS(PModifierNetworkDynamicMesh, PDynamicGeometry::PClassDescriptorChecked, PGeometry::PDynamicMesh,
                   "PModifierNetworkDynamicMesh")
void PModifierNetworkDynamicMesh::describeClass(PClassDescriptor* descriptor) {
    ZIZUZ_DATA_MEMBER(PModifierNetworkDynamicMesh, m_modifierNetworkInputs, 0);
    ZIZUZ_DATA_MEMBER(PModifierNetworkDynamicMesh, m_modifierNetworkInputRenderStreams, 0);
    ZIZUZ_DATA_MEMBER(PModifierNetworkDynamicMesh, m_modifierNetworkOutputs, 0);
    ZIZUZ_DATA_MEMBER(PModifierNetworkDynamicMesh, m_segmentInputs, 0);
}

PModifierNetworkDynamicMesh::~PModifierNetworkDynamicMesh() {
    m_segmentInputs.reset();
    m_modifierNetworkOutputs.reset();
    m_modifierNetworkInputRenderStreams.reset();
    m_modifierNetworkInputs.reset();
}

std::uint32_t PModifierNetworkDynamicMesh::getSegmentSetupSize(std::uint32_t segment,
                                                                PModifierSetupContext* setup) const {
    // Segments without a network need no setup; writeSegmentSetup tests the same condition and
    // writes nothing for them.
    if (segment >= m_segmentInputs.count() || m_segmentInputs[segment].m_modifierNetwork == nullptr) {
        return 0;
    }
    const PModifierNetworkDynamicMeshSegment& entry = m_segmentInputs[segment];
    // A segment with a material gets its weights as plain floats and no execution context: ten
    // weights take 40 bytes. Without a network instance there are no weights to hand over, so the
    // size is 0.
    if (entry.m_material != nullptr) {
        if (setup->m_networkInstance == nullptr) {
            return 0;
        }
        if (PMorphModifierWeightsUserDataObject* weights = weightsOf(setup->m_networkInstance)) {
            return 4 * weights->m_weights.count();
        }
    }
    return entry.m_modifierNetwork->getExecutionContextSize(setup);
}

void PModifierNetworkDynamicMesh::writeSegmentSetup(std::uint32_t segment, void* block,
                                                    PModifierSetupContext* setup) const {
    if (segment >= m_segmentInputs.count() || m_segmentInputs[segment].m_modifierNetwork == nullptr) {
        return;
    }
    const PModifierNetworkDynamicMeshSegment& entry = m_segmentInputs[segment];
    if (entry.m_material != nullptr) {
        if (PMorphModifierWeightsUserDataObject* weights = weightsOf(setup->m_networkInstance)) {
            // The weights start behind the caller's two words, at the place where other segments
            // have their execution context.
            auto* out = reinterpret_cast<float*>(static_cast<unsigned char*>(block) + 16);
            for (std::uint32_t index = 0; index < weights->m_weights.count(); ++index) {
                out[index] = weights->m_weights[index];
            }
        }
        return;
    }
    entry.m_modifierNetwork->initExecutionContext(block, setup);
}

// Shared by the immediate and the deferred fill. The block must already hold a context from
// initExecutionContext, because the output pointers are found through an offset stored there.
// Returns the block, or null when the segment has no network or there is no block.
void* PModifierNetworkDynamicMesh::run(std::uint32_t segment, void* block, PGeometry::PDataBlockD3D11* const* blocks,
                                       std::uint32_t blockCount, std::uint32_t* completionWord,
                                       std::uint32_t completionValue, bool ownWord) {
    if (segment >= m_segmentInputs.count() || m_segmentInputs[segment].m_modifierNetwork == nullptr ||
        block == nullptr) {
        return nullptr;
    }
    const PModifierNetworkDynamicMeshSegment& entry = m_segmentInputs[segment];
    PModifierNetwork& network = *entry.m_modifierNetwork;
    PModifierNetworkExecutionContext* context = PModifierNetworkExecutionContext::of(block);
    // With ownWord the element count doubles as the completion word and the completion value is 0.
    // execute reads the count before it stores the value, so after the run the field holds 0 and
    // waitForFill returns at once.
    context->m_completionWord = ownWord ? &context->m_elementCount : completionWord;
    context->m_completionValue = completionValue;
    PModifierNetworkInfoPacket* packet = network.m_infoPacket;
    void** destinations = context->outputPointers();
    for (std::uint32_t output = 0; output < network.m_outputs.count(); ++output) {
        // The outputs of a segment are a run in the mesh-wide table: with a group start of 4,
        // output 1 uses entry 5. A negative entry names no data block, so that output keeps the
        // null pointer from the setup and stays in scratch.
        const std::int32_t target = m_modifierNetworkOutputs[entry.m_segmentOutputGroupStart + output];
        if (target < 0) {
            continue;
        }
        const auto index = static_cast<std::uint32_t>(target);
        PGeometry::PDataBlockD3D11* destination = index < blockCount ? blocks[index] : nullptr;
        // Buffer records list the inputs first, hence the offset by the input count.
        const std::uint32_t elementSize = packet->buffers()[packet->m_inputCount + output].m_elementSize;
        // Outputs are written tightly packed: a block of another stride, or
        // none, keeps the output in scratch.
        if (index >= blockCount || (destination != nullptr && destination->m_stride != elementSize)) {
            // Reported once per run of the program, as the same mismatch would otherwise be logged
            // on every fill.
            if (!g_warnedOutputBlock) {
                g_warnedOutputBlock = true;
                logPrintf(1, "Modifier network output %u cannot go to data block %u; it stays in scratch\n", output,
                          index);
            }
            continue;
        }
        // A block that is absent within the range is no error: the pointer becomes null and the
        // output stays in scratch.
        destinations[output] = destination != nullptr ? destination->m_cpuData : nullptr;
    }
    // An empty network has no packet and reads no inputs.
    context->m_inputPointersSize = static_cast<std::uint16_t>(packet != nullptr ? 8 * packet->m_inputCount : 0);
    // The input pointers are not copied. The context refers to the mesh's own array, which must
    // stay in place while the network runs.
    context->m_inputPointers = reinterpret_cast<void* const*>(m_modifierNetworkInputs.m_els + entry.m_segmentInputGroupStart);
    // A segment without an entry in m_segments has no elements; execute then just signals
    // completion.
    context->m_elementCount = segment < m_segments.count() ? m_segments[segment].m_elementCount : 0;
    return PModifierNetwork::execute(block);
}

void* PModifierNetworkDynamicMesh::fillSegment(std::uint32_t segment, void* userData,
                                               PGeometry::PDataBlockD3D11* const* blocks, std::uint32_t blockCount,
                                               PGeometry::PIndexDataBlockD3D11*) {
    // The work is finished when this returns. waitForFill takes either result, the block or null.
    return run(segment, userData, blocks, blockCount, nullptr, 0, true);
}

void PModifierNetworkDynamicMesh::fillSegmentDeferred(std::uint32_t segment, void* userData,
                                                      PGeometry::PDataBlockD3D11* const* blocks,
                                                      std::uint32_t blockCount, PGeometry::PIndexDataBlockD3D11*,
                                                      const PGeometry::PFillCompletion& completion) {
    // The returned block is dropped, since the caller follows progress through its own completion
    // word. The network still runs here, on the calling thread.
    run(segment, userData, blocks, blockCount, completion.m_word, completion.m_value, false);
}

// Polls the completion word with short sleeps. Its acquire load pairs with the release store in
// execute, so the filled data can be read afterwards.
void PModifierNetworkDynamicMesh::waitForFill(void* pending) {
    if (pending == nullptr) {
        return;
    }
    PModifierNetworkExecutionContext* context = PModifierNetworkExecutionContext::of(pending);
    if (context->m_completionWord != nullptr) {
        std::atomic_ref<std::uint32_t> word(*context->m_completionWord);
        while (word.load(std::memory_order_acquire) != context->m_completionValue) {
            Zizuz::sleep(1);
        }
    }
    // Clears the second word of the caller's block, which marks the fill as no longer pending. It
    // comes after the wait, so it cannot be cleared early.
    if (context->m_pendingWordAddress != nullptr) {
        *context->m_pendingWordAddress = 0;
    }
}

PResult PModifierNetworkDynamicMesh::prepareSegment(PRendering::PRenderInterface* renderInterface, void** fillResult,
                                                    std::uint32_t* instanceCount, std::uint32_t segment,
                                                    void* userData, PGeometry::PDataBlockD3D11* const* blocks,
                                                    std::uint32_t blockCount,
                                                    PGeometry::PIndexDataBlockD3D11* indexBlock) {
    *fillResult = nullptr;
    *instanceCount = 0;
    // Both results are reset before the call, so they hold null and zero wherever the base leaves
    // them unset.
    return PDynamicMesh::prepareSegment(renderInterface, fillResult, instanceCount, segment, userData, blocks,
                                        blockCount, indexBlock);
}

// There are three outcomes: a fresh instance without a source, the source itself when none of its
// network instances has user data, and otherwise a copy with cloned user data. Callers must
// therefore expect to get back the pointer they passed in.
PRendering::PDynamicMeshInstance* PModifierNetworkDynamicMesh::createInstance(PCluster* cluster,
                                                                              PRendering::PDynamicMeshInstance* source) {
    using PRendering::PModifierNetworkDynamicMeshInstance;
    auto make = [this, cluster]() -> PModifierNetworkDynamicMeshInstance* {
        if (cluster == nullptr) {
            return nullptr;
        }
        PClassDescriptor* descriptor = PModifierNetworkDynamicMeshInstance::getStaticClassDescriptor();
        PInstanceList* list = cluster->allocateInstances(1, descriptor, 0);
        if (list == nullptr) {
            return nullptr;
        }
        // The object is constructed in place in a list allocated from the cluster, so its memory
        // belongs to the cluster and it must not be deleted on its own.
        return ::new (descriptor->objectStart(list->m_firstInstance)) PModifierNetworkDynamicMeshInstance(this);
    };
    if (source == nullptr) {
        return make();
    }
    // Unchecked cast: the source must be an instance of a modifier-network mesh.
    auto* from = static_cast<PModifierNetworkDynamicMeshInstance*>(source);
    bool anyUserData = false;
    for (PModifierNetworkInstance* instance : from->m_modifierNetworkInstances) {
        anyUserData = anyUserData || (instance != nullptr && instance->hasUserData());
    }
    if (!anyUserData) {
        return source;
    }
    PModifierNetworkDynamicMeshInstance* copy = make();
    if (copy == nullptr) {
        return nullptr;
    }
    const std::uint32_t count = from->m_modifierNetworkInstances.count();
    if (copy->m_modifierNetworkInstances.resize(count) != ZE_RESULT_NO_ERROR) {
        return copy;
    }
    // A user-data object the source shares between modifiers or segments
    // is cloned once and shared the same way in the copy.
    std::vector<std::pair<PModifierUserData*, PModifierUserData*>> clones;
    for (std::uint32_t index = 0; index < count; ++index) {
        PModifierNetworkInstance* shared = from->m_modifierNetworkInstances[index];
        // Start out sharing the source's instance and replace it below once an own one is
        // complete. Entries without user data or modifiers keep sharing, as there is nothing in
        // them that has to differ.
        copy->m_modifierNetworkInstances[index] = shared;
        if (shared == nullptr || shared->m_modifierNetwork == nullptr ||
            shared->m_modifierNetwork->m_modifiers.count() == 0 || !shared->hasUserData()) {
            continue;
        }
        auto* own = static_cast<PModifierNetworkInstance*>(
            static_cast<PBase*>(cluster->create(1, PModifierNetworkInstance::getStaticClassDescriptor(), 0)));
        // Without a copy of its own the entry keeps the source's instance:
        // the material path reads it.
        if (own == nullptr || own->setModifierNetwork(shared->m_modifierNetwork) != ZE_RESULT_NO_ERROR) {
            continue;
        }
        for (std::uint32_t modifier = 0; modifier < shared->m_modifierNetwork->m_modifiers.count(); ++modifier) {
            PModifierUserData* userData = shared->getUserData(modifier);
            if (userData == nullptr) {
                continue;
            }
            PModifierUserData* clone = nullptr;
            // Kept apart from the pointer because a clone may be null: such a result is remembered
            // too, and the original is not cloned a second time.
            bool found = false;
            // The list spans all entries of the mesh instance. If segments 0 and 1 both use one
            // weights object, segment 0 clones it and segment 1 finds that clone here, so a change
            // to the copy's weights still reaches both.
            for (const auto& [original, made] : clones) {
                if (original == userData) {
                    clone = made;
                    found = true;
                    break;
                }
            }
            if (!found) {
                clone = userData->clone(cluster);
                clones.emplace_back(userData, clone);
            }
            own->setUserData(modifier, clone);
        }
        // Stored last, so that the copy does not refer to an instance whose user data is only
        // partly set.
        copy->m_modifierNetworkInstances[index] = own;
    }
    return copy;
}

}  // namespace PDynamicGeometry
}  // namespace Zizuz
