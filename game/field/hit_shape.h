// The shape record of field contact tests: a field attack's reach against a
// monster's body, an object's trigger volume.
#pragma once

#include <cstdint>

struct HitShape {
    enum Kind : std::int32_t { kSphere = 0, kCylinder = 1, kCapsule = 2, kBox = 3 };
    // The rotation turns a capsule's axis.
    static constexpr std::uint32_t kUseRotation = 0x2;

    std::int32_t kind = kSphere;
    // The centre; for a cylinder and a capsule the base point.
    float center[3] = {};
    // Box edge lengths.
    float size[3] = {};
    float radius = 0.0f;
    float height = 0.0f;
    // The vertical offset of a cylinder's or capsule's centre above its base.
    float yOffset = 0.0f;
    // Row by row: axis' = rotation x axis.
    float rotation[9] = {1, 0, 0, 0, 1, 0, 0, 0, 1};
    std::uint32_t flags = 0;
    // World to box, column by column.
    float boxInverse[16] = {1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1};
};
