// Euler angles (x, y, z) kept as the sines and cosines of their axes and the
// whole turns each made past +-pi: the IK passes add each turn's angles by
// the sum formulas instead of taking them out of the turn with atan2 and asin
// and putting them back into a matrix with sin and cos. An axis's angle is
// atan2(sine, cosine) + 2 pi turns.
#pragma once

#include <cmath>
#include <cstdint>

#include <emmintrin.h>

#include "engine/core/vector_math.h"
#include "engine/scene/affine_product.h"

struct FDaeTrackedAngles {
    static constexpr float kPi = 3.14159274f;
    static constexpr float kTwoPi = 6.28318548f;

    // Four lanes each, the fourth unused (0 and 1).
    float m_sines[4];
    float m_cosines[4];
    // The fourth lane is always 0.
    std::int32_t m_turns[4];

    // Zero angles. Inline, three stores: the IK chains reset every link's
    // each frame.
    void reset() {
        _mm_storeu_ps(m_sines, _mm_setzero_ps());
        _mm_storeu_ps(m_cosines, _mm_set1_ps(1.0f));
        _mm_storeu_si128(reinterpret_cast<__m128i*>(m_turns), _mm_setzero_si128());
    }
    void setExact(const Zizuz::Math::Vector3& angles);
    float angle(int axis) const;
    Zizuz::Math::Vector3 angles() const;
    // Adds angles of at most pi each, given by their sines and cosines, when
    // no axis can leave low..high wherever its result stands in the range
    // its turns and half circle allow (so that a clamp to them would never
    // act); false leaves the angles as they were.
    // The fourth lanes of sines and cosines are 0 and 1.
    bool addWithin(const float (&sines)[4], const float (&cosines)[4], const Zizuz::Math::Vector3& low,
                   const Zizuz::Math::Vector3& high);
    // The same on four lanes, the sums also left in sine and cosine (the
    // IK passes turn them into the link's bend without a trip through memory).
    bool addWithin(__m128 stepSines, __m128 stepCosines, const Zizuz::Math::Vector3& low,
                   const Zizuz::Math::Vector3& high, __m128& sine, __m128& cosine);
    // What addWithin reads of the limits, per axis: whether they hold the
    // whole range with no turn, with a turn up and with a turn down. The IK
    // passes take it once for all the steps of a link.
    struct Limits {
        __m128i noTurn;
        __m128i turnUp;
        __m128i turnDown;
    };
    static Limits limitsOf(const Zizuz::Math::Vector3& low, const Zizuz::Math::Vector3& high);
    bool addWithin(__m128 stepSines, __m128 stepCosines, const Limits& limits, __m128& sine, __m128& cosine);
    // Turns the other way each axis whose sign (its turns', or with none
    // signOfAtan2 of its sine and cosine) disagrees with signs' (-1, 0 or 1
    // per axis; a product below 0): its sine and turns negated. sine and
    // cosine are the angles' as they stand (m_sines, m_cosines); the sines
    // after are returned.
    __m128 matchSigns(__m128 sine, __m128 cosine, const Zizuz::Math::Vector3& signs);
};

// atan2(sine, cosine) within two float steps of pi (5e-7), without the
// library's argument reduction: the chains read every link's angles back
// this way each frame.
float principalAngle(float sine, float cosine);

// The sines and cosines of matrix3ToEuler(quaternionToMatrix3(turn)) for a
// unit turn, without trigonometry; false near the gimbal case (|sin y| above
// 0.999), where the angles must be taken the exact way.
// The fourth lanes are left as they are.
bool eulerSinesOfTurn(const Zizuz::Math::Quat& turn, float (&sines)[4], float (&cosines)[4]);
// The same for a turn in four lanes (x, y, z, w) of squared length n2 (1
// for a unit turn; 1e-16..1e16, else false), the angles those of the unit
// turn, the results in four lanes whose fourth ones are 0 and 1.
bool eulerSinesOfTurn(__m128 turn, float n2, __m128& sines, __m128& cosines);

inline bool FDaeTrackedAngles::addWithin(const float (&sines)[4], const float (&cosines)[4],
                                          const Zizuz::Math::Vector3& low, const Zizuz::Math::Vector3& high) {
    __m128 sine;
    __m128 cosine;
    return addWithin(_mm_loadu_ps(sines), _mm_loadu_ps(cosines), low, high, sine, cosine);
}

inline FDaeTrackedAngles::Limits FDaeTrackedAngles::limitsOf(const Zizuz::Math::Vector3& low,
                                                            const Zizuz::Math::Vector3& high) {
    // No turn keeps the angle within +-pi; a turn up takes it past pi and,
    // from the lower half, to at most 2 pi; a turn down likewise.
    const __m128 lowest = _mm_loadu_ps(low.m_elements);
    const __m128 highest = _mm_loadu_ps(high.m_elements);
    Limits limits;
    limits.noTurn = _mm_castps_si128(_mm_and_ps(_mm_cmple_ps(lowest, _mm_set1_ps(-kPi)), _mm_cmpge_ps(highest, _mm_set1_ps(kPi))));
    limits.turnUp = _mm_castps_si128(_mm_and_ps(_mm_cmple_ps(lowest, _mm_set1_ps(kPi)), _mm_cmpge_ps(highest, _mm_set1_ps(kTwoPi))));
    limits.turnDown =
        _mm_castps_si128(_mm_and_ps(_mm_cmple_ps(lowest, _mm_set1_ps(-kTwoPi)), _mm_cmpge_ps(highest, _mm_set1_ps(-kPi))));
    return limits;
}

inline bool FDaeTrackedAngles::addWithin(__m128 stepSines, __m128 stepCosines, const Zizuz::Math::Vector3& low,
                                          const Zizuz::Math::Vector3& high, __m128& sineOut, __m128& cosineOut) {
    return addWithin(stepSines, stepCosines, limitsOf(low, high), sineOut, cosineOut);
}

// The sums of angles (their sines, cosines and turns in sine, cosine and
// turns) and steps of at most pi each, lane by lane, each as the scalar forms
// take it, left in sine, cosine and turns; all bits set in the answer's lanes
// where the limits (Limits' masks) hold the sums wherever they stand.
[[gnu::always_inline]] inline __m128 addAnglesWithin(__m128& sineInOut, __m128& cosineInOut, __m128i& turnsInOut,
                                                     __m128 stepSines, __m128 stepCosines, __m128i noTurn, __m128i turnUp,
                                                     __m128i turnDown) {
    const __m128 s = sineInOut;
    const __m128 c = cosineInOut;
    __m128 sine = _mm_add_ps(_mm_mul_ps(s, stepCosines), _mm_mul_ps(c, stepSines));
    __m128 cosine = _mm_sub_ps(_mm_mul_ps(c, stepCosines), _mm_mul_ps(s, stepSines));
    // Back onto the unit circle, so that many passes do not drift.
    const __m128 fix = _mm_sub_ps(_mm_set1_ps(1.5f), _mm_mul_ps(_mm_set1_ps(0.5f), _mm_add_ps(_mm_mul_ps(sine, sine),
                                                                                               _mm_mul_ps(cosine, cosine))));
    sine = _mm_mul_ps(sine, fix);
    cosine = _mm_mul_ps(cosine, fix);
    // An angle of at most pi crosses -pi upwards only from the upper half
    // into the lower, and downwards the other way: sign masks.
    const __m128i wasLower = _mm_srai_epi32(_mm_castps_si128(s), 31);
    const __m128i isLower = _mm_srai_epi32(_mm_castps_si128(sine), 31);
    const __m128i stepsDown = _mm_srai_epi32(_mm_castps_si128(stepSines), 31);
    const __m128i turnsUp = _mm_andnot_si128(stepsDown, _mm_andnot_si128(wasLower, isLower));
    const __m128i turnsDown = _mm_and_si128(stepsDown, _mm_andnot_si128(isLower, wasLower));
    // The masks are -1 where they hold: taking away a turn up adds one.
    const __m128i turns = _mm_add_epi32(_mm_sub_epi32(turnsInOut, turnsUp), turnsDown);
    // A turn up ends in the lower half, a turn down in the upper.
    const __m128i turnUpWithin = _mm_and_si128(isLower, turnUp);
    const __m128i turnDownWithin = _mm_andnot_si128(isLower, turnDown);
    const __m128i within =
        _mm_or_si128(_mm_or_si128(_mm_and_si128(_mm_cmpeq_epi32(turns, _mm_setzero_si128()), noTurn),
                                  _mm_and_si128(_mm_cmpeq_epi32(turns, _mm_set1_epi32(1)), turnUpWithin)),
                     _mm_and_si128(_mm_cmpeq_epi32(turns, _mm_set1_epi32(-1)), turnDownWithin));
    sineInOut = sine;
    cosineInOut = cosine;
    turnsInOut = turns;
    return _mm_castsi128_ps(within);
}

// Inline: the IK passes take it for every link of every pass.
inline bool FDaeTrackedAngles::addWithin(__m128 stepSines, __m128 stepCosines, const Limits& limits, __m128& sineOut,
                                          __m128& cosineOut) {
    // The three axes in four lanes; the fourth lane of the turns stays 0.
    __m128 sine = _mm_loadu_ps(m_sines);
    __m128 cosine = _mm_loadu_ps(m_cosines);
    __m128i turns = _mm_loadu_si128(reinterpret_cast<const __m128i*>(m_turns));
    const __m128 within =
        addAnglesWithin(sine, cosine, turns, stepSines, stepCosines, limits.noTurn, limits.turnUp, limits.turnDown);
    if ((_mm_movemask_ps(within) & 7) != 7) {
        return false;
    }
    _mm_storeu_ps(m_sines, sine);
    _mm_storeu_ps(m_cosines, cosine);
    _mm_storeu_si128(reinterpret_cast<__m128i*>(m_turns), _mm_and_si128(turns, _mm_set_epi32(0, -1, -1, -1)));
    sineOut = sine;
    cosineOut = cosine;
    return true;
}

// Where angles, by their sines, cosines and turns, disagree in sign with
// signs (-1, 0 or 1 per lane; a product below 0): all bits set, lane by lane.
[[gnu::always_inline]] inline __m128 signsDisagreeing(__m128 sine, __m128 cosine, __m128i turns, __m128 signs) {
    const __m128 minusZero = _mm_set1_ps(-0.0f);
    // signOfAtan2 in four lanes: 0 for a zero over a positive cosine or +0,
    // else +-1 by the sine's sign bit; all bits set (a NaN, whose product
    // is below nothing) where either is a NaN.
    const __m128 zeroOverRight =
        _mm_and_ps(_mm_cmpeq_ps(sine, _mm_setzero_ps()),
                   _mm_or_ps(_mm_cmpgt_ps(cosine, _mm_setzero_ps()),
                             _mm_castsi128_ps(_mm_cmpeq_epi32(_mm_castps_si128(cosine), _mm_setzero_si128()))));
    const __m128 unit = _mm_or_ps(_mm_and_ps(sine, minusZero), _mm_set1_ps(1.0f));
    const __m128 ofAtan2 = _mm_or_ps(_mm_andnot_ps(zeroOverRight, unit), _mm_cmpunord_ps(sine, cosine));
    const __m128 noTurns = _mm_castsi128_ps(_mm_cmpeq_epi32(turns, _mm_setzero_si128()));
    const __m128 sign = _mm_or_ps(_mm_and_ps(noTurns, ofAtan2), _mm_andnot_ps(noTurns, _mm_cvtepi32_ps(turns)));
    return _mm_cmplt_ps(_mm_mul_ps(signs, sign), _mm_setzero_ps());
}

// Inline: the first IK pass takes it for every sign-matched link.
inline __m128 FDaeTrackedAngles::matchSigns(__m128 sine, __m128 cosine, const Zizuz::Math::Vector3& signs) {
    const __m128i turns = _mm_loadu_si128(reinterpret_cast<const __m128i*>(m_turns));
    const __m128 minusZero = _mm_set1_ps(-0.0f);
    const __m128 flip = _mm_and_ps(signsDisagreeing(sine, cosine, turns, _mm_loadu_ps(signs.m_elements)),
                                   _mm_castsi128_ps(_mm_set_epi32(0, -1, -1, -1)));
    const __m128i flipped = _mm_castps_si128(flip);
    const __m128 sines = _mm_xor_ps(sine, _mm_and_ps(flip, minusZero));
    _mm_storeu_ps(m_sines, sines);
    // -turns where flipped: the bits turned and one added.
    _mm_storeu_si128(reinterpret_cast<__m128i*>(m_turns), _mm_sub_epi32(_mm_xor_si128(turns, flipped), flipped));
    return sines;
}

inline bool eulerSinesOfTurn(__m128 turn, float n2, __m128& sines, __m128& cosines) {
    // The columns' entries the angles are read from, as quaternionToMatrix3
    // forms them for the unit turn, times n2: each is a quadratic of the
    // lanes, and the sines and cosines are quotients of them, which the
    // scale leaves alone. Of a unit turn, 1 - 2 (y y + z z) and so on.
    using Zizuz::PScene::broadcastLane;
    // Outside this range the squares of the entries below would leave the
    // floats' range: the exact step normalises first.
    if (!(n2 > 1e-16f && n2 < 1e16f)) {
        return false;
    }
    const float x = _mm_cvtss_f32(turn);
    const float y = _mm_cvtss_f32(broadcastLane<1>(turn));
    // Four of the five at once, lanes (y y + z z, x y + w z, x z - w y,
    // y z + w x) times 2, a difference being the sum with the negated
    // product: each lane rounds as its scalar form.
    using Zizuz::PScene::permuteLanes;
    const __m128 left = _mm_mul_ps(permuteLanes<_MM_SHUFFLE(1, 0, 0, 1)>(turn), permuteLanes<_MM_SHUFFLE(2, 2, 1, 1)>(turn));
    const __m128 right = _mm_mul_ps(permuteLanes<_MM_SHUFFLE(3, 3, 3, 2)>(turn), permuteLanes<_MM_SHUFFLE(0, 1, 2, 2)>(turn));
    const __m128 twice = _mm_mul_ps(
        _mm_set1_ps(2.0f),
        _mm_add_ps(left, _mm_xor_ps(right, _mm_castsi128_ps(_mm_set_epi32(0, static_cast<int>(0x80000000u), 0, 0)))));
    const float c0x = n2 - _mm_cvtss_f32(twice);
    const float c0y = _mm_cvtss_f32(broadcastLane<1>(twice));
    const float c0z = _mm_cvtss_f32(broadcastLane<2>(twice));
    const float c1z = _mm_cvtss_f32(broadcastLane<3>(twice));
    const float c2z = n2 - 2.0f * (x * x + y * y);
    const float hz2 = c0x * c0x + c0y * c0y;
    // One root and one quotient for all three axes, lanes (x, y, z): the
    // lengths hx, n0 (the first column's) and hz, each lane rounded as the
    // scalar operation would be. -(c0z / n0) is -c0z / n0 to the bit.
    const __m128 roots = _mm_sqrt_ps(_mm_set_ps(1.0f, hz2, hz2 + c0z * c0z, c1z * c1z + c2z * c2z));
    sines = _mm_div_ps(_mm_set_ps(0.0f, c0y, -c0z, c1z), roots);
    const float sinY = _mm_cvtss_f32(broadcastLane<1>(sines));
    // matrix3ToEuler's own test of the gimbal case, on the same value.
    if (!(sinY >= -0.999f && sinY <= 0.999f)) {
        return false;
    }
    const float hx = _mm_cvtss_f32(roots);
    const float hz = _mm_cvtss_f32(broadcastLane<2>(roots));
    if (!(hz > 1e-3f * n2 && hx > 1e-3f * n2)) {
        return false;
    }
    cosines = _mm_div_ps(_mm_set_ps(1.0f, c0x, hz, c2z), roots);
    return true;
}

inline bool eulerSinesOfTurn(const Zizuz::Math::Quat& turn, float (&sines)[4], float (&cosines)[4]) {
    __m128 s;
    __m128 c;
    if (!eulerSinesOfTurn(_mm_loadu_ps(turn.m_elements), 1.0f, s, c)) {
        return false;
    }
    float lanes[8];
    _mm_storeu_ps(lanes, s);
    _mm_storeu_ps(lanes + 4, c);
    for (int axis = 0; axis < 3; ++axis) {
        sines[axis] = lanes[axis];
        cosines[axis] = lanes[4 + axis];
    }
    return true;
}
