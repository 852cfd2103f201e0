// The battle area as the controller's spatial operations use it: the centre
// and yaw of the battle field and the ground test of a candidate point (a
// ray from 1.5 above it to 1000 below: it fails when the ray with mask 64
// hits, or the ray with mask 6146 does not; otherwise the point moves onto
// the ground). The area's conditions and its layout of the fighters come
// with the battle rules.
#pragma once

#include "engine/core/memory_base.h"
#include "engine/core/vector_math.h"

class BattleCharWork;
class BattleProc;

class BattleArea : public Zizuz::PMemoryBase {
public:
    static constexpr unsigned kBlockingMask = 64;
    static constexpr unsigned kGroundMask = 6146;

    explicit BattleArea(BattleProc* battle) : battle(battle) {}
    // False when the point has no ground under it or stands in a blocked
    // place; true with the point on the ground.
    bool groundTest(Zizuz::Math::Vector3& point) const;
    // The aimed point moved by the frame's direction input (the stick or
    // the direction buttons, in the battle's facing) at 4 units a second:
    // false when nothing moved it.
    bool movePoint(const BattleCharWork* character, Zizuz::Math::Vector3& point, float dt) const;
    // Whether a body of the radius may stand at the new point: its ground
    // test (which puts it on the ground) passes.
    bool acceptPoint(float radius, Zizuz::Math::Vector3& point, const Zizuz::Math::Vector3& old) const;

    BattleProc* battle = nullptr;
    Zizuz::Math::Vector3 centre = Zizuz::Math::Vector3(0.0f, 0.0f, 0.0f);
    // Radians.
    float yaw = 0.0f;
};

// The map's gimmicks in battle (objects of the map that a battle switches);
// told when a battle ends.
class BattleMapGimmick : public Zizuz::PMemoryBase {
public:
    explicit BattleMapGimmick(BattleProc* battle) : battle(battle) {}
    void onBattleEnd() { ++battlesEnded; }

    BattleProc* battle = nullptr;
    unsigned battlesEnded = 0;
    // The fighter holding the gimmick (null: free); actions of effect 239
    // wait while someone holds it.
    BattleCharWork* owner = nullptr;
};
