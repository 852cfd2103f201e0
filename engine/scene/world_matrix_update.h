// The per-update world-matrix pass: the world transforms of every scene node
// of a world, recomputed in blocks on the shared worker pool.
#pragma once

#include <cstdint>

#include "engine/scene/node.h"
#include "engine/scene/ring_buffered_job.h"

namespace Zizuz {

class PInstanceList;
class PThreadPool;
class PWorld;

namespace PScene {

// At most this many nodes per job.
constexpr std::uint32_t kNodesPerWorldMatrixJob = 100;

class PUpdateLocalMatrixJob final : public PProcessObjectBlockThreadPoolJob<PNode> {
public:
    PUpdateLocalMatrixJob(PPreprocessRingBufferBlock* ringBlock, PNode* objects, std::uint32_t count,
                          std::uint32_t stride)
        : PProcessObjectBlockThreadPoolJob<PNode>("PUpdateLocalMatrixJob_World", ringBlock, objects, count, stride) {}

    void execute(void* scratch, std::uint32_t scratchSize, std::uint32_t workerIndex) override;
};

// Updates the world matrix of every live node of the world and returns when
// all are done. Jobs take their storage from the preprocess ring buffer; a
// block the ring cannot give (no ring memory) is updated on the calling
// thread, so no node is skipped. Nothing may change node hierarchies, local
// matrices or world-matrix links meanwhile. The jobs go to the shared pool
// in growing batches; a job the pool cannot take runs on the calling thread.
void updateWorldMatrices(PWorld& world);
// The same pass with the jobs on the given pool (a benchmark compares pools).
void updateWorldMatrices(PWorld& world, PThreadPool& pool);
// The pass over the live nodes of one instance list of nodes, in jobs of at
// most kNodesPerWorldMatrixJob consecutive nodes; returns when all are done,
// with the number of jobs: those of the pool and those it refused, which the
// calling thread ran.
std::uint32_t updateWorldMatrices(PInstanceList& list, PThreadPool& pool);

}  // namespace PScene
}  // namespace Zizuz
