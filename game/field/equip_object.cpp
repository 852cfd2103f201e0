/*
 * Manages a worn model's lifetime and per-frame step, leaving the attach point's removal to its
 * carrier.
 */
#include "game/field/equip_object.h"

EquipObject::EquipObject() { m_kind = kKindEquipment; }

// The qualified name fixes which release runs, with no virtual dispatch during destruction.
EquipObject::~EquipObject() { EquipObject::release(); }

void EquipObject::release() {
    ObjectBase::release();
    m_attachPoint = nullptr;
}

void EquipObject::update(float dt, std::int32_t) {
    if (m_model != nullptr) {
        m_model->update(dt);
    }
}
