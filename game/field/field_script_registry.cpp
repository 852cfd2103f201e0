// What the scene scripts' registry, light and fog commands change on the
// field: fall-return points, group box flags, the map's fog, ambient colour,
// light and character light, and the colour-filter marks of objects.
#include <cmath>
#include <cstring>

#include "framework/core/text_helpers.h"
#include "game/field/field_constants.h"
#include "game/field/field_map.h"
#include "game/objects/object_base.h"

using Zizuz::Math::Vector4;

namespace {

bool near(float a, float b) { return std::fabs(a - b) <= kPointTolerance; }

// All three have to be negative: (-1, -1, -1) asks for the map's own colour, while (-1, -1, 0) is
// taken as a colour.
bool allBelowZero(const float v[3]) { return v[0] < 0.0f && v[1] < 0.0f && v[2] < 0.0f; }

}  // namespace

// Gives true only when a new point went into the list, which then holds the record until
// clearFallReturnPoints deletes it. A point that matches an existing one in x, z and angle, a full
// list and a failed push all give false.
bool FieldMap::addFallReturnPoint(float x, float z, float angle) {
    for (const void* slot : m_objectLists[8]) {
        const auto* point = static_cast<const RoutePoint*>(slot);
        if (near(point->x, x) && near(point->z, z) && near(point->yaw, angle)) {
            return false;
        }
    }
    if (!m_returnPointBound.admits(m_objectLists[8].count(), "addFallReturnPoint")) {
        return false;
    }
    auto* point = new RoutePoint();
    if (point == nullptr) {
        return false;
    }
    point->x = x;
    point->z = z;
    point->yaw = angle;
    // An angle within the tolerance of 1000 also sets flag bit 1; yaw keeps the number as passed.
    point->flags = near(angle, 1000.0f) ? 1u : 0u;
    // The list takes the record over only when the push succeeds; until then it has to be freed
    // here.
    if (m_objectLists[8].pushBack(point) != Zizuz::ZE_RESULT_NO_ERROR) {
        delete point;
        return false;
    }
    return true;
}

void FieldMap::clearFallReturnPoints() {
    for (void* slot : m_objectLists[8]) {
        // The list holds untyped pointers, so the cast back is needed for the delete, and the
        // records go before the list forgets them.
        delete static_cast<RoutePoint*>(slot);
    }
    m_objectLists[8].reset();
}

void FieldMap::changeGroupBoxFlags(const char* name, std::uint16_t bits, bool set) {
    if (name == nullptr) {
        return;
    }
    // Names are compared without regard to case, and every box of that name is changed, not just
    // the first.
    for (GroupBox* box : m_groupBoxes) {
        if (_stricmp(box->name, name) != 0) {
            continue;
        }
        box->flags = set ? (box->flags | bits) : (box->flags & ~static_cast<std::uint32_t>(bits));
    }
}

void FieldMap::restoreMapFog(float time) {
    // The targets come from the active colour set, so the fog returns to what that set holds at
    // the time of the call.
    const MapColorSet& set = m_environment.activeColorSet;
    const float range[2] = {set.fogNear, set.fogFar};
    const float heightFog[4] = {set.fogHeightNear, set.fogHeightFar, set.fogHeightDepthBias, set.fogHeightCamRate};
    setFogTargets(range, heightFog, set.fogColor, time);
}

// The time arrives in milliseconds: 500 becomes 0.5 s. Kinds 4 and 6 take a colour, 7 a direction
// and 8 a rotation; another kind changes nothing.
void FieldMap::changeMapLight(std::uint16_t kind, const float value[3], std::int16_t ms) {
    MapColorSet& set = m_environment.activeColorSet;
    const float time = static_cast<float>(ms) / 1000.0f;
    Vector4 v(value[0], value[1], value[2], 1.0f);
    switch (kind) {
        case 4:
            if (allBelowZero(value)) {
                v = Vector4(set.ambient[0], set.ambient[1], set.ambient[2], set.ambient[3]);
            }
            m_lightColour.set(v, time, m_lightColour.kind);
            break;
        case 6:
            if (m_lightPtr == nullptr) {
                break;
            }
            if (allBelowZero(value)) {
                v = Vector4(set.lightColor[0], set.lightColor[1], set.lightColor[2], set.lightColor[3]);
            }
            // Without a time the colour goes into the fade and straight into the light, so the
            // light doesn't wait for a later fade step.
            if (ms == 0) {
                m_lightObjectColour.set(v, 0.0f, 0);
                for (std::uint32_t n = 0; n < 4; ++n) {
                    m_lightPtr->color[n] = v[n];
                }
            } else {
                // The fade starts from the colour the light has now, not from where an earlier
                // fade left its own value. Otherwise the light could jump when the fade begins.
                m_lightObjectColour.current =
                    Vector4(m_lightPtr->color[0], m_lightPtr->color[1], m_lightPtr->color[2], m_lightPtr->color[3]);
                m_lightObjectColour.set(v, time, 0);
            }
            break;
        case 7: {
            if (m_lightPtr == nullptr) {
                break;
            }
            float direction[3] = {value[0], value[1], value[2]};
            // No direction to turn to: the light stays as it is.
            if (direction[0] == 0.0f && direction[1] == 0.0f && direction[2] == 0.0f) {
                break;
            }
            setLightDirection(*m_lightPtr, direction);
            break;
        }
        case 8: MapColorSet::setRotation(set.lightDirection, set.lightRotation, value); break;
        default: break;
    }
}

bool FieldMap::changeCharaLight(std::uint8_t mode, const float angles[3], float out[3]) {
    MapColorSet& set = m_environment.activeColorSet;
    if (mode == 6) {
        MapColorSet::setRotation(set.chrLightDirection, set.chrLightRotation, angles);
    } else if (mode == 7) {
        // Mode 7 takes the rotation from the first stored set of the current time type. When none
        // matches, the active set stays as it is, and the caller still gets its present direction
        // and true.
        for (const MapColorSet& other : m_environment.colorSets) {
            if (other.timeType == m_environment.timeType) {
                const float rotation[3] = {other.chrLightRotation[0], other.chrLightRotation[1],
                                           other.chrLightRotation[2]};
                MapColorSet::setRotation(set.chrLightDirection, set.chrLightRotation, rotation);
                break;
            }
        }
    } else {
        return false;
    }
    std::memcpy(out, set.getCharaLightDirection(), 3 * sizeof(float));
    return true;
}

// Actions 0 and 2 each add a mark without clearing the other, so both can stand on an object until
// action 1 removes them together.
void FieldMap::markColorFilter(ObjectBase& object, std::uint8_t action) {
    const std::uint32_t flags = object.getObjectFlags();
    switch (action) {
        case 0: object.setObjectFlags(flags | ObjectBase::kFlagStateMarkCopy); break;
        case 1:
            object.setObjectFlags(flags & ~(ObjectBase::kFlagStateMarkInverse | ObjectBase::kFlagStateMarkCopy));
            break;
        case 2: object.setObjectFlags(flags | ObjectBase::kFlagStateMarkInverse); break;
        default: break;
    }
}
