// Attachable components and the global pose matrices they follow.
#include "engine/scene/attachable_component.h"

#include <cstring>

#include "engine/core/caller.h"
#include "engine/core/class_descriptor.h"
#include "engine/core/class_descriptor_kinds.h"
#include "engine/core/data_member_registration.h"
#include "engine/core/vector_math_reflection.h"
#include "engine/geometry/mesh.h"
#include "engine/rendering/mesh_instance.h"
#include "engine/scene/entity.h"
#include "engine/scene/node.h"
#include "engine/serialization/world_matrix.h"

namespace Zizuz {
namespace PGameplay {

namespace {

// Makes an entity or a node follow another object at a fixed offset. The attach methods resolve
// what to follow and store it as a typed object: a world matrix, a mesh instance with a bone
// index, or a node. update looks at that object's class to get its current world matrix,
// multiplies it by the offset matrix and writes the result to the node to update, or else to the
// entity's world matrix. m_targetObject holds the object the caller named, while m_attachedObject
// holds the one update reads.
PTypedObject noObject() {
    return PTypedObject(nullptr, getPBaseClassDescriptor());
}

bool isEmptyText(const char* text) {
    return text == nullptr || text[0] == '\0';
}

// Accepts derived classes too. The descriptor is checked for null before its ancestry is asked
// for.
bool isObjectOfClass(const PTypedObject& object, PClassDescriptor* descriptor) {
    return object.m_classDescriptor != nullptr && PClassDescriptor::derivesFrom(object.m_classDescriptor, descriptor);
}

}  // namespace

ZIZUZ_DEFINE_CLASS(PAttachableComponent, PClassDescriptorConcrete, PComponent, "PAttachableComponent")
void PAttachableComponent::describeClass(PClassDescriptor* descriptor) {
    ZIZUZ_DATA_MEMBER(PAttachableComponent, m_offsetMatrix, 0);
    ZIZUZ_DATA_MEMBER(PAttachableComponent, m_targetObject, 0);
    ZIZUZ_DATA_MEMBER(PAttachableComponent, m_targetName, 0);
    ZIZUZ_DATA_MEMBER(PAttachableComponent, m_nodeToUpdate, 0);
    ZIZUZ_DATA_MEMBER(PAttachableComponent, m_boneIndex, 0);
    ZIZUZ_DATA_MEMBER(PAttachableComponent, m_attachedObject, 0);
    ZIZUZ_DATA_MEMBER(PAttachableComponent, m_isEnabled, 0);
    ZIZUZ_SCRIPT_METHOD(descriptor, "setIsEnabled", &PAttachableComponent::setIsEnabled);
    ZIZUZ_SCRIPT_METHOD(descriptor, "getIsEnabled", &PAttachableComponent::getIsEnabled);
    ZIZUZ_SCRIPT_METHOD(descriptor, "setOffsetMatrix", &PAttachableComponent::setOffsetMatrix);
    ZIZUZ_SCRIPT_METHOD(descriptor, "getOffsetMatrix", &PAttachableComponent::getOffsetMatrix);
    ZIZUZ_SCRIPT_METHOD(descriptor, "detach", &PAttachableComponent::detach);
    ZIZUZ_SCRIPT_METHOD(descriptor, "update", &PAttachableComponent::update);
    ZIZUZ_SCRIPT_METHOD(descriptor, "getTargetName", &PAttachableComponent::getTargetName);
    ZIZUZ_SCRIPT_METHOD(descriptor, "getTargetObject", &PAttachableComponent::getTargetObject);
    ZIZUZ_SCRIPT_METHOD(descriptor, "attachToBoneInMeshInstance", &PAttachableComponent::attachToBoneInMeshInstance);
    ZIZUZ_SCRIPT_METHOD(descriptor, "attachToNode", &PAttachableComponent::attachToNode);
}

// Both objects start out null, so update does nothing until an attach succeeds.
PAttachableComponent::PAttachableComponent()
    : PComponent(getStaticClassDescriptor()), m_targetObject(noObject()), m_attachedObject(noObject()) {}

PAttachableComponent::~PAttachableComponent() {
    PString::release(m_targetName.m_buffer);
}

// The offset matrix, the node to update and the enabled flag stay as they are, so a later attach
// goes on with them. The followed matrix last written also stays in place.
void PAttachableComponent::detach() {
    m_targetObject = noObject();
    m_attachedObject = noObject();
    PString::release(m_targetName.m_buffer);
    m_boneIndex = -1;
}

const char* PAttachableComponent::getTargetName() const {
    const char* text = m_targetName.c_str();
    return text != nullptr ? text : "";
}

// Follows the instance as a whole when the name is null or empty, otherwise the bone with that
// name. A null instance, a missing matrix or mesh, or an unknown bone returns before anything is
// stored, so the earlier attachment goes on.
PResult PAttachableComponent::attachToBoneInMeshInstance(PRendering::PMeshInstance* instance, const char* name) {
    if (instance == nullptr) {
        return ZE_RESULT_OBJECT_NOT_FOUND;
    }
    PClassDescriptor* instanceClass = PRendering::PMeshInstance::getStaticClassDescriptor();
    if (isEmptyText(name)) {
        if (instance->m_localToWorldMatrix == nullptr) {
            return ZE_RESULT_OBJECT_NOT_FOUND;
        }
        m_targetObject = PTypedObject(instance, instanceClass);
        PString::release(m_targetName.m_buffer);
        m_boneIndex = -1;
        // The matrix object itself is followed, not the instance. If the instance is later given a
        // different matrix object, it has to be attached again to follow that one.
        m_attachedObject = PTypedObject(instance->m_localToWorldMatrix, PWorldMatrix::getStaticClassDescriptor());
        return ZE_RESULT_NO_ERROR;
    }
    const PGeometry::PMesh* mesh = instance->m_mesh;
    if (mesh == nullptr) {
        return ZE_RESULT_OBJECT_NOT_FOUND;
    }
    const std::uint32_t poseCount = mesh->m_defaultPose.count();
    // A bone needs both a pose and a name: with 30 poses and 28 names, only indices 0 to 27 are
    // searched.
    const std::uint32_t namedCount = poseCount < mesh->m_matrixNames.count() ? poseCount : mesh->m_matrixNames.count();
    for (std::uint32_t index = 0; index < namedCount; ++index) {
        const char* boneName = mesh->m_matrixNames[index].c_str();
        // The empty check keeps a null bone name away from strcmp. When two bones share a name,
        // the lower index wins.
        if (isEmptyText(boneName) || std::strcmp(boneName, name) != 0) {
            continue;
        }
        if (PString::assign(m_targetName.m_buffer, name) != ZE_RESULT_NO_ERROR) {
            return ZE_RESULT_OUT_OF_MEMORY;
        }
        m_boneIndex = static_cast<std::int32_t>(index);
        m_targetObject = PTypedObject(instance, instanceClass);
        // Target and followed object are both the instance here; the bone index tells update which
        // matrix to ask it for.
        m_attachedObject = PTypedObject(instance, instanceClass);
        return ZE_RESULT_NO_ERROR;
    }
    return ZE_RESULT_OBJECT_NOT_FOUND;
}

// Follows the node itself when the name is null or empty, otherwise the child node found under
// that name. The target stays the node passed in, so getTargetObject does not give the child. A
// child that is not found leaves the earlier attachment as it was.
PResult PAttachableComponent::attachToNode(PScene::PNode* node, const char* name) {
    if (node == nullptr) {
        return ZE_RESULT_OBJECT_NOT_FOUND;
    }
    PScene::PNode* followed = isEmptyText(name) ? node : node->findChildNodeWithName(name);
    if (followed == nullptr) {
        return ZE_RESULT_OBJECT_NOT_FOUND;
    }
    if (PString::assign(m_targetName.m_buffer, name) != ZE_RESULT_NO_ERROR) {
        return ZE_RESULT_OUT_OF_MEMORY;
    }
    PClassDescriptor* nodeClass = PScene::PNode::getStaticClassDescriptor();
    m_targetObject = PTypedObject(node, nodeClass);
    m_attachedObject = PTypedObject(followed, nodeClass);
    m_boneIndex = -1;
    return ZE_RESULT_NO_ERROR;
}

// Pulls the followed matrix once per call, so the result is only as fresh as the source at that
// moment. While disabled, the destination keeps its last matrix.
void PAttachableComponent::update() {
    if (!m_isEnabled) {
        return;
    }
    PWorldMatrix* entityMatrix = m_entity != nullptr ? m_entity->getWorldMatrix() : nullptr;
    // One destination is enough. Past this check, a null m_nodeToUpdate means that entityMatrix is
    // valid, which the last branch relies on.
    if (entityMatrix == nullptr && m_nodeToUpdate == nullptr) {
        return;
    }
    if (m_attachedObject.m_object == nullptr) {
        return;
    }
    Math::Matrix4 source;
    if (isObjectOfClass(m_attachedObject, PWorldMatrix::getStaticClassDescriptor())) {
        // Unpacking gives axis columns with a zero fourth component.
        source = static_cast<PWorldMatrix*>(m_attachedObject.m_object)->getMatrix().toMatrix4();
    } else if (isObjectOfClass(m_attachedObject, PRendering::PMeshInstance::getStaticClassDescriptor())) {
        // A negative index reads as one past every pose matrix: the identity.
        source = static_cast<PRendering::PMeshInstance*>(m_attachedObject.m_object)
                     ->getSkeletonMatrixWorld(static_cast<std::uint32_t>(m_boneIndex));
    } else if (isObjectOfClass(m_attachedObject, PScene::PNode::getStaticClassDescriptor())) {
        // The node is asked to compute its world matrix into a local, which is then brought to the
        // same form as the other two sources.
        PMatrix4 world;
        static_cast<PScene::PNode*>(m_attachedObject.m_object)->computeWorldMatrix(world);
        source = world.toMatrix4();
    } else {
        // An object of another class leaves the destination untouched.
        return;
    }
    PMatrix4 result;
    // The offset stands on the right, so it is applied in the followed object's own axes. A source
    // at (10, 0, 0) turned 90 degrees about z, with an offset of (1, 0, 0), puts the result at
    // (10, 1, 0). The product ignores both bottom rows and writes (0, 0, 0, 1).
    PScene::multiplyAffine(PMatrix4(source).m_elements, m_offsetMatrix.m_elements, result.m_elements);
    // The node takes precedence: when it is set, the entity's matrix is not written here.
    if (m_nodeToUpdate != nullptr) {
        m_nodeToUpdate->setMatricesForWorldMatrix(result);
    } else {
        entityMatrix->setMatrix(result);
    }
}

}  // namespace PGameplay
}  // namespace Zizuz
