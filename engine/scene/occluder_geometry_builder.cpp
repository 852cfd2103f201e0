// Conversion of closed convex triangle meshes into occluder shapes: the edge
// table that checks the mesh is closed and consistently wound, the convexity
// test across each edge, and the merging of coplanar triangles into faces.
#include <cfloat>
#include <cmath>
#include <cstdint>
#include <initializer_list>

#include "engine/core/array.h"
#include "engine/core/class_descriptor.h"
#include "engine/core/cluster.h"
#include "engine/core/log.h"
#include "engine/core/map.h"
#include "engine/geometry/shape.h"
#include "engine/scene/occluder_geometry.h"

namespace Zizuz {
namespace POccluderGeometry {
namespace {

// Converts an indexed triangle mesh into an occluder shape in one pass through
// POccluderBuilder::build. Directed edges are first paired in a small hash table, which proves the
// surface closed and consistently wound. Each pair is then tested for convexity, and only edges
// between faces at an angle survive, together with their vertices and merged planes. writeShape
// copies that result into the cluster. The steps depend on each other's member arrays and
// counters, which are not reset, so a builder serves for a single conversion.
constexpr std::uint32_t kNone = 0xFFFFFFFF;
constexpr std::uint32_t kBucketCount = 16;

// A directed edge (u, v) of its first triangle, with the triangle that
// crosses it the other way once one does.
struct PEdgeEntry {
    std::uint32_t m_u;
    std::uint32_t m_v;
    // The triangle that runs from m_u to m_v. Its winding fixes the direction in which the shape
    // stores the edge.
    std::uint32_t m_first;
    // kNone until the neighbour is found. Once the closed-mesh test has passed, each entry has
    // one.
    std::uint32_t m_second;
    // An index into m_entries, with kNone at the end of the chain.
    std::uint32_t m_nextInBucket;
};

// With this sign, n . p + m_offset is the signed distance of p from the plane, negative on the
// inner side. The shape stores the opposite sign, so writeShape negates it.
struct PPlane {
    Math::Vector3 m_normal;
    // -(n . a) for a point a of the plane.
    float m_offset;
};

class POccluderBuilder {
public:
    POccluderBuilder(const PGeometry::PShape& mesh, float tolerance) : m_mesh(mesh), m_tolerance(tolerance) {}

    POccluderGeometryObject* build(PCluster& cluster) {
        // The scratch array is a member so that a result pointing into it stays valid for the
        // whole build.
        m_indices = m_mesh.getIndicesAsUInt32(&m_indexScratch);
        if (m_indices == nullptr) {
            return nullptr;
        }
        // Indices left over after the last full triangle are ignored: 7 indices make 2 triangles.
        m_triangleCount = m_mesh.m_indexCount / 3;
        // position() reads the vertex stream without a bounds check, so a bad index has to be
        // caught here.
        for (std::uint32_t index = 0; index < 3 * m_triangleCount; ++index) {
            if (m_indices[index] >= m_mesh.m_vertexCount) {
                logPrintf(1, "Mesh index %u is outside its %u vertices - cannot create occluder geometry\n",
                          m_indices[index], m_mesh.m_vertexCount);
                return nullptr;
            }
        }
        if (!buildEdgeTable()) {
            return nullptr;
        }
        // With each edge shared by two triangles there is one entry for two sides; the cube's 12
        // triangles give 18. A side without a partner raises the count: 3T sides with k unpaired
        // ones make (3T + k) / 2 entries, which equals the rounded-down 3T / 2 only for k = 0.
        if (m_entryCount != 3 * m_triangleCount / 2) {
            logPrintf(1, "Mesh is not closed - cannot create occluder geometry\n");
            return nullptr;
        }
        // These are upper bounds: no more real edges than edges, and no more planes than
        // triangles. classifyEdges and addPlane append without checking because of them.
        if (m_edges.resize(m_entryCount) != ZE_RESULT_NO_ERROR ||
            m_trianglePlanes.resize(m_triangleCount) != ZE_RESULT_NO_ERROR ||
            m_planeTriangles.resize(m_triangleCount) != ZE_RESULT_NO_ERROR ||
            m_realEdges.resize(m_entryCount) != ZE_RESULT_NO_ERROR) {
            logPrintf(1, "Could not allocate temporary storage for edge and triangle data.\n");
            return nullptr;
        }
        flattenEdgeTable();
        m_positions = m_mesh.getPositionsAsFloat3(&m_positionScratch);
        if (m_positions == nullptr) {
            logPrintf(1, "Could not unpack mesh vertex stream\n");
            return nullptr;
        }
        // The shape stores plane and vertex indices as bytes. The limits are tested before
        // writeShape, so a mesh that is refused here takes no space in the cluster.
        if (!classifyEdges() || m_planeCount > POccluderGeometryObject::kMaxPlanes ||
            vertexCount() > POccluderGeometryObject::kMaxVertices) {
            return nullptr;
        }
        return writeShape(cluster);
    }

private:
    // Files each triangle's three directed edges; false for a mesh that is
    // not manifold or wound inconsistently, or without memory.
    bool buildEdgeTable() {
        // Room for the worst case, in which no side finds a partner.
        if (m_entries.resize(3 * m_triangleCount) != ZE_RESULT_NO_ERROR) {
            return false;
        }
        for (std::uint32_t bucket = 0; bucket < kBucketCount; ++bucket) {
            m_bucketHead[bucket] = kNone;
            m_bucketTail[bucket] = kNone;
        }
        for (std::uint32_t triangle = 0; triangle < m_triangleCount; ++triangle) {
            const std::uint32_t* corner = m_indices + 3 * triangle;
            for (std::uint32_t side = 0; side < 3; ++side) {
                // Sides follow the winding: a triangle a, b, c files a to b, b to c and c to a. A
                // neighbour wound the same way round crosses the shared edge in the opposite
                // direction.
                if (!fileEdge(corner[side], corner[(side + 1) % 3], triangle)) {
                    return false;
                }
            }
        }
        return true;
    }

    bool fileEdge(std::uint32_t u, std::uint32_t v, std::uint32_t triangle) {
        // The sum is the same in both directions, so an edge and its partner meet in one chain: 2
        // to 5 and 5 to 2 both go to bucket 7.
        const auto bucket = static_cast<std::uint32_t>((std::uint64_t{u} + v) % kBucketCount);
        for (std::uint32_t at = m_bucketHead[bucket]; at != kNone; at = m_entries[at].m_nextInBucket) {
            PEdgeEntry& entry = m_entries[at];
            // The same direction twice means that a neighbour is wound the other way round or that
            // another triangle uses the edge.
            if (entry.m_u == u && entry.m_v == v) {
                return false;
            }
            if (entry.m_u == v && entry.m_v == u) {
                // The edge already has its two triangles, so a further one makes the mesh
                // non-manifold.
                if (entry.m_second != kNone) {
                    return false;
                }
                entry.m_second = triangle;
                return true;
            }
        }
        m_entries[m_entryCount] = PEdgeEntry{u, v, triangle, kNone, kNone};
        // New entries go to the tail, which keeps each chain in filing order and so makes the
        // order of planes and edges in the shape depend on the mesh alone.
        if (m_bucketTail[bucket] == kNone) {
            m_bucketHead[bucket] = m_entryCount;
        } else {
            m_entries[m_bucketTail[bucket]].m_nextInBucket = m_entryCount;
        }
        m_bucketTail[bucket] = m_entryCount;
        ++m_entryCount;
        return true;
    }

    // Copies the entries bucket by bucket into one array for classifyEdges and marks each triangle
    // as having no plane yet, which addPlane relies on.
    void flattenEdgeTable() {
        std::uint32_t edge = 0;
        for (std::uint32_t bucket = 0; bucket < kBucketCount; ++bucket) {
            for (std::uint32_t at = m_bucketHead[bucket]; at != kNone; at = m_entries[at].m_nextInBucket) {
                m_edges[edge++] = m_entries[at];
            }
        }
        for (std::uint32_t& plane : m_trianglePlanes) {
            plane = kNone;
        }
    }

    Math::Vector3 position(std::uint32_t vertex) const {
        // Three packed floats per vertex; the offset is formed in 64 bits so that large indices do
        // not wrap.
        const float* p = m_positions + 3 * std::uint64_t{vertex};
        return {p[0], p[1], p[2]};
    }

    // Counter-clockwise winding makes the normal point outwards. The cube's first triangle has a =
    // (-0.5, 0.5, 0.5) and normal (0, 1, 0), which gives the offset -0.5.
    PPlane planeOf(std::uint32_t triangle) const {
        const std::uint32_t* corner = m_indices + 3 * triangle;
        const Math::Vector3 a = position(corner[0]);
        const Math::Vector3 n = Math::normalize(Math::cross(position(corner[1]) - a, position(corner[2]) - a));
        return {n, -Math::dot(n, a)};
    }

    // The corner of the triangle that is neither end of the edge.
    std::uint32_t oppositeCorner(std::uint32_t triangle, std::uint32_t p, std::uint32_t q) const {
        const std::uint32_t* corner = m_indices + 3 * triangle;
        for (std::uint32_t side = 0; side < 3; ++side) {
            if (corner[side] != p && corner[side] != q) {
                return corner[side];
            }
        }
        // Reached only when a triangle repeats a vertex and so has no third corner apart from the
        // edge.
        return corner[0];
    }

    // Keeps the edges between faces that meet at an angle; false for a
    // non-convex mesh or when the vertex set runs out of memory.
    bool classifyEdges() {
        for (const PEdgeEntry& edge : m_edges) {
            const PPlane plane = planeOf(edge.m_first);
            // Signed distance of the neighbour's far corner from the first triangle's plane. On
            // the cube the diagonal of the top face gives 0.5 - 0.5 = 0, while a top edge sees the
            // side's lower corner at -0.5 - 0.5 = -1.
            const float s = Math::dot(plane.m_normal, position(oppositeCorner(edge.m_second, edge.m_u, edge.m_v))) +
                            plane.m_offset;
            // A corner in front of the plane means that the surface folds inwards at this edge.
            if (s > m_tolerance) {
                logPrintf(1, "Mesh is not convex - cannot create occluder geometry\n");
                return false;
            }
            // The two triangles lie in one face within the tolerance, so the edge can never be
            // part of a silhouette and is dropped.
            if (s >= -m_tolerance) {
                continue;
            }
            m_realEdges[m_realEdgeCount++] = edge;
            for (std::uint32_t vertex : {edge.m_u, edge.m_v}) {
                // The 0 is a placeholder that writeShape replaces with the vertex's place in the
                // shape. A vertex ends several edges, so finding it already present is normal.
                PResult added = m_vertexSet.insert(vertex, 0);
                if (added != ZE_RESULT_NO_ERROR && added != ZE_RESULT_NAME_EXISTS) {
                    return false;
                }
            }
            // Only triangles at a real edge get a plane. One surrounded by coplanar neighbours
            // keeps kNone, which is never read, since writeShape looks up the triangles of real
            // edges only.
            addPlane(edge.m_first);
            addPlane(edge.m_second);
        }
        return true;
    }

    // Gives the triangle the index of a listed plane that matches, or lists its own plane as a new
    // one.
    void addPlane(std::uint32_t triangle) {
        if (m_trianglePlanes[triangle] != kNone) {
            return;
        }
        const PPlane plane = planeOf(triangle);
        for (std::uint32_t listed = 0; listed < m_planeCount; ++listed) {
            const PPlane other = planeOf(m_planeTriangles[listed]);
            // Both tests are needed: parallel faces can share a normal at different offsets, and
            // planes of different direction can share an offset. The comparison is with the
            // triangle that founded the plane, so small deviations do not add up along a face.
            if (Math::dot(plane.m_normal, other.m_normal) > 1.0f - m_tolerance &&
                std::fabs(plane.m_offset - other.m_offset) < m_tolerance) {
                m_trianglePlanes[triangle] = listed;
                return;
            }
        }
        m_planeTriangles[m_planeCount] = triangle;
        m_trianglePlanes[triangle] = m_planeCount++;
    }

    std::uint32_t vertexCount() const {
        std::uint32_t count = 0;
        for (PMapNode* node = m_vertexSet.first(); node != nullptr; node = m_vertexSet.next(node)) {
            ++count;
        }
        return count;
    }

    POccluderGeometryObject* writeShape(PCluster& cluster) {
        const std::uint32_t vertices = vertexCount();
        PClassDescriptor* shapeClass = POccluderGeometryObject::getStaticClassDescriptor();
        // The header is subtracted because the cluster receives the payload size apart from the
        // class it creates.
        const std::uint32_t payload =
            POccluderGeometryObject::sizeFor(m_planeCount, vertices, m_realEdgeCount) - sizeof(POccluderGeometryObject);
        void* basePointer = cluster.create(1, shapeClass, payload);
        if (basePointer == nullptr) {
            return nullptr;
        }
        auto* shape = static_cast<POccluderGeometryObject*>(shapeClass->objectStart(basePointer));
        // The counts come first: the getters used below compute the array addresses from them.
        shape->m_planeCount = m_planeCount;
        shape->m_vertexCount = vertices;
        shape->m_edgeCount = m_realEdgeCount;

        POccluderPlaneBlock* blocks = shape->getPlaneBlocks();
        // Runs to the end of the last block, so unused lanes get a zero normal and distance. They
        // accept any point, as 0 <= 0 holds; with 6 planes these are slots 6 and 7.
        for (std::uint32_t slot = 0; slot < 4 * shape->getPlaneBlockCount(); ++slot) {
            POccluderPlaneBlock& block = blocks[slot / 4];
            const PPlane plane = slot < m_planeCount ? planeOf(m_planeTriangles[slot]) : PPlane{Math::Vector3::zero(), 0.0f};
            block.m_x[slot % 4] = plane.m_normal.getX();
            block.m_y[slot % 4] = plane.m_normal.getY();
            block.m_z[slot % 4] = plane.m_normal.getZ();
            // From offset to distance: the cube's top has the offset -0.5 and is stored as 0.5, so
            // that n . p <= 0.5 holds inside.
            block.m_d[slot % 4] = slot < m_planeCount ? -plane.m_offset : 0.0f;
        }

        // Vertices in ascending mesh order; each remembers its place in the shape.
        Math::Vector3 lowest(FLT_MAX, FLT_MAX, FLT_MAX);
        Math::Vector3 highest(-FLT_MAX, -FLT_MAX, -FLT_MAX);
        std::uint32_t placed = 0;
        for (PMapNode* node = m_vertexSet.first(); node != nullptr; node = m_vertexSet.next(node)) {
            const Math::Vector3 p = position(node->m_key);
            shape->getVertices()[placed] = Math::Point3(p);
            lowest = Math::minPerElem(lowest, p);
            highest = Math::maxPerElem(highest, p);
            // The edge loop below reads these places back. Mesh vertices 2, 5 and 9 become 0, 1
            // and 2.
            node->m_value = placed++;
        }
        shape->m_minBounds = lowest;
        shape->m_maxBounds = highest;

        std::uint8_t* edgePlanes = shape->getEdgePlanes();
        std::uint8_t* edgeVertices = shape->getEdgeVertices();
        for (std::uint32_t edge = 0; edge < m_realEdgeCount; ++edge) {
            const PEdgeEntry& entry = m_realEdges[edge];
            // The casts lose nothing: build allows at most 255 planes and 255 vertices, so the
            // largest index is 254.
            edgePlanes[2 * edge] = static_cast<std::uint8_t>(m_trianglePlanes[entry.m_first]);
            edgePlanes[2 * edge + 1] = static_cast<std::uint8_t>(m_trianglePlanes[entry.m_second]);
            // Both lookups succeed because classifyEdges inserted the ends of each real edge. The
            // order u, v runs counter-clockwise around the first plane, and buildOcclusionPlanes
            // orients its planes by that.
            edgeVertices[2 * edge] = static_cast<std::uint8_t>(m_vertexSet.find(entry.m_u)->m_value);
            edgeVertices[2 * edge + 1] = static_cast<std::uint8_t>(m_vertexSet.find(entry.m_v)->m_value);
        }
        return shape;
    }

    // Held by reference, so the mesh must outlive the builder.
    const PGeometry::PShape& m_mesh;
    float m_tolerance;
    PArray<std::uint32_t> m_indexScratch;
    PArray<float> m_positionScratch;
    const std::uint32_t* m_indices = nullptr;
    const float* m_positions = nullptr;
    std::uint32_t m_triangleCount = 0;

    PArray<PEdgeEntry> m_entries;
    std::uint32_t m_entryCount = 0;
    std::uint32_t m_bucketHead[kBucketCount] = {};
    std::uint32_t m_bucketTail[kBucketCount] = {};

    PArray<PEdgeEntry> m_edges;
    PArray<PEdgeEntry> m_realEdges;
    std::uint32_t m_realEdgeCount = 0;
    // Per triangle its plane index; per plane the first triangle that made it.
    PArray<std::uint32_t> m_trianglePlanes;
    PArray<std::uint32_t> m_planeTriangles;
    std::uint32_t m_planeCount = 0;
    // Mesh vertex index -> index in the shape.
    PMap m_vertexSet;
};

}  // namespace

POccluderGeometryObject* createOccluderGeometry(PCluster& cluster, const PGeometry::PShape& mesh, float tolerance) {
    POccluderBuilder builder(mesh, tolerance);
    POccluderGeometryObject* shape = builder.build(cluster);
    return shape;
}

}  // namespace POccluderGeometry
}  // namespace Zizuz
