// Worker thread pools: the pool interface, its process-wide configuration and
// the shared pool that the engine's data-parallel work goes to.
#pragma once

#include <atomic>
#include <cstdint>

#include "engine/core/memory_base.h"
#include "engine/core/result.h"
#include "engine/core/thread.h"
#include "engine/core/worker_pool_job.h"

namespace Zizuz {

class PThreadPool;

// Defaults of the configuration; engine start-up sets its own values.
inline constexpr std::uint32_t kDefaultWorkerCount = 1;
inline constexpr std::uint32_t kDefaultWorkerScratchSize = 0x40000;
inline constexpr std::uint32_t kDefaultWorkerStackSize = 0x2800;
inline constexpr std::uint32_t kDefaultJobCapacity = 1024;
// Scratch buffers start on this boundary.
inline constexpr std::uint32_t kWorkerScratchAlignment = 128;

struct PThreadPoolWorker : PMemoryBase {
    PThreadPool* m_pool = nullptr;
    // This worker's part of the pool's scratch block.
    void* m_scratch = nullptr;
    PThread m_thread;
    bool m_started = false;
    std::uint16_t m_index = 0;
    std::uint16_t m_workerCount = 0;
    std::atomic<bool> m_quit{false};
};

class PThreadPool {
public:
    // Stores both; the arrays are made by initialize.
    PThreadPool(std::uint32_t workerCount, std::uint32_t jobCapacity)
        : m_workerCount(workerCount), m_jobCapacity(jobCapacity) {}
    PThreadPool(const PThreadPool&) = delete;
    PThreadPool& operator=(const PThreadPool&) = delete;

    // The body of each worker thread; its result is the thread's exit code.
    virtual std::uint32_t workerMain(PThreadPoolWorker* worker) = 0;
    virtual ~PThreadPool() = default;
    virtual PResult initialize() = 0;
    virtual void terminate() = 0;
    // 14 when the batch is full; the job is then not queued.
    virtual PResult queueJob(PThreadPoolJob* job) = 0;
    // Never refuses: a batch that becomes full is kicked.
    virtual void queueJobAndKickIfFull(PThreadPoolJob* job) = 0;
    // Starts the batch being filled.
    virtual void kick() = 0;
    // On return the job and every job of its batch have run.
    virtual void waitForJob(PThreadPoolJob* job) = 0;

    // The shared pool, chosen on the first call: the immediate pool when the
    // configured worker count is at most 1, else the work-stealing pool with
    // the configured worker count and job capacity. Not initialised here.
    static PThreadPool* getDefault();

    // The configuration, read by pools created or initialised afterwards.
    static void setWorkerCount(std::uint32_t count);
    static std::uint32_t getWorkerCount();
    static void setJobCapacity(std::uint32_t capacity);
    static std::uint32_t getJobCapacity();
    static void setWorkerStackSize(std::uint32_t bytes);
    static std::uint32_t getWorkerStackSize();
    static void setScratchSize(std::uint32_t bytes);
    static std::uint32_t getScratchSize();

    PThreadPoolWorker* m_workers = nullptr;
    std::uint32_t m_workerCount;
    // One block of workers × scratch size bytes.
    void* m_scratch = nullptr;
    std::uint32_t m_scratchSize = 0;
    std::uint32_t m_jobCapacity;
    // The job array of even batches.
    PThreadPoolJob** m_jobsA = nullptr;

protected:
    // The common part of initialize: worker records, the even job array, the
    // scratch block, then one thread per worker. 13 when memory runs short, 9
    // when a thread cannot be started (the ones started keep running).
    PResult initializeWorkers(std::uint32_t scratchSize, std::uint32_t stackSize);
    // Joins the workers and frees what initializeWorkers made.
    void releaseWorkers();
};

// Job arrays of the pools: capacity null entries, or null.
PThreadPoolJob** allocateJobArray(std::uint32_t capacity);

}  // namespace Zizuz
