/*
 * Answers the questions of effects with fixed neutral values where no derived world overrides
 * them; only the hidden test and the colour look at the parent object. The fog function keeps no
 * state, and all users of the neutral world share one instance.
 */
#include "game/camera_effects/effect_world.h"

#include "game/objects/object_base.h"

bool EffectWorld::getGroundHeight(const Zizuz::Math::Vector3&, float, float&, Zizuz::Math::Vector3&) const {
    return false;
}

void EffectWorld::vibrate(float, float, float) {}

void EffectWorld::playSe(std::uint16_t, const Zizuz::Math::Vector3*) {}

void EffectWorld::playNamedSe(const char*, float, const Zizuz::Math::Vector3*) {}

bool EffectWorld::isParentHidden(const ObjectBase& parent) const {
    // An object without a model shows nothing to hide.
    return parent.getModel() != nullptr && const_cast<ObjectBase&>(parent).checkNode(nullptr, 1) == 0;
}

std::uint32_t EffectWorld::getParentHideBits(const ObjectBase&) const { return 0; }

Zizuz::Math::Vector4 EffectWorld::getParentColour(const ObjectBase& parent) const {
    return parent.getColor().current;
}

float EffectWorld::getParentAlpha(const ObjectBase&) const { return 1.0f; }

float effectFogAmount(const EffectFog& fog, float depth, float height, bool scaledByStrength) {
    const float d = (depth - fog.start) * fog.depthScale;
    float h = (height - fog.heightBase) * fog.heightScale;
    h = h < 0.0f ? 0.0f : (h > 1.0f ? 1.0f : h);
    // Height adds to the depth term d. With d = 0.5, heightOffset 0 and h = 0.5 the amount is 0.5
    // x 0.5 + 0.5 = 0.75. Strength is applied after the cap at 1.
    const float reach = fog.heightOffset + d < 1.0f ? fog.heightOffset + d : 1.0f;
    float f = h * reach + d;
    f = f < 1.0f ? f : 1.0f;
    if (f <= 0.0f) {
        return 0.0f;
    }
    return f * (scaledByStrength ? fog.strength : 1.0f);
}

EffectWorld& neutralEffectWorld() {
    static EffectWorld world;
    return world;
}
