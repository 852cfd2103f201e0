#include "tools/demo/demo_door.h"

#include "tools/demo/demo_assets.h"
#include "tools/demo/demo_hinged_model.h"
#include "tools/demo/demo_pictures.h"
#include "tools/inf/inf_writer.h"

namespace DemoTool {
namespace {

// The picture is one flat grey: every face shows its middle.
constexpr float kMiddle[2] = {0.5f, 0.5f};
constexpr HingedPart kPanel[] = {
    {kDemoDoorPanelNode, {0.0f, 0.0f, 0.0f}, {kDemoDoorHalf[0], kDemoDoorHalf[1], kDemoDoorHalf[2]},
     {kMiddle[0], kMiddle[1]}, {kMiddle[0], kMiddle[1]}, true},
};
// A turn about +y carries the panel's free edge (+x) towards -z.
constexpr float kOpen = kDemoDoorOpenRadians;
constexpr float kSwing = kDemoDoorSwingSeconds;
constexpr HingeTurn kDoorTurns[] = {
    {"wait", 0.0f, 0.0f, 1.0f},           {"open1", 0.0f, -kOpen, kSwing}, {"open2", 0.0f, kOpen, kSwing},
    {"open1_c", -kOpen, -kOpen, 1.0f},    {"open2_c", kOpen, kOpen, 1.0f}, {"close1", -kOpen, 0.0f, kSwing},
    {"close2", kOpen, 0.0f, kSwing},
};
constexpr HingedModel kDoor = {kDemoDoorHingeNode, {-kDemoDoorHalf[0], 0.0f, 0.0f}, {0.0f, 1.0f, 0.0f}, kPanel, kDoorTurns};

}  // namespace

Bytes demoDoorCluster() { return hingedModelCluster(kDoor, doorTexturePicture()); }

bool buildDemoDoor(std::vector<DemoFile>& files, std::string* problem) {
    Bytes cluster = demoDoorCluster();
    if (cluster.empty()) {
        if (problem != nullptr) {
            *problem = "the door";
        }
        return false;
    }
    DemoPackage package;
    package.add(kDemoDoorAsset, std::string(kDemoDoorFile) + ".scene.clu", "p_scene", std::move(cluster),
                PkgTool::Method::Zstd);
    files.push_back({std::string(kDemoAssetFolder) + kDemoDoorAsset + ".pkg", package.write()});
    // The body is the bounds' box, measured on the shut door; the field
    // reads a model's settings beside its cluster's name.
    InfTool::Document settings;
    settings.add("BBCollision").attr("shapeType", "BOX").attr("rigidType", "KINEMATIC").attr("collisionGroup", "WALL");
    const std::string text = InfTool::writeDocument(settings);
    files.push_back({std::string("data/asset/") + kDemoDoorFile + ".inf", Bytes(text.begin(), text.end())});
    return true;
}

}  // namespace DemoTool
