// The callbacks of the application's collision queries: the closest-hit ray
// with the field's owner filter, and the contact sensor of the overlap tests.
// Both belong to collision group 1 and take the caller's mask.
#pragma once

#include <cstdint>

#include <btBulletCollisionCommon.h>

#include "game/objects/contact_sensor_callback.h"

class RayTestResultCallback : public btCollisionWorld::ClosestRayResultCallback {
public:
    RayTestResultCallback(const btVector3& from, const btVector3& to, std::uint16_t mask, std::uint32_t flags);
    // The group and mask rule, then the owner filter: objects without user
    // data are taken; a body without an owner only by rays without flag bits
    // 0 and 8; an owner by its flag bits 0 and 8, then by its character.
    bool needsCollision(btBroadphaseProxy* proxy) const override;
    // The filter on one collision object (the part after the group rule).
    static bool acceptsObject(const btCollisionObject* object, std::uint32_t flags);
    // The group and mask rule for a query of the group over the mask, then
    // the owner filter: what every filtered query of the field takes.
    static bool acceptsProxy(const btBroadphaseProxy* proxy, int group, int mask, std::uint32_t flags);

    std::uint32_t m_flags;
};
