// The contact-result callback of the contact queries: any reported contact
// sets the hit flag and keeps the contact's world point on the query's side
// (the first object when no query object is named). Group 1 and the
// caller's mask.
#pragma once

#include <cstdint>

#include <btBulletCollisionCommon.h>

class ContactSensorCallback : public btCollisionWorld::ContactResultCallback {
public:
    explicit ContactSensorCallback(std::uint16_t mask, const btCollisionObject* query = nullptr);
    btScalar addSingleResult(btManifoldPoint& point, const btCollisionObjectWrapper* object0, int partId0, int index0,
                             const btCollisionObjectWrapper* object1, int partId1, int index1) override;
    void clear() { m_hit = false; }

    const btCollisionObject* m_query;
    bool m_hit = false;
    btVector3 m_point{0, 0, 0};
};
