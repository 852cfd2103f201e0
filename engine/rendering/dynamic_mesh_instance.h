// Dynamic mesh instances: the per-object half of a dynamic mesh, asked by
// the draw path for the per-draw data of each drawn segment (its size, then
// its bytes); and the modifier-network form with one network instance per
// segment.
#pragma once

#include <cstdint>

#include "engine/core/array.h"
#include "engine/core/class_registration.h"
#include "engine/core/memory_base.h"
#include "engine/core/typed_object.h"

namespace Zizuz {

namespace PGeometry {
class PDynamicMesh;
}
namespace PDynamicGeometry {
class PModifierNetworkDynamicMesh;
class PModifierNetworkInstance;
}  // namespace PDynamicGeometry

namespace PRendering {

struct PRenderContext;

class PDynamicMeshInstance : public PTypedBase, public PMemoryBase {
    ZIZUZ_REFLECTED_CLASS();

    // descriptor is the class reflection treats the object as.
    PDynamicMeshInstance(PClassDescriptor* descriptor, PGeometry::PDynamicMesh* mesh);
    PDynamicMeshInstance(const PDynamicMeshInstance&) = delete;
    PDynamicMeshInstance& operator=(const PDynamicMeshInstance&) = delete;
    virtual ~PDynamicMeshInstance() = default;

    // Bytes of per-draw data the context's segment needs, then the write of
    // them into memory of that size; none in the base.
    virtual std::uint32_t getDrawDataSize(const PRenderContext* context);
    virtual void writeDrawData(void* destination, const PRenderContext* context);
    // Resources the per-draw data names beyond the material's own: room for
    // at most getDrawDataCounterLimit of their pending-use counters, which
    // collectDrawDataCounters puts in counters (returning how many) once the
    // data is written, and the draw raises with its others, so that a
    // release of one waits for the draws that read it; none in the base.
    virtual std::uint32_t getDrawDataCounterLimit() const;
    virtual std::uint32_t collectDrawDataCounters(const void* data, std::int32_t** counters, std::uint32_t limit);

    PGeometry::PDynamicMesh* m_dynamicMesh = nullptr;
    // Recorded commands not yet executed that use this object.
    std::int32_t m_pendingUseCount = 0;
};

class PModifierNetworkDynamicMeshInstance : public PDynamicMeshInstance {
    ZIZUZ_REFLECTED_CLASS();

    explicit PModifierNetworkDynamicMeshInstance(PDynamicGeometry::PModifierNetworkDynamicMesh* mesh);
    // Frees the array, not the network instances.
    ~PModifierNetworkDynamicMeshInstance() override { m_modifierNetworkInstances.reset(); }

    // Through the mesh with the context's segment: the modifiers read the
    // segment, the instance's matrices and the mesh from the draw context.
    std::uint32_t getDrawDataSize(const PRenderContext* context) override;
    void writeDrawData(void* destination, const PRenderContext* context) override;

    // The same two steps with the modifiers' own draw record, for callers
    // that already hold one.
    std::uint32_t getUserDataSize(const void* modifierRecord, std::uint32_t segment);
    void writeUserData(const void* modifierRecord, std::uint32_t segment, void* destination);

    PDynamicGeometry::PModifierNetworkInstance* getNetworkInstance(std::uint32_t segment) const {
        return segment < m_modifierNetworkInstances.count() ? m_modifierNetworkInstances[segment] : nullptr;
    }

    // One per mesh segment; an entry may be null.
    PArray<PDynamicGeometry::PModifierNetworkInstance*> m_modifierNetworkInstances;
};

}  // namespace PRendering
}  // namespace Zizuz
