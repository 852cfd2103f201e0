// Dynamic mesh instances and their reflection.
#include "engine/rendering/dynamic_mesh_instance.h"

#include <new>

#include "engine/core/class_descriptor_kinds.h"
#include "engine/core/data_member_registration.h"
#include "engine/geometry/dynamic/builtin_modifiers.h"
#include "engine/geometry/dynamic/modifier_network_dynamic_mesh.h"
#include "engine/geometry/dynamic/modifier_network_instance.h"
#include "engine/rendering/mesh_instance.h"
#include "engine/rendering/render_context.h"

namespace Zizuz {
namespace PRendering {

namespace {

// Supplies the bytes of per-draw data for dynamic meshes in two steps, first the size and then the
// write. The base class answers both with nothing, while the network form turns the draw context
// into a modifier record, finds the segment's network instance and lets the mesh do the work. Both
// steps must see the same context and segment, or the size will not match what is written.
// Reflection builds either class over the default network mesh that this function fetches, which
// may be null.
PDynamicGeometry::PModifierNetworkDynamicMesh* defaultNetworkMesh() {
    return static_cast<PDynamicGeometry::PModifierNetworkDynamicMesh*>(PClassDescriptor::getDefaultInstance(
        PDynamicGeometry::PModifierNetworkDynamicMesh::getStaticClassDescriptor()));
}

// Builds the object in memory the caller provides at objectStart. On false nothing has been
// constructed there, so the caller must not destroy it. Objects made this way share the one
// default mesh.
bool constructOverDefaultNetworkMesh(void* objectStart) {
    PDynamicGeometry::PModifierNetworkDynamicMesh* mesh = defaultNetworkMesh();
    if (mesh == nullptr) {
        return false;
    }
    ::new (objectStart) PDynamicMeshInstance(PDynamicMeshInstance::getStaticClassDescriptor(), mesh);
    return true;
}

bool constructNetworkInstanceOverDefaultMesh(void* objectStart) {
    PDynamicGeometry::PModifierNetworkDynamicMesh* mesh = defaultNetworkMesh();
    if (mesh == nullptr) {
        return false;
    }
    ::new (objectStart) PModifierNetworkDynamicMeshInstance(mesh);
    return true;
}

// The modifiers' view of a draw context: entry 0 of the palette is the
// instance's world matrix, the hierarchy matrices follow it.
PDynamicGeometry::PModifierRenderContext modifierRecordOf(const PRenderContext* context) {
    PDynamicGeometry::PModifierRenderContext record;
    if (context == nullptr) {
        return record;
    }
    record.m_meshSegment = context->m_meshSegment;
    // Entry 0 is skipped: a palette of 5 gives 4 hierarchy matrices from entry 1 on, and a palette
    // of 1 gives a count of 0. The count test keeps an empty palette from yielding a count below
    // zero. The record points into the palette, which must outlive it.
    if (context->m_matrixPalette != nullptr && context->m_matrixPaletteCount > 0) {
        record.m_hierarchyMatrices = reinterpret_cast<const PMatrix4*>(context->m_matrixPalette + 1);
        record.m_hierarchyMatrixCount = context->m_matrixPaletteCount - 1;
    }
    record.m_mesh = context->m_meshInstance != nullptr ? context->m_meshInstance->m_mesh : nullptr;
    return record;
}

}  // namespace

// The constructor needs a mesh, so reflection receives a function that supplies one.
ZIZUZ_DEFINE_CLASS(PDynamicMeshInstance, PClassDescriptorWithoutDefaultConstructor, PTypedBase,
                   "PDynamicMeshInstance", &constructOverDefaultNetworkMesh)
void PDynamicMeshInstance::describeClass(PClassDescriptor* descriptor) {
    // m_dynamicMesh is the one member described here; the pending-use count stays out of
    // reflection.
    ZIZUZ_DATA_MEMBER(PDynamicMeshInstance, m_dynamicMesh, 0);
}

PDynamicMeshInstance::PDynamicMeshInstance(PClassDescriptor* descriptor, PGeometry::PDynamicMesh* mesh)
    : m_dynamicMesh(mesh) {
    // The field is inherited, so it cannot go in the initializer list. A derived class passes its
    // own descriptor, and reflection then sees the derived type.
    m_classDescriptor = descriptor;
}

std::uint32_t PDynamicMeshInstance::getDrawDataSize(const PRenderContext*) {
    return 0;
}

void PDynamicMeshInstance::writeDrawData(void*, const PRenderContext*) {}

std::uint32_t PDynamicMeshInstance::getDrawDataCounterLimit() const {
    return 0;
}

std::uint32_t PDynamicMeshInstance::collectDrawDataCounters(const void*, std::int32_t**, std::uint32_t) {
    return 0;
}

ZIZUZ_DEFINE_CLASS(PModifierNetworkDynamicMeshInstance, PClassDescriptorWithoutDefaultConstructor,
                   PDynamicMeshInstance, "PModifierNetworkDynamicMeshInstance",
                   &constructNetworkInstanceOverDefaultMesh)
void PModifierNetworkDynamicMeshInstance::describeClass(PClassDescriptor* descriptor) {
    ZIZUZ_DATA_MEMBER(PModifierNetworkDynamicMeshInstance, m_modifierNetworkInstances, 0);
}

// The array of network instances starts empty, so getNetworkInstance returns null for every
// segment until it is filled.
PModifierNetworkDynamicMeshInstance::PModifierNetworkDynamicMeshInstance(
    PDynamicGeometry::PModifierNetworkDynamicMesh* mesh)
    : PDynamicMeshInstance(getStaticClassDescriptor(), mesh) {}

std::uint32_t PModifierNetworkDynamicMeshInstance::getDrawDataSize(const PRenderContext* context) {
    const PDynamicGeometry::PModifierRenderContext record = modifierRecordOf(context);
    // A null context falls back to an empty record and segment 0, the same choice writeDrawData
    // makes.
    return getUserDataSize(&record, context != nullptr ? context->m_segmentIndex : 0);
}

void PModifierNetworkDynamicMeshInstance::writeDrawData(void* destination, const PRenderContext* context) {
    const PDynamicGeometry::PModifierRenderContext record = modifierRecordOf(context);
    writeUserData(&record, context != nullptr ? context->m_segmentIndex : 0, destination);
}

std::uint32_t PModifierNetworkDynamicMeshInstance::getUserDataSize(const void* modifierRecord,
                                                                   std::uint32_t segment) {
    // The cast is unchecked. The constructor accepts only a network mesh, and whoever later
    // assigns m_dynamicMesh must keep to that type.
    auto* mesh = static_cast<PDynamicGeometry::PModifierNetworkDynamicMesh*>(m_dynamicMesh);
    if (mesh == nullptr) {
        return 0;
    }
    // The network instance may be null here, when the segment lies past the array or its entry is
    // unset, and is passed on as it is. writeUserData builds an identical setup; a change to one
    // belongs in the other too.
    PDynamicGeometry::PModifierSetupContext setup{modifierRecord, this, getNetworkInstance(segment), 0};
    return mesh->getSegmentSetupSize(segment, &setup);
}

void PModifierNetworkDynamicMeshInstance::writeUserData(const void* modifierRecord, std::uint32_t segment,
                                                        void* destination) {
    auto* mesh = static_cast<PDynamicGeometry::PModifierNetworkDynamicMesh*>(m_dynamicMesh);
    // destination must have room for the bytes getUserDataSize returned for the same record and
    // segment; a null one skips the write.
    if (mesh == nullptr || destination == nullptr) {
        return;
    }
    PDynamicGeometry::PModifierSetupContext setup{modifierRecord, this, getNetworkInstance(segment), 0};
    mesh->writeSegmentSetup(segment, destination, &setup);
}

}  // namespace PRendering
}  // namespace Zizuz
