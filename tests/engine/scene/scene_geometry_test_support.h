// Start-up shared by the level-of-detail, occluder, spline and named-semantic
// tests, and small fixtures they share.
#pragma once

#include <cstdint>
#include <vector>

#include "engine/core/vector_math.h"
#include "engine/geometry/shape.h"

namespace ZizuzTest {

// Registers the mesh-instance, shape, level-of-detail, occluder and spline
// classes, then starts the scene tests' reflection; once per process.
void ensureSceneGeometryTestsStarted();

// A triangle mesh of float positions and 32-bit indices.
struct TestMesh {
    std::vector<Zizuz::Math::Vector3> m_positions;
    std::vector<std::uint32_t> m_indices;

    // Fills the shape; false when it refuses the data.
    bool fill(Zizuz::PGeometry::PShape& shape) const;
};

// The built-in cube's mesh: eight corners at +-0.5, twelve triangles wound
// counter-clockwise seen from outside.
TestMesh unitCubeMesh();
// A closed prism of sides faces around the y axis, radius 1, from y = -1 to
// y = 1, its caps triangulated as fans.
TestMesh prismMesh(std::uint32_t sides);

}  // namespace ZizuzTest
