// The world-update step of the animation networks.
#include "engine/animation/world_update.h"

#include "engine/animation/animatable_component.h"
#include "engine/animation/network_instance.h"
#include "engine/animation/time_controller.h"
#include "engine/core/world.h"

namespace Zizuz {
namespace PAnimation {
namespace {

// Null until a higher module sets it; updateAnimationWorld() then skips that pass.
PWorldNetworkVisitor g_characterNetworks = nullptr;

// Carries the batch and the first failure through the untyped user pointer of the world's visits.
struct PUpdateVisit {
    PAnimationNetworkBatch* m_batch;
    PResult m_result;
};

void addComponent(void* basePointer, PClassDescriptor*, void* user) {
    auto* visit = static_cast<PUpdateVisit*>(user);
    // The untyped pointer is read as PBase first and only then cast down, so the compiler can
    // apply any base offset.
    auto* component = static_cast<PAnimatableComponent*>(static_cast<PComponent*>(static_cast<PBase*>(basePointer)));
    visit->m_batch->add(&component->m_animationNetworkInstance);
}

void addInstance(void* basePointer, PClassDescriptor*, void* user) {
    auto* visit = static_cast<PUpdateVisit*>(user);
    // The callback has no way to stop the visit, so after a failure the remaining instances fall
    // through here and the first code is kept.
    if (visit->m_result != ZE_RESULT_NO_ERROR) {
        return;
    }
    auto* instance = static_cast<PAnimationNetworkInstance*>(static_cast<PBase*>(basePointer));
    // Its owner takes care of evaluating this one; adding it here would evaluate it twice.
    if (instance->m_ownerEvaluated) {
        return;
    }
    visit->m_result = visit->m_batch->add(instance);
}

}  // namespace

void setCharacterNetworkVisitor(PWorldNetworkVisitor visitor) { g_characterNetworks = visitor; }

PResult updateAnimationWorld(PWorld& world, float elapsedSeconds) {
    PResult result = PTimeController::advanceGlobalTime(elapsedSeconds);
    if (result != ZE_RESULT_NO_ERROR || elapsedSeconds == 0.0f) {
        return result;
    }
    // One batch serves all three passes. The visit points at it on the stack, so both are used
    // only within this call.
    PAnimationNetworkBatch batch(kWorldUpdateBatchCapacity);
    PUpdateVisit visit{&batch, ZE_RESULT_NO_ERROR};
    world.visitInstancesOfClass(PAnimatableComponent::getStaticClassDescriptor(), &addComponent, &visit);
    if (g_characterNetworks != nullptr) {
        g_characterNetworks(world, batch);
    }
    world.visitInstancesOfClass(PAnimationNetworkInstance::getStaticClassDescriptor(), &addInstance, &visit);
    // Reached after a failed add as well, so the networks already in the batch are completed
    // before the code is returned.
    batch.finish();
    return visit.m_result;
}

}  // namespace PAnimation
}  // namespace Zizuz
