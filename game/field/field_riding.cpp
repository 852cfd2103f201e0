// Riding horses and bikes: the bike's engine sound.
#include "game/field/field_map.h"

void FieldMap::updateBikeEngineSound() { noteStep("updateBikeEngineSound"); }

void FieldMap::stopBikeEngineSound() {
    noteStep("stopBikeEngineSound");
    // The engine state that means stopped.
    m_moveTuning.engineSound = 100;
}
