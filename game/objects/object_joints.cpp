// Hair controls on the model's controlled joints.
#include "engine/core/log.h"
#include "framework/animation/dae_objects.h"
#include "framework/animation/joint_drivers.h"
#include "game/objects/object_base.h"

// Each successful call adds another control, even for a joint that already has one. The list owns
// it, so the returned pointer is good only until clearHairControls. The file name serves only the
// log message.
ObjectBase::HairControl* ObjectBase::controlHair(const char* jointName, const char* fileName) {
    if (m_model == nullptr) {
        return nullptr;
    }
    FDaeControlJoint* joint = jointName != nullptr ? m_model->findControlJoint(jointName) : nullptr;
    if (joint == nullptr) {
        const char* name = getName();
        Zizuz::logPrintf(1, "controlHair:: %s はありません。(%s)(%s)\n", jointName != nullptr ? jointName : "",
                         name != nullptr ? name : "", fileName != nullptr ? fileName : "");
        return nullptr;
    }
    auto* control = new HairControl;
    if (control == nullptr) {
        return nullptr;
    }
    control->m_joint = joint;
    return FDaeObjects::appendOrDelete(m_hairControls, control);
}

namespace {

void setHairControlsEnabled(Zizuz::PArray<ObjectBase::HairControl*>& controls, const char* jointName,
                            std::uint8_t enabled) {
    // A null or empty name selects all controls, including those without a joint; otherwise the
    // names are compared without regard to case.
    const bool all = jointName == nullptr || jointName[0] == '\0';
    for (ObjectBase::HairControl* control : controls) {
        if (all || (control->m_joint != nullptr &&
                    FDaeObjects::sameTextIgnoringCase(control->m_joint->getName(), jointName))) {
            control->m_enabled = enabled;
        }
    }
}

}  // namespace

void ObjectBase::disableHairControl(const char* jointName) { setHairControlsEnabled(m_hairControls, jointName, 0); }

void ObjectBase::enableHairControl(const char* jointName) { setHairControlsEnabled(m_hairControls, jointName, 1); }

// Sets the identity in both the control and its joint, and leaves m_enabled as it is.
void ObjectBase::resetHairControls() {
    for (HairControl* control : m_hairControls) {
        if (control->m_joint != nullptr) {
            control->m_matrix = Zizuz::Math::Matrix4::identity();
            control->m_joint->m_control = control->m_matrix;
        }
    }
}

// Deletes the controls without touching the joints, which keep their last matrix. Call
// resetHairControls first if they should return to the identity.
void ObjectBase::clearHairControls() {
    for (HairControl* control : m_hairControls) {
        delete control;
    }
    m_hairControls.reset();
}
