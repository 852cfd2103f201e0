// The curve updates over small blocks: the phase, the age-to-parameter
// mapping with its clamps, the three curve methods, envelopes, wrapping of
// angles and the states that are refused.
#include "engine/particles/update_spline.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstring>
#include <limits>
#include <string>
#include <vector>

#include "engine/particles/particle_process_block.h"
#include "tests/engine/particles/particle_test_support.h"

namespace {

using namespace Zizuz::PParticle;
using Zizuz::Math::Vector4;

// Runs the curve updates over records built from a list of ages and compares what they write with
// values worked out by hand or with a second curve. Aged turns ages into records, sizeCurve fills
// a state, and sizes runs the size update on a new block and returns the results. The tests go
// from the plain curve through its time clamps to blended envelopes, wrapped angles, size bounds
// and refused states. There is no fixture, so each test starts the particle module itself before
// it runs an update.
constexpr float kPi = 3.14159265f;

// Records of a PositionVelocityLifetime element of lifetime 1 (offset 0),
// the output element (48) and the envelope factors (64).
struct Aged {
    // A record is 20 floats, or 80 bytes. An age is stored as the life left of a lifetime of 1, so
    // age 0.25 becomes 0.75 in word 8, and an age of 1.5 gives -0.5, a particle past its end.
    explicit Aged(const std::vector<float>& ages, float factor = 0.0f) : m_floats(ages.size() * 20, 0.0f) {
        for (std::size_t index = 0; index < ages.size(); ++index) {
            float* record = m_floats.data() + index * 20;
            record[8] = 1.0f - ages[index];
            record[9] = 1.0f;
            // The output element starts with two markers, so a test can tell a field the update
            // wrote from one it left alone.
            record[12] = -9.0f;
            record[13] = -8.0f;
            for (int slot = 0; slot < 4; ++slot) {
                // The four factors start out equal; a test that cares which one is read overwrites
                // a single slot.
                record[16 + slot] = factor;
            }
        }
        m_block.m_stride = 80;
        m_block.m_particles = reinterpret_cast<unsigned char*>(m_floats.data());
        m_block.m_particleCount = static_cast<std::uint32_t>(ages.size());
        m_block.m_particleCapacity = m_block.m_particleCount;
    }
    // The output begins at word 12, so out(1, 1) reads float 33.
    float out(std::size_t index, int word = 0) const { return m_floats[index * 20 + 12 + word]; }
    // The process block points into this vector, which therefore has to keep its size and stay
    // with its owner.
    std::vector<float> m_floats;
    PParticleProcessBlock m_block;
};

// These are byte offsets: 48 is word 12 and 64 is word 16, matching the words that Aged fills and
// reads.
const std::uint8_t kSplineOffsets[4] = {0, 48, 64, 0};

// Sets the four control values and the method. The repeat count and the two times keep their
// defaults, and tests change them afterwards.
PUpdateSizeFromSplineState sizeCurve(float k0, float k1, float k2, float k3, PCurveMethod method) {
    PUpdateSizeFromSplineState state;
    state.m_size0 = k0;
    state.m_size1 = k1;
    state.m_size2 = k2;
    state.m_size3 = k3;
    state.m_curveMethod = method;
    return state;
}

// Builds a new block on every call, so two calls with the same ages can be compared without one
// seeing the other's output. The const_cast is there because update takes a state it could write
// to.
std::vector<float> sizes(const PUpdateSizeFromSplineState& state, const std::vector<float>& ages) {
    Aged aged(ages);
    getUpdateSizeFromSpline().update(aged.m_block, const_cast<PUpdateSizeFromSplineState*>(&state), kSplineOffsets);
    std::vector<float> values;
    for (std::size_t index = 0; index < ages.size(); ++index) {
        values.push_back(aged.out(index));
    }
    return values;
}

TEST(SplineUpdates, TheCurveTableOfAgesRepeatsTimesAndMethods) {
    ZizuzTest::ensureParticleTestsStarted();
    // The ages and the expected values run in parallel, so both lists in a row must have the same
    // length.
    struct Row {
        const char* m_case;
        PCurveMethod m_method;
        float m_repeat;
        float m_time1;
        float m_time2;
        float m_controls[4];
        std::vector<float> m_ages;
        std::vector<float> m_expected;
    };
    const float third = 1.0f / 3.0f;
    // With times at thirds and control values 1 to 4 the linear curve is 1 + 3 x phase. Repeat 2
    // puts age 0.5 at phase 0, giving 1, while age 1 counts as the end, giving 4, and not as
    // another start. Repeat 2.5 stops at phase 0.5, so 2.5. Below a repeat of 0.01 the last value
    // holds throughout. In the Bézier rows the last control value weighs 0.125 at the middle, so 8
    // gives 1. The step method ends on the third value.
    const Row rows[] = {
        {"age 0, Bézier", kCurveBezier, 1.0f, third, 2 * third, {1, 2, 3, 4}, {0.0f}, {1.0f}},
        {"age 0, linear", kCurveLinear, 1.0f, third, 2 * third, {1, 2, 3, 4}, {0.0f}, {1.0f}},
        {"age 0, step", kCurveStep, 1.0f, third, 2 * third, {1, 2, 3, 4}, {0.0f}, {1.0f}},
        {"the end and past it, Bézier", kCurveBezier, 1.0f, third, 2 * third, {1, 2, 3, 4}, {1.0f, 1.5f}, {4.0f, 4.0f}},
        {"the end and past it, linear", kCurveLinear, 1.0f, third, 2 * third, {1, 2, 3, 4}, {1.0f, 1.5f}, {4.0f, 4.0f}},
        {"the end and past it, step", kCurveStep, 1.0f, third, 2 * third, {1, 2, 3, 4}, {1.0f, 1.5f}, {3.0f, 3.0f}},
        {"Bézier weights at the middle", kCurveBezier, 1.0f, third, 2 * third, {0, 0, 0, 8}, {0.5f}, {1.0f}},
        {"repeat 2, linear", kCurveLinear, 2.0f, third, 2 * third, {1, 2, 3, 4}, {0.5f, 1.0f}, {1.0f, 4.0f}},
        {"repeat 2, step", kCurveStep, 2.0f, third, 2 * third, {1, 2, 3, 4}, {0.5f, 1.0f}, {1.0f, 3.0f}},
        {"repeat 2.5 ends at phase 0.5", kCurveLinear, 2.5f, third, 2 * third, {1, 2, 3, 4}, {1.0f}, {2.5f}},
        {"repeat below 0.01", kCurveLinear, 0.005f, third, 2 * third, {1, 2, 3, 4}, {0.0f, 0.3f, 1.0f}, {4, 4, 4}},
        {"repeat 0", kCurveBezier, 0.0f, third, 2 * third, {1, 2, 3, 4}, {0.0f, 0.7f}, {4, 4}},
        {"linear through its times", kCurveLinear, 1.0f, 0.25f, 0.5f, {0, 10, 20, 30}, {0.25f, 0.375f, 0.75f}, {10, 15, 25}},
        {"step never the last value", kCurveStep, 1.0f, third, 2 * third, {1, 2, 3, 4},
         {0.0f, 0.3f, 0.5f, 0.7f, 0.99f}, {1, 1, 2, 3, 3}},
        {"a method past 2 is Bézier", static_cast<PCurveMethod>(7), 1.0f, third, 2 * third, {0, 0, 0, 8}, {0.5f}, {1.0f}},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.m_case);
        PUpdateSizeFromSplineState state =
            sizeCurve(row.m_controls[0], row.m_controls[1], row.m_controls[2], row.m_controls[3], row.m_method);
        state.m_repeatCount = row.m_repeat;
        state.m_time1 = row.m_time1;
        state.m_time2 = row.m_time2;
        const std::vector<float> values = sizes(state, row.m_ages);
        for (std::size_t index = 0; index < values.size(); ++index) {
            // The tolerance leaves room for phases that land on a knot with a rounding error, as
            // the products of the repeat count do.
            EXPECT_NEAR(values[index], row.m_expected[index], 1e-4f) << "age " << row.m_ages[index];
        }
    }
    // At age 0 the value is control value 0 itself, not a near one.
    for (PCurveMethod method : {kCurveBezier, kCurveLinear, kCurveStep}) {
        // Compared exactly, which the table's tolerance could not show. The value 0.3 has no exact
        // float form, so a weighted sum could easily miss it.
        EXPECT_EQ(sizes(sizeCurve(0.3f, 2, 3, 4, method), {0.0f})[0], 0.3f);
    }
}

TEST(SplineUpdates, StoredTimesAreClampedIntoOrder) {
    ZizuzTest::ensureParticleTestsStarted();
    // The ages lie on both sides of the limits: 0.0004 and 0.002 around 0.001, and 0.998 and
    // 0.9995 around the largest second time, 0.999.
    const std::vector<float> ages = {0.0004f, 0.002f, 0.3f, 0.5f, 0.55f, 0.9f, 0.998f, 0.9995f};
    struct Row {
        float m_time1;
        float m_time2;
        float m_sameTime1;
        float m_sameTime2;
    };
    // The first pair is what the state stores, the second what it must behave like. The first time
    // is held within 0.001 to 0.997, the second at least 0.001 after it and at most 0.999. So 1
    // and 0.2 become 0.997 and 0.998. Without the gap, equal times such as 0.5 and 0.5 would leave
    // a segment of no length to divide by. NaN falls to the outer limits.
    const Row rows[] = {
        {0.0f, 0.5f, 0.001f, 0.5f},
        {-3.0f, 0.5f, 0.001f, 0.5f},
        {1.0f, 0.999f, 0.997f, 0.999f},
        {1.0f, 0.2f, 0.997f, 0.998f},
        {0.5f, 0.2f, 0.5f, 0.501f},
        {0.5f, 0.5f, 0.5f, 0.501f},
        {0.4f, 1.0f, 0.4f, 0.999f},
        {std::numeric_limits<float>::quiet_NaN(), std::numeric_limits<float>::quiet_NaN(), 0.001f, 0.999f},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(std::to_string(row.m_time1) + " " + std::to_string(row.m_time2));
        PUpdateSizeFromSplineState stored = sizeCurve(0, 10, 20, 30, kCurveLinear);
        stored.m_time1 = row.m_time1;
        stored.m_time2 = row.m_time2;
        // A copy that differs in the two times alone, so a difference in the results can come only
        // from the clamping.
        PUpdateSizeFromSplineState clamped = stored;
        clamped.m_time1 = row.m_sameTime1;
        clamped.m_time2 = row.m_sameTime2;
        const std::vector<float> a = sizes(stored, ages);
        const std::vector<float> b = sizes(clamped, ages);
        for (std::size_t index = 0; index < ages.size(); ++index) {
            EXPECT_NEAR(a[index], b[index], 1e-3f) << ages[index];
            // Checked apart from the comparison, so that an infinity from a very short segment is
            // named as such.
            EXPECT_TRUE(std::isfinite(a[index]));
        }
    }
}

TEST(SplineUpdates, EnvelopesBlendByTheChosenFactorAndColoursShareOneParameter) {
    ZizuzTest::ensureParticleTestsStarted();
    const std::vector<float> ages = {0.0f, 0.2f, 0.6f, 1.0f};
    PUpdateSizeFromSplineEnvelopeState envelope;
    const float a[4] = {1, 5, -2, 7};
    const float b[4] = {10, 0, 4, -3};
    envelope.m_sizeA0 = a[0], envelope.m_sizeA1 = a[1], envelope.m_sizeA2 = a[2], envelope.m_sizeA3 = a[3];
    envelope.m_sizeB0 = b[0], envelope.m_sizeB1 = b[1], envelope.m_sizeB2 = b[2], envelope.m_sizeB3 = b[3];
    // The plain size update supplies the reference curves. The envelope is given no method or
    // times, so this also holds its defaults to Bézier and to the times of the plain state.
    const std::vector<float> curveA = sizes(sizeCurve(a[0], a[1], a[2], a[3], kCurveBezier), ages);
    const std::vector<float> curveB = sizes(sizeCurve(b[0], b[1], b[2], b[3], kCurveBezier), ages);
    for (float factor : {0.0f, 1.0f, 0.25f}) {
        SCOPED_TRACE(factor);
        Aged aged(ages);
        for (std::size_t index = 0; index < ages.size(); ++index) {
            // Writes slot 2 alone and leaves the others at 0. An update that read a different slot
            // would return curve A and fail for the factors 1 and 0.25.
            aged.m_floats[index * 20 + 16 + 2] = factor;
        }
        envelope.m_interpolatorSelect = 2;
        getUpdateSizeFromSplineEnvelope().update(aged.m_block, &envelope, kSplineOffsets);
        for (std::size_t index = 0; index < ages.size(); ++index) {
            // At age 0 with factor 0.25 this is 1 + (10 - 1) x 0.25 = 3.25.
            const float expected = curveA[index] + (curveB[index] - curveA[index]) * factor;
            if (factor == 0.0f) {
                EXPECT_EQ(aged.out(index), curveA[index]) << "curve A exactly";
            } else {
                EXPECT_NEAR(aged.out(index), expected, 1e-5f);
            }
        }
    }

    // The control values are equal in pairs, so the colour is flat up to the first time, changes
    // between the two and is flat again.
    PUpdateColorFromSplineState colour;
    colour.m_color0 = Vector4(0, 1, 2, 3);
    colour.m_color1 = Vector4(0, 1, 2, 3);
    colour.m_color2 = Vector4(4, 1, 0, 3);
    colour.m_color3 = Vector4(4, 1, 0, 3);
    colour.m_curveMethod = kCurveLinear;
    Aged coloured({0.0f, 0.5f, 1.0f});
    getUpdateColorFromSpline().update(coloured.m_block, &colour, kSplineOffsets);
    // At age 0 the whole colour has to be control value 0 exactly, so the four words are compared
    // without a tolerance.
    EXPECT_EQ(std::vector<float>(coloured.m_floats.begin() + 12, coloured.m_floats.begin() + 16),
              (std::vector<float>{0, 1, 2, 3}));
    // Age 0.5 is halfway between the two times: x is halfway from 0 to 4, and z halfway from 2 to
    // 0. The components move together because one curve position serves them all.
    EXPECT_NEAR(coloured.out(1, 0), 2.0f, 1e-4f);
    EXPECT_NEAR(coloured.out(1, 2), 1.0f, 1e-4f);
    EXPECT_NEAR(coloured.out(2, 0), 4.0f, 1e-4f);
    EXPECT_NEAR(coloured.out(2, 3), 3.0f, 1e-4f);
}

TEST(SplineUpdates, AnglesWrapAfterBlendingAndOnlyTheWrittenFieldChanges) {
    ZizuzTest::ensureParticleTestsStarted();
    PUpdateOrientation2DFromSplineState angle;
    // Four equal control values make the curve constant, so what is checked is the wrap alone: -90
    // degrees comes out as 270.
    angle.m_orientation0 = angle.m_orientation1 = angle.m_orientation2 = angle.m_orientation3 = -kPi / 2;
    Aged turned({0.0f, 0.5f, 1.0f});
    getUpdateOrientation2DFromSpline().update(turned.m_block, &angle, kSplineOffsets);
    for (std::size_t index = 0; index < 3; ++index) {
        EXPECT_NEAR(turned.out(index, 0), 3 * kPi / 2, 1e-5f);
        EXPECT_EQ(turned.out(index, 1), -8.0f) << "the angular velocity stays";
    }

    PUpdateOrientation2DFromSplineEnvelopeState blended;
    blended.m_orientationA0 = blended.m_orientationA1 = blended.m_orientationA2 = blended.m_orientationA3 = 1.0f;
    blended.m_orientationB0 = blended.m_orientationB1 = blended.m_orientationB2 = blended.m_orientationB3 = -3.0f;
    // The blend gives 1 + (-3 - 1) x 0.5 = -1. Wrapping -3 first would have blended 1 with about
    // 3.28 and ended near 2.14.
    Aged half({0.3f}, 0.5f);
    getUpdateOrientation2DFromSplineEnvelope().update(half.m_block, &blended, kSplineOffsets);
    EXPECT_NEAR(half.out(0), 2 * kPi - 1.0f, 1e-5f) << "-1 after blending, then wrapped";

    PUpdateAngularVelocity2DFromSplineState spin;
    spin.m_angularVelocity0 = spin.m_angularVelocity1 = spin.m_angularVelocity2 = spin.m_angularVelocity3 = -20.0f;
    Aged spun({0.5f});
    getUpdateAngularVelocity2DFromSpline().update(spun.m_block, &spin, kSplineOffsets);
    // This update writes the second word of the element, so the marker in the first must survive.
    // In the orientation update it is the other way round.
    EXPECT_EQ(spun.out(0, 0), -9.0f) << "the angle stays";
    EXPECT_NEAR(spun.out(0, 1), -20.0f, 1e-4f) << "not wrapped";

    // Values no stepping wrap could end on finish all the same.
    for (float huge : {1e30f, -1e30f, std::numeric_limits<float>::infinity(), std::numeric_limits<float>::quiet_NaN()}) {
        // A float near 1e30 is far coarser than one turn, so subtracting a turn leaves it
        // unchanged and a loop doing that would not end.
        angle.m_orientation0 = angle.m_orientation1 = angle.m_orientation2 = angle.m_orientation3 = huge;
        Aged wild({0.4f});
        getUpdateOrientation2DFromSpline().update(wild.m_block, &angle, kSplineOffsets);
        EXPECT_GE(wild.out(0), 0.0f) << huge;
        EXPECT_LE(wild.out(0), 2 * kPi) << huge;
    }
}

TEST(SplineUpdates, MaximumSizesAndRefusedFactorChoices) {
    ZizuzTest::ensureParticleTestsStarted();
    PUpdateSizeFromSplineState curve = sizeCurve(1.0f, -3.0f, 2.0f, 0.5f, kCurveBezier);
    // The bound is the largest control value by magnitude, here 3 from -3. A Bézier curve stays
    // within the range of its control values, so no size on it can be larger. Without a state the
    // bound is 0.
    EXPECT_EQ(getUpdateSizeFromSpline().getMaxSize(&curve, nullptr), 3.0f);
    EXPECT_EQ(getUpdateSizeFromSpline().getMaxSize(nullptr, nullptr), 0.0f);
    PUpdateSizeFromSplineEnvelopeState envelope;
    envelope.m_sizeB3 = -6.0f;
    EXPECT_EQ(getUpdateSizeFromSplineEnvelope().getMaxSize(&envelope, nullptr), 6.0f);
    // The colour update writes no size and so adds nothing to the bound.
    PUpdateColorFromSplineState colour;
    EXPECT_EQ(getUpdateColorFromSpline().getMaxSize(&colour, nullptr), 0.0f);

    EXPECT_TRUE(getUpdateSizeFromSplineEnvelope().acceptsState(&envelope));
    // There are four factors, so 3 is the last choice accepted and 4 the first refused.
    envelope.m_interpolatorSelect = 3;
    EXPECT_TRUE(getUpdateSizeFromSplineEnvelope().acceptsState(&envelope));
    envelope.m_interpolatorSelect = 4;
    EXPECT_FALSE(getUpdateSizeFromSplineEnvelope().acceptsState(&envelope));
    envelope.m_interpolatorSelect = 0xFFFFFFFFu;
    EXPECT_FALSE(getUpdateSizeFromSplineEnvelope().acceptsState(&envelope));
    // Run all the same, it reads the last factor and nothing past the element.
    Aged aged({1.0f}, 0.0f);
    // The selector still holds the refused 0xFFFFFFFF. Slot 3 is the one factor set to 1, so
    // reading it gives curve B, whose value at the end of life is -6; another slot would give
    // curve A.
    aged.m_floats[16 + 3] = 1.0f;
    getUpdateSizeFromSplineEnvelope().update(aged.m_block, &envelope, kSplineOffsets);
    EXPECT_NEAR(aged.out(0), -6.0f, 1e-5f);
    EXPECT_TRUE(getUpdateSizeFromSpline().acceptsState(&curve));

    // Defaults: the identity mapping and control values 1.
    PUpdateSizeFromSplineState defaults;
    EXPECT_EQ(defaults.m_time1, 0.33333334f);
    EXPECT_EQ(defaults.m_time2, 0.6666667f);
    // Four control values of 1 make the curve 1 at every age, so an untouched state writes a plain
    // size of 1.
    EXPECT_EQ(sizes(defaults, {0.4f})[0], 1.0f);
    // With no particles and no state, the update has to return without reading either.
    Aged untouched({});
    getUpdateSizeFromSpline().update(untouched.m_block, nullptr, kSplineOffsets);
}

}  // namespace
