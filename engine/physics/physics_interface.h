// The physics interface: the Bullet objects every world shares and the
// simulation thread "ZizuzEngineBulletThread", fed one step at a time through
// a start and a done semaphore; and the step helpers the application calls.
#pragma once

#include <cstdint>

#include "engine/core/array.h"
#include "engine/core/base.h"
#include "engine/core/class_registration.h"
#include "engine/core/result.h"
#include "engine/core/semaphore.h"
#include "engine/core/thread.h"
#include "engine/core/typed_object.h"
#include "engine/physics/physics_cast_result.h"

class btCollisionDispatcher;
class btDefaultCollisionConfiguration;
class btSequentialImpulseConstraintSolver;

namespace Zizuz {

namespace PScripting {
class PScheduler;
}

namespace PPhysics {

class PPhysicsWorld;

// What the application passes to initialise.
struct PPhysicsInterfaceSettings {
    // Routes Bullet's memory through the engine allocator.
    bool m_useEngineAllocator = true;
    std::uint32_t m_raycastQueueCapacity = 16;
    PScripting::PScheduler* m_scriptScheduler = nullptr;
};

// A script-handler call recorded on the simulation thread, queued on the
// main thread once the step has been waited for.
struct PPendingScriptCall {
    PTypedObject m_target{nullptr, nullptr};
    PTypedObject m_objectA{nullptr, nullptr};
    PTypedObject m_objectB{nullptr, nullptr};
    float m_impactPosition[3];
    float m_amount;
};

class PPhysicsInterfaceBase : public PBase {
    ZIZUZ_REFLECTED_CLASS();

    PPhysicsInterfaceBase() = default;
    PPhysicsInterfaceBase(const PPhysicsInterfaceBase&) = delete;
    PPhysicsInterfaceBase& operator=(const PPhysicsInterfaceBase&) = delete;

    // Set by the application from initialise's result; loaded worlds come up only while set.
    std::int32_t m_initialized = 0;
    std::uint32_t m_raycastQueueCapacity = 0;
    // Through which the script handlers of contacts are called; none in the game.
    PScripting::PScheduler* m_scriptScheduler = nullptr;
};

class PPhysicsInterfaceBullet : public PPhysicsInterfaceBase {
    ZIZUZ_REFLECTED_CLASS();

    static constexpr std::uint32_t kPendingScriptCallCapacity = 256;

    PPhysicsInterfaceBullet() = default;
    ~PPhysicsInterfaceBullet();

    static std::uint32_t getPhysicsEngineID();
    // The thread creation's result (0, or 9 when the thread cannot be
    // started); 13 when the Bullet objects cannot be made.
    static PResult initialize(PPhysicsInterfaceBullet* physics, const PPhysicsInterfaceSettings& settings);
    static PResult terminate(PPhysicsInterfaceBullet* physics);
    // 0 once the done semaphore was taken (at once when no step is in
    // flight), 21 when the simulation is not available; afterwards the
    // script calls recorded during the step are queued on the scheduler in
    // order.
    static PResult waitForSimulation(PPhysicsWorld* world);
    static std::uint64_t simulationThread(void* userData);

    // Recorded on the simulation thread; refused with a log line when full.
    void recordScriptCall(const PTypedObject& target, const PPhysicsCallbackData& data);
    void queueRecordedScriptCalls();

    btDefaultCollisionConfiguration* m_collisionConfiguration = nullptr;
    btCollisionDispatcher* m_dispatcher = nullptr;
    btSequentialImpulseConstraintSolver* m_solver = nullptr;
    PThread m_thread;
    std::uint8_t m_threadStarted = 0;
    PSemaphore m_startSemaphore;
    std::uint8_t m_startSemaphoreCreated = 0;
    PSemaphore m_doneSemaphore;
    std::uint8_t m_doneSemaphoreCreated = 0;
    PPhysicsWorld* m_worldToSimulate = nullptr;
    // 1 from a step's start until it was waited for: one step is in flight at
    // a time, whichever world it is for.
    std::uint8_t m_stepInFlight = 0;
    float m_timeStep = 0.0f;
    float m_fixedTimeStep = 0.0f;
    std::uint8_t m_stop = 0;
    std::uint8_t m_simulationAvailable = 0;
    // The interface's owned array: the script calls of the step in flight.
    PArray<PPendingScriptCall> m_pendingScriptCalls;
    std::uint32_t m_pendingScriptCallCount = 0;
    std::uint8_t m_pendingScriptCallsDropped = 0;
};

class PPhysicsInterface : public PPhysicsInterfaceBullet {
    ZIZUZ_REFLECTED_CLASS();
};

// The one interface of the program, made on first use.
PPhysicsInterface& getPhysicsInterface();

// The one step protocol of the applications. A step still pending for the
// world is waited for first; the world is marked pending, and the mark is
// put back when the request fails. The wait's or the request's result.
PResult requestPhysicsStep(PPhysicsWorld& world, float timeStep, float fixedTimeStep);
// Bullet's fixed sub-step of an overlapped step of timeStep.
float overlappedFixedTimeStep(float timeStep);
// A step of a world once a frame or sub-step: kinematic bodies pushed when
// asked, one step of timeStep requested (none for 0) and waited for, then
// the results written back. The push's or the wait's failure, else 0.
PResult stepPhysicsSynchronously(PPhysicsWorld& world, float timeStep, bool pushKinematicBodies);
// The overlapped step: early in the frame the last step is waited for (its
// failure returned) and written back; late in the frame the next one is
// requested, to run while the frame is rendered.
PResult beginOverlappedPhysicsFrame(PPhysicsWorld& world);
PResult endOverlappedPhysicsFrame(PPhysicsWorld& world, float timeStep);

}  // namespace PPhysics
}  // namespace Zizuz
