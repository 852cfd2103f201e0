// What the particle module installs in the scene, which sits below it: the
// hand-off of spawned emitter instances to the spawner's budget block.
#pragma once

namespace Zizuz {
namespace PParticle {

void installParticleSceneHooks();
void removeParticleSceneHooks();

}  // namespace PParticle
}  // namespace Zizuz
