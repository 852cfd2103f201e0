// A camera world for the camera tests: a real Bullet world with static
// boxes, a player record the test moves, settings, state flags and input.
#pragma once

#include <memory>
#include <vector>

#include <btBulletDynamicsCommon.h>

#include "engine/physics/physics_interface.h"
#include "engine/physics/physics_world.h"
#include "framework/app/game_services.h"
#include "game/camera_effects/camera_world.h"

namespace CameraTest {

// Stands in for the game around the camera: the overrides answer from public members that a test
// sets directly, while collision queries run against a real Bullet world. Boxes come from addBox()
// and addTiltedBox() and belong to this object, because Bullet keeps plain pointers to them. The
// object has to outlive any camera that was given its address through setWorld().
class TestWorld : public CameraWorld {
public:
    // The physics interface is shared by the whole process, so the first world initializes it and
    // later ones find the flag set. It has to be up before a physics world is made, and the flag
    // is set only when initialization succeeds.
    TestWorld() {
        Zizuz::PPhysics::PPhysicsInterface& physics = Zizuz::PPhysics::getPhysicsInterface();
        if (physics.m_initialized == 0) {
            const Zizuz::PResult result = Zizuz::PPhysics::PPhysicsInterfaceBullet::initialize(
                &physics, Zizuz::PPhysics::PPhysicsInterfaceSettings{});
            physics.m_initialized = result == Zizuz::ZE_RESULT_NO_ERROR ? 1 : 0;
        }
        m_physics = makeFrameworkPhysicsWorld();
    }
    ~TestWorld() override {
        // Objects leave the Bullet world before it is deleted and before their owners free them,
        // so Bullet never holds a pointer to a freed object.
        for (auto& object : m_objects) {
            m_physics->m_bulletWorld->removeCollisionObject(object.get());
        }
        deleteFrameworkPhysicsWorld(m_physics);
    }
    btDiscreteDynamicsWorld* bullet() const { return m_physics != nullptr ? m_physics->m_bulletWorld : nullptr; }

    // A static box in collision group 1 (bit 0x2), which the camera's
    // sweep mask and ground rays both take.
    btCollisionObject& addBox(const btVector3& centre, const btVector3& halfExtents, int group = 0x2, int mask = -1) {
        // Shape and object are held by unique_ptr, so the returned reference stays valid when the
        // vectors grow with later boxes.
        m_shapes.push_back(std::make_unique<btBoxShape>(halfExtents));
        m_objects.push_back(std::make_unique<btCollisionObject>());
        btCollisionObject& object = *m_objects.back();
        object.setCollisionShape(m_shapes.back().get());
        // Placed before being added, because Bullet computes the object's bounds from its
        // transform when it is added. The default mask of -1 has every bit set and collides with
        // any group.
        object.setWorldTransform(btTransform(btQuaternion::getIdentity(), centre));
        bullet()->addCollisionObject(&object, group, mask);
        return object;
    }
    btCollisionObject& addTiltedBox(const btVector3& centre, const btVector3& halfExtents, float angleAboutX) {
        btCollisionObject& object = addBox(centre, halfExtents);
        object.setWorldTransform(btTransform(btQuaternion(btVector3(1, 0, 0), angleAboutX), centre));
        // addBox() registered the bounds of the upright box. After the turn they have to be
        // recomputed, or sweeps and rays could miss the tilted corners.
        bullet()->updateSingleAabb(&object);
        return object;
    }

    Zizuz::PPhysics::PPhysicsWorld* getPhysicsWorld() const override { return m_physics; }
    // Without a player the result is false and out keeps what the caller put there.
    bool getPlayer(CameraPlayer& out) const override {
        if (!m_hasPlayer) {
            return false;
        }
        out = m_player;
        return true;
    }
    std::uint32_t getFieldStateFlags() const override { return m_stateFlags; }
    // Indices of 16 and above read as 0, and setSystemSetting() ignores them.
    std::uint16_t getSystemSetting(std::uint32_t index) const override { return index < 16 ? m_settings[index] : 0; }
    void setSystemSetting(std::uint32_t index, std::uint16_t value) override {
        if (index < 16) {
            m_settings[index] = value;
        }
    }
    // One action at a time can be active, the one whose number is in m_action.
    bool checkAction(std::int32_t action) const override { return action == m_action; }
    CameraStick getRightStick() const override { return m_rightStick; }
    void playSe(std::uint16_t id) override { m_lastSe = id; }
    bool getRidingState(std::uint32_t n) const override { return n < 3 && m_riding[n]; }
    bool isVrMode() const override { return m_vr; }
    bool isSlopeMap() const override { return m_slopeMap; }
    float scaleTime(float dt) const override { return dt; }
    // Compares addresses, so a single object counts as present. Null is refused explicitly, since
    // it would otherwise equal the default m_held.
    bool holdsCharacter(const ObjectBase* object) const override { return object != nullptr && object == m_held; }

    bool m_hasPlayer = false;
    CameraPlayer m_player;
    std::uint32_t m_stateFlags = 0;
    // Setting 3 starts at 3 and the others at 0.
    std::uint16_t m_settings[16] = {0, 0, 0, 3};
    std::int32_t m_action = -1;
    CameraStick m_rightStick;
    std::uint16_t m_lastSe = 0;
    bool m_riding[3] = {};
    bool m_vr = false;
    bool m_slopeMap = false;
    const ObjectBase* m_held = nullptr;

private:
    Zizuz::PPhysics::PPhysicsWorld* m_physics = nullptr;
    std::vector<std::unique_ptr<btBoxShape>> m_shapes;
    // Declared after the shapes and so destroyed before them, since the objects point at their
    // shapes.
    std::vector<std::unique_ptr<btCollisionObject>> m_objects;
};

}  // namespace CameraTest
