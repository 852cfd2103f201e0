/*
 * Installs the factory that creates the mission screen, a new object for each call.
 */
#include "game/missions/screen/mission_screen_maker.h"

#include "game/missions/screen/mission_menu.h"

namespace {

MissionScreenBase* makeMissionScreen() { return new MissionMenu(); }

}  // namespace

void installMissionScreen() { setMissionScreenMaker(&makeMissionScreen); }
