// The endless dungeon's models in the demo: one chip model for each of the
// 29 chip shapes (the generator's own shape table says where a shape opens
// and which sides are one level up) and its six trap variants ("_T1" to
// "_T6", the floor in the trap's colour), and the small models of the
// dungeon's other settings (the lifts, boxes, pillars, rings, heal point,
// switch, stones). A chip is a floor of cuboids a cell (24 units) square,
// a two-cell bridge or a 2 x 2 block, with a wall along each closed side
// and steps rising four units (eight on the two-level ramps) towards the
// sides that are one level up; every floor and step is a "CA" node with a
// static ground box, every wall a "CK" node with a wall box, written into
// the model's settings file, so the player walks on the floor and stops at
// the walls. Every layer and both asset sets use the same models.
#pragma once

#include <string>
#include <vector>

#include "tools/demo/demo_data.h"

namespace DemoTool {

constexpr int kDemoMazeChipShapes = 29;
constexpr int kDemoMazeTrapVariants = 6;
// The first and last settings that name small models (setting 40 names the
// stones' model and the point light they carry).
constexpr int kDemoMazeFirstObject = 29;
constexpr int kDemoMazeLastObject = 60;
constexpr int kDemoMazeTorchSetting = 40;
constexpr const char* kDemoMazeTorch = "MZ_TORCH";
// The generator's pillar with a level ("%s_%d"): level 2 only.
constexpr int kDemoMazePillarSetting = 31;
constexpr int kDemoMazePillarLevel = 2;

// The asset name of a chip shape (trap 0: the plain chip) and of a setting.
std::string mazeChipAsset(int shape, int trap = 0);
std::string mazeObjectAsset(int setting);

// One cuboid of a chip model, in the model's units (rotation 0, the cell's
// centre at the origin, its floor's top at y 0).
struct MazeChipPart {
    std::string node;  // "CA..." ground, "CK..." wall
    float centre[3];
    float half[3];
    bool wall;
};
// The parts of a shape's model.
std::vector<MazeChipPart> mazeChipParts(int shape);

// The colours (0xAARRGGBB) a part's top and sides are drawn in on the chip
// of the trap variant (0 the plain chip).
struct MazeChipPartColours {
    std::uint32_t top;
    std::uint32_t sides;
};
MazeChipPartColours mazeChipPartColours(const MazeChipPart& part, int trap);
// A setting's small model: one cuboid of the half extents standing on its
// origin, in one colour; false for a setting drawn otherwise (the boxes'
// models) or outside the small models.
bool mazeObjectCuboid(int setting, float half[3], std::uint32_t& colour);

// Every model's package and every chip's settings file, into the files;
// false with the problem.
bool buildDemoMazeModels(std::vector<DemoFile>& files, std::string* problem);

}  // namespace DemoTool
