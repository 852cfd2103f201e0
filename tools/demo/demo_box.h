// The shared mesh instance of the demo: a small textured box drawn with the
// map's material (real programs for both devices), the picture its faces show.
#pragma once

#include <cstdint>

#include "tools/demo/demo_images.h"

namespace Zizuz {
class PCluster;
namespace PGeometry {
class PMeshSegment;
}
namespace PRendering {
class PMeshInstance;
}
namespace PScene {
class PNode;
}
}  // namespace Zizuz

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

// A cuboid's kBoxVertexCount vertices, appended: its centre and half
// extents; every face (+x, -x, +y, -y, +z, -z) spans the texture's 0..1,
// or, with faceTexCoords, all four corners of face n sit at its point n
// (a flat colour of the texture).
void appendCuboidVertices(Bytes& out, const float centre[3], const float half[3],
                          const float (*faceTexCoords)[2] = nullptr);
// One segment of a cuboid's triangles (boxIndexBytes) with its vertex and
// index blocks at those bytes of the cluster's data; false when the
// segment's arrays cannot be sized.
bool fillCuboidSegment(Zizuz::PGeometry::PMeshSegment& segment, std::uint32_t vertexOffset, std::uint32_t indexOffset);
// The same of any triangle list of vertices as the cuboid's (kBoxVertexStride
// bytes each) and 16-bit indices.
bool fillMeshSegment(Zizuz::PGeometry::PMeshSegment& segment, std::uint32_t vertexCount, std::uint32_t indexCount,
                     std::uint32_t vertexOffset, std::uint32_t indexOffset);

// A node under the parent that shows the instance (both share its world
// matrix), with the instance's bounds the cuboid's extent: the field's view
// test and clipping measure the placed model by them (empty bounds would
// make a wide ground vanish once its centre left the view). Null when an
// object cannot be made.
Zizuz::PScene::PNode* addInstanceNode(Zizuz::PCluster& cluster, Zizuz::PScene::PNode& parent, const char* name,
                                      Zizuz::PRendering::PMeshInstance& instance, const float centre[3],
                                      const float half[3]);

// The cluster file of the box mesh instance, its faces showing the picture
// (the shared box's checker when none is given); empty on failure.
Bytes boxCluster();
Bytes boxCluster(const Picture& picture);
// The same of a cuboid: its centre and half extents in the model's units.
Bytes cuboidCluster(const Picture& picture, const float centre[3], const float half[3]);

}  // namespace DemoTool
