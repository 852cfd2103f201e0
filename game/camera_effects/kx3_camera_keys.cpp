// Camera key-frame animation: recording the move setters as keys of eight
// tracks, the spline preparation and the per-frame player, optionally
// relative to a character or one of its nodes.
#include <cmath>
#include <cstring>
#include <new>

#include "engine/core/angles.h"
#include "engine/core/log.h"
#include "engine/core/memory.h"
#include "engine/scene/node.h"
#include "framework/animation/matrix_helpers.h"
#include "framework/core/math_helpers.h"
#include "game/camera_effects/kx3_camera_mngr.h"
#include "game/draw/draw_math.h"

using Zizuz::Math::Vector3;
using Zizuz::Math::kPi;

namespace {

// Cubic Hermite curve from a to b with u running from 0 to 1. Tangents are stored as value change
// per unit of time, so dt scales them to the segment; without it keys of unequal spacing would get
// the wrong slopes.
float hermite(const CameraKey& a, const CameraKey& b, float u) {
    const float u2 = u * u;
    const float u3 = u2 * u;
    const float dt = b.time - a.time;
    return (2.0f * u3 - 3.0f * u2 + 1.0f) * a.value + (3.0f * u2 - 2.0f * u3) * b.value +
           (u3 - 2.0f * u2 + u) * dt * a.tangentOut + (u3 - u2) * dt * b.tangentIn;
}

// Evaluates the segment that starts at key a. The coefficients are built so that u = 1 gives
// exactly the next key's value.
float cubic(const CameraKey& a, float u) { return ((a.splineD * u + a.splineC) * u + a.splineB) * u + a.value; }

// The value between keys k - 1 and k by the kind of key k.
float interpolate(const CameraKeyTrack& track, std::uint32_t k, float u) {
    const CameraKey& a = track[k - 1];
    const CameraKey& b = track[k];
    // prepareKeyAnimation skips tracks with fewer than three keys, so a two-key track has no
    // computed tangents or coefficients; kinds 6 and 7 then fall back to the linear blend.
    const bool twoKeys = track.count() == 2;
    float eased = u;
    switch (b.kind) {
        case 0:
            break;
        case 1:
            eased = u * u;
            break;
        case 2:
            eased = 1.0f - (1.0f - u) * (1.0f - u);
            break;
        case 5:
            // Holds the previous value through the whole segment; the jump to b happens when
            // sampleTrack reaches b's own time.
            return a.value;
        case 6:
            if (twoKeys) {
                break;
            }
            // When the previous key is of the other curve kind, the two curves are cross-faded:
            // the spline has full weight at u = 0 and the Hermite curve at u = 1. Both pass
            // through the same end values, so the mix still hits the keys.
            return a.kind == 7 ? cubic(a, u) * (1.0f - u) + hermite(a, b, u) * u : hermite(a, b, u);
        case 7:
            if (twoKeys) {
                break;
            }
            return a.kind == 6 ? hermite(a, b, u) * (1.0f - u) + cubic(a, u) * u : cubic(a, u);
        default:
            // Cosine ease for every kind not listed above: u = 0.25 gives about 0.146 and u = 0.5
            // gives 0.5.
            eased = (1.0f - std::cos(kPi * u)) * 0.5f;
            break;
    }
    return a.value + (b.value - a.value) * eased;
}

// The track's value at time t, and whether it is still playing.
float sampleTrack(const CameraKeyTrack& track, float t, bool& active) {
    active = false;
    const std::uint32_t count = track.count();
    if (count == 0) {
        return 0.0f;
    }
    std::uint32_t k = 0;
    // Finds the first key at or after t. Key times must not decrease along the track for this scan
    // to work.
    while (k < count && track[k].time < t) {
        ++k;
    }
    // Past the last key the end value is still returned but the track counts as finished. Exactly
    // on the last key it is still active, through the equality test below.
    if (k == count) {
        return track[count - 1].value;
    }
    if (track[k].time == t) {
        active = true;
        return track[k].value;
    }
    if (k == 0) {
        return track[0].value;
    }
    active = true;
    const float span = track[k].time - track[k - 1].time;
    const float u = span != 0.0f ? (t - track[k - 1].time) / span : 1.0f;
    return interpolate(track, k, u);
}

}  // namespace

float KX3CameraMngr::liveTrackValue(std::uint32_t track) const {
    const CameraParam& p = live();
    switch (track) {
        case 0:
        case 1:
        case 2:
            return p.target[track];
        case 3:
        case 4:
        case 5:
            return p.angle[track - 3];
        case 6:
            return p.distance;
        default:
            return p.fov;
    }
}

void KX3CameraMngr::beginKeyRecording() {
    clearKeyAnimation();
    m_keyRecording = 1;
}

// Appends one key by building a larger array. The time is relative to the previous key of the
// track: after a key at 2, a time of 3 is stored as 5. Returns 0 on success, 9 for a bad track
// index and 13 when memory runs out; both failures leave the track and the unwrap references
// untouched.
std::int32_t KX3CameraMngr::addKey(float value, float time, std::uint32_t track, std::int32_t kind) {
    if (track >= kTrackCount) {
        return 9;
    }
    CameraKeyTrack& keys = m_keyTracks[track];
    const bool angle = track >= 3 && track <= 5;
    const std::uint32_t count = keys.count();
    // A first key that lies in the future needs something to start from, so the track's live
    // camera value is inserted before it.
    const bool implicitFirst = count == 0 && time > 0.0f;
    CameraKey* grown = new (std::nothrow) CameraKey[count + (implicitFirst ? 2 : 1)];
    if (grown == nullptr) {
        return 13;
    }
    if (count != 0) {
        std::memcpy(static_cast<void*>(grown), keys.m_keys, count * sizeof(CameraKey));
    }
    std::uint32_t n = count;
    if (implicitFirst) {
        float first = liveTrackValue(track);
        if (angle) {
            first = DrawMath::unwrapAngleNear(m_keyUnwrapAngles[track - 3], first);
            // Must be stored before the new key's angle is unwrapped below, so that the new angle
            // is taken relative to this starting one.
            m_keyUnwrapAngles[track - 3] = first;
        }
        grown[n] = CameraKey();
        grown[n].value = first;
        grown[n].kind = 6;
        ++n;
    }
    if (angle) {
        value = DrawMath::unwrapAngleNear(m_keyUnwrapAngles[track - 3], value);
        m_keyUnwrapAngles[track - 3] = value;
    }
    grown[n] = CameraKey();
    grown[n].value = value;
    grown[n].time = time + (n != 0 ? grown[n - 1].time : 0.0f);
    grown[n].kind = static_cast<std::uint8_t>(kind);
    ++n;
    // The ownership flag is a bit of m_count, so it has to be tested before m_count is
    // overwritten. Storing the plain n clears it, and the array allocated here is then freed by a
    // later addKey or clearKeyAnimation.
    if ((keys.m_count & CameraKeyTrack::kNotOwned) == 0) {
        delete[] keys.m_keys;
    }
    keys.m_keys = grown;
    keys.m_count = n;
    return 0;
}

// Ends recording and derives the curve data from the finished keys. Call it after the last addKey,
// since a key added later changes its neighbours' tangents and the spline of the whole track.
void KX3CameraMngr::prepareKeyAnimation() {
    m_keyRecording = 0;
    for (std::uint32_t t = 0; t < kTrackCount; ++t) {
        CameraKeyTrack& keys = m_keyTracks[t];
        const std::uint32_t n = keys.count();
        if (n < 3) {
            continue;
        }
        // The end keys get zero tangents, so Hermite motion starts and stops at rest; inner keys
        // use the slope between their two neighbours. Values 0, 10, 40 at times 0, 1, 3 give the
        // middle key 40 / 3.
        keys[0].tangentOut = keys[0].tangentIn = 0.0f;
        keys[n - 1].tangentOut = keys[n - 1].tangentIn = 0.0f;
        for (std::uint32_t k = 1; k + 1 < n; ++k) {
            const float span = keys[k + 1].time - keys[k - 1].time;
            const float tangent = span != 0.0f ? (keys[k + 1].value - keys[k - 1].value) / span : 0.0f;
            keys[k].tangentOut = keys[k].tangentIn = tangent;
        }
        // Natural spline with unit spacing: c(0) = c(n-1) = 0 and
        // c(k-1) + 4 c(k) + c(k+1) = 3 (v(k-1) - 2 v(k) + v(k+1)).
        float* scratch = static_cast<float*>(AllocMem(std::uint64_t{n} * 2 * sizeof(float)));
        if (scratch == nullptr) {
            Zizuz::logPrintf(1, "KX3CameraMngr: no memory for the spline of key track %u\n", t);
            // Only the spline step is lost for this track: its tangents are already stored, and
            // the remaining tracks are still prepared.
            continue;
        }
        float* c = scratch;
        float* ratio = scratch + n;
        c[0] = c[n - 1] = 0.0f;
        ratio[0] = 0.0f;
        // Forward elimination of the tridiagonal system. ratio[0] = 0 makes the first pivot 4, and
        // later ones stay above 3, so the division is never by zero.
        for (std::uint32_t k = 1; k + 1 < n; ++k) {
            const float rhs = 3.0f * (keys[k - 1].value - 2.0f * keys[k].value + keys[k + 1].value);
            const float pivot = 4.0f - ratio[k - 1];
            ratio[k] = 1.0f / pivot;
            c[k] = (rhs - c[k - 1]) / pivot;
        }
        // Back substitution. n is at least 3 here, so the unsigned k stops at 0 without wrapping.
        for (std::uint32_t k = n - 2; k >= 1; --k) {
            c[k] -= ratio[k] * c[k + 1];
        }
        for (std::uint32_t k = 0; k + 1 < n; ++k) {
            keys[k].splineC = c[k];
            keys[k].splineD = (c[k + 1] - c[k]) / 3.0f;
            // Chosen so that value + B + C + D equals the next key's value. For values 0, 10, 0
            // the solver gives c(1) = -15, so key 0 gets C = 0, D = -5, B = 15, and 0 + 15 + 0 - 5
            // = 10.
            keys[k].splineB = keys[k + 1].value - keys[k].value - keys[k].splineC - keys[k].splineD;
        }
        keys[n - 1].splineB = keys[n - 1].splineD = 0.0f;
        keys[n - 1].splineC = c[n - 1];
        FreeMem(scratch);
    }
}

void KX3CameraMngr::startKeyAnimation(const ObjectBase* anchor, const Zizuz::PScene::PNode* anchorNode) {
    m_keyTime = 0.0f;
    // All bits set lets the first frame apply every track that has keys, before any activity has
    // been computed.
    m_keyPlayMask = 0xFFFFFFFFu;
    m_keyAnchor = anchor;
    m_keyAnchorNode = anchorNode;
}

// Samples all tracks at the current time, writes the permitted ones to the live camera, and only
// then advances the clock, so the first call after a start shows time 0.
void KX3CameraMngr::playKeyAnimation(float dt) {
    float values[kTrackCount];
    bool active[kTrackCount];
    for (std::uint32_t t = 0; t < kTrackCount; ++t) {
        values[t] = sampleTrack(m_keyTracks[t], m_keyTime, active[t]);
    }
    // An anchor the field map no longer holds leaves the keys in world
    // coordinates.
    const bool anchored = m_keyAnchor != nullptr && world().holdsCharacter(m_keyAnchor);
    const Zizuz::PWorldMatrix* nodeMatrix =
        anchored && m_keyAnchorNode != nullptr ? m_keyAnchorNode->getLocalToWorldMatrix() : nullptr;
    CameraParam& p = live();
    // Tracks 0 to 2 are handled as one group, represented by track 0; likewise track 3 stands for
    // the three angles below.
    if (m_keyTracks[0].count() != 0 && (m_keyPlayMask & 0x1) != 0) {
        Vector3 point(values[0], values[1], values[2]);
        if (anchored) {
            Zizuz::Math::Matrix3 rotation;
            eulerToMatrix3(rotation, m_keyAnchor->getRotation());
            // A node supplies only the origin; the offset is still turned by the character's own
            // rotation.
            const Vector3 origin = nodeMatrix != nullptr ? nodeMatrix->getMatrix().getTranslation() : m_keyAnchor->getPosition();
            point = rotation * point + origin;
        }
        put(p.target, point);
        put(p.eye, calcEyePosition(point, p.distance, p.yaw(), p.pitch()));
    }
    if (m_keyTracks[3].count() != 0 && (m_keyPlayMask & 0x8) != 0) {
        p.angle[2] = values[5];
        p.angle[0] = values[3];
        p.angle[1] = values[4];
        if (anchored && nodeMatrix != nullptr) {
            const Vector3 forward = nodeMatrix->getMatrix().getColumn2();
            // Only the anchor's heading is normalized. The key's angle is added afterwards, so an
            // unwrapped value spanning more than a turn is kept.
            p.angle[1] = normalizeAngle(std::atan2(forward.getX(), forward.getZ())) + values[4];
            // The clamp keeps rounding, such as 1.0000001, from making asin return NaN.
            p.angle[0] = values[3] + std::asin(std::fmax(-1.0f, std::fmin(1.0f, forward.getY())));
        } else if (anchored) {
            p.angle[1] = normalizeAngle(m_keyAnchor->getRotation().getY()) + values[4];
        }
    }
    if (m_keyTracks[6].count() != 0 && (m_keyPlayMask & 0x40) != 0) {
        p.distance = values[6];
    }
    if (m_keyTracks[7].count() != 0 && (m_keyPlayMask & 0x80) != 0) {
        p.fov = values[7];
    }
    std::uint32_t mask = 0;
    if (active[0] && active[3]) {
        mask = 0x3F;
    } else if (active[3]) {
        mask = 0x38;
    } else if (active[0]) {
        mask = 0x07;
    }
    if (active[6]) {
        mask |= 0x40;
    }
    if (active[7]) {
        mask |= 0x80;
    }
    // The mask takes effect on the next call, so a track that has just ended is still written
    // once. With the last key at 2.0 and calls at 1.9 and 2.1, the second call sets the exact
    // final value and drops the bit; later calls leave that camera value alone.
    m_keyPlayMask = mask;
    m_keyTime += dt;
}

void KX3CameraMngr::clearKeyAnimation() {
    for (CameraKeyTrack& track : m_keyTracks) {
        if ((track.m_count & CameraKeyTrack::kNotOwned) == 0) {
            delete[] track.m_keys;
        }
        track = CameraKeyTrack();
    }
    // With the references at zero, the first angle recorded next is unwrapped relative to 0.
    std::memset(m_keyUnwrapAngles, 0, sizeof m_keyUnwrapAngles);
    m_keyPlayMask = 0;
    m_keyTime = 0.0f;
    m_keyRecording = 0;
    m_keyAnchor = nullptr;
    m_keyAnchorNode = nullptr;
}
