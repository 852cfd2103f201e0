// The field's footprint list: short-lived effect records in a singly linked
// list that the map update advances and frees once each is done.
#include "game/field/field_effect_record.h"
#include "game/field/field_map.h"

void FieldMap::addFootprintRecord(FieldEffectRecord* record) {
    if (record != nullptr) {
        record->m_next = m_footprintRecords;
        m_footprintRecords = record;
    }
}

void FieldMap::updateFootprintRecords(float dt) {
    FieldEffectRecord** link = &m_footprintRecords;
    while (FieldEffectRecord* record = *link) {
        if (record->update(dt) == -1) {
            *link = record->m_next;
            delete record;
        } else {
            link = &record->m_next;
        }
    }
}

void FieldMap::releaseFootprintRecords() {
    while (FieldEffectRecord* record = m_footprintRecords) {
        m_footprintRecords = record->m_next;
        delete record;
    }
}

std::uint32_t FieldMap::getFootprintRecordCount() const {
    std::uint32_t count = 0;
    for (const FieldEffectRecord* record = m_footprintRecords; record != nullptr; record = record->m_next) {
        ++count;
    }
    return count;
}
