#include "tools/demo/demo_panel_models.h"

#include <cstdio>

#include "tools/demo/demo_assets.h"
#include "tools/demo/demo_hinged_model.h"
#include "tools/demo/demo_panel_sheets.h"

namespace DemoTool {
namespace {

// One picture for both models: the plate, the node blocks and the gem take
// the points of their colours.
Picture boardPicture() {
    Picture picture(4, 1);
    picture.set(0, 0, 0xFF506070u);
    picture.set(1, 0, 0xFFE0C040u);
    picture.set(2, 0, 0xFF60C0E0u);
    picture.set(3, 0, 0xFFC050A0u);
    return picture;
}

constexpr float kPlate[2] = {0.125f, 0.5f};
constexpr float kCore[2] = {0.375f, 0.5f};
constexpr float kSlot[2] = {0.625f, 0.5f};
constexpr float kGem[2] = {0.875f, 0.5f};

constexpr HingedPart kBoardParts[] = {
    {"Plate", {0.0f, 0.0f, 0.0f}, {1.2f, 0.05f, 1.2f}, {kPlate[0], kPlate[1]}, {kPlate[0], kPlate[1]}, false},
    {"Core1", {-0.3f, 0.1f, 0.0f}, {0.1f, 0.05f, 0.1f}, {kCore[0], kCore[1]}, {kCore[0], kCore[1]}, true},
    {"Core2", {0.3f, 0.1f, 0.0f}, {0.1f, 0.05f, 0.1f}, {kCore[0], kCore[1]}, {kCore[0], kCore[1]}, true},
    {"slot1", {-0.9f, 0.1f, -0.6f}, {0.08f, 0.05f, 0.08f}, {kSlot[0], kSlot[1]}, {kSlot[0], kSlot[1]}, true},
    {"slot2", {-0.3f, 0.1f, -0.9f}, {0.08f, 0.05f, 0.08f}, {kSlot[0], kSlot[1]}, {kSlot[0], kSlot[1]}, true},
    {"slot3", {0.3f, 0.1f, -0.9f}, {0.08f, 0.05f, 0.08f}, {kSlot[0], kSlot[1]}, {kSlot[0], kSlot[1]}, true},
    {"slot4", {0.9f, 0.1f, -0.6f}, {0.08f, 0.05f, 0.08f}, {kSlot[0], kSlot[1]}, {kSlot[0], kSlot[1]}, true},
    {"slot5", {0.9f, 0.1f, 0.6f}, {0.08f, 0.05f, 0.08f}, {kSlot[0], kSlot[1]}, {kSlot[0], kSlot[1]}, true},
    {"slot6", {0.0f, 0.1f, 0.9f}, {0.08f, 0.05f, 0.08f}, {kSlot[0], kSlot[1]}, {kSlot[0], kSlot[1]}, true},
    {"slot7", {-0.9f, 0.1f, 0.6f}, {0.08f, 0.05f, 0.08f}, {kSlot[0], kSlot[1]}, {kSlot[0], kSlot[1]}, true},
};
constexpr HingeTurn kBoardTurns[] = {{"wait", 0.0f, 0.0f, 1.0f}, {"turn", 0.0f, 6.2831853f, 4.0f}};
constexpr HingedModel kBoard = {"Board", {0.0f, 0.0f, 0.0f}, {0.0f, 1.0f, 0.0f}, kBoardParts, kBoardTurns};

constexpr HingedPart kGemParts[] = {
    {"Gem", {0.0f, 0.1f, 0.0f}, {0.06f, 0.1f, 0.06f}, {kGem[0], kGem[1]}, {kGem[0], kGem[1]}, true},
};
constexpr HingeTurn kGemTurns[] = {{"wait", 0.0f, 0.0f, 1.0f}};
constexpr HingedModel kQuartz = {"Spin", {0.0f, 0.0f, 0.0f}, {0.0f, 1.0f, 0.0f}, kGemParts, kGemTurns};

void addPicturePackage(std::vector<DemoFile>& files, const std::string& name, const Picture& picture) {
    DemoPackage package;
    package.add(name, name + ".tex.clu", "p_texture", textureCluster(picture), PkgTool::Method::Lz4);
    files.push_back({std::string(kDemoAssetFolder) + name + ".pkg", package.write()});
}

}  // namespace

Bytes boardModelCluster() { return hingedModelCluster(kBoard, boardPicture()); }

Bytes quartzModelCluster() { return hingedModelCluster(kQuartz, boardPicture()); }

bool buildDemoPanelAssets(std::vector<DemoFile>& files, std::string* problem) {
    const struct {
        const char* asset;
        Bytes cluster;
    } models[] = {{kDemoBoardAsset, boardModelCluster()}, {kDemoQuartzAsset, quartzModelCluster()}};
    for (const auto& model : models) {
        if (model.cluster.empty()) {
            if (problem != nullptr) {
                *problem = std::string("the model ") + model.asset;
            }
            return false;
        }
        DemoPackage package;
        package.add(model.asset, std::string(model.asset) + ".scene.clu", "p_scene", model.cluster,
                    PkgTool::Method::Zstd);
        files.push_back({std::string(kDemoAssetFolder) + model.asset + ".pkg", package.write()});
    }
    for (std::uint32_t n = 1; n <= kDemoRaidPictures; ++n) {
        char name[16];
        std::snprintf(name, sizeof name, "I_SRAID%03u", n);
        addPicturePackage(files, name, raidMemberPicture(n));
    }
    addPicturePackage(files, kNoteSheet, noteSheetPicture());
    addPicturePackage(files, kMissionSheet, missionSheetPicture());
    return true;
}

}  // namespace DemoTool
