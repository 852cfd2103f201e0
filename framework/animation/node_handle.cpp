/*
 * Poses one named node of a model by hand, along a route that create picks once. It makes a
 * control joint for the name and looks at what that joint found. With a scene node and no
 * instance, the control is removed again and setLocalTransform writes the node's local matrix at
 * once, ignoring blend time and mode. Otherwise the handle keeps the control and starts its
 * transform blend. The handle stores plain pointers into the model, so it must be destroyed while
 * the model still exists.
 */
#include "framework/animation/node_handle.h"

#include "engine/scene/node.h"
#include "framework/animation/dae_controller.h"
#include "framework/animation/joint_drivers.h"
#include "framework/core/math_helpers.h"

FDaeNodeHandle* FDaeNodeHandle::create(FDaeController& model, const char* name) {
    if (name == nullptr) {
        return nullptr;
    }
    if (FDaeControlJoint* earlier = model.findControlJoint(name)) {
        model.removeControlJoint(earlier);
    }
    FDaeControlJoint* control = model.createControlJoint(name, true);
    if (control == nullptr) {
        return nullptr;
    }
    auto* handle = new FDaeNodeHandle();
    if (handle == nullptr) {
        model.removeControlJoint(control);
        return nullptr;
    }
    handle->m_model = &model;
    // Read from the control now, because the control may be removed just below.
    handle->m_node = control->m_instance == nullptr ? control->m_node : nullptr;
    if (handle->m_node != nullptr) {
        // A scene node is posed through its own matrix: a control on it
        // would multiply that matrix every frame.
        model.removeControlJoint(control);
    } else {
        handle->m_control = control;
        handle->m_blend = model.findTransformBlend(name);
    }
    return handle;
}

void FDaeNodeHandle::destroy(FDaeNodeHandle* handle) {
    if (handle == nullptr) {
        return;
    }
    if (handle->m_model != nullptr && handle->m_control != nullptr) {
        handle->m_model->removeControlJoint(handle->m_control);
    }
    delete handle;
}

void FDaeNodeHandle::setLocalTransform(const Zizuz::Math::Vector3& translation, const Zizuz::Math::Vector3& angles,
                                       const Zizuz::Math::Vector3& scale, float blendTime, std::int32_t mode) {
    // A handle whose blend was not found has no node either, so the call then does nothing.
    if (m_blend != nullptr) {
        m_blend->start(translation, angles, scale, blendTime, mode);
        return;
    }
    if (m_node != nullptr) {
        Zizuz::Math::Matrix4 local;
        composeTransform(local, translation, angles, scale);
        m_node->setLocalMatrix(Zizuz::PMatrix4(local));
    }
}
