// The object's rigid bodies switched on and off.
#include "game/objects/object_base.h"

void ObjectBase::disableCollision() {
    m_disabled = 1;
    if (m_model != nullptr) {
        m_model->disablePhysicsBodies();
    }
}

void ObjectBase::enableCollision() {
    m_disabled = 0;
    if (m_model != nullptr) {
        m_model->enablePhysicsBodies();
    }
}

void ObjectBase::destroyCollision() {
    if (m_model != nullptr) {
        m_model->removePhysicsBodies();
    }
}
