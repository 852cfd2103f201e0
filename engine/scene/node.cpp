// Scene nodes: hierarchy edits, world transforms and name searches.
#include "engine/scene/node.h"

#include <cstring>

#include "engine/core/caller.h"
#include "engine/core/cluster.h"
#include "engine/core/cyclic_list.h"
#include "engine/core/data_member_registration.h"
#include "engine/core/log.h"
#include "engine/core/vector_math_reflection.h"
#include "engine/scene/affine_product.h"
#include "engine/scene/live_objects.h"
#include "engine/scene/node_links.h"
#include "engine/serialization/world_matrix.h"

namespace Zizuz {
namespace PScene {
namespace {

// Ancestors a walk up a chain keeps: a chain this deep or shallower is
// walked once; a deeper one is taken this many nodes at a time from its root.
constexpr std::uint32_t kChainSegment = 256;

}  // namespace

PNode::~PNode() {
    if (m_parent != nullptr) {
        m_parent->unlinkChild(this);
        m_parent = nullptr;
    }
    while (PNode* child = m_firstChild) {
        child->m_parent = nullptr;
        m_firstChild = child->m_next;
        child->m_next = nullptr;
    }
    PString::release(m_name.m_buffer);
}

void PNode::setName(const char* name) {
    PString::assign(m_name.m_buffer, name);
}

void PNode::unlinkChild(PNode* child) {
    // A child list of a damaged cluster that runs in a circle is not walked.
    if (isCyclic(m_firstChild, [](const PNode* each) { return each->m_next; })) {
        child->m_next = nullptr;
        return;
    }
    PNode** link = &m_firstChild;
    while (*link != nullptr && *link != child) {
        link = &(*link)->m_next;
    }
    if (*link == child) {
        *link = child->m_next;
    }
    child->m_next = nullptr;
}

bool PNode::isSelfOrAncestor(const PNode* node) const {
    for (const PNode* walk = this; walk != nullptr; walk = walk->m_parent) {
        if (walk == node) {
            return true;
        }
    }
    return false;
}

void PNode::addChild(PNode& child) {
    if (isSelfOrAncestor(&child)) {
        logPrintf(1, "PNode::addChild: node '%s' is this node or one of its ancestors and cannot become its child\n",
                  child.m_name.c_str() != nullptr ? child.m_name.c_str() : "");
        return;
    }
    if (child.m_parent != nullptr) {
        child.m_parent->unlinkChild(&child);
    }
    child.m_parent = this;
    child.m_next = m_firstChild;
    m_firstChild = &child;
}

void PNode::removeChild(PNode& child) {
    if (child.m_parent != this) {
        return;
    }
    unlinkChild(&child);
    child.m_parent = nullptr;
}

PMatrix4& PNode::computeWorldMatrix(PMatrix4& out) const {
    // From the root down: each node's product is its parent's world matrix
    // times its own local matrix, the very operations that give the parent
    // its world matrix, so a pass may start from a parent it has computed
    // and get the same bits. The product stays in registers from one node to
    // the next (no product reads the bottom row, which is set once at the
    // end). Each walk up keeps the last kChainSegment nodes it passes, the
    // topmost ones not yet multiplied in: walking the chain again for every
    // segment took a pass's deep chains twice as long.
    const PNode* segment[kChainSegment];
    __m128 columns[4] = {};
    // The lowest node multiplied in so far.
    const PNode* reached = nullptr;
    do {
        std::uint32_t walked = 0;
        for (const PNode* walk = this; walk != reached; walk = walk->m_parent) {
            segment[walked++ % kChainSegment] = walk;
        }
        const std::uint32_t taken = walked < kChainSegment ? walked : kChainSegment;
        std::uint32_t index = walked;
        if (reached == nullptr) {
            const float* const root = segment[--index % kChainSegment]->m_localMatrix.m_elements;
#pragma GCC unroll 4
            for (int column = 0; column < 4; ++column) {
                columns[column] = _mm_loadu_ps(root + 4 * column);
            }
        }
        while (index > walked - taken) {
            multiplyAffineColumns(columns, segment[--index % kChainSegment]->m_localMatrix.m_elements, columns);
        }
        reached = segment[index % kChainSegment];
    } while (reached != this);
    if (m_parent == nullptr) {
        out = m_localMatrix;
    } else {
        storeAffineColumns(columns, out.m_elements);
    }
    return out;
}

void PNode::updateWorldMatrix() {
    if (m_worldMatrix == nullptr) {
        return;
    }
    PMatrix4 world;
    m_worldMatrix->setMatrix(computeWorldMatrix(world));
}

void PNode::setMatricesForWorldMatrix(const PMatrix4& world) {
    if (m_parent != nullptr) {
        PMatrix4 parentWorld;
        if (m_parent->m_worldMatrix != nullptr) {
            parentWorld = m_parent->m_worldMatrix->getMatrix().toPMatrix4();
        } else {
            m_parent->computeWorldMatrix(parentWorld);
        }
        const PMatrix4 inverse(Math::affineInverse(parentWorld.toMatrix4()));
        multiplyAffine(inverse.m_elements, world.m_elements, m_localMatrix.m_elements);
    } else {
        m_localMatrix = world;
    }
    if (m_worldMatrix != nullptr) {
        m_worldMatrix->setMatrix(world);
    }
}

PNode* PNode::findChildNodeWithName(const char* name) {
    if (name == nullptr || name[0] == '\0') {
        return nullptr;
    }
    PNode* found = nullptr;
    PNode* node = this;
    while (node != nullptr) {
        const char* own = node->m_name.c_str();
        if (own != nullptr && std::strcmp(own, name) == 0) {
            found = node;
        }
        if (node->m_firstChild != nullptr) {
            node = node->m_firstChild;
            continue;
        }
        // Climb to the first ancestor below the start that has a next sibling.
        while (node != this && node->m_next == nullptr) {
            node = node->m_parent;
        }
        node = node == this ? nullptr : node->m_next;
    }
    return found;
}

PNode* PNode::findNodeForWorldMatrix(PCluster* cluster, const PWorldMatrix* worldMatrix) {
    PClassDescriptor* nodeClass = getStaticClassDescriptor();
    for (PInstanceList* list = cluster->m_instanceLists.first(); list != nullptr;
         list = cluster->m_instanceLists.next(list)) {
        if (list->m_live == 0 || !PClassDescriptor::derivesFrom(list->m_class, nodeClass)) {
            continue;
        }
        PNode* found = findLiveObject<PNode>(
            list, [worldMatrix](const PNode& node) { return node.m_worldMatrix == worldMatrix; });
        if (found != nullptr) {
            return found;
        }
    }
    return nullptr;
}

bool hasSoundLinks(const PNode& node) {
    // A chain longer than the limit is taken for one that runs in a circle.
    std::uint32_t depth = 0;
    for (const PNode* ancestor = node.m_parent; ancestor != nullptr; ancestor = ancestor->m_parent) {
        if (ancestor == &node || ++depth > kMaxNodeDepth) {
            return false;
        }
    }
    // The children must name this node as their parent.
    if (isCyclic(node.m_firstChild, [](const PNode* child) { return child->m_next; })) {
        return false;
    }
    for (const PNode* child = node.m_firstChild; child != nullptr; child = child->m_next) {
        if (child->m_parent != &node) {
            return false;
        }
    }
    return true;
}

namespace {

// Loaded nodes are checked before any pass walks them: a damaged file can
// make a node its own ancestor or run a child list in a circle, and the
// world-matrix pass and the name search would never return.
class PNodeClassDescriptor : public PClassDescriptorConcrete<PNode> {
public:
    using PClassDescriptorConcrete<PNode>::PClassDescriptorConcrete;

    PResult fixupInstances(PInstanceList* list, PClassDescriptor*, PClassDescriptor*) override {
        const PNode* damaged = findLiveObject<PNode>(list, [](const PNode& node) { return !hasSoundLinks(node); });
        if (damaged != nullptr) {
            const char* name = damaged->m_name.c_str();
            logPrintf(1, "The loaded scene node '%s' of class '%s' has a parent or child link that runs in a "
                         "circle or is not returned; the cluster is refused\n",
                      name != nullptr ? name : "", list->m_class->m_name);
            return ZE_RESULT_CORRUPT_DATA_SOURCE;
        }
        return ZE_RESULT_NO_ERROR;
    }
};

}  // namespace

PClassDescriptor* PNode::getStaticClassDescriptor() {
    static PStaticClassRegistration<PNodeClassDescriptor, PNode, PBase> registration("PNode", &describeClass);
    return &registration.m_descriptor;
}

void PNode::describeClass(PClassDescriptor* descriptor) {
    ZIZUZ_DATA_MEMBER(PNode, m_next, 0);
    ZIZUZ_DATA_MEMBER(PNode, m_parent, 0);
    ZIZUZ_DATA_MEMBER(PNode, m_firstChild, 0);
    ZIZUZ_DATA_MEMBER(PNode, m_worldMatrix, 0);
    ZIZUZ_DATA_MEMBER(PNode, m_localMatrix, 0);
    ZIZUZ_DATA_MEMBER(PNode, m_name, 0);
    ZIZUZ_SCRIPT_METHOD(descriptor, "getParent", &PNode::getParent);
    ZIZUZ_SCRIPT_METHOD(descriptor, "getFirstChild", &PNode::getFirstChild);
    ZIZUZ_SCRIPT_METHOD(descriptor, "getNextSibling", &PNode::getNextSibling);
    ZIZUZ_SCRIPT_METHOD(descriptor, "getLocalToWorldMatrix", &PNode::getLocalToWorldMatrix);
    ZIZUZ_SCRIPT_METHOD(descriptor, "setLocalToWorldMatrix", &PNode::setLocalToWorldMatrix);
    ZIZUZ_SCRIPT_METHOD(descriptor, "getLocalMatrix", &PNode::getLocalMatrix);
    ZIZUZ_SCRIPT_METHOD(descriptor, "setLocalMatrix", &PNode::setLocalMatrix);
    ZIZUZ_SCRIPT_METHOD(descriptor, "setName", &PNode::setName);
    ZIZUZ_SCRIPT_METHOD(descriptor, "getName", &PNode::getName);
    ZIZUZ_SCRIPT_METHOD(descriptor, "addChild", &PNode::addChild);
    ZIZUZ_SCRIPT_METHOD(descriptor, "removeChild", &PNode::removeChild);
    ZIZUZ_SCRIPT_METHOD(descriptor, "updateWorldMatrix", &PNode::updateWorldMatrix);
    ZIZUZ_SCRIPT_METHOD(descriptor, "setMatricesForWorldMatrix", &PNode::setMatricesForWorldMatrix);
    ZIZUZ_SCRIPT_METHOD(descriptor, "findChildNodeWithName", &PNode::findChildNodeWithName);
}

}  // namespace PScene
}  // namespace Zizuz
