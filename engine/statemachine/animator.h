// The animator classes as the gameplay module registers them: an animator
// with its animation set, state machines and variables, the component that
// holds one and the event it sends. Their state machines and evaluation are
// the animator system's; these are the reflected shells it fills in.
#pragma once

#include "engine/core/array.h"
#include "engine/core/base.h"
#include "engine/core/class_registration.h"
#include "engine/scene/component.h"
#include "engine/scene/event_data.h"

namespace Zizuz {

namespace PAnimation {
class PAnimationSet;
}

namespace PGameplay {

class PAnimator : public PBase {
    ZIZUZ_REFLECTED_CLASS();

    PAnimation::PAnimationSet* m_animationSet = nullptr;
    PArray<PBase*> m_stateMachines;
    PArray<PBase*> m_variables;
};

class PAnimatorComponent : public PComponent {
    ZIZUZ_REFLECTED_CLASS();

    PAnimatorComponent() : PComponent(getStaticClassDescriptor()) {}

    PAnimator* m_animator = nullptr;
    PArray<PBase*> m_variables;
};

// Sent when an animator's state changes; it names the state. The name is
// held in place, as event copies in queues and rings own no heap memory.
class PAnimatorEventData : public PEvent::PEventData {
    ZIZUZ_REFLECTED_CLASS();

    PAnimatorEventData() : PEventData(getStaticClassDescriptor()) {}
    PEventData* constructInPlace(void* memory) const override { return constructDefault<PAnimatorEventData>(memory); }
    // The event part, then the state name.
    PResult copyTo(PEventData& target) const override;

    // At most 31 characters; longer names are cut.
    void setState(const char* state);
    const char* getState() const { return m_state; }

    char m_state[PEvent::kEventNameSize] = {};
};

}  // namespace PGameplay
}  // namespace Zizuz
