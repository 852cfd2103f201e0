// What the field objects ask of the current field map, on top of the
// application's answers: the camera's eye and view test, the draw range, the
// shadow height limit, the sway vector, the time-of-day rows and the active
// colour set's node flags as visibility overrides, and the map's package
// loads. The field map installs it while its scene runs.
#pragma once

#include "game/app/app_object_world.h"

class FieldMap;

class FieldObjectWorld : public AppObjectWorld {
public:
    FieldObjectWorld(KX3App& app, FieldMap& field);

    bool hasFieldMap() const override { return true; }
    bool isVrMode() const override;
    bool getCameraEye(Zizuz::Math::Vector3& eye) const override;
    bool worldToScreen(const Zizuz::Math::Vector3& point, float out[2]) const override;
    bool isSphereVisible(const Zizuz::Math::Vector3& centre, float radius) const override;
    float getDrawRange() const override;
    float getShadowHeightLimit() const override;
    Zizuz::Math::Vector3 getSwayVector() const override;
    const ObjectVisibilityRow* getVisibilityRow(std::uint32_t row) const override;
    std::uint32_t getVisibilityOverrideCount() const override;
    // Valid until the next call.
    const ObjectVisibilityOverride* getVisibilityOverride(std::uint32_t n) const override;
    std::uint32_t loadAsset(const char* name, std::int16_t dlcSelector) override;
    std::uint32_t unloadAsset(const char* name, std::uint32_t hash) override;
    SimpleParticleManager* getSimpleParticleManager(std::uint32_t which) const override;

private:
    static constexpr std::uint32_t kSuffixRows = 16;

    FieldMap& m_field;
    ObjectVisibilityRow m_rows[kSuffixRows];
    mutable ObjectVisibilityOverride m_override;
};
