// A small run-time mesh of one segment: vertices of (x, y, z, u, v) drawn
// as a triangle strip in order, written into the next copy of its blocks.
#pragma once

#include <cstdint>

namespace Zizuz {
namespace PGeometry {
class PMesh;
}
}  // namespace Zizuz

// At most 8 vertices; false when the segment or its blocks cannot be had.
bool buildPositionTextureMesh(Zizuz::PGeometry::PMesh& mesh, const float (*vertices)[5], std::uint32_t count);
