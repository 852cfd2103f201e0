// Particle budget blocks: one pool of double-buffered particle storage that
// several emitter instances share, each in a portion of its own, under one
// record layout made of all their elements.
#pragma once

#include <cstdint>

#include "engine/core/array.h"
#include "engine/core/base.h"
#include "engine/core/class_registration.h"
#include "engine/core/result.h"
#include "engine/particles/particle_element_layout.h"

namespace Zizuz {

class PCluster;
class PInstanceList;

namespace PRendering {
class PRendererBase;
}

namespace PParticle {

class PEmitterInstance;
class PParticleProcessHeader;
class PPBBThreadPoolJob;

class PEmitterInstancePortion : public PBase {
    ZIZUZ_REFLECTED_CLASS();

    static constexpr std::uint32_t kUnplaced = 0xFFFFFFFF;

    PEmitterInstancePortion() = default;
    // A reflected copy takes the instance and the six counts, nothing else.
    PEmitterInstancePortion(const PEmitterInstancePortion& other);
    PEmitterInstancePortion& operator=(const PEmitterInstancePortion& other);
    // Frees a header it owns.
    ~PEmitterInstancePortion();

    void swap(PEmitterInstancePortion& other);

    PEmitterInstance* m_emitterInstance = nullptr;
    std::uint32_t m_portionStart = kUnplaced;
    std::uint32_t m_portionSize = 0;
    std::uint32_t m_portionPopulation = 0;
    // Not reflected.
    std::uint32_t m_deadPortionStart = kUnplaced;
    std::uint32_t m_deadPortionSize = 0;
    std::uint32_t m_deadPopulation = 0;
    // What death emitters read: the buffer set holding the dead records of
    // the last published step and their number. Set only when a block is
    // published, after all jobs of the batch finished, so a dependant reads
    // the deaths of the frame before whichever job runs first.
    std::uint32_t m_publishedDeadSet = 0;
    std::uint32_t m_publishedDeadPopulation = 0;
    PParticleProcessHeader* m_processHeader = nullptr;
    bool m_ownsProcessHeader = false;
    PPBBThreadPoolJob* m_job = nullptr;
};

// One set of the double-buffered storage, 16-byte aligned.
struct PParticleBufferSet {
    PArray<unsigned char, 16> m_particleData;
    PArray<unsigned char, 16> m_deadData;
    PArray<unsigned char, 16> m_templateParticle;
};

class PParticleBudgetBlock : public PBase {
    ZIZUZ_REFLECTED_CLASS();

    static constexpr std::uint32_t kStateLaidOut = 1;
    static constexpr std::uint32_t kStateUpdateInFlight = 2;
    static constexpr std::uint32_t kStateInstancesChanged = 4;
    static constexpr std::uint32_t kStateStorageNeeded = 8;

    PParticleBudgetBlock() = default;
    PParticleBudgetBlock(const PParticleBudgetBlock&) = delete;
    PParticleBudgetBlock& operator=(const PParticleBudgetBlock&) = delete;
    // Its instances lose their block; storage, headers and portions go.
    ~PParticleBudgetBlock();

    // 0 when the instance has a portion here already; 5 when it belongs to
    // another block; 13 when the portion list cannot grow.
    PResult addEmitterInstance(PEmitterInstance* instance);
    // 19 when the instance has no portion here.
    PResult removeEmitterInstance(PEmitterInstance* instance);
    // The first layout, after an effect added its instances: portions placed
    // in order, headers compiled in the cluster. Nothing when laid out already
    // or when the layout cannot grow.
    PResult layOut(PCluster* cluster);
    // A new layout after membership changed, keeping the particles that fit.
    PResult rebuild(PRendering::PRendererBase* renderer);
    // Both buffer sets for the totals; 13 (totals unchanged) when one of the
    // six arrays cannot be had.
    PResult allocateStorage(const PParticleElementConfigs& layout, std::uint32_t totalCapacity,
                            std::uint32_t totalDeadCapacity);
    void clearBuffers(PRendering::PRendererBase* renderer);
    // The re-layout or storage the state bits ask for: a rebuild when
    // members changed, storage for the summed capacities when needed.
    PResult prepareStorage(PRendering::PRendererBase* renderer);
    // The frame's processing: prepareStorage, the buffer switch (once the
    // render side is done with the set about to be rewritten), every member
    // prepared, one job per portion queued on the default pool. 13, with no
    // job made, when the storage cannot be had.
    PResult process(PRendering::PRendererBase* renderer, float dt);
    // Waits for the block's jobs of this frame and frees them.
    void waitForJobs();
    // After the pool ran them: waits for the block's jobs, frees them and
    // shows every member its new particles and deaths.
    void publish();

    // Compiles the portion's header in the cluster (on the heap without one
    // or when the cluster cannot give it); 13 leaves the portion unchanged.
    static PResult buildProcessHeader(PEmitterInstancePortion& portion, PCluster* cluster,
                                      const PParticleElementConfigs& layout);
    // count records from one set to another, element by element when the
    // layouts differ (elements the source lacks keep their bytes).
    static void copyParticles(const unsigned char* source, const PParticleElementConfigs& sourceLayout,
                              unsigned char* destination, const PParticleElementConfigs& destinationLayout,
                              std::uint32_t count);

    std::int32_t findPortion(const PEmitterInstance* instance) const;
    PEmitterInstancePortion* getPortion(std::uint32_t index) {
        return index < m_emitterInstancePortions.count() ? &m_emitterInstancePortions[index] : nullptr;
    }
    std::uint32_t getPortionCount() const { return m_emitterInstancePortions.count(); }
    bool hasState(std::uint32_t bits) const { return (m_state & bits) != 0; }
    // Waits for every member to be idle on the render side and clears the
    // particles it shows.
    void quietMembers();

    // Loaded blocks take their instances' emission states into their
    // headers; a block whose portions, layout or headers do not fit
    // together is refused with 6.
    static PResult fixupLoaded(PInstanceList* list);

    PArray<PEmitterInstancePortion, 8> m_emitterInstancePortions;
    PParticleElementConfigs m_particleElements;
    std::uint32_t m_totalCapacity = 0;
    std::int32_t m_particleStateIndex = -1;
    PParticleBufferSet m_buffers[2];
    std::uint32_t m_currentBufferIndex = 0;
    std::uint32_t m_state = 0;

private:
    // Places every portion from the running sums of the sizes.
    void placePortions(bool resetPopulations);
    // Storage made anew holds no dead records.
    void forgetDeaths();
};

}  // namespace PParticle
}  // namespace Zizuz
