// The object tests' start-up and the world they see: the model controller's
// modules, the model kit as each object's model, and an object world whose
// answers a test sets (camera eye, draw range, view test, time-of-day rows,
// overrides) and which keeps every sound effect asked of it.
#pragma once

#include <gtest/gtest.h>

#include <algorithm>
#include <memory>
#include <string>
#include <vector>

#include "engine/core/cluster.h"
#include "framework/core/asset_loader.h"
#include "game/objects/object_base.h"
#include "game/objects/object_world.h"
#include "tests/engine/core/recording_sink.h"
#include "tools/cluster/model_kit.h"
#include "tools/inf/inf_writer.h"

namespace ObjectTest {

struct PlayedSound {
    std::uint16_t id;
    bool positioned;
};

class TestObjectWorld : public ObjectWorld {
public:
    int playSe(std::uint16_t id, const Zizuz::Math::Vector3* position) override;
    float getFrameTime() const override { return m_frameTime; }
    std::uint32_t getGameStateFlags() const override { return m_gameState; }
    Zizuz::PPhysics::PPhysicsWorld* getPhysicsWorld() const override { return m_physicsWorld; }
    FAssetLoader* getAssetLoader() const override { return m_assetLoader; }
    bool hasFieldMap() const override { return true; }
    void getOutline(Zizuz::Math::Vector4& parameters, Zizuz::Math::Vector4& colour) const override {
        parameters = m_outlineParameters;
        colour = m_outlineColour;
    }
    bool isVrMode() const override { return m_vr; }
    bool getCameraEye(Zizuz::Math::Vector3& eye) const override;
    bool isSphereVisible(const Zizuz::Math::Vector3& centre, float radius) const override;
    float getDrawRange() const override { return m_drawRange; }
    const ObjectVisibilityRow* getVisibilityRow(std::uint32_t row) const override;
    std::uint32_t getVisibilityOverrideCount() const override { return static_cast<std::uint32_t>(m_overrides.size()); }
    const ObjectVisibilityOverride* getVisibilityOverride(std::uint32_t n) const override;
    std::uint32_t loadAsset(const char* name, std::int16_t dlcSelector) override;
    std::uint32_t unloadAsset(const char* name, std::uint32_t hash) override;
    void removeSimpleParticles(const ObjectBase* owner) override { m_particleRemovals.push_back(owner); }
    void stopEffectsOfOwner(const void* owner) override { m_stoppedOwners.push_back(owner); }
    void stopEffect(void* playWork) override { m_stoppedEffects.push_back(playWork); }
    bool checkFlag(std::uint32_t flag) const override {
        return std::find(m_flags.begin(), m_flags.end(), flag) != m_flags.end();
    }
    Zizuz::Math::Vector3 getSwayVector() const override { return m_sway; }
    float getShadowHeightLimit() const override { return m_shadowHeightLimit; }

    void addRow(const char* name, std::initializer_list<std::uint8_t> columns);
    void addOverride(const char* pattern, std::int32_t kind);

    std::vector<PlayedSound> m_sounds;
    Zizuz::Math::Vector4 m_outlineParameters = Zizuz::Math::Vector4(0.2f, 0.4f, 0.6f, 0.8f);
    Zizuz::Math::Vector4 m_outlineColour = Zizuz::Math::Vector4(0.0f, 0.0f, 1.0f, 1.0f);
    Zizuz::PPhysics::PPhysicsWorld* m_physicsWorld = nullptr;
    FAssetLoader* m_assetLoader = nullptr;
    float m_frameTime = 1.0f / 30.0f;
    std::uint32_t m_gameState = 0;
    bool m_vr = false;
    bool m_haveEye = true;
    Zizuz::Math::Vector3 m_eye = Zizuz::Math::Vector3(0.0f, 0.0f, 0.0f);
    float m_drawRange = 100.0f;
    // The view test: spheres whose centre has x below this are in view.
    float m_viewLimitX = 1e9f;
    std::vector<ObjectVisibilityRow> m_rows;
    std::vector<ObjectVisibilityOverride> m_overrides;
    std::vector<std::uint32_t> m_loadedHashes;
    std::vector<std::uint32_t> m_unloadedHashes;
    std::vector<const ObjectBase*> m_particleRemovals;
    std::vector<const void*> m_stoppedOwners;
    std::vector<void*> m_stoppedEffects;
    // Scenario flags that are set.
    std::vector<std::uint32_t> m_flags;
    Zizuz::Math::Vector3 m_sway = Zizuz::Math::Vector3(0.0f, 0.0f, 0.0f);
    float m_shadowHeightLimit = 0.0f;
    // Packages that load; others give 0.
    std::vector<std::string> m_knownPackages;
};

class ObjectFixture : public ::testing::Test {
protected:
    void SetUp() override;
    void TearDown() override;
    // An object of the class with the kit as its model, or null.
    template <class T = ObjectBase>
    T* makeObject(std::uint32_t slots = 2, std::uint32_t flags = 0) {
        auto object = std::make_unique<T>();
        object->m_slotCount = slots;
        if (!object->createModel(&m_source, "kit", nullptr, flags)) {
            return nullptr;
        }
        T* raw = object.get();
        m_objects.push_back(std::move(object));
        return raw;
    }
    // An object without a model.
    ObjectBase* makeBareObject();

    Zizuz::PCluster m_source;
    ZizuzTools::ModelKit m_kit;
    TestObjectWorld m_world;
    ZizuzTest::RecordingSink m_log;
    std::vector<std::unique_ptr<ObjectBase>> m_objects;
};

// A folder of the test process's own (tests run side by side), removed at
// the end, with the settings files written into it and a model asset whose
// first entry sits there, so that its settings file is the folder's "kit.inf".
class SettingsFolder {
public:
    SettingsFolder();
    ~SettingsFolder();
    SettingsFolder(const SettingsFolder&) = delete;
    SettingsFolder& operator=(const SettingsFolder&) = delete;
    std::string write(const InfTool::Document& document, const InfTool::Damage& damage = {},
                      const char* name = "kit.inf");
    FAsset* asset() { return &m_asset; }
    const std::string& name() const { return m_folder; }

private:
    std::string m_folder;
    FAsset m_asset;
    FClusterContainer* m_entry = nullptr;
};

// The same on a real Bullet world that every model's bodies join.
class PhysicsObjectFixture : public ObjectFixture {
protected:
    void SetUp() override;
    void TearDown() override;
};

}  // namespace ObjectTest
