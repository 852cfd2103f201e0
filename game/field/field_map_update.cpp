// The map update step ("__UpdateMap"): map objects and characters update and
// are clipped and faded by distance and clip groups.
#include "game/field/field_map.h"

void FieldMap::updateMap(float) { noteStep("updateMap"); }
