// The animator classes.
#include "engine/statemachine/animator.h"

#include <cstring>

#include "engine/animation/animatable_component.h"
#include "engine/core/caller.h"
#include "engine/core/data_member_registration.h"

namespace Zizuz {
namespace PGameplay {

PResult PAnimatorEventData::copyTo(PEventData& target) const {
    PResult result = PEventData::copyTo(target);
    if (result == ZE_RESULT_NO_ERROR) {
        std::memcpy(static_cast<PAnimatorEventData&>(target).m_state, m_state, sizeof(m_state));
    }
    return result;
}

void PAnimatorEventData::setState(const char* state) {
    const std::size_t length = state != nullptr ? strnlen(state, sizeof(m_state) - 1) : 0;
    if (length != 0) {
        std::memcpy(m_state, state, length);
    }
    m_state[length] = '\0';
}

ZIZUZ_DEFINE_CLASS(PAnimator, PClassDescriptorConcrete, PBase, "PAnimator")
void PAnimator::describeClass(PClassDescriptor* descriptor) {
    ZIZUZ_DATA_MEMBER(PAnimator, m_animationSet, 0);
    ZIZUZ_DATA_MEMBER(PAnimator, m_stateMachines, 0);
    ZIZUZ_DATA_MEMBER(PAnimator, m_variables, 0);
}

ZIZUZ_DEFINE_CLASS(PAnimatorComponent, PClassDescriptorConcrete, PComponent, "PAnimatorComponent")
void PAnimatorComponent::describeClass(PClassDescriptor* descriptor) {
    ZIZUZ_DATA_MEMBER(PAnimatorComponent, m_animator, 0);
    ZIZUZ_DATA_MEMBER(PAnimatorComponent, m_variables, 0);
}

ZIZUZ_DEFINE_CLASS(PAnimatorEventData, PClassDescriptorConcrete, PEvent::PEventData, "PAnimatorEventData")
void PAnimatorEventData::describeClass(PClassDescriptor* descriptor) {
    ZIZUZ_DATA_MEMBER(PAnimatorEventData, m_state, 0);
    ZIZUZ_SCRIPT_METHOD(descriptor, "getState", &PAnimatorEventData::getState);
}

}  // namespace PGameplay
}  // namespace Zizuz
