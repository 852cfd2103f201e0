// Mounting and dismounting horses and bikes, and the vehicle characters of
// a map.
#include "game/field/field_map.h"

void FieldMap::mountVehicle(std::int32_t, std::int32_t) { noteStep("mountVehicle"); }

void FieldMap::dismountVehicle(std::int32_t) { noteStep("dismountVehicle"); }

void FieldMap::clearRideState() { noteStep("clearRideState"); }

void FieldMap::createVehicleCharas() { noteStep("createVehicleCharas"); }
