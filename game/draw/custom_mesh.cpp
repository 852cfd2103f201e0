// The procedural mesh builders.
#include "game/draw/custom_mesh.h"

#include <cmath>
#include <cstring>

#include "framework/app/primitive_util.h"
#include "framework/core/math_helpers.h"
#include "framework/core/text_helpers.h"
#include "game/draw/custom_sprite.h"
#include "game/draw/sprite_renderer.h"

namespace CustomMesh {
namespace {

constexpr float kPi = 3.1415927f;
constexpr std::uint32_t kMaxDivisions = 64;
constexpr std::uint32_t kLineList = 1;
constexpr std::uint32_t kTriangleList = 2;
constexpr std::uint32_t kTriangleStrip = 3;
constexpr std::uint32_t kUpdatable = 1;
constexpr std::uint32_t kRingBufferBytes = 202800;

float clamp01(float x) { return x < 0.0f ? 0.0f : (x > 1.0f ? 1.0f : x); }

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

std::uint32_t gridBytes(std::uint32_t columns, std::uint32_t rows, std::uint32_t vertexBytes) {
    return (columns + 1) * (rows + 1) * vertexBytes + 6 * columns * rows * 2;
}

}  // namespace

bool CreateMesh_Cylinder2(PMesh** meshOut, PMeshInstance** instanceOut, CustomMeshBounds* bounds, bool half,
                          std::uint32_t divisions, std::uint32_t rings, float radiusA, float radiusB, float yA, float yB,
                          float uStart, float vEnd, float uEnd, float vStart, float alphaFirst, float alphaLast,
                          float jitterA, float jitterB, bool edgeFade, std::int32_t turn) {
    if (rings == 0) {
        rings = 2;
    }
    if (divisions == 0) {
        divisions = 8;
    }
    divisions = divisions > kMaxDivisions ? kMaxDivisions : divisions;
    if (half) {
        divisions = divisions / 2 > 0 ? divisions / 2 : 1;
    }
    // Rings that would not fit the buffer are cut to what fits.
    while (rings > 1 && gridBytes(divisions, rings, sizeof(CustomMeshVertex)) >= kRingBufferBytes) {
        --rings;
    }
    std::uint8_t* buffer = borrowSpriteTemporaryBuffer(kRingBufferBytes);
    if (buffer == nullptr) {
        frameworkLog(1, "%s : 一時バッファ不足\n", "CustomMesh::CreateMesh_Cylinder2()");
        return false;
    }
    const float sweep = half ? kPi : 2.0f * kPi;
    const float start = half ? kPi / 2.0f : kPi;
    float radiiA[kMaxDivisions + 1];
    float radiiB[kMaxDivisions + 1];
    for (std::uint32_t column = 0; column <= divisions; ++column) {
        const bool odd = (column & 1) != 0;
        const float a = odd ? randomFloatRange(-jitterA, 0.0f) : randomFloatRange(0.0f, jitterA);
        const float b = odd ? randomFloatRange(-jitterB, 0.0f) : randomFloatRange(0.0f, jitterB);
        radiiA[column] = radiusA + a > 0.0f ? radiusA + a : 0.0f;
        radiiB[column] = radiusB + b > 0.0f ? radiusB + b : 0.0f;
    }
    auto* vertices = reinterpret_cast<CustomMeshVertex*>(buffer);
    std::uint32_t count = 0;
    for (std::uint32_t ring = 0; ring <= rings; ++ring) {
        const float t = static_cast<float>(ring) / static_cast<float>(rings);
        const float factor = clamp01(ring == 0 ? alphaFirst : ring == rings ? alphaLast : 1.0f);
        const float v = vStart + static_cast<float>(ring) * (vEnd - vStart) / static_cast<float>(rings);
        for (std::uint32_t column = 0; column <= divisions; ++column) {
            const float theta = static_cast<float>(column) * sweep / static_cast<float>(divisions) - start;
            const float radius = radiiA[column] + (radiiB[column] - radiiA[column]) * t;
            const float u = uStart + static_cast<float>(column) * (uEnd - uStart) / static_cast<float>(divisions);
            float alpha = factor;
            if (edgeFade) {
                const float edge = std::fabs(2.0f * std::cos(theta) * radius);
                alpha *= edge < 1.0f ? edge : 1.0f;
            }
            CustomMeshVertex vertex = vertexAt(std::sin(theta) * radius, yA + (yB - yA) * t, std::cos(theta) * radius, u, v, alpha);
            normalised(vertex.normal, std::sin(theta) * radius, 0.0f, std::cos(theta) * radius);
            if (turn == 1) {
                // 90 degrees about x.
                const float y = vertex.position[1];
                vertex.position[1] = -vertex.position[2];
                vertex.position[2] = y;
                const float ny = vertex.normal[1];
                vertex.normal[1] = -vertex.normal[2];
                vertex.normal[2] = ny;
            }
            vertices[count++] = vertex;
        }
    }
    auto* indices = reinterpret_cast<std::uint16_t*>(buffer + count * sizeof(CustomMeshVertex));
    const std::uint32_t indexCount = gridIndices(indices, divisions, rings);
    const bool made = create(meshOut, instanceOut, kSpriteVertexFormat3D, vertices, count, indices, indexCount, kTriangleList);
    returnSpriteTemporaryBuffer(buffer);
    if (made && bounds != nullptr) {
        const float r = std::fabs(radiusA) > std::fabs(radiusB) ? std::fabs(radiusA) : std::fabs(radiusB);
        const float h = (yA - yB) / 2.0f;
        bounds->radius = std::sqrt(r * r + h * h);
        float matrix[16];
        SpriteMatrix::translation(matrix, 0.0f, h + yB, 0.0f);
        std::memcpy(bounds->localMatrix, matrix, sizeof matrix);
    }
    return made;
}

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
    const float uvs[4][2] = {{u0, v1}, {u1, v1}, {u1, v0}, {u0, v0}};
    CustomMeshVertex vertices[24];
    for (std::uint32_t face = 0; face < 6; ++face) {
        const std::uint32_t a = faces[face].axis == 0 ? 1 : 0;
        const std::uint32_t b = faces[face].axis == 2 ? 1 : 2;
        for (std::uint32_t corner = 0; corner < 4; ++corner) {
            float p[3];
            p[faces[face].axis] = faces[face].value;
            p[a] = faces[face].corners[corner][0] * 0.5f;
            p[b] = faces[face].corners[corner][1] * 0.5f;
            vertices[face * 4 + corner] = vertexAt(p[0], p[1], p[2], uvs[corner][0], uvs[corner][1], 1.0f);
        }
    }
    std::uint16_t indices[36];
    std::uint32_t count = 0;
    if (wire) {
        const std::uint16_t edges[24] = {0, 1, 1, 2, 2, 3, 3, 0, 8, 9, 9, 10, 10, 11, 11, 8, 0, 9, 3, 10, 1, 8, 2, 11};
        std::memcpy(indices, edges, sizeof edges);
        count = 24;
    } else {
        for (std::uint16_t face = 0; face < 6; ++face) {
            const auto base = static_cast<std::uint16_t>(face * 4);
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
        bounds->radius = std::sqrt(3.0f) / 2.0f;
    }
    return true;
}

bool CreateMesh_Plane(PMesh** meshOut, PMeshInstance** instanceOut, std::uint32_t columns, std::uint32_t rows, bool twoD) {
    columns = columns == 0 ? 1 : (columns > kMaxDivisions ? kMaxDivisions : columns);
    rows = rows == 0 ? 1 : (rows > kMaxDivisions ? kMaxDivisions : rows);
    const std::uint32_t vertexCount = (columns + 1) * (rows + 1);
    const std::uint32_t vertexBytes = twoD ? 36 : 48;
    std::uint8_t* vertexBuffer = borrowSpriteTemporaryBuffer(vertexCount * vertexBytes);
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
            CustomMeshVertex vertex = vertexAt(u - 0.5f, v - 0.5f, 0.0f, u, v, 1.0f);
            if (twoD) {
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

bool CreateMesh_Quad(PMesh** meshOut, PMeshInstance** instanceOut, const float* corners) {
    CustomMeshVertex vertices[4];
    for (std::uint32_t n = 0; n < 4; ++n) {
        const std::uint32_t across = (n + 2) % 4;
        vertices[n] = vertexAt(corners[n * 2], corners[n * 2 + 1], 0.0f, corners[n * 2] + 0.5f, corners[across * 2 + 1] + 0.5f,
                               1.0f);
    }
    return create(meshOut, instanceOut, kSpriteVertexFormat3D, vertices, 4, nullptr, 0, kTriangleStrip);
}

bool CreateMesh_Rect(PMesh** meshOut, PMeshInstance** instanceOut, float x0, float y0, float x1, float y1, float u0,
                     float v0, float u1, float v1) {
    const CustomMeshVertex vertices[4] = {vertexAt(x0, y1, 0.0f, u0, v1, 1.0f), vertexAt(x1, y1, 0.0f, u1, v1, 1.0f),
                                          vertexAt(x0, y0, 0.0f, u0, v0, 1.0f), vertexAt(x1, y0, 0.0f, u1, v0, 1.0f)};
    return create(meshOut, instanceOut, kSpriteVertexFormat3D, vertices, 4, nullptr, 0, kTriangleStrip);
}

bool CreateMesh_ScreenUVQuad(PMesh** meshOut, PMeshInstance** instanceOut, CustomMeshBounds* bounds) {
    const CustomMeshVertex vertices[4] = {vertexAt(-0.5f, -0.5f, 0.0f, 0.01f, 0.01f, 1.0f),
                                          vertexAt(0.5f, -0.5f, 0.0f, -0.01f, 0.01f, 1.0f),
                                          vertexAt(-0.5f, 0.5f, 0.0f, 0.01f, -0.01f, 1.0f),
                                          vertexAt(0.5f, 0.5f, 0.0f, -0.01f, -0.01f, 1.0f)};
    if (!create(meshOut, instanceOut, kSpriteVertexFormat3D, vertices, 4, nullptr, 0, kTriangleStrip)) {
        return false;
    }
    if (bounds != nullptr) {
        bounds->radius = std::sqrt(3.0f) / 2.0f;
    }
    return true;
}

}  // namespace CustomMesh
