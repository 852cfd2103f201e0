// The trap colours of an endless-dungeon floor as the field applies them:
// the map's own lighting they blend from, the screen colour, main light,
// field colour and fog set at once, the monsters' and map objects' tints
// and the colour of the trap walls' placed effects.
#include <cstring>

#include "game/app/kx3_app.h"
#include "game/field/char_work.h"
#include "game/field/field_map.h"
#include "game/objects/object_work.h"

using Zizuz::Math::Vector4;

namespace {

constexpr std::uint8_t kTintedKind = 2;
// Either bit exempts a monster. The second is the one leadsHouse tests for golden leaders, so
// those keep their colour.
constexpr std::uint32_t kUntintedMonsters = 0x20000000u | 0x40000000u;

bool trapNamePrefix(const char* name, const char* prefix) {
    return name != nullptr && std::strncmp(name, prefix, std::strlen(prefix)) == 0;
}

// The floor's devices keep their own colours.
bool keepsColour(const char* name) {
    // Four names are matched by their beginning, so "stopper_000b" is covered too, but the switch
    // must match whole. An object without a name matches nothing and is tinted.
    return trapNamePrefix(name, "deco_stone") || trapNamePrefix(name, "bridge") || trapNamePrefix(name, "BreakObj") ||
           trapNamePrefix(name, "stopper_000") || (name != nullptr && std::strcmp(name, "switch_000") == 0);
}

}  // namespace

// Reads the map's active colour set, not what applyTrapLighting last put on the light or field
// colour, so a blend has a fixed point to start from or return to. The screen colour is not filled
// in; the caller has to supply it.
bool FieldMap::getMapLighting(TrapLighting& out) const {
    const MapColorSet& set = m_environment.activeColorSet;
    std::memcpy(out.field, set.ambient, sizeof out.field);
    std::memcpy(out.light, set.lightColor, sizeof out.light);
    std::memcpy(out.fog, set.fogColor, sizeof out.fog);
    out.fogNear = set.fogNear;
    out.fogFar = set.fogFar;
    out.hasLight = m_lightPtr != nullptr;
    return true;
}

// Each bit of channels applies one part: 1 the screen, 2 the main light, 4 the field colour, 8 the
// fog. A value of 5 sets the screen and field colours and leaves light and fog alone.
void FieldMap::applyTrapLighting(const TrapLighting& values, std::uint32_t channels) {
    if ((channels & 1u) != 0 && app != nullptr) {
        const float* c = values.screen;
        app->getScreenColour(0).reset(c[0], c[1], c[2], c[3]);
    }
    if ((channels & 2u) != 0 && m_lightPtr != nullptr) {
        // The light itself and the colour the field keeps for it are written together; changing
        // one alone would leave them apart.
        std::memcpy(m_lightPtr->color, values.light, sizeof m_lightPtr->color);
        m_lightObjectColour.set(Vector4(values.light[0], values.light[1], values.light[2], values.light[3]), 0.0f, 0);
    }
    if ((channels & 4u) != 0) {
        // The present kind is passed back in, so the colour changes without altering it.
        m_lightColour.set(Vector4(values.field[0], values.field[1], values.field[2], values.field[3]), 0.0f,
                          m_lightColour.kind);
    }
    if ((channels & 8u) != 0) {
        const MapColorSet& set = m_environment.activeColorSet;
        const float range[2] = {values.fogNear, values.fogFar};
        // The fog call takes the height fog as well, which the trap values do not carry, so the
        // map's own settings are handed through.
        const float heightFog[4] = {set.fogHeightNear, set.fogHeightFar, set.fogHeightDepthBias, set.fogHeightCamRate};
        setFogTargets(range, heightFog, values.fog, 0.0f);
    }
}

void FieldMap::tintTrapMonsters(const float rgba[4]) {
    const Vector4 colour(rgba[0], rgba[1], rgba[2], rgba[3]);
    for (void* entry : getCharaList()) {
        CharWork* monster = static_cast<CharWork*>(entry);
        if (monster != nullptr && monster->getKind() == kTintedKind &&
            (monster->m_charDataFlags & kUntintedMonsters) == 0) {
            // The time of 0 applies the tint at once; a caller that wants a gradual change has to
            // call again with each step's colour.
            monster->setColor(colour, 0.0f, 0);
        }
    }
}

void FieldMap::tintTrapObjects(const float rgba[4]) {
    const Vector4 colour(rgba[0], rgba[1], rgba[2], rgba[3]);
    for (ObjectWork* object : m_mapObjects) {
        if (object != nullptr && !keepsColour(object->getName())) {
            object->setColor(colour, 0.0f, 0);
        }
    }
}

// Recolours every placed effect of that name, not just the first, since one floor's trap walls can
// share it.
void FieldMap::setPlacedEffectsColour(const char* name, const float rgba[4]) {
    if (name == nullptr) {
        return;
    }
    const Vector4 colour(rgba[0], rgba[1], rgba[2], rgba[3]);
    for (EffectObject* effect : m_effectObjects) {
        if (effect == nullptr || std::strcmp(effect->name, name) != 0) {
            continue;
        }
        // The colour is stored with the placement even when nothing is playing; an effect already
        // running is recoloured separately below.
        std::memcpy(effect->color, rgba, sizeof effect->color);
        if (effect->playing != nullptr) {
            effect->playing->colour.set(colour, 0.0f, 0);
        }
    }
}
