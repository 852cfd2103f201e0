// Start-up and mesh fixtures of the scene geometry tests.
#include "tests/engine/scene/scene_geometry_test_support.h"

#include <cmath>

#include "engine/core/object_model.h"
#include "engine/rendering/mesh_instance.h"
#include "engine/scene/level_of_detail.h"
#include "engine/scene/occluder_geometry.h"
#include "engine/scene/spline.h"
#include "tests/engine/scene/scene_test_support.h"

namespace ZizuzTest {

void ensureSceneGeometryTestsStarted() {
    // The initialiser of a local static runs once even if several tests or threads call this
    // function, so the classes are not registered twice.
    static const bool started = [] {
        Zizuz::PClassDescriptor* classes[] = {
            Zizuz::PRendering::PMeshInstanceBounds::getStaticClassDescriptor(),
            Zizuz::PRendering::PMeshInstance::getStaticClassDescriptor(),
            Zizuz::PGeometry::PShape::getStaticClassDescriptor(),
            Zizuz::PLOD::PLODLevel::getStaticClassDescriptor(),
            Zizuz::PLOD::PLODGroup::getStaticClassDescriptor(),
            Zizuz::POccluderGeometry::POccluderGeometryInstance::getStaticClassDescriptor(),
            Zizuz::POccluderGeometry::POccluderGeometryObject::getStaticClassDescriptor(),
            Zizuz::PGameplay::PSpline::getStaticClassDescriptor(),
        };
        Zizuz::PLOD::initializeLODSemantics();
        Zizuz::initializeClasses(classes);
        // This has to come last: it starts the reflection and the script bridge, and the classes
        // above must be registered by then.
        ensureSceneTestsStarted();
        return true;
    }();
    (void)started;
}

// Positions are flattened to three floats apiece, so the shape does not depend on how Vector3 is
// laid out. The count passed is that of positions, not floats: the cube gives 24 floats and a
// count of 8. If the indices are refused, the vertices are not set at all.
bool TestMesh::fill(Zizuz::PGeometry::PShape& shape) const {
    std::vector<float> flat;
    for (const Zizuz::Math::Vector3& p : m_positions) {
        flat.insert(flat.end(), {p.getX(), p.getY(), p.getZ()});
    }
    return shape.setIndices(m_indices.data(), static_cast<std::uint32_t>(m_indices.size())) ==
               Zizuz::ZE_RESULT_NO_ERROR &&
           shape.setVertices(flat.data(), static_cast<std::uint32_t>(m_positions.size()),
                             Zizuz::PGeometry::PShape::kVertexFormatFloat3) == Zizuz::ZE_RESULT_NO_ERROR;
}

TestMesh unitCubeMesh() {
    return {{{-0.5f, 0.5f, 0.5f},
             {0.5f, 0.5f, 0.5f},
             {0.5f, 0.5f, -0.5f},
             {-0.5f, 0.5f, -0.5f},
             {-0.5f, -0.5f, -0.5f},
             {0.5f, -0.5f, -0.5f},
             {0.5f, -0.5f, 0.5f},
             {-0.5f, -0.5f, 0.5f}},
            {0, 1, 2, 0, 2, 3, 4, 5, 6, 4, 6, 7, 7, 6, 1, 7, 1, 0, 6, 5, 2, 6, 2, 1, 3, 2, 5, 3, 5, 4, 4, 7, 0, 4, 0, 3}};
}

// Needs at least three sides to enclose a volume. Four sides give 8 positions and 12 triangles: 8
// around the side and 2 for each cap.
TestMesh prismMesh(std::uint32_t sides) {
    TestMesh mesh;
    const float step = 2.0f * 3.14159265f / static_cast<float>(sides);
    // Top ring 0 .. sides - 1, bottom ring sides .. 2 sides - 1, both
    // counter-clockwise seen from above.
    for (float y : {1.0f, -1.0f}) {
        for (std::uint32_t side = 0; side < sides; ++side) {
            mesh.m_positions.emplace_back(std::cos(side * step), y, -std::sin(side * step));
        }
    }
    for (std::uint32_t side = 0; side < sides; ++side) {
        // The remainder closes the ring: with four sides, side 3 continues at corner 0.
        const std::uint32_t next = (side + 1) % sides;
        // For side 0 of four this gives the triangles 0, 4, 5 and 0, 5, 1.
        mesh.m_indices.insert(mesh.m_indices.end(), {side, sides + side, sides + next, side, sides + next, next});
    }
    for (std::uint32_t side = 1; side + 1 < sides; ++side) {
        mesh.m_indices.insert(mesh.m_indices.end(), {0, side, side + 1});
        // The last two corners are swapped against the top cap so that this cap faces down. With
        // four sides the top has 0, 1, 2 and the bottom 4, 6, 5.
        mesh.m_indices.insert(mesh.m_indices.end(), {sides, sides + side + 1, sides + side});
    }
    return mesh;
}

}  // namespace ZizuzTest
