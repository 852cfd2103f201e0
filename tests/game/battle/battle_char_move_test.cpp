// A fighter's place on the battle field: reach, facing, timed moves and
// jumps, the push apart from an overlapping fighter and the way back into
// the battle area.
#include <gtest/gtest.h>

#include <cmath>
#include <cstring>
#include <vector>

#include "tests/game/battle/at_bar_fixture.h"

namespace {

using Zizuz::Math::Vector3;

std::uint32_t bitsOf(float value) {
    std::uint32_t bits;
    std::memcpy(&bits, &value, sizeof bits);
    return bits;
}

class BattleCharMove : public BattleTest::AtBarFixture {
protected:
    // A fighter of radius r (scale 1, width factor r, height factor 2) at a point.
    BattleCharWork* at(std::uint16_t id, float x, float z, float r = 1.0f) {
        BattleCharWork* c = fighter(id, 10, false, false);
        c->statusRow.params[0] = bitsOf(1.0f);
        c->statusRow.params[1] = bitsOf(2.0f);
        c->statusRow.params[2] = bitsOf(r);
        c->chara->setPosition(Vector3(x, 0.0f, z));
        return c;
    }
    static float x(const BattleCharWork* c) { return c->getPosition().getX(); }
    static float z(const BattleCharWork* c) { return c->getPosition().getZ(); }
};

TEST_F(BattleCharMove, SizeDistanceAndReach) {
    BattleCharWork* a = at(1, 0.0f, 0.0f, 0.5f);
    BattleCharWork* b = at(2, 3.0f, 4.0f, 1.5f);
    a->baseScale = 2.0f;
    EXPECT_FLOAT_EQ(a->getRadius(), 1.0f);
    EXPECT_FLOAT_EQ(a->getHeight(), 4.0f);
    EXPECT_FLOAT_EQ(a->distanceTo(b), 3.5f) << "5 less the other's radius";
    EXPECT_FLOAT_EQ(a->distanceTo(nullptr), 0.0f);
    EXPECT_NEAR(a->angleTo(b), std::atan2(3.0f, 4.0f) * 57.295776f, 1e-4f);
    EXPECT_TRUE(a->isWithinReach(Vector3(3.4f, 9.0f, 0.0f), 0.0f, 3.0f));
    EXPECT_FALSE(a->isWithinReach(Vector3(3.6f, 0.0f, 0.0f), 0.0f, 3.0f));
    EXPECT_TRUE(a->isWithinReach(Vector3(4.4f, 0.0f, 0.0f), 1.0f, 3.0f)) << "less the margin";
    EXPECT_FALSE(a->isWithinReach(Vector3(4.6f, 0.0f, 0.0f), 1.0f, 3.0f));
    EXPECT_FALSE(a->isWithinReach(Vector3(0.4f, 0.0f, 0.0f), 0.0f, 0.0f)) << "no reach keeps the fraction";
}

TEST_F(BattleCharMove, FacingAppliesAtOnceOnlyWhenAsked) {
    BattleCharWork* a = at(1, 0.0f, 0.0f);
    a->setDirection(1.0f, false);
    EXPECT_FLOAT_EQ(a->facing, 1.0f);
    EXPECT_FLOAT_EQ(a->chara->getRotationY(), 0.0f);
    a->facePoint(Vector3(-2.0f, 0.0f, 0.0f), true);
    EXPECT_NEAR(a->facing, -static_cast<float>(M_PI) / 2.0f, 1e-6f);
    EXPECT_NEAR(a->chara->getRotationY(), a->facing, 1e-6f);
}

TEST_F(BattleCharMove, AJumpLastsItsRiseAndFall) {
    BattleCharWork* a = at(1, 0.0f, 0.0f);
    a->chara->setPosition(Vector3(0.0f, 2.0f, 0.0f));
    ASSERT_TRUE(a->startJump(Vector3(4.0f, 3.0f, 0.0f), 2.0f, 1.0f, 0));
    EXPECT_NEAR(a->moveDuration, std::sqrt(39.2f) / 9.8f + std::sqrt(19.6f) / 9.8f, 1e-5f);
    int frames = 0;
    float top = 0.0f;
    while (!a->updateJump(1.0f / 60.0f, 1.0f) && frames < 600) {
        top = std::max(top, a->getPosition().getY());
        ++frames;
    }
    EXPECT_NEAR(top, 4.0f, 0.01f) << "2.0 above the start";
    EXPECT_FLOAT_EQ(a->getPosition().getX(), 4.0f);
    EXPECT_FLOAT_EQ(a->getPosition().getY(), 3.0f);
    EXPECT_FALSE(a->isMoving());
    EXPECT_FALSE(a->startJump(Vector3(1.0f, 0.0f, 0.0f), 2.0f, 0.0f, 0)) << "no gravity, no time";

    // A slide of no duration is a straight move.
    ASSERT_TRUE(a->startTimedMove(Vector3(1.0f, 0.0f, 1.0f), 0.0f, 0));
    EXPECT_LT(a->moveArc, 0.0f);
    EXPECT_FLOAT_EQ(a->moveDuration, 1.0f);
    ASSERT_TRUE(a->startTimedMove(Vector3(3.0f, 3.0f, 4.0f), 2.0f, 1));
    EXPECT_NEAR(a->moveArc, std::sqrt(1.0f + 16.0f) / 2.0f, 1e-5f) << "from where the jump landed";
}

TEST_F(BattleCharMove, OverlappingFightersShareThePushByTheAnchoredBit) {
    struct Case {
        std::uint32_t flagsA, flagsB;
        float ax, bx;
    };
    // Radius-1 fighters 1.5 apart overlap by 0.5.
    const Case cases[] = {{0, 0, -0.25f, 1.75f},
                          {0, BattleCharWork::kAnchored, -0.5f, 1.5f},
                          {BattleCharWork::kAnchored, 0, 0.0f, 2.0f},
                          {BattleCharWork::kAnchored, BattleCharWork::kAnchored, -0.25f, 1.75f}};
    for (const Case& c : cases) {
        BattleCharWork* a = at(1, 0.0f, 0.0f);
        BattleCharWork* b = at(2, 1.5f, 0.0f);
        a->stateFlags = c.flagsA;
        b->stateFlags = c.flagsB;
        a->workFlags = BattleCharWork::kMayTurn;
        a->pushVelocity = Vector3(1.0f, 0.0f, 0.0f);
        a->separateFrom(b, 1.0f / 30.0f);
        EXPECT_NEAR(x(a), c.ax, 1e-5f) << c.flagsA << " " << c.flagsB;
        EXPECT_NEAR(x(b), c.bx, 1e-5f) << c.flagsA << " " << c.flagsB;
        EXPECT_EQ(a->workFlags & BattleCharWork::kMayTurn, 0u);
        EXPECT_NEAR(a->pushVelocity.getX(), 0.45f, 1e-6f) << "damped by 1/60/dt x 0.9";
        m_battle.releaseChars();
        m_models.clear();
    }
    // Apart, or one of them moving: nothing.
    BattleCharWork* a = at(1, 0.0f, 0.0f);
    BattleCharWork* b = at(2, 2.0f, 0.0f);
    a->separateFrom(b, 1.0f / 60.0f);
    EXPECT_FLOAT_EQ(x(a), 0.0f);
    b->chara->setPosition(Vector3(1.0f, 0.0f, 0.0f));
    ASSERT_TRUE(b->startTimedMove(Vector3(5.0f, 0.0f, 0.0f), 1.0f, 0));
    a->separateFrom(b, 1.0f / 60.0f);
    EXPECT_FLOAT_EQ(x(a), 0.0f);
}

TEST_F(BattleCharMove, ThePassPushesEveryFreePairAndHoldsDuringSCrafts) {
    // A chain of three radius-1 fighters 1.5 apart, a fourth on the first
    // but left out of the battle, a fifth far beyond the area's reach.
    BattleCharWork* a = at(1, 0.0f, 0.0f);
    BattleCharWork* b = at(2, 1.5f, 0.0f);
    BattleCharWork* c = at(3, 3.0f, 0.0f);
    BattleCharWork* left = at(4, 0.0f, 0.0f);
    BattleCharWork* far = at(5, 30.0f, 0.0f);
    BattleCharWork* farPartner = at(6, 30.5f, 0.0f);
    ASSERT_TRUE(m_battle.leftChars.append(left));
    m_battle.battleMap.setCircle(10.0f);
    m_bar->currentActor = a;
    a->magicWork->action.category = 31;
    m_battle.separateChars(1.0f / 60.0f);
    EXPECT_FLOAT_EQ(x(a), 0.0f) << "an S-craft holds every push";
    EXPECT_FLOAT_EQ(x(far), 30.0f) << "and the way back into the area";
    EXPECT_EQ(b->workFlags & BattleCharWork::kMayTurn, 0u);

    a->magicWork->action.category = 0;
    for (BattleCharWork* f : {a, b, c, left}) {
        f->workFlags = BattleCharWork::kMayTurn;
    }
    m_battle.separatePairs(1.0f / 60.0f);
    // a-b part by 0.25 each; b, pushed to 1.75, then overlaps c by 0.75.
    EXPECT_NEAR(x(a), -0.25f, 1e-5f);
    EXPECT_NEAR(x(b), 1.375f, 1e-5f);
    EXPECT_NEAR(x(c), 3.375f, 1e-5f);
    EXPECT_FLOAT_EQ(x(left), 0.0f) << "a listed fighter is left alone";
    EXPECT_FLOAT_EQ(x(far), 30.0f) << "beyond the centre's reach";
    EXPECT_FLOAT_EQ(x(farPartner), 30.5f);
    EXPECT_EQ(a->workFlags & BattleCharWork::kMayTurn, 0u) << "the first of a pushed pair waits to turn";
    EXPECT_EQ(b->workFlags & BattleCharWork::kMayTurn, 0u);
    EXPECT_NE(c->workFlags & BattleCharWork::kMayTurn, 0u) << "only ever the second of a pair";
    EXPECT_NE(left->workFlags & BattleCharWork::kMayTurn, 0u);

    // The whole pass lets every fighter turn again first, and the circle
    // area brings the far pair back in.
    m_battle.separateChars(1.0f / 60.0f);
    EXPECT_NE(c->workFlags & BattleCharWork::kMayTurn, 0u);
    EXPECT_LT(x(far) + far->getRadius(), 10.0f + 1e-4f);
}

// The pass over a crowd ends where pushing each pair in the list's order,
// one after the other, ends: every push sees where the pushes before it
// left both fighters.
TEST_F(BattleCharMove, ThePassEndsWhereEveryPairPushedInOrderEnds) {
    constexpr int kCrowd = 12;
    std::vector<BattleCharWork*> crowd;
    std::vector<Vector3> start;
    for (int n = 0; n < kCrowd; ++n) {
        const float angle = static_cast<float>(n) * 6.2831853f / kCrowd;
        crowd.push_back(at(static_cast<std::uint16_t>(n + 1), 1.5f * std::sin(angle), 1.5f * std::cos(angle),
                           n % 3 == 0 ? 0.8f : 0.6f));
        crowd.back()->stateFlags = n % 4 == 0 ? BattleCharWork::kAnchored : 0;
        start.push_back(crowd.back()->getPosition());
    }
    m_battle.separatePairs(1.0f / 60.0f);
    std::vector<Vector3> pass;
    for (int n = 0; n < kCrowd; ++n) {
        pass.push_back(crowd[n]->getPosition());
        crowd[n]->chara->setPosition(start[n]);
    }
    for (int i = 0; i < kCrowd; ++i) {
        for (int j = i + 1; j < kCrowd; ++j) {
            crowd[i]->separateFrom(crowd[j], 1.0f / 60.0f);
        }
    }
    int moved = 0;
    for (int n = 0; n < kCrowd; ++n) {
        EXPECT_EQ(bitsOf(pass[n].getX()), bitsOf(x(crowd[n]))) << n;
        EXPECT_EQ(bitsOf(pass[n].getZ()), bitsOf(z(crowd[n]))) << n;
        moved += x(crowd[n]) != start[n].getX() ? 1 : 0;
    }
    EXPECT_GT(moved, kCrowd / 2) << "the crowd was pushed";
}

TEST_F(BattleCharMove, FightersOnOnePointPartAlongZ) {
    BattleCharWork* a = at(1, 1.0f, 1.0f);
    BattleCharWork* b = at(2, 1.0f, 1.0f);
    b->stateFlags = BattleCharWork::kAnchored;
    a->separateFrom(b, 0.0f);
    EXPECT_FLOAT_EQ(z(b), 1.0f);
    EXPECT_NEAR(z(a), -1.0f, 1e-6f) << "pushed the two radii back along z";
    EXPECT_FALSE(std::isnan(x(a)));
}

TEST_F(BattleCharMove, TheAreaPushesFightersBackInside) {
    BattleMap& map = m_battle.battleMap;
    map.centre = Zizuz::Math::Vector4(10.0f, 0.0f, 0.0f, 0.0f);
    map.setCircle(5.0f);
    BattleCharWork* a = at(1, 16.0f, 0.0f);
    a->pushVelocity = Vector3(3.0f, 0.0f, 0.0f);
    EXPECT_TRUE(a->keepInsideArea());
    EXPECT_NEAR(x(a), 14.0f, 1e-5f) << "its edge on the circle";
    EXPECT_FLOAT_EQ(a->pushVelocity.getX(), 0.0f);
    EXPECT_FALSE(a->keepInsideArea());
    a->stateFlags = BattleCharWork::kFixedInPlace;
    a->chara->setPosition(Vector3(30.0f, 0.0f, 0.0f));
    EXPECT_FALSE(a->keepInsideArea()) << "fixed in place";
    a->stateFlags = 0;

    // A rectangle 6 wide and 2 deep, turned a quarter: its width along z.
    map.setRectangle(6.0f, 2.0f);
    map.rotation = static_cast<float>(M_PI / 2.0);
    a->chara->setPosition(Vector3(12.0f, 1.0f, 2.5f));
    EXPECT_TRUE(a->keepInsideArea());
    EXPECT_NEAR(x(a), 10.0f, 1e-5f) << "the depth of 2 leaves room for the radius only at the centre";
    EXPECT_NEAR(z(a), 2.0f, 1e-5f);
    EXPECT_FLOAT_EQ(a->getPosition().getY(), 1.0f);

    map.setCircle(50.0f);
    EXPECT_FLOAT_EQ(map.radius, 10.0f) << "cut to the limit";
}

}  // namespace

namespace {

class BattleCharFacing : public BattleCharMove {
protected:
    void SetUp() override {
        BattleCharMove::SetUp();
        m_battle.phase = 2;  // a turn runs
    }
};

// A fighter turns to its opponent by itself only in the battle states 1, 2
// and 10 and never while the battle's facing lock holds, forced or not.
TEST_F(BattleCharFacing, TheBattlesStateAndItsFacingLockHoldTheTurn) {
    BattleCharWork* a = at(1, 0.0f, 0.0f);
    BattleCharWork* b = at(2, 3.0f, 0.0f);
    b->stateFlags = BattleCharWork::kEnemySide;
    struct Case {
        const char* what;
        std::int32_t state;
        std::uint8_t lock;
        bool forced;
        bool turns;
    };
    const Case cases[] = {{"a turn of the battle", 2, 0, false, true}, {"state 1", 1, 0, false, true},
                          {"state 10", 10, 0, false, true},           {"the set-up", 0, 0, false, false},
                          {"state 3", 3, 0, false, false},            {"forced in the set-up", 0, 0, true, true},
                          {"the facing lock", 2, 1, false, false},    {"the facing lock, forced", 2, 1, true, false}};
    for (const Case& c : cases) {
        m_battle.phase = c.state;
        m_battle.facingLock = c.lock;
        a->workFlags = BattleCharWork::kMayTurn;
        a->facing = 0.25f;
        a->faceOpponent(true, c.forced);
        if (c.turns) {
            EXPECT_NEAR(a->facing, static_cast<float>(M_PI) / 2.0f, 1e-6f) << c.what;
        } else {
            EXPECT_FLOAT_EQ(a->facing, 0.25f) << c.what;
        }
    }
    m_battle.facingLock = 0;
}

// In a giant-robot battle a unit faces the point its side aims at: the
// enemies' centre for the party, its targets among the party for an enemy,
// while the battle is undecided and both sides stand.
TEST_F(BattleCharFacing, AGiantRobotFacesThePointItsSideAimsAt) {
    m_battle.setVardanBattle(true);
    BattleCharWork* unit = at(1, 0.0f, 0.0f);
    BattleCharWork* e1 = at(2, 4.0f, 0.0f);
    BattleCharWork* e2 = at(3, 4.0f, 4.0f);
    e1->stateFlags = e2->stateFlags = BattleCharWork::kEnemySide;
    ASSERT_TRUE(m_battle.activeParty.append(unit));
    const auto turned = [](BattleCharWork* c, bool forced) {
        c->workFlags |= BattleCharWork::kMayTurn;
        c->facing = 0.25f;
        c->faceOpponent(true, forced);
        return c->facing;
    };
    EXPECT_NEAR(turned(unit, false), std::atan2(4.0f, 2.0f), 1e-6f) << "the enemies' centre";
    ASSERT_TRUE(e1->magicWork->targets.append(unit));
    EXPECT_NEAR(turned(e1, false), -static_cast<float>(M_PI) / 2.0f, 1e-6f) << "its target among the party";
    e1->magicWork->currentTarget = e2;
    EXPECT_FLOAT_EQ(turned(e1, false), 0.25f) << "an enemy aiming at an enemy keeps its facing";
    e1->magicWork->currentTarget = nullptr;
    unit->workFlags = BattleCharWork::kVardanPartner;
    EXPECT_FLOAT_EQ(turned(unit, true), 0.25f) << "a partner never turns";
    unit->workFlags = 0;
    m_battle.activeParty.clear();
    EXPECT_FLOAT_EQ(turned(e1, false), 0.25f) << "no party side left";
    EXPECT_NEAR(turned(e1, true), std::atan2(-4.0f, 0.0f), 1e-6f) << "forced, with no target left in the party";
    e1->magicWork->targets.clear();
}

// A walker turns along its way through the turning update at speed 10,
// whatever its own turn speed, and is turning until it faces its way.
TEST_F(BattleCharMove, AWalkerTurnsAlongItsWayAtSpeedTen) {
    BattleCharWork* a = at(1, 0.0f, 0.0f);
    a->turnSpeed = 3.0f;
    ASSERT_TRUE(a->startTimedMove(Vector3(10.0f, 0.0f, 0.0f), 2.0f, 0));
    ASSERT_FALSE(a->updateMove(1.0f / 60.0f, true));
    EXPECT_FLOAT_EQ(a->facing, static_cast<float>(M_PI) / 2.0f);
    EXPECT_NEAR(a->chara->getRotationY(), 10.0f / 60.0f, 1e-5f) << "one frame's turn at 10 a second";
    EXPECT_NE(a->workFlags & BattleCharWork::kTurning, 0u);
    EXPECT_FLOAT_EQ(a->turnSpeed, 3.0f) << "its own speed is given back";
    for (int frame = 0; frame < 9; ++frame) {
        ASSERT_FALSE(a->updateMove(1.0f / 60.0f, true));
    }
    EXPECT_FLOAT_EQ(a->chara->getRotationY(), static_cast<float>(M_PI) / 2.0f) << "there within ten frames";
    EXPECT_EQ(a->workFlags & BattleCharWork::kTurning, 0u);
}

// A field character walking by itself is neither pushed apart nor back
// into the area.
TEST_F(BattleCharMove, AFighterMovingByItselfIsLeftAlone) {
    BattleCharWork* a = at(1, 0.0f, 0.0f);
    BattleCharWork* b = at(2, 1.0f, 0.0f);
    m_battle.battleMap.setCircle(5.0f);
    BattleCharWork* outside = at(3, 9.0f, 0.0f);
    a->chara->moveTo(Vector3(0.0f, 0.0f, -5.0f), 1.0f, 0, 0, 0.0f, -1.0f, 0, 0.0f);
    outside->chara->moveTo(Vector3(9.0f, 0.0f, -5.0f), 1.0f, 0, 0, 0.0f, -1.0f, 0, 0.0f);
    ASSERT_TRUE(a->movesByItself());
    a->separateFrom(b, 1.0f / 60.0f);
    b->separateFrom(a, 1.0f / 60.0f);
    EXPECT_FLOAT_EQ(x(a), 0.0f);
    EXPECT_FLOAT_EQ(x(b), 1.0f);
    EXPECT_FALSE(outside->keepInsideArea());
    EXPECT_FLOAT_EQ(x(outside), 9.0f);
    b->chara->moveTo(Vector3(1.0f, 0.0f, 0.0f), 0.0f, 0, 0, 0.0f, -1.0f, 0, 0.0f);
    EXPECT_FALSE(b->movesByItself()) << "a move of no speed is there at once";
}

TEST_F(BattleCharFacing, TheNearestOpponentAndTheFirstOfEqualDistances) {
    BattleCharWork* a = at(1, 0.0f, 0.0f);
    a->workFlags = BattleCharWork::kMayTurn;
    BattleCharWork* friendNear = at(2, 0.5f, 0.0f);
    BattleCharWork* east = at(3, 4.0f, 0.0f);
    BattleCharWork* north = at(4, 0.0f, 4.0f);
    BattleCharWork* far = at(5, -9.0f, 0.0f);
    east->stateFlags = north->stateFlags = far->stateFlags = BattleCharWork::kEnemySide;
    (void)friendNear;
    a->faceOpponent(true, false);
    EXPECT_EQ(a->faceTarget, east) << "the first of two at equal distance";
    EXPECT_NEAR(a->facing, static_cast<float>(M_PI) / 2.0f, 1e-6f);

    // The rules work's target is kept while it can be faced; a vanished one
    // is replaced by the search, which skips it.
    a->magicWork->currentTarget = far;
    a->faceOpponent(true, false);
    EXPECT_EQ(a->faceTarget, far);
    ASSERT_TRUE(east->magicWork->addCondition(COND_VANISH, false, 3, 0, 100));
    a->magicWork->currentTarget = north;
    ASSERT_TRUE(north->magicWork->addCondition(COND_STEALTH, false, 3, 0, 100));
    a->faceOpponent(true, false);
    EXPECT_EQ(a->faceTarget, far) << "east vanished, north rejected";

    // Without the turn bit the target is found but the facing kept.
    a->workFlags = 0;
    a->facing = 0.25f;
    a->faceOpponent(true, false);
    EXPECT_EQ(a->faceTarget, far);
    EXPECT_FLOAT_EQ(a->facing, 0.25f);

    // An intangible character turns only when forced; one with object flag
    // 0x2000 finds its target but keeps its facing even then.
    a->workFlags = BattleCharWork::kMayTurn;
    a->faceTarget = nullptr;
    a->chara->setFlags(CharWork::kFlagIntangible);
    a->faceOpponent(true, false);
    EXPECT_EQ(a->faceTarget, nullptr);
    EXPECT_FLOAT_EQ(a->facing, 0.25f);
    a->faceOpponent(true, true);
    EXPECT_EQ(a->faceTarget, far);
    EXPECT_NEAR(a->facing, -static_cast<float>(M_PI) / 2.0f, 1e-6f);
    a->chara->clearFlags(CharWork::kFlagIntangible);
    a->chara->setFlags(0x2000);
    a->facing = 0.25f;
    a->faceOpponent(true, true);
    EXPECT_EQ(a->faceTarget, far);
    EXPECT_FLOAT_EQ(a->facing, 0.25f);
}

TEST_F(BattleCharFacing, AConfusedFighterFacesNoOne) {
    BattleCharWork* a = at(1, 0.0f, 0.0f);
    BattleCharWork* b = at(2, 3.0f, 0.0f);
    b->stateFlags = BattleCharWork::kEnemySide;
    a->workFlags = BattleCharWork::kMayTurn;
    a->facing = 0.5f;
    ASSERT_TRUE(a->magicWork->addCondition(COND_CONFUSE, false, 3, 0, 100));
    a->faceOpponent(true, true);
    EXPECT_EQ(a->faceTarget, nullptr);
    EXPECT_FLOAT_EQ(a->facing, 0.5f);
    a->stateFlags = BattleCharWork::kAlternateForm;
    a->magicWork->cureCondition(COND_CONFUSE, false);
    a->faceOpponent(true, true);
    EXPECT_EQ(a->faceTarget, nullptr) << "an alternate form turns by itself";
}

}  // namespace
