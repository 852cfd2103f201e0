// The equipment board the camp menu shows in 3D and the quartz model set
// into it, with the raid panel's member pictures and the notebook sheet:
// the packages the party information panels load.
#pragma once

#include <string>
#include <vector>

#include "tools/demo/demo_data.h"

namespace DemoTool {

// The board "I_3D_TELLAR": a plate on the node "Board" with a small block
// on each of the nodes "Core1", "Core2" and "slot1"-"slot7", and its clip
// "wait"; the quartz "I_3D_QUARTZ8": one gem on the node "Gem".
constexpr const char* kDemoBoardAsset = "I_3D_TELLAR";
constexpr const char* kDemoQuartzAsset = "I_3D_QUARTZ8";
constexpr std::uint32_t kDemoRaidPictures = 3;
Bytes boardModelCluster();
Bytes quartzModelCluster();

// The packages into the files; false with the problem.
bool buildDemoPanelAssets(std::vector<DemoFile>& files, std::string* problem);

}  // namespace DemoTool
