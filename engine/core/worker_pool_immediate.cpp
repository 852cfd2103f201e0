// The immediate pool.
#include "engine/core/worker_pool_immediate.h"

namespace Zizuz {

// Replaces batches and threads by a direct call: queueing executes the job with worker index 0, so
// kick and waitForJob have nothing left to do. The scratch buffer lent to the jobs is made by
// initialize and freed by terminate or the destructor.
PThreadPoolImmediate::~PThreadPoolImmediate() {
    PMemoryBase::operator delete(m_scratch);
}

std::uint32_t PThreadPoolImmediate::workerMain(PThreadPoolWorker*) {
    return 0;
}

PResult PThreadPoolImmediate::initialize() {
    const std::uint32_t scratchSize = getScratchSize();
    if (scratchSize != 0) {
        // The new buffer is obtained before the old one goes, so a failure leaves the earlier
        // buffer and size in place.
        void* scratch = memAlignedAlloc(scratchSize, kWorkerScratchAlignment);
        if (scratch == nullptr) {
            return ZE_RESULT_OUT_OF_MEMORY;
        }
        PMemoryBase::operator delete(m_scratch);
        m_scratch = scratch;
    }
    m_scratchSize = scratchSize;
    return ZE_RESULT_NO_ERROR;
}

// Jobs queued afterwards still run, with a null scratch buffer of size 0.
void PThreadPoolImmediate::terminate() {
    PMemoryBase::operator delete(m_scratch);
    m_scratch = nullptr;
    m_scratchSize = 0;
}

PResult PThreadPoolImmediate::queueJob(PThreadPoolJob* job) {
    job->execute(m_scratch, m_scratchSize, 0);
    return ZE_RESULT_NO_ERROR;
}

void PThreadPoolImmediate::queueJobAndKickIfFull(PThreadPoolJob* job) {
    job->execute(m_scratch, m_scratchSize, 0);
}

void PThreadPoolImmediate::kick() {}

void PThreadPoolImmediate::waitForJob(PThreadPoolJob*) {}

}  // namespace Zizuz
