// The battle's turn counter and objective display, widgets of the battle
// actors and results, as the controller builds and drives them.
#pragma once

#include "game/battle/result/battle_objective.h"
#include "game/battle/result/battle_turn_counter.h"
