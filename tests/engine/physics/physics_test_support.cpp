// The physics tests' start-up and worlds.
#include "tests/engine/physics/physics_test_support.h"

#include <gtest/gtest.h>

#include "engine/core/memory_base.h"
#include "engine/physics/utility_physics.h"
#include "engine/serialization/utility_serialization.h"
#include "tests/engine/scene/scene_test_support.h"

namespace ZizuzTest {

using namespace Zizuz;
using namespace Zizuz::PPhysics;

// The static is initialised once per process, and a failed start is not tried again: each later
// call fails on the same stored result. The assertion returns from this function only, so the
// calling test carries on after the failure is recorded.
void ensurePhysicsTestsStarted() {
    static const bool started = [] {
        // Before the reflection starts, as the engine's modules register.
        getUtilityPhysics().initialize();
        ensureSceneTestsStarted();
        PSerialization::PUtilitySerialization::getInstance().initialize();
        PPhysicsInterface& physics = getPhysicsInterface();
        const PResult result = PPhysicsInterfaceBullet::initialize(&physics, PPhysicsInterfaceSettings{});
        physics.m_initialized = result == ZE_RESULT_NO_ERROR ? 1 : 0;
        return result == ZE_RESULT_NO_ERROR;
    }();
    ASSERT_TRUE(started);
}

// The old list is reset first, and an empty argument leaves the body with no shapes. One shape is
// kept in the union itself without an allocation; two or more need a list. The count is set only
// once that list is filled.
void setShapes(PPhysicsRigidBody& body, std::initializer_list<PPhysicsShape*> shapes) {
    body.m_shapes.reset();
    const auto count = static_cast<std::uint32_t>(shapes.size());
    if (count == 1) {
        body.m_shapes.m_count = 1;
        body.m_shapes.m_u.m_single = *shapes.begin();
    } else if (count > 1) {
        // An owned list, as loaded bodies have: the body frees it.
        auto* list = static_cast<PPhysicsShape**>(memAlignedAlloc(count * sizeof(PPhysicsShape*), alignof(void*)));
        ASSERT_NE(list, nullptr);
        std::uint32_t index = 0;
        for (PPhysicsShape* shape : shapes) {
            list[index++] = shape;
        }
        body.m_shapes.m_count = count;
        body.m_shapes.m_u.m_els = list;
    }
}

// The world and model members are constructed before this body runs, so their constructors cannot
// count on the physics start-up having happened.
TestWorld::TestWorld() {
    ensurePhysicsTestsStarted();
    EXPECT_EQ(m_world.prepareAddModel(m_model), ZE_RESULT_NO_ERROR);
}

// The boxes' bodies go before the model and world that they were added to.
TestWorld::~TestWorld() {
    m_boxes.clear();
}

TestBox& TestWorld::addBox(const Math::Vector3& halfExtents, const Math::Vector3& position, std::uint8_t type,
                           float mass, std::uint8_t group) {
    // Each box is allocated on its own, so the returned reference and the pointers between its
    // members survive growth of the vector.
    m_boxes.push_back(std::make_unique<TestBox>());
    TestBox& box = *m_boxes.back();
    box.m_box.m_halfExtents = halfExtents;
    box.m_material.m_staticFriction = 0.5f;
    box.m_body.m_shapes.m_count = 1;
    box.m_body.m_shapes.m_u.m_single = &box.m_box;
    box.m_body.m_material = &box.m_material;
    box.m_body.m_rigidBodyType = type;
    box.m_body.m_mass = mass;
    box.m_body.m_collisionGroup = group;
    box.m_body.setInitialPosition(position);
    box.m_target.setMatrix(Math::Matrix4::translation(position));
    box.m_body.m_targetWorldMatrix = &box.m_target;
    // Everything above has to be set by now, because adding the body builds its Bullet shape from
    // these fields.
    EXPECT_EQ(m_model.addRigidBody(box.m_body), ZE_RESULT_NO_ERROR);
    return box;
}

void TestWorld::step(std::uint32_t count, float dt) {
    for (std::uint32_t i = 0; i < count; ++i) {
        ASSERT_EQ(stepPhysicsSynchronously(m_world, dt, true), ZE_RESULT_NO_ERROR);
    }
}

void expectNear(const Math::Vector3& actual, const Math::Vector3& expected, float tolerance) {
    EXPECT_NEAR(actual.getX(), expected.getX(), tolerance);
    EXPECT_NEAR(actual.getY(), expected.getY(), tolerance);
    EXPECT_NEAR(actual.getZ(), expected.getZ(), tolerance);
}

}  // namespace ZizuzTest
