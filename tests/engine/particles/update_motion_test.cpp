// The motion updates over small blocks of records.
#include "engine/particles/update_motion.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstring>
#include <limits>
#include <vector>

#include "engine/particles/particle_process_block.h"
#include "tests/engine/particles/particle_test_support.h"

namespace {

using namespace Zizuz::PParticle;
using Zizuz::Math::Vector3;

// Runs five motion updates (ballistic, point attractor, plane collision, 2D and 3D orientation)
// over a few hand-written records. A test fills a Block with floats, sets the time step, calls the
// update with a state or null, and reads the floats back by record and word. The element offsets
// are all 0, so a test shapes its records after the one element its update works on. Expected
// values are worked out by hand from the time step.
constexpr float kTwoPi = 6.2831855f;

// Records of floats-per-record floats, the element at offset 0.
struct Block {
    // Lays the records end to end, padding short ones with zeros up to the record width. A width
    // of 12 floats gives a stride of 48 bytes.
    Block(std::uint32_t floatsPerRecord, std::vector<std::vector<float>> records) : m_width(floatsPerRecord) {
        for (auto& record : records) {
            record.resize(floatsPerRecord, 0.0f);
            m_floats.insert(m_floats.end(), record.begin(), record.end());
        }
        m_block.m_stride = floatsPerRecord * 4;
        // The address is taken after the last insert, because a growing vector moves its floats.
        m_block.m_particles = reinterpret_cast<unsigned char*>(m_floats.data());
        m_block.m_particleCount = static_cast<std::uint32_t>(records.size());
        m_block.m_particleCapacity = m_block.m_particleCount;
    }
    // With 12 floats a record, at(2, 5) reads float 29.
    float at(std::uint32_t record, std::uint32_t word) const { return m_floats[record * m_width + word]; }
    std::uint32_t m_width;
    // The process block points into this vector, so it must not grow after construction, and a
    // copied Block would still point at the floats of the one it came from.
    std::vector<float> m_floats;
    PParticleProcessBlock m_block;
};

// A PositionVelocityLifetime record: position, velocity, remaining life.
std::vector<float> particle(Vector3 p, Vector3 v, float life) {
    // Words 0 to 2 are the position, 4 to 6 the velocity and 8 the life left. Words 9 and 10 hold
    // a lifetime of 3 as its reciprocal and as itself; the tests read none of these two back.
    return {p.getX(), p.getY(), p.getZ(), 0, v.getX(), v.getY(), v.getZ(), 0, life, 1.0f / 3.0f, 3.0f, 0};
}

const std::uint8_t kOffsets[4] = {0, 0, 0, 0};

class MotionUpdates : public ::testing::Test {
protected:
    void SetUp() override { ZizuzTest::ensureParticleTestsStarted(); }
};

TEST_F(MotionUpdates, EmptyBlocksAreLeftAloneBoundsIncluded) {
    for (const PParticleUpdateType* type :
         std::vector<const PParticleUpdateType*>{&getUpdateBallisticPositionVelocity(),
                                                 &getUpdatePointAttractorPositionVelocity(), &getUpdatePlaneCollision(),
                                                 &getUpdateOrientation2D(), &getUpdateOrientation3D()}) {
        Block block(12, {});
        block.m_block.m_timeStep = 0.1f;
        // A marker that differs from 100000, the value a bounds pass starts its minimum from. If
        // an update began that pass with no particles, the 7 would be gone.
        block.m_block.m_boundsMin[0] = 7.0f;
        type->update(block.m_block, nullptr, kOffsets);
        EXPECT_EQ(block.m_block.m_boundsMin[0], 7.0f) << type->m_name;
    }
}

TEST_F(MotionUpdates, BallisticMotionMovesByTheOldVelocityThenFallsAndDrags) {
    PUpdateBallisticPositionVelocityState state;
    // One falling particle, one dead and one moving sideways. The dead one has a velocity of 2, so
    // it would move if its life were ignored, and its z of 3 is the largest, so it would be missed
    // in the bounds.
    Block block(12, {particle({0, 5, 0}, {0, 0, 0}, 1.0f), particle({1, 2, 3}, {2, 0, 0}, 0.0f),
                     particle({2, 0, 0}, {1, 1, 0}, 1.0f)});
    block.m_block.m_timeStep = 0.5f;
    getUpdateBallisticPositionVelocity().update(block.m_block, &state, kOffsets);
    // The velocity ends the step at -4.905. Moving by that instead of the old 0 would have put the
    // particle near 2.55.
    EXPECT_EQ(block.at(0, 1), 5.0f) << "the position moved by the velocity from before the step";
    EXPECT_FLOAT_EQ(block.at(0, 5), -9.81f * 0.5f);
    EXPECT_FLOAT_EQ(block.at(0, 8), 0.5f) << "life runs down";
    EXPECT_EQ(block.at(1, 0), 1.0f) << "the dead keep their position";
    EXPECT_EQ(block.at(1, 4), 2.0f);
    EXPECT_EQ(block.at(1, 8), 0.0f);
    EXPECT_FLOAT_EQ(block.at(2, 0), 2.5f);
    EXPECT_EQ(block.m_block.m_boundsMin[2], 0.0f);
    EXPECT_EQ(block.m_block.m_boundsMax[2], 3.0f) << "the dead count towards the bounds";
    EXPECT_FLOAT_EQ(block.m_block.m_boundsMax[0], 2.5f);

    // A second step over the same records. The vertical velocity ends at 0 as well, so drag is
    // applied after gravity; the other way round this step's -4.905 would remain.
    state.m_drag = 2.0f;
    getUpdateBallisticPositionVelocity().update(block.m_block, &state, kOffsets);
    EXPECT_EQ(block.at(2, 4), 0.0f) << "drag x dt of 1 stops the particle";
    EXPECT_EQ(block.at(2, 5), 0.0f);

    // Beyond 100000 the particle no longer lowers the running minimum, so the box reaches from
    // 100000 out to it instead of closing around it.
    Block far(12, {particle({200000, 0, 0}, {0, 0, 0}, 1.0f)});
    far.m_block.m_timeStep = 0.1f;
    getUpdateBallisticPositionVelocity().update(far.m_block, nullptr, kOffsets);
    EXPECT_EQ(far.m_block.m_boundsMin[0], 100000.0f) << "the running minimum starts at 100000";
    EXPECT_LT(far.at(0, 5), 0.0f) << "no state: the default gravity";
}

TEST_F(MotionUpdates, TheAttractorPullsWithAConstantAccelerationAndLeavesAParticleOnItsPointAlone) {
    PUpdatePointAttractorPositionVelocityState state;
    state.m_attractPoint = Vector3(0, 10, 0);
    state.m_strength = 4.0f;
    // The first particle is 10 below the point, the second moves 2 x 0.5 from 9 onto it, and the
    // third is far off to the side. On the point the direction has no length, so there is nothing
    // to normalise and no pull.
    Block block(12, {particle({0, 0, 0}, {0, 0, 0}, 1.0f), particle({0, 9, 0}, {0, 2, 0}, 1.0f),
                     particle({3, 1000, 4}, {0, 0, 0}, 1.0f)});
    block.m_block.m_timeStep = 0.5f;
    getUpdatePointAttractorPositionVelocity().update(block.m_block, &state, kOffsets);
    EXPECT_FLOAT_EQ(block.at(0, 5), 2.0f) << "strength x dt towards the point";
    EXPECT_EQ(block.at(1, 1), 10.0f);
    EXPECT_EQ(block.at(1, 5), 2.0f) << "on the point after moving: the velocity stays";
    const float dx = block.at(2, 4);
    const float dy = block.at(2, 5);
    const float dz = block.at(2, 6);
    // The pull on this one is slanted, so its length is checked rather than a single component.
    EXPECT_NEAR(std::sqrt(dx * dx + dy * dy + dz * dz), 2.0f, 1e-5f) << "no falloff with distance";
    EXPECT_FLOAT_EQ(block.at(0, 8), 0.5f);
}

TEST_F(MotionUpdates, ThePlaneReflectsWhatMovesBehindItAndMayKillIt) {
    struct Row {
        Vector3 m_position;
        Vector3 m_velocity;
        float m_life;
        Vector3 m_after;
    };
    // With the default state the plane is y = 0 facing up, and a height of exactly 0 counts as
    // behind it. A speed of -10 into the plane comes back as 9, while the 3 along it is kept. The
    // third row would reach the plane within this step but is judged by where it stands. The last
    // two are left alone because one already moves out and the other is dead.
    const Row rows[] = {
        {{0, -1, 0}, {0, -10, 0}, 1.0f, {0, 9, 0}},
        {{0, 0, 0}, {3, -10, 0}, 1.0f, {3, 9, 0}},
        {{0, 1, 0}, {0, -10, 0}, 1.0f, {0, -10, 0}},
        {{0, -1, 0}, {0, 5, 0}, 1.0f, {0, 5, 0}},
        {{0, -1, 0}, {0, -10, 0}, 0.0f, {0, -10, 0}},
    };
    std::vector<std::vector<float>> records;
    for (const Row& row : rows) {
        records.push_back(particle(row.m_position, row.m_velocity, row.m_life));
    }
    Block block(12, records);
    block.m_block.m_timeStep = 0.1f;
    getUpdatePlaneCollision().update(block.m_block, nullptr, kOffsets);
    for (std::uint32_t index = 0; index < 5; ++index) {
        EXPECT_FLOAT_EQ(block.at(index, 4), rows[index].m_after.getX()) << index;
        EXPECT_FLOAT_EQ(block.at(index, 5), rows[index].m_after.getY()) << index;
        EXPECT_EQ(block.at(index, 1), rows[index].m_position.getY()) << "positions are never corrected";
    }
    PUpdatePlaneCollisionState deadly;
    deadly.m_deathOnCollision = 1;
    // Needs fresh records: in the first block the colliding particles already move away from the
    // plane and would no longer count as hits.
    Block again(12, records);
    again.m_block.m_timeStep = 0.1f;
    getUpdatePlaneCollision().update(again.m_block, &deadly, kOffsets);
    EXPECT_EQ(again.at(0, 8), 0.0f);
    EXPECT_EQ(again.at(1, 8), 0.0f) << "a dead record earlier does not stop the walk";
    // Still above the plane, so the flag alone does not end a life.
    EXPECT_EQ(again.at(2, 8), 1.0f);
}

TEST_F(MotionUpdates, TwoDimensionalAnglesWrapIntoOneTurnAndHugeOrInfiniteOnesStayBounded) {
    struct Row {
        float m_angle;
        float m_velocity;
        float m_expected;
    };
    const float inf = std::numeric_limits<float>::infinity();
    // Each angle advances by half its velocity before wrapping: 6 + 0.5 passes a full turn and
    // comes back as about 0.217. Exactly one turn stays one turn instead of becoming 0. Infinite
    // and NaN results turn into 0.
    const Row rows[] = {
        {6.0f, 1.0f, 6.5f - kTwoPi},
        {kTwoPi - 0.5f, 1.0f, kTwoPi},
        {-1.0f, 0.0f, kTwoPi - 1.0f},
        {1.0f, 0.0f, 1.0f},
        {1.0e30f, 0.0f, std::fmod(1.0e30f, kTwoPi) + (std::fmod(1.0e30f, kTwoPi) < 0 ? kTwoPi : 0)},
        {0.0f, inf, 0.0f},
        {std::numeric_limits<float>::quiet_NaN(), 0.0f, 0.0f},
    };
    std::vector<std::vector<float>> records;
    for (const Row& row : rows) {
        records.push_back({row.m_angle, row.m_velocity, 0, 0});
    }
    Block block(4, records);
    block.m_block.m_timeStep = 0.5f;
    getUpdateOrientation2D().update(block.m_block, nullptr, kOffsets);
    for (std::uint32_t index = 0; index < std::size(rows); ++index) {
        EXPECT_NEAR(block.at(index, 0), rows[index].m_expected, 1e-5f) << index;
        // Both ends of the range are allowed. A NaN left in the record would fail these
        // comparisons too.
        EXPECT_GE(block.at(index, 0), 0.0f);
        EXPECT_LE(block.at(index, 0), kTwoPi);
    }
}

TEST_F(MotionUpdates, ThreeDimensionalOrientationsAreConjugatedByTheStepRotation) {
    // The sine and cosine of 45 degrees, which are the parts of a quaternion for a quarter turn. A
    // record holds the orientation as x, y, z, w, followed by the angular velocity in the same
    // form.
    const float half = std::sqrt(0.5f);
    // A quarter turn a second about z; the orientation a quarter turn about x.
    Block block(8, {{half, 0, 0, half, 0, 0, half, half},
                    {0, 0, 0, 1, 0, 0, half, half},
                    {half, 0, 0, half, 0, 0, 0, 1},
                    {half, 0, 0, half, 0, 0, -half, -half}});
    block.m_block.m_timeStep = 1.0f;
    getUpdateOrientation3D().update(block.m_block, nullptr, kOffsets);
    // r = a: the axis x turns a quarter about z onto y; the angle stays.
    EXPECT_NEAR(block.at(0, 0), 0.0f, 1e-5f);
    EXPECT_NEAR(block.at(0, 1), half, 1e-5f);
    EXPECT_NEAR(block.at(0, 3), half, 1e-5f);
    // Conjugating the identity by a rotation gives the identity again, so this particle shows no
    // turn however fast it spins.
    EXPECT_NEAR(block.at(1, 0), 0.0f, 1e-6f) << "the identity keeps x, y and z at 0";
    EXPECT_NEAR(block.at(1, 2), 0.0f, 1e-6f);
    EXPECT_NEAR(block.at(2, 0), half, 1e-6f) << "an identity angular velocity changes nothing";
    EXPECT_NEAR(block.at(2, 3), half, 1e-6f);
    // A quaternion and its negative describe the same rotation, so this record has to end where
    // the first one did.
    EXPECT_NEAR(block.at(3, 1), half, 1e-5f) << "a negative w is taken from the negated identity: the same turn";
}

TEST_F(MotionUpdates, TheFiveAreRegisteredWithTheirElements) {
    // A look-up by name must return the same object as the getter, not an equal one.
    EXPECT_EQ(PParticleUpdateRegistry::findSemantic("UpdateBallisticPositionVelocity"),
              &getUpdateBallisticPositionVelocity());
    EXPECT_EQ(PParticleUpdateRegistry::findSemantic("UpdateOrientation3D")->m_elements[0], getOrientation3DElement());
    EXPECT_EQ(getUpdatePlaneCollision().m_access[0], 3u);
    // Masking with the flag and comparing against it tests this one bit, whatever other flags the
    // class carries.
    EXPECT_EQ(getUpdateOrientation2D().getStateDescriptor()->m_classFlags & Zizuz::PClassDescriptor::kFlagNoVirtualTable,
              Zizuz::PClassDescriptor::kFlagNoVirtualTable)
        << "a state class without members";
}

}  // namespace
