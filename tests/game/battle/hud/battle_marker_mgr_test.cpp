// The ground markers of a chosen action: the outline and circles kept for a
// repeated action, the type-16 footprint, the movement circle's alpha by
// action, the reach circle's limit, the giant robots' one disc kind, a
// type-18 line following its target, the colours by side and friendliness,
// and the pool's refusal when full.
#include <gtest/gtest.h>

#include <cmath>
#include <memory>
#include <vector>

#include "game/battle/battle_char_work.h"
#include "game/battle/battle_magic.h"
#include "game/battle/hud/battle_hud_widgets.h"
#include "game/battle/hud/battle_marker_mgr.h"
#include "tests/game/battle/at_bar_fixture.h"

namespace {

using Zizuz::Math::Vector3;
using Zizuz::Math::Vector4;

// Writes an action into a fighter's magic work, hands the fighter to the marker manager and reads
// the resulting markers from its pool and from its separate outline and circles. The second
// argument of setAction() decides how they appear: true gives final sizes at once and leaves out
// the ranges and the outline, false lets them grow and fade over the following updates. The action
// must be filled in before setAction() reads it. The last test needs no manager and asks a single
// marker for its picture slot.
class MarkerMgr : public BattleTest::AtBarFixture {
protected:
    void SetUp() override {
        AtBarFixture::SetUp();
        ASSERT_FALSE(HasFatalFailure());
        m_markers = std::make_unique<BattleMarkerMgr>(&m_battle);
        // Fills the pool and makes the outline and circles, which the tests then use without
        // checking for null.
        m_markers->createMarkers();
        m_actor = fighter(1);
        // At the origin, the distance to a target point is simply the length of that point's
        // vector.
        m_actor->chara->setPosition(Vector3(0.0f, 0.0f, 0.0f));
        // The radius of the movement circle, and the amount added to an action's reach.
        m_actor->status.mov = 5;
    }
    void TearDown() override {
        // The manager was given a pointer to m_battle, so it goes before the base fixture takes
        // the battle down.
        m_markers.reset();
        AtBarFixture::TearDown();
    }
    // The actor's action: id, target type, area size, reach, target point.
    void act(std::uint16_t id, std::uint8_t type, float area = 4.0f, std::uint32_t reach = 0,
             const Vector3& point = Vector3(2.0f, 0.0f, 0.0f)) {
        // Changes the fighter's own action in place. Its flags are left as they are, so a test
        // that needs flags sets them after this call.
        MagicData& a = m_actor->magicWork->action;
        a.id = id;
        a.targetKind() = type;
        a.areaSize() = area;
        a.setReach(reach);
        m_actor->magicWork->targetPoint = point;
    }
    // Keeps the order of the pool, which lets a test tell the first marker shown from the second.
    std::vector<BattleGroundMarker*> used() const {
        std::vector<BattleGroundMarker*> out;
        for (BattleGroundMarker* m : m_markers->pool) {
            if (!m->isFree()) {
                out.push_back(m);
            }
        }
        return out;
    }
    void frames(int n) {
        for (int k = 0; k < n; ++k) {
            m_markers->update(1.0f / 60.0f);
        }
    }

    std::unique_ptr<BattleMarkerMgr> m_markers;
    // Borrowed from the fixture, not owned.
    BattleCharWork* m_actor = nullptr;
};

TEST_F(MarkerMgr, TheSameActionAgainShowsItsDiscButKeepsTheOutline) {
    act(10, 12);
    m_markers->setAction(m_actor, false);
    ASSERT_EQ(used().size(), 1u);
    EXPECT_EQ(used()[0]->state, BattleGroundMarker::kAreaDisc);
    // 2 x 2 x 1.02 = 4.08 is the target; the current size is still on its way there because the
    // action was not set as immediate.
    EXPECT_FLOAT_EQ(used()[0]->scale.target.getX(), 2.0f * 2.0f * 1.02f) << "grows to twice d x 1.02";
    // A third of a second of fading brings the outline above alpha 0. Otherwise a kept outline
    // could not be told from one that started again.
    frames(20);
    const float outlineAlpha = m_markers->fieldOutline->colour.current.getW();
    EXPECT_GT(outlineAlpha, 0.0f);
    m_markers->setAction(m_actor, false);
    // The disc of the first call is not left beside the new one, or two would be in use.
    EXPECT_EQ(used().size(), 1u) << "the disc shown again";
    EXPECT_FLOAT_EQ(m_markers->fieldOutline->colour.current.getW(), outlineAlpha) << "the outline not rebuilt";
    // Only the id differs from the action before, and that is enough for the outline to start
    // over.
    act(11, 12);
    m_markers->setAction(m_actor, false);
    EXPECT_FLOAT_EQ(m_markers->fieldOutline->colour.current.getW(), 0.0f) << "a new action fades it in again";
}

TEST_F(MarkerMgr, ATypeSixteenActionAddsTheActorsBlueFootprint) {
    act(10, 16);
    m_markers->setAction(m_actor, true);
    const std::vector<BattleGroundMarker*> discs = used();
    ASSERT_EQ(discs.size(), 2u);
    const float r = m_actor->getRadius();
    // The footprint is exactly the fighter's diameter, without the factor 1.02 that the area disc
    // and the circles carry.
    EXPECT_FLOAT_EQ(discs[1]->scale.current.getX(), 2.0f * r) << "immediate: the final size at once";
    const Vector4 c = discs[1]->colour.current;
    EXPECT_FLOAT_EQ(c.getX(), 0.2f);
    EXPECT_FLOAT_EQ(c.getY(), 0.5f);
    EXPECT_FLOAT_EQ(c.getZ(), 1.0f);
    // A shape of -1 means that the marker shows nothing.
    EXPECT_EQ(m_markers->rangeCircle->shape, -1) << "immediate shows no ranges";
    EXPECT_EQ(m_markers->fieldOutline->shape, -1);
}

TEST_F(MarkerMgr, MovementAndReachCircles) {
    struct Case {
        std::uint16_t id;
        std::uint8_t type;
        std::uint32_t reach;
        float movementAlpha;  // 0: no movement circle
        bool reachShown;
    };
    // The attack, id 1, has the stronger movement circle. Reach and movement are added before the
    // limit of 20 is applied: 10 + 5 = 15 is shown, 16 + 5 = 21 is not.
    const Case cases[] = {
        {1, 12, 0, 0.7f, false},   // the attack: alpha 0.7
        {10, 12, 10, 0.4f, true},  // 10 + 5 within 20
        {10, 12, 16, 0.4f, false}, // 16 + 5 past 20
        {10, 13, 8, 0.0f, true},   // type 13 moves nowhere; the reach alone
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.id << " type " << int(c.type) << " reach " << c.reach);
        // Takes away the circles of the case before, which would otherwise pass for this one's.
        m_markers->clear(nullptr, true);
        act(c.id, c.type, 4.0f, c.reach);
        m_markers->setAction(m_actor, false);
        const BattleGroundMarker& move = *m_markers->rangeCircle;
        if (c.movementAlpha > 0.0f) {
            EXPECT_FLOAT_EQ(move.colour.current.getW(), c.movementAlpha);
            EXPECT_FLOAT_EQ(move.scale.target.getX(), 2.0f * 5.0f * 1.02f);
        } else {
            EXPECT_EQ(move.shape, -1) << "not shown";
        }
        EXPECT_EQ(m_markers->reachCircle->shape == BattleGroundMarker::kDisc, c.reachShown);
        if (c.reachShown) {
            // Where the fighter may move, the circle covers reach and movement: 15 gives a size of
            // 30.6. Type 13 counts the reach alone: 8 gives 16.32.
            const float t = static_cast<float>(c.reach) + (c.movementAlpha > 0.0f ? 5.0f : 0.0f);
            EXPECT_NEAR(m_markers->reachCircle->scale.target.getX(), 2.0f * t * 1.02f, 1e-4f);
        }
    }
}

TEST_F(MarkerMgr, GiantRobotsShowOnlyTypeFiftyThreeAndKeepTheSpecialMarkers) {
    act(10, 12);
    m_markers->setAction(m_actor, false);
    m_battle.setVardanBattle(true);
    // Taken after the switch and before the next action, so any release of the outline by that
    // action would show as a changed target alpha.
    const float outline = m_markers->fieldOutline->colour.target.getW();
    act(11, 12);
    m_markers->setAction(m_actor, false);
    // The disc of the earlier action is gone as well, although the new action puts nothing in its
    // place.
    EXPECT_TRUE(used().empty()) << "type 12 shows nothing";
    EXPECT_FLOAT_EQ(m_markers->fieldOutline->colour.target.getW(), outline) << "never released here";
    act(12, 53);
    m_markers->setAction(m_actor, true);
    ASSERT_EQ(used().size(), 1u);
    // 40.8 across, which is twice 20 x 1.02.
    EXPECT_NEAR(used()[0]->scale.current.getX(), 2.0f * 20.4f, 1e-4f);
    m_battle.setVardanBattle(false);
}

TEST_F(MarkerMgr, ALineOfTypeEighteenFollowsItsTargetUnlimited) {
    // Width 1.5 and reach 50, with the point at (3, 0, 4), a distance of 5.
    act(10, 18, 1.5f, 50, Vector3(3.0f, 0.0f, 4.0f));
    m_markers->setAction(m_actor, true);
    std::vector<BattleGroundMarker*> lines;
    for (BattleGroundMarker* m : used()) {
        // Picks out the lines by state, so other markers shown for the action do not disturb the
        // count.
        if (m->state == BattleGroundMarker::kLine) {
            lines.push_back(m);
        }
    }
    ASSERT_EQ(lines.size(), 1u);
    BattleGroundMarker& line = *lines[0];
    EXPECT_FLOAT_EQ(line.scale.current.getZ(), 50.0f) << "past the battlefield's 20";
    EXPECT_FLOAT_EQ(line.pivot[2], -0.5f);
    // The angle about the vertical axis, measured from +z towards +x: atan2(3, 4) is about 0.64
    // radians.
    EXPECT_NEAR(line.rotation.current.getY(), std::atan2(3.0f, 4.0f), 1e-5f);
    frames(1);
    // setAction() gives the line its full reach of 50; the first update shortens it to the
    // target's distance while the width stays.
    EXPECT_NEAR(line.scale.current.getZ(), 5.0f, 1e-4f) << "the distance to the point";
    EXPECT_FLOAT_EQ(line.scale.current.getX(), 1.5f);
    // The matrix puts the quad's near edge at the actor: (0, 0, -0.5) maps
    // to the origin raised by 0.01.
    const float* m = line.worldMatrix;
    const float near[3] = {0.0f, 0.0f, -0.5f};
    // The point is multiplied as a row vector, so the translation sits in elements 12 to 14. The
    // pivot of -0.5 in z is what keeps this edge at the fighter while the length changes.
    const float wx = near[0] * m[0] + near[1] * m[4] + near[2] * m[8] + m[12];
    const float wz = near[0] * m[2] + near[1] * m[6] + near[2] * m[10] + m[14];
    EXPECT_NEAR(wx, 0.0f, 1e-4f);
    EXPECT_NEAR(wz, 0.0f, 1e-4f);
}

TEST_F(MarkerMgr, ColoursBySideAndFriendliness) {
    struct Case {
        bool enemy;
        std::uint32_t flags;
        Vector4 colour;
    };
    // For the player's side flag 0x4 turns the orange into blue; for the enemy's side 0x1 turns
    // the red into a lighter blue.
    const Case cases[] = {
        {false, 0x0, Vector4(1.0f, 0.3f, 0.0f, 1.0f)},
        {false, 0x4, Vector4(0.2f, 0.5f, 1.0f, 1.0f)},
        {true, 0x0, Vector4(1.0f, 0.4f, 0.4f, 1.0f)},
        {true, 0x1, Vector4(0.5f, 0.7f, 1.0f, 1.0f)},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.enemy << " " << c.flags);
        m_markers->clear(nullptr, true);
        // Bit 0 of the state flags makes the fighter an enemy; the other bits are kept.
        m_actor->stateFlags = c.enemy ? (m_actor->stateFlags | 0x1u) : (m_actor->stateFlags & ~0x1u);
        act(10, 19);
        // Set after act(), which does not touch the flags, and before setAction() reads them.
        m_actor->magicWork->action.flags = c.flags;
        m_markers->setAction(m_actor, true);
        ASSERT_EQ(used().size(), 1u);
        const Vector4 got = used()[0]->colour.current;
        EXPECT_FLOAT_EQ(got.getX(), c.colour.getX());
        EXPECT_FLOAT_EQ(got.getY(), c.colour.getY());
        EXPECT_FLOAT_EQ(got.getZ(), c.colour.getZ());
    }
}

TEST_F(MarkerMgr, AFullPoolShowsNothingMore) {
    for (BattleGroundMarker* m : m_markers->pool) {
        // Any state but the free one takes a marker out of use. No owner is set, so these do not
        // count as the fighter's.
        m->state = 2;
    }
    act(10, 12);
    m_markers->setAction(m_actor, true);
    EXPECT_EQ(m_markers->countMarkers(m_actor), 0u);
    // With one place free the next action has to take exactly this marker, which the owner check
    // confirms.
    m_markers->pool[7]->release();
    m_markers->setAction(m_actor, true);
    EXPECT_EQ(m_markers->countMarkers(m_actor), 1u);
    EXPECT_EQ(m_markers->pool[7]->owner, m_actor);
}

// The picture of a plain marker by its shape and size on the ground.
TEST(GroundMarkerDraw, APlainMarkersPictureBySizeAndShape) {
    struct Case {
        std::int32_t shape;
        float x, z;
        std::int32_t slot;
    };
    // The longer side on the ground decides, and 6 itself still counts as small: 6 x 6 takes the
    // small disc, 1 x 6.5 the large one.
    const Case cases[] = {
        {BattleGroundMarker::kDisc, 7.0f, 1.0f, BattleGroundMarker::kLargeDiscSlot},
        {BattleGroundMarker::kDisc, 6.0f, 6.0f, BattleGroundMarker::kSmallDiscSlot},
        {BattleGroundMarker::kDisc, 1.0f, 6.5f, BattleGroundMarker::kLargeDiscSlot},
        {BattleGroundMarker::kQuad, 0.5f, 8.0f, BattleGroundMarker::kLargeSquareSlot},
        {BattleGroundMarker::kQuad, 6.0f, 0.5f, BattleGroundMarker::kSmallSquareSlot},
    };
    for (const Case& c : cases) {
        BattleGroundMarker m;
        m.shape = c.shape;
        // The height of 10 is above the limit in each case and must not affect the choice.
        m.scale.set(Vector3(c.x, 10.0f, c.z), 0.0f, 0);
        EXPECT_EQ(m.plainImageSlot(), c.slot) << c.shape << " " << c.x << " x " << c.z;
    }
}

}  // namespace
