// The field's 2D layers over the composed scene: the screen-space particles
// and the layers of the menus, HUD, windows and fades in their order.
#include "game/field/field_map.h"

void FieldMap::drawLayers2D() {
    noteStep("layers2D");
    m_screenParticles.fillInstances();
    m_screenParticles.draw(true);
}
