// How the world update reaches the physics bridge and the script scheduler:
// the bridge's calls by default; tests install their own to see the steps.
#pragma once

#include "engine/core/result.h"

namespace Zizuz {
namespace PPhysics {
class PPhysicsWorld;
}
namespace PScripting {
class PScheduler;
}
namespace PFramework {

struct PApplicationPhysicsSteps {
    PResult (*waitForSimulation)(PPhysics::PPhysicsWorld& world);
    void (*update)(PPhysics::PPhysicsWorld& world);
    PResult (*startSimulation)(PPhysics::PPhysicsWorld& world, float dt, float subStep);
    void (*runScheduler)(PScripting::PScheduler& scheduler);
};
const PApplicationPhysicsSteps& getApplicationPhysicsSteps();
// Null restores the bridge's calls; the table must outlive its use.
void setApplicationPhysicsSteps(const PApplicationPhysicsSteps* steps);

}  // namespace PFramework
}  // namespace Zizuz
