// Effect hit spheres from the effect file: a node's block G gives the play
// work its hit kind, flags, radius and stun time, and the sphere follows
// that node's instance frame by frame into the owner's callback.
#include <cmath>
#include <limits>
#include <vector>

#include "game/camera_effects/effect_file_reader.h"
#include "game/camera_effects/effect_hit_block.h"
#include "tests/game/camera_effects/effect_play_support.h"
#include "tools/eff/eff_presets.h"
#include "tools/eff/eff_writer.h"

namespace {

using namespace EffectPlayTest;

// Holds copies taken at the moment of the call. The work goes on changing every frame, so a
// pointer to it would show only its last state.
struct Seen {
    EffectHitData hit;
    Vector3 work;
};
// Global because recordHit is a plain function with no access to the fixture. SetUp empties it, so
// calls from one test do not reach the next.
std::vector<Seen> g_seen;
// Answers 0 each time. With that answer the work plays on even when kEndAfterHit is set, which is
// how the first test gets its sixteen calls.
std::int32_t recordHit(EffectPlayWork* work, ObjectBase*, std::uint64_t) {
    g_seen.push_back({work->hit, work->position});
    return 0;
}

// Takes a model through the writer and the reader before it is played, so the hit data under test
// comes from file bytes and not from fields set by hand.
class EffectHitSphereTest : public Fixture {
protected:
    // A blade node that runs from x -1 to x 1 over a second.
    static EffTool::NodeModel blade() {
        EffTool::NodeModel node = EffTool::spriteEffect("I_SPARK").nodes.front();
        node.name = "blade";
        node.life = 2.0f;
        // The track covers 2 units in one second, so x is 0 after half a second. The life of 2
        // seconds is longer than the track, so the node does not expire during the sweep.
        node.keys[0] = {EffTool::trackKey(0.0f, {-1, 0, 0, 0}), EffTool::trackKey(1.0f, {1, 0, 0, 0})};
        return node;
    }
    // The effect is kept in m_read and a reference is returned. Each one sits behind its own
    // unique_ptr, so the reference stays valid when the vector grows with a later read.
    KX3EffectData& read(const EffTool::EffectModel& model) {
        const std::vector<std::uint8_t> bytes = EffTool::writeEffect(model, {});
        m_read.push_back(std::make_unique<KX3EffectData>());
        EXPECT_TRUE(EffectFile::readEffectImage(*m_read.back(), bytes.data(), static_cast<std::uint32_t>(bytes.size()),
                                                "hit.eff"));
        return *m_read.back();
    }
    // The callback is set after playEffect returns and before the first frame runs, so no call is
    // missed. A null work is passed on for the test to assert.
    EffectPlayWork* playAt(KX3EffectData& effect, const Vector3& at) {
        EffectPlayWork* work = m_manager->playEffect(nullptr, nullptr, &at, nullptr, nullptr, &effect, 0, nullptr,
                                                     nullptr, nullptr, 0, 0, 0.0f);
        if (work != nullptr) {
            work->hit.callback = &recordHit;
        }
        return work;
    }
    void SetUp() override {
        Fixture::SetUp();
        g_seen.clear();
    }
    // Order matters: the works are stopped and the manager updated once, with no time passing,
    // while the effects in m_read still exist. Those are destroyed with the fixture object, after
    // TearDown.
    void TearDown() override {
        m_manager->stopAllEffects(true);
        m_manager->update(0.0f);
        Fixture::TearDown();
    }
    std::vector<std::unique_ptr<KX3EffectData>> m_read;
};

TEST_F(EffectHitSphereTest, TheSphereFollowsItsNodeIntoTheCallback) {
    EffTool::EffectModel model = EffTool::spriteEffect("I_SPARK");
    model.nodes = {blade()};
    EffTool::setHitSphere(model.nodes[0], 1000, EffectHitData::kEnabled | EffectHitData::kEndAfterHit, 0.75f, 1.5f);
    KX3EffectData& effect = read(model);
    EffectPlayWork* work = playAt(effect, Vector3(0.0f, 2.0f, 5.0f));
    ASSERT_NE(work, nullptr);
    // The hit data is already in place when playEffect returns; no frame has run yet.
    EXPECT_EQ(work->hit.kind, 1000);
    EXPECT_EQ(work->hit.flags, EffectHitData::kEnabled | EffectHitData::kEndAfterHit);
    EXPECT_FLOAT_EQ(work->hit.radius, 0.75f);
    EXPECT_FLOAT_EQ(work->hit.minStunTime, 1.5f);
    EXPECT_EQ(work->hit.node, 0);

    frames(16);
    ASSERT_EQ(g_seen.size(), 16u) << "the callback runs every frame while the hit is enabled";
    EXPECT_EQ(g_seen[0].hit.previous.getX(), g_seen[0].hit.current.getX()) << "the first frame only places it";
    // Each frame's sphere starts where the last one ended, so the path from previous to current
    // has no gaps.
    for (std::size_t n = 1; n < g_seen.size(); ++n) {
        EXPECT_EQ(g_seen[n].hit.previous.getX(), g_seen[n - 1].hit.current.getX()) << n;
        EXPECT_GT(g_seen[n].hit.current.getX(), g_seen[n].hit.previous.getX()) << "the blade sweeps along x";
        EXPECT_FLOAT_EQ(g_seen[n].hit.current.getY(), 2.0f);
        EXPECT_FLOAT_EQ(g_seen[n].hit.current.getZ(), 5.0f);
        EXPECT_EQ(g_seen[n].work.getX(), 0.0f) << "the work itself stays";
    }
    EXPECT_NEAR(g_seen.back().hit.current.getX(), 0.0f, 0.1f) << "half way through its second";
    EXPECT_EQ(work->hit.current.getX(), work->nodes->finalPosition.getX());

    // Without the enable bit the sphere is taken but nothing is told.
    g_seen.clear();
    EffTool::setHitSphere(model.nodes[0], 7, EffectHitData::kMapObjects, 0.5f);
    EffectPlayWork* off = playAt(read(model), Vector3(0.0f, 0.0f, 0.0f));
    ASSERT_NE(off, nullptr);
    EXPECT_EQ(off->hit.kind, 7);
    // The first work still has its hit enabled and would go on filling g_seen. With it stopped, a
    // call could only come from the work without the enable bit.
    work->stop(true);
    frames(3);
    EXPECT_TRUE(g_seen.empty());
}

TEST_F(EffectHitSphereTest, WhichNodeCarriesTheSphere) {
    const float nan = std::numeric_limits<float>::quiet_NaN();
    // A radius counts only where block is true; the others are fillers. In the fourth case node 0
    // has a block but a radius of -0.5, node 1 has none, and so the search goes on to node 2.
    const struct {
        const char* what;
        bool block[3];
        float radii[3];
        std::int32_t node;
    } cases[] = {
        {"no block", {false, false, false}, {1, 1, 1}, -1},
        {"radius 0 is no sphere", {true, false, false}, {0, 1, 1}, -1},
        {"a radius not a number is none", {true, false, false}, {nan, 1, 1}, -1},
        {"a negative radius is none", {true, false, true}, {-0.5f, 1, 2.0f}, 2},
        {"the second node", {false, true, false}, {1, 0.4f, 1}, 1},
        {"the first of two", {false, true, true}, {1, 0.4f, 0.9f}, 1},
    };
    for (const auto& c : cases) {
        EffTool::EffectModel model = EffTool::spriteEffect("I_SPARK");
        model.nodes = {blade(), blade(), blade()};
        for (int n = 0; n < 3; ++n) {
            model.nodes[n].id = static_cast<std::uint32_t>(n);
            if (c.block[n]) {
                EffTool::setHitSphere(model.nodes[n], 3, EffectHitData::kEnabled, c.radii[n]);
            }
        }
        KX3EffectData& effect = read(model);
        EXPECT_EQ(findEffectHitNode(effect), c.node) << c.what;
        EffectHitData hit;
        // No case uses 9, so finding it afterwards proves that the radius was not written.
        hit.radius = 9.0f;
        takeEffectHitData(hit, effect);
        EXPECT_EQ(hit.node, c.node) << c.what;
        // The test for a negative node comes first, so radii is never indexed with -1.
        EXPECT_FLOAT_EQ(hit.radius, c.node < 0 ? 9.0f : c.radii[c.node]) << "none leaves the hit data as it was";
    }
}

TEST_F(EffectHitSphereTest, WithoutItsNodeTheSphereIsTheWork) {
    // The sphere's node is not the one played: the sphere sits on the work.
    EffTool::EffectModel model = EffTool::spriteEffect("I_SPARK");
    model.nodes = {blade(), blade()};
    model.nodes[1].id = 1;
    EffTool::setHitSphere(model.nodes[1], 2, EffectHitData::kEnabled, 0.3f);
    EffectPlayWork* work = playAt(read(model), Vector3(3.0f, 1.0f, 0.0f));
    ASSERT_NE(work, nullptr);
    frames(4);
    ASSERT_EQ(g_seen.size(), 4u);
    // The blade would move from x 2 to x 4 around this work. Exactly 3 in both positions means
    // that the sphere took the work's own place, which does not move.
    EXPECT_EQ(g_seen.back().hit.current.getX(), 3.0f);
    EXPECT_EQ(g_seen.back().hit.previous.getX(), 3.0f);
}

}  // namespace
