#include "tools/demo/demo_maze_chips.h"

#include <algorithm>
#include <cctype>
#include <cstdio>

#include "game/modes/infinity/maze_chip.h"
#include "game/modes/infinity/maze_side.h"
#include "tools/demo/demo_assets.h"
#include "tools/demo/demo_hinged_model.h"
#include "tools/demo/demo_treasure_box.h"
#include "tools/inf/inf_writer.h"

namespace DemoTool {
namespace {

constexpr float kChipCell = 24.0f;
constexpr float kChipHalfCell = 12.0f;
constexpr float kChipLevel = 4.0f;
constexpr float kChipStepRise = 0.25f;
constexpr float kChipSlabBottom = -0.5f;
constexpr float kChipWallHeight = 4.0f;
constexpr float kChipWallHalfThickness = 0.5f;

// The chipPalette: floor, wall, step and the six traps' floors, one chipTexel each.
enum ChipColour : std::uint32_t { kChipFloorColour, kChipWallColour, kChipStepColour, kChipTrapColour };
constexpr std::uint32_t kChipColours[] = {0xFF8A8F99, 0xFF4B5263, 0xFF9C9A8E, 0xFFC2452F, 0xFFC28A2F,
                                      0xFF7A4FB0, 0xFF3F8F8F, 0xFF4F9A45, 0xFF3A62C4};
constexpr std::uint32_t kChipPaletteSize = std::size(kChipColours);

Picture chipPalette() {
    Picture picture(kChipPaletteSize, 1);
    for (std::uint32_t n = 0; n < kChipPaletteSize; ++n) {
        picture.set(n, 0, kChipColours[n]);
    }
    return picture;
}

void chipTexel(std::uint32_t colour, float out[2]) {
    out[0] = (static_cast<float>(colour) + 0.5f) / static_cast<float>(kChipPaletteSize);
    out[1] = 0.5f;
}

std::string lowerAssetName(std::string text) {
    std::transform(text.begin(), text.end(), text.begin(), [](unsigned char c) { return static_cast<char>(std::tolower(c)); });
    return text;
}

// The unit direction of a side in the model: rows run along x, columns
// along z.
void chipSideDirection(std::uint32_t side, float& dx, float& dz) {
    dx = static_cast<float>(MazeSide::rowStep(side));
    dz = static_cast<float>(MazeSide::columnStep(side));
}

// A box spanning [a, b] along the side's axis (measured towards the side),
// the whole cell across, from the slab's bottom to top, about a cell centre.
MazeChipPart chipSpanPart(std::string node, std::uint32_t side, float a, float b, float top, float cx, float cz) {
    float dx = 0.0f;
    float dz = 0.0f;
    chipSideDirection(side, dx, dz);
    const float mid = 0.5f * (a + b);
    const float along = 0.5f * (b - a);
    MazeChipPart part{std::move(node), {}, {}, false};
    part.centre[0] = cx + dx * mid;
    part.centre[1] = 0.5f * (top + kChipSlabBottom);
    part.centre[2] = cz + dz * mid;
    part.half[0] = dx != 0.0f ? along : kChipHalfCell;
    part.half[1] = 0.5f * (top - kChipSlabBottom);
    part.half[2] = dz != 0.0f ? along : kChipHalfCell;
    return part;
}

void addChipWalls(std::vector<MazeChipPart>& parts, std::int32_t open, float top, float cx, float cz, const char* tag) {
    for (const std::uint32_t side : {MazeSide::Left, MazeSide::Down, MazeSide::Right, MazeSide::Up}) {
        if ((static_cast<std::uint32_t>(open) & side) != 0) {
            continue;
        }
        MazeChipPart wall = chipSpanPart("CK_wall" + std::string(tag) + std::to_string(MazeSide::index(side)), side,
                                     kChipHalfCell - 2.0f * kChipWallHalfThickness, kChipHalfCell, top, cx, cz);
        wall.wall = true;
        parts.push_back(std::move(wall));
    }
}

// A junction whose two neighbouring sides lie a level up and whose third
// side is on its own level: steps rise from the low side to the middle, a
// landing fills the half beyond at the upper level (so both upper sides
// meet it across half the cell or more), and a low wall along the other
// upper side keeps the steps from opening onto the void under that side's
// neighbour.
void addJunctionFloor(std::vector<MazeChipPart>& parts, std::uint32_t low, std::uint32_t high, float rise, float cx,
                      float cz, const char* tag) {
    const std::uint32_t ahead = MazeSide::opposite(low);
    const std::uint32_t beside = high & ~ahead;
    const int steps = static_cast<int>(rise / kChipStepRise);
    const float depth = kChipHalfCell / static_cast<float>(steps);
    for (int n = 0; n < steps; ++n) {
        const float a = -kChipHalfCell + depth * static_cast<float>(n);
        parts.push_back(chipSpanPart("CA_step" + std::string(tag) + std::to_string(n), ahead, a, a + depth,
                                     kChipStepRise * static_cast<float>(n + 1), cx, cz));
    }
    parts.push_back(chipSpanPart("CA_floor" + std::string(tag), ahead, 0.0f, kChipHalfCell, rise, cx, cz));
    // The guard: the steps' half of the upper side's edge, up to the landing.
    MazeChipPart guard = chipSpanPart("CK_guard" + std::string(tag), beside,
                                      kChipHalfCell - 2.0f * kChipWallHalfThickness, kChipHalfCell, rise, cx, cz);
    float ax = 0.0f;
    float az = 0.0f;
    chipSideDirection(ahead, ax, az);
    const float quarter = 0.5f * kChipHalfCell;
    if (ax != 0.0f) {
        guard.centre[0] = cx - ax * quarter;
        guard.half[0] = quarter;
    } else {
        guard.centre[2] = cz - az * quarter;
        guard.half[2] = quarter;
    }
    guard.wall = true;
    parts.push_back(std::move(guard));
}

// One cell's floor: flat, or steps up towards its first high side (the
// whole cell long on a straight ramp, its half elsewhere); a junction with
// two upper sides as addJunctionFloor builds it.
void addChipCellFloor(std::vector<MazeChipPart>& parts, const MazeChip& chip, float cx, float cz, const char* tag) {
    const auto high = static_cast<std::uint32_t>(chip.sidesA);
    const float rise = (chip.flags & (MazeChipFlag::RampRise2 | MazeChipFlag::RampFall2)) != 0 ? 2.0f * kChipLevel : kChipLevel;
    if (high == 0) {
        parts.push_back(chipSpanPart("CA_floor" + std::string(tag), MazeSide::Down, -kChipHalfCell, kChipHalfCell, 0.0f, cx, cz));
        return;
    }
    const auto low = static_cast<std::uint32_t>(chip.sidesB);
    if ((chip.flags & MazeChipFlag::LevelJunction) != 0 && MazeSide::count(high) == 2 && MazeSide::count(low) == 1 &&
        (high & MazeSide::opposite(low)) != 0) {
        addJunctionFloor(parts, low, high, rise, cx, cz, tag);
        return;
    }
    const std::uint32_t side = high & (~high + 1u);
    const std::uint32_t back = MazeSide::opposite(side);
    const auto open = static_cast<std::uint32_t>(chip.open);
    const bool straight = (open & back) != 0 && MazeSide::count(open) == 2;
    const float start = straight ? -kChipHalfCell : 0.0f;
    if (!straight) {
        parts.push_back(chipSpanPart("CA_floor" + std::string(tag), side, -kChipHalfCell, 0.0f, 0.0f, cx, cz));
    }
    const int steps = static_cast<int>(rise / kChipStepRise);
    const float depth = (kChipHalfCell - start) / static_cast<float>(steps);
    for (int n = 0; n < steps; ++n) {
        const float a = start + depth * static_cast<float>(n);
        parts.push_back(chipSpanPart("CA_step" + std::string(tag) + std::to_string(n), side, a, a + depth,
                                 kChipStepRise * static_cast<float>(n + 1), cx, cz));
    }
}

// The chip of the shape as the generator places it unturned: the first
// kind of the group at rotation 0.
bool chipOfShape(int shape, MazeChip& out, std::int32_t& kind) {
    for (std::int32_t k = 0; k < MazeChip::kKindCount; ++k) {
        MazeChip chip;
        chip.setShape(k);
        if (chip.group == shape && chip.rotation == 0 && chip.open != 0) {
            out.setShape(k);
            kind = k;
            return true;
        }
    }
    return false;
}

// The palette entries of a part's top and of its sides.
std::uint32_t chipTopColour(const MazeChipPart& part, int trap) {
    if (part.wall) {
        return kChipWallColour;
    }
    if (trap != 0) {
        return kChipTrapColour + static_cast<std::uint32_t>(trap - 1);
    }
    return part.node.starts_with("CA_step") ? kChipStepColour : kChipFloorColour;
}
std::uint32_t chipSideColour(const MazeChipPart& part) { return part.wall ? kChipWallColour : kChipStepColour; }

HingedModel staticChipModel(std::span<const HingedPart> parts) {
    return {"Body", {0.0f, 0.0f, 0.0f}, {1.0f, 0.0f, 0.0f}, parts, {}, true};
}

Bytes chipModelCluster(const std::vector<MazeChipPart>& parts, int trap) {
    std::vector<HingedPart> shown;
    shown.reserve(parts.size());
    for (const MazeChipPart& part : parts) {
        HingedPart p{part.node.c_str(), {}, {}, {}, {}, false};
        std::copy(std::begin(part.centre), std::end(part.centre), p.centre);
        std::copy(std::begin(part.half), std::end(part.half), p.half);
        chipTexel(chipTopColour(part, trap), p.top);
        chipTexel(chipSideColour(part), p.sides);
        shown.push_back(p);
    }
    return hingedModelCluster(staticChipModel(shown), chipPalette());
}

std::string chipSettingsText(const std::vector<MazeChipPart>& parts) {
    InfTool::Document settings;
    for (const MazeChipPart& part : parts) {
        settings.add("node_param")
            .attr("name", part.node)
            .attr("shapeType", "BOX")
            .attr("rigidType", "STATIC")
            .attr("collisionGroup", part.wall ? "WALL" : "GROUND");
    }
    return InfTool::writeDocument(settings);
}

// A small model: one cuboid standing on its origin in a flat colour.
struct MazeSmallModel {
    int setting;
    float half[3];
    std::uint32_t colour;
};
constexpr MazeSmallModel kMazeSmallModels[] = {
    {29, {300.0f, 0.5f, 300.0f}, 0xFF10141E},  // the sky: a dark floor far below
    {30, {3.0f, 0.25f, 3.0f}, 0xFFB59A52},     // the lift
    {31, {1.5f, 20.0f, 1.5f}, 0xFF5D6270},     // a pillar from the depth
    {36, {0.4f, 0.6f, 0.4f}, 0xFFD0C040},      // the switch
    {42, {0.5f, 0.5f, 0.5f}, 0xFF8A5A30},      // a breakable crate
    {44, {0.5f, 0.8f, 0.5f}, 0xFF40C070},      // the heal point
    {46, {3.5f, 0.1f, 3.5f}, 0xFF6F86A8},      // the rings round the shafts
    {47, {3.0f, 0.1f, 3.0f}, 0xFF6F86A8},
    {48, {3.5f, 0.1f, 3.5f}, 0xFF6F86A8},
    {49, {3.0f, 0.1f, 3.0f}, 0xFF6F86A8},
    {50, {3.5f, 0.1f, 3.5f}, 0xFF6F86A8},
    {51, {3.0f, 0.1f, 3.0f}, 0xFF6F86A8},
    {52, {3.0f, 0.1f, 3.0f}, 0xFF8F7A50},      // the lifts' covers
    {53, {3.0f, 0.1f, 3.0f}, 0xFF8F7A50},
    {59, {0.6f, 1.2f, 0.6f}, 0xFF60D0E0},      // the crystal
};
constexpr float kMazeSmallHalf[3] = {0.5f, 0.5f, 0.5f};
constexpr std::uint32_t kMazeSmallColour = 0xFF9A7FB0;

const MazeSmallModel* findSmallModel(int setting) {
    for (const MazeSmallModel& m : kMazeSmallModels) {
        if (m.setting == setting) {
            return &m;
        }
    }
    return nullptr;
}

Bytes mazeSmallCluster(const float half[3], std::uint32_t colour) {
    Picture picture(1, 1);
    picture.set(0, 0, colour);
    const HingedPart part{"Body0", {0.0f, half[1], 0.0f}, {half[0], half[1], half[2]}, {0.5f, 0.5f}, {0.5f, 0.5f}, false};
    return hingedModelCluster(staticChipModel(std::span(&part, 1)), picture);
}

bool addMazePackage(std::vector<DemoFile>& files, const std::string& asset, Bytes cluster, std::string* problem) {
    if (cluster.empty()) {
        if (problem != nullptr) {
            *problem = "the dungeon model " + asset;
        }
        return false;
    }
    DemoPackage package;
    package.add(asset, lowerAssetName(asset) + ".scene.clu", "p_scene", std::move(cluster), PkgTool::Method::Zstd);
    files.push_back({std::string(kDemoAssetFolder) + asset + ".pkg", package.write()});
    return true;
}

}  // namespace

std::string mazeChipAsset(int shape, int trap) {
    char name[16];
    if (trap == 0) {
        std::snprintf(name, sizeof name, "MZ_CHIP%02d", shape);
    } else {
        std::snprintf(name, sizeof name, "MZ_CHIP%02d_T%d", shape, trap);
    }
    return name;
}

std::string mazeObjectAsset(int setting) {
    if (setting == kDemoMazeTorchSetting) {
        return kDemoMazeTorch;
    }
    char name[16];
    std::snprintf(name, sizeof name, "MZ_OBJ%02d", setting);
    return name;
}

MazeChipPartColours mazeChipPartColours(const MazeChipPart& part, int trap) {
    if (trap < 0 || trap > kDemoMazeTrapVariants) {
        trap = 0;
    }
    return {kChipColours[chipTopColour(part, trap)], kChipColours[chipSideColour(part)]};
}

bool mazeObjectCuboid(int setting, float half[3], std::uint32_t& colour) {
    if (setting < kDemoMazeFirstObject || setting > kDemoMazeLastObject || (setting >= 32 && setting <= 35)) {
        return false;
    }
    const MazeSmallModel* model = findSmallModel(setting);
    const float* extents = model != nullptr ? model->half : kMazeSmallHalf;
    std::copy(extents, extents + 3, half);
    colour = model != nullptr ? model->colour : kMazeSmallColour;
    return true;
}

std::vector<MazeChipPart> mazeChipParts(int shape) {
    std::vector<MazeChipPart> parts;
    MazeChip chip;
    std::int32_t kind = 0;
    if (!chipOfShape(shape, chip, kind)) {
        return parts;
    }
    const float wallTop = kChipWallHeight + (chip.sidesA != 0 ? kChipLevel : 0.0f);
    if (kind >= MazeChip::kFirstBlockKind) {
        // The block's four kinds on its square, the anchor's cell at the
        // origin.
        for (std::int32_t cell = 0; cell < 4; ++cell) {
            MazeChip member;
            member.setShape(kind + cell);
            const float cx = kChipCell * static_cast<float>(kBlockCellOffsets[0][cell][0]);
            const float cz = kChipCell * static_cast<float>(kBlockCellOffsets[0][cell][1]);
            const std::string tag = std::to_string(cell);
            addChipCellFloor(parts, member, cx, cz, tag.c_str());
            addChipWalls(parts, member.open, wallTop, cx, cz, tag.c_str());
        }
        return parts;
    }
    if ((chip.flags & MazeChipFlag::LongPiece) != 0) {
        // The bridge's two cells along its length, open at both ends.
        const std::uint32_t along = static_cast<std::uint32_t>(chip.open);
        float dx = 0.0f;
        float dz = 0.0f;
        chipSideDirection(along & MazeSide::Right ? MazeSide::Right : MazeSide::Down, dx, dz);
        for (int cell = 0; cell < 2; ++cell) {
            MazeChip member;
            member.setShape(kind);
            member.sidesA = 0;
            const std::string tag = std::to_string(cell);
            addChipCellFloor(parts, member, kChipCell * dx * static_cast<float>(cell), kChipCell * dz * static_cast<float>(cell),
                         tag.c_str());
            addChipWalls(parts, chip.open, wallTop, kChipCell * dx * static_cast<float>(cell),
                     kChipCell * dz * static_cast<float>(cell), tag.c_str());
        }
        return parts;
    }
    addChipCellFloor(parts, chip, 0.0f, 0.0f, "");
    addChipWalls(parts, chip.open, wallTop, 0.0f, 0.0f, "");
    return parts;
}

bool buildDemoMazeModels(std::vector<DemoFile>& files, std::string* problem) {
    for (int shape = 0; shape < kDemoMazeChipShapes; ++shape) {
        const std::vector<MazeChipPart> parts = mazeChipParts(shape);
        if (parts.empty()) {
            if (problem != nullptr) {
                *problem = "no chip kind of shape " + std::to_string(shape);
            }
            return false;
        }
        const std::string settings = chipSettingsText(parts);
        for (int trap = 0; trap <= kDemoMazeTrapVariants; ++trap) {
            const std::string asset = mazeChipAsset(shape, trap);
            if (!addMazePackage(files, asset, chipModelCluster(parts, trap), problem)) {
                return false;
            }
            // The field reads a model's settings beside its cluster's name.
            files.push_back({"data/asset/" + lowerAssetName(asset) + ".inf", Bytes(settings.begin(), settings.end())});
        }
    }
    for (int setting = kDemoMazeFirstObject; setting <= kDemoMazeLastObject; ++setting) {
        const std::string asset = mazeObjectAsset(setting);
        // The boxes' settings take the treasure box's model.
        float half[3] = {};
        std::uint32_t colour = 0;
        Bytes cluster = mazeObjectCuboid(setting, half, colour) ? mazeSmallCluster(half, colour) : treasureBoxCluster();
        if (setting == kDemoMazePillarSetting) {
            const std::string levelled = asset + "_" + std::to_string(kDemoMazePillarLevel);
            if (!addMazePackage(files, levelled, cluster, problem)) {
                return false;
            }
        }
        if (!addMazePackage(files, asset, std::move(cluster), problem)) {
            return false;
        }
    }
    return true;
}

}  // namespace DemoTool
