// The battle's geometry tests: a point near a segment on the ground plane,
// a sphere against a polygon's outline, and the temporary-character holder.
#include <gtest/gtest.h>

#include "game/battle/battle_area_tests.h"
#include "game/battle/battle_char_work.h"
#include "game/battle/temp_char_holder.h"

namespace {

using Zizuz::Math::Vector3;

// Reach is measured sideways from the segment and is not rounded off at the ends: (-0.5, 0, 0)
// lies only 0.5 from the first end, yet radius 1 does not make it near. A point level with an end
// still counts, even at distance 0 with radius 0, so both limits are inclusive.
TEST(BattleAreaTests, PointNearASegmentOnTheGround) {
    const Vector3 a(0.0f, 0.0f, 0.0f);
    const Vector3 b(4.0f, 0.0f, 0.0f);
    struct Case {
        const char* what;
        Vector3 point;
        float radius;
        Vector3 from;
        Vector3 to;
        bool near;
    };
    const Case cases[] = {
        {"on the first end, radius 0", a, 0.0f, a, b, true},
        {"on the second end, radius 0", b, 0.0f, a, b, true},
        {"beside the middle within reach", Vector3(2.0f, 0.0f, 0.9f), 1.0f, a, b, true},
        {"beside the middle out of reach", Vector3(2.0f, 0.0f, 1.1f), 1.0f, a, b, false},
        {"heights do not count", Vector3(2.0f, 50.0f, 0.5f), 1.0f, a, b, true},
        {"before the first end", Vector3(-0.5f, 0.0f, 0.0f), 1.0f, a, b, false},
        {"past the second end", Vector3(4.5f, 0.0f, 0.0f), 1.0f, a, b, false},
        {"a segment of no length", a, 10.0f, a, a, false},
        // The ends differ only in height: no extent on the ground, no division.
        {"a vertical segment", a, 10.0f, a, Vector3(0.0f, 3.0f, 0.0f), false},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(isNearSegmentXZ(c.point, c.radius, c.from, c.to), c.near) << c.what;
    }
}

TEST(BattleAreaTests, SphereAgainstAPolygonOutline) {
    const Vector3 square[4] = {Vector3(0, 0, 0), Vector3(4, 0, 0), Vector3(4, 0, 4), Vector3(0, 0, 4)};
    EXPECT_TRUE(sphereTouchesPolygon(0.5f, Vector3(2.0f, 0.0f, 0.4f), square, 4)) << "near an edge";
    // The centre is 2 from each of the four edges, so radius 0.5 reaches none: lying inside the
    // polygon is not a touch.
    EXPECT_FALSE(sphereTouchesPolygon(0.5f, Vector3(2.0f, 0.0f, 2.0f), square, 4)) << "inside, far from every edge";
    EXPECT_TRUE(sphereTouchesPolygon(0.5f, Vector3(2.0f, 0.0f, 3.7f), square, 4)) << "the closing edge counts";
    // The centre lies beyond the ends of both edges that meet at (0, 0, 0), so only the distance
    // to the corner can count: the root of 0.72, about 0.85, is within 1.
    EXPECT_TRUE(sphereTouchesPolygon(1.0f, Vector3(-0.6f, 0.0f, -0.6f), square, 4)) << "near a corner";
    EXPECT_FALSE(sphereTouchesPolygon(0.5f, Vector3(-1.0f, 0.0f, -1.0f), square, 4));
    EXPECT_FALSE(sphereTouchesPolygon(100.0f, Vector3(), square, 0)) << "no points";
    // Both ends equal: only the end-point tests remain.
    const Vector3 degenerate[2] = {Vector3(1, 0, 1), Vector3(1, 0, 1)};
    // The centre is 0.3 from the doubled point, within 0.5; in the next check it is 1.0 away and
    // out of reach.
    EXPECT_TRUE(sphereTouchesPolygon(0.5f, Vector3(1.3f, 0.0f, 1.0f), degenerate, 2));
    EXPECT_FALSE(sphereTouchesPolygon(0.5f, Vector3(2.0f, 0.0f, 1.0f), degenerate, 2));
}

TEST(TempCharHolder, ReleasingDeletesTheHeldCharactersAndFreesEverySlot) {
    TempCharHolder empty;
    empty.inUse = 1;
    empty.releaseAll();
    EXPECT_EQ(empty.inUse, 0u) << "an empty holder only clears its mark";

    TempCharHolder holder;
    // The test never deletes these two itself, as releaseAll takes that over. The empty slots
    // between 0 and 7 check that a gap does not end the release early.
    holder.slots[0] = new BattleCharWork(nullptr);
    holder.slots[7] = new BattleCharWork(nullptr);
    holder.inUse = 1;
    holder.releaseAll();
    EXPECT_EQ(holder.inUse, 0u);
    for (const BattleCharWork* slot : holder.slots) {
        EXPECT_EQ(slot, nullptr);
    }
    holder.releaseAll();  // nothing is freed twice
}

}  // namespace
