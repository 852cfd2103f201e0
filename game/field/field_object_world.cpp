/*
 * Answers the field objects' questions by forwarding them to one FieldMap, held by reference, so
 * the map must outlive this object. The time-of-day rows are the exception: the constructor copies
 * them once and later calls read that copy. Visibility overrides are read from the map's
 * environment at the time of the request and copied into a single member. The eye and projection
 * answers fail while the camera has no view, and indexed answers give null past their end.
 */
#include "game/field/field_object_world.h"

#include "game/draw/sprite_renderer.h"
#include "game/field/field_map.h"
#include "game/objects/bounded_text.h"

FieldObjectWorld::FieldObjectWorld(KX3App& app, FieldMap& field) : AppObjectWorld(app), m_field(field) {
    // The time-of-day suffix table, in its order; the entry after the last
    // row has an empty name and ends it.
    for (std::uint32_t n = 0; n < kSuffixRows; ++n) {
        const TimeSuffixEntry entry = getTimeSuffixEntry(n);
        ObjectText::copyBounded(m_rows[n].m_name, sizeof m_rows[n].m_name - 1, entry.suffix);
        for (std::uint32_t column = 0; column < ObjectVisibilityRow::kColumnCount; ++column) {
            m_rows[n].m_columns[column] = entry.shownAt[column];
        }
    }
}

bool FieldObjectWorld::isVrMode() const { return m_field.isVrMode(); }

SimpleParticleManager* FieldObjectWorld::getSimpleParticleManager(std::uint32_t which) const {
    return which < 2 ? &m_field.getSimpleParticles(which) : nullptr;
}

bool FieldObjectWorld::getCameraEye(Zizuz::Math::Vector3& eye) const {
    const KX3CameraMngr& camera = m_field.getCameraMngr();
    // Without a view, eye is left as the caller set it, so the return value has to be checked
    // first.
    if (!camera.hasView()) {
        return false;
    }
    eye = camera.getEye();
    return true;
}

bool FieldObjectWorld::worldToScreen(const Zizuz::Math::Vector3& point, float out[2]) const {
    const KX3CameraMngr& camera = m_field.getCameraMngr();
    if (!camera.hasView()) {
        return false;
    }
    const float at[3] = {point.getX(), point.getY(), point.getZ()};
    float screen[3] = {};
    const float* viewProjection = reinterpret_cast<const float*>(&camera.m_viewProjectionMatrix);
    // The negated test also turns away a NaN result, which a plain <= 0 test would let through. A
    // failed call leaves out untouched, because it is written after this point.
    if (!(::worldToScreen(screen, at, viewProjection, false) > 0.0f)) {
        return false;
    }
    out[0] = screen[0];
    out[1] = screen[1];
    return true;
}

bool FieldObjectWorld::isSphereVisible(const Zizuz::Math::Vector3& centre, float radius) const {
    return m_field.getCameraMngr().isSphereVisible(centre, radius);
}

float FieldObjectWorld::getDrawRange() const { return m_field.getDrawRange(); }

float FieldObjectWorld::getShadowHeightLimit() const { return m_field.getShadowHeightLimit(); }

Zizuz::Math::Vector3 FieldObjectWorld::getSwayVector() const { return m_field.getSwayVector(); }

const ObjectVisibilityRow* FieldObjectWorld::getVisibilityRow(std::uint32_t row) const {
    return row < kSuffixRows ? &m_rows[row] : nullptr;
}

std::uint32_t FieldObjectWorld::getVisibilityOverrideCount() const {
    return m_field.getEnvironment().activeColorSet.nodeFlags.count();
}

const ObjectVisibilityOverride* FieldObjectWorld::getVisibilityOverride(std::uint32_t n) const {
    const Zizuz::PArray<NodeFlagEntry>& flags = m_field.getEnvironment().activeColorSet.nodeFlags;
    if (n >= flags.count()) {
        return nullptr;
    }
    // The one slot is overwritten by each successful call: after asking for entry 0 and then entry
    // 1, both returned pointers show entry 1. It is mutable because this method is const.
    ObjectText::copyBounded(m_override.m_pattern, sizeof m_override.m_pattern - 1, flags[n].name);
    m_override.m_kind = flags[n].value;
    return &m_override;
}

std::uint32_t FieldObjectWorld::loadAsset(const char* name, std::int16_t dlcSelector) {
    return m_field.loadAsset(name, dlcSelector);
}

std::uint32_t FieldObjectWorld::unloadAsset(const char* name, std::uint32_t hash) {
    return m_field.unloadAsset(name, hash);
}
