// Key tracks of a node instance: which key segment a track's time falls in,
// the value of one key (relative, uniform, random or at a target), and the
// per-frame evaluation of the node's tracks.
#include <cmath>

#include "framework/animation/matrix_helpers.h"
#include "framework/core/math_helpers.h"
#include "game/camera_effects/effect_data.h"
#include "game/camera_effects/effect_node_work.h"
#include "game/camera_effects/effect_play_work.h"

using Zizuz::Math::Matrix4;
using Zizuz::Math::Vector3;
using Zizuz::Math::Vector4;

namespace {

// Maps the fraction u of a segment, 0 to 1, to a blend weight that is 0 and 1 at the ends for each
// curve. At u = 0.25, curve 2 gives 0.0625, curve 3 gives 0.4375 and curve 4 gives 0.15625. Curve
// 1 lands in the default, but evaluateTrack holds the value for it and ignores the weight.
float shapeCurve(std::uint8_t curve, float u) {
    switch (curve) {
        case 2:
            return u * u;
        case 3:
            return (2.0f - u) * u;
        case 4:
            return (3.0f - 2.0f * u) * u * u;
        default:
            return u;
    }
}

// A uniform key makes one draw for x, y and z, so a random scale keeps its proportions; otherwise
// each of the four components draws its own number.
Vector4 ownValue(const EffectKey& key) {
    const bool random = (key.flags() & EffectKey::kRandom) != 0;
    if ((key.flags() & EffectKey::kUniform) != 0) {
        const float s = random ? randomFloatRange(key.valueAt(0), key.boundAt(0)) : key.valueAt(0);
        return Vector4(s, s, s, 0.0f);
    }
    Vector4 value;
    for (std::uint32_t c = 0; c < 4; ++c) {
        value[static_cast<int>(c)] = random ? randomFloatRange(key.valueAt(c), key.boundAt(c)) : key.valueAt(c);
    }
    return value;
}

}  // namespace

// A target key takes precedence over the relative flag, so previousValue is then ignored. With no
// query hook the target stays at the origin and is still converted to local space.
Vector4 EffectNodeWork::keyValue(const EffectKey& key, const Vector4& previousValue) {
    if (key.targetSource() != 0) {
        Vector3 target(0.0f, 0.0f, 0.0f);
        if (work != nullptr && work->queryHook != nullptr) {
            (void)work->queryHook(5, work, this, &key, key.targetSource(), &target);
        }
        if ((instanceFlags & 0x8000) != 0) {
            target -= spawnPosition;
        }
        // The inverse of spawn rotation times work scale turns the target into the node's own
        // space, since updateTransform can apply those factors to the track value again.
        Matrix4 space;
        (void)multiplyAffine(spawnRotation, space, work != nullptr ? work->scaleMatrix : Matrix4::identity());
        const Vector3 local = (matrixInverseAffine(space) * Vector4(target, 1.0f)).getXYZ();
        return Vector4(local, 0.0f) + ownValue(key);
    }
    if ((key.flags() & EffectKey::kRelative) != 0) {
        return previousValue + ownValue(key);
    }
    return ownValue(key);
}

// Advances the caller's time and finds the segment it falls in. Key values are computed only on
// entering a segment, so a random key keeps its draw until the segment changes.
void EffectNodeWork::evaluateTrack(float& t, float dt, EffectTrackState& track, const EffectKey* keys,
                                   std::uint32_t count) {
    track.changed = 0;
    if (count == 0 || keys == nullptr) {
        return;
    }
    t += dt;
    const std::int32_t i0 = track.index;
    const EffectKey* segmentKey = nullptr;
    if (count == 1) {
        if (t >= keys[0].time()) {
            track.index = 0;
            // A single key is evaluated once, on being reached; later calls keep the value.
            if (i0 != 0) {
                track.current = keyValue(keys[0], track.current);
                track.previous = track.next = track.current;
            }
            segmentKey = &keys[0];
        }
    } else if (t >= keys[count - 1].time()) {
        // Past the last key the track holds the end value of the last segment it entered.
        track.previous = track.next;
        track.current = track.next;
        track.index = static_cast<std::int32_t>(count - 1);
        segmentKey = &keys[count - 1];
    } else {
        std::int32_t found = -1;
        // The search starts at the current segment and never looks back, so time may only go
        // backwards together with an index reset, as the loop jump does.
        for (std::uint32_t c = i0 > 0 ? static_cast<std::uint32_t>(i0) : 0u; c + 1 < count; ++c) {
            if (keys[c].time() <= t && t < keys[c + 1].time()) {
                found = static_cast<std::int32_t>(c);
                break;
            }
        }
        if (found >= 0) {
            const std::uint32_t c = static_cast<std::uint32_t>(found);
            track.index = found;
            if (found != i0) {
                // The old end value becomes the new start, which keeps random and relative keys
                // continuous. Only the first segment has to evaluate its own start key.
                track.previous = c > 0 ? track.next : keyValue(keys[0], track.current);
                track.next = keyValue(keys[c + 1], track.previous);
            }
            const float span = keys[c + 1].time() - keys[c].time();
            // With keys at 10 and 20 and t = 15, u is 0.5 before shaping.
            const float u = span != 0.0f ? shapeCurve(keys[c].curve(), (t - keys[c].time()) / span) : 0.0f;
            track.current =
                keys[c].curve() == 1 ? track.previous : track.previous + (track.next - track.previous) * u;
            segmentKey = &keys[c];
        }
    }
    // The loop flag acts only on the call that enters its key.
    if (track.index != i0 && segmentKey != nullptr && (segmentKey->flags() & EffectKey::kLoopBack) != 0) {
        // Without a loop mark the jump goes to the first key.
        std::uint32_t mark = 0;
        for (std::uint32_t k = 0; k < count; ++k) {
            if ((keys[k].flags() & EffectKey::kLoopMark) != 0) {
                mark = k;
                break;
            }
        }
        // Time lands exactly on the mark and the overshoot is dropped: 31.5 with a mark at 10
        // becomes 10. Index -1 makes the next call enter the segment afresh, and it then takes its
        // start from next, which is why next is set as well.
        t = keys[mark].time();
        track.index = -1;
        track.current = keyValue(keys[mark], track.current);
        track.next = track.current;
    }
    track.changed = track.index != i0 ? 1 : 0;
}

void EffectNodeWork::evaluateTracks(float dt) {
    if (node == nullptr) {
        return;
    }
    static constexpr Track kAlways[] = {kTrackPosition, kTrackRotation, kTrackScale,     kTrackRevolution,
                                        kTrackLight,    kTrackShake,    kTrackColour,    kTrackAlphaTest,
                                        kTrackSoftRange};
    auto run = [&](Track track) {
        const Zizuz::PArray<EffectKey>& keys = node->keys[track];
        evaluateTrack(trackTimes[track], dt, tracks[track], keys.count() != 0 ? &keys[0] : nullptr, keys.count());
    };
    for (Track track : kAlways) {
        run(track);
    }
    // A dummy needs the additive colour only with flag 0x8000, where updateColour passes it on to
    // the subject.
    if (!isDummy() || (nodeFlags & 0x8000) != 0) {
        run(kTrackAddColour);
    }
    if (isDummy()) {
        return;
    }
    for (std::uint32_t layer = 0; layer < 3 && layer < node->textureLayers.count(); ++layer) {
        // Only layers with param16 equal to 3 read their scroll track in updateTextureScroll.
        if (node->textureLayers[layer].param16 == 3) {
            run(static_cast<Track>(kTrackScroll0 + layer));
        }
    }
}
