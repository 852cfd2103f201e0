// The walkable map's door, an asset of its own drawn with the map's
// material in its own grey: a panel standing centred on its object,
// hinged upright along its -x edge. The door gimmick's clips swing it a
// quarter turn away from whoever opens it: "open1" towards +z (opened from
// the -z side), "open2" towards -z, "open1_c" and "open2_c" hold it open at
// once, "close1" and "close2" swing it back; its first clip holds it shut.
// Its settings file gives it a box body of its closed bounds in the wall
// group: the gimmick's rays find it, and it stops the player while shut.
#pragma once

#include <string>
#include <vector>

#include "tools/demo/demo_data.h"

namespace DemoTool {

constexpr const char* kDemoDoorFile = "o_s00door01";
constexpr const char* kDemoDoorHingeNode = "hinge";
constexpr const char* kDemoDoorPanelNode = "door";
// In the asset's own units, which the map keeps (it places the door unscaled).
constexpr float kDemoDoorHalf[3] = {0.6f, 1.0f, 0.05f};
constexpr float kDemoDoorOpenRadians = 1.5707964f;  // a quarter turn
constexpr float kDemoDoorSwingSeconds = 0.6f;

// The door's cluster file; empty on failure.
Bytes demoDoorCluster();

// The door's package and its settings file, into the files; false with
// the problem.
bool buildDemoDoor(std::vector<DemoFile>& files, std::string* problem);

}  // namespace DemoTool
