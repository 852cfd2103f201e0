// Physics worlds: the reflected world data with its lists of models,
// character controllers and kinematic bodies; the Bullet world with its
// broadphase, collision masks and queues of casts served by the next step;
// membership, stepping, write-back, casts and contact reports.
#pragma once

#include <cstdint>

#include "engine/core/array.h"
#include "engine/core/base.h"
#include "engine/core/class_registration.h"
#include "engine/core/result.h"
#include "engine/core/typed_object.h"
#include "engine/core/vector_math.h"
#include "engine/physics/physics_cast_result.h"
#include "engine/physics/physics_rigid_body.h"

class btAxisSweep3;
class btDiscreteDynamicsWorld;
class btDynamicsWorld;
class btGhostPairCallback;

namespace Zizuz {
namespace PPhysics {

class PPhysicsCharacterController;
class PPhysicsCharacterControllerBase;
class PPhysicsModel;
class PPhysicsShape;

class PPhysicsWorldBase : public PBase {
    ZIZUZ_REFLECTED_CLASS();

    PPhysicsWorldBase() = default;
    PPhysicsWorldBase(const PPhysicsWorldBase&) = delete;
    PPhysicsWorldBase& operator=(const PPhysicsWorldBase&) = delete;

    Math::Vector3 m_gravity = Math::Vector3(0.0f, -9.8f, 0.0f);
    float m_timeStep = 1.0f;
    Math::Vector3 m_worldMin = Math::Vector3(-5000.0f, -5000.0f, -5000.0f);
    Math::Vector3 m_worldMax = Math::Vector3(5000.0f, 5000.0f, 5000.0f);
    // 1 while a requested step has not been waited for.
    std::int32_t m_simulationPending = 0;
    std::uint32_t m_raycastsCompleted = 0;
    std::uint32_t m_raycastsPending = 0;
    std::uint32_t m_shapecastsCompleted = 0;
    std::uint32_t m_shapecastsPending = 0;
    PPhysicsModel* m_models = nullptr;
    PPhysicsCharacterControllerBase* m_characterControllers = nullptr;
    PPhysicsRigidBody* m_kinematicRigidBodies = nullptr;
};

struct PRaycastRequest {
    float m_from[3];
    float m_to[3];
    std::int32_t m_group;
};

struct PShapecastRequest {
    float m_from[3];
    float m_to[3];
    std::int32_t m_group;
    // The request's own copy of the cast shape; the step deletes it.
    PPhysicsShape* m_shape;
};

class PPhysicsWorldBullet : public PPhysicsWorldBase {
    ZIZUZ_REFLECTED_CLASS();

    PPhysicsWorldBullet();
    ~PPhysicsWorldBullet();

    // 0 once the world is complete (also when it was already); 21 without the
    // interface's Bullet objects; 9 for bounds that are not finite or not
    // ordered; 14 when a part cannot be made, and nothing made is kept.
    PResult createBulletWorld();
    PResult releaseBulletWorld();
    // Waits for a step requested and not yet waited for; 0 when none was.
    PResult waitForPendingStep();

    btDiscreteDynamicsWorld* m_bulletWorld = nullptr;
    btAxisSweep3* m_broadphase = nullptr;
    btGhostPairCallback* m_ghostPairCallback = nullptr;
    std::uint16_t m_collisionMasks[PPhysicsRigidBodyBase::kCollisionGroupCount];
    PArray<PRaycastRequest> m_raycastRequests;
    PArray<PRaycastResult> m_raycastResults;
    std::uint32_t m_raycastCapacity = 0;
    PArray<PShapecastRequest> m_shapecastRequests;
    PArray<PRaycastResult> m_shapecastResults;
    std::uint32_t m_shapecastCapacity = 0;
};

class PPhysicsWorld : public PPhysicsWorldBullet {
    ZIZUZ_REFLECTED_CLASS();

    PPhysicsWorld() = default;
    // Waits for a pending step; models and controllers stay, without a world.
    ~PPhysicsWorld();

    // Stepping (the step protocol of the application).
    PResult startSimulation(float timeStep, float fixedTimeStep);
    PResult updateKinematicRigidBodies();
    PResult update();
    PResult enableCollisionBetweenGroups(std::uint32_t groupA, std::uint32_t groupB);

    // Membership.
    PResult prepareAddModel(PPhysicsModel& model);
    PResult addRigidBody(PPhysicsRigidBody& body);
    PResult attachRigidBody(PPhysicsRigidBody& body);
    PResult removeRigidBody(PPhysicsRigidBody& body);
    PResult removeModel(PPhysicsModel& model);
    PResult addCharacterController(PPhysicsCharacterController& controller);
    PResult removeCharacterController(PPhysicsCharacterController& controller);

    // Casts: closest hit from `from` to `to` in a group (15: every group).
    bool castRay(const Math::Vector3& from, const Math::Vector3& to, PRaycastResult& result,
                 std::uint32_t group) const;
    bool castShape(PPhysicsShape& shape, const Math::Vector3& from, const Math::Vector3& to, PRaycastResult& result,
                   std::uint32_t group) const;

    // Script casts.
    PTypedObject castRayFromScript(const Math::Vector3& from, const Math::Vector3& to, Math::Vector4* point,
                                   Math::Vector4* normal);
    PTypedObject castRayFromScriptWithCollisionGroup(const Math::Vector3& from, const Math::Vector3& to,
                                                     Math::Vector4* point, Math::Vector4* normal,
                                                     PCollisionGroup group);
    PTypedObject castSphereFromScript(float radius, const Math::Vector3& from, const Math::Vector3& to,
                                      Math::Vector4* point, Math::Vector4* normal);
    PTypedObject castSphereFromScriptWithCollisionGroup(float radius, const Math::Vector3& from,
                                                        const Math::Vector3& to, Math::Vector4* point,
                                                        Math::Vector4* normal, PCollisionGroup group);
    // Queued casts, served by the next step; -1 (and a log line) when the
    // request cannot be stored.
    std::int32_t addAsyncRaycastFromScriptWithCollisionGroup(const Math::Vector3& from, const Math::Vector3& to,
                                                             PCollisionGroup group);
    PTypedObject getAsyncRaycastResultFromScript(std::uint32_t index, Math::Vector4& point, Math::Vector4& normal);
    std::int32_t addSphereShapecastFromScriptWithCollisionGroup(float radius, const Math::Vector3& from,
                                                                const Math::Vector3& to, PCollisionGroup group);
    PTypedObject getAsyncSphereShapecastResultFromScript(std::uint32_t index, Math::Vector4& point,
                                                         Math::Vector4& normal);
    // Native form of the queued shapecast: the request owns a copy of the shape.
    std::int32_t addShapecast(const PPhysicsShape& shape, const Math::Vector3& from, const Math::Vector3& to,
                              std::uint32_t group);

    // Run on the simulation thread after the Bullet step: serves the queues.
    void serveQueuedCasts();
    // Installed as the Bullet world's internal tick callback.
    static void contactTickCallback(btDynamicsWorld* world, float timeStep);

private:
    void removeBodyFromBulletWorld(PPhysicsRigidBody& body);
    void attachCharacterController(PPhysicsCharacterController& controller);
    PTypedObject readQueuedResult(const PArray<PRaycastResult>& results, std::uint32_t completed,
                                  std::uint32_t index, Math::Vector4& point, Math::Vector4& normal);
};

}  // namespace PPhysics
}  // namespace Zizuz
