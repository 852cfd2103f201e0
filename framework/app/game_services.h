// How the framework application makes its services: the real ones by
// default; tests install their own table to make a start-up step fail.
#pragma once

namespace Zizuz {
namespace PPhysics {
class PPhysicsWorld;
}
}  // namespace Zizuz

class FAnimationManager;
class FNet;
class FSaveDataManager;
class FSoundBase;

struct FGameServiceMakers {
    FSaveDataManager* (*makeSaveDataManager)();
    // Zero-filled, then constructed; null when it cannot be allocated.
    Zizuz::PPhysics::PPhysicsWorld* (*makePhysicsWorld)();
    FAnimationManager* (*makeAnimationManager)();
    FSoundBase* (*makeSound)();
    FNet* (*makePlatformServices)();
};

const FGameServiceMakers& getGameServiceMakers();
// Null restores the real makers; the table must outlive its use.
void setGameServiceMakers(const FGameServiceMakers* makers);

// The physics world the real maker makes, and its release (destructor, then the memory).
Zizuz::PPhysics::PPhysicsWorld* makeFrameworkPhysicsWorld();
void deleteFrameworkPhysicsWorld(Zizuz::PPhysics::PPhysicsWorld* world);
