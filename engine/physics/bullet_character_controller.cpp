// The engine's kinematic character controller: Bullet's player step and its
// three sweeps, each followed by the hit hook, then the render matrix.
#include "engine/physics/bullet_character_controller.h"

#include <algorithm>
#include <cmath>

#include <BulletCollision/BroadphaseCollision/btCollisionAlgorithm.h>
#include <BulletCollision/CollisionDispatch/btCollisionWorld.h>
#include <BulletCollision/CollisionDispatch/btGhostObject.h>
#include <BulletCollision/CollisionShapes/btConvexShape.h>
#include <BulletDynamics/Dynamics/btRigidBody.h>

#include "engine/physics/bullet_conversions.h"
#include "engine/physics/physics_character_controller.h"
#include "engine/physics/physics_interface.h"
#include "engine/physics/physics_rigid_body.h"
#include "engine/physics/physics_world.h"
#include "engine/physics/physics_world_casts.h"
#include "engine/serialization/world_matrix.h"

namespace Zizuz {
namespace PPhysics {
namespace PInternal {

namespace {

// The closest hit of a sweep that is not the character itself nor one of
// its owner's ignored bodies, has contact response and whose normal is no
// steeper than the slope limit along up.
class PClosestOtherConvexResult : public btCollisionWorld::ClosestConvexResultCallback {
public:
    // The base gets two zero points because the sweep takes its start and end as separate
    // transforms; the callback's own points play no part in it. The up argument is the axis the
    // normal is measured against, and each sweep passes a different one.
    PClosestOtherConvexResult(const btCollisionObject* self, const PPhysicsCharacterControllerBullet* owner,
                              const btVector3& up, btScalar minimumSlopeDot)
        : btCollisionWorld::ClosestConvexResultCallback(btVector3(0, 0, 0), btVector3(0, 0, 0)),
          m_self(self),
          m_owner(owner),
          m_up(up),
          m_minimumSlopeDot(minimumSlopeDot) {}

    // Returning without calling the base leaves the closest fraction and hit object as they were,
    // so a rejected surface cannot hide an accepted one behind it.
    btScalar addSingleResult(btCollisionWorld::LocalConvexResult& result, bool normalInWorldSpace) override {
        if (result.m_hitCollisionObject == m_self || !result.m_hitCollisionObject->hasContactResponse() ||
            (m_owner != nullptr && m_owner->ignoresBody(result.m_hitCollisionObject))) {
            return btScalar(1.0);
        }
        // A normal given in the hit object's own space has to be turned into world space before it
        // can be compared with the axis.
        const btVector3 normal =
            normalInWorldSpace ? result.m_hitNormalLocal
                               : result.m_hitCollisionObject->getWorldTransform().getBasis() * result.m_hitNormalLocal;
        // With a limit of 0.707 (45 degrees), a floor tilted by 30 degrees has a dot product of
        // 0.866 and is kept, while one tilted by 60 degrees has 0.5 and is ignored.
        if (m_up.dot(normal) < m_minimumSlopeDot) {
            return btScalar(1.0);
        }
        return ClosestConvexResultCallback::addSingleResult(result, normalInWorldSpace);
    }

private:
    const btCollisionObject* m_self;
    const PPhysicsCharacterControllerBullet* m_owner;
    const btVector3 m_up;
    btScalar m_minimumSlopeDot;
};

// Normalising a zero vector would divide by zero. A walk with no horizontal part therefore gives a
// zero direction.
btVector3 normalizedOrZero(const btVector3& v) {
    return v.length() > SIMD_EPSILON ? v.normalized() : btVector3(0, 0, 0);
}

// Gives null for objects that are not rigid bodies, such as ghost objects; onHit relies on that.
const btRigidBody* rigidBodyOf(const btCollisionObject* object) {
    return btRigidBody::upcast(object);
}

}  // namespace

// The owner may be null, and the methods below test for it. The base is given +Y as its up
// direction.
PModifiedBulletKinematicCharacterController::PModifiedBulletKinematicCharacterController(
    PPhysicsCharacterControllerBullet* owner, btPairCachingGhostObject* ghost, btConvexShape* shape,
    btScalar stepHeight)
    : btKinematicCharacterController(ghost, shape, stepHeight, btVector3(0, 1, 0)), m_owner(owner) {}

// preStep copies the ghost's transform into the current and target positions from which the sweeps
// start, so it has to come first. The matrix is rebuilt last, from the position that remains after
// penetration recovery.
void PModifiedBulletKinematicCharacterController::updateAction(btCollisionWorld* world, btScalar timeStep) {
    preStep(world);
    playerStepWithHits(world, timeStep);
    // The walk displacement of a move is used by one step only.
    m_useWalkDirection = false;
    // Clearing this with the flag above makes the next step return right after its turn, before
    // gravity and the sweeps, unless a new move has been set.
    m_velocityTimeInterval = 0.0f;
    if (m_owner == nullptr) {
        return;
    }
    Math::Vector3 position = fromBullet(m_ghostObject->getWorldTransform().getOrigin());
    if (const PPhysicsWorld* ownerWorld = m_owner->m_world) {
        // The world bounds limit the position passed to the matrix; the ghost object itself is not
        // moved by this.
        position = Math::minPerElem(Math::maxPerElem(position, ownerWorld->m_worldMin), ownerWorld->m_worldMax);
    }
    m_owner->rebuildWorldMatrix(position, m_facing, m_upVector);
}

// Both arguments are checked because the ignored body can be on either side of the pair. The base
// then compares the collision filters.
bool PModifiedBulletKinematicCharacterController::needsCollision(const btCollisionObject* body0,
                                                                 const btCollisionObject* body1) {
    if (m_owner != nullptr && (m_owner->ignoresBody(body0) || m_owner->ignoresBody(body1))) {
        return false;
    }
    return btKinematicCharacterController::needsCollision(body0, body1);
}

// One pass may leave some overlap, so it repeats until a pass finds none, with at most five passes
// to bound the cost when the character is wedged in. m_touchingContact ends up true if any pass
// found an overlap.
void PModifiedBulletKinematicCharacterController::recoverFromPenetrations(btCollisionWorld* world) {
    int loops = 0;
    m_touchingContact = false;
    while (recoverFromPenetration(world)) {
        ++loops;
        m_touchingContact = true;
        if (loops > 4) {
            break;
        }
    }
}

// Lifts the character by the step height, plus any jump, so that the forward sweep can clear low
// obstacles. m_currentStepOffset records the lift, which stepDownWithHits takes back.
void PModifiedBulletKinematicCharacterController::stepUpWithHits(btCollisionWorld* world) {
    // The step lift applies when the vertical velocity is negative, which gravity makes it for a
    // character standing on the ground. A rising character gets the jump offset alone.
    const btScalar stepHeight = m_verticalVelocity < 0.0f ? m_stepHeight : btScalar(0.0);
    btTransform start;
    btTransform end;
    start.setIdentity();
    end.setIdentity();
    start.setOrigin(m_currentPosition);
    m_targetPosition =
        m_currentPosition + m_up * stepHeight + m_jumpAxis * (m_verticalOffset > 0.0f ? m_verticalOffset : 0.0f);
    // The start transform took the old position above, so this must stay after it. From here both
    // positions are the raised one, and the sweep still covers the way between.
    m_currentPosition = m_targetPosition;
    end.setOrigin(m_targetPosition);
    start.setRotation(m_currentOrientation);
    end.setRotation(m_targetOrientation);

    // Measured against the downward axis, this keeps surfaces that face down, such as ceilings,
    // within the slope limit.
    PClosestOtherConvexResult callback(m_ghostObject, m_owner, -m_up, m_maxSlopeCosine);
    // Makes the sweep meet the same groups as the ghost itself. The handle exists only while the
    // ghost is in a collision world.
    callback.m_collisionFilterGroup = m_ghostObject->getBroadphaseHandle()->m_collisionFilterGroup;
    callback.m_collisionFilterMask = m_ghostObject->getBroadphaseHandle()->m_collisionFilterMask;
    // The ghost's own sweep tests just the objects in its list of overlaps, while the world's
    // sweep searches the whole broadphase.
    if (m_useGhostObjectSweepTest) {
        m_ghostObject->convexSweepTest(m_convexShape, start, end, callback,
                                       world->getDispatchInfo().m_allowedCcdPenetration);
    } else {
        world->convexSweepTest(m_convexShape, start, end, callback, world->getDispatchInfo().m_allowedCcdPenetration);
    }

    if (callback.hasHit() && m_ghostObject->hasContactResponse() &&
        needsCollision(m_ghostObject, callback.m_hitCollisionObject)) {
        onHit(callback.m_hitCollisionObject, callback.m_hitPointWorld, callback.m_hitNormalWorld, -m_up);
        // Only a slope lifts the character; a ceiling stops the rise.
        if (callback.m_hitNormalWorld.dot(m_up) > 0.0f) {
            m_currentStepOffset = stepHeight * callback.m_closestHitFraction;
            if (m_interpolateUp) {
                m_currentPosition.setInterpolate3(m_currentPosition, m_targetPosition, callback.m_closestHitFraction);
            } else {
                m_currentPosition = m_targetPosition;
            }
        }
        btTransform& transform = m_ghostObject->getWorldTransform();
        // Recovery works on the ghost's transform, so the position is written there first and the
        // corrected one read back into both positions afterwards.
        transform.setOrigin(m_currentPosition);
        m_ghostObject->setWorldTransform(transform);
        recoverFromPenetrations(world);
        m_targetPosition = m_ghostObject->getWorldTransform().getOrigin();
        m_currentPosition = m_targetPosition;
        // A blocked jump loses its upward speed at once, so that the character starts to fall
        // instead of pushing at the obstacle for the rest of the rise.
        if (m_verticalOffset > 0.0f) {
            m_verticalOffset = 0.0f;
            m_verticalVelocity = 0.0f;
            m_currentStepOffset = m_stepHeight;
        }
    } else {
        // Nothing in the way: the full lift is remembered. With a step height of 0.35, the down
        // step starts its drop with that 0.35.
        m_currentStepOffset = stepHeight;
        m_currentPosition = m_targetPosition;
    }
}

// Moves by sweep and slide. A hit bends the target along the surface and the sweep is repeated
// from the same current position; the position advances only after a sweep with no accepted hit.
// Leaving the loop by a break therefore gives no movement in this step.
void PModifiedBulletKinematicCharacterController::stepForwardAndStrafeWithHits(btCollisionWorld* world,
                                                                               const btVector3& walkMove) {
    m_targetPosition = m_currentPosition + walkMove;
    // The horizontal direction tells onHit to use the walk velocity for the impact.
    const btVector3 motion = normalizedOrZero(btVector3(walkMove.getX(), 0.0f, walkMove.getZ()));
    btTransform start;
    btTransform end;
    start.setIdentity();
    end.setIdentity();
    btScalar fraction = 1.0f;
    int iterations = 10;
    // Each pass takes its hit fraction off the remaining share. A hit at 0.4 leaves 0.6, and a
    // free sweep then takes off 1 and ends the loop. The count of ten bounds a character that
    // keeps hitting at fraction 0.
    while (fraction > btScalar(0.01) && iterations-- > 0) {
        start.setOrigin(m_currentPosition);
        end.setOrigin(m_targetPosition);
        // Points against the travel. With a limit of 0, surfaces that face along the movement are
        // ignored, so the character can move away from something it touches.
        const btVector3 sweepDirectionNegative(m_currentPosition - m_targetPosition);
        start.setRotation(m_currentOrientation);
        end.setRotation(m_targetOrientation);

        PClosestOtherConvexResult callback(m_ghostObject, m_owner, sweepDirectionNegative, btScalar(0.0));
        callback.m_collisionFilterGroup = m_ghostObject->getBroadphaseHandle()->m_collisionFilterGroup;
        callback.m_collisionFilterMask = m_ghostObject->getBroadphaseHandle()->m_collisionFilterMask;
        const btScalar margin = m_convexShape->getMargin();
        // The shape is swept slightly enlarged to keep a gap to obstacles. The old margin must be
        // put back after the sweep, as the shape serves the other steps too.
        m_convexShape->setMargin(margin + m_addedMargin);
        // With no movement there is nothing to sweep; the callback keeps its fraction of 1 and the
        // loop ends after this pass.
        if (!(start == end)) {
            if (m_useGhostObjectSweepTest) {
                m_ghostObject->convexSweepTest(m_convexShape, start, end, callback,
                                               world->getDispatchInfo().m_allowedCcdPenetration);
            } else {
                world->convexSweepTest(m_convexShape, start, end, callback,
                                       world->getDispatchInfo().m_allowedCcdPenetration);
            }
        }
        m_convexShape->setMargin(margin);
        fraction -= callback.m_closestHitFraction;

        if (callback.hasHit() && m_ghostObject->hasContactResponse() &&
            needsCollision(m_ghostObject, callback.m_hitCollisionObject)) {
            onHit(callback.m_hitCollisionObject, callback.m_hitPointWorld, callback.m_hitNormalWorld, motion);
            updateTargetPositionBasedOnCollision(callback.m_hitNormalWorld);
            btVector3 direction = m_targetPosition - m_currentPosition;
            // The slide has left no movement, and normalising so short a vector would be
            // meaningless.
            if (direction.length2() <= SIMD_EPSILON) {
                break;
            }
            direction.normalize();
            // Against the wanted direction: stop rather than jitter in a corner.
            if (direction.dot(m_normalizedDirection) <= btScalar(0.0)) {
                break;
            }
        } else {
            m_currentPosition = m_targetPosition;
        }
    }
}

// Takes back the lift and adds this step's fall, then settles the character on the first walkable
// floor. A rising character is left where it is.
void PModifiedBulletKinematicCharacterController::stepDownWithHits(btCollisionWorld* world, btScalar timeStep) {
    bool runOnce = false;
    // Kept so that the drop can be worked out again from the same point for a small fall.
    const btVector3 originalPosition = m_targetPosition;
    btScalar downVelocity = (m_verticalVelocity < 0.0f ? -m_verticalVelocity : 0.0f) * timeStep;
    if (m_verticalVelocity > 0.0f) {
        return;
    }
    // The cap does not apply while a jump is still in the air.
    if (downVelocity > 0.0f && downVelocity > m_fallSpeed && (m_wasOnGround || !m_wasJumping)) {
        downVelocity = m_fallSpeed;
    }
    // With a lift of 0.35 and a fall of 0.05 the drop is 0.40, so on level ground the sweep meets
    // the floor near the height the character started from.
    btVector3 stepDrop = m_up * (m_currentStepOffset + downVelocity);
    m_targetPosition -= stepDrop;

    // Measured against up, this keeps floors within the slope limit; steeper faces do not stop the
    // drop.
    PClosestOtherConvexResult callback(m_ghostObject, m_owner, m_up, m_maxSlopeCosine);
    callback.m_collisionFilterGroup = m_ghostObject->getBroadphaseHandle()->m_collisionFilterGroup;
    callback.m_collisionFilterMask = m_ghostObject->getBroadphaseHandle()->m_collisionFilterMask;
    PClosestOtherConvexResult callback2(m_ghostObject, m_owner, m_up, m_maxSlopeCosine);
    callback2.m_collisionFilterGroup = callback.m_collisionFilterGroup;
    callback2.m_collisionFilterMask = callback.m_collisionFilterMask;

    // Runs at most twice, because runOnce blocks a second retry.
    for (;;) {
        btTransform start;
        btTransform end;
        btTransform endDouble;
        start.setIdentity();
        end.setIdentity();
        endDouble.setIdentity();
        start.setOrigin(m_currentPosition);
        end.setOrigin(m_targetPosition);
        start.setRotation(m_currentOrientation);
        end.setRotation(m_targetOrientation);
        // Twice the drop tells a small drop (stairs) from a large one.
        endDouble.setOrigin(m_targetPosition - stepDrop);
        if (m_useGhostObjectSweepTest) {
            m_ghostObject->convexSweepTest(m_convexShape, start, end, callback,
                                           world->getDispatchInfo().m_allowedCcdPenetration);
            // The longer sweep is needed just when the first finds no floor; it looks for one
            // within twice the drop.
            if (!callback.hasHit() && m_ghostObject->hasContactResponse()) {
                m_ghostObject->convexSweepTest(m_convexShape, start, endDouble, callback2,
                                               world->getDispatchInfo().m_allowedCcdPenetration);
            }
        } else {
            world->convexSweepTest(m_convexShape, start, end, callback, world->getDispatchInfo().m_allowedCcdPenetration);
            if (!callback.hasHit() && m_ghostObject->hasContactResponse()) {
                world->convexSweepTest(m_convexShape, start, endDouble, callback2,
                                       world->getDispatchInfo().m_allowedCcdPenetration);
            }
        }
        const btScalar downVelocity2 = (m_verticalVelocity < 0.0f ? -m_verticalVelocity : 0.0f) * timeStep;
        const bool hasHit = bounce_fix
                                ? (callback.hasHit() || callback2.hasHit()) && m_ghostObject->hasContactResponse() &&
                                      needsCollision(m_ghostObject, callback.m_hitCollisionObject)
                                : callback2.hasHit() && m_ghostObject->hasContactResponse() &&
                                      needsCollision(m_ghostObject, callback2.m_hitCollisionObject);
        const btScalar stepHeight = m_verticalVelocity < 0.0f ? m_stepHeight : btScalar(0.0);
        // Example with step height 0.35, lift 0.35 and fall 0.05, and a floor 0.6 below: the drop
        // of 0.40 misses it, the doubled 0.80 finds it, and the retry drops 0.35 + 0.35 = 0.70 and
        // lands. Without this the character would hover for a moment on each stair.
        if (downVelocity2 > 0.0f && downVelocity2 < stepHeight && hasHit && !runOnce &&
            (m_wasOnGround || !m_wasJumping)) {
            // A small fall: drop by the step height at once, for fast stairs.
            m_targetPosition = originalPosition;
            downVelocity = stepHeight;
            stepDrop = m_up * (m_currentStepOffset + downVelocity);
            m_targetPosition -= stepDrop;
            runOnce = true;
            continue;
        }
        break;
    }

    // The hit object is null when nothing was hit, so hasHit has to be tested first.
    const bool landed = callback.hasHit() && needsCollision(m_ghostObject, callback.m_hitCollisionObject);
    if ((m_ghostObject->hasContactResponse() && landed) || runOnce) {
        if (callback.hasHit()) {
            onHit(callback.m_hitCollisionObject, callback.m_hitPointWorld, callback.m_hitNormalWorld, m_up);
        }
        const btScalar fraction = (m_currentPosition.getY() - callback.m_hitPointWorld.getY()) / 2;
        if (bounce_fix) {
            m_currentPosition.setInterpolate3(m_currentPosition, m_targetPosition,
                                              full_drop ? callback.m_closestHitFraction : fraction);
        } else {
            // Stops where the shape touched. After a retry without a hit the fraction is still 1,
            // and the character takes the whole drop.
            m_currentPosition.setInterpolate3(m_currentPosition, m_targetPosition, callback.m_closestHitFraction);
        }
        full_drop = false;
        // onGround reads the vertical velocity and offset, so clearing both is what marks the
        // character as standing at the start of the next step.
        m_verticalVelocity = 0.0f;
        m_verticalOffset = 0.0f;
        m_wasJumping = false;
    } else {
        full_drop = true;
        if (bounce_fix) {
            downVelocity = (m_verticalVelocity < 0.0f ? -m_verticalVelocity : 0.0f) * timeStep;
            if (downVelocity > m_fallSpeed && (m_wasOnGround || !m_wasJumping)) {
                // Undoes the previous drop before applying the capped one, so the two do not add
                // up.
                m_targetPosition += stepDrop;
                downVelocity = m_fallSpeed;
                stepDrop = m_up * (m_currentStepOffset + downVelocity);
                m_targetPosition -= stepDrop;
            }
        }
        m_currentPosition = m_targetPosition;
    }
}

// Order matters here: turn, vertical speed, up, forward, down, then recovery. The lift of the up
// step has to be in place before the forward sweep and taken back after it.
void PModifiedBulletKinematicCharacterController::playerStepWithHits(btCollisionWorld* world, btScalar timeStep) {
    if (m_AngVel.length2() > 0.0f) {
        // Raising to the power of the time step makes damping independent of the step length: with
        // 0.5, one step of 1 second halves the speed, and two of half a second give 0.707 twice,
        // also a half.
        m_AngVel *= btPow(btScalar(1) - m_angularDamping, timeStep);
    }
    // Tested again because full damping has just made the vector zero, which cannot be normalised.
    if (m_AngVel.length2() > 0.0f) {
        btTransform transform = m_ghostObject->getWorldTransform();
        const btQuaternion turn(m_AngVel.normalized(), m_AngVel.length() * timeStep);
        transform.setRotation(turn * transform.getRotation());
        m_ghostObject->setWorldTransform(transform);
        // The orientation has changed since preStep, so the values used by the sweeps are read
        // again.
        m_currentPosition = m_ghostObject->getWorldTransform().getOrigin();
        m_targetPosition = m_currentPosition;
        m_currentOrientation = m_ghostObject->getWorldTransform().getRotation();
        m_targetOrientation = m_currentOrientation;
    }
    if (!m_useWalkDirection && (m_velocityTimeInterval <= 0.0f || m_walkDirection.fuzzyZero())) {
        return;
    }
    // Must be read before the vertical velocity changes below, since onGround depends on it.
    m_wasOnGround = onGround();
    if (m_walkDirection.length2() > 0.0f) {
        m_walkDirection *= btPow(btScalar(1) - m_linearDamping, timeStep);
    }
    m_verticalVelocity *= btPow(btScalar(1) - m_linearDamping, timeStep);
    m_verticalVelocity -= m_gravity * timeStep;
    // Limits the speed in both directions before it becomes a distance: up by the jump speed, down
    // by the fall speed.
    if (m_verticalVelocity > 0.0f && m_verticalVelocity > m_jumpSpeed) {
        m_verticalVelocity = m_jumpSpeed;
    }
    if (m_verticalVelocity < 0.0f && btFabs(m_verticalVelocity) > btFabs(m_fallSpeed)) {
        m_verticalVelocity = -btFabs(m_fallSpeed);
    }
    m_verticalOffset = m_verticalVelocity * timeStep;

    // Copied before the sweeps for its rotation; the origin alone is replaced once they are done.
    btTransform transform = m_ghostObject->getWorldTransform();
    stepUpWithHits(world);
    if (m_useWalkDirection) {
        stepForwardAndStrafeWithHits(world, m_walkDirection);
    } else {
        // In velocity mode the character moves only for the time left: a step of 0.016 with 0.010
        // left moves it for 0.010 seconds.
        const btScalar moving = timeStep < m_velocityTimeInterval ? timeStep : m_velocityTimeInterval;
        m_velocityTimeInterval -= timeStep;
        stepForwardAndStrafeWithHits(world, m_walkDirection * moving);
    }
    stepDownWithHits(world, timeStep);
    transform.setOrigin(m_currentPosition);
    m_ghostObject->setWorldTransform(transform);
    recoverFromPenetrations(world);
}

// Reports a hit on a rigid body and, for a dynamic body closing in on the character, also pushes
// it. Other objects and a missing owner are ignored.
void PModifiedBulletKinematicCharacterController::onHit(const btCollisionObject* object, const btVector3& point,
                                                        const btVector3& normal, const btVector3& motionDirection) {
    const btRigidBody* hit = rigidBodyOf(object);
    if (hit == nullptr || m_owner == nullptr) {
        return;
    }
    auto* owner = static_cast<PPhysicsCharacterController*>(m_owner);
    PPhysicsCallbackData data;
    data.m_collisionObjectA = PTypedObject(owner, PPhysicsCharacterController::getStaticClassDescriptor());
    data.m_collisionObjectB = typedObjectOf(object);
    data.m_impactPosition = fromBullet(point);
    data.m_amount = 0.0f;
    const bool horizontal = motionDirection.getX() != 0.0f || motionDirection.getZ() != 0.0f;
    // A walking hit uses the walk velocity; a vertical one uses the vertical speed along the given
    // direction.
    const btVector3 characterVelocity = horizontal ? toBullet(m_walkVelocity) : motionDirection * m_verticalVelocity;
    // Something that cannot be pushed reports the character's speed as the amount.
    if (hit->isStaticOrKinematicObject()) {
        data.m_amount = characterVelocity.length();
    } else {
        auto* body = const_cast<btRigidBody*>(hit);
        const btVector3 r = point - body->getCenterOfMassPosition();
        // Velocity of the body at the hit point, spin included, relative to the character.
        const btVector3 relative = body->getLinearVelocity() + body->getAngularVelocity().cross(r) - characterVelocity;
        const btScalar approach = relative.dot(normal);
        // The normal points from the body to the character, so a positive value means they are
        // closing in. When they separate, there is no impulse and the amount stays 0.
        if (approach > 0.0f) {
            const btMatrix3x3& inverseInertia = body->getInvInertiaTensorWorld();
            // The inverse mass the body shows at this point along the normal; an off-centre hit
            // makes it larger because the body also spins.
            const btScalar denominator =
                body->getInvMass() + normal.dot((inverseInertia * r.cross(normal)).cross(r));
            // A body with neither inverse mass nor inverse inertia takes no impulse.
            const btVector3 impulse =
                denominator > 0.0f ? normal * (btScalar(1.9) * -approach / denominator) : btVector3(0, 0, 0);
            if (body->getInvMass() != 0.0f) {
                // The linear and angular factors keep locked axes from moving.
                body->setLinearVelocity(body->getLinearVelocity() +
                                        impulse * body->getLinearFactor() * body->getInvMass());
                body->setAngularVelocity(body->getAngularVelocity() +
                                         inverseInertia * r.cross(impulse) * body->getAngularFactor());
                // A resting body may sleep; pushed, it moves.
                body->activate();
            }
            data.m_amount = -impulse.dot(normal);
            // The owner's callback runs after the push, so it sees the body's new velocities.
            if (owner->m_contactCallback != nullptr) {
                owner->m_contactCallback(data, owner->m_contactCallbackData);
            }
        }
    }
    // Reached for every rigid body hit, including static ones and those with an amount of 0,
    // unlike the callback above.
    getPhysicsInterface().recordScriptCall(data.m_collisionObjectA, data);
}

}  // namespace PInternal
}  // namespace PPhysics
}  // namespace Zizuz
