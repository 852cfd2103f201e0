// The battle map gimmick: arming by an enemy's whole-area action, the share
// of damage it adds for its hits, disarming when its hits run out or its
// owner falls or is disabled.
#include <gtest/gtest.h>

#include "game/battle/battle_ai_work.h"
#include "game/battle/battle_map_gimmick.h"
#include "tests/game/battle/battle_condition_fixture.h"

namespace {

using BattleTest::ConditionFixture;

// Each test gives a fighter an action through giveAction, arms the gimmick from it and mostly
// feeds blows to hitDamage, which returns the extra damage. The fixture plugs its own gimmick into
// the battle, so that battle code such as the writing of a condition can reach it, and unplugs it
// before the base class is torn down. One action row serves every owner: a second giveAction
// rewrites what an earlier owner's aiWork still points at.
class MapGimmick : public ConditionFixture {
protected:
    void SetUp() override {
        ConditionFixture::SetUp();
        m_battle.mapGimmick = &m_gimmick;
    }
    void TearDown() override {
        m_battle.mapGimmick = nullptr;
        ConditionFixture::TearDown();
    }
    // The owner's current action: target kind 29, the flags, effect 239
    // with the share and hits.
    void giveAction(BattleCharWork* owner, std::uint16_t id, std::uint32_t flags, std::int32_t share,
                    std::int32_t hits) {
        m_row.data = MagicData();
        m_row.data.id = id;
        m_row.data.targetKind() = BattleMapGimmick::kWholeArea;
        m_row.data.flags = flags;
        // The effect sits in the second slot with the first left at its default, so arming has to
        // look past slot 0.
        m_row.data.effects[1].type = BattleMapGimmick::kGimmickEffect;
        m_row.data.effects[1].values[0] = share;
        m_row.data.effects[1].values[1] = hits;
        owner->aiWork->current = &m_row;
    }

    BattleMapGimmick m_gimmick{&m_battle};
    BattleActionRow m_row;
};

TEST_F(MapGimmick, ArmsOnceAndNeverForAlliedActions) {
    BattleCharWork* owner = enemy(2600);
    giveAction(owner, 300, 0x1 | 0x2, 50, 3);
    m_gimmick.arm(owner, "", "");
    EXPECT_FALSE(m_gimmick.isArmed()) << "flag P never arms";
    // Id 300 is used again: the refused call must not have left it behind, or this arming would
    // pass for a repeat.
    giveAction(owner, 300, 0x2, 50, 3);
    m_gimmick.arm(owner, "", "");
    ASSERT_TRUE(m_gimmick.isArmed());
    EXPECT_EQ(m_gimmick.m_hits, 3);
    // Lowered by hand so that a second arming would show as 3 again.
    m_gimmick.m_hits = 1;
    m_gimmick.arm(owner, "", "");
    EXPECT_EQ(m_gimmick.m_hits, 1) << "the same action again changes nothing";
}

TEST_F(MapGimmick, HitsRunOut) {
    BattleCharWork* owner = enemy(2600);
    BattleCharWork* party[4] = {member(1), member(2), member(3), member(4)};
    giveAction(owner, 300, 0x2, 50, 3);
    m_gimmick.arm(owner, "", "");
    for (int n = 0; n < 3; ++n) {
        EXPECT_GT(m_gimmick.hitDamage(party[n], 1000), 0) << n;
    }
    EXPECT_FALSE(m_gimmick.isArmed()) << "disarmed after the third";
    EXPECT_EQ(m_gimmick.hitDamage(party[3], 1000), 0);
    EXPECT_EQ(m_gimmick.m_action.id, MagicData().id);
}

TEST_F(MapGimmick, ShareOfTheDamage) {
    BattleCharWork* owner = enemy(2600);
    BattleCharWork* hit = member(1);
    std::int32_t low = INT32_MAX;
    std::int32_t high = INT32_MIN;
    for (std::uint32_t seed = 0; seed < 400; ++seed) {
        giveAction(owner, static_cast<std::uint16_t>(300 + seed % 2), 0x2, 50, 5);
        m_gimmick.disarm();
        m_gimmick.arm(owner, "", "");
        setRandomCounter(seed);
        const std::int32_t extra = m_gimmick.hitDamage(hit, 20000);
        low = std::min(low, extra);
        high = std::max(high, extra);
    }
    // Half of 20000 is 10000, and a random factor from 0.90 to 1.09 gives 9000 to 10900; the 400
    // seeds are enough to meet both ends.
    EXPECT_EQ(low, 9000);
    EXPECT_EQ(high, 10900);
    // The share of a blow near the 32-bit limit is worked out in 64 bits.
    giveAction(owner, 303, 0x2, 50, 5);
    m_gimmick.disarm();
    m_gimmick.arm(owner, "", "");
    const std::int32_t huge = m_gimmick.hitDamage(hit, 2000000000);
    EXPECT_GE(huge, 900000000);
    EXPECT_LE(huge, 1090000000);
    // An enemy-side fighter in the party (a party owner's other side)
    // counts a blow above 19999 as 20000.
    BattleCharWork* partyOwner = member(2);
    hit->stateFlags |= BattleCharWork::kEnemySide;
    giveAction(partyOwner, 302, 0x2, 50, 5);
    m_gimmick.disarm();
    m_gimmick.arm(partyOwner, "", "");
    ASSERT_TRUE(m_gimmick.isArmed());
    setRandomCounter(0);
    // 30000 counts as 20000, so the bounds are those of the first part; uncapped, the least would
    // be 15000 * 0.9 = 13500, above the upper bound.
    const std::int32_t capped = m_gimmick.hitDamage(hit, 30000);
    EXPECT_GE(capped, 9000);
    EXPECT_LE(capped, 10900);
}

TEST_F(MapGimmick, OwnerDisabledOrDownDisarms) {
    BattleCharWork* owner = enemy(2600);
    BattleCharWork* adder = member(1);
    giveAction(owner, 300, 0x2, 50, 3);
    m_gimmick.arm(owner, "", "");
    // No gimmick call stands between this write and the check, so the condition itself has to
    // disarm.
    adder->magicWork->writeConditionSlot(owner, COND_SLEEP, 0, 3, false, false);
    EXPECT_FALSE(m_gimmick.isArmed()) << "a disabling condition on the owner";
    giveAction(owner, 301, 0x2, 50, 3);
    m_gimmick.arm(owner, "", "");
    ASSERT_TRUE(m_gimmick.isArmed());
    owner->status.hp = 0;
    EXPECT_EQ(m_gimmick.hitDamage(owner, 100), 0);
    EXPECT_FALSE(m_gimmick.isArmed()) << "the fallen owner's hit disarms";
}

}  // namespace
