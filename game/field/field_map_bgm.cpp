// The map's background music and its followers.
#include "game/field/field_map.h"

void FieldMap::playMapBgm(std::int32_t) { noteStep("playMapBgm"); }
