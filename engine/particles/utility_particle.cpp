// The particle module.
#include "engine/particles/utility_particle.h"

#include <initializer_list>

#include "engine/core/object_model.h"
#include "engine/particles/depth_sort.h"
#include "engine/particles/emitter.h"
#include "engine/particles/emitter_instance.h"
#include "engine/particles/particle_budget_block.h"
#include "engine/particles/particle_effect.h"
#include "engine/particles/particle_element_layout.h"
#include "engine/particles/particle_elements.h"
#include "engine/particles/particle_job.h"
#include "engine/particles/particle_operation_types.h"
#include "engine/particles/particle_process_header.h"
#include "engine/particles/particle_process_type.h"
#include "engine/particles/particle_scene_hooks.h"
#include "engine/particles/state_objects.h"

namespace Zizuz {
namespace PParticle {

// Completes the classes first, then enters the registries in the type tree, and only then lists
// the element and operation types. The job allocator comes last.
PResult PUtilityParticle::initialize() {
    PClassDescriptor* classes[] = {
        PParticleEmission::getStaticClassDescriptor(),
        PParticleUpdate::getStaticClassDescriptor(),
        PParticleGeomGen::getStaticClassDescriptor(),
        PEmitter::getStaticClassDescriptor(),
        PEmitterInstance::getStaticClassDescriptor(),
        PParticleBudgetBlock::getStaticClassDescriptor(),
        PStateObjectEntry::getStaticClassDescriptor(),
        PStateObjects::getStaticClassDescriptor(),
        PParticleElementConfig::getStaticClassDescriptor(),
        PParticleElementConfigs::getStaticClassDescriptor(),
        PEmitterInstancePortion::getStaticClassDescriptor(),
        PParticleFx::getStaticClassDescriptor(),
        PParticleFxKey::getStaticClassDescriptor(),
        PParticleFxEmitter::getStaticClassDescriptor(),
        PParticleFxEmitterInstance::getStaticClassDescriptor(),
        PParticleFxFactory::getStaticClassDescriptor(),
        PParticleFxAnimationNetworkInstance::getStaticClassDescriptor(),
        PParticleFxInstance::getStaticClassDescriptor(),
        PParticleProcessHeader::getStaticClassDescriptor(),
        PParticleProcessUpdateOperation::getStaticClassDescriptor(),
        PParticleProcessEmissionOperation::getStaticClassDescriptor(),
    };
    initializeClasses(classes);
    std::uint32_t stateCount = 0;
    // The state classes come as an array with its length returned through the pointer, so the list
    // above need not name them.
    PClassDescriptor* const* states = getParticleStateClasses(&stateCount);
    initializeClasses(states, stateCount);
    for (PNamedSemanticDescriptor* registry :
         {getParticleElementTypeDescriptor(), getParticleEmissionTypeDescriptor(), getParticleUpdateTypeDescriptor(),
          getParticleGeomGenTypeDescriptor()}) {
        // A registry already in the tree is left alone, which keeps a repeated start-up from
        // inserting it twice.
        if (!registry->isInTypeTree()) {
            PType::insertIntoTypeTree(registry);
        }
    }
    setParticleElementDefaults();
    for (std::uint32_t index = 0; index < kParticleElementTypeCount; ++index) {
        PParticleElementRegistry::registerSemantic(getParticleElementTypes()[index]);
    }
    registerParticleOperationTypes();
    installParticleSceneHooks();
    // This is the one step whose result is reported. If it fails, the registrations and hooks
    // above are already in place and are not undone here.
    return createParticleJobAllocator();
}

// Frees the sort scratch and job allocator, then removes the hooks and takes the types out by
// name. It has no step of its own for the completed classes or for the registries' place in the
// type tree, and it reports success in every case.
PResult PUtilityParticle::terminate() {
    releaseSortScratch();
    releaseParticleJobAllocator();
    removeParticleSceneHooks();
    // Walks the same table and count as initialize, so that each type listed there is taken out
    // again.
    for (std::uint32_t index = 0; index < kParticleElementTypeCount; ++index) {
        PParticleElementRegistry::unregisterSemantic(getParticleElementTypes()[index]);
    }
    unregisterParticleOperationTypes();
    return ZE_RESULT_NO_ERROR;
}

PUtilityParticle& getUtilityParticle() {
    // Created on the first call and shared by later callers.
    static PUtilityParticle module;
    return module;
}

}  // namespace PParticle
}  // namespace Zizuz
