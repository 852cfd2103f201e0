// Mesh instances over dynamic meshes: the drawn copy whose per-frame setup
// data the renderer asks for before each segment is filled; and the copy of
// a modifier-network mesh with one network instance per segment.
#pragma once

#include <cstdint>

#include "engine/core/array.h"
#include "engine/core/class_registration.h"
#include "engine/rendering/mesh_instance.h"

namespace Zizuz {

namespace PGeometry {
class PDynamicMesh;
}
namespace PDynamicGeometry {
class PModifierNetworkDynamicMesh;
class PModifierNetworkInstance;
}  // namespace PDynamicGeometry

namespace PRendering {

class PDynamicMeshInstance : public PMeshInstance {
    ZIZUZ_REFLECTED_CLASS();

    PDynamicMeshInstance() = default;
    explicit PDynamicMeshInstance(PGeometry::PDynamicMesh* mesh) : m_dynamicMesh(mesh) {}
    PDynamicMeshInstance(const PDynamicMeshInstance&) = delete;
    PDynamicMeshInstance& operator=(const PDynamicMeshInstance&) = delete;
    virtual ~PDynamicMeshInstance() = default;

    // Bytes of setup data segment needs for this frame, then the write of
    // them into a block of that size; none in the base.
    virtual std::uint32_t getUserDataSize(const void* renderContext, std::uint32_t segment);
    virtual void writeUserData(const void* renderContext, std::uint32_t segment, void* block);

    PGeometry::PDynamicMesh* m_dynamicMesh = nullptr;
};

class PModifierNetworkDynamicMeshInstance : public PDynamicMeshInstance {
    ZIZUZ_REFLECTED_CLASS();

    PModifierNetworkDynamicMeshInstance() = default;
    explicit PModifierNetworkDynamicMeshInstance(PDynamicGeometry::PModifierNetworkDynamicMesh* mesh);
    // Frees the array, not the network instances.
    ~PModifierNetworkDynamicMeshInstance() override { m_modifierNetworkInstances.reset(); }

    // Through the mesh's setup operations with this instance's network
    // instance of the segment.
    std::uint32_t getUserDataSize(const void* renderContext, std::uint32_t segment) override;
    void writeUserData(const void* renderContext, std::uint32_t segment, void* block) override;

    PDynamicGeometry::PModifierNetworkInstance* getNetworkInstance(std::uint32_t segment) const {
        return segment < m_modifierNetworkInstances.count() ? m_modifierNetworkInstances[segment] : nullptr;
    }

    // One per mesh segment.
    PArray<PDynamicGeometry::PModifierNetworkInstance*> m_modifierNetworkInstances;
};

}  // namespace PRendering
}  // namespace Zizuz
