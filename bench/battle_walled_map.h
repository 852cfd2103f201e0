// The walkable map of the battle benchmarks: the demo map's ground
// (x -8..8, z -4..12) and its four walls, 0.5 thick and 3 high, as Bullet
// boxes in the game's physics world, with the battle centred on the demo's
// encounter. Benchmarks add their own bodies with box().
#pragma once

#include <btBulletDynamicsCommon.h>

#include <cstdint>
#include <cstring>
#include <memory>
#include <vector>

#include "engine/physics/physics_interface.h"
#include "engine/physics/physics_world.h"
#include "framework/app/game_services.h"
#include "game/app/kx3_app.h"
#include "game/battle/battle_proc.h"

namespace ZizuzBench {

// A float's bits, as the status rows keep their parameters.
inline std::uint32_t bitsOf(float value) {
    std::uint32_t bits;
    std::memcpy(&bits, &value, sizeof bits);
    return bits;
}

// The encounter's place on the walkable map.
inline constexpr float kBattleCentre[3] = {3.8f, 0.0f, 0.7f};

struct WalledBattleMap {
    KX3App app;
    BattleProc battle{nullptr};
    std::vector<std::unique_ptr<btBoxShape>> shapes;
    std::vector<std::unique_ptr<btCollisionObject>> objects;

    WalledBattleMap() {
        Zizuz::PPhysics::PPhysicsInterface& physics = Zizuz::PPhysics::getPhysicsInterface();
        physics.m_initialized =
            Zizuz::PPhysics::PPhysicsInterfaceBullet::initialize(&physics, {}) == Zizuz::ZE_RESULT_NO_ERROR ? 1 : 0;
        app.m_gamePhysicsWorld = makeFrameworkPhysicsWorld();
        box(btVector3(0, -0.5f, 4), btVector3(8, 0.5f, 8), 2);
        box(btVector3(0, 1.5f, -4.25f), btVector3(8.5f, 1.5f, 0.25f), 512);
        box(btVector3(0, 1.5f, 12.25f), btVector3(8.5f, 1.5f, 0.25f), 512);
        box(btVector3(-8.25f, 1.5f, 4), btVector3(0.25f, 1.5f, 8.5f), 512);
        box(btVector3(8.25f, 1.5f, 4), btVector3(0.25f, 1.5f, 8.5f), 512);
        app.m_gamePhysicsWorld->m_bulletWorld->updateAabbs();
        battle.battleMap.centre =
            Zizuz::Math::Vector4(kBattleCentre[0], kBattleCentre[1], kBattleCentre[2], 0.0f);
        battle.battleMap.setCircle(8.0f);
    }
    WalledBattleMap(const WalledBattleMap&) = delete;
    WalledBattleMap& operator=(const WalledBattleMap&) = delete;
    ~WalledBattleMap() {
        for (auto& object : objects) {
            app.m_gamePhysicsWorld->m_bulletWorld->removeCollisionObject(object.get());
        }
        deleteFrameworkPhysicsWorld(app.m_gamePhysicsWorld);
        app.m_gamePhysicsWorld = nullptr;
    }
    // A static box of the given collision group (2 ground, 512 walls).
    void box(const btVector3& at, const btVector3& half, int group) {
        shapes.push_back(std::make_unique<btBoxShape>(half));
        auto object = std::make_unique<btCollisionObject>();
        object->setCollisionShape(shapes.back().get());
        object->setWorldTransform(btTransform(btQuaternion::getIdentity(), at));
        app.m_gamePhysicsWorld->m_bulletWorld->addCollisionObject(object.get(), group, -1);
        objects.push_back(std::move(object));
    }
};

}  // namespace ZizuzBench
