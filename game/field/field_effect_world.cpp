/*
 * Gives effects their view of the running field: camera, fog, sun, ground, sounds, vibration and
 * the characters they hang on or home in on. Calls are passed on to the field or the app and
 * nothing is cached here, so each answer is that of the moment. Where something is absent, such as
 * the sound table or the event control, the call does nothing or gives a neutral answer.
 */
#include "game/field/field_effect_world.h"

#include "game/app/kx3_app.h"
#include "game/field/char_work.h"
#include "game/field/field_map.h"
#include "game/script/script_world.h"
#include "game/tables/sound_tables.h"

using Zizuz::Math::Vector3;

namespace {

// The height a ground query starts above its point: the probe's own.
constexpr float kNoRise = 0.0f;

}  // namespace

bool FieldEffectWorld::isVrMode() const { return m_field.isVrMode(); }

KX3CameraMngr* FieldEffectWorld::getCameraMngr() const { return &m_field.getCameraMngr(); }

EffectFog FieldEffectWorld::getFog() const {
    // The eased fog as the field hands it to its renderer: the start and
    // inverse range of the depth fog, the height fog's base (raised with
    // the eye), inverse span and bias, its colour and rate.
    const FieldRendererValues& values = m_field.getRendererValues();
    EffectFog fog;
    fog.start = values.fogRange[0];
    fog.depthScale = values.fogRange[2];
    fog.heightBase = values.fogHeight[0];
    fog.heightScale = values.fogHeight[1];
    fog.heightOffset = values.fogHeight[2];
    fog.strength = values.fogRate;
    fog.colour = Vector3(values.fogColour[0], values.fogColour[1], values.fogColour[2]);
    fog.enabled = true;
    return fog;
}

EffectSun FieldEffectWorld::getSun() const {
    // Towards the main light of the active colour set, in its colour, over
    // the field's light colour as the ambient.
    const MapColorSet& set = m_field.getEnvironment().activeColorSet;
    const float* colour = m_field.getMainLight().color;
    const Zizuz::Math::Vector4& ambient = m_field.getLightColour().current;
    EffectSun sun;
    const Vector3 toward(-set.lightDirection[0], -set.lightDirection[1], -set.lightDirection[2]);
    // A zero light direction can't be normalized, so the sun then stands straight overhead.
    sun.direction = Zizuz::Math::lengthSqr(toward) > 0.0f ? Zizuz::Math::normalize(toward) : Vector3(0.0f, 1.0f, 0.0f);
    sun.colour = Vector3(colour[0], colour[1], colour[2]);
    sun.strength = 1.0f;
    sun.ambientColour = ambient.getXYZ();
    sun.ambientStrength = 1.0f;
    return sun;
}

bool FieldEffectWorld::getGroundHeight(const Vector3& from, float to, float& height, Vector3& normal) const {
    // Both arrays go in as the query and come back as the result: the ground's height in at[1],
    // its normal in up.
    float at[3] = {from.getX(), from.getY(), from.getZ()};
    float up[3] = {0.0f, 1.0f, 0.0f};
    // The last argument is relative to the start: from height 5 down to 2 is passed as -3. When no
    // ground is found, the caller's height and normal stay untouched.
    if (!m_field.getGroundHeight(at, up, nullptr, kNoRise, to - from.getY())) {
        return false;
    }
    height = at[1];
    normal = Vector3(up[0], up[1], up[2]);
    return true;
}

void FieldEffectWorld::vibrate(float left, float right, float seconds) { m_app.vibrate(left, right, seconds); }

void FieldEffectWorld::playSe(std::uint16_t id, const Vector3* position) { (void)m_app.playSe(id, 1.0f, position); }

void FieldEffectWorld::playNamedSe(const char* name, float volume, const Vector3* position) {
    const SeTable* table = m_app.getTables().se;
    // 0xFFFF stands for no sound, whether the table is absent or the label unknown, and nothing is
    // played.
    const std::uint16_t id = table != nullptr ? table->findIdByLabel(name, false) : 0xFFFF;
    if (id != 0xFFFF) {
        (void)m_app.playSe(id, volume, position);
    }
}

bool FieldEffectWorld::isEventBusy() const {
    ScriptEventControl* events = getEventControl();
    return events != nullptr && events->isBusy();
}

std::uint32_t FieldEffectWorld::getParentHideBits(const ObjectBase& parent) const {
    const auto* character = dynamic_cast<const CharWork*>(&parent);
    // Only characters carry these bits; any other parent reports 0 and so never hides its effect.
    return character != nullptr ? character->getCharFlags() & (CharWork::kFlagInactive | CharWork::kFlagHidden) : 0;
}

float FieldEffectWorld::getParentAlpha(const ObjectBase& parent) const { return parent.getFadeAlpha().current; }

ObjectBase* FieldEffectWorld::getHomingTarget() const { return m_field.m_attackTarget; }

// The pointer is compared with the field's characters and never followed, so it may belong to an
// object that no longer exists. Null gives false without a search.
bool FieldEffectWorld::isFieldCharacter(const ObjectBase* object) const {
    for (std::uint32_t n = 0; object != nullptr && n < m_field.getCharacterCount(); ++n) {
        if (static_cast<const ObjectBase*>(m_field.getCharacter(n)) == object) {
            return true;
        }
    }
    return false;
}

ObjectBase* FieldEffectWorld::findChara(std::uint16_t id) const { return m_field.findChara(id, 1); }
