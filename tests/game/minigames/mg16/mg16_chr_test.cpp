// The stage shooter's character base: the lock-on tint by depth, the drop
// list, the set-up from a row or without one, the script channels and the
// shadow's strength above the course.
#include <gtest/gtest.h>

#include "game/camera_effects/effect_data.h"
#include "game/minigames/mg16/mg16_effect_handle.h"
#include "tests/game/minigames/mg16/mg16_fixture.h"

namespace {

using Mg16Test::Mg16Game;
using Zizuz::Math::Vector3;

// The strength is the w of the tint override. Kind 0 has 0.03 at depth 20, half of that at 45,
// midway to 70, and nothing at 70. Kind 1 is 1.35 times as strong, 0.0405, but fades to zero as
// well. A depth of -20, behind the origin, still gets full strength.
TEST_F(Mg16Game, TheHighlightFadesWithDepth) {
    const struct {
        float depth;
        std::int32_t kind;
        float strength;
    } cases[] = {{20.0f, 0, 0.03f}, {20.0f, 1, 0.0405f}, {20.0f, 2, 0.03f},  {-20.0f, 0, 0.03f},
                 {45.0f, 0, 0.015f}, {70.0f, 0, 0.0f},   {70.0f, 1, 0.0f}};
    for (const auto& c : cases) {
        Mg16::Chr& enemy = character("enemy_a", 4400, Vector3(0.0f, 0.0f, c.depth));
        enemy.setHighlight(c.kind);
        EXPECT_NEAR(enemy.charWork->getTintOverride().getW(), c.strength, 1e-6f) << c.depth << " " << c.kind;
    }
    Mg16::Chr& locked = character("enemy_a", 4401, Vector3(0.0f, 0.0f, 10.0f));
    locked.setHighlight(1);
    EXPECT_FLOAT_EQ(locked.charWork->getTintOverride().getX(), 0.8f);
    EXPECT_FLOAT_EQ(locked.charWork->getTintOverride().getZ(), 0.4f);
    locked.clearHighlight();
    // Clearing is judged by the strength alone, since a tint with w at zero has no weight.
    EXPECT_FLOAT_EQ(locked.charWork->getTintOverride().getW(), 0.0f);
}

TEST_F(Mg16Game, DropsFollowThePointsAndTheFlags) {
    Mg16::Chr& enemy = character("enemy_a", 4400, Vector3(1.0f, 2.0f, 3.0f));
    Zizuz::PArray<Mg16::Drop> drops;
    // Two kinds share the ten drops, five each, instead of dropping ten apiece.
    enemy.flags = MG16Chara::kDropsKind1 | MG16Chara::kDropsKind3;
    enemy.collectDrops(drops, game().play);
    ASSERT_EQ(drops.count(), 10u);
    for (std::uint32_t n = 0; n < 10; ++n) {
        EXPECT_EQ(drops[n].kind, n < 5 ? 1 : 3);
        // The angles run on across both kinds, 360 / 10 = 36 degrees apart, so the drops form one
        // full ring and not one ring per kind.
        EXPECT_NEAR(drops[n].angle, 36.0f * static_cast<float>(n), 1e-3f);
        // 10 / 50 x 30 + 15 = 21.
        EXPECT_FLOAT_EQ(drops[n].speed, 10.0f / 50.0f * 30.0f + 15.0f);
        EXPECT_FLOAT_EQ(drops[n].z, 3.0f) << "from the character without a centre node";
    }
    enemy.flags = 0;
    // The same array is passed again with ten entries in it. A count of zero shows that
    // collectDrops replaces the contents and does not append.
    enemy.collectDrops(drops, game().play);
    EXPECT_EQ(drops.count(), 0u) << "none of L, E, F";
    Mg16::Chr& boss = character("boss_10", 4560);
    boss.flags = MG16Chara::kDropsKind1;
    boss.collectDrops(drops, game().play);
    // 17.5 is cut to 17, not rounded up.
    EXPECT_EQ(drops.count(), 17u) << "10 points x 1.75 at difficulty 1";
    game().play.difficulty = 3;
    boss.collectDrops(drops, game().play);
    EXPECT_EQ(drops.count(), 13u);
    // A row of absurd points drops no more than the particle pool holds.
    MG16Chara huge = *boss.chara;
    // The change is made on a copy, so the table's shared row keeps its points. Scaling this
    // number would pass the 32-bit range, so the limit of 768 has to hold without a wrapped count.
    huge.points = 2147483647;
    boss.chara = &huge;
    boss.collectDrops(drops, game().play);
    EXPECT_EQ(drops.count(), 768u);
    // The character outlives this function body but the local row does not, so the pointer is
    // dropped before the fixture tears down.
    boss.chara = nullptr;
}

TEST_F(Mg16Game, TheSetUpFromARowOrWithoutOne) {
    Mg16::Chr bare;
    bare.init(nullptr, game().play);
    EXPECT_EQ(bare.maxHp, 100);
    EXPECT_EQ(bare.hp, 100);
    EXPECT_EQ(bare.flags, 0u);
    // The difficulty must be set before the character is made, because init picks the hit points
    // from the row at that moment.
    game().play.difficulty = 2;
    Mg16::Chr& enemy = character("enemy_a", 4400);
    EXPECT_EQ(enemy.maxHp, 200) << "difficulty 2's hit points";
    // With a row, init fills maxHp but leaves hp at 0, unlike the bare character above, which
    // starts at 100. Code that needs a living character has to set hp itself.
    EXPECT_EQ(enemy.hp, 0);
    EXPECT_EQ(enemy.flags, MG16Chara::kDropsKind1);
    // A null row on a character that already has one keeps that row and does not fall back to the
    // bare defaults.
    enemy.init(nullptr, game().play);
    EXPECT_EQ(enemy.chara, game().dataTable->findChara(4400, nullptr)) << "the row it had";
    EXPECT_FALSE(enemy.isInvincible());
    enemy.flags |= Mg16::Chr::kShielded;
    EXPECT_TRUE(enemy.isInvincible());
    EXPECT_FALSE(enemy.isIntangible());
    enemy.setOnStage(false);
    EXPECT_TRUE(enemy.isIntangible()) << "hidden";
    enemy.setOnStage(true);
    EXPECT_FALSE(enemy.isIntangible());
    // The collision flag on the CharWork and isIntangible are separate answers: a character on
    // stage carries the flag and still counts as tangible for shots.
    EXPECT_TRUE(enemy.charWork->hasFlags(CharWork::kFlagIntangible)) << "no collision on stage";
}

TEST_F(Mg16Game, TheScriptChannels) {
    Mg16::Chr& enemy = character("enemy_a", 4400);
    // Index 3 is out of range. The loop over the channels checks that the call did not land in a
    // neighbouring one either.
    enemy.setChannel(3, 5.0f, 0.0f);
    for (const auto& channel : enemy.channels) {
        EXPECT_FLOAT_EQ(channel.current, 0.0f) << "index 3 does nothing";
    }
    enemy.setChannel(0, 5.0f, 0.0f);
    // A duration of zero takes effect inside setChannel, with no update needed.
    EXPECT_FLOAT_EQ(enemy.channels[0].current, 5.0f) << "exact at once";
    enemy.setChannel(2, 4.0f, 1.0f);
    enemy.update(0.5f, true, game().play, game().chars);
    EXPECT_FLOAT_EQ(enemy.channels[2].current, 2.0f) << "linear";
    // 1.5 s of a 1 s move have now passed, so the value must stop at 4 and not run on to 6.
    enemy.update(1.0f, true, game().play, game().chars);
    EXPECT_FLOAT_EQ(enemy.channels[2].current, 4.0f);
}

TEST_F(Mg16Game, TheShadowFadesAboveTheCourse) {
    Mg16::Chr& enemy = character("enemy_a", 4400);
    // The shadow lives only while hp is above zero, and a character made from a row starts at 0.
    enemy.hp = 10;
    KX3EffectData data;
    EffectPlayWork work;
    work.effect = &data;
    work.state = EffectPlayWork::kStatePlaying;
    enemy.shadowEffect = Mg16::makeHandle(&work);
    const struct {
        float height;
        float alpha;
    } cases[] = {{17.5f, 0.25f}, {3.0f, 0.5f}, {-4.0f, 0.5f}, {30.0f, 0.0f}, {80.0f, 0.0f}};
    for (const auto& c : cases) {
        game().play.compositionValues[12] = 2.5f;
        // The height above the course is the character's y plus composition value 12, so 2.5 is
        // taken off to arrive at the height in the table.
        enemy.charWork->ObjectBase::setPosition(Vector3(0.0f, c.height - 2.5f, 0.0f));
        enemy.updateShadowEffect(game().play);
        // The alpha stays between 0 and 0.5: below the course at -4 it does not rise past 0.5, and
        // at 80 it does not go negative.
        EXPECT_NEAR(work.colour.current.getW(), c.alpha, 1e-5f) << c.height;
        EXPECT_FLOAT_EQ(work.colour.start.getX(), 1.0f);
        EXPECT_FLOAT_EQ(work.colour.current.getY(), 0.75f);
    }
    // Down: the shadow stops and the handle is cleared; an old handle of a
    // reused work is never touched.
    enemy.hp = 0;
    enemy.updateShadowEffect(game().play);
    EXPECT_FALSE(Mg16::isValid(enemy.shadowEffect));
    EffectHandle old = Mg16::makeHandle(&work);
    // A new serial stands for the work being reused by another effect. The handle taken just
    // before carries the old serial, so stopHandle must leave the now playing work alone.
    work.serial += 1;
    work.state = EffectPlayWork::kStatePlaying;
    Mg16::stopHandle(old, true);
    EXPECT_EQ(work.state, EffectPlayWork::kStatePlaying);
}

}  // namespace
