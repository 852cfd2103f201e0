// The physics module's enumerations that scripts see by name.
#pragma once

namespace Zizuz {
namespace PPhysics {

// Registers "PCollisionGroup" and "PRigidBodyType"; called by every start of
// the physics module (a second start refreshes them).
void registerPhysicsScriptEnumerations();

}  // namespace PPhysics
}  // namespace Zizuz
