// The record layout of a particle budget: which element types a record
// holds, at which byte offsets, and the record's stride and alignment.
#pragma once

#include <cstdint>

#include "engine/core/array.h"
#include "engine/core/base.h"
#include "engine/core/class_registration.h"
#include "engine/core/result.h"
#include "engine/particles/particle_elements.h"

namespace Zizuz {
namespace PParticle {

class PParticleBudgetBlock;

class PParticleElementConfig : public PBase {
    ZIZUZ_REFLECTED_CLASS();

    PParticleElementType* m_type = nullptr;
    std::uint32_t m_offset = 0;
};

class PParticleElementConfigs : public PBase {
    ZIZUZ_REFLECTED_CLASS();

    PParticleElementConfigs() = default;
    PParticleElementConfigs(const PParticleElementConfigs&) = delete;
    PParticleElementConfigs& operator=(const PParticleElementConfigs&) = delete;

    // Appends every non-null type of the lists, in order, that the layout
    // lacks, one array element at a time, then lays the record out again
    // (also when nothing was added). 13 at once when the array cannot grow:
    // the types appended so far stay at offset 0 and nothing is recomputed.
    PResult collectElements(const PArray<PParticleElementType*>* const* lists, std::uint32_t listCount);
    // The same over the element lists of the emitters of the block's
    // portions, in portion order.
    PResult collectElements(const PParticleBudgetBlock& block);
    // 19 when the layout lacks the type.
    PResult findElementOffset(const PParticleElementType* type, std::uint32_t* offset) const;
    // The index of the type's config, -1 when absent.
    std::int32_t findElementIndex(const PParticleElementType* type) const;
    // Offsets in first-seen order, each at its type's alignment; the stride
    // rounded up to the largest alignment (at least 1).
    void layOut();
    // m_stride bytes: zero, with each element's default value at its offset.
    void writeDefaultRecord(void* record) const;
    // True when both hold the same types at the same offsets and strides.
    bool sameAs(const PParticleElementConfigs& other) const;
    // An owned copy of the other layout; 13 without memory (unchanged then).
    PResult assign(const PParticleElementConfigs& other);

    PArray<PParticleElementConfig> m_configs;
    std::uint32_t m_stride = 0;
    std::uint32_t m_alignment = 0;
};

}  // namespace PParticle
}  // namespace Zizuz
