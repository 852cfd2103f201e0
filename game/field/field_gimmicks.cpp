// Map gimmicks, traps and special monsters: the per-frame step over entry
// boxes, traps, triggers and doors, and the doors an entry opens or closes.
#include "game/field/field_map.h"

void FieldMap::updateGimmicks() { noteStep("updateGimmicks"); }

void FieldMap::updateDoors(bool) { noteStep("updateDoors"); }
