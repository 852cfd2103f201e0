// Mesh instances: binding a mesh, global pose matrices, game material ids,
// the script methods, the level-of-detail readers and the reflection of the
// instance classes.
#include "engine/rendering/mesh_instance.h"

#include <cstring>
#include <new>

#include "engine/core/caller.h"
#include "engine/core/class_data_member.h"
#include "engine/core/class_descriptor.h"
#include "engine/core/data_member_registration.h"
#include "engine/core/log.h"
#include "engine/core/typed_object.h"
#include "engine/core/vector_math_reflection.h"
#include "engine/d3d11/structured_buffer_d3d11.h"
#include "engine/geometry/mesh.h"
#include "engine/geometry/render_data_type.h"
#include "engine/rendering/dynamic_mesh_instance.h"
#include "engine/rendering/effect.h"
#include "engine/rendering/parameter_buffer.h"
#include "engine/serialization/world_matrix.h"

namespace Zizuz {
namespace PRendering {
namespace {

// Keeps a mesh instance's arrays in step with its mesh and turns its pose into world matrices.
// setMesh sizes the arrays from the mesh, copies the default pose and fills the previous matrices
// through walkGlobalMatrices, the same walk that computeGlobalMatrices and computePoseMatrices
// use. getSkeletonMatrixWorld instead climbs from one matrix to its root, which is how attach
// points follow a joint. The level-of-detail layer reaches in through two file-wide pointers, its
// readers and the reflected level member. The descriptions at the end register the classes, and
// two construction hooks serve those that need other objects to exist first.
const PMeshInstanceLODReaders* g_lodReaders = nullptr;
// One flag serves all meshes, so after the first bad parent is logged, later ones are corrected
// silently.
bool g_badParentLogged = false;

// Null until PMeshInstance::describeClass has run; setMeshInstanceLODLevelClass changes the
// member's type through it.
PClassDataMember* g_lodLevelMember = nullptr;

// Used by the destructor as well as by releasePoseArrays. Because the array ends up empty, an
// instance whose arrays were released earlier has nothing left to release a second time when it is
// destroyed.
void freePaletteBuffers(PArray<PStructuredBuffer*>& buffers) {
    for (PStructuredBuffer*& buffer : buffers) {
        releasePaletteBuffer(buffer);
        buffer = nullptr;
    }
    buffers.reset();
}

// The global matrices of the pose, each written through store(index, m)
// and read back through load(index) for its children.
template <class Store, class Load>
void walkGlobalMatrices(const PMeshInstance& instance, const Math::Matrix4& world, Store store, Load load) {
    // Slot 0 holds the placement, so pose matrix i lands in slot i + 1. With an empty pose this is
    // the only write, and the target still needs that one slot.
    store(0, world);
    const std::uint32_t count = instance.m_currentPose.count();
    const PArray<std::int32_t>* parents = instance.m_mesh != nullptr ? &instance.m_mesh->m_matrixParents : nullptr;
    for (std::uint32_t index = 0; index < count; ++index) {
        // Without a mesh, or where the parent table is shorter than the pose, a matrix counts as a
        // root.
        std::int32_t parent = parents != nullptr && index < parents->count() ? (*parents)[index] : -1;
        if (parent >= static_cast<std::int32_t>(index) || parent < -1) {
            // Parents come before their children; one that does not would be
            // read before it is computed.
            if (!g_badParentLogged) {
                g_badParentLogged = true;
                logPrintf(1, "Mesh matrix %u names parent %d, which does not come before it; it is placed at the root\n",
                          index, parent);
            }
            parent = -1;
        }
        // The + 1 skips the placement in slot 0. With parents -1, 0, 0 the slots become W, W * P0,
        // W * P0 * P1 and W * P0 * P2: matrices 1 and 2 both load slot 1, which index 0 has
        // already filled.
        const Math::Matrix4 parentMatrix = parent < 0 ? world : load(static_cast<std::uint32_t>(parent) + 1);
        store(index + 1, parentMatrix * instance.m_currentPose[index].toMatrix4());
    }
}

// Builds the instance in place at objectStart, bound to reflection's default mesh. On false
// nothing has been constructed there, so the memory must not be used as an instance.
bool constructInstanceOverDefaultMesh(void* objectStart) {
    auto* mesh = static_cast<PMesh*>(PClassDescriptor::getDefaultInstance(PMesh::getStaticClassDescriptor()));
    if (mesh == nullptr) {
        return false;
    }
    ::new (objectStart) PMeshInstance(mesh);
    return true;
}

// The constructor takes both pointers, so both defaults are fetched before anything is built. If
// either is missing the result is false and objectStart stays untouched.
bool constructAttachPointOverDefaults(void* objectStart) {
    auto* matrix = static_cast<PWorldMatrix*>(
        PClassDescriptor::getDefaultInstance(PWorldMatrix::getStaticClassDescriptor()));
    auto* instance = static_cast<PMeshInstance*>(
        PClassDescriptor::getDefaultInstance(PMeshInstance::getStaticClassDescriptor()));
    if (matrix == nullptr || instance == nullptr) {
        return false;
    }
    ::new (objectStart) PMeshInstanceAttachPoint(matrix, instance);
    return true;
}

// The dynamic mesh instance names its own class for reflection.
PType* typeOfDynamicMeshInstance(PMeshInstance* holder, void*) {
    // The type is read from the object itself, not from the pointer's declared class, so a derived
    // instance reports its own class. Null means there is no holder or no dynamic instance to ask.
    PDynamicMeshInstance* instance = holder != nullptr ? holder->m_dynamicMeshInstance : nullptr;
    return instance != nullptr ? instance->m_classDescriptor : nullptr;
}

}  // namespace

void PMeshInstanceBounds::attachTo(PMeshInstance& instance) {
    m_worldMatrix = instance.m_localToWorldMatrix;
    m_meshInstance = &instance;
    // Three cases: a box is copied from other bounds, cleared when the instance had none, and left
    // as it is when these bounds are already attached. The last case must not reach memcpy, whose
    // source and destination may not overlap.
    if (instance.m_bounds != nullptr && instance.m_bounds != this) {
        std::memcpy(m_min, instance.m_bounds->m_min, sizeof(m_min));
        std::memcpy(m_size, instance.m_bounds->m_size, sizeof(m_size));
    } else if (instance.m_bounds == nullptr) {
        std::memset(m_min, 0, sizeof(m_min));
        std::memset(m_size, 0, sizeof(m_size));
    }
    instance.m_bounds = this;
}

PMeshInstance::PMeshInstance(PMesh* mesh) : m_mesh(mesh) {
    // The material set is bound before setMesh, whose result is not passed on: if an allocation
    // fails there, the instance still names its mesh and the mesh's materials.
    if (mesh != nullptr) {
        m_materialSet = &mesh->m_defaultMaterials;
        setMesh(mesh);
    }
}

PMeshInstance::~PMeshInstance() {
    freePaletteBuffers(m_skinPaletteBuffers);
    freePaletteBuffers(m_prevSkinPaletteBuffers);
}

// m_mesh stays bound while the pose count drops to 0. Until setMesh rebuilds the arrays,
// getPoseTransform and getSkeletonMatrixWorld answer the identity, and the matrix walks write just
// slot 0.
void PMeshInstance::releasePoseArrays() {
    m_prevGlobalMatrixStack.reset();
    m_currentPose.reset();
    m_poseMatrixValues.reset();
    m_segmentContext.reset();
    // Nothing else holds the palette buffers: emptying the arrays alone
    // would lose them.
    freePaletteBuffers(m_skinPaletteBuffers);
    freePaletteBuffers(m_prevSkinPaletteBuffers);
}

PResult PMeshInstance::setMesh(PMesh* mesh) {
    if (mesh == nullptr) {
        return ZE_RESULT_NULL_POINTER_ARGUMENT;
    }
    const std::uint32_t segments = mesh->m_meshSegments.count();
    if (m_segmentContext.count() != segments) {
        // The new contexts are built aside, so a failed allocation leaves the present ones in
        // place.
        PArray<PMeshInstanceSegmentContext, 8> fresh;
        if (fresh.resize(segments) != ZE_RESULT_NO_ERROR) {
            return ZE_RESULT_OUT_OF_MEMORY;
        }
        m_segmentContext.adopt(fresh.m_els, fresh.m_count);
        // The elements now belong to m_segmentContext; clearing fresh keeps its destructor from
        // freeing them on leaving this block.
        fresh.m_els = nullptr;
        fresh.m_count = 0;
    }
    const std::uint32_t poseCount = mesh->m_defaultPose.count();
    // Ownership counts as well as size: after sharePoseWith the array is a view of the source's
    // pose, and writing the default pose through it would overwrite the other instance's matrices.
    if (m_currentPose.count() != poseCount || !m_currentPose.isOwned()) {
        if (m_currentPose.resize(poseCount) != ZE_RESULT_NO_ERROR) {
            return ZE_RESULT_OUT_OF_MEMORY;
        }
    }
    // Runs even when the array was kept, so binding a mesh, including the same one again, discards
    // the current pose.
    for (std::uint32_t index = 0; index < poseCount; ++index) {
        m_currentPose[index] = mesh->m_defaultPose[index];
    }
    if (m_poseMatrixValues.count() != poseCount || !m_poseMatrixValues.isOwned()) {
        if (m_poseMatrixValues.resize(poseCount) != ZE_RESULT_NO_ERROR) {
            return ZE_RESULT_OUT_OF_MEMORY;
        }
        for (float& value : m_poseMatrixValues) {
            value = 0.0f;
        }
    }
    const std::uint32_t materials = mesh->m_defaultMaterials.getMaterialCount();
    if (m_gameMaterialIDs.count() != materials) {
        if (m_gameMaterialIDs.resize(materials) != ZE_RESULT_NO_ERROR) {
            return ZE_RESULT_OUT_OF_MEMORY;
        }
        for (std::uint32_t index = 0; index < materials; ++index) {
            std::uint32_t id = 0;
            // A material without a readable id gets 0, which cannot be told apart from a material
            // whose id is 0.
            m_gameMaterialIDs[index] = readGameMaterialID(mesh->m_defaultMaterials.getMaterial(index), &id) ? id : 0;
        }
    }
    // The previous matrices start as the default pose at the present placement, equal to what
    // computeGlobalMatrices would now give. The extra element is the placement in slot 0: a pose
    // of 3 matrices needs 4. A mesh without a pose skips this and leaves the stack as it was.
    if (poseCount != 0) {
        if (m_prevGlobalMatrixStack.count() != poseCount + 1 || !m_prevGlobalMatrixStack.isOwned()) {
            if (m_prevGlobalMatrixStack.resize(poseCount + 1) != ZE_RESULT_NO_ERROR) {
                return ZE_RESULT_OUT_OF_MEMORY;
            }
        }
        // The pose walk reads the mesh's parents, so the mesh is bound for it.
        PMesh* previous = m_mesh;
        m_mesh = mesh;
        PArray<PMatrix4, 4>& stack = m_prevGlobalMatrixStack;
        walkGlobalMatrices(
            *this, getWorldMatrix(), [&stack](std::uint32_t index, const Math::Matrix4& m) { stack[index] = PMatrix4(m); },
            [&stack](std::uint32_t index) { return stack[index].toMatrix4(); });
        m_mesh = previous;
    }
    // Assigned only here, past the last allocation that can fail, so an early return never leaves
    // the instance naming a mesh its arrays were not completed for.
    m_mesh = mesh;
    m_materialSet = &mesh->m_defaultMaterials;
    return ZE_RESULT_NO_ERROR;
}

// Only x matters: 0.5 shows the instance, while 0, a negative value or NaN hides it. Hiding clears
// the link from the bounds back to the instance but keeps m_bounds, so a later positive value can
// restore it.
void PMeshInstance::setVisibilityFromAnimation(const Math::Vector4* value) {
    if (value == nullptr || m_bounds == nullptr) {
        return;
    }
    m_bounds->m_meshInstance = value->getX() > 0.0f ? this : nullptr;
}

PMatrix4 PMeshInstance::getPoseTransform(std::uint32_t index) const {
    return index < m_currentPose.count() ? m_currentPose[index] : PMatrix4::identity();
}

// After sharePoseWith the pose is a view, so the write lands in the source's array and changes the
// pose of both instances.
void PMeshInstance::setPoseTransform(std::uint32_t index, const PMatrix4& matrix) {
    if (index < m_currentPose.count()) {
        m_currentPose[index] = matrix;
    }
}

Math::Matrix4 PMeshInstance::getWorldMatrix() const {
    if (m_localToWorldMatrix == nullptr || (m_flags & kFlagIgnoreWorldMatrix) != 0) {
        return Math::Matrix4::identity();
    }
    return m_localToWorldMatrix->getMatrix().toMatrix4();
}

// The palette is working space as well as output: children read their parent's slot back from it,
// so it must be readable memory.
void PMeshInstance::computeGlobalMatrices(Math::Matrix4* palette) const {
    walkGlobalMatrices(
        *this, getWorldMatrix(), [palette](std::uint32_t index, const Math::Matrix4& m) { palette[index] = m; },
        [palette](std::uint32_t index) { return palette[index]; });
}

void PMeshInstance::computePoseMatrices(Math::Matrix4* palette) const {
    walkGlobalMatrices(
        *this, Math::Matrix4::identity(), [palette](std::uint32_t index, const Math::Matrix4& m) { palette[index] = m; },
        [palette](std::uint32_t index) { return palette[index]; });
}

Math::Matrix4 PMeshInstance::getSkeletonMatrixWorld(std::uint32_t index) const {
    // The current pose is checked apart from the mesh's default pose because the two counts can
    // differ, for instance after releasePoseArrays has emptied the current one.
    if (m_mesh == nullptr || index >= m_mesh->m_defaultPose.count() || index >= m_currentPose.count()) {
        return Math::Matrix4::identity();
    }
    Math::Matrix4 global = m_currentPose[index].toMatrix4();
    std::uint32_t child = index;
    while (child < m_mesh->m_matrixParents.count()) {
        const std::int32_t parent = m_mesh->m_matrixParents[child];
        if (parent < 0 || static_cast<std::uint32_t>(parent) >= child) {
            break;
        }
        // Parents multiply from the left while climbing. With parents -1, 0, 1 and index 2, global
        // goes from P2 to P1 * P2 to P0 * P1 * P2. The parent needs no check against the pose
        // count, since it is below child, which is already in range.
        global = m_currentPose[static_cast<std::uint32_t>(parent)].toMatrix4() * global;
        child = static_cast<std::uint32_t>(parent);
    }
    return getWorldMatrix() * global;
}

bool PMeshInstance::passesPartition(std::uint32_t attributes) const {
    const bool translucentPass = (attributes & kPassAttributeTranslucent) != 0;
    const bool translucentInstance = (m_exFlags & kExFlagTranslucent) != 0;
    // The two sides must agree, so a translucent instance is drawn in translucent passes only and
    // an opaque one in the others. For m_exFlags 0x1, attributes 0x81 pass and 0x01 fail.
    return translucentPass == translucentInstance;
}

bool readGameMaterialID(const PMaterial* material, std::uint32_t* id) {
    if (material == nullptr || material->m_effectVariant == nullptr || material->m_parameterBuffer == nullptr) {
        return false;
    }
    const PShaderParameterDefinition* definition = material->m_effectVariant->findParameter("GameMaterialID");
    if (definition == nullptr || definition->m_dataType != 0) {
        return false;
    }
    std::uint32_t offset = definition->m_bufferLoc.m_offset;
    // The offset comes from the variant's definition while the bytes belong to the material's
    // buffer, so the slot is checked against that buffer before it is read.
    if (!material->m_parameterBuffer->isSlotValid(offset, sizeof(float))) {
        return false;
    }
    // Copied as bytes, so the offset need not be aligned for a float. The range test below
    // precedes the cast because converting an out-of-range float is undefined; NaN fails it and
    // reads as 0. 7.9 gives 7, and -1.5 gives -1, stored as 0xFFFFFFFF.
    float value = 0.0f;
    std::memcpy(&value, material->m_parameterBuffer->bytes() + offset, sizeof(value));
    // Truncation towards zero; values no 32-bit id can hold read as 0.
    *id = value > -2147483648.0f && value < 2147483648.0f
              ? static_cast<std::uint32_t>(static_cast<std::int32_t>(value))
              : 0u;
    return true;
}

// Only the pointer is kept, so the struct must stay alive until other readers or null replace it.
void setMeshInstanceLODReaders(const PMeshInstanceLODReaders* readers) {
    g_lodReaders = readers;
}

const PMeshInstanceLODReaders* getMeshInstanceLODReaders() {
    return g_lodReaders;
}

void setMeshInstanceLODLevelClass(PClassDescriptor* levelClass) {
    // Asked for first so that the class gets described and g_lodLevelMember is set; otherwise a
    // call made before the class's first use would change nothing. A null levelClass puts the
    // engine-object type back.
    PMeshInstance::getStaticClassDescriptor();
    if (g_lodLevelMember != nullptr) {
        g_lodLevelMember->m_type = levelClass != nullptr ? static_cast<PType*>(levelClass) : getPBaseClassDescriptor();
    }
}

ZIZUZ_DEFINE_CLASS(PMeshInstanceBounds, PClassDescriptorConcrete, PBase, "PMeshInstanceBounds")
void PMeshInstanceBounds::describeClass(PClassDescriptor* descriptor) {
    ZIZUZ_DATA_MEMBER(PMeshInstanceBounds, m_meshInstance, 0);
    ZIZUZ_DATA_MEMBER(PMeshInstanceBounds, m_worldMatrix, 0);
    ZIZUZ_DATA_MEMBER(PMeshInstanceBounds, m_min, 0);
    ZIZUZ_DATA_MEMBER(PMeshInstanceBounds, m_size, 0);
}

PResult PMeshInstanceAttachPoint::update() {
    // Reads the source's pose and placement as they are now, so both must be up to date before
    // this step. An index beyond the pose does not skip the write: the destination then takes the
    // identity.
    if (m_destination != nullptr && m_source != nullptr) {
        m_destination->setMatrix(m_source->getSkeletonMatrixWorld(m_sourceMatrixIndex));
    }
    return ZE_RESULT_NO_ERROR;
}

// The class has no default constructor, so the descriptor is given the hook that builds an attach
// point over the default matrix and instance.
ZIZUZ_DEFINE_CLASS(PMeshInstanceAttachPoint, PClassDescriptorWithoutDefaultConstructor, PBase,
                   "PMeshInstanceAttachPoint", &constructAttachPointOverDefaults)
void PMeshInstanceAttachPoint::describeClass(PClassDescriptor* descriptor) {
    ZIZUZ_DATA_MEMBER(PMeshInstanceAttachPoint, m_destination, 0);
    ZIZUZ_DATA_MEMBER(PMeshInstanceAttachPoint, m_source, 0);
    ZIZUZ_DATA_MEMBER(PMeshInstanceAttachPoint, m_sourceMatrixIndex, 0);
}

ZIZUZ_DEFINE_CLASS(PMeshInstanceSegmentStreamBinding, PClassDescriptorConcrete, PBase,
                   "PMeshInstanceSegmentStreamBinding")
void PMeshInstanceSegmentStreamBinding::describeClass(PClassDescriptor* descriptor) {
    ZIZUZ_DATA_MEMBER(PMeshInstanceSegmentStreamBinding, m_renderDataType, 0);
    ZIZUZ_DATA_MEMBER(PMeshInstanceSegmentStreamBinding, m_name, 0);
    ZIZUZ_DATA_MEMBER(PMeshInstanceSegmentStreamBinding, m_nameHash, 0);
    ZIZUZ_DATA_MEMBER(PMeshInstanceSegmentStreamBinding, m_index, 0);
    ZIZUZ_DATA_MEMBER(PMeshInstanceSegmentStreamBinding, m_inputSet, 0);
}

ZIZUZ_DEFINE_CLASS(PMeshInstanceSegmentContext, PClassDescriptorConcrete, PMeshSegmentContext,
                   "PMeshInstanceSegmentContext")
void PMeshInstanceSegmentContext::describeClass(PClassDescriptor* descriptor) {
    // The cached pass index, its switch generation and its effect variant are not registered: they
    // are results of drawing, and a new context starts with index -1.
    ZIZUZ_DATA_MEMBER(PMeshInstanceSegmentContext, m_streamBindings, 0);
}

// The level link names a class of the level-of-detail layer above this
// library: it is registered as an engine-object pointer, and that layer
// names its level class when it starts (setMeshInstanceLODLevelClass).
ZIZUZ_DEFINE_CLASS(PMeshInstance, PClassDescriptorWithoutDefaultConstructor, PBase, "PMeshInstance",
                   &constructInstanceOverDefaultMesh)
void PMeshInstance::describeClass(PClassDescriptor* descriptor) {
    ZIZUZ_DATA_MEMBER(PMeshInstance, m_mesh, 0);
    ZIZUZ_DATA_MEMBER(PMeshInstance, m_localToWorldMatrix, 0);
    ZIZUZ_DATA_MEMBER(PMeshInstance, m_currentPose, 0);
    ZIZUZ_DATA_MEMBER(PMeshInstance, m_materialSet, 0);
    ZIZUZ_DATA_MEMBER(PMeshInstance, m_instanceSegment, 0);
    ZIZUZ_DATA_MEMBER(PMeshInstance, m_dynamicMeshInstance, 0);
    // Must follow the registration above, which defines the s_m_dynamicMeshInstance it attaches
    // to. It lets reflection ask the object for its actual class.
    static PClassDataMemberDynamicType<PMeshInstance> dynamicMeshType(&s_m_dynamicMeshInstance,
                                                                      &typeOfDynamicMeshInstance, 0);
    ZIZUZ_DATA_MEMBER(PMeshInstance, m_bounds, 0);
    static PClassDataMember s_m_lodLevel(descriptor, getPBaseClassDescriptor(), "m_lodLevel",
                                         ZIZUZ_OFFSET_OF(PMeshInstance, m_lodLevel), PClassMember::kFlagPointer);
    // The member is a function-local static, so this pointer stays valid after describeClass
    // returns.
    g_lodLevelMember = &s_m_lodLevel;
    ZIZUZ_DATA_MEMBER(PMeshInstance, m_segmentContext, 0);
    ZIZUZ_DATA_MEMBER(PMeshInstance, m_flags, 0);
    ZIZUZ_DATA_MEMBER(PMeshInstance, m_prevWorldMatrix, 0);
    ZIZUZ_DATA_MEMBER(PMeshInstance, m_prevGlobalMatrixStack, 0);
    ZIZUZ_DATA_MEMBER(PMeshInstance, m_renderPassAttr, 0);
    ZIZUZ_DATA_MEMBER(PMeshInstance, m_exFlags, 0);
    ZIZUZ_DATA_MEMBER(PMeshInstance, m_edgeParameters, 0);
    ZIZUZ_DATA_MEMBER(PMeshInstance, m_nodeMaterialDiffuseForShader, 0);
    ZIZUZ_DATA_MEMBER(PMeshInstance, m_nodeMaterialEmissionForShader, 0);
    ZIZUZ_DATA_MEMBER(PMeshInstance, m_nodeMaterialDiffuse, 0);
    ZIZUZ_DATA_MEMBER(PMeshInstance, m_nodeMaterialEmission, 0);
    ZIZUZ_DATA_MEMBER(PMeshInstance, m_gameMaterialIDs, 0);
    ZIZUZ_DATA_MEMBER(PMeshInstance, m_skipGameMaterialIDs, 0);
    ZIZUZ_DATA_MEMBER(PMeshInstance, m_shadeRatio, 0);
    ZIZUZ_DATA_MEMBER(PMeshInstance, m_drawOrder, 0);
    ZIZUZ_DATA_MEMBER(PMeshInstance, m_pointLightParams, 0);
    ZIZUZ_DATA_MEMBER(PMeshInstance, m_pointLightColor, 0);
    // The quoted texts are the names the methods are registered under, separate from the C++
    // names, so renaming a method here need not change its script name.
    ZIZUZ_SCRIPT_METHOD(descriptor, "setVisibilityFromAnimation", &PMeshInstance::setVisibilityFromAnimation);
    ZIZUZ_SCRIPT_METHOD(descriptor, "getLocalToWorldMatrix", &PMeshInstance::getLocalToWorldMatrix);
    ZIZUZ_SCRIPT_METHOD(descriptor, "getBounds", &PMeshInstance::getBounds);
    ZIZUZ_SCRIPT_METHOD(descriptor, "setBounds", &PMeshInstance::setBounds);
    ZIZUZ_SCRIPT_METHOD(descriptor, "getMesh", &PMeshInstance::getMesh);
    ZIZUZ_SCRIPT_METHOD(descriptor, "getMaterialSet", &PMeshInstance::getMaterialSet);
    ZIZUZ_SCRIPT_METHOD(descriptor, "getPoseTransform", &PMeshInstance::getPoseTransform);
    ZIZUZ_SCRIPT_METHOD(descriptor, "setPoseTransform", &PMeshInstance::setPoseTransform);
}

}  // namespace PRendering
}  // namespace Zizuz
