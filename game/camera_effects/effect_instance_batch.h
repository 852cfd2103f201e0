// The batches that draw many copies of one effect mesh at once: the node
// instances gathered this frame and one vertex data block of per-instance
// rows (three rows of the world matrix and the colour) in three buffered
// copies, so one frame's rows are written while earlier ones still draw.
#pragma once

#include <cstdint>

#include "engine/core/array.h"
#include "engine/geometry/mesh_segment.h"

class EffectNodeWork;

struct EffectInstanceBatch {
    static constexpr std::uint32_t kElementBytes = 64;
    static constexpr std::uint32_t kBufferCount = 3;

    EffectInstanceBatch();

    // One block of n elements of four streams of four floats.
    void setUp(std::uint32_t elements);
    Zizuz::PGeometry::PDataBlockD3D11* dataBlock() { return &segment.m_vertexData[blockIndex]; }

    Zizuz::PArray<EffectNodeWork*> members;
    std::uint64_t memberCount = 0;
    Zizuz::PGeometry::PMeshSegment segment;
    std::uint32_t blockIndex = 0;
    std::uint8_t built = 0;
    std::uint8_t drawn = 0;
};
