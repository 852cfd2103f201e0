// The real service makers.
#include "framework/app/game_services.h"

#include <cstring>
#include <new>

#include "engine/core/log.h"
#include "engine/core/memory_base.h"
#include "engine/physics/physics_interface.h"
#include "engine/physics/physics_world.h"
#include "framework/animation/animation_manager.h"
#include "framework/app/service_bases.h"
#include "framework/sound/sound.h"

namespace {

// Keeps the table of functions that create the framework's services and hands it out through a
// reference that is never null. A replacement is kept by pointer, not copied. The physics world
// has its own maker and release function, because it is built by placement new in separately
// allocated memory.
const FGameServiceMakers kRealMakers = {
    [] { return new FSaveDataManager(); },
    &makeFrameworkPhysicsWorld,
    [] { return new FAnimationManager(); },
    []() -> FSoundBase* { return new FSound(); },
    [] { return new FNet(); },
};
const FGameServiceMakers* g_makers = &kRealMakers;

}  // namespace

const FGameServiceMakers& getGameServiceMakers() { return *g_makers; }

void setGameServiceMakers(const FGameServiceMakers* makers) { g_makers = makers != nullptr ? makers : &kRealMakers; }

Zizuz::PPhysics::PPhysicsWorld* makeFrameworkPhysicsWorld() {
    using Zizuz::PPhysics::PPhysicsWorld;
    void* memory = Zizuz::memAlignedAlloc(sizeof(PPhysicsWorld), alignof(PPhysicsWorld) > 16 ? alignof(PPhysicsWorld) : 16);
    if (memory == nullptr) {
        return nullptr;
    }
    std::memset(memory, 0, sizeof(PPhysicsWorld));
    auto* world = new (memory) PPhysicsWorld();
    // Its Bullet world is built at once, so the first physics step finds it.
    if (Zizuz::PPhysics::getPhysicsInterface().m_initialized != 0 &&
        world->createBulletWorld() != Zizuz::ZE_RESULT_NO_ERROR) {
        // The world is still returned, so a null result means only that the allocation failed.
        Zizuz::logPrintf(1, "The physics world could not be built; physics steps do nothing\n");
    }
    return world;
}

void deleteFrameworkPhysicsWorld(Zizuz::PPhysics::PPhysicsWorld* world) {
    if (world == nullptr) {
        return;
    }
    // Placement new made this object, so the destructor has to be called by hand before the memory
    // goes back.
    world->~PPhysicsWorld();
    Zizuz::PMemoryBase::operator delete(world);
}
