// Euler angles tracked by their sines, cosines and turns.
#include "framework/animation/tracked_angles.h"

#include <cmath>
#include <limits>

#include <emmintrin.h>

#include "framework/animation/matrix_helpers.h"

using Zizuz::Math::Vector3;

// Angles well inside +-pi make no turn; the others count theirs.
void FDaeTrackedAngles::setExact(const Vector3& angles) {
    m_sines[3] = 0.0f;
    m_cosines[3] = 1.0f;
    m_turns[3] = 0;
    for (int axis = 0; axis < 3; ++axis) {
        const float value = angles[axis];
        sineAndCosine(value, m_sines[axis], m_cosines[axis]);
        m_turns[axis] = 0;
        if (!(std::fabs(value) < 3.1415f) && std::isfinite(value)) {
            const float principal = std::atan2(m_sines[axis], m_cosines[axis]);
            m_turns[axis] = static_cast<std::int32_t>(std::lround((value - principal) / kTwoPi));
        }
    }
}

float principalAngle(float sine, float cosine) {
    const float across = std::fabs(cosine);
    const float up = std::fabs(sine);
    const float larger = across > up ? across : up;
    if (!(larger > 0.0f) || !std::isfinite(larger)) {
        return std::atan2(sine, cosine);
    }
    // atan of the smaller over the larger (0..1) as an odd polynomial
    // (absolute error below 4e-8), then moved into its octant.
    const float t = (across > up ? up : across) / larger;
    const float t2 = t * t;
    float atan = -4.053914052e-03f;
    atan = atan * t2 + 2.186051976e-02f;
    atan = atan * t2 - 5.590869019e-02f;
    atan = atan * t2 + 9.641921505e-02f;
    atan = atan * t2 - 1.390851776e-01f;
    atan = atan * t2 + 1.994654247e-01f;
    atan = atan * t2 - 3.332985868e-01f;
    atan = atan * t2 + 9.999993350e-01f;
    atan *= t;
    if (up > across) {
        atan = 1.57079637f - atan;
    }
    if (std::signbit(cosine)) {
        atan = FDaeTrackedAngles::kPi - atan;
    }
    return std::copysign(atan, sine);
}

float FDaeTrackedAngles::angle(int axis) const {
    const float principal = principalAngle(m_sines[axis], m_cosines[axis]);
    return m_turns[axis] == 0 ? principal : principal + kTwoPi * static_cast<float>(m_turns[axis]);
}

namespace {

// principalAngle on four lanes, each lane taking the scalar form's
// operations in its order (so the same bits); false when a lane has no
// finite, non-zero larger part, which the scalar form hands to atan2.
bool principalAngles(__m128 sine, __m128 cosine, __m128& angles) {
    const __m128 magnitude = _mm_castsi128_ps(_mm_set1_epi32(0x7fffffff));
    const __m128 across = _mm_and_ps(cosine, magnitude);
    const __m128 up = _mm_and_ps(sine, magnitude);
    const __m128 acrossLarger = _mm_cmpgt_ps(across, up);
    const __m128 larger = _mm_or_ps(_mm_and_ps(acrossLarger, across), _mm_andnot_ps(acrossLarger, up));
    const __m128 smaller = _mm_or_ps(_mm_and_ps(acrossLarger, up), _mm_andnot_ps(acrossLarger, across));
    const __m128 usable = _mm_and_ps(_mm_cmpgt_ps(larger, _mm_setzero_ps()),
                                     _mm_cmple_ps(larger, _mm_set1_ps(std::numeric_limits<float>::max())));
    if (_mm_movemask_ps(usable) != 0xf) {
        return false;
    }
    const __m128 t = _mm_div_ps(smaller, larger);
    const __m128 t2 = _mm_mul_ps(t, t);
    // Written out: a loop over the terms is kept as one, each term loaded
    // from a copy on the stack.
    const auto step = [&](__m128 sum, float term) { return _mm_add_ps(_mm_mul_ps(sum, t2), _mm_set1_ps(term)); };
    __m128 atan = _mm_set1_ps(-4.053914052e-03f);
    atan = step(atan, 2.186051976e-02f);
    atan = step(atan, -5.590869019e-02f);
    atan = step(atan, 9.641921505e-02f);
    atan = step(atan, -1.390851776e-01f);
    atan = step(atan, 1.994654247e-01f);
    atan = step(atan, -3.332985868e-01f);
    atan = step(atan, 9.999993350e-01f);
    atan = _mm_mul_ps(atan, t);
    const __m128 upLarger = _mm_cmpgt_ps(up, across);
    atan = _mm_or_ps(_mm_and_ps(upLarger, _mm_sub_ps(_mm_set1_ps(1.57079637f), atan)), _mm_andnot_ps(upLarger, atan));
    const __m128 behind = _mm_castsi128_ps(_mm_srai_epi32(_mm_castps_si128(cosine), 31));
    atan = _mm_or_ps(_mm_and_ps(behind, _mm_sub_ps(_mm_set1_ps(FDaeTrackedAngles::kPi), atan)),
                     _mm_andnot_ps(behind, atan));
    // copysign: the magnitude with the sine's sign.
    angles = _mm_or_ps(_mm_and_ps(atan, magnitude), _mm_andnot_ps(magnitude, sine));
    return true;
}

}  // namespace

// The three axes at once: the chains read every link's angles back each
// frame.
Vector3 FDaeTrackedAngles::angles() const {
    __m128 principal;
    if (!principalAngles(_mm_loadu_ps(m_sines), _mm_loadu_ps(m_cosines), principal)) {
        return Vector3(angle(0), angle(1), angle(2));
    }
    const __m128i turns = _mm_loadu_si128(reinterpret_cast<const __m128i*>(m_turns));
    const __m128 turned = _mm_add_ps(principal, _mm_mul_ps(_mm_set1_ps(kTwoPi), _mm_cvtepi32_ps(turns)));
    // No turn keeps the principal angle itself, a -0 too.
    const __m128 none = _mm_castsi128_ps(_mm_cmpeq_epi32(turns, _mm_setzero_si128()));
    Vector3 out;
    _mm_storeu_ps(out.m_elements, _mm_or_ps(_mm_and_ps(none, principal), _mm_andnot_ps(none, turned)));
    out.m_elements[3] = 0.0f;
    return out;
}
