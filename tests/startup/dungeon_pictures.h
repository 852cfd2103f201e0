// What the road's pictures of a dungeon floor must show: every chip's
// cuboids and every small model the floor placed, as boxes in the world
// (chips turn by quarter turns, so their cuboids stay axis-aligned) with
// the colours of their tops and sides; a ray through a pixel of the picture
// meets the nearest box, whose colour, lit or in the shadow, the pixel must
// hold.
#pragma once

#include <algorithm>
#include <array>
#include <cmath>
#include <cstdint>
#include <cstdio>
#include <cstring>
#include <string>
#include <vector>

#include "engine/core/vector_math.h"
#include "game/field/field_map.h"
#include "game/objects/object_work.h"
#include "tests/support/bmp_reader.h"
#include "tools/demo/demo_maze_chips.h"
#include "tools/demo/demo_props.h"
#include "tools/demo/demo_walls.h"

namespace DungeonPictures {

using Zizuz::Math::Matrix4;
using Zizuz::Math::Vector3;
using Zizuz::Math::Vector4;
using Rgb = std::array<std::uint8_t, 3>;

// What a box is, for the counts a picture's checks read.
enum class Kind { kFloor, kWall, kStep, kTrap, kLift, kObject, kGround, kUnknown };
constexpr int kKindCount = 8;

struct SceneBox {
    float min[3];
    float max[3];
    std::uint32_t top;    // 0xAARRGGBB
    std::uint32_t sides;
    Kind kind;
    // The ground's origin: its top shows the tile of the point above it.
    float groundOrigin[2] = {};
};

// The chip's shape and trap variant from its asset name ("MZ_CHIP07",
// "MZ_CHIP07_T2"); false for another asset.
inline bool chipOfAsset(const char* asset, int& shape, int& trap) {
    trap = 0;
    return std::sscanf(asset, "MZ_CHIP%2d_T%1d", &shape, &trap) >= 1;
}

inline Kind partKind(const DemoTool::MazeChipPart& part, int trap) {
    if (part.wall) {
        return Kind::kWall;
    }
    if (trap != 0) {
        return Kind::kTrap;
    }
    return part.node.starts_with("CA_step") ? Kind::kStep : Kind::kFloor;
}

// A cuboid about its centre with its half extents, turned by the yaw (a
// quarter turn's multiple) and moved to the position.
inline SceneBox placedBox(const float centre[3], const float half[3], float yaw, const Vector3& at, std::uint32_t top,
                          std::uint32_t sides, Kind kind) {
    const float c = std::round(std::cos(yaw));
    const float s = std::round(std::sin(yaw));
    const float x = centre[0] * c + centre[2] * s;
    const float z = -centre[0] * s + centre[2] * c;
    const float hx = std::abs(c) > 0.5f ? half[0] : half[2];
    const float hz = std::abs(c) > 0.5f ? half[2] : half[0];
    SceneBox box{{at.getX() + x - hx, at.getY() + centre[1] - half[1], at.getZ() + z - hz},
                 {at.getX() + x + hx, at.getY() + centre[1] + half[1], at.getZ() + z + hz},
                 top,
                 sides,
                 kind};
    return box;
}

// The landings' ground (tools/demo/demo_props.h) placed at the position:
// its tiles on top, soil below.
inline SceneBox landingGroundBox(float x, float z) {
    SceneBox box{{x - 8.0f, -1.0f, z - 4.0f}, {x + 8.0f, 0.0f, z + 12.0f}, 0, 0, Kind::kGround};
    box.groundOrigin[0] = x;
    box.groundOrigin[1] = z;
    return box;
}

inline std::uint32_t groundColourAt(const SceneBox& ground, float x, float z) {
    switch (DemoTool::groundTileAt(x - ground.groundOrigin[0], z - ground.groundOrigin[1])) {
    case DemoTool::GroundTile::kPath: return DemoTool::kGroundPathColour;
    case DemoTool::GroundTile::kStone: return DemoTool::kGroundStoneColour;
    default: return DemoTool::kGroundGrassColour;
    }
}

// The boxes of the floor's shown chips and small models and of a landing's
// ground; the treasure boxes (their own model) and the landing's walls as
// boxes of no colour, which hide what lies behind.
inline std::vector<SceneBox> floorBoxes(const FieldMap& field) {
    std::vector<SceneBox> boxes;
    for (const ObjectWork* object : field.getMapObjectList()) {
        if (object == nullptr || object->getModel() == nullptr || object->getAssetName() == nullptr ||
            (object->getFlags() & ObjectWork::kFlagHidden) != 0) {
            continue;
        }
        const char* asset = object->getAssetName();
        const float yaw = object->getRotation().getY();
        const Vector3& at = object->getPosition();
        int shape = 0;
        int trap = 0;
        int setting = 0;
        const DemoTool::DemoWallAsset* wall = nullptr;
        for (const DemoTool::DemoWallAsset* w : DemoTool::kDemoWallAssets) {
            wall = std::strcmp(asset, w->asset) == 0 ? w : wall;
        }
        if (std::strcmp(asset, DemoTool::kDemoLandingGroundAsset) == 0) {
            boxes.push_back(landingGroundBox(at.getX(), at.getZ()));
        } else if (wall != nullptr) {
            // The walls' stone picture: they only hide what lies behind.
            const float centre[3] = {0.0f, wall->half[1], 0.0f};
            boxes.push_back(placedBox(centre, wall->half, yaw, at, 0, 0, Kind::kUnknown));
        } else if (chipOfAsset(asset, shape, trap)) {
            for (const DemoTool::MazeChipPart& part : DemoTool::mazeChipParts(shape)) {
                const DemoTool::MazeChipPartColours colours = DemoTool::mazeChipPartColours(part, trap);
                boxes.push_back(placedBox(part.centre, part.half, yaw, at, colours.top, colours.sides, partKind(part, trap)));
            }
        } else if (std::sscanf(asset, "MZ_OBJ%2d", &setting) == 1) {
            float half[3] = {0.7f, 0.8f, 0.7f};
            std::uint32_t colour = 0;
            const bool cuboid = DemoTool::mazeObjectCuboid(setting, half, colour);
            const float centre[3] = {0.0f, half[1], 0.0f};
            const Kind kind = !cuboid ? Kind::kUnknown : setting == 30 ? Kind::kLift : Kind::kObject;
            boxes.push_back(placedBox(centre, half, yaw, at, colour, colour, kind));
        }
    }
    return boxes;
}

// The nearest box the ray from the origin along the direction meets within
// the length, and whether it met it on its top.
inline const SceneBox* firstHit(const std::vector<SceneBox>& boxes, const Vector3& origin, const Vector3& direction,
                                float length, bool& onTop, float& distance) {
    const float o[3] = {origin.getX(), origin.getY(), origin.getZ()};
    const float d[3] = {direction.getX(), direction.getY(), direction.getZ()};
    const SceneBox* nearest = nullptr;
    float nearestT = length;
    for (const SceneBox& box : boxes) {
        float enter = 0.0f;
        float leave = nearestT;
        int enterAxis = -1;
        bool missed = false;
        for (int axis = 0; axis < 3 && !missed; ++axis) {
            if (std::abs(d[axis]) < 1e-8f) {
                missed = o[axis] < box.min[axis] || o[axis] > box.max[axis];
                continue;
            }
            float t0 = (box.min[axis] - o[axis]) / d[axis];
            float t1 = (box.max[axis] - o[axis]) / d[axis];
            if (t0 > t1) {
                std::swap(t0, t1);
            }
            if (t0 > enter) {
                enter = t0;
                enterAxis = axis;
            }
            leave = std::min(leave, t1);
            missed = enter > leave;
        }
        if (!missed && enterAxis >= 0 && enter < nearestT) {
            nearestT = enter;
            nearest = &box;
            onTop = enterAxis == 1 && d[1] < 0.0f;
        }
    }
    distance = nearestT;
    return nearest;
}

// Whether the pixel is the colour, lit or at the shadow's half; a channel
// above the glow's threshold (the maps' bloom threshold, 0.6) may gain up
// to its glow (strength 1.5) besides.
inline bool showsColour(const Rgb& pixel, std::uint32_t colour, int tolerance = 14) {
    const int channel[3] = {static_cast<int>((colour >> 16) & 0xFF), static_cast<int>((colour >> 8) & 0xFF),
                            static_cast<int>(colour & 0xFF)};
    for (const float shade : {1.0f, 0.5f}) {
        bool near = true;
        for (int n = 0; n < 3 && near; ++n) {
            const float expected = shade * static_cast<float>(channel[n]);
            const float glow = 1.6f * std::max(0.0f, expected - 0.6f * 255.0f);
            const float value = static_cast<float>(pixel[n]);
            near = value >= expected - static_cast<float>(tolerance) &&
                   value <= expected + glow + static_cast<float>(tolerance);
        }
        if (near) {
            return true;
        }
    }
    return false;
}

// A picture's points over the part of the frame the HUD leaves free (in
// the 1920 x 1080 frame the 2D layers are laid out in), outside the
// rectangle around the player, each judged by the box its ray meets.
struct KindCount {
    std::uint32_t seen = 0;
    std::uint32_t shown = 0;
};
struct PictureCounts {
    KindCount kinds[kKindCount];
    std::uint32_t points = 0;
    std::uint32_t shown = 0;
    const KindCount& of(Kind kind) const { return kinds[static_cast<int>(kind)]; }
};

inline PictureCounts countPicture(const ZizuzTest::Bitmap& picture, const Matrix4& viewProjection,
                                  const std::vector<SceneBox>& boxes, const float player[3]) {
    constexpr float kFrameWidth = 1920.0f;
    constexpr float kFrameHeight = 1080.0f;
    const Matrix4 back = Zizuz::Math::inverse(viewProjection);
    const auto unproject = [&back](float ndcX, float ndcY, float depth) {
        const Vector4 p = back * Vector4(ndcX, ndcY, depth, 1.0f);
        return Vector3(p.getX() / p.getW(), p.getY() / p.getW(), p.getZ() / p.getW());
    };
    const auto project = [&viewProjection](const Vector3& point, float& x, float& y) {
        const Vector4 clip = viewProjection * Vector4(point, 1.0f);
        x = (clip.getX() / clip.getW() + 1.0f) * 0.5f * kFrameWidth;
        y = (1.0f - clip.getY() / clip.getW()) * 0.5f * kFrameHeight;
        return clip.getW() > 0.0f;
    };
    // The player from his feet to above his head, and as wide as tall.
    float feetX = 0.0f, feetY = 0.0f, headX = 0.0f, headY = 0.0f;
    const Vector3 feet(player[0], player[1], player[2]);
    const bool playerShown = project(feet, feetX, feetY) && project(feet + Vector3(0.0f, 2.2f, 0.0f), headX, headY);
    const float playerHalfWidth = std::abs(feetY - headY) * 0.6f;
    PictureCounts counts;
    for (float y = 140.0f; y < 1050.0f; y += 12.0f) {
        for (float x = 270.0f; x < 1530.0f; x += 12.0f) {
            if (playerShown && std::abs(x - 0.5f * (feetX + headX)) < playerHalfWidth && y > headY - 20.0f &&
                y < feetY + 40.0f) {
                continue;
            }
            const float ndcX = x / kFrameWidth * 2.0f - 1.0f;
            const float ndcY = 1.0f - y / kFrameHeight * 2.0f;
            const Vector3 nearPoint = unproject(ndcX, ndcY, 0.0f);
            const Vector3 farPoint = unproject(ndcX, ndcY, 1.0f);
            const Vector3 ray = farPoint - nearPoint;
            const float length = std::sqrt(Zizuz::Math::dot(ray, ray));
            bool onTop = false;
            float distance = 0.0f;
            const Vector3 direction = ray / length;
            const SceneBox* hit = firstHit(boxes, nearPoint, direction, length, onTop, distance);
            if (hit == nullptr || hit->kind == Kind::kUnknown || (hit->kind == Kind::kGround && !onTop)) {
                continue;
            }
            const Rgb pixel = ZizuzTest::pixelAt(picture, x, y);
            bool shown = false;
            if (hit->kind == Kind::kGround) {
                // The tiles' pictures vary about their colour.
                const Vector3 at = nearPoint + direction * distance;
                shown = showsColour(pixel, groundColourAt(*hit, at.getX(), at.getZ()), 40);
            } else {
                shown = showsColour(pixel, onTop ? hit->top : hit->sides);
            }
            KindCount& kind = counts.kinds[static_cast<int>(hit->kind)];
            ++kind.seen;
            ++counts.points;
            kind.shown += shown ? 1 : 0;
            counts.shown += shown ? 1 : 0;
        }
    }
    return counts;
}

}  // namespace DungeonPictures
