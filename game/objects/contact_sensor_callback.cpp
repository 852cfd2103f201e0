// The contact queries' callback.
#include "game/objects/contact_sensor_callback.h"

ContactSensorCallback::ContactSensorCallback(std::uint16_t mask, const btCollisionObject* query) : m_query(query) {
    m_collisionFilterGroup = 1;
    m_collisionFilterMask = mask;
}

// Each contact overwrites m_point, so the last one reported remains. clear() resets only m_hit, so
// read m_point only while m_hit is set.
btScalar ContactSensorCallback::addSingleResult(btManifoldPoint& point, const btCollisionObjectWrapper* object0, int,
                                                int, const btCollisionObjectWrapper*, int, int) {
    m_hit = true;
    // The query object can arrive on either side of the pair.
    const bool onA = m_query == nullptr || object0->getCollisionObject() == m_query;
    m_point = onA ? point.getPositionWorldOnA() : point.getPositionWorldOnB();
    return 0;
}
