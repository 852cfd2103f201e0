// Particle operation families: element resolution, registries, list entries.
#include "engine/particles/particle_process_type.h"

#include "engine/core/data_member_registration.h"
#include "engine/geometry/dynamic_mesh.h"

namespace Zizuz {
namespace PParticle {

// Finds where the elements an operation touches lie in a particle record and which mesh stream a
// geometry operation writes, and sets up the three registries and the reflection of the list
// entries. The element look-ups treat an empty slot and an element missing from the layout alike,
// and report success as a bool or as a bit mask by slot. Offsets are not cached: each call asks
// the layout it is given.
bool PParticleEmissionType::resolveElementOffset(const PParticleElementConfigs& layout, std::uint32_t* offset) const {
    return m_element != nullptr && layout.findElementOffset(m_element, offset) == ZE_RESULT_NO_ERROR;
}

// Slots 0 and 2 found and the others absent give 1 + 4 = 5. The look-up writes to a local first,
// so a failed one cannot disturb the caller's array.
std::uint32_t PParticleUpdateType::resolveElementOffsets(const PParticleElementConfigs& layout,
                                                         std::uint32_t offsets[4]) const {
    std::uint32_t mask = 0;
    for (std::uint32_t slot = 0; slot < 4; ++slot) {
        std::uint32_t offset = 0;
        if (m_elements[slot] != nullptr && layout.findElementOffset(m_elements[slot], &offset) == ZE_RESULT_NO_ERROR) {
            offsets[slot] = offset;
            mask |= 1u << slot;
        }
    }
    return mask;
}

std::uint32_t PParticleGeomGenType::resolveElementOffsets(const PParticleElementConfigs& layout,
                                                          const PArray<PParticleElementType*>& emitterElements,
                                                          std::int32_t offsets[4]) const {
    std::uint32_t mask = 0;
    for (std::uint32_t slot = 0; slot < 4; ++slot) {
        // Marked absent before the test, since 0 would read as an offset to the start of the
        // record.
        offsets[slot] = -1;
        std::uint32_t offset = 0;
        // An element the block holds only for another emitter does not count.
        if (m_inputs[slot] != nullptr && emitterElements.contains(m_inputs[slot]) &&
            layout.findElementOffset(m_inputs[slot], &offset) == ZE_RESULT_NO_ERROR) {
            offsets[slot] = static_cast<std::int32_t>(offset);
            mask |= 1u << slot;
        }
    }
    return mask;
}

std::uint32_t PParticleGeomGenType::getOutputStreamIndex(const PGeometry::PDynamicMesh& mesh) const {
    if (m_outputs[0] == nullptr) {
        return 0;
    }
    std::uint32_t stream = 0;
    for (std::uint32_t index = 0; index < mesh.m_dynamicStreams.count(); ++index) {
        const PGeometry::PVertexStream& attribute = mesh.m_dynamicStreams[index];
        // An offset of 0 is taken as the start of the next stream, which relies on attributes
        // being listed stream by stream. Offsets 0, 12, 0, 16 fall in streams 0, 0, 1, 1. The
        // first attribute is exempt so that counting starts at 0.
        if (index != 0 && attribute.m_offset == 0) {
            ++stream;
        }
        if (attribute.m_renderDataType == m_outputs[0]) {
            return stream;
        }
    }
    // An output the mesh lacks gives 0, the same result as a match in the first stream.
    return 0;
}

// One per-instance output among the four is enough; empty slots are skipped.
bool PParticleGeomGenType::outputsInstanceData() const {
    for (PGeometry::PRenderDataType* output : m_outputs) {
        if (output != nullptr && output->m_perInstance != 0) {
            return true;
        }
    }
    return false;
}

// The registry is built on the first call and shared by later ones.
PNamedSemanticDescriptor* getParticleEmissionTypeDescriptor() {
    static PParticleEmissionRegistry descriptor("PParticleEmissionType");
    return &descriptor;
}

PNamedSemanticDescriptor* getParticleUpdateTypeDescriptor() {
    static PParticleUpdateRegistry descriptor("PParticleUpdateType");
    return &descriptor;
}

PNamedSemanticDescriptor* getParticleGeomGenTypeDescriptor() {
    static PParticleGeomGenRegistry descriptor("PParticleGeomGenType");
    return &descriptor;
}

ZIZUZ_DEFINE_CLASS(PParticleEmission, PClassDescriptorConcrete, PBase, "PParticleEmission")
void PParticleEmission::describeClass(PClassDescriptor* descriptor) {
    ZIZUZ_DATA_MEMBER(PParticleEmission, m_type, 0);
    ZIZUZ_DATA_MEMBER(PParticleEmission, m_index, 0);
}

ZIZUZ_DEFINE_CLASS(PParticleUpdate, PClassDescriptorConcrete, PBase, "PParticleUpdate")
void PParticleUpdate::describeClass(PClassDescriptor* descriptor) {
    ZIZUZ_DATA_MEMBER(PParticleUpdate, m_type, 0);
    ZIZUZ_DATA_MEMBER(PParticleUpdate, m_index, 0);
}

ZIZUZ_DEFINE_CLASS(PParticleGeomGen, PClassDescriptorConcrete, PBase, "PParticleGeomGen")
void PParticleGeomGen::describeClass(PClassDescriptor* descriptor) {
    ZIZUZ_DATA_MEMBER(PParticleGeomGen, m_type, 0);
    ZIZUZ_DATA_MEMBER(PParticleGeomGen, m_index, 0);
}

}  // namespace PParticle
}  // namespace Zizuz
