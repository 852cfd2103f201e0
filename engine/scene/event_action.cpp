// The event action base class.
#include "engine/scene/event_action.h"

#include "engine/core/caller.h"
#include "engine/core/data_member_registration.h"
#include "engine/scene/event_data.h"

namespace Zizuz {
namespace PEvent {

ZIZUZ_DEFINE_CLASS(PEventAction, PClassDescriptorAbstract, PBase, "PEventAction")
void PEventAction::describeClass(PClassDescriptor* descriptor) {
    ZIZUZ_SCRIPT_METHOD(descriptor, "triggerEvent", &PEventAction::triggerEvent);
}

}  // namespace PEvent
}  // namespace Zizuz
