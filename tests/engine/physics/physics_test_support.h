// What the physics tests share: the physics module and interface started once
// with a real simulation thread, and worlds of boxes built in code.
#pragma once

#include <cstdint>
#include <initializer_list>
#include <memory>
#include <vector>

#include "engine/core/vector_math.h"
#include "engine/physics/physics_interface.h"
#include "engine/physics/physics_material.h"
#include "engine/physics/physics_model.h"
#include "engine/physics/physics_rigid_body.h"
#include "engine/physics/physics_shapes.h"
#include "engine/physics/physics_world.h"
#include "engine/serialization/world_matrix.h"

namespace ZizuzTest {

// The scene classes, the physics module and the interface (with its
// thread), once per process; the interface is marked initialised.
void ensurePhysicsTestsStarted();

// Gives a body an owned list of shapes the caller keeps.
void setShapes(Zizuz::PPhysics::PPhysicsRigidBody& body, std::initializer_list<Zizuz::PPhysics::PPhysicsShape*> shapes);

// A box body with its own material and target world matrix.
struct TestBox {
    Zizuz::PPhysics::PPhysicsBox m_box;
    Zizuz::PPhysics::PPhysicsMaterial m_material;
    Zizuz::PWorldMatrix m_target;
    Zizuz::PPhysics::PPhysicsShape* m_shapeList[1] = {&m_box};
    Zizuz::PPhysics::PPhysicsRigidBody m_body;
};

// A world with one model; bodies go in through the model.
class TestWorld {
public:
    TestWorld();
    ~TestWorld();

    TestBox& addBox(const Zizuz::Math::Vector3& halfExtents, const Zizuz::Math::Vector3& position,
                    std::uint8_t type, float mass = 1.0f, std::uint8_t group = 15);
    // Synchronous steps of dt.
    void step(std::uint32_t count, float dt = 1.0f / 60.0f);

    Zizuz::PPhysics::PPhysicsWorld m_world;
    Zizuz::PPhysics::PPhysicsModel m_model;
    std::vector<std::unique_ptr<TestBox>> m_boxes;
};

void expectNear(const Zizuz::Math::Vector3& actual, const Zizuz::Math::Vector3& expected, float tolerance = 1e-4f);

}  // namespace ZizuzTest
