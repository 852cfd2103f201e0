// MovePath: the route of a scripted curve move (up to its capacity of points
// with a rotation at each, positions along Hermite segments, rotations along
// the segment's blend kind) and the record of an arc move (start, centre,
// end point and angle). The owner's speed sets the rate; its move flags
// decide looping and its flags ground snapping of an arc's end.
#pragma once

#include <cstdint>

#include "engine/core/array.h"
#include "engine/core/vector_math.h"

class CharWork;

class MovePath {
public:
    // Rotation blend kinds of a segment (other values: straight linear).
    static constexpr std::int32_t kEaseIn = 1;
    static constexpr std::int32_t kEaseOut = 2;
    static constexpr std::int32_t kEaseInOut = 3;
    static constexpr std::int32_t kHold = 5;
    static constexpr std::int32_t kSpline = 6;
    // The owner's move flag that closes the path.
    static constexpr std::uint32_t kMoveLooped = 0x10;

    MovePath() = default;
    MovePath(const MovePath&) = delete;
    MovePath& operator=(const MovePath&) = delete;

    // Capacity grows the arrays when needed, never shrinks them; every
    // point, length and the travel state are cleared.
    void reset(CharWork* owner, std::int32_t capacity);
    // Ignored when the path is full. Rotations stay continuous: each is
    // stored as the previous one plus the shortest difference.
    void addPoint(const Zizuz::Math::Vector3& position, const Zizuz::Math::Vector3& rotation, std::int32_t kind);
    // Horizontal segment lengths, their total and the rate (path fraction
    // per second at the owner's speed; 0 for an empty length).
    float computeLengths();
    // Advances by dt x rate and evaluates; true when done (nothing written).
    bool evaluate(float dt, Zizuz::Math::Vector3* out);
    bool evaluateAt(Zizuz::Math::Vector3* out, float dt);
    // The point on the curve at a horizontal distance from the first point,
    // without moving along the path: the first point at or before 0, the
    // last beyond the end; the origin for an empty path.
    Zizuz::Math::Vector3 pointAtDistance(float distance) const;
    // The index of the segment (its first point) that holds the travelled
    // fraction; the last point's index at the end; 0 for an empty path.
    std::int32_t segmentAtProgress() const;
    Zizuz::Math::Vector4 hermiteSegment(float t, std::int32_t i, const Zizuz::Math::Vector4* p, std::int32_t n) const;
    Zizuz::Math::Vector4 easedSegment(float t, std::int32_t i, const Zizuz::Math::Vector4* p, std::int32_t kind) const;
    // The arc around a centre by an angle in degrees at a speed.
    void setupArc(CharWork* owner, const Zizuz::Math::Vector3& centre, float angleDegrees, float speed);

    std::int32_t getCount() const { return m_count; }
    std::int32_t getCapacity() const { return m_capacity; }
    const Zizuz::Math::Vector4& getPoint(std::int32_t n) const { return m_points[static_cast<std::uint32_t>(n)]; }
    const Zizuz::Math::Vector4& getRotationAt(std::int32_t n) const {
        return m_rotations[static_cast<std::uint32_t>(n)];
    }
    float getLength(std::int32_t n) const { return m_lengths[static_cast<std::uint32_t>(n)]; }
    float getTotalLength() const { return m_totalLength; }
    float getRate() const { return m_rate; }

    float m_travelled = 0.0f;
    Zizuz::Math::Vector4 m_lastPosition = Zizuz::Math::Vector4(0.0f, 0.0f, 0.0f, 0.0f);
    Zizuz::Math::Vector4 m_position = Zizuz::Math::Vector4(0.0f, 0.0f, 0.0f, 0.0f);
    Zizuz::Math::Vector4 m_rotation = Zizuz::Math::Vector4(0.0f, 0.0f, 0.0f, 0.0f);

private:
    bool isLooped() const;
    Zizuz::Math::Vector4 tangentAt(std::int32_t i, bool start, const Zizuz::Math::Vector4* p, std::int32_t n) const;

    Zizuz::PArray<Zizuz::Math::Vector4> m_points;
    Zizuz::PArray<Zizuz::Math::Vector4> m_rotations;
    Zizuz::PArray<float> m_lengths;
    std::int32_t m_count = 0;
    std::int32_t m_capacity = 0;
    float m_rate = 0.0f;
    float m_totalLength = 0.0f;
    Zizuz::PArray<std::int32_t> m_kinds;
    CharWork* m_owner = nullptr;
    std::uint16_t m_value = 0;
};
