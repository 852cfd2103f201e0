// The physics interface: Bullet's shared objects, the simulation thread with
// its start and done semaphores, the script calls recorded during a step and
// the step helpers of the application.
#include "engine/physics/physics_interface.h"

#include <climits>
#include <cstring>

#include <BulletCollision/CollisionDispatch/btDefaultCollisionConfiguration.h>
#include <BulletDynamics/ConstraintSolver/btSequentialImpulseConstraintSolver.h>
#include <BulletDynamics/Dynamics/btDiscreteDynamicsWorld.h>
#include <LinearMath/btAlignedAllocator.h>

#include "engine/core/class_descriptor_kinds.h"
#include "engine/core/log.h"
#include "engine/core/memory_base.h"
#include "engine/core/profiler.h"
#include "engine/core/sync_event.h"
#include "engine/core/sync_handle.h"
#include "engine/physics/bullet_contact_dispatcher.h"
#include "engine/physics/bullet_objects.h"
#include "engine/physics/physics_script_handler.h"
#include "engine/physics/physics_world.h"
#include "engine/serialization/cluster_format.h"
#include "engine/physics/physics_class_layers.h"

namespace Zizuz {
namespace PPhysics {

using PInternal::bulletDelete;
using PInternal::bulletNew;

namespace {

// Runs one Bullet step at a time on a second thread and brings its outcome back to the thread that
// asked for it. requestPhysicsStep asks the world to start; once the start semaphore is released,
// simulationThread steps the world in m_worldToSimulate and releases the done semaphore, which
// waitForSimulation takes. Both threads use the step's fields and the array of recorded script
// calls without a lock: the semaphores alone decide whose turn it is. So a step has to be waited
// for before those fields are written again.
void* allocateAligned(std::size_t size, int alignment) {
    return memAlignedAlloc(size, static_cast<std::uint64_t>(alignment));
}
// Bullet's plain hook passes no alignment, so 1 asks for no more than the allocator gives anyway.
// Both hooks draw on the same allocator, which lets freeBlock serve for either kind of block.
void* allocateUnaligned(std::size_t size) {
    return memAlignedAlloc(size, 1);
}
void freeBlock(void* block) {
    PMemoryBase::operator delete(block);
}

// Once installed the hooks stay: blocks from one allocator are never handed to another.
void routeBulletMemoryToEngine() {
    static bool installed = false;
    if (!installed) {
        btAlignedAllocSetCustomAligned(&allocateAligned, &freeBlock);
        btAlignedAllocSetCustom(&allocateUnaligned, &freeBlock);
        installed = true;
    }
}

// Takes the objects down in the reverse order of their making: the dispatcher holds a pointer to
// the collision configuration, so the configuration goes last. It also runs after a creation that
// stopped halfway, when some of the pointers are still null.
void releaseBulletObjects(PPhysicsInterfaceBullet& physics) {
    bulletDelete(physics.m_solver);
    auto* dispatcher = static_cast<PInternal::PBulletContactDispatcher*>(physics.m_dispatcher);
    bulletDelete(dispatcher);
    // The dispatcher was deleted through a local pointer of its constructed type, so the member
    // has to be cleared by hand.
    physics.m_dispatcher = nullptr;
    bulletDelete(physics.m_collisionConfiguration);
}

}  // namespace

PPhysicsInterfaceBullet::~PPhysicsInterfaceBullet() {
    terminate(this);
}

std::uint32_t PPhysicsInterfaceBullet::getPhysicsEngineID() {
    return PSerialization::PBinary::kPhysicsEngineID;
}

// Builds in the order of dependence: memory hooks, configuration, dispatcher, solver, script call
// array, semaphores and last the thread, which uses them from its first pass.
PResult PPhysicsInterfaceBullet::initialize(PPhysicsInterfaceBullet* physics, const PPhysicsInterfaceSettings& settings) {
    // A second call while the simulation is available succeeds without looking at the new
    // settings.
    if (physics->m_simulationAvailable != 0) {
        return ZE_RESULT_NO_ERROR;
    }
    if (settings.m_useEngineAllocator) {
        // Has to come before the first Bullet object is made, since a block must be freed by the
        // allocator it came from.
        routeBulletMemoryToEngine();
    }
    physics->m_raycastQueueCapacity = settings.m_raycastQueueCapacity;
    physics->m_scriptScheduler = settings.m_scriptScheduler;
    btDefaultCollisionConstructionInfo info;
    physics->m_collisionConfiguration = bulletNew<btDefaultCollisionConfiguration>(info);
    if (physics->m_collisionConfiguration != nullptr) {
        void* storage = btAlignedAlloc(sizeof(PInternal::PBulletContactDispatcher), 16);
        if (storage != nullptr) {
            std::memset(storage, 0, sizeof(PInternal::PBulletContactDispatcher));
            physics->m_dispatcher = ::new (storage) PInternal::PBulletContactDispatcher(physics->m_collisionConfiguration);
        }
    }
    if (physics->m_dispatcher != nullptr) {
        physics->m_solver = bulletNew<btSequentialImpulseConstraintSolver>();
    }
    // The solver is only tried once the dispatcher exists, and the dispatcher once the
    // configuration does, so a null solver stands for a failure of any of the three. The array
    // gets its full size here, so that recording during a step never allocates.
    if (physics->m_solver == nullptr ||
        physics->m_pendingScriptCalls.resize(kPendingScriptCallCapacity) != ZE_RESULT_NO_ERROR) {
        logPrintf(3, "The physics interface cannot make its Bullet objects\n");
        releaseBulletObjects(*physics);
        return ZE_RESULT_OUT_OF_MEMORY;
    }
    physics->m_pendingScriptCallCount = 0;
    physics->m_startSemaphoreCreated = physics->m_startSemaphore.initialize(0, 1) == ZE_RESULT_NO_ERROR;
    physics->m_doneSemaphoreCreated = physics->m_doneSemaphore.initialize(0, 1) == ZE_RESULT_NO_ERROR;
    physics->m_stop = 0;
    physics->m_timeStep = 1.0f / 60.0f;
    physics->m_simulationAvailable = 1;
    PThreadCreateParams params(&simulationThread);
    params.m_name = "ZizuzEngineBulletThread";
    params.m_stackSize = 0x20000;
    params.m_priority = 1;
    params.m_userData = physics;
    const PResult result = PThread::create(&physics->m_thread, params);
    physics->m_threadStarted = result == ZE_RESULT_NO_ERROR;
    if (result != ZE_RESULT_NO_ERROR) {
        // Without the thread no step could ever be waited for.
        physics->m_simulationAvailable = 0;
    }
    return result;
}

// Each stage looks at its own flag and clears it, so a call on an interface that never started, or
// the destructor's call after an explicit one, passes over the thread and the semaphores. Script
// calls recorded but not yet queued are discarded.
PResult PPhysicsInterfaceBullet::terminate(PPhysicsInterfaceBullet* physics) {
    if (physics->m_threadStarted != 0) {
        // A step still in flight ends first, so that the stop below is seen
        // by a pass of its own.
        if (physics->m_stepInFlight != 0) {
            PSyncEvent::wait(physics->m_doneSemaphore.m_handle);
            physics->m_stepInFlight = 0;
        }
        // With no world the last pass skips the simulation and only answers the stop. Both fields
        // are written before the start is released, because the thread reads them right after
        // taking it.
        physics->m_worldToSimulate = nullptr;
        physics->m_stop = 1;
        physics->m_startSemaphore.release(1);
        // The thread releases the done semaphore on its stopping pass too, so this wait is
        // answered before the join.
        PSyncEvent::wait(physics->m_doneSemaphore.m_handle);
        std::uint32_t exitCode = 0;
        PThread::join(&physics->m_thread, &exitCode);
        PThread::waitForExit(&physics->m_thread);
        physics->m_threadStarted = 0;
    }
    if (physics->m_startSemaphoreCreated != 0) {
        closeSyncHandle(&physics->m_startSemaphore.m_handle);
        physics->m_startSemaphoreCreated = 0;
    }
    if (physics->m_doneSemaphoreCreated != 0) {
        closeSyncHandle(&physics->m_doneSemaphore.m_handle);
        physics->m_doneSemaphoreCreated = 0;
    }
    physics->m_simulationAvailable = 0;
    physics->m_pendingScriptCallCount = 0;
    physics->m_pendingScriptCalls.reset();
    releaseBulletObjects(*physics);
    return ZE_RESULT_NO_ERROR;
}

PResult PPhysicsInterfaceBullet::waitForSimulation(PPhysicsWorld*) {
    PPhysicsInterface& physics = getPhysicsInterface();
    if (physics.m_simulationAvailable == 0) {
        return ZE_RESULT_NOT_INITIALIZED;
    }
    // Without a step in flight no done signal is coming: waiting would hang.
    if (physics.m_stepInFlight == 0) {
        return ZE_RESULT_NO_ERROR;
    }
    // Once the done semaphore is taken, the thread is back to waiting for a start, so the recorded
    // calls can be read here without a lock. The flag is cleared even when the wait reports a
    // failure.
    const PResult result = PSyncEvent::wait(physics.m_doneSemaphore.m_handle);
    physics.m_stepInFlight = 0;
    physics.queueRecordedScriptCalls();
    return result;
}

// Every pass takes one start and gives one done, also without a world to step or when stopping; a
// pass that gave none would leave the waiting thread blocked.
std::uint64_t PPhysicsInterfaceBullet::simulationThread(void* userData) {
    auto& physics = *static_cast<PPhysicsInterfaceBullet*>(userData);
    for (;;) {
        PSyncEvent::wait(physics.m_startSemaphore.m_handle);
        PPhysicsWorld* world = physics.m_worldToSimulate;
        if (world != nullptr && world->m_bulletWorld != nullptr) {
            PProfiling::PProfileScope* scope = PProfiling::beginProfileScope("Bullet", 1, nullptr, 0, 0);
            const float timeStep = physics.m_timeStep;
            // The sub-step limit of INT_MAX keeps Bullet from dropping time when a step is much
            // longer than the fixed sub-step. For a step of 0 the limit is 0, with which Bullet
            // runs no sub-step at all.
            world->m_bulletWorld->stepSimulation(timeStep, timeStep != 0.0f ? INT_MAX : 0, physics.m_fixedTimeStep);
            // Casts are served after the step, so they see the bodies where it left them, and
            // before the done signal, so their results are there once the wait returns.
            world->serveQueuedCasts();
            if (scope != nullptr) {
                PProfiling::endProfileScope(scope);
            }
        }
        // Read after the start: the main thread sets it before releasing it.
        const bool stop = physics.m_stop != 0;
        physics.m_doneSemaphore.release(1);
        if (stop) {
            return 0;
        }
    }
}

void PPhysicsInterfaceBullet::recordScriptCall(const PTypedObject& target, const PPhysicsCallbackData& data) {
    // Targets without a script handler are left out here, so they take no room in the array.
    if (m_scriptScheduler == nullptr || !hasScriptHandler(target)) {
        return;
    }
    // The array is never grown during a step: with 256 entries the 257th call only sets the flag,
    // and the message is left to queueRecordedScriptCalls.
    if (m_pendingScriptCallCount >= m_pendingScriptCalls.count()) {
        m_pendingScriptCallsDropped = 1;
        return;
    }
    PPendingScriptCall& call = m_pendingScriptCalls[m_pendingScriptCallCount++];
    call.m_target = target;
    call.m_objectA = data.m_collisionObjectA;
    call.m_objectB = data.m_collisionObjectB;
    std::memcpy(call.m_impactPosition, data.m_impactPosition.m_elements, sizeof(call.m_impactPosition));
    call.m_amount = data.m_amount;
}

void PPhysicsInterfaceBullet::queueRecordedScriptCalls() {
    const std::uint32_t count = m_pendingScriptCallCount;
    // The count goes back to 0 before anything is dispatched, so the next step records from the
    // first entry again.
    m_pendingScriptCallCount = 0;
    if (m_pendingScriptCallsDropped != 0) {
        m_pendingScriptCallsDropped = 0;
        logPrintf(1, "More than %u contact script calls in one physics step; the rest were dropped\n",
                  m_pendingScriptCalls.count());
    }
    for (std::uint32_t i = 0; i < count; ++i) {
        const PPendingScriptCall& call = m_pendingScriptCalls[i];
        PPhysicsCallbackData data;
        data.m_collisionObjectA = call.m_objectA;
        data.m_collisionObjectB = call.m_objectB;
        data.m_impactPosition = Math::Vector3(call.m_impactPosition[0], call.m_impactPosition[1], call.m_impactPosition[2]);
        data.m_amount = call.m_amount;
        dispatchContactToScript(call.m_target, data, m_scriptScheduler);
    }
}

ZIZUZ_PHYSICS_LAYER(PPhysicsInterfaceBase, PClassDescriptorAbstract, PBase)
ZIZUZ_PHYSICS_LAYER(PPhysicsInterfaceBullet, PClassDescriptorAbstract, PPhysicsInterfaceBase)
ZIZUZ_PHYSICS_LAYER(PPhysicsInterface, PClassDescriptorAbstract, PPhysicsInterfaceBullet)

PPhysicsInterface& getPhysicsInterface() {
    // Constructed on the first call and destroyed at program exit, where its destructor runs
    // terminate and so ends the thread.
    static PPhysicsInterface physics;
    return physics;
}

// The step protocol.

PResult requestPhysicsStep(PPhysicsWorld& world, float timeStep, float fixedTimeStep) {
    // The interface holds the parameters of a single step, so the world's last one has to be
    // finished before they are replaced.
    const PResult waited = world.waitForPendingStep();
    if (waited != ZE_RESULT_NO_ERROR) {
        return waited;
    }
    const std::int32_t before = world.m_simulationPending;
    world.m_simulationPending = 1;
    const PResult result = world.startSimulation(timeStep, fixedTimeStep);
    if (result != ZE_RESULT_NO_ERROR) {
        world.m_simulationPending = before;
    }
    return result;
}

float overlappedFixedTimeStep(float timeStep) {
    // Up to a thirtieth of a second the step is halved, beyond that quartered: 0.0167 gives two
    // sub-steps of about 0.0083, while 0.05 gives four of 0.0125.
    const float fixedTimeStep = timeStep > 0.033333335f ? timeStep * 0.25f : timeStep * 0.5f;
    // A step so tiny that its half rounds to 0 is used whole, so only a step of 0 yields a fixed
    // sub-step of 0.
    return fixedTimeStep == 0.0f ? timeStep : fixedTimeStep;
}

PResult stepPhysicsSynchronously(PPhysicsWorld& world, float timeStep, bool pushKinematicBodies) {
    if (pushKinematicBodies) {
        // The bodies are pushed before the request, while no new step has been started that could
        // read them halfway through.
        const PResult pushed = world.updateKinematicRigidBodies();
        if (pushed != ZE_RESULT_NO_ERROR) {
            return pushed;
        }
    }
    if (timeStep != 0.0f) {
        // A refused request leaves nothing to wait for; the last results are
        // written back all the same.
        requestPhysicsStep(world, timeStep, timeStep);
    }
    const PResult waited = world.waitForPendingStep();
    if (waited != ZE_RESULT_NO_ERROR) {
        return waited;
    }
    world.update();
    return ZE_RESULT_NO_ERROR;
}

PResult beginOverlappedPhysicsFrame(PPhysicsWorld& world) {
    const PResult waited = world.waitForPendingStep();
    if (waited != ZE_RESULT_NO_ERROR) {
        return waited;
    }
    // The results are written back only after a successful wait, as the simulation thread may
    // change the bodies until then.
    world.update();
    return ZE_RESULT_NO_ERROR;
}

PResult endOverlappedPhysicsFrame(PPhysicsWorld& world, float timeStep) {
    return requestPhysicsStep(world, timeStep, overlappedFixedTimeStep(timeStep));
}

}  // namespace PPhysics
}  // namespace Zizuz
