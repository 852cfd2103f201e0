// Node-info flags, locator nodes, IK chains and spring joints of the model.
#include <cstring>

#include "engine/core/log.h"
#include "engine/physics/physics_rigid_body.h"
#include "engine/scene/node.h"
#include "framework/animation/dae_objects.h"
#include "framework/animation/ik_joint.h"
#include "framework/animation/spring_joint.h"
#include "game/objects/object_base.h"

using Zizuz::PScene::PNode;

// Looks up and changes the per-node records of an object, and the parts of its model that hang on
// nodes. findNodeInfo is the shared lookup: setNodeFlag and resetNodeFlag go through it and then,
// for the disable-hit bit, switch the node's physics body too, so record and body change together.
// The calls on locators, IK joints and spring joints go to m_model, and do nothing or return null
// while it is null. Head-linked nodes sit in a fixed table on the object, which addHeadLinkedNode
// fills and resetHeadLinkedNodes walks.
CollisionOwner* ObjectBase::findNodeInfo(const char* nodeName) const {
    if (nodeName == nullptr) {
        return nullptr;
    }
    for (CollisionOwner* record : m_nodeInfos) {
        // Records whose node is null have no name to compare and are passed over. The first match
        // wins when two records carry the same name.
        if (record->m_node != nullptr && FDaeObjects::sameText(record->m_node->getName().c_str(), nodeName)) {
            return record;
        }
    }
    return nullptr;
}

void ObjectBase::setNodeBodyEnabled(const char* nodeName, bool enabled) {
    if (m_model == nullptr) {
        return;
    }
    Zizuz::PPhysics::PPhysicsRigidBody* body = m_model->findPhysicsBodyByNodeName(nodeName);
    if (body != nullptr) {
        body->setEnabled(enabled, body->m_enabled);
    }
}

void ObjectBase::setNodeFlag(const char* nodeName, std::uint8_t flags) {
    CollisionOwner* record = findNodeInfo(nodeName);
    if (record == nullptr) {
        const char* name = getName();
        Zizuz::logPrintf(1, "setNodeFlag:  [%s]%s:%s  node is not found.  check inf file.\n ", m_modelName,
                         name != nullptr ? name : "", nodeName != nullptr ? nodeName : "");
        return;
    }
    record->m_flags |= flags;
    // The bit in the record does not reach the physics body by itself, so the body is switched off
    // here; resetNodeFlag switches it on again for the same bit.
    if ((flags & CollisionOwner::kFlagDisableHit) != 0) {
        setNodeBodyEnabled(nodeName, false);
    }
}

void ObjectBase::resetNodeFlag(const char* nodeName, std::uint8_t flags) {
    CollisionOwner* record = findNodeInfo(nodeName);
    if (record == nullptr) {
        const char* name = getName();
        Zizuz::logPrintf(1, "resetNodeFlag:  [%s]%s:%s  node is not found\n ", m_modelName,
                         name != nullptr ? name : "", nodeName != nullptr ? nodeName : "");
        return;
    }
    // The flags are widened to 32 bits before the inversion, so passing 0x04 clears that bit alone
    // and bits 8 to 31 of m_flags survive.
    record->m_flags &= ~static_cast<std::uint32_t>(flags);
    if ((flags & CollisionOwner::kFlagDisableHit) != 0) {
        setNodeBodyEnabled(nodeName, true);
    }
}

CollisionOwner* ObjectBase::addRootNodeInfo() {
    auto* record = new CollisionOwner;
    if (record == nullptr) {
        return nullptr;
    }
    record->m_character = this;
    if (!addNodeInfo(record)) {
        return nullptr;
    }
    if (m_model != nullptr && m_model->getPhysicsBodyCount() != 0) {
        Zizuz::PPhysics::PPhysicsRigidBody* first = m_model->getPhysicsBody(0);
        // A body that already has an owner keeps it; the new record is attached to body 0 only
        // when no owner is found for it.
        if (first != nullptr && findCollisionOwner(*first) == nullptr) {
            attachCollisionOwner(*first, record);
        }
    }
    return record;
}

PNode* ObjectBase::addLocatorNode(const char* parentNodeName, const char* name) {
    // The controller refuses short and taken names with its own lines.
    return m_model != nullptr ? m_model->addNode(parentNodeName, name) : nullptr;
}

void ObjectBase::removeLocatorNode(const char* name) {
    if (m_model != nullptr && name != nullptr) {
        m_model->removeNodeByName(name);
    }
}

FDaeIkJoint* ObjectBase::createIk(const char* goalName, const char* rootName) {
    if (m_model == nullptr) {
        return nullptr;
    }
    FDaeIkJoint* joint = m_model->createIkJoint(goalName, rootName, true, 3);
    if (joint == nullptr) {
        const char* name = getName();
        Zizuz::logPrintf(1, "%s(%s) is create ik failed.\n", name != nullptr ? name : "", m_modelName);
    }
    return joint;
}

FDaeIkJoint* ObjectBase::findIk(const char* goalName) const {
    return m_model != nullptr ? m_model->findIkJoint(goalName) : nullptr;
}

void ObjectBase::resetSpringJoints() {
    if (m_model == nullptr) {
        return;
    }
    for (FDaeSpringJoint* spring : m_model->m_springJoints) {
        spring->restartFromPose();
    }
}

bool ObjectBase::addHeadLinkedNode(Zizuz::PScene::PNode* node, const float factors[6]) {
    if (node == nullptr) {
        return false;
    }
    // This has to come before the post-increment below, which would otherwise index past the last
    // slot once the table is full.
    if (m_headLinkedNodeCount >= kHeadLinkedNodeCapacity) {
        Zizuz::logPrintf(1, "addHeadLinkedNode(%s): more than %u head-linked nodes\n", m_modelName,
                         kHeadLinkedNodeCapacity);
        return false;
    }
    HeadLinkedNode& entry = m_headLinkedNodes[m_headLinkedNodeCount++];
    // The slot is reset first, so nothing left from an earlier use carries over into the new
    // entry.
    entry = HeadLinkedNode();
    entry.m_node = node;
    for (std::uint32_t n = 0; n < 6; ++n) {
        entry.m_factors[n] = factors[n];
    }
    return true;
}

void ObjectBase::resetHeadLinkedNodes() {
    for (std::uint32_t n = 0; n < m_headLinkedNodeCount; ++n) {
        HeadLinkedNode& entry = m_headLinkedNodes[n];
        entry.m_matrix = Zizuz::Math::Matrix4::identity();
        // m_node is used unchecked because addHeadLinkedNode refuses null; the node has to live as
        // long as its entry counts.
        entry.m_node->setLocalMatrix(Zizuz::PMatrix4(entry.m_matrix));
    }
}

void ObjectBase::setSpringJointMode(std::int32_t mode) {
    if (m_model != nullptr) {
        m_model->setSpringJointMode(mode);
    }
}
