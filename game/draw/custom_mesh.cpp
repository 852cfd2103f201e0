// The procedural mesh builders.
#include "game/draw/custom_mesh.h"

#include <cmath>
#include <cstring>

#include "engine/core/angles.h"
#include "framework/app/primitive_util.h"
#include "framework/core/math_helpers.h"
#include "framework/core/text_helpers.h"
#include "game/draw/custom_sprite.h"
#include "game/draw/sprite_renderer.h"

using Zizuz::Math::kDegreesToRadians;
using Zizuz::Math::kPi;

namespace CustomMesh {
namespace {

// The cap on divisions and rings. A full grid has 65 * 65 = 4225 vertices, well within 16-bit
// indices, and the column radii in CreateMesh_Cylinder2 are sized by it.
constexpr std::uint32_t kMaxDivisions = 64;
constexpr std::uint32_t kLineList = 1;
constexpr std::uint32_t kTriangleList = 2;
constexpr std::uint32_t kTriangleStrip = 3;
constexpr std::uint32_t kUpdatable = 1;
// Equals 65 * 65 vertices of 48 bytes, the vertices of a full grid. Its indices take another 49152
// bytes, so the grid builders also work out gridBytes and borrow the larger of the two.
constexpr std::uint32_t kRingBufferBytes = 202800;

float clamp01(float x) { return x < 0.0f ? 0.0f : (x > 1.0f ? 1.0f : x); }

// A zero vector stays zero instead of being divided by its length, as happens on a ring of radius
// 0.
void normalised(float* out, float x, float y, float z) {
    const float length = std::sqrt(x * x + y * y + z * z);
    if (length > 0.0f) {
        out[0] = x / length;
        out[1] = y / length;
        out[2] = z / length;
    } else {
        out[0] = out[1] = out[2] = 0.0f;
    }
}

CustomMeshVertex vertexAt(float x, float y, float z, float u, float v, float alpha) {
    // The braces zero the whole vertex, so a builder that sets no normal leaves it at 0. The
    // colour is white with the given alpha.
    CustomMeshVertex vertex{};
    vertex.position[0] = x;
    vertex.position[1] = y;
    vertex.position[2] = z;
    vertex.uv[0] = u;
    vertex.uv[1] = v;
    vertex.colour[0] = vertex.colour[1] = vertex.colour[2] = 1.0f;
    vertex.colour[3] = alpha;
    return vertex;
}

bool create(PMesh** meshOut, PMeshInstance** instanceOut, std::uint32_t format, const void* vertices,
            std::uint32_t vertexCount, const std::uint16_t* indices, std::uint32_t indexCount, std::uint32_t primitive) {
    // Local pointers take the result first: on failure whatever was made is destroyed and the
    // caller's outputs are left untouched.
    PMesh* mesh = nullptr;
    PMeshInstance* instance = nullptr;
    if (!createPrimitiveBuffers(nullptr, &mesh, &instance, format, vertexCount, vertices, indexCount, indices, primitive,
                                kUpdatable, false)) {
        destroySpriteMesh(mesh, instance);
        return false;
    }
    *meshOut = mesh;
    *instanceOut = instance;
    return true;
}

// The cells of a grid of columns + 1 by rows + 1 vertices: (S, U, S + 1,
// S + 1, U, U + 1), U the vertex below S.
std::uint32_t gridIndices(std::uint16_t* out, std::uint32_t columns, std::uint32_t rows) {
    // The vertices must lie row by row, columns + 1 to a row. With 2 columns the first cell has s
    // = 0 and u = 3 and gives 0, 3, 1 and 1, 3, 4. The return value is the number of indices
    // written.
    std::uint32_t n = 0;
    for (std::uint32_t row = 0; row < rows; ++row) {
        for (std::uint32_t column = 0; column < columns; ++column) {
            const auto s = static_cast<std::uint16_t>(row * (columns + 1) + column);
            const auto u = static_cast<std::uint16_t>(s + columns + 1);
            const std::uint16_t cell[6] = {s, u, static_cast<std::uint16_t>(s + 1), static_cast<std::uint16_t>(s + 1), u,
                                           static_cast<std::uint16_t>(u + 1)};
            std::memcpy(out + n, cell, sizeof cell);
            n += 6;
        }
    }
    return n;
}

// Vertices plus six 16-bit indices a cell: 8 columns by 2 rows at 48 bytes take 27 * 48 + 96 * 2 =
// 1488.
std::uint32_t gridBytes(std::uint32_t columns, std::uint32_t rows, std::uint32_t vertexBytes) {
    return (columns + 1) * (rows + 1) * vertexBytes + 6 * columns * rows * 2;
}

// A grid mesh of the vertices at the start of a borrowed buffer, its
// indices written behind them; the buffer is given back either way.
bool createGridAndReturn(PMesh** meshOut, PMeshInstance** instanceOut, std::uint8_t* buffer, std::uint32_t count,
                         std::uint32_t columns, std::uint32_t rows) {
    // count must be the number of vertices already written, or the indices would overwrite some of
    // them, and the buffer must be at least gridBytes long.
    auto* indices = reinterpret_cast<std::uint16_t*>(buffer + count * sizeof(CustomMeshVertex));
    const std::uint32_t indexCount = gridIndices(indices, columns, rows);
    const bool made = create(meshOut, instanceOut, kSpriteVertexFormat3D, buffer, count, indices, indexCount, kTriangleList);
    returnSpriteTemporaryBuffer(buffer);
    return made;
}

// 0 asks for the fallback: capped(0, 8) is 8 and capped(100, 8) is 64. With a fallback above 0 the
// result can be divided by.
std::uint32_t capped(std::uint32_t count, std::uint32_t fallback) {
    count = count == 0 ? fallback : count;
    return count > kMaxDivisions ? kMaxDivisions : count;
}

// Halving never leaves 0 divisions to divide by.
std::uint32_t halved(std::uint32_t count) { return count / 2 > 0 ? count / 2 : 1; }

// A temporary buffer for at least the size the builder asks for and the
// bytes it writes, or null with the builder's line.
std::uint8_t* borrowOrLog(std::uint32_t asked, std::uint32_t needed, const char* builder) {
    // The larger figure wins, so a fixed request cannot fall short of the bytes a grid works out
    // to. A null is logged here, and the callers just return false.
    std::uint8_t* buffer = borrowSpriteTemporaryBuffer(asked > needed ? asked : needed);
    if (buffer == nullptr) {
        frameworkLog(1, "%s : 一時バッファ不足\n", builder);
    }
    return buffer;
}

// The first ring's alpha, the last ring's, 1 between.
float ringAlpha(std::uint32_t ring, std::uint32_t rings, float first, float last) {
    // The first ring is tested before the last. With 2 rings the factors are first, 1 and last;
    // with 1 ring there is no full one between the ends.
    return clamp01(ring == 0 ? first : ring == rings ? last : 1.0f);
}

void turnAboutX(float* v) {
    // y is kept aside because v[1] is overwritten before it is needed. (0, 1, 0) turns to (0, 0,
    // 1). Position and normal must both be turned, or the lighting direction would no longer fit
    // the surface.
    const float y = v[1];
    v[1] = -v[2];
    v[2] = y;
}

// The tube's sphere: the larger radius and half the height, centred
// between the two rings.
void setCylinderBounds(CustomMeshBounds* bounds, float radiusA, float radiusB, float yA, float yB) {
    if (bounds == nullptr) {
        return;
    }
    const float r = std::fabs(radiusA) > std::fabs(radiusB) ? std::fabs(radiusA) : std::fabs(radiusB);
    // h is negative when yB is the higher end; squaring it and adding it to yB still give the
    // right radius and centre. Radii of 1 with yA 2 and yB 0 give h 1, a radius of about 1.41 and
    // a centre at y 1.
    const float h = (yA - yB) / 2.0f;
    bounds->radius = std::sqrt(r * r + h * h);
    SpriteMatrix::translation(bounds->localMatrix, 0.0f, h + yB, 0.0f);
}

// Leaves localMatrix as the caller had it; setCylinderBounds is the one that writes it.
void setRadius(CustomMeshBounds* bounds, float radius) {
    if (bounds != nullptr) {
        bounds->radius = radius;
    }
}

// Hands the built vertices to a caller that asked for them; 13 when the
// copy cannot be had.
int copyVertices(CustomMeshVertexCopy* copy, const CustomMeshVertex* vertices, std::uint32_t count) {
    // No copy asked for counts as success.
    if (copy == nullptr) {
        return 0;
    }
    if (copy->resize(count) != Zizuz::ZE_RESULT_NO_ERROR) {
        return 13;
    }
    for (std::uint32_t n = 0; n < count; ++n) {
        (*copy)[n] = vertices[n];
    }
    return 0;
}

// Columns 0, 2 or 3 and rows 0, 2, 3 or 32 of the crossed planes; 0 is 1.
void checkCrossCounts(std::uint32_t& columns, std::uint32_t& rows) {
    // A count outside the list becomes 1 with a log line, and 0 becomes 1 quietly below.
    // Afterwards there are at most 3 columns and 32 rows, which the fixed arrays of
    // CreateMesh_Cross and CreateMesh_CrossBox rely on.
    if (columns != 0 && columns != 2 && columns != 3) {
        frameworkLog(1, "十字で使えるX分割数最大 0,2,3\n");
        columns = 1;
    }
    if (rows != 0 && rows != 2 && rows != 3 && rows != 32) {
        frameworkLog(1, "十字で使えるY分割数最大 0,2,3,32\n");
        rows = 1;
    }
    columns = columns == 0 ? 1 : columns;
    rows = rows == 0 ? 1 : rows;
}

// One row of a crossed plane: height, bulge, alpha and v at t.
struct CrossRow {
    float y;
    // A factor, 0 at both ends and 1 halfway down; the builders multiply it by their own x and z
    // bulge.
    float bulge;
    float alpha;
    float v;
};

CrossRow crossRow(std::uint32_t row, std::uint32_t rows, float yTop, float yBottom, float vStart, float vEnd,
                  float alphaTop, float alphaBottom) {
    // t runs from 0 at the top to 1 at the bottom. The alpha is the given one at each end and 1 in
    // the middle: with alphaTop 0 and 32 rows, row 8 has t 0.25 and alpha 0.5. A plane of a single
    // row has just its two ends, so no bulge shows.
    const float t = static_cast<float>(row) / static_cast<float>(rows);
    const float a = t < 0.5f ? alphaTop : alphaBottom;
    return {yTop - static_cast<float>(row) * (yTop - yBottom) / static_cast<float>(rows), std::sin(kPi * t),
            clamp01(1.0f + (a - 1.0f) * std::fabs(2.0f * t - 1.0f)),
            vStart + static_cast<float>(row) * (vEnd - vStart) / static_cast<float>(rows)};
}

// The cells of one crossed plane whose first vertex is first.
std::uint32_t crossIndices(std::uint16_t* out, std::uint32_t first, std::uint32_t columns, std::uint32_t rows) {
    std::uint32_t n = 0;
    for (std::uint32_t row = 0; row < rows; ++row) {
        for (std::uint32_t column = 0; column < columns; ++column) {
            const std::uint32_t d = first + row * (columns + 1) + column;
            // The cell is split from d to the vertex diagonally below it, where gridIndices splits
            // along the other diagonal. One column starting at vertex 0 gives 0, 3, 1 and 0, 2, 3.
            const std::uint32_t cell[6] = {d, d + columns + 2, d + 1, d, d + columns + 1, d + columns + 2};
            for (std::uint32_t i : cell) {
                out[n++] = static_cast<std::uint16_t>(i);
            }
        }
    }
    return n;
}

}  // namespace

// Builds the wall of a tube as a single triangle strip without caps, column by column, with one
// vertex on ring A and one on ring B.
bool CreateMesh_Cylinder(PMesh** meshOut, PMeshInstance** instanceOut, CustomMeshBounds* bounds, bool half,
                         std::uint32_t divisions, float radiusA, float radiusB, float yA, float yB, float uStart,
                         float vB, float uEnd, float vA, float alphaA, float alphaB, CustomMeshVertexCopy* copy) {
    divisions = capped(divisions, 8);
    if (half) {
        // Half the sweep gets half the divisions, so the facets stay about as wide as those of the
        // full tube.
        divisions = halved(divisions);
    }
    // One column more than there are divisions. In a full tube the last column lies on the first
    // but carries uEnd, so the texture does not run backwards over the last facet.
    const std::uint32_t count = 2 * divisions + 2;
    std::uint8_t* buffer = borrowOrLog(count * sizeof(CustomMeshVertex), 0, "CustomMesh::CreateMesh_Cylinder()");
    if (buffer == nullptr) {
        return false;
    }
    const float sweep = half ? kPi : 2.0f * kPi;
    // Centres the sweep on theta 0, the +z side. A half tube of 4 divisions has its columns at
    // -90, -45, 0, 45 and 90 degrees; a full one runs from -180 to 180.
    const float start = half ? kPi / 2.0f : kPi;
    auto* vertices = reinterpret_cast<CustomMeshVertex*>(buffer);
    for (std::uint32_t column = 0; column <= divisions; ++column) {
        const float theta = static_cast<float>(column) * sweep / static_cast<float>(divisions) - start;
        const float u = uStart + static_cast<float>(column) * (uEnd - uStart) / static_cast<float>(divisions);
        const float s = std::sin(theta);
        const float c = std::cos(theta);
        CustomMeshVertex a = vertexAt(s * radiusA, yA, c * radiusA, u, vA, alphaA);
        CustomMeshVertex b = vertexAt(s * radiusB, yB, c * radiusB, u, vB, alphaB);
        // The normals point straight out from the axis, even when the two radii differ and the
        // wall slopes.
        normalised(a.normal, s, 0.0f, c);
        normalised(b.normal, s, 0.0f, c);
        vertices[column * 2] = a;
        vertices[column * 2 + 1] = b;
    }
    // A copy that cannot be had is left out; the mesh is made all the same.
    (void)copyVertices(copy, vertices, count);
    const bool made = create(meshOut, instanceOut, kSpriteVertexFormat3D, vertices, count, nullptr, 0, kTriangleStrip);
    // The copy and the mesh are both made from the borrowed memory, so it goes back after them.
    returnSpriteTemporaryBuffer(buffer);
    if (made) {
        setCylinderBounds(bounds, radiusA, radiusB, yA, yB);
    }
    return made;
}

// Builds a tube with rings between its ends as an indexed grid. The radii can be roughened column
// by column, the end rings and the sides faded, and the axis turned from y to z.
bool CreateMesh_Cylinder2(PMesh** meshOut, PMeshInstance** instanceOut, CustomMeshBounds* bounds, bool half,
                          std::uint32_t divisions, std::uint32_t rings, float radiusA, float radiusB, float yA, float yB,
                          float uStart, float vEnd, float uEnd, float vStart, float alphaFirst, float alphaLast,
                          float jitterA, float jitterB, bool edgeFade, std::int32_t turn) {
    rings = capped(rings, 2);
    divisions = capped(divisions, 8);
    if (half) {
        divisions = halved(divisions);
    }
    std::uint8_t* buffer = borrowOrLog(kRingBufferBytes, gridBytes(divisions, rings, sizeof(CustomMeshVertex)),
                                       "CustomMesh::CreateMesh_Cylinder2()");
    if (buffer == nullptr) {
        return false;
    }
    const float sweep = half ? kPi : 2.0f * kPi;
    const float start = half ? kPi / 2.0f : kPi;
    float radiiA[kMaxDivisions + 1];
    float radiiB[kMaxDivisions + 1];
    // Even columns are pushed out and odd ones pulled in: with radius 1 and jitter 0.2 they land
    // in 1 to 1.2 and in 0.8 to 1. The radii are drawn before the ring loop, so the vertices of
    // one column lie on a straight line from end A to end B.
    for (std::uint32_t column = 0; column <= divisions; ++column) {
        const bool odd = (column & 1) != 0;
        const float a = odd ? randomFloatRange(-jitterA, 0.0f) : randomFloatRange(0.0f, jitterA);
        const float b = odd ? randomFloatRange(-jitterB, 0.0f) : randomFloatRange(0.0f, jitterB);
        // A jitter larger than the radius stops at the axis instead of crossing to the other side.
        radiiA[column] = radiusA + a > 0.0f ? radiusA + a : 0.0f;
        radiiB[column] = radiusB + b > 0.0f ? radiusB + b : 0.0f;
    }
    auto* vertices = reinterpret_cast<CustomMeshVertex*>(buffer);
    std::uint32_t count = 0;
    for (std::uint32_t ring = 0; ring <= rings; ++ring) {
        const float t = static_cast<float>(ring) / static_cast<float>(rings);
        const float factor = ringAlpha(ring, rings, alphaFirst, alphaLast);
        const float v = vStart + static_cast<float>(ring) * (vEnd - vStart) / static_cast<float>(rings);
        for (std::uint32_t column = 0; column <= divisions; ++column) {
            const float theta = static_cast<float>(column) * sweep / static_cast<float>(divisions) - start;
            const float radius = radiiA[column] + (radiiB[column] - radiiA[column]) * t;
            const float u = uStart + static_cast<float>(column) * (uEnd - uStart) / static_cast<float>(divisions);
            float alpha = factor;
            if (edgeFade) {
                // Twice the distance from the z = 0 plane, capped at 1: a vertex at z 0.25 keeps
                // half its alpha, one at 0.5 or beyond keeps it whole.
                const float edge = std::fabs(2.0f * std::cos(theta) * radius);
                alpha *= edge < 1.0f ? edge : 1.0f;
            }
            CustomMeshVertex vertex = vertexAt(std::sin(theta) * radius, yA + (yB - yA) * t, std::cos(theta) * radius, u, v, alpha);
            normalised(vertex.normal, std::sin(theta) * radius, 0.0f, std::cos(theta) * radius);
            // Done last, because radius, fade and normal are worked out for a tube that stands
            // along y.
            if (turn == 1) {
                turnAboutX(vertex.position);
                turnAboutX(vertex.normal);
            }
            vertices[count++] = vertex;
        }
    }
    // The buffer is given back inside this call, so vertices must not be read after it.
    const bool made = createGridAndReturn(meshOut, instanceOut, buffer, count, divisions, rings);
    if (made) {
        setCylinderBounds(bounds, radiusA, radiusB, yA, yB);
    }
    return made;
}

// Builds the wall of a four-sided tube as one strip without caps; the second count is ignored. The
// A and B ends have their own width and depth, so the wall can taper.
bool CreateMesh_Pillar(PMesh** meshOut, PMeshInstance** instanceOut, std::uint32_t divisions, std::uint32_t,
                       float widthA, float yA, float depthA, float widthB, float yB, float depthB, float uStart,
                       float vB, float uEnd, float vA, CustomMeshVertexCopy* copy) {
    divisions = capped(divisions, 1);
    // Four sides of divisions columns with two vertices each, plus the pair that closes the strip.
    const std::uint32_t count = 8 * divisions + 2;
    std::uint8_t* buffer = borrowOrLog(192 * divisions + 96, 0, "CustomMesh::CreateMesh_Pillar()");
    if (buffer == nullptr) {
        return false;
    }
    // The corner each side starts from and its direction, in half sizes:
    // x = -half with z rising, z = +half with x rising, x = +half with z
    // falling, z = -half with x falling.
    const float corners[4][2] = {{-1, -1}, {-1, 1}, {1, 1}, {1, -1}};
    const float directions[4][2] = {{0, 2}, {2, 0}, {0, -2}, {-2, 0}};
    auto* vertices = reinterpret_cast<CustomMeshVertex*>(buffer);
    std::uint32_t n = 0;
    for (std::uint32_t side = 0; side < 4; ++side) {
        for (std::uint32_t step = 0; step < divisions; ++step) {
            const float f = static_cast<float>(step) / static_cast<float>(divisions);
            // With 2 divisions side 0 has its columns at z -1 and 0; its far end at +1 is the
            // first column of side 1. Halving the width and depth below turns these signs into
            // positions.
            const float x = corners[side][0] + directions[side][0] * f;
            const float z = corners[side][1] + directions[side][1] * f;
            // u advances by columns and not by length, so a side takes a quarter of the range
            // whatever its width: with 2 divisions side 1 starts at 2/8.
            const float u = uStart + static_cast<float>(side * divisions + step) * (uEnd - uStart) /
                                         static_cast<float>(4 * divisions);
            vertices[n++] = vertexAt(x * widthA / 2.0f, yA, z * depthA / 2.0f, u, vA, 1.0f);
            vertices[n++] = vertexAt(x * widthB / 2.0f, yB, z * depthB / 2.0f, u, vB, 1.0f);
        }
    }
    vertices[n++] = vertices[0];
    vertices[n++] = vertices[1];
    // A copy that cannot be had is left out; the mesh is made all the same.
    (void)copyVertices(copy, vertices, count);
    const bool made = create(meshOut, instanceOut, kSpriteVertexFormat3D, vertices, count, nullptr, 0, kTriangleStrip);
    returnSpriteTemporaryBuffer(buffer);
    return made;
}

// Builds a sphere or a part of one as rings from the top down. half changes just the ring count
// and the alpha rule; how far the shape reaches comes from the two ranges in degrees.
bool CreateMesh_Sphere(PMesh** meshOut, PMeshInstance** instanceOut, CustomMeshBounds* bounds, bool half,
                       std::uint32_t divisions, std::uint32_t rings, float radiusXZ, float radiusY, float yOffset,
                       float yRangeDegrees, float radiusRangeDegrees, float uStart, float vEnd, float uEnd,
                       float vStart, float alphaTop, float alphaBottom) {
    const auto allowed = [](std::uint32_t n) { return n == 0 || n == 4 || n == 8 || n == 16 || n == 32; };
    // 0 passes the check and means the default, whereas 12 is logged and becomes 8.
    if (!allowed(divisions)) {
        frameworkLog(1, "球で使える分割数:4,8,16,32\n");
        divisions = 8;
    }
    if (!allowed(rings)) {
        frameworkLog(1, "球で使える分割数:4,8,16,32\n");
        rings = 4;
    }
    divisions = divisions == 0 ? 8 : divisions;
    // Follows the default for divisions, so 0 and 0 give 8 divisions and 4 rings.
    rings = rings == 0 ? divisions / 2 : rings;
    if (half) {
        rings = halved(rings);
    }
    // Both fixed sizes suffice because the counts end at 32: 33 * 33 vertices of 48 bytes are
    // 52272 bytes, and the indices of 32 * 32 cells are 12288. Raising the allowed counts means
    // checking these again.
    std::uint8_t* indexBuffer = borrowOrLog(49168, 0, "CustomMesh::CreateMesh_Sphere()");
    if (indexBuffer == nullptr) {
        return false;
    }
    std::uint8_t* vertexBuffer = borrowOrLog(203184, 0, "CustomMesh::CreateMesh_Sphere()");
    if (vertexBuffer == nullptr) {
        // The index buffer is already held and has to go back before giving up.
        returnSpriteTemporaryBuffer(indexBuffer);
        return false;
    }
    auto* vertices = reinterpret_cast<CustomMeshVertex*>(vertexBuffer);
    std::uint32_t count = 0;
    for (std::uint32_t ring = 0; ring <= rings; ++ring) {
        const float k = static_cast<float>(ring) / static_cast<float>(rings);
        // Height follows the cosine and width the sine, each over its own range. With 180 for
        // both, k 0 is the top pole, k 0.5 the equator with c 0 and s 1, and k 1 the lower pole.
        const float c = std::cos(k * yRangeDegrees * kDegreesToRadians);
        const float s = std::sin(k * radiusRangeDegrees * kDegreesToRadians);
        float alpha = 0.0f;
        if (!half) {
            // The given alphas hold at the poles and rise to 1 at the equator: alphaTop 0 gives
            // 0.5 at c 0.5.
            alpha = 1.0f + ((c >= 0.0f ? alphaTop : alphaBottom) - 1.0f) * std::fabs(c);
        } else if (c >= 0.5f) {
            // A half sphere is fullest at c 0.5, not at its rim. With alphaTop 0, c 1 gives 0, c
            // 0.75 gives 0.5 and c 0.5 gives 1.
            alpha = 1.0f + (alphaTop - 1.0f) * (std::fabs(c) - 0.5f) * 2.0f;
        } else {
            // Runs from 1 at c 0.5 to alphaBottom at c 0, so the two branches meet without a step.
            alpha = 1.0f + (alphaBottom - 1.0f) * (1.0f - 2.0f * std::fabs(c));
        }
        const float v = vStart + static_cast<float>(ring) * (vEnd - vStart) / static_cast<float>(rings);
        for (std::uint32_t column = 0; column <= divisions; ++column) {
            // Starts on the -z side at -180 degrees and comes back to it with the last column,
            // which carries uEnd.
            const float phi = (static_cast<float>(column) * 360.0f / static_cast<float>(divisions) - 180.0f) * kDegreesToRadians;
            const float u = uStart + static_cast<float>(column) * (uEnd - uStart) / static_cast<float>(divisions);
            CustomMeshVertex vertex = vertexAt(std::sin(phi) * s * radiusXZ, c * radiusY + yOffset,
                                               std::cos(phi) * s * radiusXZ, u, v, clamp01(alpha));
            normalised(vertex.normal, vertex.position[0], vertex.position[1], vertex.position[2]);
            vertices[count++] = vertex;
        }
    }
    auto* indices = reinterpret_cast<std::uint16_t*>(indexBuffer);
    const std::uint32_t indexCount = gridIndices(indices, divisions, rings);
    const bool made = create(meshOut, instanceOut, kSpriteVertexFormat3D, vertices, count, indices, indexCount, kTriangleList);
    returnSpriteTemporaryBuffer(vertexBuffer);
    returnSpriteTemporaryBuffer(indexBuffer);
    if (made) {
        setRadius(bounds, radiusY > radiusXZ ? radiusY : radiusXZ);
    }
    return made;
}

// Builds a band of rings with the given number of sides, from sizeFirst at zFirst to sizeLast at
// zLast. The four unnamed values are ignored; the texture coordinates come from the positions.
bool CreateMesh_Square(PMesh** meshOut, PMeshInstance** instanceOut, CustomMeshBounds* bounds, std::uint32_t sides,
                       std::uint32_t rings, float sizeFirst, float sizeLast, float zFirst, float zLast, float, float,
                       float, float, float alphaFirst, float alphaLast) {
    sides = capped(sides, 4);
    rings = capped(rings, 1);
    std::uint8_t* buffer = borrowSpriteTemporaryBuffer(
        kRingBufferBytes > gridBytes(sides, rings, sizeof(CustomMeshVertex)) ? kRingBufferBytes
                                                                              : gridBytes(sides, rings, sizeof(CustomMeshVertex)));
    if (buffer == nullptr) {
        frameworkLog(1, "CustomMesh::CreateMesh_Square : 一時バッファ不足\n");
        return false;
    }
    auto* vertices = reinterpret_cast<CustomMeshVertex*>(buffer);
    std::uint32_t count = 0;
    for (std::uint32_t ring = 0; ring <= rings; ++ring) {
        const float f = static_cast<float>(ring) / static_cast<float>(rings);
        // A square's corners lie on the circle of radius size times root 2.
        const float size = (sizeFirst + (sizeLast - sizeFirst) * f) * (sides == 4 ? std::sqrt(2.0f) : 1.0f);
        const float z = zFirst + (zLast - zFirst) * f;
        const float alpha = ringAlpha(ring, rings, alphaFirst, alphaLast);
        for (std::uint32_t point = 0; point <= sides; ++point) {
            // The -45 lays the edges of a four-sided ring along x and y: size 0.5 becomes a radius
            // of about 0.707 and the first point is (-0.5, -0.5). The last point repeats the
            // first.
            const float theta = (static_cast<float>(point) * 360.0f / static_cast<float>(sides) - 45.0f) * kDegreesToRadians;
            const float x = size * std::sin(theta);
            const float y = -size * std::cos(theta);
            // Positions from -0.5 to 0.5 map to 0 to 1; larger sizes go outside that range.
            CustomMeshVertex vertex = vertexAt(x, y, z, x + 0.5f, 0.5f + y, alpha);
            normalised(vertex.normal, x, 0.0f, y);
            vertices[count++] = vertex;
        }
    }
    // The indices share the buffer and start behind the last vertex, so the vertex loop has to be
    // finished first.
    auto* indices = reinterpret_cast<std::uint16_t*>(buffer + count * sizeof(CustomMeshVertex));
    std::uint32_t indexCount = 0;
    for (std::uint32_t ring = 0; ring < rings; ++ring) {
        for (std::uint32_t point = 0; point < sides; ++point) {
            const std::uint32_t d = ring * (sides + 1) + point;
            // The same point on the next ring. With 4 sides the first cell is 0, 1, 5 and 1, 6, 5.
            const std::uint32_t e = d + sides + 1;
            const std::uint32_t cell[6] = {d, d + 1, e, d + 1, e + 1, e};
            for (std::uint32_t i : cell) {
                indices[indexCount++] = static_cast<std::uint16_t>(i);
            }
        }
    }
    const bool made = create(meshOut, instanceOut, kSpriteVertexFormat3D, vertices, count, indices, indexCount, kTriangleList);
    returnSpriteTemporaryBuffer(buffer);
    if (made) {
        setRadius(bounds, std::sqrt(2.0f) / 2.0f);
    }
    return made;
}

// Builds the ring by carrying the circle of a tube around the z axis, one grid row a segment. half
// keeps the z >= 0 side of the tube; the ring itself still goes all the way round.
bool CreateMesh_Torus(PMesh** meshOut, PMeshInstance** instanceOut, CustomMeshBounds* bounds, bool half,
                      std::uint32_t tubeDivisions, std::uint32_t segments, float tubeRadius, float ringRadius,
                      float uStart, float vEnd, float uEnd, float vStart, float alphaFirst, float alphaLast,
                      bool edgeFade, std::int32_t turn) {
    std::uint32_t divisions = capped(tubeDivisions, 8);
    if (half) {
        divisions = halved(divisions);
    }
    segments = capped(segments, 16);
    std::uint8_t* buffer = borrowOrLog(kRingBufferBytes, gridBytes(divisions, segments, sizeof(CustomMeshVertex)),
                                       "CustomMesh::CreateMesh_Torus()");
    if (buffer == nullptr) {
        return false;
    }
    const float sweep = half ? kPi : 2.0f * kPi;
    const float start = half ? kPi / 2.0f : kPi;
    auto* vertices = reinterpret_cast<CustomMeshVertex*>(buffer);
    std::uint32_t count = 0;
    for (std::uint32_t segment = 0; segment <= segments; ++segment) {
        // The last segment comes round to 2 pi and lies on the first, which lets v reach vEnd at
        // the join.
        const float beta = static_cast<float>(segment) * 2.0f * kPi / static_cast<float>(segments);
        const float cb = std::cos(beta);
        const float sb = std::sin(beta);
        const float factor = ringAlpha(segment, segments, alphaFirst, alphaLast);
        const float v = vStart + static_cast<float>(segment) * (vEnd - vStart) / static_cast<float>(segments);
        for (std::uint32_t column = 0; column <= divisions; ++column) {
            const float theta = static_cast<float>(column) * sweep / static_cast<float>(divisions) - start;
            // The tube's circle lies in the x, z plane about 0; below it is shifted by -ringRadius
            // and then turned by beta.
            const float x = std::sin(theta) * tubeRadius;
            const float z = std::cos(theta) * tubeRadius;
            const float u = uStart + static_cast<float>(column) * (uEnd - uStart) / static_cast<float>(divisions);
            float alpha = factor;
            if (edgeFade) {
                // The fade goes by distance from the ring's own plane and ends at 0.5. A tube
                // radius of 0.25 therefore reaches at most half the alpha.
                const float edge = std::fabs(2.0f * z);
                alpha *= edge < 1.0f ? edge : 1.0f;
            }
            // About z by the segment's angle.
            CustomMeshVertex vertex = vertexAt((x - ringRadius) * cb, (x - ringRadius) * sb, z, u, v, alpha);
            float normal[3];
            // Taken before the shift by ringRadius, so it points away from the middle of the tube
            // and not from the middle of the ring. It then needs the same turn by beta as the
            // position.
            normalised(normal, x, 0.0f, z);
            vertex.normal[0] = normal[0] * cb;
            vertex.normal[1] = normal[0] * sb;
            vertex.normal[2] = normal[2];
            if (turn == 1) {
                turnAboutX(vertex.position);
                turnAboutX(vertex.normal);
            }
            vertices[count++] = vertex;
        }
    }
    const bool made = createGridAndReturn(meshOut, instanceOut, buffer, count, divisions, segments);
    if (made) {
        // The outer rim lies this far from the centre, and the turn about x does not change that.
        setRadius(bounds, tubeRadius + ringRadius);
    }
    return made;
}

// Builds a disc in the z = 0 plane from three rings of nine points, fading from the centre to a
// transparent edge.
bool CreateMesh_StealthCircle(PMesh** meshOut, PMeshInstance** instanceOut, CustomMeshBounds* bounds) {
    // 27 vertices of 48 bytes.
    std::uint8_t* buffer = borrowOrLog(1296, 0, "CustomMesh::CreateMesh_StealthCircle()");
    if (buffer == nullptr) {
        return false;
    }
    auto* vertices = reinterpret_cast<CustomMeshVertex*>(buffer);
    for (std::uint32_t ring = 0; ring < 3; ++ring) {
        // The radii are 0, 0.25 and 0.5 while half is 0, 0.5 and 1, so the alpha falls off as 1,
        // 0.75 and 0.
        const float radius = static_cast<float>(ring) / 4.0f;
        const float half = static_cast<float>(ring) / 2.0f;
        for (std::uint32_t point = 0; point < 9; ++point) {
            // Eight steps of 45 degrees need nine points; the ninth lies on the first and closes
            // the circle.
            const float angle = (static_cast<float>(point) * 45.0f - 180.0f) * kDegreesToRadians;
            const float x = radius * std::sin(angle);
            const float y = radius * std::cos(angle);
            CustomMeshVertex vertex = vertexAt(x, y, 0.0f, x * 0.01f, y * 0.01f, 1.0f - half * half);
            vertex.normal[2] = 1.0f;
            vertices[ring * 9 + point] = vertex;
        }
    }
    // Two bands of eight cells with six indices each.
    std::uint16_t indices[96];
    std::uint32_t indexCount = 0;
    for (std::uint32_t ring = 0; ring < 2; ++ring) {
        for (std::uint32_t point = 0; point < 8; ++point) {
            // The first cell is 0, 1, 9 and 1, 10, 9. The nine points of ring 0 coincide at the
            // centre, so in the inner band one triangle of each cell has no area.
            const auto g = static_cast<std::uint16_t>(9 * ring + point);
            const std::uint16_t cell[6] = {g, static_cast<std::uint16_t>(g + 1), static_cast<std::uint16_t>(g + 9),
                                           static_cast<std::uint16_t>(g + 1), static_cast<std::uint16_t>(g + 10),
                                           static_cast<std::uint16_t>(g + 9)};
            std::memcpy(indices + indexCount, cell, sizeof cell);
            indexCount += 6;
        }
    }
    const bool made = create(meshOut, instanceOut, kSpriteVertexFormat3D, vertices, 27, indices, indexCount, kTriangleList);
    returnSpriteTemporaryBuffer(buffer);
    if (made) {
        setRadius(bounds, 0.5f);
    }
    return made;
}

// Builds one or two upright planes that cross in the middle. planes 0 makes both, 1 the one along
// x and 2 the one along z; another value makes none, and the result is false.
bool CreateMesh_Cross(PMesh** meshOut, PMeshInstance** instanceOut, std::uint32_t columns, std::uint32_t rows,
                      std::uint32_t planes, float yTop, float yBottom, float uStart, float vEnd, float uEnd,
                      float vStart, float alphaTop, float alphaBottom, float bulgeX, float bulgeZ) {
    // Has to come first, as it brings the counts within the arrays below.
    checkCrossCounts(columns, rows);
    // Two planes of at most 4 by 33 vertices.
    CustomMeshVertex vertices[2 * 4 * 33];
    std::uint16_t indices[2 * 6 * 3 * 32];
    std::uint32_t count = 0;
    std::uint32_t indexCount = 0;
    for (std::uint32_t plane = 0; plane < 2; ++plane) {
        if (planes != 0 && planes != plane + 1) {
            continue;
        }
        // Written before the plane's vertices, while count is still the number of its first one.
        indexCount += crossIndices(indices + indexCount, count, columns, rows);
        for (std::uint32_t row = 0; row <= rows; ++row) {
            const CrossRow r = crossRow(row, rows, yTop, yBottom, vStart, vEnd, alphaTop, alphaBottom);
            for (std::uint32_t column = 0; column <= columns; ++column) {
                // The plane is 1 wide around 0: 2 columns give -0.5, 0 and 0.5.
                const float g = static_cast<float>(column) / static_cast<float>(columns) - 0.5f;
                const float u = uStart + static_cast<float>(column) * (uEnd - uStart) / static_cast<float>(columns);
                // The bulge shifts a whole row by the same x and z in both planes, so they bend
                // together and keep their crossing line.
                vertices[count++] = plane == 0 ? vertexAt(g + r.bulge * bulgeX, r.y, r.bulge * bulgeZ, u, r.v, r.alpha)
                                               : vertexAt(r.bulge * bulgeX, r.y, r.bulge * bulgeZ - g, u, r.v, r.alpha);
            }
        }
    }
    return count != 0 &&
           create(meshOut, instanceOut, kSpriteVertexFormat3D, vertices, count, indices, indexCount, kTriangleList);
}

// Builds up to four upright faces of a box without top or bottom: plane 0 at z 0, 1 and 2 at the
// +x and -x sides, 3 at the far depth. planes 0 makes all four, and 1 to 4 a single one.
bool CreateMesh_CrossBox(PMesh** meshOut, PMeshInstance** instanceOut, std::uint32_t columns, std::uint32_t rows,
                         std::uint32_t planes, float yTop, float yBottom, float uStart, float vStart, float uEnd,
                         float vEnd, float alphaTop, float alphaBottom, float bottomTaper, float topTaper, float depth,
                         float bulgeX, float bulgeZ) {
    checkCrossCounts(columns, rows);
    // Room for four planes of at most 4 by 33 vertices, and below for 3 by 32 cells each, which
    // holds because checkCrossCounts has run.
    CustomMeshVertex vertices[4 * 4 * 33];
    std::uint16_t indices[4 * 6 * 3 * 32];
    std::uint32_t count = 0;
    std::uint32_t indexCount = 0;
    for (std::uint32_t plane = 0; plane < 4; ++plane) {
        if (planes != 0 && planes != plane + 1) {
            continue;
        }
        indexCount += crossIndices(indices + indexCount, count, columns, rows);
        for (std::uint32_t row = 0; row <= rows; ++row) {
            // Drives the width w as well: topTaper at t 0 and bottomTaper at t 1. With both at 0.5
            // the middle is 0.75 * 0.75 = 0.5625 wide.
            const float t = static_cast<float>(row) / static_cast<float>(rows);
            const CrossRow r = crossRow(row, rows, yTop, yBottom, vStart, vEnd, alphaTop, alphaBottom);
            // The top taper holds at the top, the bottom one at the bottom.
            const float w = (1.0f - (1.0f - t) * (1.0f - topTaper)) * (1.0f - t * (1.0f - bottomTaper));
            for (std::uint32_t column = 0; column <= columns; ++column) {
                const float k = static_cast<float>(column) / static_cast<float>(columns);
                const float u = uStart + static_cast<float>(column) * (uEnd - uStart) / static_cast<float>(columns);
                // How far back a column of a side face lies. With depth 1 it runs from -0.01,
                // slightly ahead of plane 0, to 0.995, where plane 3 stands.
                float n = depth * 1.005f * k - depth * 0.01f;
                float x = 0.0f;
                if (plane == 1) {
                    x = 0.5f * w + r.bulge * bulgeX;
                } else if (plane == 2) {
                    x = -0.5f * w + r.bulge * bulgeX;
                } else {
                    x = (k - 0.5f) * w + r.bulge * bulgeX;
                    // The two faces that run across x stand at one depth, so the value that varies
                    // by column is replaced.
                    n = plane == 0 ? 0.0f : depth - 0.005f;
                }
                // n is scaled by w too, so a taper narrows the box in depth as well as in width.
                vertices[count++] = vertexAt(x, r.y, r.bulge * bulgeZ - n * w, u, r.v, r.alpha);
            }
        }
    }
    return count != 0 &&
           create(meshOut, instanceOut, kSpriteVertexFormat3D, vertices, count, indices, indexCount, kTriangleList);
}

// Builds a cube of edge 1 around the origin, as triangles or as the lines of its edges. The two
// unnamed pointers are ignored, so they have no effect on the size.
bool CreateMesh_Box(PMesh** meshOut, PMeshInstance** instanceOut, CustomMeshBounds* bounds, const float*, const float*,
                    float u0, float v0, float u1, float v1, bool wire) {
    // Per face: the fixed axis and its value, then the corners in the two
    // other axes (x, y for z faces; y, z for x faces; x, z for y faces).
    struct Face {
        std::uint32_t axis;
        float value;
        float corners[4][2];
    };
    const Face faces[6] = {{2, 0.5f, {{-1, 1}, {1, 1}, {1, -1}, {-1, -1}}},  {0, -0.5f, {{1, -1}, {1, 1}, {-1, 1}, {-1, -1}}},
                           {2, -0.5f, {{1, 1}, {-1, 1}, {-1, -1}, {1, -1}}}, {0, 0.5f, {{1, 1}, {1, -1}, {-1, -1}, {-1, 1}}},
                           {1, 0.5f, {{-1, -1}, {1, -1}, {1, 1}, {-1, 1}}},  {1, -0.5f, {{-1, 1}, {1, 1}, {1, -1}, {-1, -1}}}};
    // The same u, v rectangle goes on each face, which is why the faces do not share vertices:
    // there are 24 and not 8.
    const float uvs[4][2] = {{u0, v1}, {u1, v1}, {u1, v0}, {u0, v0}};
    CustomMeshVertex vertices[24];
    for (std::uint32_t face = 0; face < 6; ++face) {
        // The two axes left over, the lower first: axis 0 gives 1 and 2, axis 1 gives 0 and 2,
        // axis 2 gives 0 and 1. The corner tables depend on this order.
        const std::uint32_t a = faces[face].axis == 0 ? 1 : 0;
        const std::uint32_t b = faces[face].axis == 2 ? 1 : 2;
        for (std::uint32_t corner = 0; corner < 4; ++corner) {
            float p[3];
            p[faces[face].axis] = faces[face].value;
            // The corners are signs and are halved here, whereas value is already 0.5 or -0.5.
            p[a] = faces[face].corners[corner][0] * 0.5f;
            p[b] = faces[face].corners[corner][1] * 0.5f;
            vertices[face * 4 + corner] = vertexAt(p[0], p[1], p[2], uvs[corner][0], uvs[corner][1], 1.0f);
        }
    }
    std::uint16_t indices[36];
    std::uint32_t count = 0;
    if (wire) {
        // Twelve edges as vertex pairs: four around the +z face, four around the -z face and four
        // that join them, such as 0 and 9, both at x -0.5 and y 0.5. The lines use no vertices of
        // the other faces.
        const std::uint16_t edges[24] = {0, 1, 1, 2, 2, 3, 3, 0, 8, 9, 9, 10, 10, 11, 11, 8, 0, 9, 3, 10, 1, 8, 2, 11};
        std::memcpy(indices, edges, sizeof edges);
        count = 24;
    } else {
        for (std::uint16_t face = 0; face < 6; ++face) {
            const auto base = static_cast<std::uint16_t>(face * 4);
            // The two triangles share the edge between corners 1 and 3: face 1 gives 4, 7, 5 and
            // 5, 7, 6.
            const std::uint16_t cell[6] = {base, static_cast<std::uint16_t>(base + 3), static_cast<std::uint16_t>(base + 1),
                                           static_cast<std::uint16_t>(base + 1), static_cast<std::uint16_t>(base + 3),
                                           static_cast<std::uint16_t>(base + 2)};
            std::memcpy(indices + count, cell, sizeof cell);
            count += 6;
        }
    }
    if (!create(meshOut, instanceOut, kSpriteVertexFormat3D, vertices, 24, indices, count, wire ? kLineList : kTriangleList)) {
        return false;
    }
    if (bounds != nullptr) {
        // Half the diagonal of the cube, about 0.866.
        bounds->radius = std::sqrt(3.0f) / 2.0f;
    }
    return true;
}

// Builds a 1 by 1 grid in the z = 0 plane in one of two vertex formats: nine floats without a
// normal for twoD, otherwise the 48-byte vertex with its normal along +z.
bool CreateMesh_Plane(PMesh** meshOut, PMeshInstance** instanceOut, std::uint32_t columns, std::uint32_t rows, bool twoD) {
    columns = columns == 0 ? 1 : (columns > kMaxDivisions ? kMaxDivisions : columns);
    rows = rows == 0 ? 1 : (rows > kMaxDivisions ? kMaxDivisions : rows);
    const std::uint32_t vertexCount = (columns + 1) * (rows + 1);
    const std::uint32_t vertexBytes = twoD ? 36 : 48;
    std::uint8_t* vertexBuffer = borrowSpriteTemporaryBuffer(vertexCount * vertexBytes);
    // Borrowed only when the first buffer was had, so the one null test below covers both
    // failures.
    std::uint8_t* indexBuffer = vertexBuffer != nullptr ? borrowSpriteTemporaryBuffer(6 * columns * rows * 2) : nullptr;
    if (indexBuffer == nullptr) {
        returnSpriteTemporaryBuffer(vertexBuffer);
        frameworkLog(1, "%s : 一時バッファ不足\n", "CustomMesh::CreateMesh_Plane()");
        return false;
    }
    auto* indices = reinterpret_cast<std::uint16_t*>(indexBuffer);
    std::uint32_t n = 0;
    for (std::uint32_t row = 0; row <= rows; ++row) {
        for (std::uint32_t column = 0; column <= columns; ++column) {
            const float u = static_cast<float>(column) / static_cast<float>(columns);
            const float v = static_cast<float>(row) / static_cast<float>(rows);
            // Position runs from -0.5 to 0.5 while u and v run from 0 to 1, so v grows with y.
            CustomMeshVertex vertex = vertexAt(u - 0.5f, v - 0.5f, 0.0f, u, v, 1.0f);
            if (twoD) {
                // Repacked by hand as position, u, v and colour, because the 36-byte format has no
                // place for the normal.
                const float flat[9] = {vertex.position[0], vertex.position[1], 0.0f, u, v, 1.0f, 1.0f, 1.0f, 1.0f};
                std::memcpy(vertexBuffer + n * vertexBytes, flat, sizeof flat);
            } else {
                vertex.normal[2] = 1.0f;
                std::memcpy(vertexBuffer + n * vertexBytes, &vertex, sizeof vertex);
            }
            ++n;
        }
    }
    std::uint32_t count = 0;
    if (twoD) {
        count = gridIndices(indices, columns, rows);
    } else {
        // The 3D plane is wound the other way round: a single cell gives 0, 1, 2 and 1, 3, 2,
        // against 0, 2, 1 and 1, 2, 3 from gridIndices.
        for (std::uint32_t row = 0; row < rows; ++row) {
            for (std::uint32_t column = 0; column < columns; ++column) {
                const auto s = static_cast<std::uint16_t>(row * (columns + 1) + column);
                const auto u = static_cast<std::uint16_t>(s + columns + 1);
                const std::uint16_t cell[6] = {s, static_cast<std::uint16_t>(s + 1), u, static_cast<std::uint16_t>(s + 1),
                                               static_cast<std::uint16_t>(u + 1), u};
                std::memcpy(indices + count, cell, sizeof cell);
                count += 6;
            }
        }
    }
    const bool made = create(meshOut, instanceOut, twoD ? kSpriteVertexFormat : kSpriteVertexFormat3D, vertexBuffer,
                             vertexCount, indices, count, kTriangleList);
    returnSpriteTemporaryBuffer(indexBuffer);
    returnSpriteTemporaryBuffer(vertexBuffer);
    return made;
}

// corners holds four x, y pairs in strip order: the two ends of one edge, then those of the
// opposite edge in the same direction.
bool CreateMesh_Quad(PMesh** meshOut, PMeshInstance** instanceOut, const float* corners) {
    CustomMeshVertex vertices[4];
    for (std::uint32_t n = 0; n < 4; ++n) {
        // v comes from the y of the corner two further on, which turns the texture over: with the
        // first edge at y 0.5 and the second at -0.5, the first gets v 0 and the second v 1.
        const std::uint32_t across = (n + 2) % 4;
        vertices[n] = vertexAt(corners[n * 2], corners[n * 2 + 1], 0.0f, corners[n * 2] + 0.5f, corners[across * 2 + 1] + 0.5f,
                               1.0f);
    }
    return create(meshOut, instanceOut, kSpriteVertexFormat3D, vertices, 4, nullptr, 0, kTriangleStrip);
}

bool CreateMesh_Rect(PMesh** meshOut, PMeshInstance** instanceOut, float x0, float y0, float x1, float y1, float u0,
                     float v0, float u1, float v1) {
    // The y1 edge comes first, as a strip needs its corners in zigzag and not around the outline;
    // v1 belongs to y1 and v0 to y0.
    const CustomMeshVertex vertices[4] = {vertexAt(x0, y1, 0.0f, u0, v1, 1.0f), vertexAt(x1, y1, 0.0f, u1, v1, 1.0f),
                                          vertexAt(x0, y0, 0.0f, u0, v0, 1.0f), vertexAt(x1, y0, 0.0f, u1, v0, 1.0f)};
    return create(meshOut, instanceOut, kSpriteVertexFormat3D, vertices, 4, nullptr, 0, kTriangleStrip);
}

bool CreateMesh_ScreenUVQuad(PMesh** meshOut, PMeshInstance** instanceOut, CustomMeshBounds* bounds) {
    // u and v are the position times -0.02, so they run against x and y: (-0.5, -0.5) gets (0.01,
    // 0.01).
    const CustomMeshVertex vertices[4] = {vertexAt(-0.5f, -0.5f, 0.0f, 0.01f, 0.01f, 1.0f),
                                          vertexAt(0.5f, -0.5f, 0.0f, -0.01f, 0.01f, 1.0f),
                                          vertexAt(-0.5f, 0.5f, 0.0f, 0.01f, -0.01f, 1.0f),
                                          vertexAt(0.5f, 0.5f, 0.0f, -0.01f, -0.01f, 1.0f)};
    if (!create(meshOut, instanceOut, kSpriteVertexFormat3D, vertices, 4, nullptr, 0, kTriangleStrip)) {
        return false;
    }
    if (bounds != nullptr) {
        // About 0.866, more than the quad's own half diagonal of 0.707, so the sphere encloses it.
        bounds->radius = std::sqrt(3.0f) / 2.0f;
    }
    return true;
}

}  // namespace CustomMesh
