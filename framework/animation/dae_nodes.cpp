// Nodes, model instances, levels of detail, visibility and render flags of
// the model controller.
#include <cmath>
#include <cstring>

#include "engine/geometry/mesh.h"
#include "engine/physics/physics_rigid_body.h"
#include "engine/rendering/mesh_instance.h"
#include "engine/scene/node.h"
#include "engine/serialization/world_matrix.h"
#include "framework/animation/dae_controller.h"
#include "framework/animation/dae_objects.h"
#include "framework/animation/model_nodes.h"
#include "framework/core/text_helpers.h"

using namespace Zizuz;
using Zizuz::PRendering::PMeshInstance;
using Zizuz::PScene::PNode;
using namespace FDaeObjects;

namespace {

// getInstanceList returns a reference, so the empty list needs static storage to outlive the call.
const PArray<PMeshInstance*> kNoInstances;

// Searches the given node, its following siblings and all their subtrees, depth first. Matrices
// are compared by address, not by value. Siblings are looped over, so the recursion is only as
// deep as the tree.
PNode* findByWorldMatrix(PNode* node, const PWorldMatrix* matrix) {
    for (; node != nullptr; node = node->m_next) {
        if (node->m_worldMatrix == matrix) {
            return node;
        }
        if (PNode* found = findByWorldMatrix(node->m_firstChild, matrix)) {
            return found;
        }
    }
    return nullptr;
}

}  // namespace

// Because a null or empty name gives the root, the by-name calls built on this act on the whole
// model when given an empty name.
PNode* FDaeController::findNode(const char* name) const {
    if (m_rootNode == nullptr) {
        frameworkLog(1, "RootNode Null - %s", name != nullptr ? name : "");
        return nullptr;
    }
    if (name == nullptr || name[0] == '\0') {
        return m_rootNode;
    }
    return findNodeByName(m_rootNode, name);
}

// Adds a node under the named parent, or under the root when the parent is not given or not found.
// The node is entered in m_addedNodes, which is what later allows removeNode to delete it.
PNode* FDaeController::addNode(const char* parentName, const char* name) {
    if (m_cluster == nullptr || name == nullptr) {
        return nullptr;
    }
    // Names need at least five characters: "Arm1" is refused, "Arm01" passes.
    if (std::strlen(name) <= 4) {
        frameworkLog(1, "addNode:: node name %s is too short\n", name);
        return nullptr;
    }
    // A second node of the same name could not be reached, since a lookup by name gives one node.
    if (m_rootNode != nullptr && findNodeByName(m_rootNode, name) != nullptr) {
        frameworkLog(1, "addNode:: %s is already exists.", name);
        return nullptr;
    }
    PNode* parent = parentName != nullptr && m_rootNode != nullptr ? findNodeByName(m_rootNode, parentName) : nullptr;
    if (parent == nullptr) {
        parent = m_rootNode;
    }
    if (parent == nullptr) {
        return nullptr;
    }
    PNode* node = createOne<PNode>(m_cluster);
    if (node == nullptr) {
        return nullptr;
    }
    node->setName(name);
    // Recorded before it is linked into the tree, so that a failed append only has to delete the
    // node and has nothing to unlink.
    if (m_addedNodes.pushBack(node) != ZE_RESULT_NO_ERROR) {
        m_cluster->deleteObject(static_cast<PBase*>(node));
        return nullptr;
    }
    parent->addChild(*node);
    return node;
}

// Deletes a node together with the added nodes below it. Only nodes listed in m_addedNodes are
// deleted; one from the model itself is logged and stays. A node without a parent is ignored.
void FDaeController::removeNode(PNode* node) {
    if (node == nullptr || node->m_parent == nullptr) {
        return;
    }
    // Every child goes first, not only the first one; a child that is not the
    // controller's stays and is let go when the node is deleted.
    for (PNode* child = node->m_firstChild; child != nullptr;) {
        // Read first, because the call below may delete the child.
        PNode* next = child->m_next;
        removeNode(child);
        child = next;
    }
    for (std::uint32_t index = 0; index < m_addedNodes.count(); ++index) {
        if (m_addedNodes[index] != node) {
            continue;
        }
        removeSwapLast(m_addedNodes, index);
        // The node leaves its parent's child list before it is deleted, so the tree never links to
        // freed memory. Its world matrix is a separate object of the cluster and is deleted while
        // the node can still be asked for it.
        node->m_parent->removeChild(*node);
        node->m_parent = nullptr;
        if (node->m_worldMatrix != nullptr) {
            deleteOne(m_cluster, node->m_worldMatrix);
        }
        m_cluster->deleteObject(static_cast<PBase*>(node));
        return;
    }
    frameworkLog(6, "removeNode %s is invalid\n", node->getName().c_str() != nullptr ? node->getName().c_str() : "");
}

void FDaeController::removeNodeByName(const char* name) {
    if (m_cluster == nullptr || name == nullptr) {
        return;
    }
    if (PNode* node = findNode(name)) {
        removeNode(node);
    }
}

// A null matrix keeps the root's local matrix and only recomputes the tree. The walk starts from
// identity, so the root's local matrix also serves as its world matrix.
void FDaeController::setRootMatrix(const Math::Matrix4* matrix) {
    if (m_rootNode == nullptr) {
        return;
    }
    if (matrix != nullptr) {
        m_rootNode->m_localMatrix = PMatrix4(*matrix);
    }
    propagateNodeMatrices(m_rootNode, Math::Matrix4::identity());
}

PNode* FDaeController::findNodeByWorldMatrix(const PMeshInstance* instance, PNode* start) const {
    if (instance == nullptr || instance->m_localToWorldMatrix == nullptr) {
        return nullptr;
    }
    return findByWorldMatrix(start, instance->m_localToWorldMatrix);
}

namespace {

// Shifting by 4 drops low address bits that alignment tends to make equal, and the multiplication
// spreads the rest. The upper 24 bits of the product are kept and cut to the table by the mask,
// which must be a power of two minus one.
std::uint32_t instanceSlotOf(const PWorldMatrix* matrix, std::uint32_t mask) {
    const auto bits = reinterpret_cast<std::uintptr_t>(matrix);
    return static_cast<std::uint32_t>(((bits >> 4) * 0x9E3779B97F4A7C15ull) >> 40) & mask;
}

}  // namespace

// Builds the table findMeshInstanceEntry probes. With no instances or a failed allocation the
// table stays empty and lookups walk the list instead.
void FDaeController::indexModelInstances() {
    m_instanceIndex.reset();
    m_indexedInstances = 0;
    const std::uint32_t count = m_modelInstances.count();
    std::uint32_t size = 16;
    // Keeps the table at most half full: 20 instances take it from 16 over 32 to 64 slots. The
    // probing loops rely on this, since they end only at a match or a free slot.
    while (size < 2 * count) {
        size *= 2;
    }
    if (count == 0 || m_instanceIndex.resize(size) != ZE_RESULT_NO_ERROR) {
        m_instanceIndex.reset();
        return;
    }
    for (InstanceSlot& slot : m_instanceIndex) {
        slot = {nullptr, 0};
    }
    for (std::uint32_t index = 0; index < count; ++index) {
        const PMeshInstance* instance = m_modelInstances[index];
        if (instance == nullptr || instance->m_localToWorldMatrix == nullptr) {
            continue;  // no node finds it
        }
        std::uint32_t slot = instanceSlotOf(instance->m_localToWorldMatrix, size - 1);
        // On a collision the next slot is tried, wrapping at the end: in a table of 16, slot 15 is
        // followed by slot 0. The lookup must step in the same way.
        while (m_instanceIndex[slot].m_worldMatrix != nullptr &&
               m_instanceIndex[slot].m_worldMatrix != instance->m_localToWorldMatrix) {
            slot = (slot + 1) & (size - 1);
        }
        // A slot already taken holds the same matrix, so the earlier instance stays, just as a
        // walk of the list would find it.
        if (m_instanceIndex[slot].m_worldMatrix == nullptr) {
            m_instanceIndex[slot] = {instance->m_localToWorldMatrix, index};
        }
    }
    m_indexedInstances = count;
}

PMeshInstance* FDaeController::findMeshInstanceEntry(const PNode* node) const {
    if (node == nullptr || node->m_worldMatrix == nullptr) {
        return nullptr;
    }
    const PWorldMatrix* world = node->m_worldMatrix;
    // Equal counts also guarantee that each stored place is still inside the list.
    if (m_instanceIndex.count() != 0 && m_indexedInstances == m_modelInstances.count()) {
        const std::uint32_t mask = m_instanceIndex.count() - 1;
        for (std::uint32_t slot = instanceSlotOf(world, mask);; slot = (slot + 1) & mask) {
            const InstanceSlot& entry = m_instanceIndex[slot];
            // Entries are never removed singly, so a free slot on the probe path proves that no
            // indexed instance has this matrix.
            if (entry.m_worldMatrix == nullptr) {
                return nullptr;
            }
            if (entry.m_worldMatrix == world) {
                PMeshInstance* instance = m_modelInstances[entry.m_index];
                // The count alone does not reveal an instance that was exchanged for another, so
                // the entry is compared with the instance itself.
                if (instance != nullptr && instance->m_localToWorldMatrix == world) {
                    return instance;
                }
                // The list changed under the index: the walk answers.
                break;
            }
        }
    }
    for (PMeshInstance* instance : m_modelInstances) {
        if (instance != nullptr && instance->m_localToWorldMatrix == world) {
            return instance;
        }
    }
    return nullptr;
}

// Returns a pointer into the palette, so what the caller writes there changes the pose itself. The
// pointer is good only as long as the palette.
Math::Matrix4* FDaeController::findPoseMatrix(const char* name) const {
    if (name == nullptr) {
        return nullptr;
    }
    for (std::uint32_t index = 0; index < m_modelInstances.count(); ++index) {
        const PGeometry::PMesh* mesh = m_modelInstances[index]->m_mesh;
        const std::uint32_t joints = checkedJointCount(mesh);
        for (std::uint32_t joint = 0; joint < joints; ++joint) {
            // A matching joint without a pose palette does not end the search; a later instance
            // may have both. Joint 0 is at entry 1, hence the added one.
            if (sameText(mesh->m_matrixNames[joint].c_str(), name) && m_posePalettes[index] != nullptr) {
                return m_posePalettes[index] + joint + 1;
            }
        }
    }
    return nullptr;
}

// Without levels each index gives the model instances, even -2. The result is a reference to the
// controller's own list, not a copy.
const PArray<PMeshInstance*>& FDaeController::getInstanceList(std::int32_t index) const {
    if (index == -1 || m_lodEntries.count() == 0) {
        return m_modelInstances;
    }
    if (index == -2) {
        index = m_currentLod;
    }
    // Callers pass levels that exist; one that does not reads as no instances.
    if (index < 0 || static_cast<std::uint32_t>(index) >= m_lodEntries.count()) {
        return kNoInstances;
    }
    return m_lodEntries[static_cast<std::uint32_t>(index)].m_instances;
}

// Counts the instances that have bounds and the 0x40 mark. With a null list it only counts;
// otherwise the bounds are appended and earlier contents stay.
std::uint32_t FDaeController::collectFlaggedBounds(PArray<PRendering::PMeshInstanceBounds*>* out,
                                                   std::int32_t index) const {
    std::uint32_t count = 0;
    for (PMeshInstance* instance : getInstanceList(index)) {
        if (instance == nullptr || (instance->m_exFlags & 0x40) == 0 || instance->m_bounds == nullptr) {
            continue;
        }
        if (out != nullptr) {
            out->pushBack(instance->m_bounds);
        }
        ++count;
    }
    return count;
}

void FDaeController::updateLod(const Math::Vector3& point) {
    if (m_lodEntries.count() == 0) {
        return;
    }
    // The last level stands when no band below contains the distance.
    m_currentLod = static_cast<std::int32_t>(m_lodEntries.count()) - 1;
    const Math::Vector3 root =
        m_rootNode != nullptr ? m_rootNode->m_localMatrix.toMatrix4().getTranslation() : Math::Vector3::zero();
    const float d2 = Math::lengthSqr(point - root);
    for (std::uint32_t index = 0; index < m_lodEntries.count(); ++index) {
        const LodEntry& entry = m_lodEntries[index];
        const float low = entry.m_minimumThreshold;
        const float high = entry.m_maximumThreshold;
        // Compares squares, so the root is taken only for the level found. The upper end is open:
        // with bands 0 to 10 and 10 to 30, a distance of 10 picks the second. Where bands overlap,
        // the first wins.
        if (!(low * low <= d2 && d2 < high * high)) {
            continue;
        }
        m_currentLod = static_cast<std::int32_t>(index);
        // The fade rises over the last 2.5 units of the band. For 10 to 30, n is 10, w is 20 and f
        // is 17.5: distance 25 gives 0, and distance 28.75 gives (18.75 - 17.5) / 2.5 = 0.5. A
        // band narrower than 2.5 has f at 0 and fades over its whole width.
        const float n = std::fabs(low);
        const float w = std::fabs(high) - n;
        const float f = w - 2.5f > 0.0f ? w - 2.5f : 0.0f;
        const float d = std::sqrt(d2);
        // A band no wider than the fade has nothing to divide by: it is faded in full.
        m_lodFade = d - n < f ? 0.0f : (w - f > 0.0f ? (d - n - f) / (w - f) : 1.0f);
        return;
    }
}

bool FDaeController::hasMarkedInstance() const {
    for (PMeshInstance* instance : m_modelInstances) {
        if (instance->m_bounds != nullptr && (instance->m_bounds->m_visibilityFlags & 0x80000000u) != 0) {
            return true;
        }
    }
    return false;
}

// The instance pointer in the bounds is the switch: null hides the mesh, and isNodeShown reads the
// same pointer. Hiding works regardless of the kept-hidden mark, while showing is refused as long
// as the mark is set.
void FDaeController::showNode(PNode* node, bool show, bool recursive) {
    if (node == nullptr) {
        return;
    }
    if (PMeshInstance* instance = findMeshInstanceEntry(node)) {
        if (instance->m_bounds != nullptr) {
            if (!show) {
                instance->m_bounds->m_meshInstance = nullptr;
            } else if ((instance->m_exFlags & PMeshInstance::kExFlagKeptHidden) == 0) {
                instance->m_bounds->m_meshInstance = instance;
            }
        }
    }
    // Runs even when this node has no mesh, so a plain group node can switch everything below it.
    if (recursive) {
        for (PNode* child = node->m_firstChild; child != nullptr; child = child->m_next) {
            showNode(child, show, true);
        }
    }
}

void FDaeController::showNodeByName(const char* name, bool show, bool recursive) {
    showNode(findNode(name), show, recursive);
}

// Changes only the mark, not what is visible now. A shown mesh stays shown until it is hidden, and
// removing the mark does not bring a hidden one back; showNode has to be called for that.
void FDaeController::lockNodeVisibility(PNode* node, bool lock, bool recursive) {
    if (node == nullptr) {
        return;
    }
    if (PMeshInstance* instance = findMeshInstanceEntry(node)) {
        if (lock) {
            instance->m_exFlags |= PMeshInstance::kExFlagKeptHidden;
        } else {
            instance->m_exFlags &= ~PMeshInstance::kExFlagKeptHidden;
        }
    }
    if (recursive) {
        for (PNode* child = node->m_firstChild; child != nullptr; child = child->m_next) {
            lockNodeVisibility(child, lock, true);
        }
    }
}

void FDaeController::lockNodeVisibilityByName(const char* name, bool lock, bool recursive) {
    lockNodeVisibility(findNode(name), lock, recursive);
}

// Walks the subtree and switches only nodes that a physics body targets; a null node means the
// root.
void FDaeController::showPhysicsBodyNodes(PNode* node, bool show) {
    if (node == nullptr) {
        node = m_rootNode;
    }
    if (node == nullptr) {
        return;
    }
    for (PPhysics::PPhysicsRigidBody* body : m_physicsBodies) {
        if (body->m_targetNode != node) {
            continue;
        }
        // The mark must change before showNode runs, because showing is refused while it is set.
        // When hiding, it also keeps a later showNode from bringing the mesh back.
        if (PMeshInstance* instance = findMeshInstanceEntry(node)) {
            if (show) {
                instance->m_exFlags &= ~PMeshInstance::kExFlagKeptHidden;
            } else {
                instance->m_exFlags |= PMeshInstance::kExFlagKeptHidden;
            }
        }
        showNode(node, show, false);
    }
    for (PNode* child = node->m_firstChild; child != nullptr; child = child->m_next) {
        showPhysicsBodyNodes(child, show);
    }
}

// A null node asks whether at least one mesh of the model is shown. Otherwise a hidden node
// answers false without a look at its children, and a node without a mesh or bounds does not count
// as hidden.
bool FDaeController::isNodeShown(const PNode* node, bool recursive) const {
    if (node == nullptr) {
        for (PMeshInstance* instance : m_modelInstances) {
            if (instance->m_bounds != nullptr && instance->m_bounds->m_meshInstance != nullptr) {
                return true;
            }
        }
        return false;
    }
    if (PMeshInstance* instance = findMeshInstanceEntry(node)) {
        if (instance->m_bounds != nullptr && instance->m_bounds->m_meshInstance == nullptr) {
            return false;
        }
    }
    if (!recursive || node->m_firstChild == nullptr) {
        return true;
    }
    // One shown child is enough. A childless node without a mesh counts as shown, so it makes its
    // parent shown as well.
    for (const PNode* child = node->m_firstChild; child != nullptr; child = child->m_next) {
        if (isNodeShown(child, true)) {
            return true;
        }
    }
    return false;
}

bool FDaeController::isNodeShownByPath(const char* name, bool recursive) const {
    // Names of fewer than two characters stand for the root.
    if (name == nullptr || std::strlen(name) < 2) {
        return isNodeShown(m_rootNode, recursive);
    }
    return isNodeShown(findNode(name), recursive);
}

// m_renderFlags remembers the state last applied, so a call that changes nothing returns without
// touching the instances. Other bits in each bounds word are kept: setting 0x10000 in 0x40001
// gives 0x50001.
void FDaeController::applyBoundsFlag(std::uint32_t bit, bool set) {
    if (((m_renderFlags & bit) != 0) == set) {
        return;
    }
    m_renderFlags = set ? (m_renderFlags | bit) : (m_renderFlags & ~bit);
    for (PMeshInstance* instance : m_modelInstances) {
        if (instance->m_bounds == nullptr) {
            continue;
        }
        std::uint32_t& word = instance->m_bounds->m_visibilityFlags;
        word = set ? (word | bit) : (word & ~bit);
    }
}

void FDaeController::setShadowCasting(bool on) {
    m_shadowCasting = on;
    // The bit means "no shadow", hence the inversion. A clear m_renderFlags therefore agrees with
    // m_shadowCasting starting as true.
    applyBoundsFlag(kBoundsNoShadow, !on);
}

void FDaeController::setReflected(bool on) {
    m_reflected = on;
    applyBoundsFlag(kBoundsNoReflection, !on);
}

// Unlike the shadow and reflection setters, this one and the next pass the switch on without
// inverting it.
void FDaeController::setRenderFlag80000(bool on) { applyBoundsFlag(0x80000, on); }

void FDaeController::setRenderFlag1(bool on) { applyBoundsFlag(0x1, on); }
