// The pool of a single-processor machine: every job runs at once on the
// caller's thread, with the pool's one scratch buffer.
#pragma once

#include "engine/core/worker_pool.h"

namespace Zizuz {

class PThreadPoolImmediate final : public PThreadPool {
public:
    using PThreadPool::PThreadPool;
    ~PThreadPoolImmediate() override;

    std::uint32_t workerMain(PThreadPoolWorker* worker) override;
    // 13 when the configured scratch buffer cannot be had.
    PResult initialize() override;
    void terminate() override;
    // Runs the job before returning; always 0.
    PResult queueJob(PThreadPoolJob* job) override;
    void queueJobAndKickIfFull(PThreadPoolJob* job) override;
    void kick() override;
    void waitForJob(PThreadPoolJob* job) override;
};

}  // namespace Zizuz
