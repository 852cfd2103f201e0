// Objects attached to nodes of other objects, and meshes shown and hidden by
// node, by name pattern and by the field map's time-of-day table.
#include <cstring>

#include "engine/core/ascii_case.h"
#include "engine/core/log.h"
#include "engine/physics/physics_rigid_body.h"
#include "engine/rendering/mesh_instance.h"
#include "engine/scene/node.h"
#include "framework/animation/dae_objects.h"
#include "game/objects/object_base.h"
#include "game/objects/object_world.h"

using Zizuz::PScene::PNode;

// Links objects through node handles and decides which meshes of a model are shown. addAttach
// creates a handle on the parent's model and a record in m_attachments, and gives the child its
// binding; attachToParent builds on it and also sets m_parent, and the detach methods undo both.
// The visibility calls end in setMeshVisible, which works on one node by name or on the root.
// resetMeshVisibility applies all the rules again from the start, and where two of them concern
// the same node the later one wins.
std::uint8_t ObjectBase::getModelOption() const { return m_model != nullptr ? m_model->m_modelOption : 0; }

void ObjectBase::setModelOption(std::uint8_t value) {
    if (m_model != nullptr) {
        m_model->m_modelOption = value;
    }
}

PNode* ObjectBase::findNode(const char* name) const {
    if (m_model == nullptr) {
        return nullptr;
    }
    // Targets of node handles are searched before the model's own tree, so on equal names the
    // handle's target is the one returned.
    if (PNode* located = m_model->findNodeHandleTarget(name)) {
        return located;
    }
    return m_model->getRootNode() != nullptr ? m_model->findNode(name) : nullptr;
}

// A path is either a node of this object or "child:node": "sword:tip" finds the attached object
// named sword, ignoring case, and then its node tip. The first child with that name decides, even
// if it lacks the node. What follows the first colon is passed on whole, so paths do not go down
// further levels.
PNode* ObjectBase::findNodeByPath(const char* path) const {
    if (path == nullptr) {
        return nullptr;
    }
    const char* colon = std::strchr(path, ':');
    if (colon == nullptr) {
        return findNode(path);
    }
    char childName[64] = {};
    const std::size_t length = static_cast<std::size_t>(colon - path);
    // The buffer is zero-filled and the copy adds no terminator, so at least one byte must stay
    // free: 63 characters fit, and a longer name gives null.
    if (length >= sizeof childName) {
        return nullptr;
    }
    std::memcpy(childName, path, length);
    for (const Attachment* attachment : m_attachments) {
        const ObjectBase* child = attachment != nullptr ? attachment->m_child : nullptr;
        const char* name = child != nullptr ? child->getName() : nullptr;
        if (name != nullptr && Zizuz::compareFoldingAsciiCase(name, childName) == 0) {
            return child->findNode(colon + 1);
        }
    }
    return nullptr;
}

// Nothing is returned; success shows in the child's m_attachBinding. m_parent is not touched, so a
// child attached directly through here has a binding but no parent.
void ObjectBase::addAttach(const char* parentNodeName, ObjectBase* child, const char* childNodeName,
                           const float* offset, std::uint8_t attachMode) {
    if (child == nullptr || child->m_model == nullptr || m_model == nullptr) {
        return;
    }
    PNode* childNode = child->findNode(childNodeName);
    if (childNode == nullptr) {
        Zizuz::logPrintf(1, "addAttach child()::\"%s\" of \"%s\" is not found.\n", child->m_modelName,
                         childNodeName != nullptr ? childNodeName : "");
        return;
    }
    FDaeController::NodeHandle* handle = m_model->addNodeHandle(parentNodeName, childNode);
    if (handle == nullptr) {
        Zizuz::logPrintf(1, "addAttach parent()::\"%s\" of \"%s\"  is not found.\n", m_modelName,
                         parentNodeName != nullptr ? parentNodeName : "");
        return;
    }
    auto* record = new Attachment;
    if (record == nullptr || m_attachments.pushBack(record) != Zizuz::ZE_RESULT_NO_ERROR) {
        delete record;
        // A handle without a record could not be found again by removeAttachment, so it is taken
        // back when the record cannot be stored.
        m_model->removeNodeHandle(handle);
        return;
    }
    record->m_child = child;
    record->m_handle = handle;
    child->m_attachBinding = handle;
    // The offset is a full matrix of 16 floats; null leaves the handle's offset as it was created.
    if (offset != nullptr) {
        Zizuz::PMatrix4 matrix;
        std::memcpy(matrix.m_elements, offset, sizeof matrix.m_elements);
        handle->m_offset = matrix.toMatrix4();
    }
    child->m_attachMode = attachMode;
}

void ObjectBase::attachToParent(ObjectBase* parent, const char* childNodeName, const char* parentNodeName,
                                std::uint8_t attachMode) {
    // An object hangs on one parent at a time: with a parent or a binding already set, it has to
    // be detached first.
    if (parent == nullptr || m_parent != nullptr || m_attachBinding != nullptr) {
        return;
    }
    parent->addAttach(parentNodeName, this, childNodeName, nullptr, attachMode);
    // addAttach reports failure only by leaving the binding null, and without a binding m_parent
    // must stay null too.
    if (m_attachBinding == nullptr) {
        return;
    }
    updateModelMatrix(1);
    m_parent = parent;
}

ObjectBase::Attachment* ObjectBase::findAttachment(const ObjectBase* child) const {
    for (Attachment* record : m_attachments) {
        if (record->m_child == child) {
            return record;
        }
    }
    return nullptr;
}

// Undoes addAttach: the handle goes first, while the record still names it, then the child's
// binding and mode. m_parent is left to the callers, which clear it themselves.
bool ObjectBase::removeAttachment(ObjectBase* child) {
    for (std::uint32_t n = 0; n < m_attachments.count(); ++n) {
        Attachment* record = m_attachments[n];
        if (record->m_child != child) {
            continue;
        }
        if (m_model != nullptr) {
            m_model->removeNodeHandle(record->m_handle);
        }
        if (child != nullptr) {
            child->m_attachBinding = nullptr;
            child->m_attachMode = 0;
        }
        delete record;
        // The last record moves into the gap, so the order of attachments is not kept; the loop
        // must not go on with the old index, and returns.
        FDaeObjects::removeSwapLast(m_attachments, n);
        return true;
    }
    return false;
}

// Does nothing unless the child is really attached to this parent. The parent pointer is cleared
// in both directions, in case the parent also names the child as its own parent.
void ObjectBase::detachObject(ObjectBase* child, ObjectBase* parent) {
    if (parent == nullptr || child == nullptr || !parent->removeAttachment(child)) {
        return;
    }
    parent->updateModelMatrix(1);
    if (parent->m_parent == child) {
        parent->m_parent = nullptr;
    }
    child->m_parent = nullptr;
}

void ObjectBase::detachAll(bool keepParent) {
    // Each pass removes at least one record, and another moves to the front, so the loop takes the
    // first until none is left. A child whose m_parent names another object keeps it.
    while (m_attachments.count() != 0) {
        ObjectBase* child = m_attachments[0]->m_child;
        removeAttachment(child);
        if (child != nullptr && child->m_parent == this) {
            child->m_parent = nullptr;
        }
    }
    if (!keepParent) {
        m_parent = nullptr;
    }
}

void ObjectBase::setMeshVisible(const char* nodeName, std::uint8_t show, std::uint8_t recursive) {
    if (m_model == nullptr) {
        return;
    }
    const bool named = nodeName != nullptr && nodeName[0] != '\0';
    PNode* node = named ? m_model->findNode(nodeName) : m_model->getRootNode();
    if (node == nullptr) {
        return;
    }
    // Only a named node has its lock changed: hiding sets it and showing clears it. A call for the
    // whole model, with a null or empty name, leaves the locks as they are.
    if (named) {
        m_model->lockNodeVisibility(node, show == 0, recursive != 0);
    }
    m_model->showNode(node, show != 0, recursive != 0);
}

// Walks the tree from the given node, or from the root for null, and applies the change to each
// node whose name contains the pattern: "arm" matches both "arm_l" and "forearm". Case counts. The
// walk continues below a match, so deeper nodes are tested too.
void ObjectBase::setMeshVisibleByPattern(PNode* node, const char* pattern, std::uint8_t show, std::uint8_t recursive) {
    if (m_model == nullptr || pattern == nullptr) {
        return;
    }
    if (node == nullptr) {
        node = m_model->getRootNode();
    }
    if (node == nullptr) {
        return;
    }
    const char* name = node->getName().c_str();
    if (name != nullptr && std::strstr(name, pattern) != nullptr) {
        setMeshVisible(name, show, recursive);
    }
    for (PNode* child = node->m_firstChild; child != nullptr; child = child->m_next) {
        setMeshVisibleByPattern(child, pattern, show, recursive);
    }
}

void ObjectBase::setCollisionMeshesVisible(std::uint8_t show) {
    if (m_model != nullptr) {
        m_model->showPhysicsBodyNodes(nullptr, show != 0);
    }
}

namespace {

bool anyMeshLinked(const FDaeController& model) {
    for (std::uint32_t n = 0; n < model.getModelInstanceCount(); ++n) {
        const Zizuz::PRendering::PMeshInstance* instance = model.getModelInstance(n);
        if (instance->m_bounds != nullptr && instance->m_bounds->m_meshInstance != nullptr) {
            return true;
        }
    }
    return false;
}

// A node passes unless its mesh has bounds that are not linked to a mesh instance; a node without
// a mesh passes. With recursion, a node that has children also needs at least one child that
// passes: one linked and one unlinked child are enough, two unlinked ones are not.
bool nodePasses(const FDaeController& model, const PNode* node, bool recursive) {
    const Zizuz::PRendering::PMeshInstance* instance = model.findMeshInstanceEntry(node);
    if (instance != nullptr && instance->m_bounds != nullptr && instance->m_bounds->m_meshInstance == nullptr) {
        return false;
    }
    if (!recursive || node->m_firstChild == nullptr) {
        return true;
    }
    for (const PNode* child = node->m_firstChild; child != nullptr; child = child->m_next) {
        if (nodePasses(model, child, true)) {
            return true;
        }
    }
    return false;
}

}  // namespace

std::uint8_t ObjectBase::checkNode(const char* name, std::int32_t recursive) {
    if (m_model == nullptr) {
        return 0;
    }
    const PNode* node = nullptr;
    // Null and names shorter than two characters stand for the whole model and start at the root.
    if (name == nullptr || std::strlen(name) < 2) {
        node = m_model->getRootNode();
    } else {
        node = m_model->findNode(name);
        if (node == nullptr) {
            // For an unknown name the answer falls back to whether any mesh of the model is
            // linked.
            return anyMeshLinked(*m_model) ? 1 : 0;
        }
    }
    if (node == nullptr) {
        return 0;
    }
    return nodePasses(*m_model, node, recursive != 0) ? 1 : 0;
}

// Only the list changes here; the meshes follow at the next resetMeshVisibility. A node is entered
// once, however often it is asked for.
void ObjectBase::keepNodeHidden(const char* nodeName, std::uint8_t releaseNode) {
    PNode* node = m_model != nullptr && nodeName != nullptr ? m_model->findNode(nodeName) : nullptr;
    if (node == nullptr) {
        return;
    }
    for (std::uint32_t n = 0; n < m_hiddenNodes.count(); ++n) {
        if (m_hiddenNodes[n] == node) {
            if (releaseNode != 0) {
                FDaeObjects::removeSwapLast(m_hiddenNodes, n);
            }
            return;
        }
    }
    if (releaseNode == 0) {
        m_hiddenNodes.pushBack(node);
    }
}

// The order matters: everything is shown, then the table's column hides, then the overrides hide
// or show, then the kept nodes are hidden. An override can thus bring back what the table hid, but
// not a kept node.
void ObjectBase::resetMeshVisibility(std::int32_t stateColumn, std::uint8_t clearMarks) {
    if (m_model == nullptr) {
        return;
    }
    if (clearMarks != 0) {
        m_model->lockNodeVisibility(m_model->getRootNode(), false, true);
    }
    setMeshVisible(nullptr, 1, 1);
    ObjectWorld& world = getObjectWorld();
    // A column outside the table, such as -1, skips this step and leaves the other rules in force.
    if (stateColumn >= 0 && stateColumn < static_cast<std::int32_t>(ObjectVisibilityRow::kColumnCount)) {
        for (std::uint32_t row = 0; row < ObjectWorld::kVisibilityRowCount; ++row) {
            const ObjectVisibilityRow* entry = world.getVisibilityRow(row);
            // The first row without a name ends the table, so rows after a gap are not read.
            if (entry == nullptr || entry->m_name[0] == '\0') {
                break;
            }
            if (entry->m_columns[stateColumn] == 0) {
                setMeshVisibleByPattern(nullptr, entry->m_name, 0, 1);
            }
        }
    }
    for (std::uint32_t n = 0; n < world.getVisibilityOverrideCount(); ++n) {
        const ObjectVisibilityOverride* entry = world.getVisibilityOverride(n);
        if (entry == nullptr || (entry->m_kind != ObjectVisibilityOverride::kHide &&
                                 entry->m_kind != ObjectVisibilityOverride::kShow)) {
            continue;
        }
        setMeshVisibleByPattern(nullptr, entry->m_pattern, entry->m_kind == ObjectVisibilityOverride::kShow ? 1 : 0, 1);
    }
    for (PNode* node : m_hiddenNodes) {
        const char* name = node->getName().c_str();
        if (name != nullptr && name[0] != '\0') {
            setMeshVisible(name, 0, 1);
        }
    }
    // This comes last so that no earlier step can show a mesh of an attached object that is to
    // stay hidden.
    if (m_parent != nullptr && m_attachHide != 0) {
        setMeshVisible(nullptr, 0, 1);
    }
}
