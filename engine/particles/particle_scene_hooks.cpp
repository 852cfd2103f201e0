// The particle module's hooks into the scene.
#include "engine/particles/particle_scene_hooks.h"

#include "engine/particles/emitter_instance.h"
#include "engine/particles/particle_budget_block.h"
#include "engine/scene/spawner.h"

namespace Zizuz {
namespace PParticle {
namespace {

// Connects the two static hook pointers of PSpawner to adapters that pass an instance on to its
// budget block, or do nothing when the block is null. The hooks carry a plain PBase and the
// downcast is unchecked, so the caller must hand over nothing but a PEmitterInstance.
void addToBlock(PParticleBudgetBlock* block, PBase* instance) {
    if (block != nullptr) {
        block->addEmitterInstance(static_cast<PEmitterInstance*>(instance));
    }
}

void removeFromBlock(PParticleBudgetBlock* block, PBase* instance) {
    if (block != nullptr) {
        block->removeEmitterInstance(static_cast<PEmitterInstance*>(instance));
    }
}

}  // namespace

void installParticleSceneHooks() {
    PGameplay::PSpawner::s_addEmitterInstance = &addToBlock;
    PGameplay::PSpawner::s_removeEmitterInstance = &removeFromBlock;
}

void removeParticleSceneHooks() {
    PGameplay::PSpawner::s_addEmitterInstance = nullptr;
    PGameplay::PSpawner::s_removeEmitterInstance = nullptr;
}

}  // namespace PParticle
}  // namespace Zizuz
