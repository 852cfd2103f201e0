// The equipment board the camp menu shows in 3D with the models set into
// it, with the raid panel's member pictures and the notebook sheet: the
// packages the party information panels load.
#pragma once

#include <string>
#include <vector>

#include "tools/demo/demo_data.h"

namespace DemoTool {

// The board "I_3D_TELLAR": a plate with a small block on each of the nodes
// "Core1", "Core2", "slot1"-"slot7", a thin bar on each line node
// "line1"-"line13" and the "display" block, all of its cover material (game
// material 10); the sealed quartz "I_3D_QUARTZ8": one gem on the node
// "Gem". Every model of the kit draws in the UI's 3D pass
// ("PortraitOpaque") in one colour.
constexpr const char* kDemoBoardAsset = "I_3D_TELLAR";
constexpr const char* kDemoQuartzAsset = "I_3D_QUARTZ8";
constexpr std::uint32_t kDemoRaidPictures = 3;
// The kit's counts: line models "I_3D_TEL_LINE1"-"7", slot models
// "I_3D_TEL_SLOT0"-"7", quartz "I_3D_QUARTZ0"-"9", master quartz
// "I_3D_MQUARTZ00"-"02", covers "I_3D_TEL_C000"-"001" (pictures), and the
// cursor "I_3D_CURSOR".
constexpr std::uint32_t kDemoBoardLines = 7;
constexpr std::uint32_t kDemoSlotKinds = 8;
constexpr std::uint32_t kDemoQuartzKinds = 10;
constexpr std::uint32_t kDemoMasterModels = 3;
constexpr std::uint32_t kDemoCovers = 2;
Bytes boardModelCluster();
Bytes quartzModelCluster();

// Every model of the board's kit: its asset name and scene cluster.
struct BoardKitModel {
    std::string asset;
    Bytes cluster;
};
std::vector<BoardKitModel> boardKitModels();
// A cover's picture: the plate's colour of cover n.
Picture boardCoverPicture(std::uint32_t n);

// The packages into the files; false with the problem.
bool buildDemoPanelAssets(std::vector<DemoFile>& files, std::string* problem);

}  // namespace DemoTool
