// The per-frame drive of budget blocks.
#include "engine/particles/particle_work_queue.h"

#include "engine/core/worker_pool.h"
#include "engine/particles/particle_budget_block.h"

namespace Zizuz {
namespace PParticle {

// Moves budget blocks through two stages that share one ring. submitBlock processes a block and
// appends it to the pending batch; flush publishes the batch in flight, kicks the pool and makes
// the pending batch the one in flight. Publishing thus lags one flush behind starting, which is
// why drain flushes twice.
PResult PParticleWorkQueue::submitBlock(PRendering::PRendererBase* renderer, PParticleBudgetBlock* block, float dt) {
    // Pending stops at 8 of the 16 slots, and a batch in flight was a pending one before, so the
    // two never overlap in the ring.
    if (m_pendingCount == kCapacity / 2) {
        flush();
    }
    PResult result = block->process(renderer, dt);
    // A flush leaves nothing pending, so the block is retried at most once.
    while (result != ZE_RESULT_NO_ERROR && m_pendingCount != 0) {
        flush();
        result = block->process(renderer, dt);
    }
    if (result != ZE_RESULT_NO_ERROR) {
        return ZE_RESULT_NO_ERROR;
    }
    m_ring[(m_pendingStart + m_pendingCount) % kCapacity] = block;
    ++m_pendingCount;
    return ZE_RESULT_NO_ERROR;
}

void PParticleWorkQueue::flush() {
    // Every job of the batch ends before any block publishes: a death
    // emitter in one block may read the deaths another block publishes.
    for (std::uint32_t index = 0; index < m_inFlightCount; ++index) {
        m_ring[(m_inFlightStart + index) % kCapacity]->waitForJobs();
    }
    for (std::uint32_t index = 0; index < m_inFlightCount; ++index) {
        m_ring[(m_inFlightStart + index) % kCapacity]->publish();
    }
    m_inFlightCount = 0;
    if (m_pendingCount != 0) {
        PThreadPool::getDefault()->kick();
        m_inFlightStart = m_pendingStart;
        m_inFlightCount = m_pendingCount;
        // With start 12 and 8 blocks the batch fills slots 12 to 15 and 0 to 3; the next starts at
        // 4.
        m_pendingStart = (m_pendingStart + m_pendingCount) % kCapacity;
        m_pendingCount = 0;
    }
}

void driveParticleBudgetBlocks(PRendering::PRendererBase* renderer, PParticleBudgetBlock* blocks,
                               std::uint32_t blockCount, float dt) {
    PParticleWorkQueue queue;
    for (std::uint32_t index = 0; index < blockCount; ++index) {
        if (blocks[index].getPortionCount() != 0) {
            queue.submitBlock(renderer, &blocks[index], dt);
        }
    }
    queue.drain();
}

}  // namespace PParticle
}  // namespace Zizuz
