// The field's blocking volumes: upright cylinders and boxes that a
// character's move probe treats as walls, whatever the physics world holds.
// A volume with an owner is its owner's and blocks nobody's probe. The list
// has a fixed capacity and refuses more with a line.
#pragma once

#include <cstdint>

#include "engine/core/vector_math.h"

struct BlockingVolume {
    static constexpr std::int32_t kCylinder = 0;
    static constexpr std::int32_t kBox = 1;
    std::int32_t kind = kCylinder;
    std::uint8_t active = 1;
    const void* owner = nullptr;
    // Cylinders: the base's centre, the diameter and the height; boxes: the
    // inverse of the box's transform (the box is -0.5 to 0.5 on each axis).
    Zizuz::Math::Vector3 base = Zizuz::Math::Vector3(0.0f, 0.0f, 0.0f);
    float size = 0.0f;
    float height = 0.0f;
    Zizuz::Math::Matrix4 worldToBox = Zizuz::Math::Matrix4::identity();

    bool contains(const Zizuz::Math::Vector3& point) const;
};

class BlockingVolumes {
public:
    static constexpr std::uint32_t kCapacity = 64;
    bool add(const BlockingVolume& volume);
    void clear() { m_count = 0; }
    std::uint32_t count() const { return m_count; }
    BlockingVolume& at(std::uint32_t n) { return m_volumes[n]; }
    // The first active volume without an owner that holds the point.
    const BlockingVolume* find(const Zizuz::Math::Vector3& point) const;

private:
    BlockingVolume m_volumes[kCapacity];
    std::uint32_t m_count = 0;
};
