// Meshes, material sets and joint bounds, with their reflection.
#include "engine/geometry/mesh.h"

#include <cstring>

#include "engine/core/caller.h"
#include "engine/core/data_member_registration.h"
#include "engine/core/vector_math_reflection.h"
#include "engine/rendering/effect.h"
#include "engine/rendering/parameter_buffer.h"

namespace Zizuz {
namespace PGeometry {

// Describes joint bounds, material sets and meshes to the class system and implements the lookups
// and the teardown behind them. A mesh keeps its joints in parallel arrays, so the index that
// findMatrix gets from the name array also selects the joint's default pose and parent. Scripts
// reach findMatrix and the material set's three accessors by the names given here.
ZIZUZ_DEFINE_CLASS(PSkeletonJointBounds, PClassDescriptorConcrete, Zizuz::PBase, "PSkeletonJointBounds")
void PSkeletonJointBounds::describeClass(PClassDescriptor* descriptor) {
    ZIZUZ_DATA_MEMBER(PSkeletonJointBounds, m_min, 0);
    ZIZUZ_DATA_MEMBER(PSkeletonJointBounds, m_size, 0);
    ZIZUZ_DATA_MEMBER(PSkeletonJointBounds, m_hierarchyMatrixIndex, 0);
    // Listed although it only pads: with it the four members account for 12 + 4 + 12 + 4 = 32
    // bytes.
    ZIZUZ_DATA_MEMBER(PSkeletonJointBounds, m_pad, 0);
}

ZIZUZ_DEFINE_CLASS(PMaterialSet, PClassDescriptorConcrete, Zizuz::PBase, "PMaterialSet")
void PMaterialSet::describeClass(PClassDescriptor* descriptor) {
    ZIZUZ_DATA_MEMBER(PMaterialSet, m_materials, 0);
    ZIZUZ_SCRIPT_METHOD(descriptor, "getMaterialCount", &PMaterialSet::getMaterialCount);
    ZIZUZ_SCRIPT_METHOD(descriptor, "getMaterial", &PMaterialSet::getMaterial);
    ZIZUZ_SCRIPT_METHOD(descriptor, "setMaterial", &PMaterialSet::setMaterial);
}

ZIZUZ_DEFINE_CLASS(PMesh, PClassDescriptorConcrete, Zizuz::PBase, "PMesh")
void PMesh::describeClass(PClassDescriptor* descriptor) {
    ZIZUZ_DATA_MEMBER(PMesh, m_meshSegments, 0);
    ZIZUZ_DATA_MEMBER(PMesh, m_skeletonMatrices, 0);
    ZIZUZ_DATA_MEMBER(PMesh, m_skeletonBounds, 0);
    ZIZUZ_DATA_MEMBER(PMesh, m_defaultPose, 0);
    ZIZUZ_DATA_MEMBER(PMesh, m_matrixNames, 0);
    ZIZUZ_DATA_MEMBER(PMesh, m_matrixParents, 0);
    ZIZUZ_DATA_MEMBER(PMesh, m_defaultMaterials, 0);
    ZIZUZ_SCRIPT_METHOD(descriptor, "findMatrix", &PMesh::findMatrix);
}

PRendering::PMaterial* PMaterialSet::getMaterial(std::uint32_t index) {
    return index < m_materials.count() ? m_materials[index] : nullptr;
}

PResult PMaterialSet::setMaterial(std::uint32_t index, PRendering::PMaterial* material) {
    if (index >= m_materials.count()) {
        return ZE_RESULT_ARGUMENT_OUT_OF_RANGE;
    }
    // Only the pointer changes: the material that was there is not destroyed, and null is accepted
    // as a new value.
    m_materials[index] = material;
    return ZE_RESULT_NO_ERROR;
}

// Also the body of the destructor, so an owned array added to the mesh belongs here too.
// Afterwards getJointCount gives 0 and findMatrix gives -1 for every name.
void PMesh::clear() {
    m_defaultMaterials.m_materials.reset();
    m_matrixParents.reset();
    m_matrixNames.reset();
    m_defaultPose.reset();
    m_skeletonBounds.reset();
    m_skeletonMatrices.reset();
    m_meshSegments.reset();
}

std::int32_t PMesh::findMatrix(const char* name) const {
    if (name == nullptr) {
        return -1;
    }
    for (std::uint32_t index = 0; index < m_matrixNames.count(); ++index) {
        const char* entry = m_matrixNames[index].c_str();
        // An entry without text is passed over, since strcmp must not get a null pointer. The
        // match is case-sensitive and the first one wins: with the names "root", "hip", "hip", a
        // search for "hip" returns 1.
        if (entry != nullptr && std::strcmp(entry, name) == 0) {
            return static_cast<std::int32_t>(index);
        }
    }
    return -1;
}

}  // namespace PGeometry
}  // namespace Zizuz
