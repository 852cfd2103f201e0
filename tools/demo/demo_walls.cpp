#include "tools/demo/demo_walls.h"

#include "tools/demo/demo_assets.h"
#include "tools/demo/demo_box.h"
#include "tools/demo/demo_pictures.h"
#include "tools/inf/inf_writer.h"

namespace DemoTool {

bool buildDemoWalls(std::vector<DemoFile>& files, std::string* problem) {
    // The body is the bounds' box: the field measures the placed cuboid.
    InfTool::Document settings;
    settings.add("BBCollision").attr("shapeType", "BOX").attr("rigidType", "STATIC").attr("collisionGroup", "WALL");
    const std::string text = InfTool::writeDocument(settings);
    for (const DemoWallAsset* wall : kDemoWallAssets) {
        const float centre[3] = {0.0f, wall->half[1], 0.0f};
        Bytes cluster = cuboidCluster(wallTexturePicture(), centre, wall->half);
        if (cluster.empty()) {
            if (problem != nullptr) {
                *problem = std::string("the wall ") + wall->asset;
            }
            return false;
        }
        DemoPackage package;
        package.add(wall->asset, std::string(wall->file) + ".scene.clu", "p_scene", std::move(cluster),
                    PkgTool::Method::Zstd);
        files.push_back({std::string(kDemoAssetFolder) + wall->asset + ".pkg", package.write()});
        // The field reads a model's settings beside its cluster's name,
        // outside the back end's folder.
        files.push_back({std::string("data/asset/") + wall->file + ".inf", Bytes(text.begin(), text.end())});
    }
    return true;
}

}  // namespace DemoTool
