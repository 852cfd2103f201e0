// The battle's valiant manager under the command phase's name.
#pragma once

#include "game/battle/hud/battle_valiant_mgr.h"
