// The world update's physics and scheduler calls.
#include "engine/framework/application_physics.h"

#include "engine/core/scripting/scheduler.h"
#include "engine/physics/physics_interface.h"
#include "engine/physics/physics_world.h"

namespace Zizuz {
namespace PFramework {

namespace {

const PApplicationPhysicsSteps kBridgeSteps = {
    [](PPhysics::PPhysicsWorld& world) { return PPhysics::PPhysicsInterfaceBullet::waitForSimulation(&world); },
    [](PPhysics::PPhysicsWorld& world) { world.update(); },
    [](PPhysics::PPhysicsWorld& world, float dt, float subStep) { return world.startSimulation(dt, subStep); },
    [](PScripting::PScheduler& scheduler) { scheduler.update(); },
};
const PApplicationPhysicsSteps* s_steps = &kBridgeSteps;

}  // namespace

const PApplicationPhysicsSteps& getApplicationPhysicsSteps() { return *s_steps; }

void setApplicationPhysicsSteps(const PApplicationPhysicsSteps* steps) { s_steps = steps != nullptr ? steps : &kBridgeSteps; }

}  // namespace PFramework
}  // namespace Zizuz
