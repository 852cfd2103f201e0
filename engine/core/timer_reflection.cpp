// The reflected face of the engine clock: the class "PTimer" and its script
// function "GetTime".
#include "engine/core/caller.h"
#include "engine/core/timer.h"
#include "engine/core/wrapper_registration.h"

namespace Zizuz {
namespace {

void describeTimer(PClassDescriptor* descriptor) {
    ZIZUZ_SCRIPT_FUNCTION(descriptor, "GetTime", &PTimer::GetTime);
}

}  // namespace

PClassDescriptor* PTimer::getStaticClassDescriptor() {
    static PStaticWrapperRegistration<PTimer> registration("PTimer", &describeTimer);
    return registration.completed();
}

}  // namespace Zizuz
