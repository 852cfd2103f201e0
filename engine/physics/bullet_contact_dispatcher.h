// The collision dispatcher that counts, for every contact manifold, the
// consecutive internal steps in which it touched. Manifolds are pooled and
// reused, so a manifold's count starts again whenever the dispatcher hands it
// out or takes it back. For the physics library's own sources only.
#pragma once

#include <cstdint>

#include <BulletCollision/CollisionDispatch/btCollisionDispatcher.h>
#include <LinearMath/btHashMap.h>

namespace Zizuz {
namespace PPhysics {
namespace PInternal {

class PBulletContactDispatcher : public btCollisionDispatcher {
public:
    explicit PBulletContactDispatcher(btCollisionConfiguration* configuration)
        : btCollisionDispatcher(configuration) {}

    btPersistentManifold* getNewManifold(const btCollisionObject* body0, const btCollisionObject* body1) override;
    void releaseManifold(btPersistentManifold* manifold) override;

    // After an internal step of the world: 0 for a manifold without points,
    // one more for one with points unless both objects sleep (or simulate
    // no more). Only the manifolds of that world's objects are counted.
    void updateContactCounts(const btCollisionWorld& world);
    std::uint32_t getContactCount(const btPersistentManifold* manifold) const;

private:
    btHashMap<btHashPtr, std::uint32_t> m_contactCounts;
};

// True when the object is one of the world's.
bool isInCollisionWorld(const btCollisionWorld& world, const btCollisionObject* object);

}  // namespace PInternal
}  // namespace PPhysics
}  // namespace Zizuz
