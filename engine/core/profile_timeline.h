// Per-processor profile timelines: the worker pool keeps one for each worker.
// This system records nothing into them.
#pragma once

#include <cstdint>

#include "engine/core/memory_base.h"
#include "engine/core/result.h"

namespace Zizuz {
namespace PProfiling {

class PProcessorProfileTimelineBase : public PMemoryBase {
public:
    virtual ~PProcessorProfileTimelineBase() = default;
};

class PProcessorProfileTimelineCpu : public PProcessorProfileTimelineBase {
public:
    ~PProcessorProfileTimelineCpu() override = default;
    // Samples recorded into the timeline: always 0.
    virtual std::uint32_t getSampleCount() const { return 0; }
    // Succeeds without keeping anything.
    PResult initialize(const char*, std::uint32_t) { return ZE_RESULT_NO_ERROR; }
};

// Registering a timeline with the profiler succeeds without further effect.
inline PResult registerProcessorProfileTimeline(PProcessorProfileTimelineBase*) {
    return ZE_RESULT_NO_ERROR;
}

}  // namespace PProfiling
}  // namespace Zizuz
