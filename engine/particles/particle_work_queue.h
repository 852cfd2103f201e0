// The per-frame drive of budget blocks: a ring of blocks whose jobs are
// queued (pending) or started (in flight). All blocks' jobs are queued
// before the pool is kicked, and the main thread waits once per batch.
#pragma once

#include <cstdint>

#include "engine/core/result.h"

namespace Zizuz {

namespace PRendering {
class PRendererBase;
}

namespace PParticle {

class PParticleBudgetBlock;

class PParticleWorkQueue {
public:
    static constexpr std::uint32_t kCapacity = 16;

    PParticleWorkQueue() = default;
    // No job outlives the queue.
    ~PParticleWorkQueue() { drain(); }
    PParticleWorkQueue(const PParticleWorkQueue&) = delete;
    PParticleWorkQueue& operator=(const PParticleWorkQueue&) = delete;

    // Processes the block and queues it; a block whose storage cannot be had
    // (after flushing the pending ones) sits this frame out. Always 0.
    PResult submitBlock(PRendering::PRendererBase* renderer, PParticleBudgetBlock* block, float dt);
    // Publishes the blocks in flight, then starts the pending ones.
    void flush();
    void drain() {
        flush();
        flush();
    }

    std::uint32_t pendingCount() const { return m_pendingCount; }
    std::uint32_t inFlightCount() const { return m_inFlightCount; }

private:
    PParticleBudgetBlock* m_ring[kCapacity] = {};
    std::uint32_t m_inFlightStart = 0;
    std::uint32_t m_inFlightCount = 0;
    std::uint32_t m_pendingStart = 0;
    std::uint32_t m_pendingCount = 0;
};

// The particle part of a world update whose step is not zero: each block
// with members is submitted, then the queue drained.
void driveParticleBudgetBlocks(PRendering::PRendererBase* renderer, PParticleBudgetBlock* blocks,
                               std::uint32_t blockCount, float dt);

}  // namespace PParticle
}  // namespace Zizuz
