// The neutral object world and the installed one.
#include "game/objects/object_world.h"

#include "game/objects/simple_particles.h"

namespace {

// Holds no state, which is why one object can answer for every caller while g_world is null.
ObjectWorld g_neutralWorld;
ObjectWorld* g_world = nullptr;

}  // namespace

int ObjectWorld::playSe(std::uint16_t, const Zizuz::Math::Vector3*) { return 9; }

bool ObjectWorld::checkFlag(std::uint32_t) const { return false; }

void ObjectWorld::getOutline(Zizuz::Math::Vector4& parameters, Zizuz::Math::Vector4& colour) const {
    parameters = Zizuz::Math::Vector4(0.0f, 1.0f, 0.0f, 0.0f);
    colour = Zizuz::Math::Vector4(0.0f, 0.0f, 0.0f, 0.0f);
}

bool ObjectWorld::getCameraEye(Zizuz::Math::Vector3&) const { return false; }
bool ObjectWorld::worldToScreen(const Zizuz::Math::Vector3&, float*) const { return false; }

bool ObjectWorld::isSphereVisible(const Zizuz::Math::Vector3&, float) const { return true; }

const ObjectVisibilityRow* ObjectWorld::getVisibilityRow(std::uint32_t) const { return nullptr; }

const ObjectVisibilityOverride* ObjectWorld::getVisibilityOverride(std::uint32_t) const { return nullptr; }

std::uint32_t ObjectWorld::loadAsset(const char*, std::int16_t) { return 0; }

// The caller's hash comes back unchanged, since nothing was unloaded.
std::uint32_t ObjectWorld::unloadAsset(const char*, std::uint32_t hash) { return hash; }

SimpleParticleManager* ObjectWorld::getSimpleParticleManager(std::uint32_t) const { return nullptr; }

// Asks through the virtual getSimpleParticleManager, so a world that overrides only that getter
// gets this clean-up as well. Each index is tested on its own: with a screen manager but no world
// one, index 0 is skipped and index 1 still loses the owner's emitters.
void ObjectWorld::removeSimpleParticles(const ObjectBase* owner) {
    for (std::uint32_t which = 0; which < 2; ++which) {
        if (SimpleParticleManager* manager = getSimpleParticleManager(which)) {
            manager->removeEmittersOfOwner(owner);
        }
    }
}

void ObjectWorld::stopEffectsOfOwner(const void*) {}

void ObjectWorld::stopEffect(void*) {}

ObjectWorld& getObjectWorld() { return g_world != nullptr ? *g_world : g_neutralWorld; }

// Only the pointer changes hands and neither world is deleted, so an installed world must be
// replaced before it is destroyed.
ObjectWorld* setObjectWorld(ObjectWorld* world) {
    ObjectWorld* previous = g_world;
    g_world = world;
    return previous;
}
