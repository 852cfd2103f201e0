// Scene nodes: named local transforms in a parent and child hierarchy that
// publish their world transform into an optional world-matrix object.
#pragma once

#include "engine/core/base.h"
#include "engine/core/class_registration.h"
#include "engine/core/engine_string.h"
#include "engine/core/vector_math.h"
#include "engine/scene/affine_product.h"

namespace Zizuz {

class PCluster;
class PWorldMatrix;

namespace PScene {

class PNode : public PBase {
    ZIZUZ_REFLECTED_CLASS();

    PNode() = default;
    // Leaves the parent and orphans the children, which become roots.
    ~PNode();
    PNode(const PNode&) = delete;
    PNode& operator=(const PNode&) = delete;

    const PNode* getParent() const { return m_parent; }
    const PNode* getFirstChild() const { return m_firstChild; }
    const PNode* getNextSibling() const { return m_next; }
    const PWorldMatrix* getLocalToWorldMatrix() const { return m_worldMatrix; }
    // Nothing is recomputed.
    void setLocalToWorldMatrix(PWorldMatrix* worldMatrix) { m_worldMatrix = worldMatrix; }
    const PMatrix4& getLocalMatrix() const { return m_localMatrix; }
    // The world matrix is not updated.
    void setLocalMatrix(const PMatrix4& matrix) { m_localMatrix = matrix; }
    // A null text clears the name; when the copy cannot be made the old name stays.
    void setName(const char* name);
    const PString& getName() const { return m_name; }
    // The child becomes the first child, leaving any parent it had. A child
    // that is this node or one of its ancestors is refused with a log line:
    // it would close a cycle.
    void addChild(PNode& child);
    // Nothing happens when the child's parent is another node.
    void removeChild(PNode& child);
    // Stores the world transform into the world-matrix object, when there is one.
    void updateWorldMatrix();
    // Sets the local matrix so that the node sits at world transform W and
    // stores W into the world-matrix object; descendants are not touched.
    void setMatricesForWorldMatrix(const PMatrix4& world);
    // The name the physics bridge and the animation controllers use for it.
    void setWorldMatrix(const PMatrix4& world) { setMatricesForWorldMatrix(world); }
    // The last node in pre-order, this node first, whose name equals the
    // text; null for a null or empty text or when none matches.
    PNode* findChildNodeWithName(const char* name);

    // The world transform from the local matrices of the chain alone,
    // multiplied from the root down.
    PMatrix4& computeWorldMatrix(PMatrix4& out) const;
    // The first node of the cluster, in list and storage order, that
    // publishes into the world-matrix object; null when none does.
    static PNode* findNodeForWorldMatrix(PCluster* cluster, const PWorldMatrix* worldMatrix);

    PNode* m_next = nullptr;
    PNode* m_parent = nullptr;
    PNode* m_firstChild = nullptr;
    PWorldMatrix* m_worldMatrix = nullptr;
    PMatrix4 m_localMatrix;
    PString m_name;

private:
    // Takes the child out of this node's child list and clears its sibling link.
    void unlinkChild(PNode* child);
    bool isSelfOrAncestor(const PNode* node) const;
};

}  // namespace PScene
}  // namespace Zizuz
