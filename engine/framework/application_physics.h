// How the world update reaches the physics bridge and the script scheduler:
// the bridge's overlapped step by default; tests install their own to see the
// steps.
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
    // Early in the update: the step in flight waited for, its results written back.
    PResult (*beginFrame)(PPhysics::PPhysicsWorld& world);
    // Late in the update: the next step requested for dt.
    PResult (*endFrame)(PPhysics::PPhysicsWorld& world, float dt);
    void (*runScheduler)(PScripting::PScheduler& scheduler);
};
const PApplicationPhysicsSteps& getApplicationPhysicsSteps();
// Null restores the bridge's calls; the table must outlive its use.
void setApplicationPhysicsSteps(const PApplicationPhysicsSteps* steps);

}  // namespace PFramework
}  // namespace Zizuz
