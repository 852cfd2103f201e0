// The devices of an endless-dungeon floor as the field holds them: map
// objects' meshes and nodes, the event flags of named objects, the arrival
// place of the next load and the monster house's hidden monsters.
#include <cmath>
#include <cstdlib>
#include <cstring>

#include "game/app/kx3_app.h"
#include "game/camera_effects/kx3_effect_mgr.h"
#include "game/field/char_work.h"
#include "game/field/field_map.h"
#include "game/objects/object_work.h"

using Zizuz::Math::Vector3;
using Zizuz::Math::Vector4;

namespace {

constexpr std::uint32_t kHouseMonster = 0x4000000u;
constexpr std::uint32_t kHiddenFlags = 0x61u;
constexpr std::uint32_t kHiddenFlags2 = 0x80000002u;
constexpr std::uint32_t kHouseEffect = 1087;
constexpr std::uint8_t kMonsterKind = 2;
constexpr float kDegrees = 3.14159265358979323846f / 180.0f;

// The leaders of kinds 1 and 2 are golden monsters, those of kind 3 strong.
bool leadsHouse(const CharWork& monster, std::uint8_t kind) {
    // Kind 3 accepts either of its two bits, while any other value, not just 1 and 2, falls to the
    // single golden bit.
    return kind == 3 ? (monster.m_charDataFlags & 0x81000u) != 0 : (monster.m_charDataFlags & 0x40000000u) != 0;
}

}  // namespace

void FieldMap::setMapObjectMeshShown(const char* object, const char* mesh, bool shown) {
    if (ObjectWork* found = object != nullptr ? findMapObject(object) : nullptr) {
        found->setMeshVisible(mesh, shown ? 1 : 0, 1);
    }
}

void FieldMap::setMapObjectNodeFlag(const char* object, const char* node, std::uint8_t flags, bool on) {
    ObjectWork* found = object != nullptr ? findMapObject(object) : nullptr;
    if (found == nullptr) {
        return;
    }
    on ? found->setNodeFlag(node, flags) : found->resetNodeFlag(node, flags);
}

void FieldMap::raiseMapObjectEventFlags(const char* name) {
    if (name == nullptr || app == nullptr) {
        return;
    }
    // The walk goes on after a match, so several objects sharing the name each raise their own
    // flag; a flag number of 0 means the object has none.
    for (ObjectWork* object : m_mapObjects) {
        const char* own = object != nullptr ? object->getName() : nullptr;
        if (own != nullptr && std::strcmp(own, name) == 0 && object->m_breakScenarioFlag != 0) {
            app->setFlag(static_cast<std::uint16_t>(object->m_breakScenarioFlag));
        }
    }
}

void FieldMap::setArrivalTransform(const float position[3], const float rotation[3]) {
    // The members' sizes decide how much is copied, because an array parameter is a mere pointer:
    // the caller's arrays must hold at least that many bytes.
    std::memcpy(m_returnPosition, position, sizeof m_returnPosition);
    std::memcpy(m_returnTurn, rotation, sizeof m_returnTurn);
}

// Wakes the house's monsters except the first leader in list order, which keeps its hidden flags.
// If two monsters A and B both pass the leader test, A is passed over and B is revealed with the
// rest.
void FieldMap::revealHouseMonsters(std::uint8_t kind) {
    bool leaderKept = false;
    for (void* entry : getCharaList()) {
        CharWork* monster = static_cast<CharWork*>(entry);
        if (monster == nullptr || monster->getKind() != kMonsterKind || (monster->getFlags2() & kHouseMonster) == 0) {
            continue;
        }
        if (!leaderKept && leadsHouse(*monster, kind)) {
            leaderKept = true;
            continue;
        }
        // These are the same two masks that hideHouseMonsters sets, so the two must change
        // together or a monster would stay partly hidden.
        monster->clearFlags(kHiddenFlags, true);
        monster->clearFlags2(kHiddenFlags2);
        const Vector3 rotation = monster->getRotation();
        // A random whole degree from 0 to 359, turned into radians, replaces the heading; the tilt
        // in x and z is kept.
        monster->setRotation(rotation.getX(), static_cast<float>(std::rand() % 360) * kDegrees, rotation.getZ());
        // The order makes the fade: white with zero alpha is set at once as the starting point,
        // then full alpha is set as the goal over a time of 1.
        monster->setColor(Vector4(1.0f, 1.0f, 1.0f, 0.0f), 0.0f, 0);
        monster->setColor(Vector4(1.0f, 1.0f, 1.0f, 1.0f), 1.0f, 0);
        // The effect is twice the monster's size but never below 1: a size of 1.5 gives 3, a size
        // of 0.3 gives 0.6 and is raised to 1.
        const float size = std::fmax(1.0f, 2.0f * monster->getSize(1));
        const Vector3 scale(size, size, size);
        const Vector3 at = monster->getPosition();
        if (KX3EffectMgr* effects = getEffectMgr()) {
            (void)effects->playEffectById(kHouseEffect, nullptr, &at, nullptr, &scale, nullptr, nullptr, nullptr, 0,
                                          0.0f);
        }
    }
}

// With leaderOnly it hides the first leader in list order and stops, the one revealHouseMonsters
// would pass over in an unchanged list; without it every house monster is hidden and the kind is
// not read.
void FieldMap::hideHouseMonsters(std::uint8_t kind, bool leaderOnly) {
    for (void* entry : getCharaList()) {
        CharWork* monster = static_cast<CharWork*>(entry);
        if (monster == nullptr || monster->getKind() != kMonsterKind || (monster->getFlags2() & kHouseMonster) == 0) {
            continue;
        }
        if (leaderOnly && !leadsHouse(*monster, kind)) {
            continue;
        }
        monster->setFlags(kHiddenFlags, true);
        monster->setFlags2(kHiddenFlags2);
        if (leaderOnly) {
            return;
        }
    }
}

std::uint16_t FieldMap::getCharacterFlagNumber(std::uint16_t id) const {
    const CharWork* character = findChara(id);
    // An unknown id gives 0, just like a character whose flag number is 0, so the caller cannot
    // tell the two apart. markFieldMonster writes the number read here.
    return character != nullptr ? character->m_creation.resetFlag : 0;
}
