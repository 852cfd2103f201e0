// The shared mesh instance of the demo: a small textured box drawn with the
// map's material (real programs for both devices), the picture its faces show.
#pragma once

#include <cstdint>

#include "tools/demo/demo_images.h"

namespace DemoTool {

// Half the box's edge, in world units; the box sits on the origin.
constexpr float kBoxHalfSize = 0.5f;
constexpr std::uint32_t kBoxVertexCount = 24;  // four per face, for flat normals
constexpr std::uint32_t kBoxIndexCount = 36;
// Position, normal and texture coordinates as floats.
constexpr std::uint32_t kBoxVertexStride = 32;

// The vertices (kBoxVertexStride bytes each) and the 16-bit indices.
Bytes boxVertexBytes();
Bytes boxIndexBytes();

// The cluster file of the box mesh instance; empty on failure.
Bytes boxCluster();

}  // namespace DemoTool
