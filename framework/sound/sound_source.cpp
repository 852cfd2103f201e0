// Emitter lists and the positional gain and pan.
#include "framework/sound/sound_source.h"

#include <cmath>
#include <cstring>
#include <new>

#include "engine/core/angles.h"
#include "engine/core/memory_base.h"
#include "framework/sound/sound_mix_settings.h"

using Zizuz::Math::kHalfPi;
using Zizuz::Math::kPi;
using Zizuz::Math::kTwoPi;

bool SoundSource::allocatePoints(std::uint32_t count) {
    releasePoints();
    // No points is a valid result: true, with a null pointer and a count of 0.
    if (count == 0) {
        return true;
    }
    points = static_cast<SoundPoint*>(Zizuz::memAlignedAlloc(std::uint64_t{count} * sizeof(SoundPoint), 16));
    if (points == nullptr) {
        return false;
    }
    // Set only once the memory is there, so a count above 0 means that points is not null.
    pointCount = count;
    return true;
}

void SoundSource::releasePoints() {
    // The points are plain floats in raw memory, so the block is released without running
    // destructors.
    Zizuz::PMemoryBase::operator delete(points);
    points = nullptr;
    pointCount = 0;
}

void SoundSource::copyFields(const SoundSource& other) {
    kind = other.kind;
    radius = other.radius;
    std::memcpy(transform, other.transform, sizeof transform);
    volume = other.volume;
    ownerKey = other.ownerKey;
    id = other.id;
}

bool SoundSource::copyFrom(const SoundSource& other) {
    // Copying onto itself must stop here, because allocatePoints would release the very points
    // about to be copied.
    if (&other == this) {
        return true;
    }
    copyFields(other);
    if (!allocatePoints(other.pointCount)) {
        return false;
    }
    if (pointCount != 0) {
        std::memcpy(points, other.points, pointCount * sizeof(SoundPoint));
    }
    return true;
}

// Releases its own points first, then takes over the other's block without copying it. Only the
// points leave other; its id, kind and remaining fields stay as they were. Moving a source onto
// itself would lose its points, so callers must rule that out.
void SoundSource::moveFrom(SoundSource& other) {
    releasePoints();
    copyFields(other);
    points = other.points;
    pointCount = other.pointCount;
    other.points = nullptr;
    other.pointCount = 0;
}

bool SoundSourceList::add(const SoundSource& source) {
    if (source.id != 0) {
        for (std::uint32_t n = 0; n < m_count; ++n) {
            if (m_items[n].id == source.id) {
                // A known id counts as success, but the stored source is left as it is: new values
                // in source are not taken over.
                return true;
            }
        }
    }
    if (m_count == m_capacity) {
        // Room grows 4, 8, 16 and so on, in 64-bit byte counts.
        const std::uint32_t capacity = m_capacity == 0 ? 4 : m_capacity * 2;
        auto* items = static_cast<SoundSource*>(
            Zizuz::memAlignedAlloc(std::uint64_t{capacity} * sizeof(SoundSource), alignof(SoundSource)));
        if (items == nullptr) {
            return false;
        }
        // The new block is raw memory, so each element is constructed, takes over the points and
        // leaves an old element that owns nothing when it is destroyed.
        for (std::uint32_t n = 0; n < m_count; ++n) {
            new (&items[n]) SoundSource;
            items[n].moveFrom(m_items[n]);
            m_items[n].~SoundSource();
        }
        Zizuz::PMemoryBase::operator delete(m_items);
        m_items = items;
        m_capacity = capacity;
    }
    new (&m_items[m_count]) SoundSource;
    // The count goes up only after the copy succeeded. A failed copy destroys the half-made
    // element, and the list holds what it held before, perhaps with more room.
    if (!m_items[m_count].copyFrom(source)) {
        m_items[m_count].~SoundSource();
        return false;
    }
    ++m_count;
    return true;
}

bool SoundSourceList::remove(std::uint32_t id) {
    if (id == 0) {
        clear();
        return false;
    }
    for (std::uint32_t n = 0; n < m_count; ++n) {
        if (m_items[n].id != id) {
            continue;
        }
        // With ids 1, 2, 3, removing 1 leaves 3, 2. When the match is itself the last, the move is
        // left out, as it would be onto itself.
        if (n != m_count - 1) {
            m_items[n].moveFrom(m_items[m_count - 1]);
        }
        m_items[m_count - 1].~SoundSource();
        --m_count;
        if (m_count == 0) {
            // The count is already 0 here, so the call only frees the storage and resets the
            // capacity.
            clear();
        }
        break;
    }
    // An id that is not in the list changes nothing, and the answer is still whether the list
    // holds sources.
    return m_count != 0;
}

void SoundSourceList::clear() {
    for (std::uint32_t n = 0; n < m_count; ++n) {
        m_items[n].~SoundSource();
    }
    Zizuz::PMemoryBase::operator delete(m_items);
    m_items = nullptr;
    m_count = 0;
    // With the capacity back at 0, the next add allocates afresh, so a cleared list can be used
    // again.
    m_capacity = 0;
}

bool SoundSourceList::moveOwner(std::uint64_t ownerKey, const float* position) {
    bool moved = false;
    for (std::uint32_t n = 0; n < m_count; ++n) {
        SoundSource& source = m_items[n];
        if (source.ownerKey != ownerKey) {
            continue;
        }
        // Every source of the key is handled, not just the first. A polyline counts as moved
        // though its points stay where they are.
        moved = true;
        if (source.kind == SoundSource::kPoint && source.pointCount != 0) {
            source.points[0].x = position[0];
            source.points[0].y = position[1];
            source.points[0].z = position[2];
        } else if (source.kind == SoundSource::kBox) {
            source.transform[12] = position[0];
            source.transform[13] = position[1];
            source.transform[14] = position[2];
            // Restores the fourth column of a plain axes-and-translation matrix, whatever the
            // source was given with.
            source.transform[3] = source.transform[7] = source.transform[11] = 0.0f;
            source.transform[15] = 1.0f;
        }
    }
    return moved;
}

namespace {

struct Vec3 {
    float x, y, z;
};

Vec3 sub(Vec3 a, Vec3 b) { return {a.x - b.x, a.y - b.y, a.z - b.z}; }
float dot(Vec3 a, Vec3 b) { return a.x * b.x + a.y * b.y + a.z * b.z; }
float length(Vec3 a) { return std::sqrt(dot(a, a)); }

// What one point contributes: a gain from 0 to 1 before the source's volume, and the unit
// direction from the listener to it. Gain and direction count only when audible is true.
struct Emitter {
    bool audible;
    float gain;
    Vec3 direction;
};

Emitter testEmitter(Vec3 listener, Vec3 facing, Vec3 point, float radius) {
    // A radius that is not positive (0, negative or NaN) hears nothing.
    if (!(radius > 0.0f)) {
        return {false, 0.0f, {}};
    }
    const float d = length(sub(listener, point));
    // So close, dividing by the distance would give no usable direction. The facing stands in,
    // which puts the sound in the centre, or +z if the facing has no length.
    if (d < 0.001f) {
        const float f = length(facing);
        return {true, 1.0f, f > 0.0f ? Vec3{facing.x / f, facing.y / f, facing.z / f} : Vec3{0, 0, 1}};
    }
    // Written as a negation so that a NaN distance is silent too. A point exactly at the radius is
    // silent as well.
    if (!(d / radius < 1.0f)) {
        return {false, 0.0f, {}};
    }
    const Vec3 toward = sub(point, listener);
    // The gain falls in a straight line: at distance 2.5 of radius 10 it is 0.75.
    return {true, 1.0f - d / radius, {toward.x / d, toward.y / d, toward.z / d}};
}

// The nearest point of segment a-b to l; false for a segment of no length,
// which has no direction to measure along.
bool nearestOnSegment(Vec3 a, Vec3 b, Vec3 l, Vec3* out) {
    const Vec3 ab = sub(b, a);
    const float len = length(ab);
    if (!(len > 0.0f)) {
        return false;
    }
    const Vec3 u{ab.x / len, ab.y / len, ab.z / len};
    // t1 is the way from a towards b, t2 the way from b back towards a; both at or above 0 put the
    // foot on the segment. From 0 to 10, a listener at 4 gives 4 and 6, at -3 gives t1 = -3 and so
    // a, at 13 gives t2 = -3 and so b.
    const float t1 = dot(sub(l, a), u);
    const float t2 = -dot(sub(l, b), u);
    if (t1 >= 0.0f && t2 >= 0.0f) {
        *out = {a.x + u.x * t1, a.y + u.y * t1, a.z + u.z * t1};
    } else if (t1 < 0.0f) {
        *out = a;
    } else {
        *out = b;
    }
    return true;
}

// The listener clamped into the box and taken back to the world; false when
// the box's axes have no inverse.
bool nearestInBox(const float* m, Vec3 l, Vec3* out) {
    // Rows 0-2 are the axes (row-vector convention), row 3 the translation.
    const float a = m[0], b = m[1], c = m[2];
    const float d = m[4], e = m[5], f = m[6];
    const float g = m[8], h = m[9], i = m[10];
    const float det = a * (e * i - f * h) - b * (d * i - f * g) + c * (d * h - e * g);
    // A box flattened along an axis has determinant 0 and cannot be inverted; the caller then
    // leaves the source out.
    if (!std::isfinite(det) || std::fabs(det) < 1e-12f) {
        return false;
    }
    // The inverse as cofactors over the determinant, laid out for a row vector on the left like
    // the matrix itself.
    const float inv[9] = {(e * i - f * h) / det, (c * h - b * i) / det, (b * f - c * e) / det,
                          (f * g - d * i) / det, (a * i - c * g) / det, (c * d - a * f) / det,
                          (d * h - e * g) / det, (b * g - a * h) / det, (a * e - b * d) / det};
    const Vec3 w{l.x - m[12], l.y - m[13], l.z - m[14]};
    float local[3] = {w.x * inv[0] + w.y * inv[3] + w.z * inv[6], w.x * inv[1] + w.y * inv[4] + w.z * inv[7],
                      w.x * inv[2] + w.y * inv[5] + w.z * inv[8]};
    // In local space the box spans -1 to +1. With an x axis of length 5, a listener 10 away along
    // it has local 2, is clamped to 1 and gives the point at 5. A listener inside is not clamped
    // and so hears full gain. NaN passes both comparisons and is caught by the last check.
    for (float& v : local) {
        v = v < -1.0f ? -1.0f : (v > 1.0f ? 1.0f : v);
    }
    *out = {local[0] * a + local[1] * d + local[2] * g + m[12], local[0] * b + local[1] * e + local[2] * h + m[13],
            local[0] * c + local[1] * f + local[2] * i + m[14]};
    return std::isfinite(out->x) && std::isfinite(out->y) && std::isfinite(out->z);
}

// Brings an angle into -limit to +limit by whole steps. The angle must be finite, since taking a
// step from infinity changes nothing and the loop would not end.
float wrap(float angle, float limit, float step) {
    while (angle > limit) {
        angle -= step;
    }
    while (angle < -limit) {
        angle += step;
    }
    return angle;
}

}  // namespace

// The attenuation is that of the loudest emitter, while the pan comes from the sum of all audible
// directions, each weighted by its gain, so a nearby source pulls the pan harder than a distant
// one.
SoundPositional computePositional(const SoundSourceList& sources, bool loop, float previousPan) {
    if (sources.isEmpty()) {
        return {1.0f, previousPan};
    }
    const SoundMixSettings& mix = soundMixSettings();
    const Vec3 listener{mix.listenerPosition[0], mix.listenerPosition[1], mix.listenerPosition[2]};
    const Vec3 facing{mix.listenerFacing[0], mix.listenerFacing[1], mix.listenerFacing[2]};
    float maxGain = 0.0f;
    float sumX = 0.0f;
    float sumZ = 0.0f;
    auto consider = [&](const SoundSource& source, Vec3 candidate) {
        const Emitter emitter = testEmitter(listener, facing, candidate, source.radius);
        if (!emitter.audible) {
            return;
        }
        const float g = emitter.gain * source.volume;
        // One infinite or NaN volume would otherwise spoil the sums for all the other sources.
        if (!std::isfinite(g)) {
            return;
        }
        // Gains are not added up: emitters at 0.6 and 0.3 give 0.6.
        maxGain = g > maxGain ? g : maxGain;
        sumX += emitter.direction.x * g;
        sumZ += emitter.direction.z * g;
    };
    for (std::uint32_t n = 0; n < sources.count(); ++n) {
        const SoundSource& source = sources[n];
        if (source.kind == SoundSource::kPoint && source.pointCount == 1) {
            consider(source, {source.points[0].x, source.points[0].y, source.points[0].z});
        } else if (source.kind == SoundSource::kPolyline) {
            // Three points make two segments, and each adds its own nearest point to the pan.
            // Writing p + 1 on the left keeps an empty polyline from wrapping the unsigned count.
            for (std::uint32_t p = 0; p + 1 < source.pointCount; ++p) {
                Vec3 nearest{};
                const SoundPoint& a = source.points[p];
                const SoundPoint& b = source.points[p + 1];
                if (nearestOnSegment({a.x, a.y, a.z}, {b.x, b.y, b.z}, listener, &nearest)) {
                    consider(source, nearest);
                }
            }
        } else if (source.kind == SoundSource::kBox) {
            Vec3 nearest{};
            if (nearestInBox(source.transform, listener, &nearest)) {
                consider(source, nearest);
            }
        }
    }
    if (!(maxGain > 0.0f)) {
        // Out of earshot the pan is kept, so it does not jump while nothing is heard.
        return {0.0f, previousPan};
    }
    // Emitters on opposite sides, or one straight above, leave no horizontal direction; the facing
    // then gives a pan of 0.
    if (std::fabs(sumX) < 0.001f && std::fabs(sumZ) < 0.001f) {
        sumX = facing.x;
        sumZ = facing.z;
    }
    const float a = wrap(std::atan2(sumX, sumZ), kTwoPi, kTwoPi);
    const float b = wrap(std::atan2(facing.x, facing.z), kTwoPi, kTwoPi);
    // The wrap takes the short way round: 3.0 against -3.0 is 6.0, which becomes about -0.28.
    // Divided by a quarter turn, the result lies between -2 and 2, with 1 fully to one side.
    float d = wrap(a - b, kPi, kTwoPi) / kHalfPi;
    // Directions behind the listener are folded onto the front: -1.5 becomes -0.5, 1.5 becomes
    // 0.5, and straight behind becomes 0.
    if (d < -1.0f) {
        d = -2.0f - d;
    }
    if (d > 1.0f) {
        d = 2.0f - d;
    }
    float pan = d * mix.panScale;
    if (loop) {
        pan = previousPan + (pan - previousPan) * 0.1f;
    }
    return {maxGain, pan};
}
