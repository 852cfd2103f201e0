// Trigger receivers and their callback records.
#include "engine/scene/trigger_receiver_component.h"

#include "engine/core/data_member_registration.h"
#include "engine/core/scripting/script.h"
#include "engine/scene/quarry_component.h"
#include "engine/scene/trigger.h"

namespace Zizuz {
namespace PGameplay {

// Registers receivers and their callback records with reflection. A receiver supplies the two
// handlers that PTrigger::callReceiver() chooses between by direction, and the record tells the
// queued script which receiver, trigger and quarry took part.
ZIZUZ_DEFINE_CLASS(PTriggerReceiverComponent, PClassDescriptorConcrete, PComponent, "PTriggerReceiverComponent")
void PTriggerReceiverComponent::describeClass(PClassDescriptor* descriptor) {
    // Scripts read what data set up; only loading writes it.
    ZIZUZ_DATA_MEMBER(PTriggerReceiverComponent, m_script, PClassMember::kFlagReadOnly);
    ZIZUZ_DATA_MEMBER(PTriggerReceiverComponent, m_entryHandler, PClassMember::kFlagReadOnly);
    ZIZUZ_DATA_MEMBER(PTriggerReceiverComponent, m_exitHandler, PClassMember::kFlagReadOnly);
}

ZIZUZ_DEFINE_CLASS(PTriggerReceiverTypeCallbackData, PClassDescriptorAbstract, PBase,
                   "PTriggerReceiverTypeCallbackData")
void PTriggerReceiverTypeCallbackData::describeClass(PClassDescriptor* descriptor) {
    ZIZUZ_DATA_MEMBER(PTriggerReceiverTypeCallbackData, m_triggerReceiverComponent, 0);
    ZIZUZ_DATA_MEMBER(PTriggerReceiverTypeCallbackData, m_trigger, 0);
    ZIZUZ_DATA_MEMBER(PTriggerReceiverTypeCallbackData, m_quarryComponent, 0);
    // The count as it stood when the call was queued. Scripts read it from here, as the receiver's
    // own m_entryCount is not registered and may have changed by the time they run.
    ZIZUZ_DATA_MEMBER(PTriggerReceiverTypeCallbackData, m_entryCount, 0);
}

}  // namespace PGameplay
}  // namespace Zizuz
