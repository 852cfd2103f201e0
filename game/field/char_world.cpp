// The neutral character world and the installed one.
#include "game/field/char_world.h"

namespace {

CharWorld g_neutralWorld;
CharWorld* g_installedWorld = nullptr;

}  // namespace

bool CharWorld::bindDaeToObject(CharWork&, const char*, std::int32_t, std::uint16_t) { return false; }
CharWork* CharWorld::findChara(std::uint16_t, std::uint32_t) { return nullptr; }
bool CharWorld::rayTest(const Zizuz::Math::Vector3&, const Zizuz::Math::Vector3&, std::uint16_t, CharGroundHit&) {
    return false;
}
void CharWorld::unloadModelAsset(const char*) {}
std::int32_t CharWorld::getMountType(std::uint16_t) const { return -1; }
bool CharWorld::isSoundPlaying(std::uint16_t) const { return false; }
void CharWorld::moveSound(std::uint16_t, const Zizuz::Math::Vector3&) {}
void CharWorld::releaseSound(std::uint16_t, std::uint16_t) {}

CharWorld& getCharWorld() { return g_installedWorld != nullptr ? *g_installedWorld : g_neutralWorld; }

CharWorld* setCharWorld(CharWorld* world) {
    CharWorld* before = g_installedWorld;
    g_installedWorld = world;
    return before;
}
