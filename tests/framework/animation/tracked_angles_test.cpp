#include "framework/animation/tracked_angles.h"

#include <gtest/gtest.h>

#include <bit>
#include <cmath>
#include <cstdint>
#include <limits>
#include <utility>
#include <vector>

#include "framework/animation/matrix_helpers.h"

namespace {

using Zizuz::Math::Quat;
using Zizuz::Math::Vector3;

const Vector3 kWide(-6.2831855f, -6.2831855f, -6.2831855f);
const Vector3 kWideHigh(6.2831855f, 6.2831855f, 6.2831855f);

// Adds steps (radians, one per axis) by their sines and cosines.
bool addSteps(FDaeTrackedAngles& tracked, const Vector3& steps, const Vector3& low = kWide,
              const Vector3& high = kWideHigh) {
    float sines[4] = {0.0f, 0.0f, 0.0f, 0.0f};
    float cosines[4] = {1.0f, 1.0f, 1.0f, 1.0f};
    for (int axis = 0; axis < 3; ++axis) {
        sines[axis] = std::sin(steps[axis]);
        cosines[axis] = std::cos(steps[axis]);
    }
    return tracked.addWithin(sines, cosines, low, high);
}

// Each axis walks its own way past +pi or -pi and back: the value read
// after every step is the running sum, the turns counted on the way.
// The angles read back stand for atan2 of their sine and cosine: all the
// way round at any scale, on the axes and at signed zeros (the half turns
// either side of -pi), and the library's own answer where none is finite.
TEST(TrackedAngles, PrincipalAnglesAreThoseOfAtan2) {
    for (const float scale : {1.0f, 1e-30f, 3.5f, 1e30f}) {
        for (int step = -2000; step <= 2000; ++step) {
            const float angle = static_cast<float>(step) * (3.14159274f / 2000.0f);
            const float sine = std::sin(angle) * scale;
            const float cosine = std::cos(angle) * scale;
            EXPECT_NEAR(principalAngle(sine, cosine), std::atan2(sine, cosine), 5e-7f) << angle << " at " << scale;
        }
    }
    const float inf = std::numeric_limits<float>::infinity();
    struct Edge {
        float sine;
        float cosine;
    };
    const Edge edges[] = {{0.0f, 1.0f},  {-0.0f, 1.0f}, {0.0f, -1.0f}, {-0.0f, -1.0f}, {1.0f, 0.0f},   {1.0f, -0.0f},
                          {-1.0f, 0.0f}, {-1.0f, -0.0f}, {0.0f, 0.0f},  {-0.0f, -0.0f}, {inf, 1.0f},    {1.0f, -inf},
                          {inf, -inf},   {-inf, inf},    {1e-45f, -1.0f}, {-1e-45f, 1.0f}};
    for (const Edge& e : edges) {
        const float expected = std::atan2(e.sine, e.cosine);
        const float read = principalAngle(e.sine, e.cosine);
        EXPECT_NEAR(read, expected, 5e-7f) << e.sine << ", " << e.cosine;
        EXPECT_EQ(std::signbit(read), std::signbit(expected)) << e.sine << ", " << e.cosine;
    }
    EXPECT_TRUE(std::isnan(principalAngle(std::nanf(""), 1.0f)));
}

// All three axes read at once give each axis's own reading to the bit, turns
// and signed zeros included; a pair without a finite larger part (read by
// atan2) on any axis makes no difference either.
TEST(TrackedAngles, AllAxesReadAtOnceAreEachAxisReadAlone) {
    const float inf = std::numeric_limits<float>::infinity();
    std::vector<std::pair<float, float>> pairs = {{0.0f, 1.0f},   {-0.0f, 1.0f},  {0.0f, -1.0f},  {-0.0f, -1.0f},
                                                  {1.0f, 0.0f},   {-1.0f, -0.0f}, {0.7f, 0.7f},   {-0.7f, -0.7f},
                                                  {1e-45f, -1.0f}, {inf, 1.0f},   {0.0f, 0.0f},   {std::nanf(""), 1.0f}};
    for (const float scale : {1.0f, 1e-30f, 3.5f, 1e30f}) {
        for (int step = -200; step <= 200; ++step) {
            const float angle = static_cast<float>(step) * (3.14159274f / 200.0f);
            pairs.emplace_back(std::sin(angle) * scale, std::cos(angle) * scale);
        }
    }
    const std::int32_t turns[] = {0, 1, -1, 2, -3};
    // Every pair on every axis with every turn count.
    for (std::size_t index = 0; index < pairs.size() * 5; ++index) {
        FDaeTrackedAngles tracked;
        tracked.reset();
        for (std::size_t axis = 0; axis < 3; ++axis) {
            const auto& pair = pairs[(index / 5 + axis * 7) % pairs.size()];
            tracked.m_sines[axis] = pair.first;
            tracked.m_cosines[axis] = pair.second;
            tracked.m_turns[axis] = turns[(index + axis) % 5];
        }
        const Vector3 read = tracked.angles();
        for (int axis = 0; axis < 3; ++axis) {
            const float alone = tracked.angle(axis);
            EXPECT_EQ(std::bit_cast<std::uint32_t>(read[axis]), std::bit_cast<std::uint32_t>(alone))
                << "axis " << axis << ": " << tracked.m_sines[axis] << ", " << tracked.m_cosines[axis] << " turns "
                << tracked.m_turns[axis] << " read " << read[axis] << " alone " << alone;
        }
    }
}

TEST(TrackedAngles, SumsFollowTheirStepsPastPiAndBack) {
    const Vector3 start(3.0f, -3.0f, 0.5f);
    const Vector3 steps[] = {
        {0.3f, -0.3f, 1.0f},   // 3.3, -3.3, 1.5: x up past pi, y down past -pi
        {0.5f, -0.5f, 1.2f},   // 3.8, -3.8, 2.7
        {-1.2f, 1.2f, 0.9f},   // 2.6, -2.6, 3.6: x and y back inside, z past pi
        {-0.4f, 0.4f, -1.3f},  // 2.2, -2.2, 2.3: z back
        {2.0f, -2.0f, -3.0f},  // 4.2, -4.2, -0.7
        {-3.0f, 3.0f, -2.9f},  // 1.2, -1.2, -3.6: z down past -pi
        {-2.5f, 2.5f, 0.5f},   // -1.3, 1.3, -3.1: z back inside
    };
    FDaeTrackedAngles tracked;
    tracked.setExact(start);
    Vector3 sum = start;
    for (const Vector3& step : steps) {
        ASSERT_TRUE(addSteps(tracked, step)) << sum[0] << ", " << sum[1] << ", " << sum[2];
        sum = sum + step;
        for (int axis = 0; axis < 3; ++axis) {
            EXPECT_NEAR(tracked.angle(axis), sum[axis], 1e-5f) << "axis " << axis << " at " << sum[axis];
        }
    }
    const Vector3 read = tracked.angles();
    EXPECT_NEAR(read.getX(), sum.getX(), 1e-5f);
    EXPECT_NEAR(read.getZ(), sum.getZ(), 1e-5f);
}

TEST(TrackedAngles, ExactValuesKeepTheirTurns) {
    FDaeTrackedAngles tracked;
    tracked.reset();
    EXPECT_EQ(tracked.angle(0), 0.0f);
    const Vector3 values(7.0f, -4.0f, 3.14159274f);
    tracked.setExact(values);
    for (int axis = 0; axis < 3; ++axis) {
        EXPECT_NEAR(tracked.angle(axis), values[axis], 1e-5f) << axis;
    }
}

// The addition refuses, leaving the angles as they were, wherever a clamp
// to the limits could act on any axis.
TEST(TrackedAngles, AdditionsALimitCouldClampAreRefused) {
    struct Case {
        const char* name;
        float start;
        float step;
        float low;
        float high;
        bool taken;
    };
    const Case cases[] = {
        {"limits inside pi", 0.0f, 0.5f, -1.0f, 1.0f, false},
        {"past pi within 2 pi", 3.0f, 0.5f, -6.2831855f, 6.2831855f, true},
        {"past 2 pi", 6.0f, 0.5f, -6.2831855f, 6.2831855f, false},
        {"below -pi within -2 pi", -3.0f, -0.5f, -6.2831855f, 6.2831855f, true},
        {"below -2 pi", -6.0f, -0.5f, -6.2831855f, 6.2831855f, false},
        {"past pi with a high limit of pi", 3.0f, 0.5f, -6.2831855f, 3.5f, false},
        {"a second turn", 9.0f, 0.5f, -20.0f, 20.0f, false},
    };
    for (const Case& c : cases) {
        FDaeTrackedAngles tracked;
        tracked.setExact(Vector3(c.start, 0.0f, 0.0f));
        const Vector3 low(c.low, -6.2831855f, -6.2831855f);
        const Vector3 high(c.high, 6.2831855f, 6.2831855f);
        EXPECT_EQ(addSteps(tracked, Vector3(c.step, 0.0f, 0.0f), low, high), c.taken) << c.name;
        EXPECT_NEAR(tracked.angle(0), c.taken ? c.start + c.step : c.start, 1e-5f) << c.name;
    }
}

// The sines and cosines of a turn's Euler angles agree with the angles
// matrix3ToEuler reads from its matrix; near the gimbal case none are given.
TEST(TrackedAngles, TurnsGiveTheSinesOfTheirEulerAngles) {
    struct Case {
        Vector3 axis;
        float angle;
        bool given;
    };
    const Case cases[] = {
        {{1.0f, 0.0f, 0.0f}, 0.7f, true},     {{0.0f, 1.0f, 0.0f}, -1.2f, true},
        {{0.0f, 0.0f, 1.0f}, 2.9f, true},     {{0.6f, 0.0f, 0.8f}, 3.1f, true},
        {{0.48f, 0.6f, 0.64f}, -2.4f, true},  {{0.0f, 1.0f, 0.0f}, 1.5707964f, false},
        {{0.0f, 1.0f, 0.0f}, -1.56f, false},
    };
    for (const Case& c : cases) {
        const Quat turn = Quat::rotation(c.angle, c.axis);
        float sines[4];
        float cosines[4];
        ASSERT_EQ(eulerSinesOfTurn(turn, sines, cosines), c.given) << c.angle;
        if (!c.given) {
            continue;
        }
        const Vector3 euler = matrix3ToEuler(quaternionToMatrix3(turn));
        for (int axis = 0; axis < 3; ++axis) {
            EXPECT_NEAR(sines[axis], std::sin(euler[axis]), 1e-6f) << c.angle << " axis " << axis;
            EXPECT_NEAR(cosines[axis], std::cos(euler[axis]), 1e-6f) << c.angle << " axis " << axis;
        }
    }
}

// A turn scaled by any length within the range gives the sines and
// cosines of its unit turn (the passes hand over (u x v, |u| |v| + u.v)
// without normalising it); outside the range it gives none, and a scaled
// near-gimbal turn none either.
TEST(TrackedAngles, ScaledTurnsGiveTheSinesOfTheirUnitTurn) {
    const Quat turns[] = {Quat::rotation(0.7f, Vector3(1.0f, 0.0f, 0.0f)),
                          Quat::rotation(-2.4f, Vector3(0.48f, 0.6f, 0.64f)),
                          Quat::rotation(1.2f, Vector3(0.0f, 0.6f, 0.8f))};
    for (const Quat& turn : turns) {
        __m128 unitSines;
        __m128 unitCosines;
        ASSERT_TRUE(eulerSinesOfTurn(_mm_loadu_ps(turn.m_elements), 1.0f, unitSines, unitCosines));
        float unit[8];
        _mm_storeu_ps(unit, unitSines);
        _mm_storeu_ps(unit + 4, unitCosines);
        for (const float scale : {1e-7f, 0.02f, 3.0f, 9e6f}) {
            const __m128 scaled = _mm_mul_ps(_mm_loadu_ps(turn.m_elements), _mm_set1_ps(scale));
            __m128 sines;
            __m128 cosines;
            ASSERT_TRUE(eulerSinesOfTurn(scaled, scale * scale, sines, cosines)) << scale;
            float seen[8];
            _mm_storeu_ps(seen, sines);
            _mm_storeu_ps(seen + 4, cosines);
            for (int lane = 0; lane < 8; ++lane) {
                EXPECT_NEAR(seen[lane], unit[lane], 1e-6f) << "scale " << scale << " lane " << lane;
            }
        }
        for (const float scale : {1e-9f, 1e9f}) {
            const __m128 scaled = _mm_mul_ps(_mm_loadu_ps(turn.m_elements), _mm_set1_ps(scale));
            __m128 sines;
            __m128 cosines;
            EXPECT_FALSE(eulerSinesOfTurn(scaled, scale * scale, sines, cosines)) << scale;
        }
    }
    const Quat gimbal = Quat::rotation(1.5707964f, Vector3(0.0f, 1.0f, 0.0f));
    __m128 sines;
    __m128 cosines;
    EXPECT_FALSE(eulerSinesOfTurn(_mm_mul_ps(_mm_loadu_ps(gimbal.m_elements), _mm_set1_ps(40.0f)), 1600.0f, sines, cosines));
}

// The first pass turns round the axes whose sign disagrees with the
// animated rotation's: every mix of a sine and cosine (signed zeros, the
// half circles, NaN), turns and a wanted sign, three axes at a time, against
// signOfAtan2 axis by axis; the sines bit for bit, the fourth lanes kept.
TEST(TrackedAngles, MatchingSignsTurnRoundTheAxesThatDisagree) {
    const float nan = std::numeric_limits<float>::quiet_NaN();
    const float sineValues[] = {0.0f, -0.0f, 0.6f, -0.6f, nan};
    const float cosineValues[] = {1.0f, -1.0f, 0.0f, -0.0f, nan};
    const std::int32_t turnValues[] = {0, 1, -1, 2};
    const float wanted[] = {-1.0f, 0.0f, 1.0f};
    struct Axis {
        float sine;
        float cosine;
        std::int32_t turns;
        float sign;
    };
    std::vector<Axis> axes;
    for (const float sine : sineValues) {
        for (const float cosine : cosineValues) {
            for (const std::int32_t turns : turnValues) {
                for (const float sign : wanted) {
                    axes.push_back({sine, cosine, turns, sign});
                }
            }
        }
    }
    std::uint32_t flips = 0;
    for (std::size_t first = 0; first < axes.size(); first += 3) {
        FDaeTrackedAngles tracked;
        tracked.reset();
        float signs[3] = {0.0f, 0.0f, 0.0f};
        for (int axis = 0; axis < 3; ++axis) {
            const Axis& a = axes[(first + static_cast<std::size_t>(axis)) % axes.size()];
            tracked.m_sines[axis] = a.sine;
            tracked.m_cosines[axis] = a.cosine;
            tracked.m_turns[axis] = a.turns;
            signs[axis] = a.sign;
        }
        const FDaeTrackedAngles before = tracked;
        const __m128 sines = tracked.matchSigns(_mm_loadu_ps(before.m_sines), _mm_loadu_ps(before.m_cosines),
                                                Vector3(signs[0], signs[1], signs[2]));
        float returned[4];
        _mm_storeu_ps(returned, sines);
        for (int axis = 0; axis < 3; ++axis) {
            const std::int32_t turns = before.m_turns[axis];
            const float sign = turns != 0 ? static_cast<float>(turns) : signOfAtan2(before.m_sines[axis], before.m_cosines[axis]);
            const bool flip = signs[axis] * sign < 0.0f;
            flips += flip ? 1u : 0u;
            const float sine = flip ? -before.m_sines[axis] : before.m_sines[axis];
            SCOPED_TRACE(testing::Message() << "sine " << before.m_sines[axis] << ", cosine " << before.m_cosines[axis]
                                            << ", turns " << turns << ", wanted " << signs[axis]);
            EXPECT_EQ(std::bit_cast<std::uint32_t>(tracked.m_sines[axis]), std::bit_cast<std::uint32_t>(sine));
            EXPECT_EQ(std::bit_cast<std::uint32_t>(returned[axis]), std::bit_cast<std::uint32_t>(sine));
            EXPECT_EQ(tracked.m_turns[axis], flip ? -turns : turns);
            EXPECT_EQ(std::bit_cast<std::uint32_t>(tracked.m_cosines[axis]), std::bit_cast<std::uint32_t>(before.m_cosines[axis]));
        }
        EXPECT_EQ(std::bit_cast<std::uint32_t>(tracked.m_sines[3]), std::bit_cast<std::uint32_t>(before.m_sines[3]));
        EXPECT_EQ(tracked.m_turns[3], 0);
    }
    // The table reaches both answers.
    EXPECT_GT(flips, 0u);
    EXPECT_LT(flips, axes.size());
}

}  // namespace
