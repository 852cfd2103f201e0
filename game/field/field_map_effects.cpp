// Map effect objects and phase groups.
#include "game/field/field_map.h"

void FieldMap::startMapEffects() { noteStep("startMapEffects"); }

void FieldMap::stopMapEffects() { noteStep("stopMapEffects"); }

void FieldMap::clearPhaseGroups() { noteStep("clearPhaseGroups"); }
