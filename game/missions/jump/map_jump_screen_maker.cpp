/*
 * Registers a factory that creates a MapJumpScreen for the given app.
 */
#include "game/missions/jump/map_jump_screen.h"

namespace {

MapJump* makeMapJumpScreen(KX3App* app) { return new MapJumpScreen(app); }

}  // namespace

void installMapJumpScreen() { setMapJumpMaker(&makeMapJumpScreen); }
