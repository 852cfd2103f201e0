// The objects an instances component takes together with an object: a node
// brings the objects placed at it, each by the rule of its kind.
#include "engine/core/cluster.h"
#include "engine/scene/hierarchy_cloning.h"
#include "engine/scene/instances_component.h"
#include "engine/scene/node.h"
#include "engine/serialization/world_matrix.h"

namespace Zizuz {
namespace {

// Collects an object, and whatever is placed at it, into an instances component.
// addDependentInstances picks the route by the object's clone kind: a node is added and
// addPlacedObjects then sweeps the cluster for objects at the node's world matrix, while other
// kinds use their own handler or are added alone. addOnce skips an object the component already
// holds and treats null as success. The first error ends the work, and what was added before it
// stays in the component.
PResult addOnce(PInstancesComponent& component, PBase* object, PClassDescriptor* objectClass) {
    if (object == nullptr || component.holdsInstance(object)) {
        return ZE_RESULT_NO_ERROR;
    }
    return component.addInstance(PTypedObject(object, objectClass));
}

PResult addPlacedObjects(PInstancesComponent& component, PCluster* cluster, PWorldMatrix* worldMatrix) {
    // Starts at 1, so the kind with index 0 is left out of the sweep.
    for (std::uint32_t kindIndex = 1; kindIndex < PCloning::kCloneKindCount; ++kindIndex) {
        const PCloning::PCloneKindDescription* description =
            PCloning::getCloneKind(static_cast<PCloning::PCloneKind>(kindIndex));
        PClassDescriptor* kindClass =
            description != nullptr && description->m_class != nullptr ? description->m_class() : nullptr;
        if (kindClass == nullptr) {
            continue;
        }
        PClusterObjectIterator iterator;
        for (PCluster::beginObjectsOfType(iterator, cluster, kindClass); !iterator.atEnd(); iterator.advance()) {
            auto* object = static_cast<PBase*>(iterator.object());
            // The class comes from the list being walked, not from kindClass, so the object is
            // recorded under the class its list names.
            PClassDescriptor* objectClass = iterator.m_list->m_class;
            // Placement is compared by address: an object at another matrix with equal values does
            // not belong to this node.
            if (PCloning::placementOf(object, objectClass) != worldMatrix) {
                continue;
            }
            PResult result = description->m_addDependents != nullptr
                                 ? description->m_addDependents(component, cluster, object, objectClass)
                                 : addOnce(component, object, objectClass);
            if (result != ZE_RESULT_NO_ERROR) {
                return result;
            }
        }
    }
    return ZE_RESULT_NO_ERROR;
}

}  // namespace

PResult PInstancesComponent::addDependentInstances(PInstancesComponent& component, PCluster* cluster, PBase* object,
                                                   PClassDescriptor* objectClass) {
    if (object == nullptr || objectClass == nullptr) {
        return ZE_RESULT_NO_ERROR;
    }
    PCloning::PCloneKind kind = PCloning::findCloneKindOfClass(objectClass);
    if (kind == PCloning::PCloneKind::Node) {
        PResult result = addOnce(component, object, objectClass);
        auto* node = static_cast<PScene::PNode*>(object);
        // A node that was already held still has its placed objects collected, since addOnce
        // reports success for it.
        if (result != ZE_RESULT_NO_ERROR || cluster == nullptr || node->m_worldMatrix == nullptr) {
            return result;
        }
        return addPlacedObjects(component, cluster, node->m_worldMatrix);
    }
    const PCloning::PCloneKindDescription* description = PCloning::getCloneKind(kind);
    if (description != nullptr && description->m_addDependents != nullptr) {
        return description->m_addDependents(component, cluster, object, objectClass);
    }
    return addOnce(component, object, objectClass);
}

}  // namespace Zizuz
