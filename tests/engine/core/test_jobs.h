// Jobs and pool settings for the worker pool tests.
#pragma once

#include <atomic>
#include <cstdint>

#include "engine/core/thread.h"
#include "engine/core/worker_pool.h"

namespace ZizuzTest {

// Counts its runs and keeps what the last run was given.
class CountingJob : public Zizuz::PThreadPoolJob {
public:
    void execute(void* scratch, std::uint32_t scratchSize, std::uint32_t workerIndex) override {
        m_scratch = scratch;
        m_scratchSize = scratchSize;
        m_workerIndex = workerIndex;
        m_thread = Zizuz::getCurrentThreadId();
        m_runs.fetch_add(1);
    }

    std::atomic<std::uint32_t> m_runs{0};
    void* m_scratch = nullptr;
    std::uint32_t m_scratchSize = 0;
    std::uint32_t m_workerIndex = 0xFFFFFFFF;
    std::uint32_t m_thread = 0;
};

// Sets the pools' configuration for its lifetime and restores the previous one.
class PoolConfiguration {
public:
    PoolConfiguration(std::uint32_t scratchSize, std::uint32_t stackSize)
        : m_scratchSize(Zizuz::PThreadPool::getScratchSize()), m_stackSize(Zizuz::PThreadPool::getWorkerStackSize()) {
        Zizuz::PThreadPool::setScratchSize(scratchSize);
        Zizuz::PThreadPool::setWorkerStackSize(stackSize);
    }
    ~PoolConfiguration() {
        Zizuz::PThreadPool::setScratchSize(m_scratchSize);
        Zizuz::PThreadPool::setWorkerStackSize(m_stackSize);
    }
    PoolConfiguration(const PoolConfiguration&) = delete;
    PoolConfiguration& operator=(const PoolConfiguration&) = delete;

private:
    std::uint32_t m_scratchSize;
    std::uint32_t m_stackSize;
};

}  // namespace ZizuzTest
