// Trigger events.
#include "engine/scene/trigger_event_data.h"

#include "engine/core/caller.h"
#include "engine/core/data_member_registration.h"
#include "engine/scene/quarry_component.h"
#include "engine/scene/trigger.h"

namespace Zizuz {
namespace PGameplay {

// Carries one entry or exit to event handlers: the trigger, the quarry and the direction. copyTo()
// copies the base part first and stops if that fails, leaving the target's three own fields as
// they were. The target must be a PTriggerEventData, since the downcast is not checked.
PResult PTriggerEventData::copyTo(PEventData& target) const {
    PResult result = PEventData::copyTo(target);
    if (result != ZE_RESULT_NO_ERROR) {
        return result;
    }
    auto& event = static_cast<PTriggerEventData&>(target);
    event.m_trigger = m_trigger;
    event.m_quarry = m_quarry;
    event.m_entering = m_entering;
    return ZE_RESULT_NO_ERROR;
}

// This class registers getters but no data members, so it offers scripts no way to write its
// fields.
ZIZUZ_DEFINE_CLASS(PTriggerEventData, PClassDescriptorConcrete, PEvent::PEventData, "PTriggerEventData")
void PTriggerEventData::describeClass(PClassDescriptor* descriptor) {
    ZIZUZ_SCRIPT_METHOD(descriptor, "getTrigger", &PTriggerEventData::getTrigger);
    ZIZUZ_SCRIPT_METHOD(descriptor, "getQuarry", &PTriggerEventData::getQuarry);
    ZIZUZ_SCRIPT_METHOD(descriptor, "isEntering", &PTriggerEventData::isEntering);
    ZIZUZ_SCRIPT_METHOD(descriptor, "isExiting", &PTriggerEventData::isExiting);
}

}  // namespace PGameplay
}  // namespace Zizuz
