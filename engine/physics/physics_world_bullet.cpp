// The Bullet side of physics worlds: building and releasing the Bullet world,
// requesting and waiting for steps, pushing kinematic bodies and writing
// characters and dynamic bodies back to their targets.
#include <algorithm>
#include <cmath>

#include <BulletCollision/BroadphaseCollision/btAxisSweep3.h>
#include <BulletCollision/CollisionDispatch/btCollisionDispatcher.h>
#include <BulletCollision/CollisionDispatch/btDefaultCollisionConfiguration.h>
#include <BulletCollision/CollisionDispatch/btGhostObject.h>
#include <BulletCollision/CollisionShapes/btCompoundShape.h>
#include <BulletDynamics/ConstraintSolver/btSequentialImpulseConstraintSolver.h>
#include <BulletDynamics/Dynamics/btDiscreteDynamicsWorld.h>
#include <BulletDynamics/Dynamics/btRigidBody.h>

#include "engine/core/log.h"
#include "engine/physics/bullet_conversions.h"
#include "engine/physics/bullet_objects.h"
#include "engine/physics/physics_character_controller.h"
#include "engine/physics/physics_interface.h"
#include "engine/physics/physics_shape.h"
#include "engine/physics/physics_targets.h"
#include "engine/physics/physics_world.h"
#include "engine/scene/node.h"
#include "engine/serialization/world_matrix.h"

namespace Zizuz {
namespace PPhysics {

using PInternal::bulletDelete;
using PInternal::bulletNew;
using PInternal::fromBullet;
using PInternal::toBullet;

// Builds a Bullet world from the interface's shared dispatcher, solver and configuration plus a
// broadphase of its own, and carries transforms between Bullet bodies and their engine targets
// around a step. startSimulation hands the world to the simulation thread through a semaphore, and
// until that step is waited for the thread works on the Bullet data. For that reason
// updateKinematicRigidBodies and update call waitForPendingStep before they touch a body.
// Kinematic targets flow into Bullet; character and dynamic transforms flow out. The interface
// keeps a single record of the step in flight, shared by the worlds.
PPhysicsWorldBullet::PPhysicsWorldBullet() {
    for (std::uint16_t& mask : m_collisionMasks) {
        mask = 0xFFFF;
    }
    // Bit n of a mask stands for group n, matching the 1 << group that castFilterOf builds. 0xFFFD
    // has bit 1 clear and the rest set, so this entry refuses group 1 alone.
    m_collisionMasks[PCollisionGroup::ZE_COLLISIONGROUP_STATIC] = 0xFFFD;
    // Only bits 0 and 1 are set, so this entry accepts groups 0 and 1; for group 2 the test 0x0003
    // & 4 gives 0.
    m_collisionMasks[PCollisionGroup::ZE_COLLISIONGROUP_CHARACTER] = 0x0003;
}

PPhysicsWorldBullet::~PPhysicsWorldBullet() {
    waitForPendingStep();
    // The thread must never step a freed world, whatever its pending mark says.
    PPhysicsInterface& physics = getPhysicsInterface();
    // Catches a step that startSimulation recorded in m_stepInFlight while m_simulationPending was
    // not 1. Comparing the world pointer avoids waiting here for another world's step.
    if (physics.m_stepInFlight != 0 && physics.m_worldToSimulate == static_cast<PPhysicsWorld*>(this)) {
        PPhysicsInterfaceBullet::waitForSimulation(static_cast<PPhysicsWorld*>(this));
    }
    // Must follow the waits: releaseBulletWorld does not wait by itself.
    releaseBulletWorld();
}

PResult PPhysicsWorldBullet::waitForPendingStep() {
    if (m_simulationPending != 1) {
        return ZE_RESULT_NO_ERROR;
    }
    // Cleared before the wait, so a failed wait is reported once and the next call returns 0 at
    // once.
    m_simulationPending = 0;
    return PPhysicsInterfaceBullet::waitForSimulation(static_cast<PPhysicsWorld*>(this));
}

PResult PPhysicsWorldBullet::createBulletWorld() {
    if (m_bulletWorld != nullptr) {
        return ZE_RESULT_NO_ERROR;
    }
    PPhysicsInterface& physics = getPhysicsInterface();
    if (physics.m_collisionConfiguration == nullptr || physics.m_dispatcher == nullptr ||
        physics.m_solver == nullptr) {
        return ZE_RESULT_NOT_INITIALIZED;
    }
    const Math::Vector3 size = m_worldMax - m_worldMin;
    // Written as !(size > 0) so that NaN fails too. The default bounds, -5000 to 5000, give 10000
    // on each axis and pass; equal minimum and maximum give 0 and are refused.
    if (!isFiniteVector(m_worldMin) || !isFiniteVector(m_worldMax) || !(size.getX() > 0.0f) ||
        !(size.getY() > 0.0f) || !(size.getZ() > 0.0f) || !isFiniteVector(m_gravity)) {
        logPrintf(1, "A physics world's bounds or gravity are not finite, or its bounds are inverted; it is not built\n");
        return ZE_RESULT_UNKNOWN_ERROR;
    }
    // Half-made worlds are never kept: the next attempt starts from nothing.
    auto fail = [this]() {
        releaseBulletWorld();
        return ZE_RESULT_RESOURCE_UNAVAILABLE;
    };
    // Parts still held without a world are freed before their pointers are overwritten below.
    bulletDelete(m_broadphase);
    bulletDelete(m_ghostPairCallback);
    // The sweep stores box edges as 16-bit steps across these bounds: 10000 units over 65535 steps
    // is about 0.15 units each, so wider bounds give coarser boxes. 16384 is the number of proxies
    // it has room for. With a null pair cache it creates its own, and false keeps its ray
    // accelerator enabled.
    m_broadphase = bulletNew<btAxisSweep3>(toBullet(m_worldMin), toBullet(m_worldMax), 16384, nullptr, false);
    if (m_broadphase == nullptr) {
        return fail();
    }
    m_ghostPairCallback = bulletNew<btGhostPairCallback>();
    if (m_ghostPairCallback == nullptr) {
        return fail();
    }
    // Bullet's ghost objects learn of their overlaps through this callback; without it their
    // overlap lists stay empty.
    m_broadphase->getOverlappingPairCache()->setInternalGhostPairCallback(m_ghostPairCallback);
    m_bulletWorld = bulletNew<btDiscreteDynamicsWorld>(physics.m_dispatcher, m_broadphase, physics.m_solver,
                                                      physics.m_collisionConfiguration);
    if (m_bulletWorld == nullptr) {
        return fail();
    }
    // Bullet runs this callback after each internal substep, so one step request that is split
    // into several substeps calls it several times.
    m_bulletWorld->setInternalTickCallback(&PPhysicsWorld::contactTickCallback);
    m_bulletWorld->setGravity(toBullet(m_gravity));
    if (physics.m_raycastQueueCapacity != 0) {
        // The capacity is what both arrays really hold.
        m_raycastRequests.resize(physics.m_raycastQueueCapacity);
        m_raycastResults.resize(physics.m_raycastQueueCapacity);
        // Taking the smaller count means an index below the capacity is valid in both arrays. The
        // shapecast queue gets no room here; it starts at 0 and grows in makeRoom on first use.
        m_raycastCapacity = std::min(m_raycastRequests.count(), m_raycastResults.count());
    }
    return ZE_RESULT_NO_ERROR;
}

PResult PPhysicsWorldBullet::releaseBulletWorld() {
    // The order matters: Bullet's world destructor still removes its objects' proxies through the
    // broadphase, and removing pairs can call the ghost callback, so the callback goes last.
    bulletDelete(m_bulletWorld);
    bulletDelete(m_broadphase);
    bulletDelete(m_ghostPairCallback);
    // Requests hold their shape copies as raw pointers, so resetting the array alone would leak
    // the copies that no step has served.
    for (std::uint32_t i = 0; i < m_shapecastsPending && i < m_shapecastRequests.count(); ++i) {
        delete m_shapecastRequests[i].m_shape;
        m_shapecastRequests[i].m_shape = nullptr;
    }
    m_raycastRequests.reset();
    m_raycastResults.reset();
    m_shapecastRequests.reset();
    m_shapecastResults.reset();
    m_raycastCapacity = 0;
    m_shapecastCapacity = 0;
    m_raycastsPending = 0;
    // With the completed counts at 0, readQueuedResult answers indices handed out earlier as
    // misses.
    m_raycastsCompleted = 0;
    m_shapecastsPending = 0;
    m_shapecastsCompleted = 0;
    return ZE_RESULT_NO_ERROR;
}

PResult PPhysicsWorld::startSimulation(float timeStep, float fixedTimeStep) {
    PPhysicsInterface& physics = getPhysicsInterface();
    if (m_broadphase == nullptr || physics.m_simulationAvailable == 0) {
        return ZE_RESULT_NOT_INITIALIZED;
    }
    // The thread reads the world and the time step of the step in flight: a
    // request made before that step was waited for (another world's, or one
    // that skipped the wait) waits for it here, on that world's behalf.
    if (physics.m_stepInFlight != 0) {
        if (PPhysicsWorld* other = physics.m_worldToSimulate; other != nullptr && other != this) {
            // The wait below uses up the other world's step, so its mark is dropped; otherwise its
            // next waitForPendingStep would wait for a step already accounted for.
            other->m_simulationPending = 0;
        }
        const PResult waited = PPhysicsInterfaceBullet::waitForSimulation(this);
        if (waited != ZE_RESULT_NO_ERROR) {
            return waited;
        }
    }
    physics.m_timeStep = timeStep;
    // A fixed step of 0 means one substep length equal to the whole step: (0.02, 0) stores 0.02
    // for both.
    physics.m_fixedTimeStep = fixedTimeStep != 0.0f ? fixedTimeStep : timeStep;
    physics.m_worldToSimulate = this;
    // Released only after the world and both times are stored, because the thread may start
    // reading them at once.
    const PResult released = physics.m_startSemaphore.release(1);
    // If the release fails no step will run, so none is marked in flight and no later call waits
    // for it.
    physics.m_stepInFlight = released == ZE_RESULT_NO_ERROR ? 1 : 0;
    return released;
}

PResult PPhysicsWorld::updateKinematicRigidBodies() {
    if (m_broadphase == nullptr) {
        return ZE_RESULT_NOT_INITIALIZED;
    }
    waitForPendingStep();
    for (PPhysicsRigidBody* body = m_kinematicRigidBodies; body != nullptr; body = body->m_nextKinematicRigidBody) {
        // Skips list entries with no Bullet body, bodies Bullet no longer treats as kinematic, and
        // bodies with nothing to follow.
        if (body->m_bulletBody == nullptr || !body->m_bulletBody->isKinematicObject() ||
            (body->m_targetNode == nullptr && body->m_targetWorldMatrix == nullptr)) {
            continue;
        }
        Math::Matrix4 target;
        // A node's local-to-world matrix takes precedence; getTargetMatrix serves when there is no
        // node or the node has no such matrix.
        if (body->m_targetNode != nullptr && body->m_targetNode->getLocalToWorldMatrix() != nullptr) {
            target = body->m_targetNode->getLocalToWorldMatrix()->getMatrix().toMatrix4();
        } else {
            target = body->getTargetMatrix();
        }
        body->m_bulletBody->setWorldTransform(PInternal::toBulletTransform(target));
    }
    return ZE_RESULT_NO_ERROR;
}

PResult PPhysicsWorld::update() {
    if (m_bulletWorld == nullptr) {
        return ZE_RESULT_NOT_INITIALIZED;
    }
    waitForPendingStep();
    for (PPhysicsCharacterControllerBase* base = m_characterControllers; base != nullptr; base = base->m_next) {
        auto& controller = static_cast<PPhysicsCharacterController&>(*base);
        writeTargetMatrix(controller.m_targetNode, controller.m_targetWorldMatrix,
                          PMatrix4(controller.m_currentWorldMatrix));
    }
    const btCollisionObjectArray& objects = m_bulletWorld->getCollisionObjectArray();
    for (int i = 0; i < objects.size(); ++i) {
        const btRigidBody* bulletBody = btRigidBody::upcast(objects[i]);
        // Kinematic bodies are left out because their targets drive them, not the reverse.
        // Sleeping bodies have not moved, so their targets already hold the right matrix. Ghost
        // objects fail the upcast and come through the controller loop above.
        if (bulletBody == nullptr || bulletBody->getUserPointer() == nullptr ||
            bulletBody->isStaticOrKinematicObject() || bulletBody->getActivationState() == ISLAND_SLEEPING) {
            continue;
        }
        // The user pointer is a void*, so it is first cast back to PBase* and only then down to
        // the body class.
        auto& body = *static_cast<PPhysicsRigidBody*>(static_cast<PBase*>(bulletBody->getUserPointer()));
        if (body.m_targetNode == nullptr && body.m_targetWorldMatrix == nullptr) {
            continue;
        }
        const btTransform& transform = bulletBody->getWorldTransform();
        btVector3 origin = transform.getOrigin();
        const auto* compound = static_cast<const btCompoundShape*>(bulletBody->getCollisionShape());
        if (compound != nullptr && compound->isCompound() && compound->getNumChildShapes() > 0) {
            // A compound's body origin sits at the mass frame, so the offset is turned into world
            // space and taken off. With offset (0, 1, 0), a quarter turn about Z makes it (-1, 0,
            // 0), and a Bullet origin of (5, 2, 0) becomes (6, 2, 0).
            origin -= transform.getBasis() * toBullet(body.m_massFrameTransform.getTranslation());
        }
        const Math::Matrix3 rotation(Math::normalize(PInternal::fromBullet(transform.getRotation())));
        const Math::Matrix3 initialRotation(Math::normalize(body.m_initialOrientation));
        const Math::Matrix4 initial = body.m_initialTransform.toMatrix4();
        // Applies only the turn made since the start to the initial 3x3 part, which keeps any
        // scale held there. If the rotation still equals the initial one, the first two factors
        // cancel and the initial part comes back. The transpose stands in for the inverse, which
        // holds because the quaternions were normalized.
        const Math::Matrix3 basis = rotation * Math::transpose(initialRotation) * initial.getUpper3x3();
        writeTargetMatrix(body.m_targetNode, body.m_targetWorldMatrix, PMatrix4(Math::Matrix4(basis, fromBullet(origin))));
    }
    return ZE_RESULT_NO_ERROR;
}

}  // namespace PPhysics
}  // namespace Zizuz
