// Procedural meshes computed on the processor and handed to the primitive
// meshes: one heap mesh and its instance each, ready for drawSpriteMesh3D.
// Vertices are 48 bytes (position, normal, texture coordinate, colour with
// r, g and b at 1) unless the builder says otherwise; indices are 16-bit.
// Builders that carry their vertices in the sprite renderer's temporary
// buffers fail with a level-1 line when none is free.
#pragma once

#include <cstdint>

namespace Zizuz {
namespace PGeometry {
class PMesh;
}
namespace PRendering {
class PMeshInstance;
}
}  // namespace Zizuz

// A built mesh's bounding radius; the cylinders also place the sphere with
// a translation of (0, centre y, 0) (16 floats of row vectors).
struct CustomMeshBounds {
    float radius = 0.0f;
    float localMatrix[16] = {1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1};
};

// One 48-byte vertex as the builders write it.
struct CustomMeshVertex {
    float position[3];
    float normal[3];
    float uv[2];
    float colour[4];
};

namespace CustomMesh {

using Zizuz::PGeometry::PMesh;
using Zizuz::PRendering::PMeshInstance;

bool CreateMesh_Cylinder2(PMesh** meshOut, PMeshInstance** instanceOut, CustomMeshBounds* bounds, bool half,
                          std::uint32_t divisions, std::uint32_t rings, float radiusA, float radiusB, float yA, float yB,
                          float uStart, float vEnd, float uEnd, float vStart, float alphaFirst, float alphaLast,
                          float jitterA, float jitterB, bool edgeFade, std::int32_t turn);
bool CreateMesh_Box(PMesh** meshOut, PMeshInstance** instanceOut, CustomMeshBounds* bounds, const float* ignored0,
                    const float* ignored1, float u0, float v0, float u1, float v1, bool wire);
// Columns x rows cells over -0.5 ... 0.5; the 2D form is format 4101.
bool CreateMesh_Plane(PMesh** meshOut, PMeshInstance** instanceOut, std::uint32_t columns, std::uint32_t rows,
                      bool twoD);
// Four corners (x, y) as a strip.
bool CreateMesh_Quad(PMesh** meshOut, PMeshInstance** instanceOut, const float* corners);
bool CreateMesh_Rect(PMesh** meshOut, PMeshInstance** instanceOut, float x0, float y0, float x1, float y1, float u0,
                     float v0, float u1, float v1);
bool CreateMesh_ScreenUVQuad(PMesh** meshOut, PMeshInstance** instanceOut, CustomMeshBounds* bounds);

}  // namespace CustomMesh
