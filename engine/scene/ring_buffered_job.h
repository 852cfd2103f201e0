// Worker-pool jobs built in blocks of the preprocess ring buffer, and jobs
// that run over a block of consecutive objects of one instance list.
#pragma once

#include <cstdint>

#include "engine/core/worker_pool_job.h"
#include "engine/rendering/preprocess_ring_buffer.h"

namespace Zizuz {

// Nothing deletes such a job: it lives in its ring block until it has run,
// and then gives the block back.
class PRingBufferedThreadPoolJob : public PThreadPoolJob {
public:
    PRingBufferedThreadPoolJob(const char* name, PPreprocessRingBufferBlock* ringBlock)
        : m_name(name), m_ringBlock(ringBlock) {}

    const char* m_name;
    PPreprocessRingBufferBlock* m_ringBlock;

protected:
    // The last thing a job does: its storage goes back to the ring.
    void releaseRingBlock() {
        if (m_ringBlock != nullptr) {
            m_ringBlock->release();
        }
    }
};

namespace PScene {

template <class T>
class PProcessObjectBlockThreadPoolJob : public PRingBufferedThreadPoolJob {
public:
    PProcessObjectBlockThreadPoolJob(const char* name, PPreprocessRingBufferBlock* ringBlock, T* objects,
                                     std::uint32_t count, std::uint32_t stride)
        : PRingBufferedThreadPoolJob(name, ringBlock), m_objects(objects), m_count(count), m_stride(stride) {}

    T* objectAt(std::uint32_t index) const {
        return reinterpret_cast<T*>(reinterpret_cast<unsigned char*>(m_objects) + std::uint64_t{index} * m_stride);
    }

    T* m_objects;
    std::uint32_t m_count;
    // The instance size of the block's list.
    std::uint32_t m_stride;
};

}  // namespace PScene
}  // namespace Zizuz
