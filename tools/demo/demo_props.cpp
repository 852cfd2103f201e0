/*
 * Builds scenery as packaged scene clusters, from plain shape lists to finished files.
 * propCluster() turns the shapes of a prop into flat faces in a Mesh, while a PropPalette hands
 * out a texture cell for a face's shaded colour. The ground is made of tiles textured from an
 * atlas instead, but both end in staticModelCluster(), which wraps vertices, indices and picture
 * in a mesh, an instance and a node tree. An empty Bytes is the sign of failure throughout;
 * buildDemoProps() turns it into a problem text and stops.
 */
#include "tools/demo/demo_props.h"

#include <algorithm>
#include <cmath>
#include <cstring>

#include "engine/core/cluster.h"
#include "engine/d3d11/texture_d3d11.h"
#include "engine/geometry/mesh.h"
#include "engine/rendering/mesh_instance.h"
#include "engine/rendering/texture_format.h"
#include "engine/scene/node.h"
#include "tools/cluster/draw_fixture.h"
#include "tools/cluster/fixture_objects.h"
#include "tools/cluster/object_graph_writer.h"
#include "tools/common/problem.h"
#include "tools/demo/demo_assets.h"
#include "tools/demo/demo_box.h"
#include "tools/demo/demo_map_material.h"
#include "tools/demo/demo_mesh_bytes.h"
#include "tools/demo/demo_minimap_models.h"
#include "tools/demo/demo_paint.h"

namespace DemoTool {
namespace {

using ZizuzTools::fail;

// A face's share of its colour by the way it turns: tops full, slopes and
// sides less, undersides least.
std::uint32_t faceShade(const float normal[3]) {
    // The normal is expected to have unit length. Whatever falls between -0.5 and 0.1 counts as a
    // side, even if it leans down a little. A box gets 255 above, 150 below, 218 on its x sides
    // and 196 on its z sides, so faces that meet at an edge differ.
    if (normal[1] > 0.9f) {
        return 255;
    }
    if (normal[1] > 0.1f) {
        return 236;
    }
    if (normal[1] < -0.5f) {
        return 150;
    }
    return std::fabs(normal[0]) > std::fabs(normal[2]) ? 218 : 196;
}

// The palette of a prop: each colour and shade its faces take, a cell of
// 2 x 2 texels of a 16 x 16 picture, kCells of them; a prop of more colours
// overflows it (and is refused).
class PropPalette {
public:
    // Eight cells across and eight down fill the picture exactly, so more cells need a larger
    // picture and new divisors in cell(). A box takes four shades of its colour, which makes room
    // for 16 box colours.
    static constexpr std::size_t kCells = 64;
    // The cell's centre in texture coordinates.
    void cell(std::uint32_t colour, std::uint32_t shade, float out[2]) {
        // The shade weighs the colour against black, and the alpha is forced to full. Cells are
        // matched by the shaded result, so equal colours from different shapes share one.
        const std::uint32_t shaded = mixColour(colour & 0xFF000000u, colour, shade) | 0xFF000000u;
        std::size_t n = 0;
        while (n < m_colours.size() && m_colours[n] != shaded) {
            ++n;
        }
        if (n == m_colours.size()) {
            if (m_colours.size() == kCells) {
                // The caller still gets coordinates, those of cell 0, so the mesh can be finished;
                // propCluster() asks overflowed() afterwards and gives up the prop.
                m_overflowed = true;
                n = 0;
            } else {
                m_colours.push_back(shaded);
            }
        }
        // Cell 10 is in column 2 of row 1, its texels starting at 4 and 2, so its centre is 5/16
        // and 3/16. Filtering at the point where the four texels meet blends four equal colours.
        out[0] = (static_cast<float>(n % 8 * 2) + 1.0f) / 16.0f;
        out[1] = (static_cast<float>(n / 8 * 2) + 1.0f) / 16.0f;
    }
    // Has to be called after the last cell(), since it paints just the colours gathered so far.
    Picture picture() const {
        Picture p(16, 16);
        p.fill(0xFFFFFFFFu);
        for (std::size_t n = 0; n < m_colours.size(); ++n) {
            const auto x = static_cast<std::int32_t>(n % 8 * 2);
            const auto y = static_cast<std::int32_t>(n / 8 * 2);
            fillRect(p, {x, y, x + 2, y + 2}, m_colours[n]);
        }
        return p;
    }

    bool overflowed() const { return m_overflowed; }

private:
    std::vector<std::uint32_t> m_colours;
    bool m_overflowed = false;
};

// Vertices as raw bytes with 16-bit indices, so a mesh can address at most 65536 of them. A vertex
// is 12 bytes of position, 12 of normal and 8 of texture coordinates, 32 in all; count() relies on
// kBoxVertexStride being the same.
struct Mesh {
    Bytes vertices;
    std::vector<std::uint16_t> indices;
    std::uint32_t count() const { return static_cast<std::uint32_t>(vertices.size() / kBoxVertexStride); }
    void vertex(const float p[3], const float n[3], const float st[2]) {
        appendRaw(vertices, p, 12);
        appendRaw(vertices, n, 12);
        appendRaw(vertices, st, 8);
    }
    // A flat polygon of three or four corners, turned so that it winds
    // counter-clockwise seen from the side its normal points to.
    void face(std::vector<std::array<float, 3>> corners, const float normal[3], const float st[2]) {
        // The corners have to go round a convex polygon, in either direction, since the triangles
        // fan out from the first. Faces don't share vertices: a vertex carries its face's normal
        // and colour, which keeps the edges hard.
        const auto& a = corners[0];
        const auto& b = corners[1];
        const auto& c = corners[2];
        const float e1[3] = {b[0] - a[0], b[1] - a[1], b[2] - a[2]};
        const float e2[3] = {c[0] - a[0], c[1] - a[1], c[2] - a[2]};
        const float cross[3] = {e1[1] * e2[2] - e1[2] * e2[1], e1[2] * e2[0] - e1[0] * e2[2], e1[0] * e2[1] - e1[1] * e2[0]};
        // The cross product of the first two edges points to the side from which the corners run
        // counter-clockwise. If it goes against the normal, that is the far side and the order is
        // turned.
        if (cross[0] * normal[0] + cross[1] * normal[1] + cross[2] * normal[2] < 0.0f) {
            std::reverse(corners.begin(), corners.end());
        }
        const auto first = static_cast<std::uint16_t>(count());
        for (const auto& corner : corners) {
            vertex(corner.data(), normal, st);
        }
        for (std::size_t n = 1; n + 1 < corners.size(); ++n) {
            indices.insert(indices.end(), {first, static_cast<std::uint16_t>(first + n), static_cast<std::uint16_t>(first + n + 1)});
        }
    }
};

// For a face across one axis, u and v are the other two, taken cyclically: axis 1 has u 2 and v 0.
// The corners so run counter-clockwise for the positive side; face() turns them for the negative
// one.
void addBox(Mesh& mesh, PropPalette& palette, const PropShape& shape) {
    const float* c = shape.centre;
    const float* h = shape.half;
    for (int axis = 0; axis < 3; ++axis) {
        for (const float side : {1.0f, -1.0f}) {
            float normal[3] = {0.0f, 0.0f, 0.0f};
            normal[axis] = side;
            const int u = (axis + 1) % 3;
            const int v = (axis + 2) % 3;
            std::vector<std::array<float, 3>> corners;
            for (const auto& [su, sv] : {std::pair{-1.0f, -1.0f}, std::pair{1.0f, -1.0f}, std::pair{1.0f, 1.0f},
                                         std::pair{-1.0f, 1.0f}}) {
                std::array<float, 3> p = {c[0], c[1], c[2]};
                p[static_cast<std::size_t>(axis)] += side * h[axis];
                p[static_cast<std::size_t>(u)] += su * h[u];
                p[static_cast<std::size_t>(v)] += sv * h[v];
                corners.push_back(p);
            }
            float st[2];
            palette.cell(shape.colour, faceShade(normal), st);
            mesh.face(corners, normal, st);
        }
    }
}

// A roof along x: its ridge at the top over the middle of z, its eaves at
// the bottom on both sides, its gables at both ends of x.
void addRoof(Mesh& mesh, PropPalette& palette, const PropShape& shape) {
    const float* c = shape.centre;
    const float* h = shape.half;
    const float x0 = c[0] - h[0], x1 = c[0] + h[0];
    const float y0 = c[1] - h[1], y1 = c[1] + h[1];
    const float z0 = c[2] - h[2], z1 = c[2] + h[2];
    const float slope = std::hypot(h[1], h[2]);
    for (const float side : {1.0f, -1.0f}) {
        const float z = side > 0.0f ? z1 : z0;
        const float normal[3] = {0.0f, h[2] / slope, side * h[1] / slope};
        float st[2];
        palette.cell(shape.colour, faceShade(normal), st);
        mesh.face({{x0, y0, z}, {x1, y0, z}, {x1, y1, c[2]}, {x0, y1, c[2]}}, normal, st);
    }
    for (const float side : {1.0f, -1.0f}) {
        const float x = side > 0.0f ? x1 : x0;
        const float normal[3] = {side, 0.0f, 0.0f};
        float st[2];
        palette.cell(shape.colour, faceShade(normal), st);
        mesh.face({{x, y0, z0}, {x, y0, z1}, {x, y1, c[2]}}, normal, st);
    }
    const float down[3] = {0.0f, -1.0f, 0.0f};
    float st[2];
    palette.cell(shape.colour, faceShade(down), st);
    mesh.face({{x0, y0, z0}, {x1, y0, z0}, {x1, y0, z1}, {x0, y0, z1}}, down, st);
}

// An octahedron: its six points on the axes at the half sizes.
void addGem(Mesh& mesh, PropPalette& palette, const PropShape& shape) {
    // The eight faces are the sign choices of the three axes. No half size may be zero, since the
    // normal divides by them.
    const float* c = shape.centre;
    const float* h = shape.half;
    for (const float sy : {1.0f, -1.0f}) {
        for (const float sx : {1.0f, -1.0f}) {
            for (const float sz : {1.0f, -1.0f}) {
                const std::array<float, 3> px = {c[0] + sx * h[0], c[1], c[2]};
                const std::array<float, 3> py = {c[0], c[1] + sy * h[1], c[2]};
                const std::array<float, 3> pz = {c[0], c[1], c[2] + sz * h[2]};
                // The face's plane is where the signed offsets, each over its half size, add up to
                // 1, so the normal goes by the inverse half sizes. For the save point's 0.28, 0.55
                // and 0.28 its y is about 0.34 in size: the upper faces get shade 236, while the
                // lower ones miss the -0.5 of an underside and get 196.
                float normal[3] = {sx / h[0], sy / h[1], sz / h[2]};
                const float length = std::sqrt(normal[0] * normal[0] + normal[1] * normal[1] + normal[2] * normal[2]);
                for (float& n : normal) {
                    n /= length;
                }
                float st[2];
                palette.cell(shape.colour, faceShade(normal), st);
                mesh.face({px, py, pz}, normal, st);
            }
        }
    }
}

// The cluster of a mesh drawn with the map's material over the picture,
// shown by "Root"'s child node of the asset's own, with bounds about the
// given box.
Bytes staticModelCluster(const Mesh& mesh, const Picture& picture, const float centre[3], const float half[3]) {
    // Builds the objects, walks them into the writer, then hands over the raw data and writes. A
    // step that fails returns an empty Bytes without saying which it was.
    Zizuz::PCluster cluster;
    MapMaterial map;
    if (!buildMapMaterial(cluster, map)) {
        return {};
    }
    const ZizuzTools::DrawFixture fixture = mapMaterialFixture(map);
    Zizuz::PGeometry::PMesh* made = ZizuzTools::buildCubeMesh(cluster, fixture);
    Zizuz::PRendering::PMeshInstance* instance = ZizuzTools::buildInstance(cluster, made);
    auto* root = ZizuzTools::make<Zizuz::PScene::PNode>(cluster);
    // The segment and the texture get this model's own counts and picture size here, which have to
    // agree with the bytes handed to the writer below.
    if (made == nullptr || instance == nullptr || root == nullptr ||
        !fillMeshSegment(made->m_meshSegments[0], mesh.count(), static_cast<std::uint32_t>(mesh.indices.size()), 0, 0) ||
        map.m_texture->setDimensions(picture.width, picture.height, Zizuz::PRendering::findBuiltInTextureFormat("RGBA8"),
                                     0) != Zizuz::ZE_RESULT_NO_ERROR) {
        return {};
    }
    root->setName("Root");
    if (addInstanceNode(cluster, *root, "prop", *instance, centre, half) == nullptr) {
        return {};
    }
    ZizuzTools::ClusterWriter writer;
    ZizuzTools::ObjectGraphWriter graph(writer);
    graph.addCluster(cluster);
    if (!graph.finish().empty()) {
        return {};
    }
    writer.m_vertexData = mesh.vertices;
    writer.m_indexData.resize(mesh.indices.size() * 2);
    std::memcpy(writer.m_indexData.data(), mesh.indices.data(), writer.m_indexData.size());
    writer.m_textureImages = {picture.rgba};
    return writer.write(ZizuzTools::ByteOrder::kLittle);
}

}  // namespace

// The bounds start inverted, so the first shape replaces them on all axes; a prop needs at least
// one shape for them to mean anything.
Bytes propCluster(const DemoProp& prop) {
    Mesh mesh;
    PropPalette palette;
    float low[3] = {1e9f, 1e9f, 1e9f};
    float high[3] = {-1e9f, -1e9f, -1e9f};
    for (const PropShape& shape : prop.shapes) {
        if (shape.kind == PropShape::kBox) {
            addBox(mesh, palette, shape);
        } else if (shape.kind == PropShape::kRoof) {
            addRoof(mesh, palette, shape);
        } else {
            addGem(mesh, palette, shape);
        }
        for (int axis = 0; axis < 3; ++axis) {
            low[axis] = std::min(low[axis], shape.centre[axis] - shape.half[axis]);
            high[axis] = std::max(high[axis], shape.centre[axis] + shape.half[axis]);
        }
    }
    float centre[3];
    float half[3];
    for (int axis = 0; axis < 3; ++axis) {
        // The tree spans y 0 to 3.8, from the trunk's foot to the upper gem's tip, so centre and
        // half are both 1.9 there.
        centre[axis] = 0.5f * (low[axis] + high[axis]);
        half[axis] = 0.5f * (high[axis] - low[axis]);
    }
    if (palette.overflowed()) {
        return {};
    }
    return staticModelCluster(mesh, palette.picture(), centre, half);
}

namespace {

// The ground's tile pictures, side by side: grass, grass of another shade,
// the path's sand, the paving's stones and the sides' soil, each 64 texels
// square, in a row of eight cells.
constexpr std::uint32_t kTile = 64;
constexpr std::uint32_t kAtlasCells = 8;
constexpr std::uint32_t kSoilCell = 4;
// Soil is painted over the whole atlas first and cells 0 to 3 are covered afterwards; cell 4 is
// left as it is for the sides.
Picture groundAtlas() {
    Picture atlas(kAtlasCells * kTile, kTile);
    atlas.fill(0xFF5A4028u);
    const std::uint32_t bases[4] = {kGroundGrassColour, mixColour(kGroundGrassColour, 0xFF7AA840u, 40),
                                    kGroundPathColour, kGroundStoneColour};
    for (std::uint32_t cell = 0; cell < 4; ++cell) {
        const auto left = static_cast<std::int32_t>(cell * kTile);
        fillRect(atlas, {left, 0, left + static_cast<std::int32_t>(kTile), static_cast<std::int32_t>(kTile)}, bases[cell]);
        // A generator for each cell, seeded 21 to 24, so a change to one cell's strokes leaves the
        // other cells as they were.
        Scatter scatter(cell + 21);
        if (cell < 2) {
            // Blades of grass in lighter and darker strokes.
            for (int n = 0; n < 90; ++n) {
                const float x = static_cast<float>(left) + scatter.between(2.0f, 62.0f);
                const float y = scatter.between(4.0f, 62.0f);
                const std::uint32_t shade = n % 2 == 0 ? mixColour(bases[cell], 0xFFB8D870u, 70)
                                                       : mixColour(bases[cell], 0xFF1E3A16u, 60);
                // The tip's two numbers can be drawn inside the braces, because a braced list is
                // evaluated from left to right. The ranges keep both ends of a stroke in its cell:
                // x stays within 0.5 and 63.5, and y doesn't go below 0.
                paintLine(atlas, {x, y}, {x + scatter.between(-1.5f, 1.5f), y - scatter.between(2.0f, 4.0f)}, 1.2f, shade);
            }
        } else if (cell == 2) {
            // Pebbles in the sand. Each number is drawn in a statement of
            // its own: the order of a call's arguments is the compiler's, and
            // two compilers would scatter the pebbles differently.
            for (int n = 0; n < 26; ++n) {
                // With a radius of at most 2 and a centre at least 3 from the cell's edge, a
                // pebble doesn't reach into the next cell.
                const float radius = scatter.between(0.8f, 2.0f);
                const float x = static_cast<float>(left) + scatter.between(3.0f, 61.0f);
                const float y = scatter.between(3.0f, 61.0f);
                paintDisc(atlas, {x, y}, radius, mixColour(kGroundPathColour, 0xFF6A5A44u, 110));
            }
        } else {
            // Paving stones: a grid of four with joints between them.
            for (const std::int32_t line : {0, 31, 32, 63}) {
                // The joints leave four stones of 30 by 30 texels, at 1 to 30 and 33 to 62 both
                // ways.
                fillRect(atlas, {left + line, 0, left + line + 1, 64}, mixColour(kGroundStoneColour, 0xFF3A3630u, 130));
                fillRect(atlas, {left, line, left + 64, line + 1}, mixColour(kGroundStoneColour, 0xFF3A3630u, 130));
            }
        }
    }
    return atlas;
}

// A texel in from a cell's edges, so that the filtering keeps to it.
void cellCoordinates(std::uint32_t cell, float& s0, float& s1, float& t0, float& t1) {
    // Cell 2 begins at texel 128 of 512 and ends at 192, so s runs from 129/512 to 191/512; t runs
    // from 1/64 to 63/64 whatever the cell.
    s0 = (static_cast<float>(cell * kTile) + 1.0f) / static_cast<float>(kAtlasCells * kTile);
    s1 = (static_cast<float>((cell + 1) * kTile) - 1.0f) / static_cast<float>(kAtlasCells * kTile);
    t0 = 1.0f / static_cast<float>(kTile);
    t1 = 1.0f - t0;
}

}  // namespace

Bytes groundCluster() {
    Mesh mesh;
    const float up[3] = {0.0f, 1.0f, 0.0f};
    for (int row = 0; row < 16; ++row) {
        for (int column = 0; column < 16; ++column) {
            const float x0 = -8.0f + static_cast<float>(column);
            const float z0 = -4.0f + static_cast<float>(row);
            // Asked at the tile's middle, half a unit away from the borders that groundTileAt()
            // compares with.
            const GroundTile tile = groundTileAt(x0 + 0.5f, z0 + 0.5f);
            // Grass takes cell 0 or 1 as the comparison gives false or true. It is true where row
            // and column leave the same remainder by 5, as at row 1, column 6: 7 + 18 = 25. The
            // second shade thus runs in diagonals.
            const std::uint32_t cell =
                tile == GroundTile::kPath ? 2 : tile == GroundTile::kStone ? 3 : static_cast<std::uint32_t>((row * 7 + column * 3) % 5 == 0);
            float s0 = 0.0f, s1 = 0.0f, t0 = 0.0f, t1 = 0.0f;
            cellCoordinates(cell, s0, s1, t0, t1);
            // The corners are put in directly because face() gives one texture coordinate to a
            // whole polygon, and a tile needs four.
            const auto first = static_cast<std::uint16_t>(mesh.count());
            const float corners[4][3] = {{x0, 0.0f, z0}, {x0 + 1.0f, 0.0f, z0}, {x0 + 1.0f, 0.0f, z0 + 1.0f}, {x0, 0.0f, z0 + 1.0f}};
            const float st[4][2] = {{s0, t0}, {s1, t0}, {s1, t1}, {s0, t1}};
            for (int n = 0; n < 4; ++n) {
                mesh.vertex(corners[n], up, st[n]);
            }
            // Counter-clockwise seen from above.
            mesh.indices.insert(mesh.indices.end(), {first, static_cast<std::uint16_t>(first + 2), static_cast<std::uint16_t>(first + 1),
                                                     first, static_cast<std::uint16_t>(first + 3), static_cast<std::uint16_t>(first + 2)});
        }
    }
    // The sides: soil from the edge down a unit, outwards.
    float s0 = 0.0f, s1 = 0.0f, t0 = 0.0f, t1 = 0.0f;
    cellCoordinates(kSoilCell, s0, s1, t0, t1);
    // One point of the soil cell for the whole side, which makes it a plain colour.
    const float middle[2] = {0.5f * (s0 + s1), 0.5f * (t0 + t1)};
    const float x[2] = {-8.0f, 8.0f};
    const float z[2] = {-4.0f, 12.0f};
    for (int side = 0; side < 2; ++side) {
        const float outX[3] = {side == 0 ? -1.0f : 1.0f, 0.0f, 0.0f};
        mesh.face({{x[side], 0.0f, z[0]}, {x[side], 0.0f, z[1]}, {x[side], -1.0f, z[1]}, {x[side], -1.0f, z[0]}}, outX, middle);
        const float outZ[3] = {0.0f, 0.0f, side == 0 ? -1.0f : 1.0f};
        mesh.face({{x[0], 0.0f, z[side]}, {x[1], 0.0f, z[side]}, {x[1], -1.0f, z[side]}, {x[0], -1.0f, z[side]}}, outZ, middle);
    }
    // These bounds are written out by hand and have to follow the geometry above: x -8 to 8, y -1
    // to 0, z -4 to 12.
    const float centre[3] = {0.0f, -0.5f, 4.0f};
    const float half[3] = {8.0f, 0.5f, 8.0f};
    return staticModelCluster(mesh, groundAtlas(), centre, half);
}

namespace {

PropShape box(float x, float y, float z, float hx, float hy, float hz, std::uint32_t colour) {
    return {PropShape::kBox, {x, y, z}, {hx, hy, hz}, colour};
}

// A house facing +z: plastered walls on a stone footing, a timbered front,
// a door and two windows, its roof along x.
DemoProp house(const char* asset, const char* file, float width, float depth, std::uint32_t walls, std::uint32_t roof) {
    // The origin is on the ground at the middle of the house. Heights don't depend on width or
    // depth: the footing goes from 0 to 0.3, the walls to 2.5, the roof to 3.7.
    DemoProp made{asset, file, {}};
    const float w = 0.5f * width;
    const float d = 0.5f * depth;
    auto& s = made.shapes;
    s.push_back(box(0.0f, 0.15f, 0.0f, w + 0.05f, 0.15f, d + 0.05f, 0xFF7A746Au));
    s.push_back(box(0.0f, 1.4f, 0.0f, w, 1.1f, d, walls));
    s.push_back({PropShape::kRoof, {0.0f, 3.1f, 0.0f}, {w + 0.3f, 0.6f, d + 0.35f}, roof});
    // The door reaches from d - 0.01 to d + 0.05, so its front stands clear of the wall's plane at
    // d, where two coinciding faces would flicker.
    s.push_back(box(0.0f, 1.0f, d + 0.02f, 0.4f, 0.7f, 0.03f, 0xFF6A4428u));
    // For a width of 4 the windows sit at x -1.24 and 1.24. The bar across reaches d + 0.06, a
    // hundredth in front of the pane.
    for (const float x : {-0.62f * w, 0.62f * w}) {
        s.push_back(box(x, 1.55f, d + 0.02f, 0.3f, 0.3f, 0.03f, 0xFF3A5A78u));
        s.push_back(box(x, 1.55f, d + 0.04f, 0.34f, 0.04f, 0.02f, 0xFF5A3A24u));
    }
    s.push_back(box(0.0f, 2.52f, d + 0.03f, w, 0.05f, 0.03f, 0xFF5A3A24u));
    // Goes from 2.8 to 3.8: it starts inside the roof and ends 0.1 above the ridge.
    s.push_back(box(0.55f * w, 3.3f, -0.2f * d, 0.18f, 0.5f, 0.18f, 0xFF8A5A48u));
    return made;
}

}  // namespace

// A border belongs to the tile on its greater side: x -1 is path, x 1 is grass. The ground's
// extent isn't checked, so a point off it gets an answer too.
GroundTile groundTileAt(float x, float z) {
    if (x >= 4.0f && z >= 8.0f) {
        return GroundTile::kStone;
    }
    if (x >= -1.0f && x < 1.0f) {
        return GroundTile::kPath;
    }
    return GroundTile::kGrass;
}

// Built at the first call and kept until the program ends, so the reference stays valid.
// buildDemoProps() packages whatever is in this list.
const std::vector<DemoProp>& demoProps() {
    static const std::vector<DemoProp> props = [] {
        std::vector<DemoProp> all;
        all.push_back(house("O_S00HOUSE01", "o_s00house01", 4.0f, 3.0f, 0xFFE8DCC0u, 0xFFA04030u));
        all.push_back(house("O_S00HOUSE02", "o_s00house02", 3.2f, 2.8f, 0xFFD8C8A8u, 0xFF3A5A8Au));
        DemoProp tree{"O_S00TREE01", "o_s00tree01", {}};
        tree.shapes.push_back(box(0.0f, 0.9f, 0.0f, 0.16f, 0.9f, 0.16f, 0xFF5A3C24u));
        tree.shapes.push_back({PropShape::kGem, {0.0f, 2.3f, 0.0f}, {1.0f, 0.9f, 1.0f}, 0xFF3C7A34u});
        tree.shapes.push_back({PropShape::kGem, {0.0f, 3.1f, 0.0f}, {0.7f, 0.7f, 0.7f}, 0xFF4A8C3Cu});
        all.push_back(tree);
        DemoProp fence{"O_S00FENCE01", "o_s00fence01", {}};
        // Five posts, at -2, -1, 0, 1 and 2. The rails end at 2.05, just inside the outer posts,
        // which end at 2.06.
        for (float x = -2.0f; x <= 2.01f; x += 1.0f) {
            fence.shapes.push_back(box(x, 0.45f, 0.0f, 0.06f, 0.45f, 0.06f, 0xFF8A6440u));
        }
        for (const float y : {0.35f, 0.7f}) {
            fence.shapes.push_back(box(0.0f, y, 0.0f, 2.05f, 0.04f, 0.03f, 0xFFA07A50u));
        }
        all.push_back(fence);
        DemoProp save{"O_S00SAVE01", "o_s00save01", {}};
        save.shapes.push_back(box(0.0f, 0.15f, 0.0f, 0.45f, 0.15f, 0.45f, 0xFF8A8A92u));
        save.shapes.push_back(box(0.0f, 0.45f, 0.0f, 0.25f, 0.15f, 0.25f, 0xFFA8A8B0u));
        // Its lower tip is at 0.7, a tenth above the pedestal's top, so it hangs free.
        save.shapes.push_back({PropShape::kGem, {0.0f, 1.25f, 0.0f}, {0.28f, 0.55f, 0.28f}, 0xFF58C8F0u});
        all.push_back(save);
        DemoProp shop{"O_S00SHOP01", "o_s00shop01", {}};
        shop.shapes.push_back(box(0.0f, 0.5f, 0.0f, 1.2f, 0.5f, 0.35f, 0xFF9A6A40u));
        shop.shapes.push_back(box(0.0f, 1.03f, 0.05f, 1.3f, 0.04f, 0.45f, 0xFFC89A60u));
        for (const float x : {-1.15f, 1.15f}) {
            shop.shapes.push_back(box(x, 1.5f, -0.25f, 0.05f, 1.5f, 0.05f, 0xFF6A4428u));
        }
        // The awning: red and white stripes across.
        for (int stripe = 0; stripe < 6; ++stripe) {
            // The stripes are 0.42 wide and 0.42 apart, so they meet without a gap: the first is
            // centred at -1.04, the last at 1.06, and together they cover -1.25 to 1.27.
            const float x = -1.25f + 0.42f * (static_cast<float>(stripe) + 0.5f);
            shop.shapes.push_back(box(x, 2.95f, 0.1f, 0.21f, 0.06f, 0.5f, stripe % 2 == 0 ? 0xFFD04038u : 0xFFF4ECE0u));
        }
        shop.shapes.push_back(box(-0.6f, 1.2f, 0.0f, 0.16f, 0.14f, 0.16f, 0xFFD8B040u));
        shop.shapes.push_back(box(0.5f, 1.15f, 0.05f, 0.22f, 0.09f, 0.14f, 0xFF8A3A2Au));
        all.push_back(shop);
        return all;
    }();
    return props;
}

// Appends as it goes, so after a failure the files made before it are still in the list.
bool buildDemoProps(std::vector<DemoFile>& files, std::string* problem) {
    const auto add = [&](const char* asset, const std::string& file, Bytes cluster) {
        if (cluster.empty()) {
            return fail(problem, std::string("the scenery ") + asset);
        }
        DemoPackage package;
        package.add(asset, file + ".scene.clu", "p_scene", std::move(cluster), PkgTool::Method::Zstd);
        files.push_back({std::string(kDemoAssetFolder) + asset + ".pkg", package.write()});
        return true;
    };
    for (const DemoProp& prop : demoProps()) {
        if (!add(prop.asset, prop.file, propCluster(prop))) {
            return false;
        }
    }
    if (!add(kDemoLandingGroundAsset, "o_s00ground01", groundCluster())) {
        return false;
    }
    // The ground is built a second time, since the first was moved into the package of its own.
    return buildDemoMapModels(files, groundCluster(), problem);
}

}  // namespace DemoTool
