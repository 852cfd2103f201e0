// The dynamic-geometry module.
#include "engine/geometry/dynamic/utility_dynamic_geometry.h"

#include "engine/core/object_model.h"
#include "engine/core/type.h"
#include "engine/geometry/dynamic/builtin_modifiers.h"
#include "engine/geometry/dynamic/modifier_network_dynamic_mesh.h"
#include "engine/geometry/dynamic/modifier_network_instance.h"
#include "engine/rendering/dynamic_mesh_instance.h"
#include "engine/rendering/mesh_instance.h"

namespace Zizuz {
namespace PDynamicGeometry {

// Brings the dynamic-geometry module up and down around one shared table of built-in modifiers.
// Start-up first puts the modifier descriptor into the type tree, then initializes the listed
// classes in one batch, and registers the modifiers last. Shutdown walks the same table to
// unregister them and leaves the class descriptors as they are. A class added to the list must
// come after its parent when its layout depends on it.
PResult PUtilityDynamicGeometry::initialize() {
    PType::insertIntoTypeTree(getModifierDescriptor());
    PClassDescriptor* classes[] = {
        PMorphModifierWeightsUserDataObject::getStaticClassDescriptor(),
        PRenderStreamInput::getStaticClassDescriptor(),
        PModifierNetworkBuffer::getStaticClassDescriptor(),
        PModifierAndInputs::getStaticClassDescriptor(),
        PModifierNetworkInfoPacket_ModifierCode::getStaticClassDescriptor(),
        PModifierNetworkInfoPacket_ModifierInstance::getStaticClassDescriptor(),
        PModifierNetworkInfoPacket_Buffer::getStaticClassDescriptor(),
        PModifierNetworkInfoPacket::getStaticClassDescriptor(),
        PModifierNetwork::getStaticClassDescriptor(),
        PRenderStream::getStaticClassDescriptor(),
        PModifierNetworkInstanceInput::getStaticClassDescriptor(),
        PModifierNetworkInstancePacketInput::getStaticClassDescriptor(),
        PModifierUserData::getStaticClassDescriptor(),
        PModifierNetworkInstance::getStaticClassDescriptor(),
        PModifierNetworkDynamicMeshSegment::getStaticClassDescriptor(),
        PModifierNetworkDynamicMesh::getStaticClassDescriptor(),
        // The mesh instances' base first: a derived layout needs its parent's.
        PRendering::PMeshInstance::getStaticClassDescriptor(),
        PRendering::PDynamicMeshInstance::getStaticClassDescriptor(),
        PRendering::PModifierNetworkDynamicMeshInstance::getStaticClassDescriptor(),
    };
    initializeClasses(classes);
    PModifier* const* modifiers = getBuiltInModifiers();
    for (std::uint32_t index = 0; index < kBuiltInModifierCount; ++index) {
        // The first failure ends start-up without undoing anything: if the third modifier fails,
        // the first two stay registered and the later ones are not tried.
        if (PResult result = registerModifier(modifiers[index]); result != ZE_RESULT_NO_ERROR) {
            return result;
        }
    }
    return ZE_RESULT_NO_ERROR;
}

// Goes through the whole table regardless of how far initialize got, and reports success in every
// case.
PResult PUtilityDynamicGeometry::terminate() {
    PModifier* const* modifiers = getBuiltInModifiers();
    for (std::uint32_t index = 0; index < kBuiltInModifierCount; ++index) {
        unregisterModifier(modifiers[index]);
    }
    return ZE_RESULT_NO_ERROR;
}

// The module is built on the first call, and C++ guarantees that this happens once even when
// threads race to it.
PUtilityDynamicGeometry& getUtilityDynamicGeometry() {
    static PUtilityDynamicGeometry module;
    return module;
}

}  // namespace PDynamicGeometry
}  // namespace Zizuz
