// The world update's physics and scheduler calls.
#include "engine/framework/application_physics.h"

#include "engine/core/scripting/scheduler.h"
#include "engine/physics/physics_interface.h"

namespace Zizuz {
namespace PFramework {

namespace {

// The scheduler's update is a member function, so a lambda without captures adapts it to the
// table's plain function pointer.
const PApplicationPhysicsSteps kBridgeSteps = {
    &PPhysics::beginOverlappedPhysicsFrame,
    &PPhysics::endOverlappedPhysicsFrame,
    [](PScripting::PScheduler& scheduler) { scheduler.update(); },
};
// Never null: the setter swaps null for the bridge table, so the getter dereferences without a
// check.
const PApplicationPhysicsSteps* s_steps = &kBridgeSteps;

}  // namespace

const PApplicationPhysicsSteps& getApplicationPhysicsSteps() { return *s_steps; }

void setApplicationPhysicsSteps(const PApplicationPhysicsSteps* steps) { s_steps = steps != nullptr ? steps : &kBridgeSteps; }

}  // namespace PFramework
}  // namespace Zizuz
