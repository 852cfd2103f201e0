// Attachable components: glue an entity (or a chosen scene node) to a world
// matrix, a bone of a mesh instance or a scene node, with an offset applied
// in the followed object's space.
#pragma once

#include <cstdint>

#include "engine/core/engine_string.h"
#include "engine/core/typed_object.h"
#include "engine/core/vector_math.h"
#include "engine/scene/component.h"

namespace Zizuz {

namespace PRendering {
class PMeshInstance;
}

namespace PScene {
class PNode;
}

namespace PGameplay {

class PAttachableComponent : public PComponent {
    ZIZUZ_REFLECTED_CLASS();

    PAttachableComponent();
    ~PAttachableComponent();

    // Script methods.
    void setIsEnabled(bool enabled) { m_isEnabled = enabled; }
    bool getIsEnabled() const { return m_isEnabled; }
    void setOffsetMatrix(const PMatrix4& matrix) { m_offsetMatrix = matrix; }
    const PMatrix4& getOffsetMatrix() const { return m_offsetMatrix; }
    void detach();
    // Writes the followed transform times the offset into the destination.
    void update();
    const char* getTargetName() const;
    PTypedObject getTargetObject() const { return m_targetObject; }
    // An empty name follows the instance's world matrix; otherwise the first
    // pose matrix of that name. 19 when there is nothing to follow, 13 when
    // the name cannot be copied; a failure keeps the previous attachment.
    PResult attachToBoneInMeshInstance(PRendering::PMeshInstance* instance, const char* name);
    // An empty name follows the node itself; otherwise the last node of that
    // name in its subtree. Failures as above.
    PResult attachToNode(PScene::PNode* node, const char* name);

    PMatrix4 m_offsetMatrix;
    PTypedObject m_targetObject;
    PString m_targetName;
    PScene::PNode* m_nodeToUpdate = nullptr;
    std::int32_t m_boneIndex = -1;
    PTypedObject m_attachedObject;
    bool m_isEnabled = true;
};

}  // namespace PGameplay
}  // namespace Zizuz
