// Mounting and dismounting horses and bikes, and the vehicle characters of
// a map.
#include "game/field/field_map.h"

void FieldMap::mountVehicle(std::int32_t, std::int32_t) { noteStep("mountVehicle"); }

void FieldMap::dismountVehicle(std::int32_t) { noteStep("dismountVehicle"); }

void FieldMap::clearRideState() {
    noteStep("clearRideState");
    m_playerControl.m_ridingState = 0;
    m_playerControl.m_vehicleKind = 0;
    m_playerControl.m_gait = 0;
    m_vehicleId = 0xFFFF;
    for (std::uint16_t& slot : m_riderSlots) {
        slot = 0xFFFF;
    }
}

void FieldMap::createVehicleCharas() { noteStep("createVehicleCharas"); }
