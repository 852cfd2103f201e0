// The walkable map's walls: a low wall just outside each edge of the ground,
// in a flat colour of their own. Two assets, a wall along x and one along z,
// each a cuboid of the wall's size whose settings file gives it a static box
// body of its bounds in the wall group, so the player walking into a wall
// stops at it; the map places each wall unscaled and unturned.
#pragma once

#include <cstdint>
#include <vector>

#include "tools/demo/demo_data.h"

namespace DemoTool {

constexpr float kWallHeight = 1.0f;
constexpr float kWallThickness = 0.5f;

struct DemoWallAsset {
    const char* asset;
    const char* file;  // its cluster in the package, beside its settings file
    float half[3];     // the cuboid stands on the ground: centred half its height up
};
// The ground runs from -8 to 8 across (x) and from -4 to 12 along (z).
constexpr DemoWallAsset kDemoWallAcross = {"O_S00WALL01", "o_s00wall01", {8.5f, 0.5f * kWallHeight, 0.5f * kWallThickness}};
constexpr DemoWallAsset kDemoWallAlong = {"O_S00WALL02", "o_s00wall02", {0.5f * kWallThickness, 0.5f * kWallHeight, 8.0f}};
constexpr const DemoWallAsset* kDemoWallAssets[] = {&kDemoWallAcross, &kDemoWallAlong};

// The wall at the ground's back edge, behind the door (the map's "wall_back").
constexpr const char* kDemoBackWallObject = "wall_back";
constexpr float kDemoBackWallZ = -4.0f - 0.5f * kWallThickness;

// Each wall's package and its settings file, into the files; false with
// the problem.
bool buildDemoWalls(std::vector<DemoFile>& files, std::string* problem);

}  // namespace DemoTool
