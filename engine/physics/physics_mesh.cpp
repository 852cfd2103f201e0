// Mesh and heightmap shapes: the mesh as a reduced convex hull or as owned
// triangles, the heightmap as a height field over the terrain's samples.
#include "engine/physics/physics_mesh.h"

#include <cmath>
#include <cstring>

#include <BulletCollision/CollisionShapes/btBvhTriangleMeshShape.h>
#include <BulletCollision/CollisionShapes/btCompoundShape.h>
#include <BulletCollision/CollisionShapes/btConvexHullShape.h>
#include <BulletCollision/CollisionShapes/btShapeHull.h>
#include <BulletCollision/CollisionShapes/btTriangleIndexVertexArray.h>

#include "engine/core/class_descriptor_kinds.h"
#include "engine/core/data_member_registration.h"
#include "engine/core/log.h"
#include "engine/geometry/shape.h"
#include "engine/physics/bullet_conversions.h"
#include "engine/physics/bullet_heightmap_shape.h"
#include "engine/physics/bullet_objects.h"
#include "engine/physics/physics_rigid_body.h"
#include "engine/terrain/terrain_dynamic_mesh.h"
#include "engine/terrain/terrain_map.h"
#include "engine/physics/physics_class_layers.h"

namespace Zizuz {
namespace PPhysics {

using PInternal::bulletDelete;
using PInternal::bulletNew;
using PInternal::toBullet;
using PInternal::toBulletTransform;

namespace {

// The largest grid side the height field takes.
constexpr std::uint32_t kMaximumHeightmapSide = 32768;

// The geometry's positions as 3 floats each, converted into scratch when
// stored otherwise; null without geometry, positions, or with one that is
// not finite.
const float* usablePositions(const PGeometry::PShape* geometry, PArray<float>& scratch) {
    if (geometry == nullptr || geometry->m_vertexCount == 0) {
        return nullptr;
    }
    // The result may point into scratch, so it lasts no longer than the caller's array. Both
    // callers have the values copied before they return.
    const float* positions = geometry->getPositionsAsFloat3(&scratch);
    if (positions == nullptr) {
        return nullptr;
    }
    // A single NaN or infinity would spread into the bounds and planes Bullet derives from the
    // points, so one bad coordinate refuses the whole geometry.
    for (std::uint32_t i = 0; i < geometry->m_vertexCount * 3; ++i) {
        if (!std::isfinite(positions[i])) {
            logPrintf(1, "The mesh shape's geometry has a position that is not finite; it is not built\n");
            return nullptr;
        }
    }
    return positions;
}

}  // namespace

// Mesh.

PPhysicsMeshBullet::~PPhysicsMeshBullet() {
    releaseShape();
}

// Makes the hull used for dynamic bodies in two passes: a full hull over all the positions, then a
// smaller one from the points btShapeHull keeps of it. The positions are checked even when a hull
// exists, so the call fails once the geometry has become unusable.
PResult PPhysicsMeshBullet::createShape() {
    PArray<float> scratch;
    const float* positions = usablePositions(m_shape, scratch);
    if (positions == nullptr) {
        return ZE_RESULT_UNKNOWN_ERROR;
    }
    if (m_hullShape != nullptr) {
        m_currentShape = m_hullShape;
        return ZE_RESULT_NO_ERROR;
    }
    btConvexHullShape* full = bulletNew<btConvexHullShape>(positions, static_cast<int>(m_shape->m_vertexCount),
                                                           static_cast<int>(3 * sizeof(float)));
    if (full == nullptr) {
        return ZE_RESULT_RESOURCE_UNAVAILABLE;
    }
    // btShapeHull samples the shape's surface with its margin included; a margin of 0 keeps the
    // sampled points on the geometry instead of pushed outwards.
    full->setMargin(0.0f);
    btShapeHull reducer(full);
    reducer.buildHull(0.0f);
    // The reducer keeps its vertices in its own array, so the full hull can go before they are
    // read.
    bulletDelete(full);
    // The result of buildHull is not looked at: a failed reduction leaves no vertices, which is
    // what a flat geometry leads to.
    if (reducer.numVertices() == 0) {
        logPrintf(1, "The mesh shape's geometry has no volume to build a hull of; it is not built\n");
        return ZE_RESULT_UNKNOWN_ERROR;
    }
    // The reduced vertices are btVector3 values with a fourth, unused component, so the stride is
    // the size of that type and not the three floats of the first hull.
    m_hullShape = bulletNew<btConvexHullShape>(reinterpret_cast<const btScalar*>(reducer.getVertexPointer()),
                                               reducer.numVertices(), static_cast<int>(sizeof(btVector3)));
    if (m_hullShape == nullptr) {
        return ZE_RESULT_RESOURCE_UNAVAILABLE;
    }
    // A new hull starts with Bullet's default margin, so it has to be set to 0 again.
    m_hullShape->setMargin(0.0f);
    m_currentShape = m_hullShape;
    return ZE_RESULT_NO_ERROR;
}

// Checks the geometry first, then copies positions and indices into member arrays and builds the
// triangle shape over those copies. Bullet keeps only pointers to them, so the arrays must not be
// resized or freed while the shape exists.
PResult PPhysicsMeshBullet::buildTriangleShape() {
    PArray<float> scratch;
    const float* positions = usablePositions(m_shape, scratch);
    if (positions == nullptr) {
        return ZE_RESULT_UNKNOWN_ERROR;
    }
    const PGeometry::PShape& geometry = *m_shape;
    const bool shortIndices = geometry.m_indexFormat == PGeometry::PShape::kIndexFormat16;
    const std::uint32_t indexSize = shortIndices ? 2 : 4;
    // The indices have to be 16 or 32 bits wide, form whole triangles and all be present in the
    // buffer: 6 short indices need 12 bytes, and 7 indices are refused whatever the buffer holds.
    // The product is taken in 64 bits so that a huge count cannot wrap round and pass.
    if ((!shortIndices && geometry.m_indexFormat != PGeometry::PShape::kIndexFormat32) ||
        geometry.m_indexCount == 0 || geometry.m_indexCount % 3 != 0 ||
        geometry.m_indices.count() < std::uint64_t{geometry.m_indexCount} * indexSize) {
        logPrintf(1, "The mesh shape's geometry has no whole triangles; it is not built\n");
        return ZE_RESULT_UNKNOWN_ERROR;
    }
    for (std::uint32_t i = 0; i < geometry.m_indexCount; ++i) {
        std::uint32_t index = 0;
        if (shortIndices) {
            std::uint16_t value;
            // The buffer is addressed in bytes, so the value is copied out rather than read
            // through a cast pointer, which would need the right alignment.
            std::memcpy(&value, &geometry.m_indices[i * 2], sizeof(value));
            index = value;
        } else {
            std::memcpy(&index, &geometry.m_indices[i * 4], sizeof(index));
        }
        // With 8 vertices the highest valid index is 7. Bullet does not check indices itself and
        // would read beyond the positions.
        if (index >= geometry.m_vertexCount) {
            logPrintf(1, "The mesh shape's geometry has an index past its %u vertices; it is not built\n",
                      geometry.m_vertexCount);
            return ZE_RESULT_UNKNOWN_ERROR;
        }
    }
    const std::uint32_t floatCount = geometry.m_vertexCount * 3;
    // The index bytes are rounded up to groups of four: 9 short indices take 18 bytes and so 5
    // words, the last one half used.
    const std::uint32_t indexWords = (geometry.m_indexCount * indexSize + 3) / 4;
    if (m_trianglePositions.resize(floatCount) != ZE_RESULT_NO_ERROR ||
        m_triangleIndices.resize(indexWords) != ZE_RESULT_NO_ERROR) {
        return ZE_RESULT_RESOURCE_UNAVAILABLE;
    }
    std::memcpy(m_trianglePositions.begin(), positions, floatCount * sizeof(float));
    std::memcpy(m_triangleIndices.begin(), &geometry.m_indices[0], geometry.m_indexCount * indexSize);

    btIndexedMesh mesh;
    mesh.m_numTriangles = static_cast<int>(geometry.m_indexCount / 3);
    mesh.m_triangleIndexBase = reinterpret_cast<const unsigned char*>(m_triangleIndices.begin());
    mesh.m_triangleIndexStride = static_cast<int>(3 * indexSize);
    mesh.m_numVertices = static_cast<int>(geometry.m_vertexCount);
    mesh.m_vertexBase = reinterpret_cast<const unsigned char*>(m_trianglePositions.begin());
    mesh.m_vertexStride = static_cast<int>(3 * sizeof(float));
    mesh.m_indexType = shortIndices ? PHY_SHORT : PHY_INTEGER;
    mesh.m_vertexType = PHY_FLOAT;
    m_triangleArray = bulletNew<btTriangleIndexVertexArray>();
    if (m_triangleArray == nullptr) {
        return ZE_RESULT_RESOURCE_UNAVAILABLE;
    }
    // The index type is passed again because addIndexedMesh overwrites the one in the mesh with
    // its argument, which defaults to 32-bit indices.
    m_triangleArray->addIndexedMesh(mesh, mesh.m_indexType);
    // The two flags ask for quantized bounds and for the tree to be built at once.
    m_triangleShape = bulletNew<btBvhTriangleMeshShape>(m_triangleArray, true, true);
    if (m_triangleShape == nullptr) {
        // Without a shape the array is dropped as well, so the next attempt starts from nothing.
        bulletDelete(m_triangleArray);
        return ZE_RESULT_RESOURCE_UNAVAILABLE;
    }
    m_triangleShape->setMargin(0.0f);
    return ZE_RESULT_NO_ERROR;
}

// Picks the shape by body type: a dynamic body gets the convex hull, since Bullet's triangle mesh
// shape is meant for bodies that are not moved by the simulation; the others get the exact
// triangles. Either shape is built on first use and reused afterwards.
PResult PPhysicsMeshBullet::addToRigidBody(PPhysicsRigidBody& body) {
    btCollisionShape* child = nullptr;
    if (body.m_rigidBodyType == ZE_RIGIDBODYTYPE_DYNAMIC) {
        const PResult result = createShape();
        if (result != ZE_RESULT_NO_ERROR) {
            return result;
        }
        child = m_hullShape;
    } else {
        // The shape and its array only count as a pair, so a lone survivor is deleted before both
        // are built again.
        if (m_triangleShape == nullptr || m_triangleArray == nullptr) {
            bulletDelete(m_triangleShape);
            bulletDelete(m_triangleArray);
            const PResult result = buildTriangleShape();
            if (result != ZE_RESULT_NO_ERROR) {
                return result;
            }
        }
        child = m_triangleShape;
    }
    // Checked after the build, so a shape made for a body without a compound is kept for a later
    // call.
    if (body.m_compoundShape == nullptr) {
        return ZE_RESULT_UNKNOWN_ERROR;
    }
    // The scale comes first because the compound takes the child's bounds into its own when the
    // child is added. The compound stores just the pointer, so the child has to outlive its place
    // there.
    child->setLocalScaling(toBullet(m_scale));
    body.m_compoundShape->addChildShape(toBulletTransform(m_transform), child);
    return ZE_RESULT_NO_ERROR;
}

void PPhysicsMeshBullet::releaseShape() {
    // The comparison needs the hull pointer as it was, so it precedes the deletion; otherwise
    // m_currentShape could be left pointing at a freed hull.
    if (m_currentShape == m_hullShape) {
        m_currentShape = nullptr;
    }
    bulletDelete(m_hullShape);
    // The shape refers to the array and the array to the copied positions and indices, so they are
    // released from the outside in.
    bulletDelete(m_triangleShape);
    bulletDelete(m_triangleArray);
    m_trianglePositions.reset();
    m_triangleIndices.reset();
}

ZIZUZ_DEFINE_CLASS(PPhysicsMeshBase, PClassDescriptorAbstract, PPhysicsShape, "PPhysicsMeshBase")
void PPhysicsMeshBase::describeClass(PClassDescriptor* descriptor) {
    ZIZUZ_DATA_MEMBER(PPhysicsMeshBase, m_shape, kHidden);
}
ZIZUZ_PHYSICS_LAYER(PPhysicsMeshBullet, PClassDescriptorAbstract, PPhysicsMeshBase)
ZIZUZ_PHYSICS_LAYER(PPhysicsMesh, PClassDescriptorConcrete, PPhysicsMeshBullet)

// Heightmap.

namespace PInternal {

// Bullet gets no sample data, as the heights come from the overridden getRawHeightFieldValue. The
// range of 0 to 255 is the one that method produces at a height scale of 1, and the 1 after it
// makes Y the up axis.
PBulletHeightmapShape::PBulletHeightmapShape(const PTerrain::PHeightmapBase& heightmap)
    : btHeightfieldTerrainShape(static_cast<int>(heightmap.m_width), static_cast<int>(heightmap.m_height), nullptr,
                                1.0f, 0.0f, 255.0f, 1, PHY_FLOAT, false),
      m_heightmap(heightmap) {
    // Centred on the full grid rather than on its last sample, with the
    // bounds and the origin that place the samples kept to match.
    m_width = static_cast<btScalar>(heightmap.m_width);
    // Bullet's own constructor takes the index of the last sample as the size: for 513 samples it
    // sets 512, and this makes it 513.
    m_length = static_cast<btScalar>(heightmap.m_height);
    m_localAabbMax.setValue(m_width, m_maxHeight, m_length);
    // The middle of the box: 513 by 513 samples give 256.5, 127.5, 256.5.
    // PPhysicsHeightmapBullet::addToRigidBody moves the shape by the same half extents, so the two
    // have to change together.
    m_localOrigin = btScalar(0.5) * (m_localAabbMin + m_localAabbMax);
}

btScalar PBulletHeightmapShape::getRawHeightFieldValue(int x, int z) const {
    // A negative coordinate would turn into a huge unsigned one in the casts below, so it reads as
    // height 0.
    if (x < 0 || z < 0) {
        return 0.0f;
    }
    const std::uint16_t height = m_heightmap.sampleHeight(static_cast<std::uint32_t>(x), static_cast<std::uint32_t>(z));
    // Maps the 16-bit sample onto 0 to 255: 65535 gives 255, and 32768 gives about 127.5 at a
    // height scale of 1.
    return static_cast<btScalar>(height) / 65535.0f * m_heightScale * 255.0f;
}

}  // namespace PInternal

PPhysicsHeightmapBullet::~PPhysicsHeightmapBullet() {
    bulletDelete(m_heightmapShape);
}

PResult PPhysicsHeightmapBullet::createShape() {
    // An existing height field is kept whatever m_terrain points to by now; another terrain takes
    // effect only after releaseShape.
    if (m_heightmapShape != nullptr) {
        return ZE_RESULT_NO_ERROR;
    }
    if (m_terrain == nullptr) {
        logPrintf(1, "The heightmap shape has no terrain; it is not built\n");
        return ZE_RESULT_UNKNOWN_ERROR;
    }
    if (m_terrain->m_heightmap == nullptr) {
        logPrintf(1, "The heightmap shape's terrain has no heightmap; it is not built\n");
        return ZE_RESULT_UNKNOWN_ERROR;
    }
    const PTerrain::PHeightmapBase& heightmap = *m_terrain->m_heightmap;
    // One cell needs two samples along each side, so a side of 1 is refused, while 32768 is still
    // accepted. The scale is checked here because addToRigidBody multiplies it into the shape and
    // its position.
    if (heightmap.m_width < 2 || heightmap.m_height < 2 || heightmap.m_width > kMaximumHeightmapSide ||
        heightmap.m_height > kMaximumHeightmapSide || !isFiniteVector(m_scale)) {
        logPrintf(1, "The heightmap shape's grid of %u x %u samples cannot make a height field; it is not built\n",
                  heightmap.m_width, heightmap.m_height);
        return ZE_RESULT_UNKNOWN_ERROR;
    }
    m_heightmapShape = bulletNew<PInternal::PBulletHeightmapShape>(heightmap);
    return m_heightmapShape != nullptr ? ZE_RESULT_NO_ERROR : ZE_RESULT_RESOURCE_UNAVAILABLE;
}

PResult PPhysicsHeightmapBullet::addToRigidBody(PPhysicsRigidBody& body) {
    const PResult result = createShape();
    if (result != ZE_RESULT_NO_ERROR) {
        return result;
    }
    if (body.m_compoundShape == nullptr) {
        return ZE_RESULT_UNKNOWN_ERROR;
    }
    m_heightmapShape->setLocalScaling(toBullet(m_scale));
    const PTerrain::PHeightmapBase& heightmap = m_heightmapShape->getHeightmap();
    // Bullet centres a height field on its origin, so it is moved by half its scaled extents to
    // bring the first sample to the body's own origin. A grid of 512 by 512 with a scale of 2,
    // 0.5, 2 is placed at 512, 63.75, 512. Any translation set on m_transform before is replaced.
    m_transform.setTranslation(Math::Vector3(static_cast<float>(heightmap.m_width) * 0.5f * m_scale.getX(),
                                             m_scale.getY() * 127.5f,
                                             static_cast<float>(heightmap.m_height) * 0.5f * m_scale.getZ()));
    body.m_compoundShape->addChildShape(toBulletTransform(m_transform), m_heightmapShape);
    return ZE_RESULT_NO_ERROR;
}

void PPhysicsHeightmapBullet::releaseShape() {
    bulletDelete(m_heightmapShape);
}

namespace {

// The heightmap's descriptor builds it over the terrain class's default instance.
bool buildHeightmapOverDefaultTerrain(void* objectStart) {
    // Returning false before anything is constructed leaves the memory at objectStart untouched.
    void* terrain = PClassDescriptor::getDefaultInstance(PTerrain::PTerrainDynamicMesh::getStaticClassDescriptor());
    if (terrain == nullptr) {
        return false;
    }
    PPhysicsHeightmap* heightmap = ::new (objectStart) PPhysicsHeightmap();
    // The untyped pointer is taken back to PBase first and only then down to the terrain class, so
    // that the compiler can adjust the address if the base does not lie at the object's start.
    heightmap->m_terrain = static_cast<PTerrain::PTerrainDynamicMesh*>(static_cast<PBase*>(terrain));
    return true;
}

}  // namespace

ZIZUZ_DEFINE_CLASS(PPhysicsHeightmapBase, PClassDescriptorAbstract, PPhysicsShape, "PPhysicsHeightmapBase")
void PPhysicsHeightmapBase::describeClass(PClassDescriptor* descriptor) {
    ZIZUZ_DATA_MEMBER(PPhysicsHeightmapBase, m_terrain, kHidden);
}
ZIZUZ_PHYSICS_LAYER(PPhysicsHeightmapBullet, PClassDescriptorAbstract, PPhysicsHeightmapBase)
ZIZUZ_DEFINE_CLASS(PPhysicsHeightmap, PClassDescriptorWithoutDefaultConstructor, PPhysicsHeightmapBullet,
                   "PPhysicsHeightmap", &buildHeightmapOverDefaultTerrain)
void PPhysicsHeightmap::describeClass(PClassDescriptor*) {}

}  // namespace PPhysics
}  // namespace Zizuz
