// Map effect objects, phase groups and small field services.
#include <cmath>
#include <cstring>
#include <new>

#include "engine/core/ascii_case.h"
#include "framework/core/math_helpers.h"
#include "game/app/kx3_app.h"
#include "game/camera_effects/effect_play_work.h"
#include "game/field/char_work.h"
#include "game/field/field_map.h"

namespace {

float clampUnit(float v) { return v < 0.0f ? 0.0f : (v > 1.0f ? 1.0f : v); }

}  // namespace

bool PhaseGroup::hasMember(const ObjectBase* object) const {
    for (const ObjectBase* member : members) {
        if (member == nullptr || member == object) {
            return true;
        }
    }
    return false;
}

bool FieldMap::effectObjectStops(const EffectObject& object, const char* name, bool keepFlagged) {
    if (name != nullptr && Zizuz::compareFoldingAsciiCase(object.name, name) != 0) {
        return false;
    }
    return !(keepFlagged && (object.flags & 0x2u) != 0);
}

void FieldMap::startMapEffects() {
    noteStep("startMapEffects");
    if (app == nullptr) {
        return;
    }
    for (EffectObject* object : m_effectObjects) {
        if ((object->flags & 0x1u) == 0) {
            (void)object->start(app->getEffectMgr());
        }
    }
}

void FieldMap::stopMapEffects(const char* name, bool keepFlagged) {
    noteStep("stopMapEffects");
    for (EffectObject* object : m_effectObjects) {
        if (effectObjectStops(*object, name, keepFlagged) && object->playing != nullptr) {
            EffectPlayWork* playing = object->playing;
            object->playing = nullptr;
            playing->stop(true);
        }
    }
}

void FieldMap::setMapEffectColor(const Zizuz::Math::Vector4& colour) {
    for (EffectObject* object : m_effectObjects) {
        if (object->playing != nullptr) {
            object->playing->colour.set(colour, 0.0f, 0);
        }
    }
    if (app == nullptr) {
        return;
    }
    // The application's event slots 82-92, 101 and 102 follow the map's tint.
    for (std::int32_t n : {82, 83, 84, 85, 86, 87, 88, 89, 90, 91, 92, 101, 102}) {
        if (EffectPlayWork** place = app->getScriptEffectSlotPlace(n); place != nullptr && *place != nullptr) {
            (*place)->colour.set(colour, 0.0f, 0);
        }
    }
}

void FieldMap::playScriptEffect(std::int32_t index) {
    if (app == nullptr || index < 64 || index > 183) {
        return;
    }
    KX3EffectData* data = app->getEffectSlot(index);
    if (data == nullptr) {
        return;
    }
    // A script effect still playing plays on without the field's handle.
    if (m_followPointEffect != nullptr) {
        m_followPointEffect->handleSlot = nullptr;
        m_followPointEffect = nullptr;
    }
    const Zizuz::Math::Vector3 one(1.0f, 1.0f, 1.0f);
    EffectPlayWork* work = app->getEffectMgr().playEffect(&m_followPointEffect, nullptr, nullptr, nullptr, &one, data, 0,
                                                          nullptr, nullptr, nullptr, 0, 0, 0.0f);
    if (work != nullptr) {
        work->shaderValues[0] = 4.0f;
        work->shaderValues[1] = 2.0f;
    }
}

void FieldMap::stopScriptEffect() {
    if (EffectPlayWork* work = m_followPointEffect; work != nullptr) {
        m_followPointEffect = nullptr;
        work->handleSlot = nullptr;
        work->stop(true);
    }
}

PhaseGroup* FieldMap::findPhaseGroup(const char* name) const {
    if (name == nullptr || name[0] == '\0') {
        return nullptr;
    }
    for (PhaseGroup* group : m_phaseGroups.groups) {
        if (std::strcmp(group->name, name) == 0) {
            return group;
        }
    }
    return nullptr;
}

bool FieldMap::addPhaseMember(const char* name, ObjectBase* object, float a, float b) {
    if (name == nullptr || name[0] == '\0') {
        return false;
    }
    if (PhaseGroup* group = findPhaseGroup(name); group != nullptr) {
        for (const ObjectBase* member : group->members) {
            if (member == object) {
                return true;
            }
        }
        return group->members.pushBack(object) == Zizuz::ZE_RESULT_NO_ERROR;
    }
    auto* group = new PhaseGroup();
    if (group == nullptr) {
        return false;
    }
    const std::size_t length = std::strlen(name);
    group->name = new (std::nothrow) char[length + 1];
    if (group->name == nullptr || group->members.pushBack(object) != Zizuz::ZE_RESULT_NO_ERROR) {
        delete group;
        return false;
    }
    std::memcpy(group->name, name, length + 1);
    float low = clampUnit(a);
    float high = clampUnit(b);
    if (low > high) {
        const float t = low;
        low = high;
        high = t;
    }
    group->minimum = low;
    group->maximum = high;
    if (m_phaseGroups.groups.pushBack(group) != Zizuz::ZE_RESULT_NO_ERROR) {
        delete group;
        return false;
    }
    return true;
}

void FieldMap::removePhaseMember(const char* name, const ObjectBase* object) {
    PhaseGroup* group = findPhaseGroup(name);
    if (group == nullptr) {
        return;
    }
    Zizuz::PArray<ObjectBase*>& members = group->members;
    std::uint32_t kept = 0;
    for (std::uint32_t n = 0; n < members.count(); ++n) {
        if (members[n] != object) {
            members[kept++] = members[n];
        }
    }
    if (kept == 0) {
        members.reset();
    } else {
        members.adopt(members.begin(), kept);
    }
}

bool FieldMap::nextPhase(const char* name, const ObjectBase* object, float& out) {
    if (object == nullptr) {
        return false;
    }
    PhaseGroup* group = findPhaseGroup(name);
    if (group == nullptr || !group->hasMember(object)) {
        return false;
    }
    const float step = group->maximum > group->minimum ? randomFloatRange(group->minimum, group->maximum)
                                                       : group->minimum;
    float phase = step + group->phase;
    phase -= std::floor(phase);
    group->phase = phase;
    out = phase;
    return true;
}

void FieldMap::clearPhaseGroups() {
    noteStep("clearPhaseGroups");
    m_phaseGroups.clear();
}

void FieldMap::hideChara(CharWork* character) {
    if (character == nullptr) {
        return;
    }
    character->deactivate(false);
    character->setFlags(CharWork::kFlagHidden, true);
}

void FieldMap::resetCharaFaces() {
    for (std::uint32_t n = 0; n < getCharacterCount(); ++n) {
        CharWork* character = getCharacter(n);
        character->resetFace();
        character->m_faceRestValue = 0.4f;
    }
}
