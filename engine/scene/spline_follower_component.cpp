// Spline followers advanced by the world update.
#include "engine/scene/spline_follower_component.h"

#include "engine/core/class_descriptor_kinds.h"
#include "engine/core/data_member_registration.h"
#include "engine/core/vector_math.h"
#include "engine/scene/entity.h"
#include "engine/scene/instances_component.h"
#include "engine/scene/node.h"
#include "engine/scene/spline.h"

namespace Zizuz {
namespace PGameplay {

// Advances a distance along a spline at every update and places the entity's scene node at the
// frame the spline gives there. update() adds to m_distanceTravelled, asks m_spline for the
// transform, finds the instances component through instancesOf() and writes to the node found in
// it. The distance is what one update hands on to the next.
ZIZUZ_DEFINE_CLASS(PSplineFollowerComponent, PClassDescriptorConcrete, PComponent, "PSplineFollowerComponent")
void PSplineFollowerComponent::describeClass(PClassDescriptor* descriptor) {
    ZIZUZ_DATA_MEMBER(PSplineFollowerComponent, m_spline, 0);
    ZIZUZ_DATA_MEMBER(PSplineFollowerComponent, m_speed, 0);
    ZIZUZ_DATA_MEMBER(PSplineFollowerComponent, m_distanceTravelled, 0);
    ZIZUZ_DATA_MEMBER(PSplineFollowerComponent, m_offset, 0);
    ZIZUZ_DATA_MEMBER(PSplineFollowerComponent, m_autoUpdate, 0);
}

namespace {

// The entity's first component of exactly the instances class.
PInstancesComponent* instancesOf(PEntity* entity) {
    const PClassDescriptor* instancesClass = PInstancesComponent::getStaticClassDescriptor();
    for (PComponent* component = entity != nullptr ? entity->m_firstComponent : nullptr; component != nullptr;
         component = component->m_next) {
        // An exact match of descriptors: components of derived classes are passed over, and the
        // match is what makes the static_cast below valid.
        if (component->m_componentType == instancesClass) {
            return static_cast<PInstancesComponent*>(component);
        }
    }
    return nullptr;
}

}  // namespace

void PSplineFollowerComponent::update(float elapsedSeconds) {
    if (m_spline == nullptr || !m_autoUpdate) {
        return;
    }
    // The distance grows before a node is looked for, so an entity without one still keeps its
    // place on the spline. At speed 2 a step of 0.5 adds 1; a negative speed runs backwards.
    m_distanceTravelled += elapsedSeconds * m_speed;
    Math::Matrix4 transform = Math::Matrix4::identity();
    m_spline->getSplinePointAndRotation(m_distanceTravelled, transform, false);
    PInstancesComponent* instances = instancesOf(getEntity());
    if (instances == nullptr) {
        return;
    }
    PTypedObject node = instances->getInstanceOfType(PScene::PNode::getStaticClassDescriptor());
    if (node.m_object == nullptr) {
        return;
    }
    static_cast<PScene::PNode*>(node.m_object)->setLocalMatrix(PMatrix4(transform));
}

}  // namespace PGameplay
}  // namespace Zizuz
