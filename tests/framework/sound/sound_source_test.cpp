// Positional emitters: distance gain, the pan from the listener's facing,
// polylines and boxes, the degenerate shapes that would give no number, and
// the list operations.
#include "framework/sound/sound_source.h"

#include <gtest/gtest.h>

#include <cmath>

#include "framework/sound/sound_mix_settings.h"

namespace {

// computePositional() takes the listener and the pan scale from the global mix settings. They are
// reset before and after each test, so a changed facing or scale can't leak into another one.
class SoundSources : public ::testing::Test {
protected:
    void SetUp() override { soundMixSettings().reset(); }
    void TearDown() override { soundMixSettings().reset(); }

    static SoundSource point(float x, float y, float z, float radius, std::uint32_t id = 0, std::uint64_t key = 0) {
        SoundSource source;
        source.kind = SoundSource::kPoint;
        // EXPECT instead of ASSERT, because gtest's ASSERT macros return without a value and so
        // can't be used in a function that returns one.
        EXPECT_TRUE(source.allocatePoints(1));
        source.points[0] = {x, y, z, 1};
        source.radius = radius;
        source.id = id;
        source.ownerKey = key;
        return source;
    }
    static SoundSource polyline(std::initializer_list<SoundPoint> points, float radius, std::uint64_t key = 0) {
        SoundSource source;
        source.kind = SoundSource::kPolyline;
        EXPECT_TRUE(source.allocatePoints(static_cast<std::uint32_t>(points.size())));
        std::uint32_t n = 0;
        for (const SoundPoint& p : points) {
            source.points[n++] = p;
        }
        source.radius = radius;
        source.ownerKey = key;
        return source;
    }
    // An axis-aligned box: the half extents stand on the diagonal of the transform and the centre
    // in elements 12 to 14. It needs no points, and a half of 0 gives a box without axes.
    static SoundSource box(float half, float x, float y, float z, float radius) {
        SoundSource source;
        source.kind = SoundSource::kBox;
        const float transform[16] = {half, 0, 0, 0, 0, half, 0, 0, 0, 0, half, 0, x, y, z, 1};
        std::copy(transform, transform + 16, source.transform);
        source.radius = radius;
        return source;
    }
    // Puts the source alone into a list. previousPan is the value that comes back when no source
    // contributes a direction.
    static SoundPositional heard(const SoundSource& source, bool loop = false, float previousPan = 0.0f) {
        SoundSourceList list;
        EXPECT_TRUE(list.add(source));
        return computePositional(list, loop, previousPan);
    }
};

TEST_F(SoundSources, GainFallsLinearlyWithDistance) {
    struct Case {
        float z;
        float radius;
        float attenuation;
    };
    // The gain is 1 - distance / radius and never drops below 0: 3 of 10 gives 0.7, 5 of 20 gives
    // 0.75, and 12 of 10 stays at 0. A radius of zero or less is silent at any distance.
    const Case cases[] = {{3, 10, 0.7f}, {0, 10, 1.0f}, {10, 10, 0.0f}, {12, 10, 0.0f}, {3, 0, 0.0f},
                          {3, -10, 0.0f}, {5, 20, 0.75f}};
    for (const Case& c : cases) {
        EXPECT_NEAR(heard(point(0, 0, c.z, c.radius)).attenuation, c.attenuation, 1e-6f) << c.z << " " << c.radius;
    }
    // The distance is sqrt(4 x 4 + 3 x 3) = 5, so the gain is 0.5, and the volume halves it to
    // 0.25.
    SoundSource quiet = point(0, 4, 3, 10);
    quiet.volume = 0.5f;
    EXPECT_NEAR(heard(quiet).attenuation, 0.25f, 1e-6f) << "three dimensions, times the emitter's volume";
    SoundSourceList empty;
    const SoundPositional none = computePositional(empty, false, 0.3f);
    // An empty list means full gain, not silence, unlike a list whose sources are all out of
    // reach.
    EXPECT_EQ(none.attenuation, 1.0f);
    EXPECT_EQ(none.pan, 0.3f) << "no sources: the pan stays";
}

TEST_F(SoundSources, ThePanFollowsTheDirectionSeenFromTheFacing) {
    struct Case {
        float x;
        float z;
        float pan;
    };
    // The pan is the angle from the facing divided by 90 degrees, with +x on the right: (3, 3)
    // lies at 45 degrees and gives 0.5. Behind the listener it folds back, so (3, -3) at 135
    // degrees also gives 0.5 and a source straight behind gives 0.
    const Case cases[] = {{0, 5, 0.0f}, {0, -5, 0.0f}, {3, 3, 0.5f}, {-3, 3, -0.5f},
                          {5, 0, 1.0f}, {-5, 0, -1.0f}, {3, -3, 0.5f}, {-3, -3, -0.5f}};
    for (const Case& c : cases) {
        EXPECT_NEAR(heard(point(c.x, 0, c.z, 100)).pan, c.pan, 1e-5f) << c.x << " " << c.z;
    }
    SoundMixSettings& mix = soundMixSettings();
    mix.panScale = 0.5f;
    EXPECT_NEAR(heard(point(3, 0, 3, 100)).pan, 0.25f, 1e-5f);
    mix.panScale = 1.0f;
    // Both components change together so that the facing stays a unit vector.
    mix.listenerFacing[0] = 1.0f;
    mix.listenerFacing[2] = 0.0f;
    EXPECT_NEAR(heard(point(0, 0, -5, 100)).pan, 1.0f, 1e-5f) << "facing +x, -z lies to the right";
}

TEST_F(SoundSources, OpposedEmittersCancelToTheFacing) {
    SoundSourceList list;
    ASSERT_TRUE(list.add(point(3, 0, 0, 10)));
    ASSERT_TRUE(list.add(point(-3, 0, 0, 10)));
    // The two directions add up to nothing, which gives the centre and not the previous pan of
    // 0.8. The gains aren't summed either: two sources at 0.7 stay at 0.7.
    const SoundPositional positional = computePositional(list, false, 0.8f);
    EXPECT_NEAR(positional.attenuation, 0.7f, 1e-6f);
    EXPECT_NEAR(positional.pan, 0.0f, 1e-6f);
}

TEST_F(SoundSources, ALoopingChannelMovesATenthOfTheWay) {
    // The target pan is 1. From 0 a tenth of the way is 0.1; from 0.5 it is 0.5 + 0.1 x 0.5 =
    // 0.55. Without the loop flag the pan jumps to the target at once.
    EXPECT_NEAR(heard(point(5, 0, 0, 100), true, 0.0f).pan, 0.1f, 1e-6f);
    EXPECT_NEAR(heard(point(5, 0, 0, 100), true, 0.5f).pan, 0.55f, 1e-6f);
}

TEST_F(SoundSources, PolylinesAndBoxesOfferTheirNearestPoint) {
    // The nearest point lies inside the segment, at (0, 0, 4), so the distance is 4. In the next
    // case the perpendicular misses the segment and its end (2, 0, 4) counts, at a distance of
    // sqrt(20).
    EXPECT_NEAR(heard(polyline({{-5, 0, 4, 1}, {5, 0, 4, 1}}, 10)).attenuation, 0.6f, 1e-6f);
    EXPECT_NEAR(heard(polyline({{2, 0, 4, 1}, {5, 0, 4, 1}}, 10)).attenuation, 1.0f - std::sqrt(20.0f) / 10.0f,
                1e-5f)
        << "the segment's end";
    EXPECT_NEAR(heard(polyline({{-5, 0, 9, 1}, {5, 0, 9, 1}, {5, 0, -9, 1}}, 10)).attenuation, 0.5f, 1e-6f)
        << "the nearest segment counts";
    EXPECT_EQ(heard(polyline({{-5, 0, 4, 1}}, 10)).attenuation, 0.0f) << "one point is no segment";

    // The box reaches from z = -1 to 3 and so contains the listener: the distance is 0, and with
    // no direction to it the pan is the centre.
    const SoundPositional inside = heard(box(2, 0, 0, 1, 10));
    EXPECT_FLOAT_EQ(inside.attenuation, 1.0f);
    EXPECT_FLOAT_EQ(inside.pan, 0.0f);
    EXPECT_NEAR(heard(box(2, 0, 0, 10, 10)).attenuation, 0.2f, 1e-6f) << "its face at z = 8";
}

TEST_F(SoundSources, ShapesWithoutADirectionAreSkipped) {
    // Two equal points make a segment of length zero. Although it lies 3 units away, it gives no
    // gain of 0.7 and leaves the pan as it was.
    const SoundPositional zeroSegment = heard(polyline({{0, 0, 3, 1}, {0, 0, 3, 1}}, 10), false, 0.25f);
    EXPECT_EQ(zeroSegment.attenuation, 0.0f);
    EXPECT_EQ(zeroSegment.pan, 0.25f);

    SoundSourceList list;
    // Neither the box without extent nor the first segment may turn the shared result into NaN.
    // The second segment starts at (0, 0, 3) and alone gives 1 - 3 / 10 = 0.7.
    ASSERT_TRUE(list.add(box(0, 0, 0, 1, 10)));
    ASSERT_TRUE(list.add(polyline({{0, 0, 3, 1}, {0, 0, 3, 1}, {4, 0, 3, 1}}, 10)));
    const SoundPositional mixed = computePositional(list, false, 0.0f);
    EXPECT_TRUE(std::isfinite(mixed.attenuation));
    EXPECT_TRUE(std::isfinite(mixed.pan));
    EXPECT_NEAR(mixed.attenuation, 0.7f, 1e-6f) << "only the real segment counts";
}

TEST_F(SoundSources, TheListKeepsIdsUniqueAndRemovesByMovingTheLast) {
    SoundSourceList list;
    ASSERT_TRUE(list.add(point(1, 0, 0, 5, 7)));
    // Adding an id that is already in the list reports success but appends nothing.
    ASSERT_TRUE(list.add(point(2, 0, 0, 5, 7)));
    EXPECT_EQ(list.count(), 1u) << "id 7 is there";
    ASSERT_TRUE(list.add(point(3, 0, 0, 5, 0)));
    ASSERT_TRUE(list.add(point(4, 0, 0, 5, 0)));
    ASSERT_TRUE(list.add(point(5, 0, 0, 5, 9)));
    EXPECT_EQ(list.count(), 4u) << "id 0 always appends";
    // The result tells whether the list still holds sources, not whether one was removed. That is
    // why the unknown id 42 returns true below, and removing the last source returns false.
    EXPECT_TRUE(list.remove(7));
    EXPECT_EQ(list[0].id, 9u) << "the last takes the removed one's place";
    EXPECT_FLOAT_EQ(list[0].points[0].x, 5.0f);
    EXPECT_TRUE(list.remove(42)) << "an unknown id removes nothing";
    EXPECT_EQ(list.count(), 3u);
    // Id 0 clears the whole list, including the source with id 9.
    EXPECT_FALSE(list.remove(0));
    EXPECT_TRUE(list.isEmpty());
    ASSERT_TRUE(list.add(point(1, 0, 0, 5, 3)));
    EXPECT_FALSE(list.remove(3)) << "the last one gone";
}

TEST_F(SoundSources, MovingAnOwnerMovesItsPointsAndBoxes) {
    SoundSourceList list;
    ASSERT_TRUE(list.add(point(1, 0, 0, 5, 1, 77)));
    SoundSource owned = box(1, 0, 0, 0, 5);
    owned.ownerKey = 77;
    // Puts a stray value into the fourth column, so that the check for 0 below proves the move
    // rewrites it.
    owned.transform[3] = 0.5f;
    ASSERT_TRUE(list.add(owned));
    ASSERT_TRUE(list.add(polyline({{0, 0, 0, 1}, {1, 0, 0, 1}}, 5, 77)));
    ASSERT_TRUE(list.add(point(1, 0, 0, 5, 2, 78)));
    const float position[4] = {4, 5, 6, 1};
    // No source has this key, so the call returns false and moves nothing.
    EXPECT_FALSE(list.moveOwner(99, position));
    EXPECT_FLOAT_EQ(list[0].points[0].x, 1.0f);
    // Key 77 belongs to the first three sources. The point takes the new position and the box
    // takes it as its centre, while the polyline, whose points are separate places, keeps its
    // shape and position.
    EXPECT_TRUE(list.moveOwner(77, position));
    EXPECT_FLOAT_EQ(list[0].points[0].z, 6.0f);
    EXPECT_FLOAT_EQ(list[1].transform[12], 4.0f);
    EXPECT_FLOAT_EQ(list[1].transform[14], 6.0f);
    EXPECT_FLOAT_EQ(list[1].transform[3], 0.0f) << "the fourth column becomes (0, 0, 0, 1)";
    EXPECT_FLOAT_EQ(list[1].transform[0], 1.0f) << "the axes stay";
    EXPECT_FLOAT_EQ(list[2].points[1].x, 1.0f) << "a polyline stays";
    EXPECT_FLOAT_EQ(list[3].points[0].x, 1.0f) << "another owner";
}

}  // namespace
