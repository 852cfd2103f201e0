// Effects built in memory for the play tests: keys, spawn records and
// nodes, a manager created on the null device with an effect camera, and a
// world that records what effects ask of it.
#pragma once

#include <gtest/gtest.h>

#include <cstring>
#include <memory>
#include <string>
#include <vector>

#include "engine/rendering/camera.h"
#include "game/camera_effects/effect_data.h"
#include "game/camera_effects/kx3_effect_mgr.h"
#include "game/draw/sprite_renderer.h"
#include "tests/engine/core/recording_sink.h"
#include "tests/game/app/system_data.h"

namespace EffectPlayTest {

using Zizuz::Math::Matrix4;
using Zizuz::Math::Vector3;
using Zizuz::Math::Vector4;

// Copies the bytes because a key is a raw byte array, where writing through a float pointer would
// break aliasing and alignment rules. The offset is not checked.
inline void putFloat(EffectKey& key, std::uint32_t offset, float value) {
    std::memcpy(key.bytes + offset, &value, sizeof value);
}

// Lays out a track key: four value floats from byte 0, four bound floats from 16, time at 32,
// flags at 36 and curve at 40. The key starts zeroed, so the bytes in between stay 0.
inline EffectKey makeKey(float time, const Vector4& value, std::uint16_t flags = 0, std::uint8_t curve = 0,
                         const Vector4& bound = Vector4::zero()) {
    EffectKey key = {};
    for (std::uint32_t c = 0; c < 4; ++c) {
        putFloat(key, c * 4, value[static_cast<int>(c)]);
        putFloat(key, 16 + c * 4, bound[static_cast<int>(c)]);
    }
    putFloat(key, 32, time);
    // The low byte goes first: flags of 0x0102 are stored as 0x02, 0x01.
    key.bytes[36] = static_cast<std::uint8_t>(flags & 0xFF);
    key.bytes[37] = static_cast<std::uint8_t>(flags >> 8);
    key.bytes[40] = curve;
    return key;
}

// Readable form of a spawn record, which makeSpawn packs. A test names just the fields that differ
// from a single fire of one at time 0.
struct Spawn {
    std::uint8_t what = 0;
    std::int8_t index = 1;
    std::uint8_t fires = 1;
    std::uint8_t perFire = 1;
    std::uint8_t trigger = 0;
    std::uint8_t placement = 0;
    float start = 0.0f;
    float interval = 0.0f;
    float random = 0.0f;
};

// Shares the EffectKey type with makeKey but not its layout: bytes 0 to 5 are separate small
// fields, and byte 36 holds the interval instead of flags.
inline EffectKey makeSpawn(const Spawn& spawn) {
    EffectKey key = {};
    key.bytes[0] = spawn.what;
    // The cast keeps the bits of a negative index, so -1 is stored as 255.
    key.bytes[1] = static_cast<std::uint8_t>(spawn.index);
    key.bytes[2] = spawn.fires;
    key.bytes[3] = spawn.perFire;
    key.bytes[4] = spawn.trigger;
    key.bytes[5] = spawn.placement;
    putFloat(key, 32, spawn.start);
    putFloat(key, 36, spawn.interval);
    putFloat(key, 40, spawn.random);
    return key;
}

// Stores the float's bit pattern in the element, without converting the number.
inline void setParam(EffectNode& node, std::uint32_t n, float value) {
    std::memcpy(&node.paramBlockA[n], &value, sizeof value);
}

// Keys are appended in the order given. A failed push returns from this helper only, and the
// calling test carries on.
inline void addKeys(EffectNode& node, std::uint32_t track, std::initializer_list<EffectKey> keys) {
    for (const EffectKey& key : keys) {
        ASSERT_EQ(node.keys[track].pushBack(key), Zizuz::ZE_RESULT_NO_ERROR);
    }
}

inline EffectNode& addNode(KX3EffectData& effect, const char* name, std::uint8_t nodeType = 0, float life = 1.0f,
                           std::uint32_t nodeFlags = 1) {
    // The effect's list holds pointers, so a returned reference stays good when more nodes are
    // added.
    auto* node = new EffectNode();
    std::strncpy(node->name, name, sizeof node->name);
    node->nodeType = nodeType;
    node->life = life;
    node->nodeFlags = nodeFlags;
    // Read before the push, so the id equals the node's index: 0 for the first, 1 for the second.
    node->id = effect.nodes.count();
    EXPECT_EQ(effect.nodes.pushBack(node), Zizuz::ZE_RESULT_NO_ERROR);
    return *node;
}

// Records vibration, sounds and answers ground queries with a flat floor.
class RecordingWorld : public EffectWorld {
public:
    bool hasFieldMap() const override { return floor; }
    bool getGroundHeight(const Vector3& from, float to, float& height, Vector3& normal) const override {
        // The query hits when the floor lies between the two heights, ends included. With the
        // floor at 0, from 2 down to -1 hits and from -1 misses. A miss leaves both outputs
        // untouched.
        if (!floor || from.getY() < floorHeight || to > floorHeight) {
            return false;
        }
        height = floorHeight;
        normal = Vector3(0.0f, 1.0f, 0.0f);
        return true;
    }
    void vibrate(float left, float right, float seconds) override { vibrations.push_back({left, right, seconds}); }
    // Ids go into the same list as names, as text, so the order of mixed sounds is kept: id 12
    // becomes "12".
    void playSe(std::uint16_t id, const Vector3*) override { sounds.push_back(std::to_string(id)); }
    void playNamedSe(const char* name, float, const Vector3*) override { sounds.push_back(name); }
    EffectFog getFog() const override { return fog; }
    KX3CameraMngr* getCameraMngr() const override { return camera; }
    ObjectBase* getHomingTarget() const override { return homingTarget; }

    // Off by default, so effects find no ground until a test sets it.
    bool floor = false;
    float floorHeight = 0.0f;
    EffectFog fog;
    KX3CameraMngr* camera = nullptr;
    ObjectBase* homingTarget = nullptr;
    std::vector<std::vector<float>> vibrations;
    std::vector<std::string> sounds;
};

class Fixture : public ::testing::Test {
protected:
    void SetUp() override {
        GameAppTest::startSystemDataReading();
        // Allocated before the manager is created, and released in TearDown after the manager is
        // gone.
        ASSERT_TRUE(allocateSpriteTemporaryBuffers());
        m_manager = std::make_unique<KX3EffectMgr>();
        ASSERT_EQ(m_manager->create(nullptr), Zizuz::ZE_RESULT_NO_ERROR);
        m_manager->setEffectCamera(&m_camera, true);
        m_manager->setWorld(&m_world);
        std::strcpy(m_effect.name, "play_test");
    }
    void TearDown() override {
        m_manager->stopAllEffects(true);
        m_manager->setEffectCamera(nullptr, false);
        m_manager->destroy();
        m_manager.reset();
        terminateSpriteRenderer();
    }
    // Plays m_effect, by default its first node, so a test must add nodes before calling this.
    EffectPlayWork* play(std::uint32_t flags = 0, EffectPlayWork** handle = nullptr, const Vector3* at = nullptr,
                         std::int32_t nodeIndex = 0) {
        return m_manager->playEffect(handle, nullptr, at, nullptr, nullptr, &m_effect, nodeIndex, nullptr, nullptr,
                                     nullptr, flags, 0, 0.0f);
    }
    std::uint32_t liveNodes(const EffectPlayWork& work) const {
        std::uint32_t n = 0;
        // Counts by walking the linked list, giving 0 when the play has no nodes left.
        for (const EffectNodeWork* node = work.nodes; node != nullptr; node = node->next) {
            ++n;
        }
        return n;
    }
    // Updates of 1/30 s.
    void frames(std::uint32_t count) {
        for (std::uint32_t n = 0; n < count; ++n) {
            // frames(30) advances one second, the default life that addNode gives.
            m_manager->update(1.0f / 30.0f);
        }
    }

    ZizuzTest::RecordingSink m_sink;
    Zizuz::PCamera m_camera;
    RecordingWorld m_world;
    KX3EffectData m_effect;
    // Declared last, so it is destroyed before the camera, world and effect it points to.
    std::unique_ptr<KX3EffectMgr> m_manager;
};

}  // namespace EffectPlayTest
