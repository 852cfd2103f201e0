// Particle budget blocks: membership, layout, storage and process headers.
#include "engine/particles/particle_budget_block.h"

#include <algorithm>
#include <cstring>
#include <new>

#include "engine/core/cluster.h"
#include "engine/core/data_member_registration.h"
#include "engine/core/log.h"
#include "engine/particles/emitter.h"
#include "engine/particles/emitter_instance.h"
#include "engine/particles/particle_process_header.h"
#include "engine/rendering/fixed_up_descriptor.h"
#include "engine/scene/live_objects.h"

namespace Zizuz {
namespace PParticle {
namespace {

// Particle storage past this many bytes per buffer is refused as damaged.
constexpr std::uint64_t kMaxBufferBytes = 0x40000000;

// Null both for a portion without an instance and for an instance without an emitter, so callers
// need only one test.
PEmitter* emitterOf(const PEmitterInstancePortion& portion) {
    return portion.m_emitterInstance != nullptr ? portion.m_emitterInstance->getEmitter() : nullptr;
}

// The emitter's particle limit is the number of records its portion gets; without an emitter it is
// 0, and the portion takes up no space.
std::uint32_t capacityOf(const PEmitterInstancePortion& portion) {
    const PEmitter* emitter = emitterOf(portion);
    return emitter != nullptr ? emitter->m_particleSystemSize : 0;
}

// Resizes an array to bytes, keeping it when its size already matches.
bool sizeArray(PArray<unsigned char, 16>& array, std::uint64_t bytes) {
    // Tested before the cast below, which would otherwise cut a large size down to its low 32 bits
    // and allocate too little.
    if (bytes > PArray<unsigned char, 16>::kCountMask) {
        return false;
    }
    return array.resize(static_cast<std::uint32_t>(bytes)) == ZE_RESULT_NO_ERROR;
}

// Exchanges the arrays of two sets without copying their bytes. The caller's temporary set ends up
// with the old arrays and releases them when it goes out of scope.
void swapSets(PParticleBufferSet& a, PParticleBufferSet& b) {
    for (auto [left, right] : {std::pair{&a.m_particleData, &b.m_particleData}, std::pair{&a.m_deadData, &b.m_deadData},
                               std::pair{&a.m_templateParticle, &b.m_templateParticle}}) {
        // The whole count word moves along with its pointer, since an array's count also carries
        // the mark that says whether it owns its memory.
        std::swap(left->m_count, right->m_count);
        std::swap(left->m_els, right->m_els);
    }
}

// Both sets sized for the totals under the layout, each template holding
// the layout's default record; false when an array cannot be had.
bool allocateSets(PParticleBufferSet (&sets)[2], const PParticleElementConfigs& layout, std::uint32_t total,
                  std::uint32_t totalDead) {
    const std::uint64_t stride = layout.m_stride;
    for (PParticleBufferSet& set : sets) {
        if (!sizeArray(set.m_templateParticle, stride) || !sizeArray(set.m_particleData, stride * total) ||
            !sizeArray(set.m_deadData, stride * totalDead)) {
            return false;
        }
        // With a stride of 0 the template array is empty and there is no record to write.
        if (stride != 0) {
            layout.writeDefaultRecord(set.m_templateParticle.m_els);
        }
    }
    return true;
}

// Zeroes particles and dead records but leaves the template alone, which has to keep the default
// record written by allocateSets.
void clearSet(PParticleBufferSet& set) {
    for (PArray<unsigned char, 16>* data : {&set.m_particleData, &set.m_deadData}) {
        if (data->m_els != nullptr) {
            std::memset(data->m_els, 0, data->count());
        }
    }
}

// The operation's type, or null (the job skips it) when the instance's
// state for it is one the kernel cannot run with.
template <class Type>
Type* acceptedType(Type* type, PStateObjects* states, std::uint32_t index) {
    if (type == nullptr) {
        return nullptr;
    }
    // The state can be null here, when the instance has no state objects; whether that will do is
    // for the type's own check to decide.
    const void* state = states != nullptr ? states->getStateObjectOf(index, type->getStateDescriptor()) : nullptr;
    return type->acceptsState(state) ? type : nullptr;
}

// Process headers store an offset in one byte. An offset of 255 still fits; a larger one is stored
// as 0 instead of being cut to its low bits, which would turn 300 into 44.
std::uint8_t offsetByte(std::uint32_t offset) {
    return static_cast<std::uint8_t>(offset <= 255 ? offset : 0);
}

// What a loaded layout must hold for its records to be read: known types
// once each, aligned, inside the stride.
bool layoutIsSound(const PParticleElementConfigs& layout) {
    // The process header stores the stride in 16 bits, so a larger one could not be passed on to
    // the jobs.
    if (layout.m_stride > 0xFFFF) {
        return false;
    }
    for (std::uint32_t index = 0; index < layout.m_configs.count(); ++index) {
        const PParticleElementConfig& config = layout.m_configs[index];
        // Looking a type up has to lead back to the same index. If a type is listed twice, at
        // least one of its entries gets the other's index and the layout is refused.
        if (config.m_type == nullptr || layout.findElementIndex(config.m_type) != static_cast<std::int32_t>(index)) {
            return false;
        }
        const std::uint32_t alignment = config.m_type->getAlignment();
        // The offset is compared with the stride first, so the subtraction after it cannot wrap
        // below zero. With a stride of 32, an element of 16 bytes at offset 28 fails, since only 4
        // bytes are left.
        if (config.m_offset % alignment != 0 || config.m_offset > layout.m_stride ||
            config.m_type->getSize() > layout.m_stride - config.m_offset) {
            return false;
        }
    }
    return true;
}

}  // namespace

ZIZUZ_DEFINE_CLASS(PEmitterInstancePortion, PClassDescriptorConcrete, PBase, "PEmitterInstancePortion")
void PEmitterInstancePortion::describeClass(PClassDescriptor* descriptor) {
    // Of these four fields, fixupLoaded keeps only the instance pointer as loaded; it resets the
    // start and population and takes the size from the emitter again.
    ZIZUZ_DATA_MEMBER(PEmitterInstancePortion, m_emitterInstance, 0);
    ZIZUZ_DATA_MEMBER(PEmitterInstancePortion, m_portionStart, 0);
    ZIZUZ_DATA_MEMBER(PEmitterInstancePortion, m_portionSize, 0);
    ZIZUZ_DATA_MEMBER(PEmitterInstancePortion, m_portionPopulation, 0);
}

// Leaves the process header, its ownership flag and the job at their defaults. Two portions
// sharing an owned header would both free it, and a shared job would be waited for and freed
// twice.
PEmitterInstancePortion::PEmitterInstancePortion(const PEmitterInstancePortion& other)
    : m_emitterInstance(other.m_emitterInstance),
      m_portionStart(other.m_portionStart),
      m_portionSize(other.m_portionSize),
      m_portionPopulation(other.m_portionPopulation),
      m_deadPortionStart(other.m_deadPortionStart),
      m_deadPortionSize(other.m_deadPortionSize),
      m_deadPopulation(other.m_deadPopulation),
      m_publishedDeadSet(other.m_publishedDeadSet),
      m_publishedDeadPopulation(other.m_publishedDeadPopulation) {}

// Copies first and then swaps, so the header this portion owned moves into the temporary and is
// freed with it. The portion has no header afterwards, since a copy carries none; the self test
// keeps an assignment to itself from losing it.
PEmitterInstancePortion& PEmitterInstancePortion::operator=(const PEmitterInstancePortion& other) {
    if (&other != this) {
        PEmitterInstancePortion copy(other);
        swap(copy);
    }
    return *this;
}

// A header placed in a cluster's memory is not owned and is left to the cluster; only heap headers
// are freed here.
PEmitterInstancePortion::~PEmitterInstancePortion() {
    if (m_ownsProcessHeader) {
        PParticleProcessHeader::freeHeap(m_processHeader);
    }
}

// Moves a portion whole, with its header, ownership flag and job, which copying does not do. The
// array changes below rely on this, and a new field has to be added here as well as to the copy
// constructor.
void PEmitterInstancePortion::swap(PEmitterInstancePortion& other) {
    std::swap(m_emitterInstance, other.m_emitterInstance);
    std::swap(m_portionStart, other.m_portionStart);
    std::swap(m_portionSize, other.m_portionSize);
    std::swap(m_portionPopulation, other.m_portionPopulation);
    std::swap(m_deadPortionStart, other.m_deadPortionStart);
    std::swap(m_deadPortionSize, other.m_deadPortionSize);
    std::swap(m_deadPopulation, other.m_deadPopulation);
    std::swap(m_publishedDeadSet, other.m_publishedDeadSet);
    std::swap(m_publishedDeadPopulation, other.m_publishedDeadPopulation);
    std::swap(m_processHeader, other.m_processHeader);
    std::swap(m_ownsProcessHeader, other.m_ownsProcessHeader);
    std::swap(m_job, other.m_job);
}

ZIZUZ_DEFINE_CLASS(PParticleBudgetBlock, PClassDescriptorConcreteFixedUp, PBase, "PParticleBudgetBlock")
void PParticleBudgetBlock::describeClass(PClassDescriptor* descriptor) {
    PClassOf<PArray<PEmitterInstancePortion, 8>>::get("PArray<class Zizuz::PParticle::PEmitterInstancePortion, 8>");
    ZIZUZ_DATA_MEMBER(PParticleBudgetBlock, m_emitterInstancePortions, 0);
    ZIZUZ_DATA_MEMBER(PParticleBudgetBlock, m_particleElements, 0);
    ZIZUZ_DATA_MEMBER(PParticleBudgetBlock, m_currentBufferIndex, 0);
    ZIZUZ_DATA_MEMBER(PParticleBudgetBlock, m_state, 0);
}

// Merges the element lists of all member emitters into one record layout, so that portions with
// different needs can share buffers of a single stride. Offsets are assigned once, after the last
// list is in; an error returns before that, leaving the layout unfinished.
PResult PParticleElementConfigs::collectElements(const PParticleBudgetBlock& block) {
    for (const PEmitterInstancePortion& portion : block.m_emitterInstancePortions) {
        if (const PEmitter* emitter = emitterOf(portion)) {
            const PArray<PParticleElementType*>* lists[] = {&emitter->m_elements};
            PResult result = collectElements(lists, 1);
            if (result != ZE_RESULT_NO_ERROR) {
                return result;
            }
        }
    }
    layOut();
    return ZE_RESULT_NO_ERROR;
}

// Members may outlive the block, so their pointers back to it and their published views, which
// point into its buffers, are cleared. Waiting comes first because a running job still uses those
// buffers.
PParticleBudgetBlock::~PParticleBudgetBlock() {
    for (PEmitterInstancePortion& portion : m_emitterInstancePortions) {
        if (portion.m_emitterInstance != nullptr) {
            portion.m_emitterInstance->waitUntilIdle();
            portion.m_emitterInstance->m_budgetBlock = nullptr;
            portion.m_emitterInstance->clearPublished();
        }
    }
}

// Searches in order and returns -1 when the instance is not a member. A null argument would match
// a portion that has no instance, so the callers rule out null beforehand.
std::int32_t PParticleBudgetBlock::findPortion(const PEmitterInstance* instance) const {
    for (std::uint32_t index = 0; index < m_emitterInstancePortions.count(); ++index) {
        if (m_emitterInstancePortions[index].m_emitterInstance == instance) {
            return static_cast<std::int32_t>(index);
        }
    }
    return -1;
}

// Needed before the portion array changes: jobs hold pointers to its elements, and published views
// point into the buffers. The views are cleared after the wait, so no job is still running for a
// member when its view goes.
void PParticleBudgetBlock::quietMembers() {
    for (PEmitterInstancePortion& portion : m_emitterInstancePortions) {
        if (portion.m_emitterInstance != nullptr) {
            portion.m_emitterInstance->waitUntilIdle();
            portion.m_emitterInstance->clearPublished();
        }
    }
}

// Adding a present member again succeeds without any change, while an instance that belongs to
// another block is refused. The new portion gets no storage here; the raised flag makes the next
// prepareStorage rebuild a laid-out block.
PResult PParticleBudgetBlock::addEmitterInstance(PEmitterInstance* instance) {
    if (instance == nullptr) {
        return ZE_RESULT_NULL_POINTER_ARGUMENT;
    }
    if (findPortion(instance) >= 0) {
        return ZE_RESULT_NO_ERROR;
    }
    if (instance->m_budgetBlock != nullptr) {
        return ZE_RESULT_INVALID_ARGUMENT;
    }
    const std::uint32_t count = m_emitterInstancePortions.count();
    PArray<PEmitterInstancePortion, 8> grown;
    // Allocated before anything is touched, so running out of memory leaves the members, their
    // jobs and their views as they were.
    if (grown.resize(count + 1) != ZE_RESULT_NO_ERROR) {
        return ZE_RESULT_OUT_OF_MEMORY;
    }
    PEmitterInstancePortion& added = grown[count];
    added.m_emitterInstance = instance;
    added.m_portionSize = capacityOf(added);
    // Sized for the case where every particle of the portion dies in the same frame.
    added.m_deadPortionSize = added.m_portionSize;
    quietMembers();
    for (std::uint32_t index = 0; index < count; ++index) {
        // Swapped instead of copied, so that a header goes along with its portion; a copy would
        // leave it behind in the old array, to be freed there.
        grown[index].swap(m_emitterInstancePortions[index]);
    }
    // The member takes over the larger array, and the old one, now holding only default portions,
    // is released with the local.
    std::swap(grown.m_count, m_emitterInstancePortions.m_count);
    std::swap(grown.m_els, m_emitterInstancePortions.m_els);
    instance->m_budgetBlock = this;
    m_state |= kStateInstancesChanged;
    return ZE_RESULT_NO_ERROR;
}

// The remaining portions keep their old starts until the next rebuild, which needs them to find
// the particles it copies.
PResult PParticleBudgetBlock::removeEmitterInstance(PEmitterInstance* instance) {
    const std::int32_t found = instance != nullptr ? findPortion(instance) : -1;
    if (found < 0) {
        return ZE_RESULT_OBJECT_NOT_FOUND;
    }
    quietMembers();
    const std::uint32_t count = m_emitterInstancePortions.count();
    // Carries the removed portion to the end by swapping neighbours, which keeps the others in
    // order. Removing the first of A, B, C gives B, A, C and then B, C, A.
    for (std::uint32_t index = static_cast<std::uint32_t>(found); index + 1 < count; ++index) {
        m_emitterInstancePortions[index].swap(m_emitterInstancePortions[index + 1]);
    }
    // The removed portion, now last, goes with what it owns.
    m_emitterInstancePortions[count - 1].~PEmitterInstancePortion();
    ::new (&m_emitterInstancePortions[count - 1]) PEmitterInstancePortion();
    // Only the count may change: the ownership mark shares the same word and would be lost in a
    // plain assignment.
    m_emitterInstancePortions.m_count = (m_emitterInstancePortions.m_count & PArray<PEmitterInstancePortion, 8>::kNotOwned) | (count - 1);
    if (count == 1) {
        m_emitterInstancePortions.reset();
    }
    instance->m_budgetBlock = nullptr;
    m_state |= kStateInstancesChanged;
    return ZE_RESULT_NO_ERROR;
}

// Places the portions one after another in member order, with no gaps. Sizes 100, 50 and 25 get
// the starts 0, 100 and 150; dead records are placed likewise by their own sizes. The sizes have
// to be set beforehand. The flag tells a first layout, with no particles yet, from a rebuild that
// keeps them.
void PParticleBudgetBlock::placePortions(bool resetPopulations) {
    std::uint32_t start = 0;
    std::uint32_t deadStart = 0;
    for (PEmitterInstancePortion& portion : m_emitterInstancePortions) {
        portion.m_portionStart = start;
        portion.m_deadPortionStart = deadStart;
        start += portion.m_portionSize;
        deadStart += portion.m_deadPortionSize;
        if (resetPopulations) {
            portion.m_portionPopulation = 0;
            portion.m_deadPopulation = 0;
            portion.m_publishedDeadPopulation = 0;
        }
    }
}

// Called when the dead records have been replaced or zeroed. A count left over from before would
// make readers take zeroed bytes for dead particles.
void PParticleBudgetBlock::forgetDeaths() {
    for (PEmitterInstancePortion& portion : m_emitterInstancePortions) {
        portion.m_deadPopulation = 0;
        portion.m_publishedDeadPopulation = 0;
        portion.m_publishedDeadSet = 0;
    }
}

// Does the first layout only; later membership changes go through rebuild, so a second call
// returns at once. Given a cluster, it places the process headers in the cluster's memory. The
// buffers are not made here but by the next prepareStorage.
PResult PParticleBudgetBlock::layOut(PCluster* cluster) {
    if (hasState(kStateLaidOut)) {
        return ZE_RESULT_NO_ERROR;
    }
    // Comes before the headers, which store the element offsets and the stride found here. On
    // failure the flags are unchanged, so the block still counts as not laid out.
    PResult result = m_particleElements.collectElements(*this);
    if (result != ZE_RESULT_NO_ERROR) {
        return result;
    }
    placePortions(true);
    // A header that cannot be built does not fail the layout: process gives no job to a portion
    // without one.
    for (PEmitterInstancePortion& portion : m_emitterInstancePortions) {
        (void)buildProcessHeader(portion, cluster, m_particleElements);
    }
    m_state = (m_state & ~kStateInstancesChanged) | kStateLaidOut | kStateStorageNeeded;
    return ZE_RESULT_NO_ERROR;
}

// Compiles an emitter's operations into the flat record a job reads: types, state offsets and
// element offsets under the given layout. It has to run again whenever the layout, the portion's
// size or the instance's states change. Errors return before the portion or its current header is
// altered.
PResult PParticleBudgetBlock::buildProcessHeader(PEmitterInstancePortion& portion, PCluster* cluster,
                                                 const PParticleElementConfigs& layout) {
    PEmitterInstance* instance = portion.m_emitterInstance;
    PEmitter* emitter = emitterOf(portion);
    if (emitter == nullptr) {
        return ZE_RESULT_INVALID_ARGUMENT;
    }
    const std::uint32_t updates = emitter->m_updates.count();
    const std::uint32_t emissions = emitter->m_emissions.count();
    // The header keeps both operation counts in 8 bits and the stride in 16, so larger values
    // cannot be stored.
    if (updates > 255 || emissions > 255 || layout.m_stride > 0xFFFF) {
        return ZE_RESULT_INVALID_ARGUMENT;
    }
    // Starts at 0, so a layout without this element still gives a defined offset.
    std::uint32_t stateOffset = 0;
    (void)layout.findElementOffset(getPositionVelocityLifetimeElement(), &stateOffset);

    PParticleProcessHeader* header = portion.m_processHeader;
    bool owned = portion.m_ownsProcessHeader;
    // The records lie behind the header in one block sized by the two counts, so a header can be
    // refilled in place only if both match. From 3 updates and 1 emission to 2 and 2 the total
    // stays 4, but a new header is made all the same.
    if (header == nullptr || header->m_updateOperationCount != updates ||
        header->m_emissionOperationCount != emissions) {
        header = nullptr;
        if (cluster != nullptr) {
            PInstanceList* list = cluster->allocateInstances(1, PParticleProcessHeader::getStaticClassDescriptor(),
                                                             PParticleProcessHeader::kRecordSize * (updates + emissions));
            if (list != nullptr) {
                // Zeroes the header and its records together before the header is constructed, so
                // no record starts with leftover bytes.
                std::memset(list->m_data, 0, PParticleProcessHeader::sizeFor(updates, emissions));
                header = ::new (list->m_data) PParticleProcessHeader();
                header->m_updateOperationCount = static_cast<std::uint8_t>(updates);
                header->m_emissionOperationCount = static_cast<std::uint8_t>(emissions);
                // This memory belongs to the cluster, and the portion's destructor must not pass
                // it to freeHeap.
                owned = false;
            }
        }
        // Reached without a cluster, as in a rebuild, or when the cluster has no room.
        if (header == nullptr) {
            header = PParticleProcessHeader::allocateHeap(updates, emissions);
            owned = true;
        }
        if (header == nullptr) {
            return ZE_RESULT_OUT_OF_MEMORY;
        }
    }
    PStateObjects* updateStates = instance->m_updateState;
    PStateObjects* emissionStates = instance->m_emissionState;
    header->m_emissionStates = emissionStates;
    header->m_updateStateSize =
        static_cast<std::uint16_t>(updateStates != nullptr ? updateStates->m_additionalSize + 32 : 0);
    header->m_emissionStateSize =
        static_cast<std::uint16_t>(emissionStates != nullptr ? emissionStates->m_additionalSize + 32 : 0);
    header->m_stride = static_cast<std::uint16_t>(layout.m_stride);
    // Copied from the portion, so the portion has to have its new size before the header is built.
    header->m_capacity = portion.m_portionSize;
    header->m_offsetToParticleState = offsetByte(stateOffset);
    for (std::uint32_t index = 0; index < updates; ++index) {
        PParticleProcessUpdateOperation& record = header->updates()[index];
        // A null type marks an operation for the job to skip. The record keeps its place, so the
        // indices still match those of the emitter's list and the state objects.
        record.m_type = acceptedType(emitter->m_updates[index].m_type, updateStates, index);
        // An operation beyond the last state object gets 0, as does one whose instance has no
        // states.
        record.m_stateOffset = updateStates != nullptr && index < updateStates->getObjectCount()
                                   ? updateStates->m_objectTypes[index].m_offset
                                   : 0;
        // Remain 0 when the type was refused, since there is nothing to resolve then.
        std::uint32_t offsets[4] = {};
        if (record.m_type != nullptr) {
            record.m_type->resolveElementOffsets(layout, offsets);
        }
        for (std::uint32_t slot = 0; slot < 4; ++slot) {
            record.m_offsets[slot] = offsetByte(offsets[slot]);
        }
    }
    for (std::uint32_t index = 0; index < emissions; ++index) {
        PParticleProcessEmissionOperation& record = header->emissions()[index];
        record.m_type = acceptedType(emitter->m_emissions[index].m_type, emissionStates, index);
        record.m_stateOffset = emissionStates != nullptr && index < emissionStates->getObjectCount()
                                   ? emissionStates->m_objectTypes[index].m_offset
                                   : 0;
        std::uint32_t offset = 0;
        if (record.m_type != nullptr) {
            record.m_type->resolveElementOffset(layout, &offset);
        }
        // An emission operation resolves one element only. The other three slots are zeroed
        // because a reused header may still hold earlier values.
        record.m_offsets[0] = offsetByte(offset);
        record.m_offsets[1] = record.m_offsets[2] = record.m_offsets[3] = 0;
    }
    // The old header is let go only now that its replacement is complete. If it was refilled in
    // place the two pointers are equal and nothing is freed.
    if (header != portion.m_processHeader && portion.m_ownsProcessHeader) {
        PParticleProcessHeader::freeHeap(portion.m_processHeader);
    }
    portion.m_processHeader = header;
    portion.m_ownsProcessHeader = owned;
    return ZE_RESULT_NO_ERROR;
}

// Replaces both buffer sets without keeping any particles; rebuild is the way that carries them
// over. On failure the old storage and capacity remain.
PResult PParticleBudgetBlock::allocateStorage(const PParticleElementConfigs& layout, std::uint32_t totalCapacity,
                                              std::uint32_t totalDeadCapacity) {
    const std::uint64_t stride = layout.m_stride;
    // The products are made in 64 bits. At a stride of 64, 16777216 records come to exactly
    // 0x40000000 bytes and are still allowed; one more is refused.
    if (stride * totalCapacity > kMaxBufferBytes || stride * totalDeadCapacity > kMaxBufferBytes) {
        return ZE_RESULT_OUT_OF_MEMORY;
    }
    PParticleBufferSet fresh[2];
    if (!allocateSets(fresh, layout, totalCapacity, totalDeadCapacity)) {
        return ZE_RESULT_OUT_OF_MEMORY;
    }
    // From here nothing can fail, so buffers, capacity and element index change together.
    swapSets(fresh[0], m_buffers[0]);
    swapSets(fresh[1], m_buffers[1]);
    m_totalCapacity = totalCapacity;
    m_particleStateIndex = layout.findElementIndex(getPositionVelocityLifetimeElement());
    return ZE_RESULT_NO_ERROR;
}

void PParticleBudgetBlock::clearBuffers(PRendering::PRendererBase*) {
    clearSet(m_buffers[0]);
    clearSet(m_buffers[1]);
}

// Copies records from one layout to another, matching elements by type. An element missing from
// the source leaves the destination bytes as they are, so the caller clears them first; one
// missing from the destination is dropped. The two ranges must not overlap.
void PParticleBudgetBlock::copyParticles(const unsigned char* source, const PParticleElementConfigs& sourceLayout,
                                         unsigned char* destination,
                                         const PParticleElementConfigs& destinationLayout, std::uint32_t count) {
    if (count == 0 || source == nullptr || destination == nullptr) {
        return;
    }
    // Equal layouts have the same stride and offsets, so the records can go over as one run of
    // bytes.
    if (sourceLayout.sameAs(destinationLayout)) {
        std::memcpy(destination, source, std::uint64_t{count} * sourceLayout.m_stride);
        return;
    }
    for (const PParticleElementConfig& config : destinationLayout.m_configs) {
        std::uint32_t from = 0;
        if (config.m_type == nullptr || sourceLayout.findElementOffset(config.m_type, &from) != ZE_RESULT_NO_ERROR) {
            continue;
        }
        const std::uint32_t size = config.m_type->getSize();
        // Goes element by element, so the type is looked up once and not again for each record.
        // With a destination stride of 48, the element at offset 16 of record 2 lands at byte 112.
        for (std::uint32_t record = 0; record < count; ++record) {
            std::memcpy(destination + std::uint64_t{record} * destinationLayout.m_stride + config.m_offset,
                        source + std::uint64_t{record} * sourceLayout.m_stride + from, size);
        }
    }
}

// Makes new storage for the changed membership and moves the live particles into it. Does nothing
// unless the block is laid out and its instances have changed.
PResult PParticleBudgetBlock::rebuild(PRendering::PRendererBase* renderer) {
    if (!hasState(kStateLaidOut) || !hasState(kStateInstancesChanged)) {
        return ZE_RESULT_NO_ERROR;
    }
    // Jobs write to the buffers about to be copied and hold pointers to portions whose sizes and
    // starts change below.
    for (PEmitterInstancePortion& portion : m_emitterInstancePortions) {
        if (portion.m_emitterInstance != nullptr) {
            portion.m_emitterInstance->waitUntilIdle();
        }
    }
    // Everything is built aside and taken over only when all of it could be
    // had: a failure leaves the block as it was, to try again.
    PParticleElementConfigs layout;
    PResult result = layout.collectElements(*this);
    if (result != ZE_RESULT_NO_ERROR) {
        return result;
    }
    std::uint64_t total = 0;
    for (const PEmitterInstancePortion& portion : m_emitterInstancePortions) {
        total += capacityOf(portion);
    }
    // The count limit is tested first, which keeps the total within 32 bits for the casts below
    // and the product within 64.
    if (total > PArray<PEmitterInstancePortion, 8>::kCountMask || total * layout.m_stride > kMaxBufferBytes) {
        return ZE_RESULT_OUT_OF_MEMORY;
    }
    PParticleBufferSet fresh[2];
    if (!allocateSets(fresh, layout, static_cast<std::uint32_t>(total), static_cast<std::uint32_t>(total))) {
        return ZE_RESULT_OUT_OF_MEMORY;
    }
    // Bytes that copyParticles does not reach, such as new elements and added capacity, have to be
    // zero.
    clearSet(fresh[0]);
    clearSet(fresh[1]);
    std::uint32_t start = 0;
    for (PEmitterInstancePortion& portion : m_emitterInstancePortions) {
        const std::uint32_t size = capacityOf(portion);
        // Tells whether the portion has records in the old buffers. One just added or just loaded
        // has not been placed, and reading from its start would run outside them.
        const bool held = portion.m_portionStart < m_totalCapacity &&
                          std::uint64_t{portion.m_portionStart} + portion.m_portionSize <= m_totalCapacity;
        if (held) {
            // If a portion grows from 100 to 200 records, 100 are copied; if it shrinks to 60,
            // only the first 60 are.
            const std::uint32_t kept = std::min(size, portion.m_portionSize);
            // Both sets are carried over, because the next process switches buffers and reads its
            // source particles from the one that was current.
            for (std::uint32_t set = 0; set < 2; ++set) {
                copyParticles(m_buffers[set].m_particleData.m_els +
                                  std::uint64_t{portion.m_portionStart} * m_particleElements.m_stride,
                              m_particleElements,
                              fresh[set].m_particleData.m_els + std::uint64_t{start} * layout.m_stride, layout, kept);
            }
        } else {
            portion.m_portionPopulation = 0;
            portion.m_deadPopulation = 0;
        }
        portion.m_portionSize = size;
        portion.m_deadPortionSize = size;
        // Particles beyond a reduced size were not copied: a population of 80 in a portion cut to
        // 60 becomes 60.
        portion.m_portionPopulation = std::min(portion.m_portionPopulation, size);
        portion.m_deadPopulation = std::min(portion.m_deadPopulation, size);
        // Runs through the portions in the same order as placePortions, so the places copied to
        // are the starts assigned there.
        start += size;
    }
    // Only after the copying, which still needed the old starts. Populations are kept, as the
    // particles were moved along.
    placePortions(false);
    forgetDeaths();
    swapSets(fresh[0], m_buffers[0]);
    swapSets(fresh[1], m_buffers[1]);
    // The new layout takes effect together with the new buffers; reading either with the other's
    // stride or offsets would mix up records.
    std::swap(layout.m_configs.m_count, m_particleElements.m_configs.m_count);
    std::swap(layout.m_configs.m_els, m_particleElements.m_configs.m_els);
    m_particleElements.m_stride = layout.m_stride;
    m_particleElements.m_alignment = layout.m_alignment;
    m_totalCapacity = static_cast<std::uint32_t>(total);
    m_particleStateIndex = m_particleElements.findElementIndex(getPositionVelocityLifetimeElement());
    // Comes last because the headers store the portion sizes and element offsets just put in
    // place. A failure here affects only its own portion and does not undo the rebuild.
    for (PEmitterInstancePortion& portion : m_emitterInstancePortions) {
        if (buildProcessHeader(portion, nullptr, m_particleElements) != ZE_RESULT_NO_ERROR) {
            // Without a header the portion gets no job until the next rebuild.
            if (portion.m_ownsProcessHeader) {
                PParticleProcessHeader::freeHeap(portion.m_processHeader);
            }
            portion.m_processHeader = nullptr;
            portion.m_ownsProcessHeader = false;
        }
    }
    (void)renderer;
    // The buffers have just been made to size, so the separate allocation in prepareStorage is not
    // needed either.
    m_state &= ~(kStateInstancesChanged | kStateStorageNeeded);
    return ZE_RESULT_NO_ERROR;
}

// Checks the loaded blocks and brings them to a state from which the next process can start. The
// first error is kept and returned, and the blocks after it are passed over.
PResult PParticleBudgetBlock::fixupLoaded(PInstanceList* list) {
    PResult result = ZE_RESULT_NO_ERROR;
    forEachLiveObject<PParticleBudgetBlock>(list, [&result](PParticleBudgetBlock& block) {
        if (result != ZE_RESULT_NO_ERROR) {
            return;
        }
        if (!layoutIsSound(block.m_particleElements)) {
            logPrintf(3, "A particle budget block's record layout does not fit its stride; the cluster is refused\n");
            result = ZE_RESULT_CORRUPT_DATA_SOURCE;
            return;
        }
        for (PEmitterInstancePortion& portion : block.m_emitterInstancePortions) {
            // Later steps take the instance and its emitter for granted, as capacityOf would
            // otherwise quietly give the portion a size of 0.
            if (portion.m_emitterInstance == nullptr || portion.m_emitterInstance->getEmitter() == nullptr) {
                logPrintf(3, "A particle budget block holds a portion without an emitter instance; the cluster is "
                             "refused\n");
                result = ZE_RESULT_CORRUPT_DATA_SOURCE;
                return;
            }
            // Removal and the check in addEmitterInstance go by this pointer, so it has to name
            // the block that lists the instance.
            if (portion.m_emitterInstance->m_budgetBlock != &block) {
                portion.m_emitterInstance->m_budgetBlock = &block;
            }
            if (portion.m_processHeader != nullptr) {
                // Points the header at the states of the instance as loaded, not at whatever
                // address it held before.
                portion.m_processHeader->m_emissionStates = portion.m_emitterInstance->m_emissionState;
            }
            // The storage is made anew: nothing lives in it yet.
            portion.m_portionPopulation = 0;
            portion.m_deadPopulation = 0;
            portion.m_publishedDeadPopulation = 0;
            portion.m_publishedDeadSet = 0;
            // Tells rebuild that there are no old records to copy, so it starts the portion empty
            // at its new place.
            portion.m_portionStart = PEmitterInstancePortion::kUnplaced;
            portion.m_deadPortionStart = PEmitterInstancePortion::kUnplaced;
            // Taken from the emitter and not from the loaded number, so that portion and emitter
            // agree on the limit.
            portion.m_portionSize = capacityOf(portion);
            portion.m_deadPortionSize = portion.m_portionSize;
        }
        // A laid-out block is laid out again from its members at its next
        // process, which also compiles the headers and makes the storage.
        block.m_state &= ~kStateUpdateInFlight;
        if (block.hasState(kStateLaidOut)) {
            block.m_state |= kStateInstancesChanged;
        }
        // publish uses this index directly on the two sets, so a loaded value such as 3 is brought
        // down to 1.
        block.m_currentBufferIndex &= 1;
    });
    return result;
}

}  // namespace PParticle
}  // namespace Zizuz
