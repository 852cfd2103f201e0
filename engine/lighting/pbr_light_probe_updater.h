// The queue of probe update requests a capture pipeline works through: a
// ring of 64-byte requests between a read and a write index. Nothing here
// adds requests; a probe leaves the queue when it is destroyed, and the
// queue empties when the PBR module terminates.
#pragma once

#include <cstdint>

#include "engine/core/array.h"
#include "engine/core/base.h"
#include "engine/core/class_registration.h"

namespace Zizuz {
namespace PPBR {

class PPBRLightProbe;

struct PPBRLightProbeRequest {
    void* m_data = nullptr;
    std::uint32_t m_values[6] = {};
    // The only field read here.
    PPBRLightProbe* m_probe = nullptr;
    float m_weights[3] = {};
    std::uint32_t m_reserved[3] = {};
};
static_assert(sizeof(PPBRLightProbeRequest) == 64);

class PPBRLightProbeUpdater : public PBase {
    ZIZUZ_REFLECTED_CLASS();

    PPBRLightProbeUpdater() = default;
    ~PPBRLightProbeUpdater();
    PPBRLightProbeUpdater(const PPBRLightProbeUpdater&) = delete;
    PPBRLightProbeUpdater& operator=(const PPBRLightProbeUpdater&) = delete;

    bool isEmpty() const { return m_readIndex == m_writeIndex; }
    // Removes every request of the probe in place, from the read index on;
    // the others keep their order and the write index follows them.
    void removeProbe(const PPBRLightProbe* probe);
    // Clears the queued flag of each queued request's probe, empties the
    // queue and forgets the ring (freed when owned).
    void clear();

    std::uint64_t m_words[2] = {};
    PArray<PPBRLightProbeRequest> m_requests;
    std::uint32_t m_writeIndex = 0;
    std::uint32_t m_readIndex = 0;
};

}  // namespace PPBR
}  // namespace Zizuz
