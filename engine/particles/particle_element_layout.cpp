// Particle record layouts.
#include "engine/particles/particle_element_layout.h"

#include <cstring>

#include "engine/core/data_member_registration.h"

namespace Zizuz {
namespace PParticle {
namespace {

// Builds particle record layouts from lists of element types and answers lookups in them. Each
// type is gathered once, in first-seen order, and one pass over that array then sets the byte
// offsets and the stride, so array order decides where an element lies. Types are matched by
// address, both to skip duplicates and to find an offset. A successful gathering ends with the
// layout pass, and code that changes the array in another way must run that pass itself.
std::uint32_t roundUp(std::uint32_t value, std::uint32_t alignment) {
    return alignment <= 1 ? value : (value + alignment - 1) / alignment * alignment;
}

// A buffer one element longer holding the old elements and the new one; the
// old buffer goes when the array owned it.
PResult appendConfig(PArray<PParticleElementConfig>& configs, PParticleElementType* type) {
    const std::uint32_t count = configs.count();
    PArray<PParticleElementConfig> grown;
    // The new buffer is made before configs is touched, so a failed resize leaves the caller's
    // array as it was.
    if (grown.resize(count + 1) != ZE_RESULT_NO_ERROR) {
        return ZE_RESULT_OUT_OF_MEMORY;
    }
    if (count != 0) {
        std::memcpy(static_cast<void*>(grown.m_els), configs.m_els, count * sizeof(PParticleElementConfig));
    }
    grown[count].m_type = type;
    grown[count].m_offset = 0;
    configs.adopt(grown.m_els, grown.m_count);
    // The buffer now belongs to configs. Clearing grown leaves it nothing to release when it goes
    // out of scope.
    grown.m_els = nullptr;
    grown.m_count = 0;
    return ZE_RESULT_NO_ERROR;
}

}  // namespace

ZIZUZ_DEFINE_CLASS(PParticleElementConfig, PClassDescriptorConcrete, PBase, "PParticleElementConfig")
void PParticleElementConfig::describeClass(PClassDescriptor* descriptor) {
    ZIZUZ_DATA_MEMBER(PParticleElementConfig, m_type, 0);
    ZIZUZ_DATA_MEMBER(PParticleElementConfig, m_offset, 0);
}

ZIZUZ_DEFINE_CLASS(PParticleElementConfigs, PClassDescriptorConcrete, PBase, "PParticleElementConfigs")
void PParticleElementConfigs::describeClass(PClassDescriptor* descriptor) {
    ZIZUZ_DATA_MEMBER(PParticleElementConfigs, m_configs, 0);
    ZIZUZ_DATA_MEMBER(PParticleElementConfigs, m_stride, 0);
    ZIZUZ_DATA_MEMBER(PParticleElementConfigs, m_alignment, 0);
}

PResult PParticleElementConfigs::collectElements(const PArray<PParticleElementType*>* const* lists,
                                                 std::uint32_t listCount) {
    for (std::uint32_t list = 0; list < listCount; ++list) {
        if (lists[list] == nullptr) {
            continue;
        }
        for (PParticleElementType* type : *lists[list]) {
            // The search also sees types appended earlier in this call, so a type named by two
            // lists gets one config.
            if (type == nullptr || findElementIndex(type) >= 0) {
                continue;
            }
            if (appendConfig(m_configs, type) != ZE_RESULT_NO_ERROR) {
                return ZE_RESULT_OUT_OF_MEMORY;
            }
        }
    }
    layOut();
    return ZE_RESULT_NO_ERROR;
}

// A 48-byte state followed by a 16-byte size, both aligned to 16, get offsets 0 and 48 and a
// stride of 64.
void PParticleElementConfigs::layOut() {
    std::uint32_t offset = 0;
    std::uint32_t alignment = 1;
    for (PParticleElementConfig& config : m_configs) {
        // A config without a type takes no room, so the next one starts from the same running
        // offset.
        if (config.m_type == nullptr) {
            config.m_offset = offset;
            continue;
        }
        const std::uint32_t elementAlignment = config.m_type->getAlignment();
        offset = roundUp(offset, elementAlignment);
        config.m_offset = offset;
        if (elementAlignment > alignment) {
            alignment = elementAlignment;
        }
        offset += config.m_type->getSize();
    }
    m_alignment = alignment;
    // With the stride a multiple of the largest alignment, aligning the first record of a buffer
    // aligns those after it too.
    m_stride = roundUp(offset, alignment);
}

PResult PParticleElementConfigs::findElementOffset(const PParticleElementType* type, std::uint32_t* offset) const {
    const std::int32_t index = findElementIndex(type);
    // When the type is missing, *offset keeps the caller's value.
    if (index < 0) {
        return ZE_RESULT_OBJECT_NOT_FOUND;
    }
    *offset = m_configs[static_cast<std::uint32_t>(index)].m_offset;
    return ZE_RESULT_NO_ERROR;
}

std::int32_t PParticleElementConfigs::findElementIndex(const PParticleElementType* type) const {
    if (type == nullptr) {
        return -1;
    }
    for (std::uint32_t index = 0; index < m_configs.count(); ++index) {
        if (m_configs[index].m_type == type) {
            return static_cast<std::int32_t>(index);
        }
    }
    return -1;
}

void PParticleElementConfigs::writeDefaultRecord(void* record) const {
    auto* bytes = static_cast<unsigned char*>(record);
    // Zeroing first gives padding and skipped elements a defined content.
    std::memset(bytes, 0, m_stride);
    for (const PParticleElementConfig& config : m_configs) {
        if (config.m_type == nullptr) {
            continue;
        }
        const void* value = config.m_type->getDefaultValue();
        // The offset is checked against the stride before being subtracted from it, since the
        // unsigned difference would wrap. With stride 64 and offset 48, at most 16 bytes fit.
        const std::uint32_t size = config.m_type->getSize();
        // A loaded layout may place an element past its stride: it is left out.
        if (value == nullptr || size == 0 || config.m_offset > m_stride || size > m_stride - config.m_offset) {
            continue;
        }
        std::memcpy(bytes + config.m_offset, value, size);
    }
}

// Configs are compared index by index, so the same types in another order count as different.
bool PParticleElementConfigs::sameAs(const PParticleElementConfigs& other) const {
    if (m_stride != other.m_stride || m_configs.count() != other.m_configs.count()) {
        return false;
    }
    for (std::uint32_t index = 0; index < m_configs.count(); ++index) {
        if (m_configs[index].m_type != other.m_configs[index].m_type ||
            m_configs[index].m_offset != other.m_configs[index].m_offset) {
            return false;
        }
    }
    return true;
}

PResult PParticleElementConfigs::assign(const PParticleElementConfigs& other) {
    // The array is copied first, so on failure the stride and alignment still match the old
    // configs.
    if (m_configs.assign(other.m_configs) != ZE_RESULT_NO_ERROR) {
        return ZE_RESULT_OUT_OF_MEMORY;
    }
    m_stride = other.m_stride;
    m_alignment = other.m_alignment;
    return ZE_RESULT_NO_ERROR;
}

}  // namespace PParticle
}  // namespace Zizuz
