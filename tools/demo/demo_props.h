// The walkable map's scenery, drawn with the map's material: the ground of
// grass, a sandy path and stone paving, and the props that stand on it and
// around it, houses, trees, a fence, a save point and a shop counter. Each
// prop is a few boxes, roofs (triangular prisms along x) and gems
// (octahedra), each shape of one colour of the prop's palette with its faces
// shaded by the way they turn (the map's material lights nothing but the
// sun's shadow), so a prop reads as a solid. Props are scenery only: the
// map places them without bodies.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "tools/demo/demo_data.h"

namespace DemoTool {

struct PropShape {
    enum Kind : std::uint8_t { kBox, kRoof, kGem };
    Kind kind;
    float centre[3];
    float half[3];
    std::uint32_t colour;  // 0xAARRGGBB
};

struct DemoProp {
    const char* asset;  // its package and asset name
    const char* file;   // its cluster's name in the package
    std::vector<PropShape> shapes;
};

// The props, by asset name: "O_S00HOUSE01" and "O_S00HOUSE02" (two houses),
// "O_S00TREE01", "O_S00FENCE01" (a length of fence along x), "O_S00SAVE01"
// (a crystal over a pedestal) and "O_S00SHOP01" (a counter under an awning).
const std::vector<DemoProp>& demoProps();

// The ground of the walkable maps (each map's main model, in the map's own
// package with its minimap model, tools/demo/demo_minimap_models.h): tiles of one unit over
// x from -8 to 8 and z from -4 to 12, its top at y 0, its sides soil down
// to y -1; a path two tiles wide runs along x 0 from the back edge to the
// front, a square of slate paving (bluer than the walls' stone) stands at
// the front right. The tiles' colours, as their pictures have them on the
// whole.
constexpr std::uint32_t kGroundGrassColour = 0xFF5C9A44u;
constexpr std::uint32_t kGroundPathColour = 0xFFC8A66Eu;
constexpr std::uint32_t kGroundStoneColour = 0xFF7A8898u;
enum class GroundTile : std::uint8_t { kGrass, kPath, kStone };
// The tile at a point of the ground.
GroundTile groundTileAt(float x, float z);

// The ground's cluster.
Bytes groundCluster();
// The same ground in a package of its own, the dungeon's gate and landings
// stand on.
constexpr const char* kDemoLandingGroundAsset = "O_S00GROUND01";

// Each prop's package, the landings' ground and the maps' main models, into the files; false with
// the problem.
bool buildDemoProps(std::vector<DemoFile>& files, std::string* problem);
// The scene cluster of a prop.
Bytes propCluster(const DemoProp& prop);

}  // namespace DemoTool
