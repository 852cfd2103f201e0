// Spawn events, homing, trails, lightning and light slots on the null
// device.
#include <cmath>
#include <vector>

#include "game/objects/object_base.h"
#include "tests/game/camera_effects/effect_play_support.h"

namespace {

using namespace EffectPlayTest;

// This world says yes for any object, so a plain ObjectBase passes as a field character when a
// test uses one as a target.
class TargetWorld : public RecordingWorld {
public:
    bool isFieldCharacter(const ObjectBase*) const override { return true; }
};

// The emitter is node 0 with a life of 1 s. The spark is node 1 and endless, so a spawned spark
// stays in the list to be counted. Spawn records name the spark by that index.
class EffectSpawnTest : public Fixture {
protected:
    void SetUp() override {
        Fixture::SetUp();
        m_manager->setWorld(&m_targets);
        m_emitter = &addNode(m_effect, "emitter", 0, 1.0f);
        m_spark = &addNode(m_effect, "spark", 0, 0.0f);
    }
    std::uint32_t sparks(const EffectPlayWork& work) const {
        std::uint32_t n = 0;
        for (const EffectNodeWork* node = work.nodes; node != nullptr; node = node->next) {
            n += node->node == m_spark ? 1u : 0u;
        }
        return n;
    }

    TargetWorld m_targets;
    EffectNode* m_emitter = nullptr;
    EffectNode* m_spark = nullptr;
};

TEST_F(EffectSpawnTest, TimedAndEndOfLifeRecords) {
    // A Spawn lists its kind (0 a node, 1 a sub-effect), index, number of fires (255 for no
    // limit), nodes per fire, trigger, a sixth value set in the target test, then start and
    // interval in seconds. The first fire comes at the start time: with an interval of 0.25 s, 20
    // updates reach 0.67 s and see fires at 0, 0.25 and 0.5, so 3. Trigger 2 waits for the end of
    // the emitter's 30 updates, hence 0 after 29 and 1 after 31.
    const struct {
        const char* name;
        Spawn spawn;
        std::uint32_t frames;
        std::uint32_t expected;
    } cases[] = {
        {"unlimited without interval", {0, 1, 255, 1, 0, 0, 0.0f, 0.0f}, 20, 0},
        {"no fires", {0, 1, 0, 1, 0, 0, 0.0f, 0.1f}, 20, 0},
        {"three timed", {0, 1, 3, 1, 0, 0, 0.0f, 0.1f}, 25, 3},
        {"two per fire", {0, 1, 2, 2, 0, 0, 0.0f, 0.1f}, 25, 4},
        {"late start", {0, 1, 5, 1, 0, 0, 0.5f, 0.1f}, 10, 0},
        {"unlimited", {0, 1, 255, 1, 0, 0, 0.0f, 0.25f}, 20, 3},
        {"end of life", {0, 1, 1, 1, 2, 0, 0.0f, 0.0f}, 29, 0},
        {"end of life reached", {0, 1, 1, 1, 2, 0, 0.0f, 0.0f}, 31, 1},
        {"disabled record", {0, -1, 3, 1, 0, 0, 0.0f, 0.1f}, 25, 0},
    };
    for (const auto& c : cases) {
        // The cases share one emitter, so the record of the case before is removed; otherwise both
        // would fire.
        m_emitter->keys[EffectNode::kSpawnKeys].reset();
        addKeys(*m_emitter, EffectNode::kSpawnKeys, {makeSpawn(c.spawn)});
        EffectPlayWork* work = play();
        ASSERT_NE(work, nullptr);
        frames(c.frames);
        EXPECT_EQ(sparks(*work), c.expected) << c.name;
        work->stop(true);
        m_manager->update(0.0f);
    }
}

TEST_F(EffectSpawnTest, KillLandingAndSignals) {
    m_emitter->life = 0.0f;
    // Triggers 3, 4 and 5 wait for a kill, signal 1 and signal 2. The record for signal 1 allows
    // two fires, yet one signal gives one spark, because the flag is cleared when it fires.
    addKeys(*m_emitter, EffectNode::kSpawnKeys,
            {makeSpawn({0, 1, 1, 1, 3, 0, 0.0f, 0.0f}), makeSpawn({0, 1, 2, 1, 4, 0, 0.0f, 0.0f}),
             makeSpawn({0, 1, 1, 1, 5, 0, 0.0f, 0.0f})});
    EffectPlayWork* work = play();
    frames(3);
    EXPECT_EQ(sparks(*work), 0u);
    EffectNodeWork* emitter = work->nodes;
    emitter->instanceFlags |= 0x1;
    frames(1);
    EXPECT_EQ(sparks(*work), 1u) << "signal 1";
    EXPECT_EQ(emitter->instanceFlags & 0x1u, 0u) << "cleared when it fired";
    emitter->instanceFlags |= 0x2;
    frames(1);
    EXPECT_EQ(sparks(*work), 2u) << "signal 2";
    emitter->kill(true);
    frames(1);
    EXPECT_EQ(sparks(*work), 3u) << "a kill fires trigger 3 once more";
    frames(3);
    EXPECT_EQ(sparks(*work), 3u);

    // Trigger 1 fires on the landing of a falling emitter.
    KX3EffectData effect;
    // A separate effect, so index 1 now means the dust node. The faller starts at height 0.5 above
    // a ground height of 0, the last argument of the play: after 5 updates it is still in the air,
    // after 15 it must have landed.
    EffectNode& faller = addNode(effect, "faller", 0, 0.0f);
    addNode(effect, "dust", 0, 0.0f);
    setParam(faller, 4, 5.0f);
    faller.instanceFlags = 0x800;
    addKeys(faller, EffectNode::kSpawnKeys, {makeSpawn({0, 1, 1, 1, 1, 0, 0.0f, 0.0f})});
    const Vector3 at(0.0f, 0.5f, 0.0f);
    EffectPlayWork* fall = m_manager->playEffect(nullptr, nullptr, &at, nullptr, nullptr, &effect, 0, nullptr,
                                                 nullptr, nullptr, 0, 0, 0.0f);
    frames(5);
    EXPECT_EQ(liveNodes(*fall), 1u) << "still falling";
    frames(10);
    bool dust = false;
    for (const EffectNodeWork* node = fall->nodes; node != nullptr; node = node->next) {
        dust = dust || node->node == effect.nodes[1];
    }
    EXPECT_TRUE(dust) << "landed and stuck";
    m_manager->stopAllEffects(true);
}

TEST_F(EffectSpawnTest, OncePerTargetThenStops) {
    ObjectBase targets[3];
    ObjectBase* list[3] = {&targets[0], &targets[1], &targets[2]};
    for (int n = 0; n < 3; ++n) {
        targets[n].setPosition(Vector3(static_cast<float>(n + 1), 0.0f, 0.0f));
    }
    m_emitter->life = 0.0f;
    // Starting a little later, once the targets are there.
    addKeys(*m_emitter, EffectNode::kSpawnKeys, {makeSpawn({0, 1, 254, 1, 0, 1, 0.05f, 0.0f})});
    EffectPlayWork* work = play();
    work->targets = list;
    work->targetCount = 3 | 0x80000000u;
    frames(10);
    ASSERT_EQ(sparks(*work), 3u);
    std::vector<float> xs;
    for (const EffectNodeWork* node = work->nodes; node != nullptr; node = node->next) {
        if (node->node == m_spark) {
            EXPECT_NE(node->subject, nullptr);
            xs.push_back(node->spawnPosition.getX());
        }
    }
    EXPECT_EQ(xs, (std::vector<float>{1.0f, 2.0f, 3.0f})) << "one at each target";
    // A fire count of 254 asks for one fire at each target in the list. Once the list has ended
    // the record's count reads 255, and no further sparks follow.
    EXPECT_EQ(work->nodes->spawns[0].count, 255) << "the target list ended";
    // The array lives on this test's stack and the work has not been stopped, so the pointer is
    // taken back before the array goes.
    work->targets = nullptr;
    work->targetCount = 0;
}

TEST_F(EffectSpawnTest, TheSeventeenthRecordIsLogged) {
    for (int n = 0; n < 17; ++n) {
        addKeys(*m_emitter, EffectNode::kSpawnKeys, {makeSpawn({0, 1, 1, 1, 0, 0, 0.0f, 0.0f})});
    }
    m_sink.clear();
    // No frame runs before the sparks are counted: records with a start of 0 fire within the play
    // itself. A node has room for 16 records, so the 17th is logged and dropped while the others
    // still work.
    EffectPlayWork* work = play();
    EXPECT_TRUE(m_sink.contains(1, "エフェクトスレッドワークが足りません: play_test"));
    EXPECT_EQ(sparks(*work), 16u);
}

TEST_F(EffectSpawnTest, SubEffectsBeyondTheTableSpawnNothing) {
    KX3EffectData child;
    std::strcpy(child.name, "child");
    addNode(child, "c", 0, 0.0f);
    ASSERT_EQ(m_effect.subEffects.pushBack(EffectSubFileRef{{}, &child}), Zizuz::ZE_RESULT_NO_ERROR);
    m_emitter->life = 0.0f;
    // Kind 1 looks its index up in subEffects, which has one entry here, so index 0 plays the
    // child and index 5 is ignored.
    addKeys(*m_emitter, EffectNode::kSpawnKeys,
            {makeSpawn({1, 0, 1, 1, 0, 0, 0.0f, 0.0f}), makeSpawn({1, 5, 1, 1, 0, 0, 0.0f, 0.0f})});
    EffectPlayWork* work = play();
    frames(2);
    ASSERT_NE(work->children[0], nullptr);
    EXPECT_EQ(work->children[0]->effect, &child);
    EXPECT_EQ(work->children[1], nullptr) << "index 5 is past the table";
    work->stop(true);
    EXPECT_EQ(work->children[0], nullptr) << "the child cleared its slot when it stopped";
    // The child is local to this test while m_effect belongs to the fixture, so the table must not
    // keep its address.
    m_effect.subEffects.reset();
}

TEST_F(EffectSpawnTest, HomingModeOneAimsOnce) {
    ObjectBase target;
    target.setPosition(Vector3(10.0f, 0.0f, 0.0f));
    m_targets.homingTarget = &target;
    EffectNode& missile = addNode(m_effect, "missile", 0, 0.0f);
    missile.instanceFlags = 0x8;
    missile.motionBlock = new EffectRawBlock<96>();
    // The motion block is raw bytes: the speed is a float at offset 8, and the mode is also a
    // float, not an integer, at offset 44. At 3 units a second, 10 updates cover about 1 unit, so
    // the check for more than 0.5 leaves room.
    const float speed = 3.0f, mode = 1.0f;
    std::memcpy(missile.motionBlock->bytes + 8, &speed, 4);
    std::memcpy(missile.motionBlock->bytes + 44, &mode, 4);
    ObjectBase actor;
    EffectPlayWork* work = m_manager->playEffect(nullptr, &actor, nullptr, nullptr, nullptr, &m_effect, 2, nullptr,
                                                 nullptr, nullptr, 0, 0, 0.0f);
    ASSERT_NE(work->nodes, nullptr);
    frames(10);
    const EffectNodeWork& node = *work->nodes;
    EXPECT_NEAR(node.direction.getX(), 1.0f, 1e-5f);
    EXPECT_GT(node.worldPosition.getX(), 0.5f);
    EXPECT_NEAR(node.worldPosition.getZ(), 0.0f, 1e-4f);
    target.setPosition(Vector3(0.0f, 0.0f, 10.0f));
    frames(10);
    EXPECT_NEAR(node.direction.getX(), 1.0f, 1e-5f) << "it flies straight on";
    m_targets.homingTarget = nullptr;
}

TEST(EffectTrailWork, SamplingDetailAndEnd) {
    auto trail = std::make_unique<EffectTrailWork>();
    trail->reset();
    const float uv[4] = {0.0f, 0.0f, 1.0f, 1.0f};
    for (int n = 0; n < 200; ++n) {
        const Vector3 a(static_cast<float>(n) * 0.01f, 0.0f, 0.0f), b(static_cast<float>(n) * 0.01f, 1.0f, 0.0f);
        trail->addSample(1.0f / 30.0f, a, b, Vector4(1, 1, 1, 1), uv, 5.0f, 1.0f);
    }
    EXPECT_EQ(trail->count, 129);
    EXPECT_NEAR(trail->edges[0][0].position.getX(), 1.99f, 1e-4f) << "newest first";
    // Levels 1 to 3 keep every 2nd, 4th and 8th point. The 129 points have 128 gaps, which halve
    // evenly to leave 65, 33 and 17 points. The vertices across the trail drop as well, from 5 to
    // 3 to 2, so level 1 has 65 * 3 = 195.
    const struct {
        float distance;
        std::uint32_t level, vertices;
    } levels[] = {{3.9f, 0, 129 * 5}, {4.1f, 1, 65 * 3}, {6.1f, 2, 33 * 2}, {8.1f, 3, 17 * 2}};
    for (const auto& l : levels) {
        trail->rebuild(0.0f, trail->edges[0][0].position, trail->edges[1][0].position,
                       Vector3(trail->edges[0][0].position.getX(), 0.0f, l.distance));
        EXPECT_EQ(trail->level, l.level) << l.distance;
        EXPECT_EQ(trail->vertexCount, l.vertices) << l.distance;
    }
    EXPECT_EQ(trail->finished, 0);
    trail->emitting = 0;
    // The 5 s and 1 s given to addSample add up to 180 updates. The limit of 200 covers them and
    // still ends the loop if finished is never set.
    for (int n = 0; n < 200 && trail->finished == 0; ++n) {
        trail->rebuild(1.0f / 30.0f, Vector3::zero(), Vector3::zero(), Vector3::zero());
    }
    EXPECT_EQ(trail->finished, 1) << "no point lives after hold and fade";
}

TEST(EffectTrailWork, SmoothedTrailsResampleByArcLength) {
    auto trail = std::make_unique<EffectTrailWork>();
    trail->reset();
    trail->smoothing = 1;
    const float uv[4] = {0.0f, 0.0f, 1.0f, 1.0f};
    for (float x : {0.0f, 1.0f, 3.0f}) {
        // A zero timer lets addSample take the point at once although no time passes.
        trail->sampleTimer = 0.0f;
        trail->addSample(0.0f, Vector3(x, 0, 0), Vector3(x, 1, 0), Vector4(1, 1, 1, 1), uv, 5.0f, 1.0f);
    }
    trail->rebuild(0.0f, Vector3(3, 0, 0), Vector3(3, 1, 0), Vector3(0, 0, 1));
    ASSERT_EQ(trail->level, 0u);
    // Along the straight edge the 129 samples are evenly spaced over its 3 units.
    for (std::uint32_t k : {0u, 32u, 64u, 128u}) {
        // The points were added at 0, 1 and 3. Measured by length, sample 64 of 128 lies at 3 -
        // 1.5 = 1.5; measured by point number it would lie at 1. Level 0 has 5 vertices per
        // sample, the first on one edge and the fifth on the other.
        const float x = trail->vertices[k * 5].position[0];
        EXPECT_NEAR(x, 3.0f - 3.0f * static_cast<float>(k) / 128.0f, 1e-4f) << k;
        EXPECT_NEAR(trail->vertices[k * 5].position[1], 0.0f, 1e-5f);
        EXPECT_NEAR(trail->vertices[k * 5 + 4].position[1], 1.0f, 1e-5f);
    }
}

TEST(EffectLightningWork, PointsByLength) {
    // The count is capped at 20 even for a length of 1e9, and a bolt without length gets 0 points
    // and is not ready.
    const struct {
        float length;
        std::uint32_t points;
        bool ready;
    } cases[] = {{30.0f, 20, true}, {0.6f, 2, true}, {3.2f, 6, true}, {0.0f, 0, false}, {1.0e9f, 20, true}};
    const float uv[4] = {0.0f, 0.0f, 1.0f, 1.0f};
    for (const auto& c : cases) {
        EffectLightningWork bolt;
        const Matrix4 start = Matrix4::identity();
        const Matrix4 end = Matrix4::translation(Vector3(c.length, 0.0f, 0.0f));
        bolt.rebuild(1.0f / 30.0f, start, end, uv, 0.2f, 0.1f, 0.05f, 1.0f, -2.0f, false, Vector3(0, 0, 5));
        EXPECT_EQ(bolt.pointCount, c.points) << c.length;
        EXPECT_EQ(bolt.ready != 0, c.ready) << c.length;
        if (c.points == 20) {
            // There are two vertices per point, so the last of 20 points starts at 19 * 2 = 38.
            EXPECT_FLOAT_EQ(bolt.vertices[38].colour[3], 1.0f) << "the end alpha at the last point";
            EXPECT_FLOAT_EQ(bolt.vertices[0].colour[3], 0.0f) << "a negative start alpha rises from 0";
        }
    }
}

TEST_F(EffectSpawnTest, LightSlots) {
    EffectNode& lamp = addNode(m_effect, "lamp", 0, 0.0f);
    addKeys(lamp, EffectNodeWork::kTrackLight, {makeKey(0.0f, Vector4(1.0f, 0.5f, 0.25f, 4.0f))});
    addKeys(lamp, EffectNodeWork::kTrackColour, {makeKey(0.0f, Vector4(1, 1, 1, 1))});
    EffectPlayWork* work = play(0, nullptr, nullptr, 2);
    work->fadeOut(1.0f);
    frames(15);
    std::int32_t slot = -1;
    for (std::uint32_t n = 0; n < KX3EffectMgr::kLightSlotCount; ++n) {
        if (m_manager->getLightSlot(n).node == work->nodes) {
            slot = static_cast<std::int32_t>(n);
        }
    }
    ASSERT_GE(slot, 0);
    Vector4 colour;
    Vector3 position;
    ASSERT_TRUE(m_manager->getLight(static_cast<std::uint32_t>(slot), colour, position));
    // About half of the 1 s fade has run. The light's colour is scaled by the work's alpha, while
    // its fourth value, 4, passes through unchanged.
    const float alpha = work->finalColour.getW();
    EXPECT_GT(alpha, 0.0f);
    EXPECT_LT(alpha, 1.0f);
    EXPECT_NEAR(colour.getX(), alpha, 1e-5f);
    EXPECT_NEAR(colour.getZ(), 0.25f * alpha, 1e-5f);
    EXPECT_EQ(colour.getW(), 4.0f);
    // The slot stays taken while the light is off: getLight still succeeds and returns black,
    // whereas after the stop below it fails.
    work->setActive(false);
    ASSERT_TRUE(m_manager->getLight(static_cast<std::uint32_t>(slot), colour, position));
    EXPECT_EQ(colour.getX(), 0.0f) << "black while inactive";
    // Undone first, so that the black checked next can come from the exclusion alone.
    work->setActive(true);
    m_manager->hideEffectsExceptCharacter(true, nullptr);
    ASSERT_TRUE(m_manager->getLight(static_cast<std::uint32_t>(slot), colour, position));
    EXPECT_EQ(colour.getY(), 0.0f) << "black while excluded";
    work->stop(true);
    EXPECT_FALSE(m_manager->getLight(static_cast<std::uint32_t>(slot), colour, position)) << "freed with the node";
}

}  // namespace
