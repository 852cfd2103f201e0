// The camera sweep's result callback: the closest hit among the bodies the
// group rule admits, leaving out field objects that are switched off for
// hits or marked "disableHit" in their settings.
#pragma once

#include <btBulletCollisionCommon.h>

class KX3ClosestConvexResultCallback : public btCollisionWorld::ClosestConvexResultCallback {
public:
    KX3ClosestConvexResultCallback(const btVector3& from, const btVector3& to, int group, int mask)
        : btCollisionWorld::ClosestConvexResultCallback(from, to) {
        m_collisionFilterGroup = group;
        m_collisionFilterMask = mask;
    }
    bool needsCollision(btBroadphaseProxy* proxy) const override;
};
