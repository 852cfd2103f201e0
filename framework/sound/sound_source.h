// SoundSource: a positional emitter of a sound-effect channel (a point, a
// polyline or a box), the list a channel keeps of them, and the gain and pan
// a channel takes from its emitters and the listener.
#pragma once

#include <cstdint>

struct SoundPoint {
    float x;
    float y;
    float z;
    float w;
};

struct SoundSource {
    enum Kind : std::uint32_t { kPoint = 0, kPolyline = 1, kBox = 2, kNone = 3 };

    SoundSource() = default;
    SoundSource(const SoundSource&) = delete;
    SoundSource& operator=(const SoundSource&) = delete;
    SoundSource(SoundSource&& other) noexcept { moveFrom(other); }
    ~SoundSource() { releasePoints(); }

    // A deep copy of other (its points included); false when memory is short,
    // leaving this record without points.
    bool copyFrom(const SoundSource& other);
    // Takes other's points and fields, leaving other empty.
    void moveFrom(SoundSource& other);
    void releasePoints();
    // Every field but the points.
    void copyFields(const SoundSource& other);
    // Room for count points (contents undefined); false when memory is short.
    bool allocatePoints(std::uint32_t count);

    std::uint32_t kind = kNone;
    std::uint32_t pointCount = 0;
    SoundPoint* points = nullptr;
    float radius = 0.0f;
    // Four rows of four; the fourth row is the translation. A box is the cube
    // from -1 to +1 mapped through it.
    float transform[16] = {1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1};
    float volume = 1.0f;
    std::uint64_t ownerKey = 0;
    // 0: no id (never de-duplicated, never chosen by a stop).
    std::uint32_t id = 0;
};

// A channel's emitters in insertion order; each element owns its points.
class SoundSourceList {
public:
    SoundSourceList() = default;
    SoundSourceList(const SoundSourceList&) = delete;
    SoundSourceList& operator=(const SoundSourceList&) = delete;
    ~SoundSourceList() { clear(); }

    // Appends a deep copy unless a source with the same non-zero id is there;
    // false when memory ran short (nothing appended).
    bool add(const SoundSource& source);
    // Id 0 clears the list and answers false; otherwise removes the first
    // source of that id (the last one takes its place) and answers whether
    // sources remain.
    bool remove(std::uint32_t id);
    void clear();
    // Point sources take the position, boxes take it as their translation;
    // polylines stay. Whether any source had the key.
    bool moveOwner(std::uint64_t ownerKey, const float* position);

    std::uint32_t count() const { return m_count; }
    bool isEmpty() const { return m_count == 0; }
    const SoundSource& operator[](std::uint32_t index) const { return m_items[index]; }

private:
    SoundSource* m_items = nullptr;
    std::uint32_t m_count = 0;
    std::uint32_t m_capacity = 0;
};

struct SoundPositional {
    float attenuation;
    float pan;
};

// The attenuation and pan of a channel with these sources, heard by the
// listener of the mix settings. previousPan is what the channel has now: an
// empty list gives attenuation 1 and keeps it, and a looping channel moves a
// tenth of the way to the new pan.
SoundPositional computePositional(const SoundSourceList& sources, bool loop, float previousPan);
