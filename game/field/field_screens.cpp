// Field screens, the HUD, the character monitors and the popup area's
// drawables.
#include "game/field/field_map.h"

void FieldMap::releasePopupDrawables() { noteStep("releasePopupDrawables"); }

void FieldMap::releaseMonitors() { noteStep("releaseMonitors"); }

void FieldMap::updateHighSpeedToggle() {
    if (m_heap.highSpeedMode != nullptr) {
        m_heap.highSpeedMode->update();
    }
}

void FieldMap::advanceHighSpeedIndicator(float step) {
    FieldScene::advanceHighSpeedIndicator(step);
    if (m_heap.highSpeedMode != nullptr) {
        m_heap.highSpeedMode->advance(step);
    }
}
