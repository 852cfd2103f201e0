// Particle simulation jobs.
#include "engine/particles/particle_job.h"

#include <cmath>
#include <cstring>
#include <new>

#include "engine/particles/emitter.h"
#include "engine/particles/emitter_instance.h"
#include "engine/particles/particle_budget_block.h"
#include "engine/particles/particle_process_header.h"
#include "engine/particles/state_objects.h"
#include "engine/rendering/mesh_instance.h"

namespace Zizuz {
namespace PParticle {
namespace {

// Simulates one portion of a particle budget block per job and keeps the allocator and random seed
// the jobs share. A run brings over last frame's records, then alternates updates with removal of
// the dead in sub-steps, so that emission can fill the slots this frees. Only then are the results
// published to the emitter instance and the portion. Live records stay packed at the front of the
// buffer throughout, and the particle count marks where they end.
constexpr std::uint32_t kJobsPerChunk = 128;

PFixedBlockAllocator* g_jobs = nullptr;
std::uint32_t g_seed = 1;

// The state an operation is handed: the block's object at the index when
// its class is the operation's state class, else null (the defaults).
template <class Type>
void* stateFor(PStateObjects* states, std::uint32_t index, const Type* type) {
    return states != nullptr ? states->getStateObjectOf(index, type->getStateDescriptor()) : nullptr;
}

// A life that is NaN fails the comparison and counts as dead.
bool alive(const unsigned char* record, std::uint32_t lifeOffset) {
    float life;
    std::memcpy(&life, record + lifeOffset, sizeof(life));
    return life > 0.0f;
}

// Packs the live records at the front, moving live ones from the end into
// the holes; the dead go to the dead area while it has room.
void removeDead(PParticleProcessBlock& block, std::uint32_t stateOffset) {
    const std::uint32_t stride = block.m_stride;
    // The remaining life follows two four-float vectors in PParticleState, hence 32 bytes; this
    // must change with that struct.
    const std::uint32_t lifeOffset = stateOffset + 32;
    std::uint32_t copied = 0;
    auto keepDead = [&](const unsigned char* record) {
        if (block.m_deadRecords != nullptr && copied < block.m_deadCapacity) {
            std::memcpy(block.m_deadRecords + std::uint64_t{copied} * stride, record, stride);
            ++copied;
        }
    };
    // Records before front are live, and those from end on are dead or already moved. With live,
    // dead, live, dead, dead, the hole at 1 is met, end drops from 5 to 2, record 2 moves into it
    // and the count becomes 2. Particle order is not kept.
    std::uint32_t front = 0;
    std::uint32_t end = block.m_particleCount;
    while (front < end) {
        unsigned char* record = block.record(front);
        if (alive(record, lifeOffset)) {
            ++front;
            continue;
        }
        // The dead record has to be copied before a live one overwrites it below.
        keepDead(record);
        --end;
        while (end > front && !alive(block.record(end), lifeOffset)) {
            keepDead(block.record(end));
            --end;
        }
        // When end has come down to front, no live record is left to move and the hole simply
        // falls outside the count.
        if (end > front) {
            std::memcpy(record, block.record(end), stride);
            ++front;
        }
    }
    block.m_particleCount = end;
    block.m_deadRecordCount = copied;
}

}  // namespace

// At rate 30 and dt 0.05, 1.5 particles are wanted: one is emitted and 0.5 carried, so the next
// such frame emits two. Whole particles beyond the room are dropped, not carried: 10.25 wanted
// with room for 4 gives 4 and carries 0.25.
std::uint32_t particlesToEmit(std::uint32_t rate, float dt, float& carried, std::uint32_t room) {
    const float wanted = static_cast<float>(rate) * dt + carried;
    if (!std::isfinite(wanted) || wanted < 0.0f) {
        carried = 0.0f;
        return 0;
    }
    const float whole = std::trunc(wanted);
    carried = wanted - whole;
    // Comparing as floats first keeps a huge count away from the integer conversion, which would
    // be undefined for it.
    return whole >= static_cast<float>(room) ? room : static_cast<std::uint32_t>(whole);
}

void PPBBThreadPoolJob::execute(void*, std::uint32_t, std::uint32_t) {
    run();
}

void PPBBThreadPoolJob::run() {
    PEmitterInstancePortion& portion = *m_portion;
    PEmitterInstance* instance = portion.m_emitterInstance;
    PParticleProcessHeader* header = portion.m_processHeader;
    PParticleProcessBlock& block = m_block;
    const float dt = block.m_timeStep;
    // When source and destination are the same buffer the particles are already in place, and
    // memcpy must not be given overlapping ranges.
    if (block.m_particleCount != 0 && m_sourceParticles != block.m_particles) {
        std::memcpy(block.m_particles, m_sourceParticles, std::uint64_t{block.m_particleCount} * block.m_stride);
    }
    std::uint32_t stateOffset = 0;
    // Without a life element nothing can die: records would be read past their end.
    const bool lives = m_particleElements->findElementOffset(getPositionVelocityLifetimeElement(), &stateOffset) ==
                       ZE_RESULT_NO_ERROR;
    PParticleProcessUpdateOperation* updates = header->updates();
    // A dt of 0.12 runs as steps of about 0.05, 0.05 and 0.02. The block carries the current
    // sub-step's length while the updates run, and the dead are removed after each one so that the
    // next skips them.
    forEachSubStep(dt, [&](float seconds) {
        block.m_timeStep = seconds;
        for (std::uint32_t index = 0; index < header->m_updateOperationCount; ++index) {
            const PParticleUpdateType* type = updates[index].m_type;
            if (type != nullptr) {
                // The state object is looked up by the operation's own index, so operations
                // without a type still use up an index.
                type->update(block, stateFor(instance->m_updateState, index, type), updates[index].m_offsets);
            }
        }
        if (lives) {
            removeDead(block, stateOffset);
        }
    });
    // Emission gets the whole frame's step again, not the last sub-step's.
    block.m_timeStep = dt;

    const std::uint32_t room = block.m_particleCapacity - block.m_particleCount;
    std::uint32_t created = particlesToEmit(instance->m_emissionRate, dt, instance->m_emissionAccumulator, room);
    if (created != 0) {
        for (std::uint32_t index = 0; index < created; ++index) {
            // Starting from the template gives a defined value to elements that no emission
            // writes.
            std::memcpy(block.record(block.m_particleCount + index), block.m_templateParticle, block.m_stride);
        }
        PParticleProcessEmissionOperation* emissions = header->emissions();
        for (std::uint32_t index = 0; index < header->m_emissionOperationCount && created != 0; ++index) {
            const PParticleEmissionType* type = emissions[index].m_type;
            if (type == nullptr) {
                continue;
            }
            const std::uint32_t made = type->emit(block, created, m_randomSeed,
                                                  stateFor(instance->m_emissionState, index, type),
                                                  emissions[index].m_offsets[0]);
            // An emission may make fewer than asked, and the lower number then holds for the later
            // ones and the final count. If 10 are asked for and one makes 6, the next is asked for
            // 6 and the count grows by 6.
            if (made < created) {
                created = made;
            }
        }
        // The count is raised only now, so during emission it still gives the index of the first
        // new record.
        block.m_particleCount += created;
    }

    instance->m_published.m_particles = block.m_particles;
    instance->m_published.m_stride = block.m_stride;
    instance->m_published.m_layout = m_particleElements;
    instance->m_published.m_population = block.m_particleCount;
    portion.m_portionPopulation = block.m_particleCount;
    portion.m_deadPopulation = block.m_deadRecordCount;

    // Without a positive step or an update operation no update has run, so the instance keeps its
    // earlier bounds.
    if (dt > 0.0f && header->m_updateOperationCount != 0 && instance->m_meshInstanceBounds != nullptr) {
        PRendering::PMeshInstanceBounds& bounds = *instance->m_meshInstanceBounds;
        for (int axis = 0; axis < 3; ++axis) {
            bounds.m_min[axis] = block.m_boundsMin[axis] - m_boundsPadding;
            // The size needs the padding twice, as the minimum has already moved down by it. For
            // -1 to 3 with padding 0.5, the minimum is -1.5 and the size 5, which reaches 3.5.
            bounds.m_size[axis] = block.m_boundsMax[axis] - block.m_boundsMin[axis] + 2.0f * m_boundsPadding;
        }
    }
}

PFixedBlockAllocator* getParticleJobAllocator() {
    return g_jobs;
}

PResult createParticleJobAllocator() {
    // A repeated call keeps the existing pool and reports success.
    if (g_jobs != nullptr) {
        return ZE_RESULT_NO_ERROR;
    }
    g_jobs = new (std::nothrow) PFixedBlockAllocator();
    if (g_jobs == nullptr) {
        return ZE_RESULT_OUT_OF_MEMORY;
    }
    g_jobs->initialize(sizeof(PPBBThreadPoolJob), kJobsPerChunk, alignof(PPBBThreadPoolJob), "PPBBThreadPoolJob");
    return ZE_RESULT_NO_ERROR;
}

void releaseParticleJobAllocator() {
    if (g_jobs != nullptr) {
        g_jobs->releaseAll();
        delete g_jobs;
        // Clearing the pointer lets the pool be created again later and makes a second release do
        // nothing.
        g_jobs = nullptr;
    }
}

std::uint32_t getParticleRandomSeed() {
    return g_seed;
}

void setParticleRandomSeed(std::uint32_t seed) {
    g_seed = seed;
}

}  // namespace PParticle
}  // namespace Zizuz
