// Field attacks on a Bullet ground: the reach test, the choice of the
// monster struck (a wall blocks the nearest), and what an effect's hit
// sphere does to a monster: flinch, stun from behind, instant defeat with
// rewards, and the assault that spends 100 AP once for a delayed battle.
#include <gtest/gtest.h>

#include <cmath>
#include <cstring>
#include <memory>
#include <string>

#include "framework/core/math_helpers.h"
#include "game/camera_effects/effect_data.h"
#include "game/camera_effects/effect_play_work.h"
#include "game/field/char_work.h"
#include "game/field/field_attack_data.h"
#include "game/missions/item_manager.h"
#include "game/tables/status_table.h"
#include "tests/game/app/services/physics_world_fixture.h"
#include "tests/game/field/field_app_fixture.h"

namespace {

using Zizuz::Math::Vector3;

constexpr float kPi = 3.1415927f;

// The attack table keeps its float settings in integer fields, so the fixture stores a reach of
// 3.0 as its bit pattern. memcpy copies the bytes without a numeric conversion, which would store
// the integer 3 instead.
std::uint32_t bits(float value) {
    std::uint32_t out = 0;
    std::memcpy(&out, &value, sizeof out);
    return out;
}

TEST(FieldAttackReach, HeightAngleAndReach) {
    const Vector3 forward(0.0f, 0.0f, 1.0f);
    struct Case {
        const char* what;
        Vector3 target;
        float radius, reach;
        // The reach test yields the squared flat distance less the squared radius, or 0 when the
        // target is not reached. A target at z 3.1 with radius 1 gives 9.61 - 1 = 8.61, below the
        // squared reach of 9; at z 3.5 with radius 0.5 it is 12.25 - 0.25 = 12, so 0. Height
        // decides whether a target counts but adds nothing to the distance: 1.9 up and 1 ahead
        // still gives 1.
        float expected;
    };
    // Shared by both off-axis rows: its square, 4, is well inside the squared reach of 9, so the
    // angle alone separates the 30 degree hit from the 40 degree miss.
    const float at30 = 2.0f;
    const Case cases[] = {
        {"straight ahead within reach", Vector3(0, 0, 2), 0.5f, 3.0f, 4.0f - 0.25f},
        {"the radius brings a far target in", Vector3(0, 0, 3.1f), 1.0f, 3.0f, 3.1f * 3.1f - 1.0f},
        {"beyond reach", Vector3(0, 0, 3.5f), 0.5f, 3.0f, 0.0f},
        {"30 degrees off", Vector3(at30 * std::sin(30 * kPi / 180), 0, at30 * std::cos(30 * kPi / 180)), 0.0f, 3.0f,
         4.0f},
        {"40 degrees off", Vector3(at30 * std::sin(40 * kPi / 180), 0, at30 * std::cos(40 * kPi / 180)), 0.0f, 3.0f,
         0.0f},
        {"behind", Vector3(0, 0, -1), 0.0f, 3.0f, 0.0f},
        {"2 units above", Vector3(0, 2, 1), 0.0f, 3.0f, 0.0f},
        {"just under 2 above", Vector3(0, 1.9f, 1), 0.0f, 3.0f, 1.0f},
        {"no reach", Vector3(0, 0, 1), 0.0f, 0.0f, 0.0f},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        EXPECT_NEAR(PlayerControlState::testAttackReach(forward, Vector3(0, 0, 0), c.target, c.radius, c.reach),
                    c.expected, 1e-4f);
    }
}

// Each attack function counts its starts in a work value.
constexpr const char* kPlayerScript = R"(.script chr0001
.function "AniFieldAttack" @a1
.function "AniFieldAttack2" @a2
.function "AniAssaultAttack" @as
.function "AniFieldAttackEnd" @ae
a1:
  set_work 180 [ work:180 1 + ]
  wait 1000
  return
a2:
  set_work 181 [ work:181 1 + ]
  wait 1000
  return
as:
  set_work 182 [ work:182 1 + ]
  wait 1000
  return
ae:
  set_work 183 [ work:183 1 + ]
  return
)";

// Puts a level 20 player at the origin, facing +z on a flat Bullet ground, with attack and status
// rows of its own. The tests add monsters along +z and call the attack and hit code directly,
// mostly without stepping the field, so timers can be compared with their starting values.
class FieldAttacks : public FieldTest::FieldOnMaps {
protected:
    // The base SetUp calls this before it requests the scene, so the map and the animation script
    // are on disk by the time enter() and loadAniScript() ask for them.
    void writeFiles() override {
        writeMap("m0100", "Ops version=1\n  MapSetting\n");
        writeScript("scripts/ani/dat/chr0001.dat", kPlayerScript);
    }
    // The base part comes first: it starts the scene and finds m_field, which the rest of this
    // set-up works on.
    void SetUp() override {
        FieldOnMaps::SetUp();
        // Gives each test the same starting point for random draws, whichever tests ran before it.
        setRandomCounter(0);
        m_boxes = std::make_unique<GameAppTest::BulletBoxes>(m_app);
        m_boxes->addBox(btVector3(0, -1, 0), btVector3(40, 1, 40), 2);  // ground, top at 0
        // Bullet's ray and sweep queries go through the broadphase boxes, so these are refreshed
        // after a box is added and before something is cast against it.
        m_boxes->world()->updateAabbs();
        enter("m0100", "DefaultEntry");
        // Character 1: reach 3 (assault 4); entry 0 knocks back with 2.
        m_status = m_app.getTables().status;
        ASSERT_NE(m_status, nullptr);
        FieldAttackData attack;
        attack.used = true;
        attack.id = 1;
        attack.valueA = bits(3.0f);
        attack.valueB = bits(4.0f);
        attack.entries[0].a = bits(2.0f);
        attack.entries[1].a = bits(1.0f);
        // Pushed last, which is how the stun chance test finds this row again, at count() - 1.
        ASSERT_EQ(m_status->fieldAttackRows.pushBack(attack), Zizuz::ZE_RESULT_NO_ERROR);
        StatusData row;
        row.used = true;
        row.chrId = 1;
        // Weapon attributes 0-3: the third is strong.
        row.conditionRates[0] = 1;
        row.conditionRates[1] = 1;
        row.conditionRates[2] = 4;
        row.conditionRates[3] = 1;
        ASSERT_EQ(m_status->statusRows.pushBack(row), Zizuz::ZE_RESULT_NO_ERROR);

        m_player = m_field->addCharacter(1);
        ASSERT_NE(m_player, nullptr);
        m_player->setCollisionRadius(0.4f);
        m_player->setSize(0, 1.6f);
        ASSERT_TRUE(m_player->loadAniScript("chr0001", false, false));
        m_player->setPosition(Vector3(0, 0, 0));
        m_player->setRotation(Vector3(0, 0, 0));  // facing +z
        m_field->setPlayerChr(1);
        // The field's player pointer is set by hand here, so TearDown clears it by hand too.
        m_field->m_player = m_player;
        // The starting state the tests count on: an attack moves the player to 102, the end of the
        // stance to 103 and a trap to 106.
        m_player->setActionState(100);
        ASSERT_NE(m_app.getCharacterStatus(1), nullptr);
        // The level that monsters are measured against: level 10 is ten below and outclassed,
        // level 11 is nine below and is not.
        m_app.getCharacterStatus(1)->level = 20;
        ASSERT_NE(m_app.getItemManager(), nullptr);
        m_app.setWork(121, 3);  // the AP rank: at most 300
        // 250 fits under the cap of 300 and pays for two assaults of 100. When a second assault
        // leaves the AP at 150, it was therefore refused for another reason than a lack of AP.
        m_app.getItemManager()->setAP(250, false);
    }
    // The boxes were built on the application, so they go while its scene is still up; the base
    // TearDown then leaves the scene.
    void TearDown() override {
        m_field->m_player = nullptr;
        m_boxes.reset();
        FieldOnMaps::TearDown();
    }
    // The field keeps the character and the caller gets a plain pointer, to be given back through
    // releaseCharacter() if it must go before the test ends. With the player at the origin, a
    // monster on +z shows its back at yaw 0 and its front at yaw pi.
    CharWork* addMonster(std::uint16_t id, const Vector3& at, float yaw, std::uint16_t level) {
        CharWork* m = m_field->addCharacter(id);
        EXPECT_NE(m, nullptr);
        m->m_characterRole = CharWork::kRoleMonster;
        m->m_charFlags2 = 0x4;
        m->setCollisionRadius(0.5f);
        m->setSize(0, 1.6f);
        m->setPosition(at);
        m->setRotation(Vector3(0, yaw, 0));
        m->m_combat.level = level;
        return m;
    }
    // A playing effect's sphere of radius 0.3 at the point, owned by the player.
    struct Strike {
        KX3EffectData data;
        EffectPlayWork work;
    };
    std::unique_ptr<Strike> strike(const Vector3& at, std::uint16_t kind) {
        auto s = std::make_unique<Strike>();
        // The work points into its own Strike, so a Strike is handed around by pointer: a copy's
        // work would still refer to the data of the first one.
        s->work.effect = &s->data;
        s->work.state = EffectPlayWork::kStatePlaying;
        s->work.hit.flags = EffectHitData::kEnabled;
        s->work.hit.kind = kind;
        s->work.hit.radius = 0.3f;
        // Equal previous and current points make a sphere at rest; a test that needs a sweep moves
        // the current point afterwards.
        s->work.hit.previous = at;
        s->work.hit.current = at;
        return s;
    }
    std::int32_t work(std::uint32_t n) const { return m_app.getWork(n); }

    std::unique_ptr<GameAppTest::BulletBoxes> m_boxes;
    StatusTable* m_status = nullptr;
    CharWork* m_player = nullptr;
};

// The target chosen is the farthest of the three. Less the squared radius of 0.25, the squared
// distances are 2.56 for the blocked monster, 2.63 for the wide one and 5.67 for the clear one,
// but the first is behind the wall and the second is outside the angle.
TEST_F(FieldAttacks, TheNearestMonsterInReachWithAClearLineIsTheTarget) {
    // A wall (group 32) between the player and the nearest monster.
    m_boxes->addBox(btVector3(-0.5f, 1, 1.0f), btVector3(0.4f, 1, 0.05f), 32);
    m_boxes->world()->updateAabbs();
    // The wall spans x -0.9 to -0.1 at z 1. The line from the player to this monster crosses z 1
    // at x -0.31 and is cut; the line to the clear one crosses at x 0.17 and passes.
    CharWork* blocked = addMonster(600, Vector3(-0.5f, 0, 1.6f), 0.0f, 20);
    CharWork* clear = addMonster(601, Vector3(0.4f, 0, 2.4f), 0.0f, 20);
    CharWork* wide = addMonster(602, Vector3(1.2f, 0, 1.2f), 0.0f, 20);  // 45 degrees off
    m_field->m_playerControl.m_attackRequest = 1;
    m_sink.clear();
    EXPECT_EQ(m_field->m_playerControl.startFieldAttack(), clear);
    EXPECT_EQ(m_field->m_attackTarget, clear);
    EXPECT_TRUE(m_sink.contains(2, "間に当たりあり 600")) << "the blocked monster is logged";
    EXPECT_FALSE(m_sink.contains(2, "間に当たりあり 601"));
    EXPECT_EQ(m_player->getActionState(), 102);
    // The script function waits after counting its start, so it is still running when this looks.
    EXPECT_TRUE(m_player->isAniFunctionRunning(0, "AniFieldAttack"));
    EXPECT_EQ(m_field->m_playerControl.m_motion, PlayerMotion::Attack);
    EXPECT_EQ(m_field->m_playerControl.m_attackRequest, 0);
    EXPECT_EQ(m_field->m_playerControl.m_controlEnabled, 0);
    EXPECT_GE(m_field->getCameraMngr().getParam().lookAtShift, 0.4f);

    // The window open: the follow-up starts on the same chain.
    m_field->m_playerControl.m_comboWindow = 1;
    m_field->m_playerControl.m_attackRequest = 1;
    EXPECT_EQ(m_field->m_playerControl.startFieldAttack(), clear);
    EXPECT_TRUE(m_player->isAniFunctionRunning(0, "AniFieldAttack2"));
    // The window closed on the chain's last motion: the request is dropped.
    m_field->m_playerControl.m_attackRequest = 1;
    EXPECT_EQ(m_field->m_playerControl.startFieldAttack(), nullptr);
    // A refused request is cleared as well, so it cannot set off an attack later on.
    EXPECT_EQ(m_field->m_playerControl.m_attackRequest, 0);

    // The talk-target pick locks the engaged monster when it is in reach
    // with a clear line; the attack then takes it at once, before a nearer one.
    m_player->setActionState(100);
    struct Lock {
        CharWork* engaged;
        std::uint16_t locked;
    };
    for (const Lock& l : {Lock{blocked, 0xFFFF}, Lock{wide, 0xFFFF}, Lock{clear, 601}}) {
        m_field->m_engagedMonster = l.engaged->getId();
        // An id that none of the monsters has, so the check also shows that the pick writes 0xFFFF
        // when it locks nothing, rather than leaving the old value.
        m_field->m_lockedTargetId = 1234;
        EXPECT_EQ(m_field->findTalkTarget(1.0f / 60.0f), nullptr);
        EXPECT_EQ(m_field->m_lockedTargetId, l.locked) << l.engaged->getId();
    }
    // Now straight ahead with a clear line and a value of 0.76 against 5.67, this monster would
    // win on distance; the lock on 601 goes before it.
    wide->setPosition(Vector3(0.1f, 0.0f, 1.0f));
    m_field->m_playerControl.m_attackRequest = 1;
    EXPECT_EQ(m_field->m_playerControl.startFieldAttack(), clear);
    m_field->m_engagedMonster = 0xFFFF;
    (void)m_field->findTalkTarget(1.0f / 60.0f);
    EXPECT_EQ(m_field->m_lockedTargetId, 0xFFFF);

    // Ending the stance plays its motion and brings the side offset back.
    m_player->setFlags(0x10, false);
    // False means that the ending motion has just been started; the second call below finds no
    // stance and returns true.
    EXPECT_FALSE(m_field->m_playerControl.endAttackStance());
    EXPECT_EQ(m_player->getActionState(), 103);
    EXPECT_FLOAT_EQ(m_field->getCameraMngr().getParam().lookAtShift,
                    m_field->getCameraMngr().getFollowParam().lookAtShift);
    EXPECT_TRUE(m_field->m_playerControl.endAttackStance()) << "no stance left to end";
}

// The rows vary level, side, strength and an earlier stun. Ten levels below the player counts as
// outclassed: such a monster is stunned even from the front, and beaten if it was stunned already.
TEST_F(FieldAttacks, AHitFlinchesStunsOrDefeatsByLevelSideAndKind) {
    struct Case {
        const char* what;
        std::uint16_t level;
        float yaw;  // the monster's facing; 0 looks away from the player
        std::uint32_t dataFlags;
        std::uint16_t startAction;
        // Not compared for a defeated monster, hence the -1 in that row.
        std::int32_t action;
        // The stun time set by this hit. The last row expects 0 although its action stays 6: the
        // monster was already stunned, and the hit does not stun it afresh.
        float stun;
        bool defeated;
    };
    const Case cases[] = {
        {"an equal monster hit in front flinches", 20, kPi, 0, 0, 7, 0.0f, false},
        {"an equal monster hit from behind is stunned 3 s", 20, 0.0f, 0, 0, 6, 3.0f, false},
        {"a strong monster only flinches", 20, 0.0f, 0x1000, 0, 7, 0.0f, false},
        {"an outclassed monster is stunned", 10, kPi, 0, 0, 6, 3.0f, false},
        {"an outclassed stunned monster is beaten", 10, kPi, 0, 6, -1, 0.0f, true},
        {"9 levels below is not outclassed", 11, kPi, 0, 6, 6, 0.0f, false},
    };
    std::uint16_t id = 700;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        CharWork* m = addMonster(id++, Vector3(0, 0, 1.5f), c.yaw, c.level);
        m->m_charDataFlags = c.dataFlags;
        m->m_combat.shardel[2] = 10;
        if (c.startAction != 0) {
            m->m_swoonTime = 5.0f;
            m->changeAction(c.startAction, 1);
        }
        // Taken anew in each row, because the item manager keeps what earlier rows earned.
        const std::uint32_t shardelBefore = m_app.getItemManager()->getShardel(2);
        auto s = strike(Vector3(0, 1.0f, 1.2f), 1);
        m_field->applyEffectHit(&s->work, m_player, 0);
        EXPECT_EQ(m->m_combat.defeated != 0, c.defeated);
        if (c.defeated) {
            EXPECT_TRUE(m->hasFlags(0x40));
            EXPECT_TRUE(m->hasFlags(0x20));
            // The subtraction is unsigned, so a loss would wrap to a huge number and fail the
            // upper bound. With 10 carried, the reward must lie between 5 and 11.
            const std::uint32_t gained = m_app.getItemManager()->getShardel(2) - shardelBefore;
            EXPECT_GE(gained, 5u) << "half the amount at least";
            EXPECT_LE(gained, 11u);
        } else {
            EXPECT_EQ(m->m_actionId, c.action);
            EXPECT_FLOAT_EQ(m->m_combat.stunTime, c.stun);
            EXPECT_FLOAT_EQ(m->m_combat.hitDelay, 0.3f);
            EXPECT_EQ(m_app.getItemManager()->getShardel(2), shardelBefore);
            // Knocked away from the player (strength 2 x factor 1).
            EXPECT_NEAR(m->m_pushVelocity.getZ(), 2.0f, 1e-4f);
        }
        // A second hit inside the hit delay does nothing.
        const std::uint16_t action = m->m_actionId;
        // The first hit's push would hide a second one of the same strength, so it is zeroed to
        // make a new push show.
        m->m_pushVelocity = Vector3(0, 0, 0);
        m_field->applyEffectHit(&s->work, m_player, 0);
        EXPECT_EQ(m->m_actionId, action);
        EXPECT_FLOAT_EQ(m->m_pushVelocity.getZ(), 0.0f);
        // The monsters of all rows stand on the same spot; one left behind would be inside the
        // next row's sphere too.
        m_field->releaseCharacter(m);
    }
}

TEST_F(FieldAttacks, TheStunChanceOfAFrontHitIsLogged) {
    // Edits the row in the table itself. An equal monster hit in front would only flinch, as the
    // test above shows; a chance of 100 percent turns that into a stun without depending on the
    // draw.
    m_status->fieldAttackRows[m_status->fieldAttackRows.count() - 1].entries[0].c = 1;
    m_status->fieldAttackRows[m_status->fieldAttackRows.count() - 1].entries[0].d = 100;
    CharWork* m = addMonster(650, Vector3(0, 0, 1.5f), kPi, 20);
    auto s = strike(Vector3(0, 1.0f, 1.2f), 1);
    m_sink.clear();
    m_field->applyEffectHit(&s->work, m_player, 0);
    EXPECT_EQ(m->m_actionId, 6);
    EXPECT_FLOAT_EQ(m->m_combat.stunTime, 3.0f);
    EXPECT_TRUE(m_sink.contains(0, "スキル：気絶100％"));
}

TEST_F(FieldAttacks, AnAssaultSpendsItsApOnceForADelayedBattle) {
    CharWork* m = addMonster(660, Vector3(0, 0, 1.5f), kPi, 20);
    // Kind 1000 makes the hit an assault, where the tests above use kind 1.
    auto s = strike(Vector3(0, 1.0f, 1.2f), 1000);
    m_field->applyEffectHit(&s->work, m_player, 0);
    EXPECT_EQ(m_app.getItemManager()->getAP(), 150);
    EXPECT_EQ(m_field->m_delayedStrike.id, 660);
    EXPECT_FLOAT_EQ(m_field->m_delayedStrike.timer, 0.13333334f);
    EXPECT_EQ(m->m_actionId, 6) << "the monster is stunned until its battle";
    // Lifts the hit delay by hand, so that the next hit is turned away because of the waiting
    // battle and not by the delay.
    m->m_combat.hitDelay = 0.0f;
    m_field->applyEffectHit(&s->work, m_player, 0);
    EXPECT_EQ(m_app.getItemManager()->getAP(), 150) << "a second assault hit before the battle does nothing";
    EXPECT_EQ(m_field->m_delayedStrike.id, 660);

    // A rare monster is never taken into an assault's battle.
    m_field->m_delayedStrike = FieldMap::DelayedStrike();
    CharWork* rare = addMonster(661, Vector3(0, 0, 1.5f), kPi, 20);
    rare->m_charDataFlags = 0x20000000;
    // Both monsters stand on the same spot, so the first is removed to leave the rare one as the
    // sphere's only monster.
    m_field->releaseCharacter(m);
    m_field->applyEffectHit(&s->work, m_player, 0);
    EXPECT_EQ(m_field->m_delayedStrike.id, 0xFFFF);
    EXPECT_EQ(m_app.getItemManager()->getAP(), 150);
}

TEST_F(FieldAttacks, ATrapCatchesThePlayerAndTheWorldEndsAShot) {
    // Kind 1101 (no attacker): the player's half-size capsule is hit.
    auto trap = strike(Vector3(0, 0.6f, 0.1f), 1101);
    // Comes back below as the player's hit delay.
    trap->work.hit.minStunTime = 0.8f;
    // At height 0.6 the sphere is within the lower 0.8 of the 1.6 high player, so the halved
    // capsule still meets it.
    m_field->applyEffectHit(&trap->work, nullptr, 0);
    EXPECT_FLOAT_EQ(m_player->m_combat.hitDelay, 0.8f);
    EXPECT_EQ(m_player->getActionState(), 106);
    EXPECT_EQ(m_field->m_playerControl.m_motion, PlayerMotion::TrapDamage);
    EXPECT_NEAR(m_field->m_playerControl.m_inputLock, 0.7f, 1e-6f);
    EXPECT_TRUE(m_app.checkFlag(836));
    EXPECT_EQ(m_app.getWork(106), 1101);
    // Only the strength of the push is checked, not its direction.
    EXPECT_NEAR(Zizuz::Math::length(m_player->m_pushVelocity), 5.0f, 1e-4f);

    // A world-only shot (kind 0, flag 8) through a wall stops at it.
    m_boxes->addBox(btVector3(0, 1, 5), btVector3(2, 2, 0.1f), 32);
    m_boxes->world()->updateAabbs();
    auto shot = strike(Vector3(0, 1, 3), 0);
    shot->work.hit.flags |= EffectHitData::kWorldGroupA;
    // The sphere goes from z 3 to z 7 in one step and neither end touches the wall, so the hit has
    // to come from the sweep between them. The wall's near face is at 5 - 0.1 = 4.9.
    shot->work.hit.current = Vector3(0, 1, 7);
    m_field->applyEffectHit(&shot->work, m_player, 0);
    EXPECT_EQ(shot->work.hit.hit, 1);
    EXPECT_NEAR(shot->work.hit.hitPoint.getZ(), 4.9f, 0.06f);
    EXPECT_NEAR(shot->work.hit.hitAngle, kPi, 1e-3f) << "the normal faces back along -z";
    EXPECT_NE(shot->work.state & EffectPlayWork::kStateEnding, 0u);
}

TEST_F(FieldAttacks, TheEffectWorkMovesItsSphereAndCallsBackEachFrame) {
    struct Calls {
        int count = 0;
        Vector3 previous, current;
    };
    // Static, so that the callback can reach it without a capture.
    static Calls calls;
    // A static outlives the test body, so the count is reset in case the test is repeated in the
    // same process.
    calls = Calls();
    Strike s;
    s.work.effect = &s.data;
    s.work.state = EffectPlayWork::kStatePlaying;
    s.work.hit.flags = EffectHitData::kEnabled;
    s.work.hit.callback = [](EffectPlayWork* work, ObjectBase*, std::uint64_t) -> std::int32_t {
        ++calls.count;
        calls.previous = work->hit.previous;
        calls.current = work->hit.current;
        return 0;
    };
    s.work.basePosition = Vector3(1, 2, 3);
    // The sphere's own points are left unset: the callback must see them filled in from this
    // position by update().
    s.work.position = Vector3(1, 2, 3);
    s.work.update(1.0f / 30.0f);
    ASSERT_EQ(calls.count, 1);
    EXPECT_FLOAT_EQ(calls.previous.getZ(), 3.0f) << "the first frame starts where it is";
    // Called without a work or an owner, the field's own callback returns 0.
    EXPECT_EQ(fieldEffectHitCallback(nullptr, nullptr, 0), 0);
}

}  // namespace
