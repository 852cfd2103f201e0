// The probe update queue.
#include "engine/lighting/pbr_light_probe_updater.h"

#include <utility>

#include "engine/lighting/pbr_light_probe.h"

namespace Zizuz {
namespace PPBR {

// Keeps the ring of update requests consistent while probes come and go. Each queued probe carries
// a flag that mirrors its presence here: a dying probe uses it to call removeProbe, and clear
// resets it so that later destruction skips the queue.
ZIZUZ_DEFINE_CLASS(PPBRLightProbeUpdater, PClassDescriptorConcrete, PBase, "PPBRLightProbeUpdater")
void PPBRLightProbeUpdater::describeClass(PClassDescriptor*) {}

PPBRLightProbeUpdater::~PPBRLightProbeUpdater() {
    clear();
}

void PPBRLightProbeUpdater::removeProbe(const PPBRLightProbe* probe) {
    const std::uint32_t capacity = m_requests.count();
    // Equal indices mean empty, and the capacity test keeps the modulo below from dividing by
    // zero.
    if (m_readIndex == m_writeIndex || capacity == 0) {
        return;
    }
    std::uint32_t kept = m_readIndex;
    for (std::uint32_t at = m_readIndex; at != m_writeIndex; at = (at + 1) % capacity) {
        if (m_requests[at].m_probe == probe) {
            continue;
        }
        if (kept != at) {
            // With capacity 4, read 3 and write 2, removing the probe at slot 0 keeps slot 3,
            // swaps slot 1 into slot 0 and leaves the write index at 1.
            std::swap(m_requests[kept], m_requests[at]);
        }
        kept = (kept + 1) % capacity;
    }
    m_writeIndex = kept;
}

void PPBRLightProbeUpdater::clear() {
    const std::uint32_t capacity = m_requests.count();
    for (std::uint32_t at = m_readIndex; capacity != 0 && at != m_writeIndex; at = (at + 1) % capacity) {
        // A request may carry no probe.
        if (PPBRLightProbe* probe = m_requests[at].m_probe) {
            probe->m_flags &= ~PPBRLightProbe::kQueuedForUpdate;
        }
    }
    m_readIndex = m_writeIndex;
    m_words[0] = 0;
    m_words[1] = 0;
    (void)m_requests.reset();
}

}  // namespace PPBR
}  // namespace Zizuz
