// Field screens, the HUD, the character monitors and the popup area's
// drawables.
#include "game/field/field_map.h"

void FieldMap::releasePopupDrawables() { noteStep("releasePopupDrawables"); }

void FieldMap::releaseMonitors() { noteStep("releaseMonitors"); }
