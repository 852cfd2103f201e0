// The field minimap's work object (game/missions/minimap_work.h): the
// application's save keeps its 64 small records, three values, 1,000 reveal
// records and one further value.
#pragma once

#include "game/missions/minimap_work.h"
