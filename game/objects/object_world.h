// What the field objects ask of the world around them: the application (its
// sound effects, frame time, state flags, outline values, scenario flags and
// the worlds that hold object clusters and bodies), the current field map
// (draw range, camera, time-of-day rows, visibility overrides, packages,
// particles) and the effect manager. The objects sit below all of these, so
// the application and the field install an implementation at start-up; until
// then the neutral one below answers (no field, no sound, nothing visible to
// hide, every sphere in view).
#pragma once

#include <cstdint>

#include "engine/core/vector_math.h"

class FAssetLoader;
class ObjectBase;
class SimpleParticleManager;

namespace Zizuz {
class PCluster;
class PWorld;
namespace PPhysics {
class PPhysicsWorld;
}
namespace PRendering {
class PRendererBase;
}
}  // namespace Zizuz

// One row of the field map's time-of-day visibility table: a name pattern
// and one byte per state column (0 hides the pattern in that column).
struct ObjectVisibilityRow {
    static constexpr std::uint32_t kColumnCount = 14;
    char m_name[32] = {};
    std::uint8_t m_columns[kColumnCount] = {};
};

// An entry of the field map's visibility override list.
struct ObjectVisibilityOverride {
    static constexpr std::int32_t kHide = 0;
    static constexpr std::int32_t kShow = 1;
    char m_pattern[32] = {};
    std::int32_t m_kind = kHide;
};

class ObjectWorld {
public:
    static constexpr std::uint32_t kVisibilityRowCount = 100;

    virtual ~ObjectWorld() = default;

    // ---- The application ----
    // A sound effect by id, following the point when one is given; 9 for
    // ids 0, 0xFFFF and unknown ones.
    virtual int playSe(std::uint16_t id, const Zizuz::Math::Vector3* position);
    virtual float getFrameTime() const { return 1.0f / 30.0f; }
    virtual std::uint32_t getGameStateFlags() const { return 0; }
    virtual bool checkFlag(std::uint32_t flag) const;
    // The global outline parameters and colour.
    virtual void getOutline(Zizuz::Math::Vector4& parameters, Zizuz::Math::Vector4& colour) const;
    // The world object clusters are linked into while on stage, or null.
    virtual Zizuz::PWorld* getClusterWorld() const { return nullptr; }
    virtual Zizuz::PPhysics::PPhysicsWorld* getPhysicsWorld() const { return nullptr; }
    virtual FAssetLoader* getAssetLoader() const { return nullptr; }
    // The renderer objects draw on at once (UI models), or null.
    virtual Zizuz::PRendering::PRendererBase* getRenderer() const { return nullptr; }

    // ---- The current field map (neutral answers without one) ----
    virtual bool hasFieldMap() const { return false; }
    virtual bool isVrMode() const { return false; }
    // False without a camera.
    virtual bool getCameraEye(Zizuz::Math::Vector3& eye) const;
    // The point on the 1920 x 1080 virtual screen; false without a camera
    // or when the point lies behind it.
    virtual bool worldToScreen(const Zizuz::Math::Vector3& point, float out[2]) const;
    virtual bool isSphereVisible(const Zizuz::Math::Vector3& centre, float radius) const;
    virtual float getDrawRange() const { return 0.0f; }
    // The sum of the two heights that limit map-object shadows.
    virtual float getShadowHeightLimit() const { return 0.0f; }
    virtual Zizuz::Math::Vector3 getSwayVector() const { return Zizuz::Math::Vector3(0.0f, 0.0f, 0.0f); }
    // Rows 0-99; null past the table (an empty name ends it too).
    virtual const ObjectVisibilityRow* getVisibilityRow(std::uint32_t row) const;
    virtual std::uint32_t getVisibilityOverrideCount() const { return 0; }
    virtual const ObjectVisibilityOverride* getVisibilityOverride(std::uint32_t n) const;
    // The package's hash, 0 when it was not loaded.
    virtual std::uint32_t loadAsset(const char* name, std::int16_t dlcSelector);
    virtual std::uint32_t unloadAsset(const char* name, std::uint32_t hash);
    // The field's simple-particle managers: 0 world, 1 screen; null without them.
    virtual SimpleParticleManager* getSimpleParticleManager(std::uint32_t which) const;
    // Removes the owner's emitters from both managers.
    virtual void removeSimpleParticles(const ObjectBase* owner);

    // ---- The effect manager ----
    virtual void stopEffectsOfOwner(const void* owner);
    virtual void stopEffect(void* playWork);
};

// The installed world, or the neutral one; never null.
ObjectWorld& getObjectWorld();
// Null puts the neutral one back; the world installed before (null for the
// neutral one), for putting it back later.
ObjectWorld* setObjectWorld(ObjectWorld* world);
