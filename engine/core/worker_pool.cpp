// The pools' shared configuration, the shared pool and the worker threads.
#include "engine/core/worker_pool.h"

#include <cstdio>
#include <cstring>

#include "engine/core/log.h"
#include "engine/core/worker_pool_immediate.h"
#include "engine/core/worker_pool_work_stealing.h"

namespace Zizuz {
namespace {

// Holds the settings that pools read, picks the shared pool, and starts and ends the threads of
// pools that have workers. The settings are separate relaxed atomics: each access is whole, but
// none orders other memory. They are initialised at compile time, so a setter run during static
// initialisation is not overwritten later. initializeWorkers allocates everything before it starts
// threads, which enter their pool through runWorker; releaseWorkers joins them before it frees
// anything.
constinit std::atomic<std::uint32_t> g_workerCount{kDefaultWorkerCount};
constinit std::atomic<std::uint32_t> g_jobCapacity{kDefaultJobCapacity};
constinit std::atomic<std::uint32_t> g_workerStackSize{kDefaultWorkerStackSize};
constinit std::atomic<std::uint32_t> g_scratchSize{kDefaultWorkerScratchSize};

constexpr std::int32_t kWorkerPriority = 2;  // below normal: main and render threads keep precedence
// The fixed part of a worker's name takes 23 characters, which leaves eight for the index and one
// for the terminator.
constexpr std::uint32_t kWorkerNameSize = 32;

// Leads from the plain thread entry point to the pool's virtual workerMain, so m_pool must be set
// before the thread is created.
std::uint64_t runWorker(void* userData) {
    auto* worker = static_cast<PThreadPoolWorker*>(userData);
    return worker->m_pool->workerMain(worker);
}

// The statics sit inside the branches, so only the chosen pool is ever constructed.
PThreadPool* chooseDefault() {
    const std::uint32_t workers = g_workerCount.load(std::memory_order_relaxed);
    if (workers <= 1) {
        static PThreadPoolImmediate immediate(0, 0);
        return &immediate;
    }
    static PThreadPoolWorkStealing workStealing(workers, g_jobCapacity.load(std::memory_order_relaxed));
    return &workStealing;
}

}  // namespace

// The choice is kept from then on: a later setWorkerCount changes what getWorkerCount returns, not
// this pool.
PThreadPool* PThreadPool::getDefault() {
    static PThreadPool* const pool = chooseDefault();
    return pool;
}

void PThreadPool::setWorkerCount(std::uint32_t count) {
    g_workerCount.store(count, std::memory_order_relaxed);
}

std::uint32_t PThreadPool::getWorkerCount() {
    return g_workerCount.load(std::memory_order_relaxed);
}

void PThreadPool::setJobCapacity(std::uint32_t capacity) {
    g_jobCapacity.store(capacity, std::memory_order_relaxed);
}

std::uint32_t PThreadPool::getJobCapacity() {
    return g_jobCapacity.load(std::memory_order_relaxed);
}

void PThreadPool::setWorkerStackSize(std::uint32_t bytes) {
    g_workerStackSize.store(bytes, std::memory_order_relaxed);
}

std::uint32_t PThreadPool::getWorkerStackSize() {
    return g_workerStackSize.load(std::memory_order_relaxed);
}

void PThreadPool::setScratchSize(std::uint32_t bytes) {
    g_scratchSize.store(bytes, std::memory_order_relaxed);
}

std::uint32_t PThreadPool::getScratchSize() {
    return g_scratchSize.load(std::memory_order_relaxed);
}

// The zeroing makes entries without a job read as null. With 8-byte pointers, 1024 entries take
// 8192 bytes.
PThreadPoolJob** allocateJobArray(std::uint32_t capacity) {
    const std::uint64_t bytes = std::uint64_t{capacity} * sizeof(PThreadPoolJob*);
    auto* jobs = static_cast<PThreadPoolJob**>(memAlignedAlloc(bytes, alignof(PThreadPoolJob*)));
    if (jobs != nullptr) {
        std::memset(static_cast<void*>(jobs), 0, bytes);
    }
    return jobs;
}

// A failure returns at once and leaves what was made so far in the members, where releaseWorkers
// finds it.
PResult PThreadPool::initializeWorkers(std::uint32_t scratchSize, std::uint32_t stackSize) {
    if (m_workerCount != 0) {
        m_workers = new PThreadPoolWorker[m_workerCount];
        if (m_workers == nullptr) {
            return ZE_RESULT_OUT_OF_MEMORY;
        }
    }
    if (m_jobCapacity != 0) {
        m_jobsA = allocateJobArray(m_jobCapacity);
        if (m_jobsA == nullptr) {
            return ZE_RESULT_OUT_OF_MEMORY;
        }
    }
    if (scratchSize != 0 && m_workerCount != 0) {
        m_scratch = memAlignedAlloc(std::uint64_t{m_workerCount} * scratchSize, kWorkerScratchAlignment);
        if (m_scratch == nullptr) {
            return ZE_RESULT_OUT_OF_MEMORY;
        }
    }
    // Set before the first thread starts, as a worker may run as soon as it is created.
    m_scratchSize = scratchSize;

    for (std::uint32_t index = 0; index < m_workerCount; ++index) {
        PThreadPoolWorker& worker = m_workers[index];
        worker.m_pool = this;
        // Worker k's part starts k × scratchSize bytes into the block: with 0x40000 bytes each,
        // worker 3 starts at 0xC0000. Only the block itself is aligned by the allocation, so
        // scratchSize has to be a multiple of 128 for every part to start on that boundary.
        worker.m_scratch = m_scratch != nullptr ? static_cast<unsigned char*>(m_scratch) + std::uint64_t{index} * scratchSize
                                                : nullptr;
        worker.m_index = static_cast<std::uint16_t>(index);
        worker.m_workerCount = static_cast<std::uint16_t>(m_workerCount);
        char name[kWorkerNameSize];
        std::snprintf(name, sizeof(name), "ZizuzEngineWorkerThread%d", static_cast<int>(index));
        PThreadCreateParams params(runWorker);
        params.m_priority = kWorkerPriority;
        params.m_stackSize = stackSize;
        params.m_name = name;
        params.m_userData = &worker;
        const PResult started = PThread::create(&worker.m_thread, params);
        if (started != ZE_RESULT_NO_ERROR) {
            logPrintf(7, "PThreadPool: unable to start %s\n", name);
            return started;
        }
        worker.m_started = true;
    }
    return ZE_RESULT_NO_ERROR;
}

// The workers must have been told to quit beforehand, since a join returns only once workerMain
// has. The job array is freed, but not the jobs, which belong to their submitters.
void PThreadPool::releaseWorkers() {
    if (m_workers != nullptr) {
        for (std::uint32_t index = 0; index < m_workerCount; ++index) {
            PThread::join(&m_workers[index].m_thread, nullptr);
            PThread::waitForExit(&m_workers[index].m_thread);
        }
        delete[] m_workers;
        m_workers = nullptr;
    }
    PMemoryBase::operator delete(m_jobsA);
    m_jobsA = nullptr;
    PMemoryBase::operator delete(m_scratch);
    m_scratch = nullptr;
}

}  // namespace Zizuz
