// Procedural meshes computed on the processor and handed to the primitive
// meshes: one heap mesh and its instance each, ready for drawSpriteMesh3D.
// Vertices are 48 bytes (position, normal, texture coordinate, colour with
// r, g and b at 1) unless the builder says otherwise; indices are 16-bit.
// Builders that carry their vertices in the sprite renderer's temporary
// buffers fail with a level-1 line when none is free.
#pragma once

#include <cstdint>

#include "engine/core/array.h"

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

// Vertices read back by callers of the cylinders and the pillar.
using CustomMeshVertexCopy = Zizuz::PArray<CustomMeshVertex>;

namespace CustomMesh {

using Zizuz::PGeometry::PMesh;
using Zizuz::PRendering::PMeshInstance;

// An open tube as a strip; 0 divisions are 8, the half tube sweeps 180
// degrees.
bool CreateMesh_Cylinder(PMesh** meshOut, PMeshInstance** instanceOut, CustomMeshBounds* bounds, bool half,
                         std::uint32_t divisions, float radiusA, float radiusB, float yA, float yB, float uStart,
                         float vB, float uEnd, float vA, float alphaA, float alphaB, CustomMeshVertexCopy* copy);
// A tube in rings whose rims are jittered inwards and outwards by turns.
bool CreateMesh_Cylinder2(PMesh** meshOut, PMeshInstance** instanceOut, CustomMeshBounds* bounds, bool half,
                          std::uint32_t divisions, std::uint32_t rings, float radiusA, float radiusB, float yA, float yB,
                          float uStart, float vEnd, float uEnd, float vStart, float alphaFirst, float alphaLast,
                          float jitterA, float jitterB, bool edgeFade, std::int32_t turn);
// An open rectangular tube as a strip, its two ends of their own sizes.
bool CreateMesh_Pillar(PMesh** meshOut, PMeshInstance** instanceOut, std::uint32_t divisions, std::uint32_t ignored,
                       float widthA, float yA, float depthA, float widthB, float yB, float depthB, float uStart,
                       float vB, float uEnd, float vA, CustomMeshVertexCopy* copy);
// Divisions and rings of 0, 4, 8, 16 or 32; others are logged and replaced.
bool CreateMesh_Sphere(PMesh** meshOut, PMeshInstance** instanceOut, CustomMeshBounds* bounds, bool half,
                       std::uint32_t divisions, std::uint32_t rings, float radiusXZ, float radiusY, float yOffset,
                       float yRangeDegrees, float radiusRangeDegrees, float uStart, float vEnd, float uEnd,
                       float vStart, float alphaTop, float alphaBottom);
// A regular polygon in the x-y plane, in rings from one size to another.
bool CreateMesh_Square(PMesh** meshOut, PMeshInstance** instanceOut, CustomMeshBounds* bounds, std::uint32_t sides,
                       std::uint32_t rings, float sizeFirst, float sizeLast, float zFirst, float zLast, float ignored0,
                       float ignored1, float ignored2, float ignored3, float alphaFirst, float alphaLast);
bool CreateMesh_Torus(PMesh** meshOut, PMeshInstance** instanceOut, CustomMeshBounds* bounds, bool half,
                      std::uint32_t tubeDivisions, std::uint32_t segments, float tubeRadius, float ringRadius,
                      float uStart, float vEnd, float uEnd, float vStart, float alphaFirst, float alphaLast,
                      bool edgeFade, std::int32_t turn);
// A ground disc fading out from its centre.
bool CreateMesh_StealthCircle(PMesh** meshOut, PMeshInstance** instanceOut, CustomMeshBounds* bounds);
// Two crossed vertical planes (planes 0 both, 1 or 2 one of them); columns
// 0, 2 or 3 and rows 0, 2, 3 or 32, others logged and taken as 1.
bool CreateMesh_Cross(PMesh** meshOut, PMeshInstance** instanceOut, std::uint32_t columns, std::uint32_t rows,
                      std::uint32_t planes, float yTop, float yBottom, float uStart, float vEnd, float uEnd,
                      float vStart, float alphaTop, float alphaBottom, float bulgeX, float bulgeZ);
// Four planes of a tapered open box (planes 0 all, 1 to 4 one of them).
bool CreateMesh_CrossBox(PMesh** meshOut, PMeshInstance** instanceOut, std::uint32_t columns, std::uint32_t rows,
                         std::uint32_t planes, float yTop, float yBottom, float uStart, float vStart, float uEnd,
                         float vEnd, float alphaTop, float alphaBottom, float bottomTaper, float topTaper, float depth,
                         float bulgeX, float bulgeZ);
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
