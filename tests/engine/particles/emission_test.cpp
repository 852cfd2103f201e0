// Particle random numbers and the position, velocity and lifetime emissions,
// checked against draws recomputed here.
#include "engine/particles/particle_random.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstring>
#include <functional>
#include <vector>

#include "engine/particles/emit_position_velocity_lifetime.h"
#include "engine/particles/particle_process_block.h"
#include "tests/engine/particles/particle_test_support.h"

namespace {

using namespace Zizuz::PParticle;
using Zizuz::Math::Vector3;

// The hash written out with 64-bit products and an explicit rotation.
std::uint32_t referenceHash(std::uint32_t k) {
    // The masks cut each 64-bit product back to 32 bits. An input equal to the xor constant gives
    // 0 here and through every later step, so its hash is 0.
    std::uint64_t x = (static_cast<std::uint64_t>(k ^ 0xBC602Fu) * 0x9E3779B9ull) & 0xFFFFFFFFull;
    // A left rotation by 6: the top six bits, brought down by the shift of 26, fill the places the
    // left shift empties.
    const std::uint64_t rotated = ((x << 6) | (x >> 26)) & 0xFFFFFFFFull;
    x ^= rotated;
    x = (x * 0x9E3779B9ull) & 0xFFFFFFFFull;
    return static_cast<std::uint32_t>((x + (((x << 5) & 0xFFFFFFFFull) ^ (x >> 12))) & 0xFFFFFFFFull);
}

// Maps the hash linearly onto lo to hi. A hash of 0x80000000 with -3 and 5 gives 0.5 * 8 - 3 = 1.
// The order of the multiplications affects rounding, and the test below compares results exactly.
// A hash close to 2^32 rounds up as a float, so hi itself can occur.
float draw(std::uint32_t k, float lo, float hi) {
    return static_cast<float>(referenceHash(k)) * (hi - lo) * std::ldexp(1.0f, -32) + lo;
}

TEST(ParticleRandom, TheHashMatchesAnIndependentComputation) {
    // The edges of the 32-bit range, the sign bit and the constant that cancels the first xor,
    // which leaves zero for the rest of the hash.
    for (std::uint32_t k : {0u, 1u, 2u, 101u, 0xBC602Fu, 0x7FFFFFFFu, 0x80000000u, 0xFFFFFFFFu, 123456789u}) {
        EXPECT_EQ(particleHash(k), referenceHash(k)) << k;
    }
    for (std::uint32_t k = 0; k < 5000; k += 7) {
        ASSERT_EQ(particleHash(k), referenceHash(k)) << k;
        const float value = randomInRange(k, -3.0f, 5.0f);
        ASSERT_EQ(value, draw(k, -3.0f, 5.0f));
        ASSERT_GE(value, -3.0f);
        ASSERT_LE(value, 5.0f);
        ASSERT_GE(signedUnitRandom(k), -1.0f);
        ASSERT_LE(signedUnitRandom(k), 1.0f);
    }
    // Both ends of the range are 4, so the draw is multiplied by zero whatever the hash.
    EXPECT_EQ(randomAround(17, 4.0f, 0.0f), 4.0f) << "no variance, the base itself";
    // 4 - (-1) = 5 becomes the low end and 4 + (-1) = 3 the high end. The result stays between 3
    // and 5, but a given hash lands mirrored.
    EXPECT_EQ(randomAround(17, 4.0f, -1.0f), randomInRange(17, 5.0f, 3.0f)) << "a negative variance swaps the ends";
}

TEST(ParticleRandom, ConeCapsStayWithinTheirHalfAngle) {
    const float up[3] = {0.0f, 1.0f, 0.0f};
    const PConeFrame narrow = buildConeFrame(up, 0.0f);
    const PConeFrame wide = buildConeFrame(up, 3.14159265f);
    float lowest = 1.0f;
    // Two separate counters per direction, kept 1000 apart so that the 400 pairs share no value.
    for (std::uint32_t k = 0; k < 400; ++k) {
        float d[3];
        capDirection(narrow, k, k + 1000, d);
        ASSERT_NEAR(d[1], 1.0f, 1e-5f) << "half-angle 0: the direction itself";
        capDirection(wide, k, k + 1000, d);
        ASSERT_NEAR(d[0] * d[0] + d[1] * d[1] + d[2] * d[2], 1.0f, 1e-5f);
        // Tracks the y furthest from the axis. A cone of half-angle pi covers the whole sphere, so
        // 400 directions should come close to -1.
        lowest = std::min(lowest, d[1]);
    }
    EXPECT_LT(lowest, -0.9f) << "half-angle pi reaches the far side";
    std::uint32_t counter = 40;
    float ball[3];
    unitBallPoint(counter, ball);
    // The counter is passed by reference and moves by three for every try, accepted or not.
    EXPECT_EQ((counter - 40) % 3, 0u);
    EXPECT_LE(ball[0] * ball[0] + ball[1] * ball[1] + ball[2] * ball[2], 1.0f);
    float life[3];
    writeLifetime(life, -2.0f);
    // A lifetime below 0.01 is raised to it, which keeps the reciprocal in the second word finite:
    // 1 / 0.01 = 100.
    EXPECT_EQ(life[0], 0.01f);
    EXPECT_EQ(life[1], 100.0f);
}

// A block of records of the PositionVelocityLifetime element alone.
struct Records {
    // Zero-filled, so a record nobody wrote has lifetime 0 and fails any check against the 0.01
    // minimum. The block points into m_bytes, which must not be resized.
    explicit Records(std::uint32_t count) : m_bytes(count * 48, 0) {
        m_block.m_stride = 48;
        m_block.m_particles = m_bytes.data();
        m_block.m_particleCapacity = count;
    }
    Vector3 position(std::uint32_t index) const { return vectorAt(index, 0); }
    Vector3 velocity(std::uint32_t index) const { return vectorAt(index, 4); }
    // Word 10 keeps the whole lifetime, word 8 what remains of it and word 9 its reciprocal. At
    // birth words 8 and 10 are equal.
    float lifetime(std::uint32_t index) const { return floatAt(index, 10); }
    float floatAt(std::uint32_t index, std::uint32_t word) const {
        float value;
        // Copied out byte by byte because the storage is unsigned char; reading it through a float
        // pointer would break the aliasing rules.
        std::memcpy(&value, m_bytes.data() + index * 48 + word * 4, 4);
        return value;
    }
    Vector3 vectorAt(std::uint32_t index, std::uint32_t word) const {
        return Vector3(floatAt(index, word), floatAt(index, word + 1), floatAt(index, word + 2));
    }
    std::vector<unsigned char> m_bytes;
    PParticleProcessBlock m_block;
};

void expectNear(const Vector3& actual, const Vector3& expected, float tolerance = 1e-4f) {
    EXPECT_NEAR(actual.getX(), expected.getX(), tolerance);
    EXPECT_NEAR(actual.getY(), expected.getY(), tolerance);
    EXPECT_NEAR(actual.getZ(), expected.getZ(), tolerance);
}

class PositionEmitters : public ::testing::Test {
protected:
    void SetUp() override { ZizuzTest::ensureParticleTestsStarted(); }

    // The instance's frame: translated, its X axis along world y.
    template <class State>
    void place(State& state) {
        // A quarter turn about z plus a shift: the frame's x becomes world y and its y becomes
        // world -x. A point turned and moved by it takes (1, 0, 0) to (10, 1, 0), so a missing
        // turn or shift is visible in the result.
        state.m_instancePosition = Vector3(10.0f, 0.0f, 0.0f);
        state.m_instanceAxisX = Vector3(0.0f, 1.0f, 0.0f);
        state.m_instanceAxisY = Vector3(-1.0f, 0.0f, 0.0f);
        // Added to every particle's velocity, which is why the expected z components below end in
        // + 2.
        state.m_instanceVelocity = Vector3(0.0f, 0.0f, 2.0f);
    }
};

// In counter order a particle draws its speed, its lifetime, two direction angles and then x, y
// and z of its position.
TEST_F(PositionEmitters, TheBoxUsesSevenCounterValuesAParticleInItsOrder) {
    PEmitBoxPositionVelocityLifetimeState state;
    place(state);
    state.m_emitterPoint = Vector3(1.0f, 2.0f, 3.0f);
    Records records(2);
    std::uint32_t seed = 500;
    ASSERT_EQ(getEmitBoxPositionVelocityLifetime().emit(records.m_block, 2, seed, &state, 0), 2u);
    EXPECT_EQ(seed, 514u);
    for (std::uint32_t particle = 0; particle < 2; ++particle) {
        const std::uint32_t s = 500 + 7 * particle;
        // The ranges are the defaults, 12 plus or minus 2 for the speed and 3 plus or minus 0.5
        // for the lifetime.
        const float speed = draw(s, 10.0f, 14.0f);
        const float life = draw(s + 1, 2.5f, 3.5f);
        EXPECT_FLOAT_EQ(records.lifetime(particle), life);
        EXPECT_FLOAT_EQ(records.floatAt(particle, 8), life) << "remaining";
        EXPECT_FLOAT_EQ(records.floatAt(particle, 9), 1.0f / life);
        // The centre is (10, 0, 0) + (1, 2, 3) = (11, 2, 3) with one unit to either side. The
        // emitter point is shifted by the instance but not turned with it; turned, the centre
        // would be (8, 1, 3).
        expectNear(records.position(particle),
                   Vector3(draw(s + 4, 10.0f, 12.0f), draw(s + 5, 1.0f, 3.0f), draw(s + 6, 2.0f, 4.0f)));
        // D = transform(-1, 0, 0) = (0, -1, 0), turned by b about z then a about x.
        const float a = draw(s + 2, -0.8f, 0.8f);
        const float b = draw(s + 3, -0.8f, 0.8f);
        const float x = std::sin(b);
        const float y = -std::cos(b);
        // With both angles 0 this is (0, -1, 0) again. The two turns do not commute, so their
        // order is part of what is checked.
        const Vector3 u(x, std::cos(a) * y, std::sin(a) * y);
        expectNear(records.velocity(particle), Vector3(u.getX() * speed, u.getY() * speed, u.getZ() * speed + 2.0f));
    }
}

// Value 77 gives the speed, 78 the lifetime and 79 to 81 the jitter of the direction's three
// components.
TEST_F(PositionEmitters, TheConeJittersEachComponentOfItsDirectionAndUsesFiveValues) {
    PEmitConePositionVelocityLifetimeState state;
    place(state);
    Records records(1);
    std::uint32_t seed = 77;
    getEmitConePositionVelocityLifetime().emit(records.m_block, 1, seed, &state, 0);
    EXPECT_EQ(seed, 82u);
    expectNear(records.position(0), Vector3(10.0f, 0.0f, 0.0f));
    // The middle range has equal ends, so y is exactly 1, yet its counter value is still used up.
    const Vector3 j(draw(79, -0.3f, 0.3f), draw(80, 1.0f, 1.0f), draw(81, -0.3f, 0.3f));
    // transform: x along world y, y along world -x, z along z.
    Vector3 u(-j.getY(), j.getX(), j.getZ());
    // The jittered direction is no longer of unit length, so it is normalised before the speed is
    // applied. The instance's velocity is added afterwards and is not scaled.
    const float length = std::sqrt(u.getX() * u.getX() + u.getY() * u.getY() + u.getZ() * u.getZ());
    const float speed = draw(77, 10.0f, 14.0f);
    expectNear(records.velocity(0), Vector3(u.getX() / length * speed, u.getY() / length * speed,
                                            u.getZ() / length * speed + 2.0f));
}

TEST_F(PositionEmitters, TheSphereUsesFourValuesAndThreeForEachTryAtItsBallPoint) {
    PEmitSpherePositionVelocityLifetimeState state;
    state.m_emitterRadius = 3.0f;
    Records records(16);
    std::uint32_t seed = 9000;
    getEmitSpherePositionVelocityLifetime().emit(records.m_block, 16, seed, &state, 0);
    std::uint32_t s = 9000;
    for (std::uint32_t particle = 0; particle < 16; ++particle) {
        // The first four values are for speed, lifetime and direction, so the ball point starts at
        // the fifth.
        std::uint32_t c = s + 4;
        float x, y, z;
        // Repeats the rejection in step with the emission: a point in the cube from -1 to 1 is
        // redrawn until it lies in the unit ball. A different acceptance test would shift the
        // counter for all later particles.
        do {
            x = static_cast<float>(referenceHash(c)) * 2.0f * std::ldexp(1.0f, -32) - 1.0f;
            y = static_cast<float>(referenceHash(c + 1)) * 2.0f * std::ldexp(1.0f, -32) - 1.0f;
            z = static_cast<float>(referenceHash(c + 2)) * 2.0f * std::ldexp(1.0f, -32) - 1.0f;
            c += 3;
        } while (x * x + y * y + z * z > 1.0f);
        expectNear(records.position(particle), Vector3(3.0f * x, 3.0f * y, 3.0f * z));
        // The next particle starts where the last try ended, so particles have no fixed distance
        // in counter values.
        s = c;
    }
    EXPECT_EQ(seed, s);
}

TEST_F(PositionEmitters, TheHemisphereKeepsItsPointsOnThePolesSide) {
    PEmitHemispherePositionVelocityLifetimeState state;
    state.m_emitterPoint = Vector3(0.0f, 5.0f, 0.0f);
    state.m_emitterPole = Vector3(0.0f, 0.0f, -1.0f);
    Records records(200);
    std::uint32_t seed = 3;
    getEmitHemispherePositionVelocityLifetime().emit(records.m_block, 200, seed, &state, 0);
    for (std::uint32_t particle = 0; particle < 200; ++particle) {
        // The centre has z = 0 and the pole points along -z, so points on the pole's side have z
        // at most 0. The check of y below allows the radius of 1 around 5.
        ASSERT_LE(records.position(particle).getZ(), 0.0f) << particle;
        ASSERT_NEAR(records.position(particle).getY(), 5.0f, 1.0f + 1e-5f);
    }
}

// The fifth value places the particle on its segment, after speed, lifetime and direction have
// taken 20 to 23.
TEST_F(PositionEmitters, TheLineUsesFiveValuesAndPlacesItsSegmentInTheInstancesFrame) {
    PEmitLinePositionVelocityLifetimeState state;
    place(state);
    state.m_emitterPoint = Vector3(0.0f, 0.0f, 1.0f);
    Records records(1);
    std::uint32_t seed = 20;
    getEmitLinePositionVelocityLifetime().emit(records.m_block, 1, seed, &state, 0);
    EXPECT_EQ(seed, 25u);
    // A fraction along the default segment from the origin to (4, 0, 0): t = 0.5 gives 2 along the
    // frame's x, hence world (10, 2, 1).
    const float t = draw(24, 0.0f, 1.0f);
    // (4t, 0, 0) in the frame lies along world y; the offset is not turned.
    expectNear(records.position(0), Vector3(10.0f, 4.0f * t, 1.0f));
}

TEST_F(PositionEmitters, EdgeCasesOfTheFive) {
    struct Row {
        const char* m_what;
        // Emits eight particles from a state with one unusual setting; m_check is then called for
        // each of them with its index.
        std::function<void(Records&)> m_run;
        std::function<void(const Records&, std::uint32_t)> m_check;
    };
    const Row rows[] = {
        {"a box without extent starts every particle at its centre",
         [](Records& r) {
             PEmitBoxPositionVelocityLifetimeState state;
             state.m_emitterBox = Vector3(0, 0, 0);
             state.m_emitterPoint = Vector3(1, 2, 3);
             std::uint32_t seed = 1;
             getEmitBoxPositionVelocityLifetime().emit(r.m_block, 8, seed, &state, 0);
         },
         [](const Records& r, std::uint32_t i) { expectNear(r.position(i), Vector3(1, 2, 3)); }},
        {"a box without direction variance moves along its direction",
         [](Records& r) {
             PEmitBoxPositionVelocityLifetimeState state;
             state.m_emitterDirectionVariance = 0.0f;
             // Without speed variance the velocity is exactly 12 times the default direction (-1,
             // 0, 0).
             state.m_velocityVariance = 0.0f;
             std::uint32_t seed = 1;
             getEmitBoxPositionVelocityLifetime().emit(r.m_block, 8, seed, &state, 0);
         },
         [](const Records& r, std::uint32_t i) { expectNear(r.velocity(i), Vector3(-12, 0, 0)); }},
        {"a line without direction moves with the instance",
         [](Records& r) {
             PEmitLinePositionVelocityLifetimeState state;
             // A zero vector has no direction to normalise, so the particle's own speed must drop
             // out and leave the instance's velocity rather than NaN.
             state.m_emitterDirection = Vector3(0, 0, 0);
             state.m_instanceVelocity = Vector3(0, 3, 0);
             std::uint32_t seed = 1;
             getEmitLinePositionVelocityLifetime().emit(r.m_block, 8, seed, &state, 0);
         },
         [](const Records& r, std::uint32_t i) { expectNear(r.velocity(i), Vector3(0, 3, 0)); }},
        {"a cone without variance moves along its direction",
         [](Records& r) {
             PEmitConePositionVelocityLifetimeState state;
             state.m_emitterDirectionVariance = Vector3(0, 0, 0);
             // Length 2 on purpose: the direction is normalised, so the result is 12 and not 24.
             state.m_emitterDirection = Vector3(0, 0, 2);
             state.m_velocityVariance = 0.0f;
             std::uint32_t seed = 1;
             getEmitConePositionVelocityLifetime().emit(r.m_block, 8, seed, &state, 0);
         },
         [](const Records& r, std::uint32_t i) { expectNear(r.velocity(i), Vector3(0, 0, 12)); }},
        {"a line with equal ends starts every particle at its start",
         [](Records& r) {
             PEmitLinePositionVelocityLifetimeState state;
             // With both ends equal, the drawn fraction has no effect on the position.
             state.m_emitterLineStart = Vector3(2, 1, 0);
             state.m_emitterLineEnd = Vector3(2, 1, 0);
             std::uint32_t seed = 1;
             getEmitLinePositionVelocityLifetime().emit(r.m_block, 8, seed, &state, 0);
         },
         [](const Records& r, std::uint32_t i) { expectNear(r.position(i), Vector3(2, 1, 0)); }},
        {"a sphere without direction moves with the instance",
         [](Records& r) {
             PEmitSpherePositionVelocityLifetimeState state;
             state.m_emitterDirection = Vector3(0, 0, 0);
             std::uint32_t seed = 1;
             getEmitSpherePositionVelocityLifetime().emit(r.m_block, 8, seed, &state, 0);
         },
         [](const Records& r, std::uint32_t i) { expectNear(r.velocity(i), Vector3(0, 0, 0)); }},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.m_what);
        // New zeroed records for every row, so results from one row cannot satisfy the next.
        Records records(8);
        row.m_run(records);
        for (std::uint32_t particle = 0; particle < 8; ++particle) {
            row.m_check(records, particle);
            // Also proves that the record was written. The sphere row expects velocity zero, which
            // an untouched record would show too.
            EXPECT_GE(records.lifetime(particle), 0.01f);
        }
    }
}

// The draw runs from -1.5 to 2.5, and everything below 0.01 is raised to it. That is about 38
// percent, or some 24 of 64 particles, well above the 10 required.
TEST_F(PositionEmitters, ALifetimeVarianceBeyondTheLifetimeGivesSomeShortestLives) {
    PEmitConePositionVelocityLifetimeState state;
    state.m_lifetime = 0.5f;
    state.m_lifetimeVariance = 2.0f;
    Records records(64);
    std::uint32_t seed = 11;
    getEmitConePositionVelocityLifetime().emit(records.m_block, 64, seed, &state, 0);
    int shortest = 0;
    for (std::uint32_t particle = 0; particle < 64; ++particle) {
        shortest += records.lifetime(particle) == 0.01f ? 1 : 0;
        EXPECT_GE(records.lifetime(particle), 0.01f);
    }
    EXPECT_GT(shortest, 10);
}

TEST_F(PositionEmitters, ParametersLandInTheirMembersAndUnknownOnesAreIgnored) {
    PEmitSpherePositionVelocityLifetimeState sphere;
    PEmitLinePositionVelocityLifetimeState line;
    const float point[3] = {1, 2, 3};
    const float speed = 7.0f;
    const float radius = 9.0f;
    const float color[4] = {0.5f, 0.5f, 0.5f, 0.5f};
    // Names and values are parallel arrays. The colour and 42 match no member of these states and
    // must be passed over without disturbing the entries around them.
    const PEmissionParameter ids[] = {kEmissionPosition, kEmissionVelocity, kEmissionRadius, kEmissionColor, 42};
    const void* values[] = {point, &speed, &radius, color, &speed};
    getEmitSpherePositionVelocityLifetime().setParameters(&sphere, ids, values, 5);
    getEmitLinePositionVelocityLifetime().setParameters(&line, ids, values, 5);
    expectNear(sphere.m_emitterPoint, Vector3(1, 2, 3));
    EXPECT_EQ(sphere.m_velocity, 7.0f);
    // The same radius entry is also handed to the line state, which is checked below for members
    // that must keep their defaults.
    EXPECT_EQ(sphere.m_emitterRadius, 9.0f);
    EXPECT_EQ(line.m_velocity, 7.0f);
    EXPECT_EQ(line.m_lifetime, 3.0f) << "untouched";
    const PEmitLinePositionVelocityLifetimeState fresh;
    // Compares the bytes with those of a new state, so any write to the line's end would be
    // noticed, even one of a nearly equal value.
    EXPECT_EQ(std::memcmp(&line.m_emitterLineEnd, &fresh.m_emitterLineEnd, sizeof(Vector3)), 0);
    // A null state must be accepted without anything being written.
    getEmitLinePositionVelocityLifetime().setParameters(nullptr, ids, values, 5);
}

TEST_F(PositionEmitters, TheFiveAreRegisteredByName) {
    EXPECT_EQ(PParticleEmissionRegistry::findSemantic("EmitBoxPositionVelocityLifetime"),
              &getEmitBoxPositionVelocityLifetime());
    // Names are matched with case, so the lower-case spelling finds nothing.
    EXPECT_EQ(PParticleEmissionRegistry::findSemantic("emitboxpositionvelocitylifetime"), nullptr);
    EXPECT_EQ(PParticleEmissionRegistry::findSemantic("EmitSpherePositionVelocityLifetime")->getStateDescriptor(),
              PEmitSpherePositionVelocityLifetimeState::getStaticClassDescriptor());
    EXPECT_EQ(getEmitLinePositionVelocityLifetime().getElementType(0), getPositionVelocityLifetimeElement());
    // Index 0 is the single element these records need; null marks the end of the list.
    EXPECT_EQ(getEmitLinePositionVelocityLifetime().getElementType(1), nullptr);
    // Zero marks an emission that does not spawn from deaths.
    EXPECT_EQ(getEmitConePositionVelocityLifetime().m_death, 0u);
    Records records(1);
    std::uint32_t seed = 5;
    // A count of 0 returns before the state is needed, so null is accepted here.
    EXPECT_EQ(getEmitConePositionVelocityLifetime().emit(records.m_block, 0, seed, nullptr, 0), 0u);
    EXPECT_EQ(seed, 5u) << "nothing emitted, nothing drawn";
}

}  // namespace
