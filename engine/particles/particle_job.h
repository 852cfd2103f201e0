// Particle simulation jobs: one per portion of a budget block each frame,
// run on the worker pool. A job copies its portion's particles from last
// frame's buffer set, advances them in sub-steps, removes the dead (keeping
// copies for death emitters), emits the new ones and sets the bounds.
#pragma once

#include <cstdint>

#include "engine/core/fixed_block_allocator.h"
#include "engine/core/worker_pool_job.h"
#include "engine/particles/particle_process_block.h"

namespace Zizuz {
namespace PParticle {

class PEmitterInstancePortion;
class PParticleElementConfigs;

class PPBBThreadPoolJob : public PThreadPoolJob {
public:
    void execute(void* scratch, std::uint32_t scratchSize, std::uint32_t workerIndex) override;
    // The job's work: the steps above over m_block.
    void run();

    const char* m_name = "Job";
    // The portion's first record in last frame's particle data.
    const unsigned char* m_sourceParticles = nullptr;
    PParticleProcessBlock m_block;
    const PParticleElementConfigs* m_particleElements = nullptr;
    PEmitterInstancePortion* m_portion = nullptr;
    std::uint32_t m_randomSeed = 0;
    float m_boundsPadding = 0.0f;
};

// The sub-steps a frame of dt seconds is simulated in: at most max(0.05,
// dt / 100) each; a remainder below a ten-thousandth of a step joins the
// last. Calls step(seconds) for each; none when dt is not above 0.
template <class Step>
void forEachSubStep(float dt, Step step) {
    if (!(dt > 0.0f)) {
        return;
    }
    const float longest = dt / 100.0f > 0.05f ? dt / 100.0f : 0.05f;
    float remaining = dt;
    while (remaining > 0.0f) {
        float seconds = remaining < longest ? remaining : longest;
        if (remaining - seconds < longest * 1e-4f) {
            seconds = remaining;
        }
        remaining -= seconds;
        step(seconds);
    }
}

// The number of particles a frame emits, and the fraction carried on: the
// whole part of rate x dt + carried, at most room. A step or carry that is
// not a finite, non-negative number emits nothing and carries nothing.
std::uint32_t particlesToEmit(std::uint32_t rate, float dt, float& carried, std::uint32_t room);

// The module-wide job pool; null until the particle module starts it.
PFixedBlockAllocator* getParticleJobAllocator();
// 13 when the pool cannot be made.
PResult createParticleJobAllocator();
void releaseParticleJobAllocator();
// The particle random seed: each job takes it, and it then grows by 101.
std::uint32_t getParticleRandomSeed();
void setParticleRandomSeed(std::uint32_t seed);

}  // namespace PParticle
}  // namespace Zizuz
