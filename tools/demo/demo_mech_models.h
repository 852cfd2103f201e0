// The mech battle's two mechs on the model kit: the player's light frame
// "mch001" and the enemies' heavy frame "mch002", each a model-kit figure
// with "NODE_CENTER" and the gun node "NODE_GUN" at its front, a motion
// package of leaning clips and an ani script of every function the battle
// calls. The attacks play a slash whose hit sphere sweeps across the front
// and tag it with the action (the mini-game command's setEffectData), the
// player's first two open the combo window once they have struck; the
// rifle spends a round and fires a shot whose sphere flies ahead; the fall
// ends the knock-out once the frame is down; the gun
// stance aims "NODE_GUN", the sword stance lets it go; the enemies' step
// hops sideways (the player's controller moves the player's itself).
#pragma once

#include <string>
#include <vector>

#include "tools/demo/demo_data.h"

namespace DemoTool {

constexpr const char* kDemoPlayerMechModel = "mch001";
constexpr const char* kDemoEnemyMechModel = "mch002";
constexpr const char* kDemoMechGunNode = "NODE_GUN";
// The effects the mechs load into their own effect file slots.
constexpr const char* kDemoMechSlashEffect = "minigame/mini14_slash.eff";
constexpr const char* kDemoMechShotEffect = "minigame/mini14_shot.eff";

// The ani script's source of one of the two models.
std::string mechAniScriptSource(const std::string& model);
// The ani scripts and the two effects; with them the models and motions
// (these need the engine's classes registered).
bool buildDemoMechScripts(std::vector<DemoFile>& files, std::string* problem);
bool buildDemoMechModels(std::vector<DemoFile>& files, std::string* problem);

}  // namespace DemoTool
