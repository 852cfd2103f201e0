// Emitters: reflection, instances and the geometry fill.
#include "engine/particles/emitter.h"

#include <algorithm>
#include <atomic>
#include <new>

#include "engine/core/cluster.h"
#include "engine/core/data_member_registration.h"
#include "engine/core/instance_list.h"
#include "engine/core/log.h"
#include "engine/geometry/data_block.h"
#include "engine/particles/depth_sort.h"
#include "engine/particles/emitter_instance.h"
#include "engine/particles/geometry_context.h"
#include "engine/rendering/fixed_up_descriptor.h"
#include "engine/rendering/material.h"
#include "engine/rendering/renderer/log_once.h"
#include "engine/scene/live_objects.h"

namespace Zizuz {
namespace PParticle {
namespace {

// Owns the settings of a particle emitter, creates its instances and turns live particles into
// vertex or instance data at draw time. After loading, fixupLoaded fills the segment list and
// checks the operations; a failed geometry check is remembered in m_geometryRefused. For a draw,
// prepareSegment first shrinks the output blocks to the particle count and lets the base class go
// on with them, then fillSegment runs the geometry operations into the mapped blocks and sets the
// final element counts. Operations and their states are paired by list index, so an entry without
// a registered type is stepped over and keeps its place.
PRendering::PLogOnce g_streamTooSmall;

// Only reports. The entry is not removed, because that would shift later operations away from
// their states.
template <class Entry>
void logUnregistered(const PArray<Entry>& entries, const char* list) {
    for (std::uint32_t index = 0; index < entries.count(); ++index) {
        if (entries[index].m_type == nullptr) {
            logPrintf(1, "Emitter %s operation %u names no registered type; it is skipped\n", list, index);
        }
    }
}

}  // namespace

ZIZUZ_DEFINE_CLASS(PEmitter, PClassDescriptorConcreteFixedUp, PGeometry::PDynamicMesh, "PEmitter")
void PEmitter::describeClass(PClassDescriptor* descriptor) {
    // The array classes are requested under their spelled names before the members that have these
    // types are described.
    PClassOf<PArray<PParticleElementType*>>::get("PArray<PParticleElementType *>");
    PClassOf<PArray<PParticleEmission>>::get("PArray<PParticleEmission>");
    PClassOf<PArray<PParticleUpdate>>::get("PArray<PParticleUpdate>");
    PClassOf<PArray<PParticleGeomGen>>::get("PArray<PParticleGeomGen>");
    ZIZUZ_DATA_MEMBER(PEmitter, m_defaultMaterial, 0);
    ZIZUZ_DATA_MEMBER(PEmitter, m_defaultMesh, 0);
    ZIZUZ_DATA_MEMBER(PEmitter, m_segment, 0);
    ZIZUZ_DATA_MEMBER(PEmitter, m_particleSystemSize, 0);
    ZIZUZ_DATA_MEMBER(PEmitter, m_emissionRate, 0);
    ZIZUZ_DATA_MEMBER(PEmitter, m_elements, 0);
    ZIZUZ_DATA_MEMBER(PEmitter, m_emissions, 0);
    ZIZUZ_DATA_MEMBER(PEmitter, m_updates, 0);
    ZIZUZ_DATA_MEMBER(PEmitter, m_geomGens, 0);
    ZIZUZ_DATA_MEMBER(PEmitter, m_vertsOutPerIn, 0);
    ZIZUZ_DATA_MEMBER(PEmitter, m_sortParticles, 0);
    ZIZUZ_DATA_MEMBER(PEmitter, m_emissionState, 0);
    ZIZUZ_DATA_MEMBER(PEmitter, m_updateState, 0);
    ZIZUZ_DATA_MEMBER(PEmitter, m_geomGenState, 0);
}

// Waiting comes first because a draw still in progress may read the states and lists released
// below. State sets without an ownership flag are left for their owner.
PEmitter::~PEmitter() {
    waitUntilUnused();
    if (m_ownsEmissionState) {
        PStateObjects::releaseStateObjects(m_emissionState);
    }
    if (m_ownsUpdateState) {
        PStateObjects::releaseStateObjects(m_updateState);
    }
    if (m_ownsGeomGenState) {
        PStateObjects::releaseStateObjects(m_geomGenState);
    }
    m_geomGens.reset();
    m_updates.reset();
    m_emissions.reset();
    m_elements.reset();
}

// Does nothing when the list already has an entry or the single segment is empty, so it can be
// called again without adding a second copy. If the resize fails, nothing is copied.
void PEmitter::useOwnSegment() {
    // The dynamic mesh draws its segment list: a copy of the one segment.
    if (m_segments.count() == 0 && (m_segment.m_streamCount != 0 || m_segment.m_elementCount != 0) &&
        m_segments.resize(1) == ZE_RESULT_NO_ERROR) {
        m_segments[0].m_startStreamIndex = m_segment.m_startStreamIndex;
        m_segments[0].m_streamCount = m_segment.m_streamCount;
        m_segments[0].m_elementCount = m_segment.m_elementCount;
        m_segments[0].m_indexCount = m_segment.m_indexCount;
    }
}

// Takes over the three sets: the destructor will release each non-null one, so the caller must
// not. A null set means that those operations have no states.
void PEmitter::adoptStates(PStateObjects* emission, PStateObjects* update, PStateObjects* geomGen) {
    m_emissionState = emission;
    m_updateState = update;
    m_geomGenState = geomGen;
    m_ownsEmissionState = emission != nullptr;
    m_ownsUpdateState = update != nullptr;
    m_ownsGeomGenState = geomGen != nullptr;
}

// An existing instance is handed back unchanged. The segment list is filled before a new instance
// is constructed from this emitter.
PRendering::PDynamicMeshInstance* PEmitter::createInstance(PCluster* cluster,
                                                           PRendering::PDynamicMeshInstance* existing) {
    if (existing != nullptr) {
        return existing;
    }
    useOwnSegment();
    if (cluster == nullptr) {
        return new PEmitterInstance(this);
    }
    PClassDescriptor* descriptor = PEmitterInstance::getStaticClassDescriptor();
    PInstanceList* list = cluster->allocateInstances(1, descriptor, 0);
    if (list == nullptr) {
        return nullptr;
    }
    // Constructed in memory that the cluster allocated, so this instance must not be freed with
    // delete, unlike the one made without a cluster. A failed allocation has already returned
    // null.
    return ::new (list->m_data) PEmitterInstance(this);
}

bool PEmitter::generatesInstanceData() const {
    for (const PParticleGeomGen& entry : m_geomGens) {
        if (entry.m_type != nullptr && entry.m_type->outputsInstanceData()) {
            return true;
        }
    }
    return false;
}

// Gives null for a missing state set, an index past the list or an unregistered type. The type's
// descriptor is passed along with the index to find the state.
void* PEmitter::geomGenState(std::uint32_t index) const {
    if (m_geomGenState == nullptr || index >= m_geomGens.count() || m_geomGens[index].m_type == nullptr) {
        return nullptr;
    }
    return m_geomGenState->getStateObjectOf(index, m_geomGens[index].m_type->getStateDescriptor());
}

namespace {

// Goes through the whole list even after a refusal, so each unusable state is logged in one pass.
// With no state set the type is asked about a null state and decides for itself whether it can run
// without one.
template <class Entry>
bool checkList(const PArray<Entry>& list, PStateObjects* states, const char* kind) {
    bool accepted = true;
    for (std::uint32_t index = 0; index < list.count(); ++index) {
        const auto* type = list[index].m_type;
        if (type == nullptr) {
            continue;
        }
        const void* state = states != nullptr ? states->getStateObjectOf(index, type->getStateDescriptor()) : nullptr;
        if (!type->acceptsState(state)) {
            logPrintf(3, "Emitter %s '%s' has a state it cannot run with; the operation is left out\n", kind,
                      type->m_name);
            accepted = false;
        }
    }
    return accepted;
}

}  // namespace

bool PEmitter::checkStates(PStateObjects* emission, PStateObjects* update) const {
    // Both results are stored before they are combined; calling the checks inside the && would
    // skip the updates once an emission was refused.
    const bool emissions = checkList(m_emissions, emission, "emission");
    const bool updates = checkList(m_updates, update, "update");
    return emissions && updates;
}

// Clears the earlier verdict first, so it can be run again after a change. One bad operation
// refuses the whole emitter, and both draw steps then treat the particle count as zero.
bool PEmitter::checkGeometry() {
    m_geometryRefused = false;
    for (std::uint32_t index = 0; index < m_geomGens.count(); ++index) {
        const PParticleGeomGenType* type = m_geomGens[index].m_type;
        if (type == nullptr) {
            continue;
        }
        for (std::uint32_t slot = 0; slot < 4; ++slot) {
            PParticleElementType* input = type->m_inputs[slot];
            // Bit n of the mask marks input slot n as required: a mask of 5 requires slots 0 and
            // 2. Optional inputs that the emitter does not list pass without a message.
            if ((type->m_requiredInputs & (1u << slot)) != 0 && input != nullptr && !m_elements.contains(input)) {
                logPrintf(3, "Emitter geometry '%s' needs the element '%s', which its emitter does not list; the "
                             "emitter draws nothing\n",
                          type->m_name, input->m_name);
                m_geometryRefused = true;
            }
        }
        if (!type->acceptsState(geomGenState(index))) {
            logPrintf(3, "Emitter geometry '%s' has a state it cannot draw with; the emitter draws nothing\n",
                      type->m_name);
            m_geometryRefused = true;
        }
    }
    return !m_geometryRefused;
}

// Must change the blocks before calling the base class, which then works with the reduced sizes. A
// null context or refused geometry gives empty blocks.
PResult PEmitter::prepareSegment(PRendering::PRenderInterface* renderInterface, void** fillResult,
                                 std::uint32_t* instanceCount, std::uint32_t segment, void* userData,
                                 PGeometry::PDataBlockD3D11* const* blocks, std::uint32_t blockCount,
                                 PGeometry::PIndexDataBlockD3D11* indexBlock) {
    const auto* context = static_cast<const PGeometryContext*>(userData);
    // Held in 64 bits so that the multiplication by the vertices per particle cannot wrap before
    // it is capped.
    const std::uint64_t particles = context != nullptr && !m_geometryRefused ? context->m_count : 0;
    for (std::uint32_t index = 0; index < blockCount; ++index) {
        PGeometry::PDataBlockD3D11* block = blocks[index];
        if (block == nullptr) {
            continue;
        }
        // Room for this draw's particles only, never past the segment's.
        const std::uint64_t vertices = std::min<std::uint64_t>(particles * m_vertsOutPerIn, block->m_elementCount);
        block->m_elementCount = static_cast<std::uint32_t>(vertices);
        // Rounded up to a multiple of 16 bytes: three vertices with a stride of 12 take 36 bytes
        // and become 48.
        block->m_dataSize = static_cast<std::uint32_t>((block->m_stride * vertices + 15u) & ~std::uint64_t{15});
        // Drops any earlier mapping; fillSegment takes a null pointer to mean that the block was
        // not mapped and skips it.
        block->m_cpuData = nullptr;
        block->m_mapState = PGeometry::PDataBlockBase::kMapTransient;
    }
    return PDynamicMesh::prepareSegment(renderInterface, fillResult, instanceCount, segment, userData, blocks,
                                        blockCount, indexBlock);
}

// Works in two passes: the first lowers the particle count to what every mapped output stream can
// hold, the second generates. Doing both in one loop could let an early operation write more
// particles than a later one has room for.
void* PEmitter::fillSegment(std::uint32_t, void* userData, PGeometry::PDataBlockD3D11* const* blocks,
                            std::uint32_t blockCount, PGeometry::PIndexDataBlockD3D11*) {
    auto* context = static_cast<PGeometryContext*>(userData);
    std::uint32_t drawn = context != nullptr && !m_geometryRefused ? context->m_count : 0;
    if (drawn != 0 && context->m_layout != nullptr) {
        // Bounded by what the smallest mapped stream holds.
        for (const PParticleGeomGen& entry : m_geomGens) {
            if (entry.m_type == nullptr) {
                continue;
            }
            const std::uint32_t stream = entry.m_type->getOutputStreamIndex(*this);
            PGeometry::PDataBlockD3D11* block = stream < blockCount ? blocks[stream] : nullptr;
            if (block == nullptr || block->m_cpuData == nullptr) {
                continue;
            }
            const std::uint64_t perParticle = entry.m_type->getOutputBytesPerParticle(block->m_stride);
            // A stream of 4096 bytes at 96 bytes per particle holds 42, so a count of 50 drops to
            // 42. An operation that reports zero bytes per particle sets no limit.
            const std::uint64_t fits = perParticle != 0 ? block->m_dataSize / perParticle : drawn;
            if (fits < drawn) {
                if (g_streamTooSmall.first()) {
                    logPrintf(1, "An emitter's stream holds %u of its %u particles; only those are drawn\n",
                              static_cast<std::uint32_t>(fits), drawn);
                }
                drawn = static_cast<std::uint32_t>(fits);
            }
        }
        // The caller's context keeps its own count; the lowered count and the draw order go into
        // this copy.
        PGeometryContext bounded = *context;
        bounded.m_count = drawn;
        // Sorting follows the clamp, so it covers only the particles that will be drawn, and comes
        // before the loop so that all geometry operations use the same order.
        if (m_sortParticles && drawn != 0) {
            sortParticlesByDepth(bounded);
        }
        for (std::uint32_t index = 0; index < m_geomGens.count() && drawn != 0; ++index) {
            const PParticleGeomGenType* type = m_geomGens[index].m_type;
            if (type == nullptr) {
                continue;
            }
            const std::uint32_t stream = type->getOutputStreamIndex(*this);
            PGeometry::PDataBlockD3D11* block = stream < blockCount ? blocks[stream] : nullptr;
            if (block == nullptr || block->m_cpuData == nullptr) {
                continue;
            }
            // One offset for each of the type's four input slots, found again for each operation
            // because their inputs can differ.
            std::int32_t offsets[4];
            type->resolveElementOffsets(*context->m_layout, m_elements, offsets);
            type->generate(bounded, *block, offsets, geomGenState(index));
        }
        bounded.m_drawOrder = nullptr;
    }
    for (std::uint32_t index = 0; index < blockCount; ++index) {
        if (blocks[index] != nullptr) {
            // Replaces the size set by prepareSegment, so a lowered count reaches the draw: 42
            // particles with 4 vertices each give 168 elements. Refused geometry gives zero.
            blocks[index]->m_elementCount = drawn * m_vertsOutPerIn;
        }
    }
    return nullptr;
}

// Fills at once on the calling thread and then signals completion, if a word was given.
void PEmitter::fillSegmentDeferred(std::uint32_t segment, void* userData, PGeometry::PDataBlockD3D11* const* blocks,
                                   std::uint32_t blockCount, PGeometry::PIndexDataBlockD3D11* indexBlock,
                                   const PGeometry::PFillCompletion& completion) {
    fillSegment(segment, userData, blocks, blockCount, indexBlock);
    if (completion.m_word != nullptr) {
        // The store must stay after the fill. With release order, a thread that reads this value
        // with acquire order also sees the data written before it.
        std::atomic_ref<std::uint32_t>(*completion.m_word).store(completion.m_value, std::memory_order_release);
    }
}

// Runs over every live emitter in the list and reports success even when a check fails, so one bad
// emitter does not stop the load. The geometry verdict is kept in the emitter; the state check is
// run here for its log messages.
PResult PEmitter::fixupLoaded(PInstanceList* list) {
    forEachLiveObject<PEmitter>(list, [](PEmitter& emitter) {
        emitter.useOwnSegment();
        logUnregistered(emitter.m_emissions, "emission");
        logUnregistered(emitter.m_updates, "update");
        logUnregistered(emitter.m_geomGens, "geometry");
        emitter.checkGeometry();
        (void)emitter.checkStates(emitter.m_emissionState, emitter.m_updateState);
    });
    return ZE_RESULT_NO_ERROR;
}

}  // namespace PParticle
}  // namespace Zizuz
