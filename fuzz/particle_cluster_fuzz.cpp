// Fuzz target of particle clusters: any bytes either load or fail, never
// crash. A cluster that loads and passes its after-load steps plays for 30
// frames: its effect instances start their effects into two blocks of the
// target's own, every budget block of the cluster and those two are
// simulated, and every emitter instance that shows particles has its
// geometry written as a draw would.
#include <cstddef>
#include <cstdint>
#include <vector>

#include "engine/core/cluster.h"
#include "engine/core/cluster_iterator.h"
#include "engine/core/log.h"
#include "engine/geometry/data_block.h"
#include "engine/particles/emitter.h"
#include "engine/particles/emitter_instance.h"
#include "engine/particles/geometry_context.h"
#include "engine/particles/particle_budget_block.h"
#include "engine/particles/particle_effect.h"
#include "engine/particles/particle_work_queue.h"
#include "engine/serialization/cluster_reader.h"
#include "engine/serialization/memory_stream.h"
#include "fuzz/fuzz_support.h"
#include "fuzz/particle_fuzz_setup.h"

namespace {

template <class T, class Visit>
void forEach(Zizuz::PCluster& cluster, Visit visit) {
    Zizuz::PClusterObjectIterator iterator;
    for (Zizuz::PCluster::beginObjectsOfType(iterator, &cluster, T::getStaticClassDescriptor()); !iterator.atEnd();
         iterator.advance()) {
        visit(*static_cast<T*>(static_cast<Zizuz::PBase*>(iterator.object())));
    }
}

// The emitter's geometry of what the instance shows, into streams of each
// of the emitter's groups, as large as the segment allows.
void draw(Zizuz::PParticle::PEmitterInstance& instance) {
    Zizuz::PParticle::PEmitter* emitter = instance.getEmitter();
    if (emitter == nullptr || emitter->m_segments.count() == 0) {
        return;
    }
    alignas(16) unsigned char record[sizeof(Zizuz::PParticle::PGeometryContext)];
    instance.writeDrawData(record, nullptr);
    const std::uint32_t groups = emitter->getSegmentDataBlockCount(0);
    if (groups == 0 || groups > 8) {
        return;
    }
    Zizuz::PGeometry::PDataBlock storage[8];
    Zizuz::PGeometry::PDataBlockD3D11* blocks[8] = {};
    if (emitter->createSegmentDataBlocks(nullptr, 0, 0, storage, blocks) != groups) {
        return;
    }
    std::vector<std::vector<unsigned char>> memory(groups);
    for (std::uint32_t group = 0; group < groups; ++group) {
        Zizuz::PGeometry::PDataBlockD3D11* block = blocks[group];
        if (block == nullptr) {
            continue;
        }
        const std::uint64_t bytes = std::uint64_t{block->m_stride} * block->m_elementCount;
        if (bytes > (1u << 22)) {
            return;
        }
        memory[group].assign(bytes, 0);
        block->m_cpuData = memory[group].data();
        block->m_dataSize = static_cast<std::uint32_t>(bytes);
    }
    emitter->fillSegment(0, record, blocks, groups, nullptr);
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    ZizuzFuzz::startParticles();
    FuzzSupport::DiscardingSink sink;
    Zizuz::PTTYCallback* previous = Zizuz::setTTYCallback(&sink);
    {
        Zizuz::PParticle::PParticleBudgetBlock effectBlocks[2];
        Zizuz::PParticle::setDefaultEffectBudgetBlocks(&effectBlocks[0], &effectBlocks[1]);
        {
            Zizuz::PCluster cluster;
            Zizuz::PSerialization::PStreamReaderMemory stream(data, size);
            if (Zizuz::PSerialization::readCluster(stream, cluster) == Zizuz::ZE_RESULT_NO_ERROR &&
                cluster.runFixups() == Zizuz::ZE_RESULT_NO_ERROR) {
                forEach<Zizuz::PParticle::PParticleFxInstance>(
                    cluster, [](Zizuz::PParticle::PParticleFxInstance& effect) { effect.playLooping(); });
                for (int frame = 0; frame < 30; ++frame) {
                    forEach<Zizuz::PParticle::PParticleFxInstance>(
                        cluster, [](Zizuz::PParticle::PParticleFxInstance& effect) { effect.advance(); });
                    forEach<Zizuz::PParticle::PParticleBudgetBlock>(cluster, [](Zizuz::PParticle::PParticleBudgetBlock& block) {
                        Zizuz::PParticle::driveParticleBudgetBlocks(nullptr, &block, 1, 1.0f / 30.0f);
                    });
                    Zizuz::PParticle::driveParticleBudgetBlocks(nullptr, effectBlocks, 2, 1.0f / 30.0f);
                    forEach<Zizuz::PParticle::PEmitterInstance>(cluster, draw);
                }
            }
        }
        Zizuz::PParticle::setDefaultEffectBudgetBlocks(nullptr, nullptr);
    }
    Zizuz::setTTYCallback(previous);
    return 0;
}
