// The per-frame processing of budget blocks: storage, the buffer switch, the
// jobs and their publication.
#include <new>

#include "engine/core/worker_pool.h"
#include "engine/particles/emitter_instance.h"
#include "engine/particles/particle_budget_block.h"
#include "engine/particles/particle_job.h"

namespace Zizuz {
namespace PParticle {

// Brings the storage in line with the membership and layout before a frame runs. Changed
// membership goes through rebuild, which carries live particles over; a block just laid out has
// none to keep and gets new, zeroed buffers.
PResult PParticleBudgetBlock::prepareStorage(PRendering::PRendererBase* renderer) {
    if (hasState(kStateInstancesChanged)) {
        if (!hasState(kStateLaidOut)) {
            // With no layout there is no stride to allocate by. Both flags can be dropped because
            // layOut raises kStateStorageNeeded again itself.
            m_state &= ~(kStateInstancesChanged | kStateStorageNeeded);
            return ZE_RESULT_NO_ERROR;
        }
        return rebuild(renderer);
    }
    if (hasState(kStateStorageNeeded)) {
        // Summed in 64 bits so that the limit test below sees the true total; two portions of
        // 0x80000000 would add up to 0 in 32 bits.
        std::uint64_t total = 0;
        std::uint64_t dead = 0;
        for (const PEmitterInstancePortion& portion : m_emitterInstancePortions) {
            total += portion.m_portionSize;
            dead += portion.m_deadPortionSize;
        }
        if (total > 0x7FFFFFFF || dead > 0x7FFFFFFF) {
            return ZE_RESULT_OUT_OF_MEMORY;
        }
        PResult result = allocateStorage(m_particleElements, static_cast<std::uint32_t>(total),
                                         static_cast<std::uint32_t>(dead));
        if (result != ZE_RESULT_NO_ERROR) {
            return result;
        }
        clearBuffers(renderer);
        forgetDeaths();
        // Cleared only after success, so a failed allocation is tried again at the next process.
        m_state &= ~kStateStorageNeeded;
    }
    return ZE_RESULT_NO_ERROR;
}

// Runs one frame up to the point where the jobs are queued. The results may be read only after
// publish, which waits for those jobs.
PResult PParticleBudgetBlock::process(PRendering::PRendererBase* renderer, float dt) {
    PResult result = prepareStorage(renderer);
    if (result != ZE_RESULT_NO_ERROR) {
        return result;
    }
    // The set about to be rewritten is the one draws of two frames ago may
    // still read.
    for (PEmitterInstancePortion& portion : m_emitterInstancePortions) {
        if (portion.m_emitterInstance != nullptr) {
            portion.m_emitterInstance->waitUntilIdle();
        }
    }
    // Masking first keeps the result at 0 or 1 whatever the index was: 0 gives 1, 1 gives 0 and 3
    // gives 0.
    m_currentBufferIndex = 1 - (m_currentBufferIndex & 1);
    for (PEmitterInstancePortion& portion : m_emitterInstancePortions) {
        // A portion that gets no job loses nothing this frame.
        portion.m_deadPopulation = 0;
        if (portion.m_emitterInstance != nullptr) {
            portion.m_emitterInstance->prepareFrame(dt);
        }
    }
    m_state |= kStateUpdateInFlight;
    const std::uint32_t current = m_currentBufferIndex;
    const std::uint32_t stride = m_particleElements.m_stride;
    PFixedBlockAllocator* jobs = getParticleJobAllocator();
    PThreadPool* pool = PThreadPool::getDefault();
    for (PEmitterInstancePortion& portion : m_emitterInstancePortions) {
        // Skips portions that have nothing to run or whose range is outside the buffers, such as
        // one not yet placed. The sum is made in 64 bits so that a very large start cannot wrap
        // round and pass.
        if (portion.m_processHeader == nullptr || portion.m_emitterInstance == nullptr ||
            std::uint64_t{portion.m_portionStart} + portion.m_portionSize > m_totalCapacity) {
            continue;
        }
        void* memory = jobs != nullptr ? jobs->allocate() : nullptr;
        if (memory == nullptr) {
            // Running out of job memory ends the queueing but not the frame: jobs already queued
            // go on, and the remaining portions get none.
            break;
        }
        auto* job = ::new (memory) PPBBThreadPoolJob();
        // Byte offset of the portion in both sets: a start of 100 with a stride of 64 gives 6400.
        const std::uint64_t at = std::uint64_t{portion.m_portionStart} * stride;
        // Dead records go to the set being written, apart from the one
        // death emitters read this frame.
        const PArray<unsigned char, 16>& dead = m_buffers[current].m_deadData;
        PParticleProcessBlock& block = job->m_block;
        block.m_particleElements = &m_particleElements;
        block.m_stride = stride;
        // Either set would do, as allocateSets writes the same default record into both templates.
        block.m_templateParticle = m_buffers[0].m_templateParticle.m_els;
        block.m_particles = m_buffers[current].m_particleData.m_els + at;
        block.m_particleCapacity = portion.m_portionSize;
        // Clamped so that the job does not start beyond its range: a population of 120 in a
        // portion of 100 becomes 100.
        block.m_particleCount = portion.m_portionPopulation <= portion.m_portionSize ? portion.m_portionPopulation
                                                                                    : portion.m_portionSize;
        block.m_deadRecords =
            dead.count() != 0 ? dead.m_els + std::uint64_t{portion.m_deadPortionStart} * stride : nullptr;
        block.m_deadCapacity = portion.m_deadPortionSize;
        block.m_deadRecordCount = 0;
        block.m_timeStep = dt;
        job->m_particleElements = &m_particleElements;
        job->m_portion = &portion;
        job->m_randomSeed = getParticleRandomSeed();
        job->m_boundsPadding = portion.m_emitterInstance->getBoundsPadding();
        // The job reads last frame's particles from the other set at the same offset and writes to
        // the current one, which is why both sets share one placement.
        job->m_sourceParticles = m_buffers[1 - current].m_particleData.m_els + at;
        // A refused job still belongs to this function, so it is destroyed and freed here. As
        // m_job is not set, waitForJobs will not free it a second time.
        if (pool->queueJob(job) != ZE_RESULT_NO_ERROR) {
            job->~PPBBThreadPoolJob();
            jobs->free(job);
            break;
        }
        portion.m_job = job;
        // Moves the seed on so that the next job does not start from the same number.
        setParticleRandomSeed(getParticleRandomSeed() + 101);
    }
    return ZE_RESULT_NO_ERROR;
}

// Ends the jobs that process queued and returns their memory to the allocator it came from.
// Portions without a job are passed over, so a second call finds nothing to do.
void PParticleBudgetBlock::waitForJobs() {
    PThreadPool* pool = PThreadPool::getDefault();
    for (PEmitterInstancePortion& portion : m_emitterInstancePortions) {
        if (PPBBThreadPoolJob* job = portion.m_job) {
            portion.m_job = nullptr;
            pool->waitForJob(job);
            job->~PPBBThreadPoolJob();
            getParticleJobAllocator()->free(job);
        }
    }
}

void PParticleBudgetBlock::publish() {
    m_state &= ~kStateUpdateInFlight;
    // Has to come before the loop, because the jobs hold pointers to the portions whose
    // populations are read there.
    waitForJobs();
    const std::uint32_t stride = m_particleElements.m_stride;
    for (PEmitterInstancePortion& portion : m_emitterInstancePortions) {
        // Remembers which set holds this frame's dead records. The next process switches sets, so
        // its jobs write to the other one while these are read.
        portion.m_publishedDeadSet = m_currentBufferIndex & 1;
        portion.m_publishedDeadPopulation = portion.m_deadPopulation;
        PEmitterInstance* instance = portion.m_emitterInstance;
        if (instance == nullptr) {
            continue;
        }
        // A portion outside the buffers publishes this default view, which replaces whatever
        // pointers the instance had from before.
        PPublishedParticles view;
        if (std::uint64_t{portion.m_portionStart} + portion.m_portionSize <= m_totalCapacity) {
            // Points into the block itself, so the view has to be cleared before the block goes
            // away or its buffers are replaced.
            view.m_sharedHeader = &m_totalCapacity;
            view.m_block = this;
            view.m_particles = m_buffers[m_currentBufferIndex].m_particleData.m_els +
                               std::uint64_t{portion.m_portionStart} * stride;
            view.m_stride = stride;
            view.m_layout = &m_particleElements;
            view.m_population = portion.m_portionPopulation;
        }
        instance->m_published = view;
    }
}

}  // namespace PParticle
}  // namespace Zizuz
