// Dynamic mesh instances and their reflection.
#include "engine/rendering/dynamic_mesh_instance.h"

#include "engine/core/data_member_registration.h"
#include "engine/geometry/dynamic/builtin_modifiers.h"
#include "engine/geometry/dynamic/modifier_network_dynamic_mesh.h"
#include "engine/geometry/dynamic/modifier_network_instance.h"

namespace Zizuz {
namespace PRendering {

ZIZUZ_DEFINE_CLASS(PDynamicMeshInstance, PClassDescriptorConcrete, PMeshInstance, "PDynamicMeshInstance")
void PDynamicMeshInstance::describeClass(PClassDescriptor*) {}

std::uint32_t PDynamicMeshInstance::getUserDataSize(const void*, std::uint32_t) {
    return 0;
}

void PDynamicMeshInstance::writeUserData(const void*, std::uint32_t, void*) {}

ZIZUZ_DEFINE_CLASS(PModifierNetworkDynamicMeshInstance, PClassDescriptorConcrete, PDynamicMeshInstance,
                   "PModifierNetworkDynamicMeshInstance")
void PModifierNetworkDynamicMeshInstance::describeClass(PClassDescriptor* descriptor) {
    ZIZUZ_DATA_MEMBER(PModifierNetworkDynamicMeshInstance, m_modifierNetworkInstances, 0);
}

PModifierNetworkDynamicMeshInstance::PModifierNetworkDynamicMeshInstance(
    PDynamicGeometry::PModifierNetworkDynamicMesh* mesh)
    : PDynamicMeshInstance(mesh) {}

std::uint32_t PModifierNetworkDynamicMeshInstance::getUserDataSize(const void* renderContext, std::uint32_t segment) {
    auto* mesh = static_cast<PDynamicGeometry::PModifierNetworkDynamicMesh*>(m_dynamicMesh);
    if (mesh == nullptr) {
        return 0;
    }
    PDynamicGeometry::PModifierSetupContext setup{renderContext, this, getNetworkInstance(segment), 0};
    return mesh->getSegmentSetupSize(segment, &setup);
}

void PModifierNetworkDynamicMeshInstance::writeUserData(const void* renderContext, std::uint32_t segment, void* block) {
    auto* mesh = static_cast<PDynamicGeometry::PModifierNetworkDynamicMesh*>(m_dynamicMesh);
    if (mesh == nullptr) {
        return;
    }
    PDynamicGeometry::PModifierSetupContext setup{renderContext, this, getNetworkInstance(segment), 0};
    mesh->writeSegmentSetup(segment, block, &setup);
}

}  // namespace PRendering
}  // namespace Zizuz
