// Node instances on the null device: the key table, the refusals, life and
// loops, sounds and vibration, the jump and bounce, fog, culling, texture
// scroll, the placement helpers (pivot, layout, camera offset), the ground
// snap on a Bullet box, camera shakes and VR.
#include <btBulletCollisionCommon.h>

#include <cmath>
#include <vector>

#include "engine/rendering/renderer/renderer_base.h"
#include "framework/app/primitive_renderer.h"
#include "game/camera_effects/effect_world.h"
#include "game/camera_effects/kx3_camera_mngr.h"
#include "tests/game/camera_effects/effect_play_support.h"

namespace {

using namespace EffectPlayTest;

class EffectNodeTest : public Fixture {};

struct Sample {
    float dt;
    float x;
};

// Runs evaluateTrack over small key lists, then checks keyValue alone for the uniform and random
// flags.
TEST_F(EffectNodeTest, KeyTable) {
    const std::uint16_t kMark = EffectKey::kLoopMark, kBack = EffectKey::kLoopBack;
    // The blend kind sits on the key a segment starts from. Between 0 and 10, t squared gives 0.25
    // * 10 = 2.5 halfway, ease out gives (1 - 0.25) * 10 = 7.5, and smooth at t = 0.25 gives 3 *
    // 0.0625 - 2 * 0.015625 = 0.15625, so 1.5625. Relative keys add to the value before them: 1,
    // then 1 + 2 = 3, with 2 halfway. In the zero span case 0.75 s lies halfway between 4 and 12,
    // hence 8.
    const struct {
        const char* name;
        std::vector<EffectKey> keys;
        std::vector<Sample> samples;
    } cases[] = {
        {"one key", {makeKey(0.5f, Vector4(3, 0, 0, 0))}, {{0.25f, 0.0f}, {0.25f, 3.0f}, {0.5f, 3.0f}}},
        {"linear", {makeKey(0, Vector4(0, 0, 0, 0)), makeKey(1, Vector4(10, 0, 0, 0))},
         {{0.5f, 5.0f}, {1.5f, 10.0f}}},
        {"hold", {makeKey(0, Vector4(2, 0, 0, 0), 0, 1), makeKey(1, Vector4(10, 0, 0, 0))}, {{0.5f, 2.0f}}},
        {"t squared", {makeKey(0, Vector4(0, 0, 0, 0), 0, 2), makeKey(1, Vector4(10, 0, 0, 0))}, {{0.5f, 2.5f}}},
        {"ease out", {makeKey(0, Vector4(0, 0, 0, 0), 0, 3), makeKey(1, Vector4(10, 0, 0, 0))}, {{0.5f, 7.5f}}},
        {"smooth", {makeKey(0, Vector4(0, 0, 0, 0), 0, 4), makeKey(1, Vector4(10, 0, 0, 0))}, {{0.25f, 1.5625f}}},
        {"loop", {makeKey(0, Vector4(0, 0, 0, 0), kMark), makeKey(1, Vector4(10, 0, 0, 0), kBack)},
         {{0.5f, 5.0f}, {0.5f, 0.0f}, {0.25f, 2.5f}}},
        {"loop to the mark",
         {makeKey(0, Vector4(100, 0, 0, 0)), makeKey(0.5f, Vector4(0, 0, 0, 0), kMark),
          makeKey(1, Vector4(10, 0, 0, 0), kBack)},
         {{0.25f, 50.0f}, {0.5f, 5.0f}, {0.25f, 0.0f}, {0.25f, 5.0f}}},
        // A loop back without a mark goes to the first key.
        {"loop without mark", {makeKey(0, Vector4(4, 0, 0, 0)), makeKey(1, Vector4(8, 0, 0, 0), kBack)},
         {{1.0f, 4.0f}, {0.5f, 6.0f}}},
        {"relative",
         {makeKey(0, Vector4(1, 0, 0, 0), EffectKey::kRelative), makeKey(1, Vector4(2, 0, 0, 0), EffectKey::kRelative)},
         {{0.5f, 2.0f}, {0.5f, 3.0f}}},
        {"zero span",
         {makeKey(0, Vector4(0, 0, 0, 0)), makeKey(0.5f, Vector4(4, 0, 0, 0)), makeKey(0.5f, Vector4(8, 0, 0, 0)),
          makeKey(1, Vector4(12, 0, 0, 0))},
         // Passing the zero span the segment starts from the value it left.
         {{0.25f, 2.0f}, {0.5f, 8.0f}, {0.5f, 12.0f}}},
    };
    for (const auto& c : cases) {
        // A fresh node and track state for each case, since both carry over from call to call.
        EffectNodeWork node;
        EffectTrackState track;
        float t = 0.0f;
        // A step of zero enters the keys that lie at time 0 before the first sample. The loop
        // never changes the time itself; that is left to evaluateTrack.
        node.evaluateTrack(t, 0.0f, track, c.keys.data(), static_cast<std::uint32_t>(c.keys.size()));
        for (std::size_t n = 0; n < c.samples.size(); ++n) {
            node.evaluateTrack(t, c.samples[n].dt, track, c.keys.data(), static_cast<std::uint32_t>(c.keys.size()));
            EXPECT_NEAR(track.current.getX(), c.samples[n].x, 1e-4f) << c.name << " sample " << n;
            // Two keys at the same time give a segment of length zero, where dividing by the
            // length would not yield a finite number.
            EXPECT_TRUE(std::isfinite(track.current.getX()));
        }
    }
    // Uniform gives (x, x, x, 0); random keys draw when entered.
    EffectNodeWork node;
    // Only the first component counts: (4, 9, 9, 9) becomes (4, 4, 4, 0).
    const EffectKey uniform = makeKey(0, Vector4(4, 9, 9, 9), EffectKey::kUniform);
    const Vector4 u = node.keyValue(uniform, Vector4::zero());
    EXPECT_EQ(u.getY(), 4.0f);
    EXPECT_EQ(u.getW(), 0.0f);
    // The base value is 0 and the random part goes up to 100, so each draw lies between 0 and 100.
    // Asking the same key twice must draw twice.
    const EffectKey random = makeKey(0, Vector4(0, 0, 0, 0), EffectKey::kRandom, 0, Vector4(100, 100, 100, 100));
    const float first = node.keyValue(random, Vector4::zero()).getX();
    const float second = node.keyValue(random, Vector4::zero()).getX();
    EXPECT_GE(first, 0.0f);
    EXPECT_LE(first, 100.0f);
    EXPECT_NE(first, second);
}

// Query hook that turns down every condition it is asked about; a node without conditions is not
// affected by it.
bool refuseAll(std::int32_t, EffectPlayWork*, EffectNodeWork*, const EffectKey*, std::int32_t, void*) { return false; }
// Node filter whose result 0 keeps a node from being created.
int filterAll(EffectNodeWork*, void*, void*, void*) { return 0; }

// Goes through the reasons for which a node is not created: disabled, an index outside the table,
// a refused condition, a filter and a full pool. In each case the play still returns a work, just
// without nodes, and nothing may be logged.
TEST_F(EffectNodeTest, RefusalsAreSilent) {
    // The last argument, 0, leaves the node disabled.
    EffectNode& disabled = addNode(m_effect, "off", 0, 1.0f, 0);
    EffectNode& guarded = addNode(m_effect, "guard");
    // One condition is enough to make the creation of this node depend on the manager's query
    // hook.
    ASSERT_EQ(guarded.conditions.pushBack(EffectNodeCondition{1, 1, {}}), Zizuz::ZE_RESULT_NO_ERROR);
    addNode(m_effect, "plain");
    (void)disabled;
    // Drops what the setup logged, so that the check for an empty log speaks for the refusals
    // alone.
    m_sink.clear();
    EXPECT_EQ(play(0, nullptr, nullptr, 0)->nodes, nullptr) << "disabled";
    EXPECT_EQ(play(0, nullptr, nullptr, -1)->nodes, nullptr) << "negative index";
    EXPECT_EQ(play(0, nullptr, nullptr, 3)->nodes, nullptr) << "past the table";
    EXPECT_NE(play(0, nullptr, nullptr, 1)->nodes, nullptr) << "the installed query lets it pass";
    m_manager->setQueryHook(&refuseAll);
    EXPECT_EQ(play(0, nullptr, nullptr, 1)->nodes, nullptr) << "condition refused";
    // "plain" has no condition, so the hook still installed does not stop it. The filter is set
    // after the play and is thus tested by the direct createNode call.
    EffectPlayWork* filtered = play(0, nullptr, nullptr, 2);
    filtered->nodeFilter = &filterAll;
    EXPECT_EQ(filtered->createNode(2, nullptr, nullptr, nullptr, 0, nullptr, 0, 0, nullptr), nullptr);
    // Fills the pool by marking the free slots as alive. They get no owning work, and that is how
    // the second loop finds them again and frees them without touching slots that belong to real
    // plays.
    for (std::uint32_t n = 0; n < KX3EffectMgr::kNodeWorkCount; ++n) {
        if (m_manager->getNodeWork(n).state == 0) {
            m_manager->getNodeWork(n).state = EffectNodeWork::kAlive;
        }
    }
    EXPECT_EQ(play(0, nullptr, nullptr, 2)->nodes, nullptr) << "2000 in use";
    for (std::uint32_t n = 0; n < KX3EffectMgr::kNodeWorkCount; ++n) {
        if (m_manager->getNodeWork(n).work == nullptr) {
            m_manager->getNodeWork(n).state = 0;
        }
    }
    EXPECT_TRUE(m_sink.lines().empty());
    // A work without nodes ends at its next update.
    EffectPlayWork* empty = play(0, nullptr, nullptr, 0);
    // The update notices that the work has no nodes and finishes it; the caller need not stop it.
    m_manager->update(1.0f / 30.0f);
    EXPECT_EQ(empty->state, EffectPlayWork::kStateFinished);
}

// Unlike above, the pool stays filled to the end, so the only slot that can become free is the one
// of the node destroyed by hand.
TEST_F(EffectNodeTest, AFullPoolTakesNodesAgainOnceOneIsDestroyed) {
    addNode(m_effect, "plain");
    EffectNodeWork* first = play(0, nullptr, nullptr, 0)->nodes;
    ASSERT_NE(first, nullptr);
    for (std::uint32_t n = 0; n < KX3EffectMgr::kNodeWorkCount; ++n) {
        if (m_manager->getNodeWork(n).state == 0) {
            m_manager->getNodeWork(n).state = EffectNodeWork::kAlive;
        }
    }
    EXPECT_EQ(play(0, nullptr, nullptr, 0)->nodes, nullptr) << "every work in use";
    // A second refusal in a row shows that the failed attempt did not change the pool.
    EXPECT_EQ(play(0, nullptr, nullptr, 0)->nodes, nullptr) << "still full";
    // No update runs between this and the next play: the slot has to be free at once.
    first->destroy(true);
    EXPECT_NE(play(0, nullptr, nullptr, 0)->nodes, nullptr) << "the destroyed node's work is taken again";
}

// A life of 0 means no end of its own, so that node lasts until the work is finished. The looping
// node starts again every 0.1 s and, after finish, ends when its current round does.
TEST_F(EffectNodeTest, LifeAndLoops) {
    addNode(m_effect, "endless", 0, 0.0f);
    EffectNode& looping = addNode(m_effect, "loop", 0, 0.1f, 0x801);
    // The random part makes the rounds distinguishable: a node that restarted without entering its
    // keys anew would keep the same position.
    addKeys(looping, EffectNodeWork::kTrackPosition,
            {makeKey(0, Vector4(0, 0, 0, 0), EffectKey::kRandom, 0, Vector4(100, 100, 100, 0))});
    EffectPlayWork* endless = play(0, nullptr, nullptr, 0);
    frames(90);
    ASSERT_NE(endless->nodes, nullptr);
    EXPECT_TRUE(endless->nodes->isAlive());
    // Nothing else would end this work; the node has no life that could run out.
    endless->finish();
    frames(2);
    EXPECT_EQ(endless->state, 0u);

    EffectPlayWork* loop = play(0, nullptr, nullptr, 1);
    std::vector<float> values;
    for (int n = 0; n < 12; ++n) {
        // The value is read before the frame is run, so the first entry belongs to the first
        // round.
        values.push_back(loop->nodes->trackValue(EffectNodeWork::kTrackPosition).getX());
        frames(1);
    }
    ASSERT_NE(loop->nodes, nullptr);
    // Twelve frames on, the age is still under one life, which is possible only if it was set
    // back.
    EXPECT_LT(loop->nodes->age, 0.1f) << "restarted";
    EXPECT_NE(values.front(), values.back()) << "a fresh random value each round";
    loop->finish();
    // A few frames are allowed for, since the round under way is played to its end first.
    frames(6);
    EXPECT_EQ(loop->state, 0u) << "ends at the end of its current life";
}

// The world records what it is asked to play, so the counts show both what was started and what
// the flags held back.
TEST_F(EffectNodeTest, SoundsAndVibration) {
    EffectNode& node = addNode(m_effect, "noisy");
    node.soundId = 12;
    node.vibrationTime = 0.5f;
    node.vibrationStrength = 0.7f;
    play();
    ASSERT_EQ(m_world.sounds.size(), 1u);
    // A numeric sound id reaches the world as text.
    EXPECT_EQ(m_world.sounds[0], "12");
    ASSERT_EQ(m_world.vibrations.size(), 1u);
    // The strength is passed twice, followed by the time.
    EXPECT_EQ(m_world.vibrations[0], (std::vector<float>{0.7f, 0.7f, 0.5f}));
    // Both lists must stay at one entry, although the node still has its sound and its vibration.
    play(EffectPlayWork::kSilent | EffectPlayWork::kNoVibration);
    EXPECT_EQ(m_world.sounds.size(), 1u);
    EXPECT_EQ(m_world.vibrations.size(), 1u);
    // The id is still 12, so the name recorded next shows that the block goes before the id.
    node.soundBlock = new EffectSoundBlock();
    std::strcpy(node.soundBlock->name, "se_hit");
    play(EffectPlayWork::kNoVibration);
    EXPECT_EQ(m_world.sounds.back(), "se_hit");
}

// Drops a node from a height of 0.3 and looks at it three times: in the air, just after it met the
// ground, and at rest.
TEST_F(EffectNodeTest, BounceRestsAtTheGround) {
    EffectNode& node = addNode(m_effect, "drop", 0, 0.0f);
    setParam(node, 4, 0.6f);
    setParam(node, 5, 0.5f);
    const Vector3 at(0.0f, 0.3f, 0.0f);
    EffectPlayWork* work = play(0, nullptr, &at);
    // A node with life 0 does not end by itself, so this pointer stays good over all the 37 frames
    // run here.
    EffectNodeWork* instance = work->nodes;
    frames(29);
    EXPECT_GT(instance->worldPosition.getY(), 0.0f);
    EXPECT_NE(instance->gravity, 0.0f);
    frames(3);
    // 0.3 is under the 0.4 at which bouncing ends, so gravity must already be off in the same
    // check.
    EXPECT_NEAR(instance->verticalSpeed, 0.3f, 0.02f);
    EXPECT_EQ(instance->gravity, 0.0f) << "below 0.4 the jump stops";
    // With gravity off the node must stay on the ground and neither sink nor rise again.
    frames(5);
    EXPECT_NEAR(instance->worldPosition.getY(), 0.0f, 1e-6f);
}

// Looks at a node straight after its play, before any frame has run. It must already know its
// direction, which is worked out one step ahead on a copy, while its own position and trail stay
// as they were at the start.
TEST_F(EffectNodeTest, TheFirstDirectionComesFromAScratchStep) {
    EffectNode& streak = addNode(m_effect, "streak", 20, 0.0f);
    streak.instanceFlags = 0x400;
    streak.trailBlock = new EffectTrailBlock();
    streak.motionBlock = new EffectRawBlock<96>();
    const float speed = 3.0f;
    // The first float of the raw motion block is the speed along x, which is why the direction is
    // expected to have a positive x and no y.
    std::memcpy(streak.motionBlock->bytes, &speed, 4);
    EffectPlayWork* work = play();
    ASSERT_NE(work->nodes, nullptr);
    const EffectNodeWork& node = *work->nodes;
    EXPECT_GT(node.moveDirection.getX(), 0.0f) << "one step ahead along the velocity";
    EXPECT_NEAR(node.moveDirection.getY(), 0.0f, 1e-6f);
    ASSERT_NE(node.trail, nullptr);
    // One point, the one from the start; a second would mean that the trial step had written into
    // the real trail.
    EXPECT_EQ(node.trail->count, 1) << "the scratch step sampled nothing into the instance's trail";
    EXPECT_NEAR(node.worldPosition.getX(), 0.0f, 1e-6f) << "the instance itself has not moved";
}

TEST_F(EffectNodeTest, FogFormula) {
    EffectFog fog;
    fog.start = 10.0f;
    fog.depthScale = 0.1f;
    fog.strength = 0.5f;
    // With height 0 the depth alone counts, limited to 0..1: (15 - 10) * 0.1 = 0.5, a depth of 5
    // lies before the start and gives 0, and 30 gives 2, cut to 1. Rows four and five differ only
    // in the flag, which multiplies by the strength: 0.4 * 0.5 = 0.2. Without the flag the
    // strength has no influence.
    const struct {
        float depth, height, heightScale, heightOffset;
        bool scaled;
        float expected;
    } cases[] = {
        {15.0f, 0.0f, 0.0f, 0.0f, false, 0.5f}, {5.0f, 0.0f, 0.0f, 0.0f, false, 0.0f},
        {30.0f, 0.0f, 0.0f, 0.0f, false, 1.0f}, {12.0f, 1.0f, 0.5f, 0.2f, false, 0.4f},
        {12.0f, 1.0f, 0.5f, 0.2f, true, 0.2f},  {12.0f, 9.0f, 0.5f, 0.9f, false, 1.0f},
    };
    // Only the two height values change from case to case; start, depth scale and strength stay as
    // set above.
    for (const auto& c : cases) {
        fog.heightScale = c.heightScale;
        fog.heightOffset = c.heightOffset;
        EXPECT_NEAR(effectFogAmount(fog, c.depth, c.height, c.scaled), c.expected, 1e-5f) << c.depth << " " << c.height;
    }
}

// Three plays of one white node at the same place, of which two have a flag that exempts them from
// fog.
TEST_F(EffectNodeTest, FogColoursWorldNodesOnly) {
    addNode(m_effect, "sprite", 0, 0.0f);
    m_world.fog.enabled = true;
    m_world.fog.start = 0.0f;
    m_world.fog.depthScale = 1.0f;
    m_world.fog.colour = Vector3(1.0f, 0.0f, 0.0f);
    // Half a unit away, with start 0 and scale 1, the fog amount is 0.5. Red fog over white leaves
    // red at 1 and takes green halfway from 1 to 0, to 0.5.
    const Vector3 at(0.0f, 0.0f, -0.5f);
    EffectPlayWork* world = play(0, nullptr, &at);
    EffectPlayWork* screen = play(EffectPlayWork::kScreenSpace, nullptr, &at);
    EffectPlayWork* noFog = play(EffectPlayWork::kNoFog, nullptr, &at);
    frames(1);
    EXPECT_NEAR(world->nodes->finalColour.getY(), 0.5f, 1e-5f);
    EXPECT_NEAR(world->nodes->finalColour.getX(), 1.0f, 1e-5f);
    EXPECT_EQ(screen->nodes->finalColour.getY(), 1.0f);
    EXPECT_EQ(noFog->nodes->finalColour.getY(), 1.0f);
}

// The limit is compared with the near side of the node's bounding circle and not with its centre.
TEST_F(EffectNodeTest, DistanceCulling) {
    addNode(m_effect, "sprite", 0, 0.0f);
    m_manager->setDistanceLimit(10.0f);
    // With a radius of 0.707 and a limit of 10, a node at 10.5 still reaches in to 9.79 and is
    // kept, while one at 11.0 begins at 10.29 and is culled. The two flags switch the test off
    // even at 100.
    const struct {
        float x;
        std::uint32_t flags;
        bool culled;
    } cases[] = {
        {10.5f, 0, false}, {11.0f, 0, true}, {100.0f, EffectPlayWork::kScreenSpace, false},
        {100.0f, EffectPlayWork::kNeverCulled, false},
    };
    for (const auto& c : cases) {
        const Vector3 at(c.x, 0.0f, 0.0f);
        EffectPlayWork* work = play(c.flags, nullptr, &at);
        frames(1);
        // Half the diagonal of a unit square, sqrt(0.5).
        EXPECT_NEAR(work->nodes->cullRadius, 0.707107f, 1e-5f);
        EXPECT_EQ(work->nodes->culled != 0, c.culled) << c.x << " " << c.flags;
        // Ends this play before the next case starts its own.
        work->stop(true);
    }
    // The work's own distance is the smaller limit.
    m_manager->setDistanceLimit(0.0f);
    const Vector3 at(6.0f, 0.0f, 0.0f);
    EffectPlayWork* near = play(0, nullptr, &at);
    // Set before the first frame, so that the first culling test already uses it. The node begins
    // at 6 - 0.707 = 5.29, beyond 5.
    near->drawDistance = 5.0f;
    frames(1);
    EXPECT_EQ(near->nodes->culled, 1);
}

// Three layers on one node, each with another way of moving its texture: at a constant rate, cell
// by cell, and from a key track.
TEST_F(EffectNodeTest, TextureScroll) {
    EffectNode& node = addNode(m_effect, "scroll", 0, 0.0f);
    EffectTextureLayer layer = {};
    // A cell is a quarter of the texture wide and half of it high; the flipbook's columns and rows
    // are counted in these steps.
    layer.uvRect[2] = 0.25f;
    layer.uvRect[3] = 0.5f;
    layer.mode = 2;
    // Copies, so all three share the cell size and the mode and differ in param16 and the values
    // that go with it.
    EffectTextureLayer constant = layer, flipbook = layer, tracked = layer;
    constant.param16 = 1;
    constant.params[0] = 0.03f;
    constant.params[1] = 0.01f;
    flipbook.param16 = 2;
    flipbook.params[2] = 0.1f;
    flipbook.param8a = 5;
    tracked.param16 = 3;
    for (const EffectTextureLayer& l : {constant, flipbook, tracked}) {
        ASSERT_EQ(node.textureLayers.pushBack(l), Zizuz::ZE_RESULT_NO_ERROR);
    }
    // The third layer takes its whole rectangle from this track, in place of the one set in the
    // layer.
    addKeys(node, EffectNodeWork::kTrackScroll2, {makeKey(0, Vector4(0.1f, 0.2f, 0.3f, 0.4f))});
    EffectPlayWork* work = play();
    // 15 steps of 1/30 s make the 0.5 s that all the expected values are based on.
    for (int n = 0; n < 15; ++n) {
        m_manager->update(1.0f / 30.0f);
    }
    const EffectNodeWork& instance = *work->nodes;
    EXPECT_NEAR(instance.age, 0.5f, 1e-5f);
    // In 0.5 s u moves by 1.5 and v by 0.5, which is 3 and 1 a second, or a hundred times the
    // parameters 0.03 and 0.01. Only the fraction is kept, so u shows 0.5.
    EXPECT_NEAR(instance.uv[0].u, 0.5f, 1e-4f) << "the fraction of 1.5";
    EXPECT_NEAR(instance.uv[0].v, 0.5f, 1e-4f);
    // Every 0.1 s a cell, five in 0.5 s; a row ends where the next cell
    // would reach the right edge.
    EXPECT_EQ(instance.uv[1].frames, 5);
    // Columns 0, 1 and 2 are used, because a step from column 2 would end at the right edge. Five
    // steps from the first cell therefore go 1, 2, then row 1 with 0, 1, 2. That gives u = 2 *
    // 0.25 and v = 1 * 0.5.
    EXPECT_EQ(instance.uv[1].row, 1);
    EXPECT_EQ(instance.uv[1].column, 2);
    EXPECT_NEAR(instance.uv[1].u, 0.5f, 1e-6f);
    EXPECT_NEAR(instance.uv[1].v, 0.5f, 1e-6f);
    EXPECT_FLOAT_EQ(instance.uv[2].rect[0], 0.1f);
    EXPECT_FLOAT_EQ(instance.uv[2].rect[3], 0.4f);
}

// Applies the three placement helpers to one running work in turn, so each change is seen in the
// next frame.
TEST_F(EffectNodeTest, PivotLayoutAndCameraOffset) {
    EffectNode& node = addNode(m_effect, "placed", 0, 0.0f);
    node.pivotOffset[1] = 1.0f;
    const Vector3 at(0.0f, 0.0f, -10.0f);
    EffectPlayWork* work = play(0, nullptr, &at);
    frames(1);
    // The pivot moves the final position only; the world position keeps the place of the play.
    EXPECT_NEAR(work->nodes->finalPosition.getY(), 1.0f, 1e-5f);
    EXPECT_NEAR(work->nodes->worldPosition.getY(), 0.0f, 1e-5f);
    const Matrix4 layout = Matrix4::translation(Vector3(0.0f, 0.0f, 5.0f));
    // The work keeps a pointer to this local matrix, so the matrix must exist for as long as
    // frames run with it. The node goes from z = -10 to -10 + 5 = -5.
    work->layoutMatrix = &layout;
    frames(1);
    EXPECT_NEAR(work->nodes->worldMatrix.getTranslation().getZ(), -5.0f, 1e-5f);
    // Cleared first, so that the step from -10 to -8 comes from the camera offset of 2 alone.
    work->layoutMatrix = nullptr;
    node.cameraOffset = 2.0f;
    frames(1);
    EXPECT_NEAR(work->nodes->worldMatrix.getTranslation().getZ(), -8.0f, 0.05f);
}

}  // namespace


namespace {

using namespace EffectPlayTest;

// The ground of a real Bullet collision world: rays straight down.
class BulletGround : public RecordingWorld {
public:
    // The world is given the addresses of the dispatcher, broadphase and configuration. The shape
    // takes half extents, so the box measures 10 by 2 by 10.
    BulletGround()
        : m_dispatcher(&m_configuration), m_world(&m_dispatcher, &m_broadphase, &m_configuration),
          m_shape(btVector3(5.0f, 1.0f, 5.0f)) {}
    // The box is the last member and so is destroyed before the world, which would otherwise still
    // list it when its own destructor runs.
    ~BulletGround() override { m_world.removeCollisionObject(&m_box); }
    // Turns the box about the x axis around its centre at y = -1. Without a tilt its top would lie
    // at y = 0.
    void addTiltedBox(float degrees) {
        m_box.setCollisionShape(&m_shape);
        m_box.setWorldTransform(
            btTransform(btQuaternion(btVector3(1, 0, 0), degrees * 0.017453292f), btVector3(0.0f, -1.0f, 0.0f)));
        m_world.addCollisionObject(&m_box);
        // Rays find objects through their bounding boxes, so these are brought up to date with the
        // tilt.
        m_world.updateAabbs();
    }
    bool hasFieldMap() const override { return true; }
    // Casts from the given point to height "to" at the same x and z. Without a hit it returns
    // false and leaves height and normal untouched, so a caller must not read them then.
    bool getGroundHeight(const Vector3& from, float to, float& height, Vector3& normal) const override {
        const btVector3 a(from.getX(), from.getY(), from.getZ()), b(from.getX(), to, from.getZ());
        btCollisionWorld::ClosestRayResultCallback hit(a, b);
        m_world.rayTest(a, b, hit);
        if (!hit.hasHit()) {
            return false;
        }
        height = hit.m_hitPointWorld.y();
        normal = Vector3(hit.m_hitNormalWorld.x(), hit.m_hitNormalWorld.y(), hit.m_hitNormalWorld.z());
        return true;
    }

private:
    // The order of these members matters: the world uses the three before it, so they have to be
    // built earlier and destroyed later.
    btDefaultCollisionConfiguration m_configuration;
    btCollisionDispatcher m_dispatcher;
    btDbvtBroadphase m_broadphase;
    mutable btCollisionWorld m_world;
    btBoxShape m_shape;
    btCollisionObject m_box;
};

class EffectGroundSnapTest : public Fixture {
protected:
    // The base has to run first, since it provides the manager that is then given the Bullet
    // ground as its world.
    void SetUp() override {
        Fixture::SetUp();
        m_ground.addTiltedBox(30.0f);
        m_manager->setWorld(&m_ground);
    }
    BulletGround m_ground;
};

// Places a decal on a 30 degree slope under different tilt limits, then once more with ground
// collision switched off.
TEST_F(EffectGroundSnapTest, SnapsAndAlignsWithinTheTiltLimit) {
    // The tilt is the slope or the limit, whichever is smaller: 40 and 0xFF leave the full 30
    // degrees and 10 cuts it to 10. A limit of 0 does not mean flat but stands for 22 degrees.
    const struct {
        std::uint8_t limit;
        float degrees;
    } cases[] = {{0, 22.0f}, {40, 30.0f}, {10, 10.0f}, {0xFF, 30.0f}};
    // Straight above the centre at y = -1 the tilted slab is 1 / cos(30°) = 1.1547 thick, which
    // puts its surface at about 0.1547.
    const float surface = -1.0f + 1.0f / std::cos(30.0f * 0.017453292f);
    for (const auto& c : cases) {
        KX3EffectData effect;
        EffectNode& decal = addNode(effect, "decal", 0, 0.0f);
        decal.groundBlock = new EffectRawBlock<8>();
        decal.groundBlock->bytes[0] = 0x1 | 0x4 | 0x8;
        decal.groundBlock->bytes[1] = c.limit;
        const Vector3 at(0.0f, 2.0f, 0.0f);
        EffectPlayWork* work = m_manager->playEffect(nullptr, nullptr, &at, nullptr, nullptr, &effect, 0, nullptr,
                                                     nullptr, nullptr, 0, 0, 0.0f);
        frames(2);
        const EffectNodeWork& node = *work->nodes;
        EXPECT_NEAR(node.worldPosition.getY(), surface, 1e-3f) << int(c.limit);
        const Vector3 up = node.localMatrix.getCol(1).getXYZ();
        // Angle between the node's up axis and the vertical. Dividing by the length keeps the
        // result right for a scaled matrix as well.
        const float tilt = std::acos(up.getY() / Zizuz::Math::length(up)) * 57.29578f;
        EXPECT_NEAR(tilt, c.degrees, 0.5f) << int(c.limit);
        // The effect is a local of this loop pass and the work refers to it, so the work is
        // stopped and the manager updated before the effect is destroyed.
        work->stop(true);
        m_manager->update(0.0f);
    }
    // With ground collision off the snap leaves the height alone.
    m_manager->setGroundCollisionEnabled(false);
    KX3EffectData effect;
    EffectNode& decal = addNode(effect, "decal", 0, 0.0f);
    decal.groundBlock = new EffectRawBlock<8>();
    decal.groundBlock->bytes[0] = 0x1 | 0x8;
    const Vector3 at(0.0f, 2.0f, 0.0f);
    EffectPlayWork* work = m_manager->playEffect(nullptr, nullptr, &at, nullptr, nullptr, &effect, 0, nullptr,
                                                 nullptr, nullptr, 0, 0, 0.0f);
    frames(1);
    // The node stays at the height it was played at, although the slope still lies beneath it.
    EXPECT_NEAR(work->nodes->worldPosition.getY(), 2.0f, 1e-5f);
    work->stop(true);
    m_manager->update(0.0f);
}

}  // namespace


namespace {

using namespace EffectPlayTest;

class EffectCameraTest : public Fixture {
protected:
    // The camera manager is initialised before the world hands it out, after the base has set up
    // that world.
    void SetUp() override {
        Fixture::SetUp();
        m_cameraMngr.initialize();
        m_world.camera = &m_cameraMngr;
    }
    KX3CameraMngr m_cameraMngr;
};

// Two shakes play at once. They are combined component by component: (0.2, 0.4) and (0.3, 0.1)
// give (0.3, 0.4), a pair that neither node has.
TEST_F(EffectCameraTest, ShakeTracksShakeTheCameraOnChannelTwo) {
    EffectNode& node = addNode(m_effect, "quake", 0, 0.5f);
    addKeys(node, EffectNodeWork::kTrackShake, {makeKey(0.0f, Vector4(0.2f, 0.4f, 0.0f, 0.0f))});
    EffectNode& other = addNode(m_effect, "rumble", 0, 0.5f);
    addKeys(other, EffectNodeWork::kTrackShake, {makeKey(0.0f, Vector4(0.3f, 0.1f, 0.0f, 0.0f))});
    // Makes sure that the channel is at rest beforehand, so that the later check can be put down
    // to the effects.
    EXPECT_TRUE(m_cameraMngr.getShakeChannel(2).isIdle());
    play(0, nullptr, nullptr, 0);
    play(0, nullptr, nullptr, 1);
    m_manager->update(1.0f / 30.0f);
    EXPECT_NEAR(m_manager->getShakeAmplitude().getX(), 0.3f, 1e-6f) << "the largest of each component";
    EXPECT_NEAR(m_manager->getShakeAmplitude().getY(), 0.4f, 1e-6f);
    EXPECT_NEAR(m_manager->getShakeDuration(), 0.1f, 1e-6f);
    EXPECT_FALSE(m_cameraMngr.getShakeChannel(2).isIdle());
    // The other channel must stay free for shakes that do not come from effects.
    EXPECT_TRUE(m_cameraMngr.getShakeChannel(0).isIdle());
}

// Both works are started in the ordinary world; only the drawing takes place in VR. The world node
// serves as the counter-check that the renderer records at all.
TEST_F(EffectCameraTest, ScreenSpaceWorksAreNotDrawnInVr) {
    class VrWorld : public RecordingWorld {
    public:
        bool isVrMode() const override { return true; }
    } vr;
    addNode(m_effect, "hud", 0, 0.0f);
    std::vector<std::uint8_t> data(1 << 16), commands(1 << 16);
    Zizuz::PRendering::PRendererBase renderer;
    ASSERT_EQ(renderer.setBuffers(data.data(), commands.data(), 1 << 16, 1 << 16, 16), Zizuz::ZE_RESULT_NO_ERROR);
    FPrimitiveRenderer::setRenderer(&renderer);
    EffectPlayWork* screen = play(EffectPlayWork::kScreenSpace);
    EffectPlayWork* world = play();
    // An unmoved write position means that not a single command was recorded.
    const std::uint8_t* mark = renderer.m_commandNext;
    m_manager->setWorld(&vr);
    screen->nodes->draw();
    EXPECT_EQ(renderer.m_commandNext, mark) << "nothing recorded";
    world->nodes->draw();
    EXPECT_NE(renderer.m_commandNext, mark);
    // The VR world and the renderer are locals, so the manager and the primitive renderer must let
    // go of them before the test ends.
    m_manager->setWorld(&m_world);
    FPrimitiveRenderer::setRenderer(nullptr);
}

// Counts how often the screen camera is asked for: never for a world node, once for a screen space
// node.
TEST_F(EffectCameraTest, ScreenSpaceNodesDrawThroughTheScreenCamera) {
    class ScreenWorld : public RecordingWorld {
    public:
        Zizuz::PCamera* getScreenCamera() const override {
            ++asked;
            return screen;
        }
        Zizuz::PCamera* getMainCamera() const override { return main; }
        Zizuz::PCamera* screen = nullptr;
        Zizuz::PCamera* main = nullptr;
        // Mutable because the getter that counts is const.
        mutable int asked = 0;
    } cameras;
    Zizuz::PCamera screen, main;
    cameras.screen = &screen;
    cameras.main = &main;
    addNode(m_effect, "hud", 0, 0.0f);
    std::vector<std::uint8_t> data(1 << 16), commands(1 << 16);
    Zizuz::PRendering::PRendererBase renderer;
    ASSERT_EQ(renderer.setBuffers(data.data(), commands.data(), 1 << 16, 1 << 16, 16), Zizuz::ZE_RESULT_NO_ERROR);
    FPrimitiveRenderer::setRenderer(&renderer);
    m_manager->setWorld(&cameras);
    EffectPlayWork* world = play();
    EffectPlayWork* screenWork = play(EffectPlayWork::kScreenSpace);
    // The view in force before the draws. The last check expects this same pointer back in slot 0.
    renderer.setCamera(&main, 0);
    world->nodes->draw();
    EXPECT_EQ(cameras.asked, 0) << "a world node keeps the view";
    screenWork->nodes->draw();
    EXPECT_EQ(cameras.asked, 1);
    // The screen camera may be in force only during the node's own draw, or whatever is drawn
    // afterwards would be seen through the wrong camera.
    EXPECT_EQ(renderer.m_cameras[0], &main) << "the main camera is back after the draw";
    m_manager->setWorld(&m_world);
    FPrimitiveRenderer::setRenderer(nullptr);
}

}  // namespace
