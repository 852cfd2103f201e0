// The character tests' world and fixture: the model kit (with its object
// nodes and leg joints) bound as every character's model, the characters
// found by id, a floor that ground rays meet at a set height, mount rows and
// the sounds let go.
#pragma once

#include <gtest/gtest.h>

#include <map>
#include <memory>
#include <utility>
#include <vector>

#include "game/camera_effects/effect_play_work.h"
#include "game/draw/window_family.h"
#include "game/field/char_work.h"
#include "game/field/blocking_volumes.h"
#include "game/field/char_world.h"
#include "tests/game/objects/object_test_support.h"

namespace CharTest {

using Zizuz::Math::Vector3;

// Binds the kit as every character's model; finds the characters it was
// given; answers ground rays with a floor at a set height.
class TestCharWorld : public CharWorld {
public:
    explicit TestCharWorld(Zizuz::PCluster* source) : m_source(source) {}
    bool bindDaeToObject(CharWork& character, const char* modelName, std::int32_t, std::uint16_t) override {
        return m_bindWorks && character.createModel(m_source, modelName, nullptr, 0);
    }
    CharWork* findChara(std::uint16_t id, std::uint32_t) override {
        auto found = m_characters.find(id);
        return found != m_characters.end() ? found->second : nullptr;
    }
    bool rayTest(const Vector3& from, const Vector3& to, std::uint16_t mask, CharGroundHit& hit) override {
        m_lastMask = mask;
        if (m_real) {
            return CharWorld::rayTest(from, to, mask, hit);
        }
        if (from.getY() < m_floor || to.getY() > m_floor) {
            return false;
        }
        hit.m_point = Vector3(from.getX(), m_floor, from.getZ());
        hit.m_normal = Vector3(0.0f, 1.0f, 0.0f);
        hit.m_record = m_floorRecord;
        return true;
    }
    std::int32_t getMountType(std::uint16_t chrId) const override {
        auto found = m_mounts.find(chrId);
        return found != m_mounts.end() ? found->second : -1;
    }
    void releaseSound(std::uint16_t soundId, std::uint16_t chrId) override { m_released.push_back({soundId, chrId}); }
    bool allowsCharaMoves() const override { return m_movesAllowed; }
    bool isRiding() const override { return m_riding; }
    bool blocksEncounters() const override { return m_encountersBlocked; }
    bool isPlayerVehicle(const CharWork& character) const override { return &character == m_playerVehicle; }
    float getPlayerSpeed() const override { return m_playerSpeed; }
    bool checkScenarioFlag(std::uint16_t flag) const override { return flag != 0 && flag == m_scenarioFlag; }
    // Everything beyond a z is in the way (the blocker, when one is set).
    bool testContact(const CharWork& character, const Vector3& position, std::uint16_t mask,
                     CharWork** other) override {
        if (m_real) {
            return CharWorld::testContact(character, position, mask, other);
        }
        if (position.getZ() <= m_blockBeyondZ) {
            return false;
        }
        if (other != nullptr) {
            *other = m_blocker;
        }
        return true;
    }
    bool isInBlockingVolume(const Vector3& point) const override { return m_volumes.find(point) != nullptr; }
    bool touchMonster(CharWork&, CharWork&) override {
        ++m_touches;
        return m_touchRecords;
    }
    KX3Script* getCommonAniScript() override { return m_commonScript; }
    std::int32_t getCharacterVoiceState(std::uint16_t) override { return m_voice; }

    // The effect manager's side, recorded: the works stopped (and whether at
    // once), the owners' stops by file and the files let go.
    void stopEffect(EffectPlayWork& work, bool immediate) override { m_stopped.push_back({&work, immediate}); }
    void stopEffectsOfOwner(const CharWork&, const KX3EffectData* file, bool immediate) override {
        m_ownerStops.push_back({file, immediate});
    }
    void releaseEffectFile(KX3EffectData* file) override { m_releasedFiles.push_back(file); }
    // A pool of a few popups and the draw list each was added to.
    Popup* getPopupWork() override {
        for (Popup& popup : m_popups) {
            if (popup.isFree()) {
                return &popup;
            }
        }
        return nullptr;
    }
    void addPopupToDrawList(Popup& popup, std::uint32_t list) override { m_drawLists.push_back({&popup, list}); }
    void emitFootprint(CharWork&, std::int32_t variant, std::int32_t foot, std::int32_t kind, std::int32_t runFlag,
                       std::int32_t secondFlag) override {
        m_footprints.push_back({variant, foot, kind, runFlag, secondFlag});
    }

    bool isFootstepPlayer(const CharWork& character) const override { return &character == m_footstepPlayer; }
    void countPlayerStep() override { ++m_playerSteps; }
    std::int32_t getCharacterLevel(std::uint16_t chrId) const override {
        auto found = m_levels.find(chrId);
        return found != m_levels.end() ? found->second : 1;
    }
    bool partyHasEquipAbility(std::uint16_t ability) const override { return ability == m_partyAbility; }

    Zizuz::PCluster* m_source;
    const CharWork* m_footstepPlayer = nullptr;
    std::map<std::uint16_t, std::int32_t> m_levels;
    // The one ability a party member's quartz has (0: none).
    std::uint16_t m_partyAbility = 0;
    int m_playerSteps = 0;
    std::vector<std::pair<EffectPlayWork*, bool>> m_stopped;
    std::vector<std::pair<const KX3EffectData*, bool>> m_ownerStops;
    std::vector<KX3EffectData*> m_releasedFiles;
    Popup m_popups[2];
    std::vector<std::pair<Popup*, std::uint32_t>> m_drawLists;
    std::vector<std::vector<std::int32_t>> m_footprints;
    bool m_bindWorks = true;
    float m_floor = -2.0f;
    // The record the floor's hits name, or none.
    CollisionOwner* m_floorRecord = nullptr;
    std::uint16_t m_lastMask = 0;
    std::map<std::uint16_t, CharWork*> m_characters;
    std::map<std::uint16_t, std::int32_t> m_mounts;
    std::vector<std::pair<std::uint16_t, std::uint16_t>> m_released;
    // Rays and contacts on the objects' physics world instead of the set floor.
    bool m_real = false;
    bool m_movesAllowed = true;
    bool m_riding = false;
    bool m_encountersBlocked = false;
    const CharWork* m_playerVehicle = nullptr;
    float m_playerSpeed = 0.0f;
    std::uint16_t m_scenarioFlag = 0;
    float m_blockBeyondZ = 1e9f;
    CharWork* m_blocker = nullptr;
    int m_touches = 0;
    // Whether a touch records an encounter.
    bool m_touchRecords = false;
    // The field's blocking volumes.
    BlockingVolumes m_volumes;
    KX3Script* m_commonScript = nullptr;
    // The fake voice: 0 none, 1 sounding, 2 silent.
    std::int32_t m_voice = 0;
};

class CharWorkTest : public ObjectTest::ObjectFixture {
protected:
    void SetUp() override {
        ObjectFixture::SetUp();
        // The kit again, with the leg joints the foot IK reads.
        m_source.releaseContents();
        ZizuzTools::ModelKitOptions options;
        options.m_objectNodes = true;
        options.m_leg = true;
        ASSERT_TRUE(ZizuzTools::buildModelKit(m_source, m_kit, options));
        m_charWorld = std::make_unique<TestCharWorld>(&m_source);
        setCharWorld(m_charWorld.get());
    }
    void TearDown() override {
        m_characters.clear();
        setCharWorld(nullptr);
        ObjectFixture::TearDown();
    }
    // A character of the kit, registered by id; with animation slots, an
    // animation controller of that many.
    CharWork* makeCharacter(std::uint16_t id, float height = 1.8f, float radius = 0.4f, bool bare = true,
                            std::uint32_t animationSlots = 0) {
        auto character = std::make_unique<CharWork>(id);
        if (!character->create("kit", "Estelle", Vector3(0, 0, 0), Vector3(0, 0, 0), Vector3(1, 1, 1), height, radius,
                               0, animationSlots != 0, 1, animationSlots != 0 ? animationSlots : 2, bare, id)) {
            return nullptr;
        }
        CharWork* raw = character.get();
        m_charWorld->m_characters[id] = raw;
        m_characters.push_back(std::move(character));
        return raw;
    }

    std::unique_ptr<TestCharWorld> m_charWorld;
    std::vector<std::unique_ptr<CharWork>> m_characters;
};

}  // namespace CharTest
