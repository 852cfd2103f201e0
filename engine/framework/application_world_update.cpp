// The engine's world step over the instances the application's world holds:
// animation, physics, cameras, attachments and attach points, triggers,
// timers, splines, particles, sprites, the octree, world matrices and the
// terrain, in a fixed order.
#include <cmath>

#include "engine/animation/network_instance.h"
#include "engine/animation/world_update.h"
#include "engine/core/timer.h"
#include "engine/framework/application.h"
#include "engine/framework/application_physics.h"
#include "engine/particles/particle_effect.h"
#include "engine/particles/particle_work_queue.h"
#include "engine/physics/physics_world.h"
#include "engine/rendering/mesh_instance.h"
#include "engine/scene/attachable_component.h"
#include "engine/scene/camera_controller_component.h"
#include "engine/scene/event_queue.h"
#include "engine/scene/octree_world.h"
#include "engine/scene/spline_follower_component.h"
#include "engine/scene/timer_component.h"
#include "engine/scene/trigger.h"
#include "engine/scene/world_matrix_update.h"
#include "engine/statemachine/animator.h"
#include "engine/sprite/sprite_animation.h"
#include "engine/terrain/terrain_pages.h"

namespace Zizuz {
namespace PFramework {

namespace {

template <class T, class F>
void forEachInstance(PWorld& world, F&& visit) {
    world.visitInstancesOfClass(
        T::getStaticClassDescriptor(),
        [](void* base, PClassDescriptor*, void* user) { (*static_cast<F*>(user))(*static_cast<T*>(static_cast<PBase*>(base))); },
        &visit);
}

}  // namespace

void testTriggers(PApplication& app) { PGameplay::updateTriggers(app.world, app.scriptScheduler); }

PResult PApplication::updateWorld(float dt) {
    const PApplicationPhysicsSteps& physics = getApplicationPhysicsSteps();
    // NaN counts as time having passed.
    const bool timePassed = !(dt == 0.0f);
    // The animation clock, then the networks of the animatable components
    // and the free-standing instances in one batch. A negative step only
    // leaves the clock alone; a step without a finite value would take the
    // clock's value away for good, so it counts as none there.
    const PResult animated = PAnimation::updateAnimationWorld(world, std::isfinite(dt) ? dt : 0.0f);
    if (animated != ZE_RESULT_NO_ERROR && animated != ZE_RESULT_ARGUMENT_OUT_OF_RANGE) {
        return animated;
    }
    if (timePassed) {
        // The animators step their state machines, then their networks are
        // evaluated in one batch on the worker pool; a component that cannot
        // run is passed over.
        forEachInstance<PGameplay::PAnimatorComponent>(
            world, [dt](PGameplay::PAnimatorComponent& animator) { (void)animator.stepMachines(dt); });
        {
            PAnimation::PAnimationNetworkBatch batch(16);
            forEachInstance<PGameplay::PAnimatorComponent>(
                world, [&batch](PGameplay::PAnimatorComponent& animator) { (void)animator.submitNetwork(batch); });
            batch.finish();
        }
        if (m_physicsWorld != nullptr) {
            const PResult waited = physics.beginFrame(*m_physicsWorld);
            if (waited != ZE_RESULT_NO_ERROR) {
                return waited;
            }
        }
        // Events queued since the last update (animation events, contacts)
        // reach their handlers before the scripts run.
        PEvent::flushEventQueue();
        if (scriptScheduler != nullptr) {
            physics.runScheduler(*scriptScheduler);
        }
    }
    forEachInstance<PGameplay::PCameraControllerComponent>(
        world, [dt](PGameplay::PCameraControllerComponent& camera) { camera.updateCamera(dt); });
    // Attachments follow their targets every call, so that a paused world
    // still shows them where their targets were put.
    forEachInstance<PGameplay::PAttachableComponent>(
        world, [](PGameplay::PAttachableComponent& attachable) { attachable.update(); });
    forEachInstance<PRendering::PMeshInstanceAttachPoint>(
        world, [](PRendering::PMeshInstanceAttachPoint& point) { point.update(); });
    if (timePassed) {
        testTriggers(*this);
        forEachInstance<PGameplay::PTimerComponent>(world,
                                                    [dt](PGameplay::PTimerComponent& timer) { timer.update(dt); });
        if (m_physicsWorld != nullptr) {
            // The step runs while the frame is rendered; a refused request
            // leaves nothing to wait for.
            physics.endFrame(*m_physicsWorld, dt);
        }
        forEachInstance<PGameplay::PSplineFollowerComponent>(
            world, [dt](PGameplay::PSplineFollowerComponent& follower) { follower.update(dt); });
        // Effects start and end first, then each budget block with members
        // is simulated on the worker pool and published before the frame is
        // drawn.
        forEachInstance<PParticle::PParticleFxInstance>(world, [](PParticle::PParticleFxInstance& effect) {
            effect.advance();
        });
        PParticle::driveParticleBudgetBlocks(&renderer, m_particleBudgetBlocks, 3, dt);
        // Sprite frames follow the engine clock, so frames a pause held back
        // are jumped over rather than played late.
        const double now = PTimer::GetTime();
        forEachInstance<PSprite::PSpriteAnimationInfoInstance>(
            world, [now](PSprite::PSpriteAnimationInfoInstance& sprite) { sprite.update(now); });
    }
    if (PHierarchy::POctreeWorld* octree = getOctree()) {
        if (timePassed) {
            octree->updateDynamicTree();
            octree->mergeDynamicTree();
        } else {
            octree->updateTrees();
            octree->mergeTrees();
        }
    }
    PScene::updateWorldMatrices(world);
    const PResult terrain = PTerrain::submitTerrainPages(renderer);
    if (terrain != ZE_RESULT_NO_ERROR) {
        return terrain;
    }
    // What this update queued is delivered now, so that the queue starts
    // every frame empty.
    PEvent::flushEventQueue();
    return ZE_RESULT_NO_ERROR;
}

}  // namespace PFramework
}  // namespace Zizuz
