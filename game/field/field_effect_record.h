// A short-lived field effect record of the field's footprint list: the map
// update advances each one every step and frees it once it reports -1.
#pragma once

#include <cstdint>

#include "engine/core/memory_base.h"

class FieldEffectRecord : public Zizuz::PMemoryBase {
public:
    FieldEffectRecord() = default;
    FieldEffectRecord(const FieldEffectRecord&) = delete;
    FieldEffectRecord& operator=(const FieldEffectRecord&) = delete;
    virtual ~FieldEffectRecord() = default;
    // -1 once the record is done.
    virtual std::int32_t update(float dt) = 0;

    FieldEffectRecord* m_next = nullptr;
};
