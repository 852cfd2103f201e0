// The base of every job that the worker pools run.
#pragma once

#include <cstdint>

#include "engine/core/memory_base.h"

namespace Zizuz {

// Owned by its submitter, which keeps it alive until it has waited for it.
class PThreadPoolJob : public PMemoryBase {
public:
    virtual ~PThreadPoolJob() = default;
    // Does the work. The scratch buffer belongs to the running worker for the
    // duration of the call.
    virtual void execute(void* scratch, std::uint32_t scratchSize, std::uint32_t workerIndex) = 0;

    // The batch the job was queued into; written by the pool.
    std::uint32_t m_batch = 0;
};

}  // namespace Zizuz
