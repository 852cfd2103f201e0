// Two IK chains' passes over rigid frames side by side: each vector is held
// as its x, y and z in three registers whose lane 0 is one chain's and lane 1
// the other's, so one instruction takes a step of both and the two chains'
// dependency chains run together instead of one after the other. Every lane
// takes the operations of the one-chain passes (ik_joint.cpp, vector_lanes.h,
// tracked_angles.h) in their order, so the bits are theirs.
#include <cstdint>

#include <emmintrin.h>

#include "framework/animation/ik_joint.h"
#include "framework/animation/ik_joint_tracking.h"
#include "framework/animation/tracked_angles.h"
#include "framework/animation/vector_lanes.h"

using Zizuz::Math::Matrix3;
using Zizuz::Math::Matrix4;

namespace {

// The squared length below which a direction carries no bend.
constexpr float kShortest2 = 1e-6f * 1e-6f;

struct Lanes3 {
    __m128 x;
    __m128 y;
    __m128 z;
};

Lanes3 operator-(const Lanes3& a, const Lanes3& b) {
    return {_mm_sub_ps(a.x, b.x), _mm_sub_ps(a.y, b.y), _mm_sub_ps(a.z, b.z)};
}

Lanes3 operator+(const Lanes3& a, const Lanes3& b) {
    return {_mm_add_ps(a.x, b.x), _mm_add_ps(a.y, b.y), _mm_add_ps(a.z, b.z)};
}

// (a.x b.x + a.y b.y) + a.z b.z: dot3's sum.
[[gnu::always_inline]] inline __m128 dot(const Lanes3& a, const Lanes3& b) {
    return _mm_add_ps(_mm_add_ps(_mm_mul_ps(a.x, b.x), _mm_mul_ps(a.y, b.y)), _mm_mul_ps(a.z, b.z));
}

// cross3's differences.
[[gnu::always_inline]] inline Lanes3 cross(const Lanes3& a, const Lanes3& b) {
    return {_mm_sub_ps(_mm_mul_ps(a.y, b.z), _mm_mul_ps(a.z, b.y)), _mm_sub_ps(_mm_mul_ps(a.z, b.x), _mm_mul_ps(a.x, b.z)),
            _mm_sub_ps(_mm_mul_ps(a.x, b.y), _mm_mul_ps(a.y, b.x))};
}

// A matrix's columns k times d, (k0 d.x + k1 d.y) + k2 d.z: intoColumns.
[[gnu::always_inline]] inline Lanes3 lanesIntoColumns(const Lanes3 (&k)[3], const Lanes3& d) {
    const auto row = [&d](__m128 k0, __m128 k1, __m128 k2) {
        return _mm_add_ps(_mm_add_ps(_mm_mul_ps(k0, d.x), _mm_mul_ps(k1, d.y)), _mm_mul_ps(k2, d.z));
    };
    return {row(k[0].x, k[1].x, k[2].x), row(k[0].y, k[1].y, k[2].y), row(k[0].z, k[1].z, k[2].z)};
}

// Each column of k dotted with d: transposedTimes, and a point taken into an
// animated frame by the rows of its rotation.
[[gnu::always_inline]] inline Lanes3 lanesColumnsDotted(const Lanes3 (&k)[3], const Lanes3& d) {
    return {dot(k[0], d), dot(k[1], d), dot(k[2], d)};
}

[[gnu::always_inline]] inline __m128 select(__m128 mask, __m128 yes, __m128 no) {
    return _mm_or_ps(_mm_and_ps(mask, yes), _mm_andnot_ps(mask, no));
}

[[gnu::always_inline]] inline __m128i select(__m128 mask, __m128i yes, __m128i no) {
    return _mm_castps_si128(select(mask, _mm_castsi128_ps(yes), _mm_castsi128_ps(no)));
}

// The x, y and z of the chains' vectors a and b (their fourth lanes not
// read); lanes 2 and 3 are 0.
Lanes3 pairOf(__m128 a, __m128 b) {
    const __m128 zero = _mm_setzero_ps();
    const __m128 low = _mm_unpacklo_ps(a, b);
    const __m128 high = _mm_unpackhi_ps(a, b);
    return {_mm_movelh_ps(low, zero), _mm_movehl_ps(zero, low), _mm_movelh_ps(high, zero)};
}

// Axes x and y of a direction in one register, z in another (LinkState).
void packAxes(const Lanes3& v, __m128 (&out)[2]) {
    out[0] = _mm_movelh_ps(v.x, v.y);
    out[1] = v.z;
}

void packAxes(__m128i a, __m128i b, __m128i (&out)[2]) {
    __m128 lanes[2];
    packAxes(pairOf(_mm_castsi128_ps(a), _mm_castsi128_ps(b)), lanes);
    out[0] = _mm_castps_si128(lanes[0]);
    out[1] = _mm_castps_si128(lanes[1]);
}

Lanes3 unpackAxes(const __m128 (&packed)[2]) { return {packed[0], _mm_movehl_ps(packed[0], packed[0]), packed[1]}; }

// Chain lane's x, y, z into out (four floats, the fourth fourth).
void laneOf(const Lanes3& v, int lane, float fourth, float* out) {
    // (x0, y0, x1, y1), then (x0, y0, z0, z1) or (x1, y1, z1, z1).
    const __m128 xy = _mm_unpacklo_ps(v.x, v.y);
    _mm_storeu_ps(out, lane == 0 ? _mm_movelh_ps(xy, v.z) : _mm_shuffle_ps(_mm_movehl_ps(xy, xy), v.z, _MM_SHUFFLE(1, 1, 1, 0)));
    out[3] = fourth;
}

// What a link's passes carry from one to the next, for both chains.
struct LinkState {
    // The bend's columns.
    Lanes3 bend[3];
    // The tracked angles: axes x and y in lanes 0-1 and 2-3 of the first
    // register, z in lanes 0-1 of the second, so that two sums take one
    // register.
    __m128 sines[2];
    __m128 cosines[2];
    __m128i turns[2];
};

struct LinkLanes {
    // The animated local rotation's columns and its translation.
    Lanes3 animated[3];
    Lanes3 origin;
    // The limits as the additions read them and the animated rotation's
    // signs, their axes as the tracked angles hold theirs.
    __m128i noTurn[2];
    __m128i turnUp[2];
    __m128i turnDown[2];
    __m128 signs[2];
    // The target in the link's frame for the pass.
    Lanes3 target;
    LinkState state;
};

// FDaeTrackedAngles::matchSigns, lane by lane.
[[gnu::always_inline]] inline void matchSign(__m128& sine, __m128 cosine, __m128i& turns, __m128 signs) {
    const __m128 flip = signsDisagreeing(sine, cosine, turns, signs);
    const __m128i flipped = _mm_castps_si128(flip);
    sine = _mm_xor_ps(sine, _mm_and_ps(flip, _mm_set1_ps(-0.0f)));
    turns = _mm_sub_epi32(_mm_xor_si128(turns, flipped), flipped);
}

// One link's step of a pass for both chains, as turnRigidLink and
// bendRigidLink take it (the goal reaching the target tested before): the
// turn taking the goal onto the target, its Euler angles added to the
// tracked ones, the bend built from them and the goal carried into the next
// link's frame, for the lanes running (bits). Lanes that the passes above
// would take another way are set in the answer.
[[gnu::always_inline]] inline __m128 stepLink(LinkLanes& link, Lanes3& goal, bool firstPass, int running) {
    const __m128 zero = _mm_setzero_ps();
    const __m128 one = _mm_set1_ps(1.0f);
    const __m128 two = _mm_set1_ps(2.0f);
    const __m128 minusZero = _mm_set1_ps(-0.0f);
    const Lanes3& target = link.target;
    LinkState& state = link.state;
    const __m128 u2 = dot(goal, goal);
    const __m128 v2 = dot(target, target);
    // A direction too short to bend by.
    __m128 other = _mm_or_ps(_mm_cmpnge_ps(u2, _mm_set1_ps(kShortest2)), _mm_cmpnge_ps(v2, _mm_set1_ps(kShortest2)));

    // turnBetween. The quotients and roots share the lanes of one register
    // two by two: they queue for one unit of the processor.
    const __m128 roots = _mm_sqrt_ps(_mm_movelh_ps(u2, v2));
    const __m128 lengths = _mm_mul_ps(roots, _mm_movehl_ps(roots, roots));
    const __m128 along = dot(goal, target);
    const Lanes3 axis = cross(goal, target);
    const __m128 ahead = _mm_cmpge_ps(along, zero);
    // At most a right angle: the scaled turn (axis, |u| |v| + u.v).
    const __m128 scaledTurns = _mm_cmplt_ps(along, _mm_mul_ps(_mm_set1_ps(0.999999f), lengths));
    const __m128 scaledW = _mm_add_ps(lengths, along);
    const __m128 scaledN2 = _mm_add_ps(_mm_add_ps(_mm_mul_ps(axis.x, axis.x), _mm_mul_ps(axis.z, axis.z)),
                                       _mm_add_ps(_mm_mul_ps(axis.y, axis.y), _mm_mul_ps(scaledW, scaledW)));
    __m128 turns = scaledTurns;
    __m128 x = axis.x;
    __m128 y = axis.y;
    __m128 z = axis.z;
    __m128 w = scaledW;
    __m128 n2 = scaledN2;
    if ((_mm_movemask_ps(ahead) & running) != running) {
        // Wider: the unit turn from the cosine, for a whole blend.
        const __m128 cosine = _mm_div_ps(along, lengths);
        const __m128 wideTurns = _mm_cmplt_ps(_mm_andnot_ps(minusZero, cosine), _mm_set1_ps(0.999999f));
        const __m128 twiceCosHalf = _mm_sqrt_ps(_mm_add_ps(two, _mm_mul_ps(two, cosine)));
        const __m128 inverse = _mm_div_ps(one, _mm_mul_ps(lengths, twiceCosHalf));
        const __m128 wideW = _mm_add_ps(_mm_sub_ps(_mm_mul_ps(_mm_set1_ps(0.5f), twiceCosHalf), one), one);
        turns = select(ahead, scaledTurns, wideTurns);
        x = select(ahead, axis.x, _mm_mul_ps(axis.x, inverse));
        y = select(ahead, axis.y, _mm_mul_ps(axis.y, inverse));
        z = select(ahead, axis.z, _mm_mul_ps(axis.z, inverse));
        w = select(ahead, scaledW, wideW);
        n2 = select(ahead, scaledN2, one);
    }

    // eulerSinesOfTurn.
    const __m128 inRange = _mm_and_ps(_mm_cmpgt_ps(n2, _mm_set1_ps(1e-16f)), _mm_cmplt_ps(n2, _mm_set1_ps(1e16f)));
    const __m128 c0x = _mm_sub_ps(n2, _mm_mul_ps(two, _mm_add_ps(_mm_mul_ps(y, y), _mm_mul_ps(z, z))));
    const __m128 c0y = _mm_mul_ps(two, _mm_add_ps(_mm_mul_ps(x, y), _mm_mul_ps(w, z)));
    const __m128 c0z = _mm_mul_ps(two, _mm_add_ps(_mm_mul_ps(x, z), _mm_xor_ps(_mm_mul_ps(w, y), minusZero)));
    const __m128 c1z = _mm_mul_ps(two, _mm_add_ps(_mm_mul_ps(y, z), _mm_mul_ps(w, x)));
    const __m128 c2z = _mm_sub_ps(n2, _mm_mul_ps(two, _mm_add_ps(_mm_mul_ps(x, x), _mm_mul_ps(y, y))));
    const __m128 hz2 = _mm_add_ps(_mm_mul_ps(c0x, c0x), _mm_mul_ps(c0y, c0y));
    // (hx, hx, n0, n0) and hz.
    const __m128 hxN0 = _mm_sqrt_ps(_mm_movelh_ps(_mm_add_ps(_mm_mul_ps(c1z, c1z), _mm_mul_ps(c2z, c2z)),
                                                  _mm_add_ps(hz2, _mm_mul_ps(c0z, c0z))));
    const __m128 hz = _mm_sqrt_ps(hz2);
    // (sin x, sin y), (cos x, cos y) and (sin z, cos z).
    const __m128 sinesXy = _mm_div_ps(_mm_movelh_ps(c1z, _mm_xor_ps(c0z, minusZero)), hxN0);
    const __m128 cosinesXy = _mm_div_ps(_mm_movelh_ps(c2z, hz), hxN0);
    const __m128 ofZ = _mm_div_ps(_mm_movelh_ps(c0y, c0x), _mm_movelh_ps(hz, hz));
    const __m128 sinY = _mm_movehl_ps(zero, sinesXy);
    const __m128 notGimbal = _mm_and_ps(_mm_cmpge_ps(sinY, _mm_set1_ps(-0.999f)), _mm_cmple_ps(sinY, _mm_set1_ps(0.999f)));
    const __m128 scale = _mm_mul_ps(_mm_set1_ps(1e-3f), n2);
    const __m128 roomy = _mm_and_ps(_mm_cmpgt_ps(hz, scale), _mm_cmpgt_ps(hxN0, scale));
    other = _mm_or_ps(other, _mm_andnot_ps(_mm_and_ps(inRange, _mm_and_ps(notGimbal, roomy)), turns));
    // The steps' sines and cosines, axes x and y in one register.
    __m128 stepSines[2] = {sinesXy, _mm_movelh_ps(ofZ, zero)};
    __m128 stepCosines[2] = {cosinesXy, _mm_movehl_ps(zero, ofZ)};
    if ((_mm_movemask_ps(turns) & running) != running) {
        // The identity's angles (0, -0, 0) where there is no turn.
        const __m128 turnsXy = _mm_movelh_ps(turns, turns);
        stepSines[0] = select(turnsXy, stepSines[0], _mm_set_ps(-0.0f, -0.0f, 0.0f, 0.0f));
        stepSines[1] = select(turns, stepSines[1], zero);
        stepCosines[0] = select(turnsXy, stepCosines[0], one);
        stepCosines[1] = select(turns, stepCosines[1], one);
    }

    // The sums within the limits, the signs matched on the first pass.
    const __m128 withinXy = addAnglesWithin(state.sines[0], state.cosines[0], state.turns[0], stepSines[0], stepCosines[0],
                                            link.noTurn[0], link.turnUp[0], link.turnDown[0]);
    const __m128 withinZ = addAnglesWithin(state.sines[1], state.cosines[1], state.turns[1], stepSines[1], stepCosines[1],
                                           link.noTurn[1], link.turnUp[1], link.turnDown[1]);
    const __m128 within = _mm_and_ps(_mm_and_ps(withinXy, _mm_movehl_ps(withinXy, withinXy)), withinZ);
    other = _mm_or_ps(other, _mm_andnot_ps(within, _mm_castsi128_ps(_mm_set1_epi32(-1))));
    if (firstPass) {
        matchSign(state.sines[0], state.cosines[0], state.turns[0], link.signs[0]);
        matchSign(state.sines[1], state.cosines[1], state.turns[1], link.signs[1]);
    }

    // eulerSinesToColumns.
    const __m128 sx = state.sines[0];
    const __m128 sy = _mm_movehl_ps(state.sines[0], state.sines[0]);
    const __m128 sz = state.sines[1];
    const __m128 cx = state.cosines[0];
    const __m128 cy = _mm_movehl_ps(state.cosines[0], state.cosines[0]);
    const __m128 cz = state.cosines[1];
    const __m128 czsy = _mm_mul_ps(cz, sy);
    const __m128 szsy = _mm_mul_ps(sz, sy);
    state.bend[0] = {_mm_mul_ps(cz, cy), _mm_mul_ps(sz, cy), _mm_xor_ps(sy, minusZero)};
    state.bend[1] = {_mm_add_ps(_mm_mul_ps(czsy, sx), _mm_xor_ps(_mm_mul_ps(sz, cx), minusZero)),
                     _mm_add_ps(_mm_mul_ps(szsy, sx), _mm_mul_ps(cz, cx)), _mm_mul_ps(cy, sx)};
    state.bend[2] = {_mm_add_ps(_mm_mul_ps(czsy, cx), _mm_mul_ps(sz, sx)),
                     _mm_add_ps(_mm_mul_ps(szsy, cx), _mm_xor_ps(_mm_mul_ps(cz, sx), minusZero)), _mm_mul_ps(cy, cx)};

    // The goal in the next link's frame.
    goal = lanesIntoColumns(link.animated, lanesIntoColumns(state.bend, goal)) + link.origin;
    return other;
}

// The lanes of mask (a lane's bits all set where its bit is) taken from
// from into into.
void keepLanes(__m128 mask, const LinkState& from, LinkState& into) {
    for (int column = 0; column < 3; ++column) {
        into.bend[column].x = select(mask, from.bend[column].x, into.bend[column].x);
        into.bend[column].y = select(mask, from.bend[column].y, into.bend[column].y);
        into.bend[column].z = select(mask, from.bend[column].z, into.bend[column].z);
    }
    // The packed axes: the chain's lanes of x and of y.
    const __m128 masks[2] = {_mm_movelh_ps(mask, mask), mask};
    for (int half = 0; half < 2; ++half) {
        into.sines[half] = select(masks[half], from.sines[half], into.sines[half]);
        into.cosines[half] = select(masks[half], from.cosines[half], into.cosines[half]);
        into.turns[half] = select(masks[half], from.turns[half], into.turns[half]);
    }
}

// The lanes whose bits are set in lanes (1 and 2), as a mask.
__m128 laneMask(int lanes) {
    return _mm_castsi128_ps(_mm_set_epi32(0, 0, (lanes & 2) != 0 ? -1 : 0, (lanes & 1) != 0 ? -1 : 0));
}

}  // namespace

bool FDaeIkJoint::runRigidPassesInLanes(FDaeIkJoint& a, FDaeIkJoint& b, TrackedAngles (&tracking)[2][kPairedLinks],
                                        const __m128 (&inRootFrame)[2]) {
    using FDaeLanes::column;
    const std::uint32_t count = a.m_links.count();
    if (b.m_links.count() != count || count < 2 || count > kPairedLinks) {
        return false;
    }
    FDaeIkJoint* chains[2] = {&a, &b};
    // A blend below 1 or a forced first angle takes the exact step.
    for (std::uint32_t index = 1; index < count; ++index) {
        for (const FDaeIkJoint* chain : chains) {
            if (!(chain->m_links[index].m_effectiveBlend == 1.0f) || !chain->m_links[index].m_signMatch) {
                return false;
            }
        }
    }
    LinkLanes links[kPairedLinks];
    // The links of a chain whose passes ended before the other's, as they
    // stood then (lanes in earlier, bit 1 a's, bit 2 b's); the last to end
    // keeps its own in links.
    LinkState ended[kPairedLinks];
    int earlier = 0;
    int moved[kPairedLinks];
    int movedAtEnd[kPairedLinks];
    const __m128 ones = _mm_set1_ps(1.0f);
    const __m128 zeros = _mm_setzero_ps();
    for (std::uint32_t index = 1; index < count; ++index) {
        LinkLanes& link = links[index];
        const Matrix4& animatedA = a.m_links[index].m_localBeforeIk;
        const Matrix4& animatedB = b.m_links[index].m_localBeforeIk;
        for (int c = 0; c < 3; ++c) {
            link.animated[c] = pairOf(column(animatedA, c), column(animatedB, c));
        }
        link.origin = pairOf(column(animatedA, 3), column(animatedB, 3));
        const TrackedAngles& trackedA = tracking[0][index];
        const TrackedAngles& trackedB = tracking[1][index];
        packAxes(trackedA.limits.noTurn, trackedB.limits.noTurn, link.noTurn);
        packAxes(trackedA.limits.turnUp, trackedB.limits.turnUp, link.turnUp);
        packAxes(trackedA.limits.turnDown, trackedB.limits.turnDown, link.turnDown);
        packAxes(pairOf(FDaeLanes::load3(trackedA.animatedSigns), FDaeLanes::load3(trackedB.animatedSigns)), link.signs);
        // The identity bend and zero angles, as the passes start.
        LinkState& state = link.state;
        state.bend[0] = {ones, zeros, zeros};
        state.bend[1] = {zeros, ones, zeros};
        state.bend[2] = {zeros, zeros, ones};
        for (int half = 0; half < 2; ++half) {
            state.sines[half] = zeros;
            state.cosines[half] = ones;
            state.turns[half] = _mm_setzero_si128();
        }
        moved[index] = 0;
        movedAtEnd[index] = 0;
    }
    const Lanes3 inRoot = pairOf(inRootFrame[0], inRootFrame[1]);
    const Lanes3 goalOffset = pairOf(column(a.m_links[0].m_localBeforeIk, 3), column(b.m_links[0].m_localBeforeIk, 3));
    const __m128 tolerance2 = _mm_set_ps(0.0f, 0.0f, b.m_tolerance * b.m_tolerance, a.m_tolerance * a.m_tolerance);
    std::int32_t passes[2] = {0, 0};
    int running = 3;
    // Lanes that a step would take another way while their chain runs.
    __m128 other = zeros;
    const auto end = [&](int lanes) {
        running &= ~lanes;
        if (running == 0) {
            return;
        }
        const __m128 mask = laneMask(lanes);
        for (std::uint32_t index = 1; index < count; ++index) {
            if (earlier == 0) {
                ended[index] = links[index].state;
            } else {
                keepLanes(mask, links[index].state, ended[index]);
            }
            movedAtEnd[index] = (movedAtEnd[index] & ~lanes) | (moved[index] & lanes);
        }
        earlier |= lanes;
    };
    const std::uint32_t root = count - 1;
    for (std::int32_t pass = 0;; ++pass) {
        const int out = (pass >= a.m_iterations ? 1 : 0) | (pass >= b.m_iterations ? 2 : 0);
        if ((running & out) != 0) {
            end(running & out);
        }
        if (running == 0) {
            break;
        }
        // The target in each link's frame as the pass finds it.
        links[root].target = lanesColumnsDotted(links[root].state.bend, inRoot);
        for (std::uint32_t index = root; index-- > 1;) {
            LinkLanes& link = links[index];
            link.target = lanesColumnsDotted(link.state.bend, lanesColumnsDotted(link.animated, links[index + 1].target - link.origin));
        }
        Lanes3 goal = goalOffset;
        for (std::uint32_t index = 1; index < count; ++index) {
            LinkLanes& link = links[index];
            const Lanes3 toTarget = link.target - goal;
            const int reached = _mm_movemask_ps(_mm_cmple_ps(dot(toTarget, toTarget), tolerance2)) & running;
            if (reached != 0) {
                end(reached);
                if (running == 0) {
                    break;
                }
            }
            other = _mm_or_ps(other, _mm_and_ps(stepLink(link, goal, pass == 0, running), laneMask(running)));
            moved[index] |= running;
        }
        passes[0] += running & 1;
        passes[1] += (running & 2) >> 1;
        // A lane the passes above would take another way: they take both.
        if (_mm_movemask_ps(other) != 0) {
            return false;
        }
    }
    if (_mm_movemask_ps(other) != 0) {
        return false;
    }
    for (int lane = 0; lane < 2; ++lane) {
        FDaeIkJoint& chain = *chains[lane];
        chain.m_iterationsDone += passes[lane];
        for (std::uint32_t index = 1; index < count; ++index) {
            const bool early = (earlier & (1 << lane)) != 0;
            const LinkState& state = early ? ended[index] : links[index].state;
            TrackedAngles& tracked = tracking[lane][index];
            laneOf(unpackAxes(state.sines), lane, 0.0f, tracked.angles.m_sines);
            laneOf(unpackAxes(state.cosines), lane, 1.0f, tracked.angles.m_cosines);
            alignas(16) std::int32_t turns[2][4];
            for (int half = 0; half < 2; ++half) {
                _mm_store_si128(reinterpret_cast<__m128i*>(turns[half]), state.turns[half]);
            }
            tracked.angles.m_turns[0] = turns[0][lane];
            tracked.angles.m_turns[1] = turns[0][lane + 2];
            tracked.angles.m_turns[2] = turns[1][lane];
            tracked.angles.m_turns[3] = 0;
            tracked.moved = ((early ? movedAtEnd[index] : moved[index]) & (1 << lane)) != 0;
            tracked.exact = !tracked.moved;
            Matrix3& bend = chain.m_links[index].m_bend;
            for (int c = 0; c < 3; ++c) {
                laneOf(state.bend[c], lane, 0.0f, bend.getCol(c).m_elements);
            }
        }
    }
    return true;
}
