// The physics world cluster of the cluster tests and the fuzz seeds.
#include "tests/engine/physics/physics_cluster_fixture.h"

#include <cstring>
#include <vector>

#include "engine/core/instance_list.h"
#include "engine/core/memory_base.h"
#include "engine/geometry/shape.h"
#include "engine/physics/physics_material.h"
#include "engine/physics/physics_mesh.h"
#include "engine/physics/physics_model.h"
#include "engine/physics/physics_rigid_body.h"
#include "engine/physics/physics_shapes.h"
#include "engine/physics/physics_world.h"
#include "engine/serialization/world_matrix.h"
#include "engine/terrain/terrain_dynamic_mesh.h"
#include "engine/terrain/terrain_map.h"

namespace ZizuzTest {

using Zizuz::Math::Vector3;
using namespace Zizuz::PPhysics;

namespace {

// The heightmap cannot be made by create: its list is allocated and the
// object built by its descriptor, over the terrain's default instance.
PPhysicsHeightmap* makeHeightmap(Zizuz::PCluster& cluster) {
    // Takes the descriptor's own route in two steps: room for one instance, then construction in
    // that room. Either step can fail, and both failures come back as null, which
    // buildPhysicsCluster catches with its common null check.
    Zizuz::PClassDescriptor* descriptor = PPhysicsHeightmap::getStaticClassDescriptor();
    Zizuz::PInstanceList* list = cluster.allocateInstances(1, descriptor, 0);
    // The order matters: m_data is only read once the list is known to exist.
    if (list == nullptr || !descriptor->constructInstance(list->m_data)) {
        return nullptr;
    }
    return reinterpret_cast<PPhysicsHeightmap*>(list->m_data);
}

// One shape in place, several in an owned list, as loaded bodies hold them.
bool giveShapes(PPhysicsRigidBody& body, const std::vector<PPhysicsShape*>& shapes) {
    // m_count tells which member of m_u holds: with 1 it is m_single, above 1 it is m_els. Count
    // and member must therefore change together.
    if (shapes.size() == 1) {
        body.m_shapes.m_count = 1;
        body.m_shapes.m_u.m_single = shapes[0];
        return true;
    }
    // Room for the pointers only, so three shapes take three pointer sizes. The shapes themselves
    // stay where the cluster made them.
    auto* list = static_cast<PPhysicsShape**>(
        Zizuz::memAlignedAlloc(shapes.size() * sizeof(PPhysicsShape*), alignof(void*)));
    if (list == nullptr) {
        return false;
    }
    // The vector is a temporary of the caller, so its pointers are copied out before the call
    // ends.
    std::memcpy(list, shapes.data(), shapes.size() * sizeof(PPhysicsShape*));
    // Set only after the allocation succeeded, so a failure leaves the body's shape array as it
    // was.
    body.m_shapes.m_count = static_cast<std::uint32_t>(shapes.size());
    body.m_shapes.m_u.m_els = list;
    return true;
}

}  // namespace

// Makes every object first, checks them together, and only then fills fields and links. An early
// return leaves m_complete false and both pointers null, while objects already made stay in the
// cluster. If only giveShapes fails, the pointers are set but m_complete is false, so callers must
// test that flag and not the pointers.
PhysicsClusterFixture buildPhysicsCluster(Zizuz::PCluster& cluster) {
    PhysicsClusterFixture fixture;
    PPhysicsWorld* world = makeObject<PPhysicsWorld>(cluster);
    PPhysicsModel* model = makeObject<PPhysicsModel>(cluster);
    PPhysicsMaterial* material = makeObject<PPhysicsMaterial>(cluster);
    PPhysicsBox* groundBox = makeObject<PPhysicsBox>(cluster);
    PPhysicsSphere* sphere = makeObject<PPhysicsSphere>(cluster);
    PPhysicsCapsule* capsule = makeObject<PPhysicsCapsule>(cluster);
    PPhysicsCylinder* cylinder = makeObject<PPhysicsCylinder>(cluster);
    Zizuz::PGeometry::PShape* geometry = makeObject<Zizuz::PGeometry::PShape>(cluster);
    PPhysicsMesh* mesh = makeObject<PPhysicsMesh>(cluster);
    PPhysicsPlane* plane = makeObject<PPhysicsPlane>(cluster);
    auto* terrain = makeObject<Zizuz::PTerrain::PTerrainDynamicMesh>(cluster);
    auto* heights = makeObject<Zizuz::PTerrain::PHeightmapChunked>(cluster);
    PPhysicsHeightmap* heightmap = makeHeightmap(cluster);
    PPhysicsTaperedCapsule* tapered = makeObject<PPhysicsTaperedCapsule>(cluster);
    PPhysicsTaperedCylinder* taperedCylinder = makeObject<PPhysicsTaperedCylinder>(cluster);
    PPhysicsBox* looseBox = makeObject<PPhysicsBox>(cluster);
    auto* target = makeObject<Zizuz::PWorldMatrix>(cluster);
    std::vector<PPhysicsRigidBody*> bodies;
    // The index fixes the role: 0 is the ground, 1 the falling body, 2 the body of mesh, plane and
    // heightmap, 3 the disabled one. Tests reach bodies by this order.
    for (int i = 0; i < 4; ++i) {
        bodies.push_back(makeObject<PPhysicsRigidBody>(cluster));
    }
    // One check for all objects, before the first of them is dereferenced. The casts give the
    // differing pointer types the one type an initializer list needs. A new object made above
    // belongs in this list too.
    for (void* made : {static_cast<void*>(world), static_cast<void*>(model), static_cast<void*>(material),
                       static_cast<void*>(groundBox), static_cast<void*>(sphere), static_cast<void*>(capsule),
                       static_cast<void*>(cylinder), static_cast<void*>(geometry), static_cast<void*>(mesh),
                       static_cast<void*>(plane), static_cast<void*>(terrain), static_cast<void*>(heights), static_cast<void*>(heightmap),
                       static_cast<void*>(tapered), static_cast<void*>(taperedCylinder), static_cast<void*>(looseBox),
                       static_cast<void*>(target), static_cast<void*>(bodies[0]), static_cast<void*>(bodies[1]),
                       static_cast<void*>(bodies[2]), static_cast<void*>(bodies[3])}) {
        if (made == nullptr) {
            return fixture;
        }
    }
    material->m_staticFriction = 0.75f;
    material->m_restitution = 0.125f;
    world->m_models = model;
    world->m_worldMin = Vector3(-100, -100, -100);
    world->m_worldMax = Vector3(300, 300, 300);
    model->m_world = world;
    groundBox->m_halfExtents = Vector3(10, 0.5f, 10);
    groundBox->m_material = material;
    // The radius sets the resting height: with the ground's top at 0, the body's origin settles
    // near 0.5. The capsule and cylinder beside it must not reach lower, or the height the tests
    // expect changes.
    sphere->m_radius = 0.5f;
    sphere->m_mass = 2.0f;
    capsule->m_radiusArray[0] = 0.25f;
    capsule->m_height = 0.5f;
    capsule->m_transform.setTranslation(Vector3(1, 0, 0));
    cylinder->m_radiusArray[0] = 0.25f;
    cylinder->m_height = 1.0f;
    cylinder->m_transform.setTranslation(Vector3(-1, 0, 0));
    const float corners[] = {0, 0, 0, 1, 0, 0, 0, 0, 1};
    // The order 0, 2, 1 turns the face upwards: (0, 0, 1) cross (1, 0, 0) is (0, 1, 0).
    const std::uint32_t triangle[] = {0, 2, 1};
    if (geometry->setVertices(corners, 3, Zizuz::PGeometry::PShape::kVertexFormatFloat3) != Zizuz::ZE_RESULT_NO_ERROR ||
        geometry->setIndices(triangle, 3) != Zizuz::ZE_RESULT_NO_ERROR) {
        return fixture;
    }
    mesh->m_shape = geometry;
    // Moved past the ground box, which ends at x = 10, so a downward ray near x = 20 meets the
    // triangle and not the ground.
    mesh->m_transform.setTranslation(Vector3(20, 0, 0));
    plane->m_equationCoefficient = Zizuz::Math::Vector4(0, 1, 0, -50);
    // A 4 x 4 heightmap that keeps no level in memory, so loading reads no
    // level file and every height is 0.
    heights->m_width = 4;
    heights->m_height = 4;
    heights->m_pageSize = 4;
    heights->m_residentMipLevel = -1;
    if (Zizuz::PString::assign(heights->m_heightmapFilename.m_buffer, "physics_fixture_heights") != Zizuz::ZE_RESULT_NO_ERROR) {
        return fixture;
    }
    // The heightmap shape gets at its heights through the terrain object, so both links are
    // needed.
    terrain->m_heightmap = heights;
    heightmap->m_terrain = terrain;
    heightmap->m_transform.setTranslation(Vector3(0, 0, 40));
    // Neither tapered shape is given to a body. They are in the cluster only to be written and
    // read back.
    tapered->m_upperRadiusArray[0] = 0.5f;
    taperedCylinder->m_height = 4.0f;

    for (std::size_t i = 0; i < bodies.size(); ++i) {
        bodies[i]->m_model = model;
        bodies[i]->m_material = material;
        if (i > 0) {
            // Chains the bodies in index order, 0 to 3. The last one's m_next is left alone and
            // ends the list.
            bodies[i - 1]->m_next = bodies[i];
        }
    }
    model->m_rigidBodies = bodies[0];
    // With a half height of 0.5, the box spans y from -1 to 0, which puts the ground's top at 0.
    bodies[0]->m_initialPosition = Vector3(0, -0.5f, 0);
    bodies[1]->m_rigidBodyType = ZE_RIGIDBODYTYPE_DYNAMIC;
    // Starts at 3 and comes to rest near 0.5, a fall of about 2.5.
    bodies[1]->m_initialPosition = Vector3(0, 3, 0);
    bodies[1]->m_targetWorldMatrix = target;
    bodies[3]->m_rigidBodyType = ZE_RIGIDBODYTYPE_DYNAMIC;
    bodies[3]->m_enabled = false;
    bodies[3]->m_initialPosition = Vector3(0, 10, 0);
    // Stops at the first body whose list cannot be allocated. Bodies 0 and 3 hold their one shape
    // in place, and a test that swaps the first body's m_single relies on that.
    fixture.m_complete = giveShapes(*bodies[0], {groundBox}) && giveShapes(*bodies[1], {sphere, capsule, cylinder}) &&
                         giveShapes(*bodies[2], {mesh, plane, heightmap}) && giveShapes(*bodies[3], {looseBox});
    fixture.m_world = world;
    fixture.m_model = model;
    return fixture;
}

}  // namespace ZizuzTest
