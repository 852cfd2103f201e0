// Player control on foot: the player's input step of the field's frame.
#include "game/field/field_map.h"

void FieldMap::updatePlayerControl(float) { noteStep("updatePlayerControl"); }
