// Damage numbers and kill particles: the shown value, the digits' places,
// the player's number following without rising, the drawing order, and
// particles flying into the bomb gauge.
#include <gtest/gtest.h>

#include "tests/game/minigames/mg16/mg16_combat_fixture.h"

namespace {

using Mg16Test::kFrame;
using Mg16Test::Mg16Combat;
using Zizuz::Math::Vector3;

// Each record is claimed by spawning into it, so firstFreePopup has to be asked again after every
// spawn; asked twice in a row it would hand out the same one. The three numbers also differ in the
// argument after the float, 1 for the big hit and 0 for the others, and the sort check at the end
// rests on that.
TEST_F(Mg16Combat, DamageNumbersShowUpTo999WithTheOnesDigitFirst) {
    Mg16::Popup* big = game().firstFreePopup();
    ASSERT_NE(big, nullptr);
    // 1234 is stored as 999, the largest value the units, tens and hundreds sprites can show.
    game().spawnPopup(*big, 1234, Vector3(0, 0, 20), 1.0f, 1, nullptr);
    EXPECT_EQ(big->value, 999u);
    EXPECT_EQ(game().firstFreePopup(), big + 1);

    Mg16::Popup& seventy = *game().firstFreePopup();
    game().spawnPopup(seventy, 70, Vector3(1, 2, 20), 1.0f, 0, nullptr);
    EXPECT_FLOAT_EQ(seventy.scale, 0.0064f) << "no far-hit growth at depth 20";
    // The spawn may shift a number sideways, by up to 50 * 0.0064 = 0.32 here, so the later checks
    // measure from seventy.position and not from the 1.0 passed in.
    EXPECT_NEAR(seventy.position.getX(), 1.0f, 50.0f * 0.0064f + 1e-6f);
    for (int n = 0; n < 15; ++n) {
        seventy.update(kFrame);
    }
    const float ones = seventy.digitSprites[0][0].position.current.getX();
    const float tens = seventy.digitSprites[0][1].position.current.getX();
    EXPECT_LT(ones, tens) << "the ones digit at the smaller x";
    // At full pop the pitch is 56 * 0.0064 = 0.3584. Two digits put the ones one whole pitch below
    // the centre and a single digit puts it half a pitch below, so the row stays centred for both
    // lengths.
    const float pitch = 56.0f * seventy.scale * seventy.pop.current;
    EXPECT_NEAR(ones, seventy.position.getX() - pitch, 1e-5f);
    EXPECT_NEAR(seventy.digitSprites[0][0].uvOffset[0], 0.0f, 1e-6f) << "digit 0";
    // Digits lie 32 texels apart in the strip, so the 7 begins at texel 224 and the 0 at the left
    // edge.
    EXPECT_NEAR(seventy.digitSprites[0][1].uvOffset[0], 7.0f * 32.0f / seventy.textureWidth, 1e-6f);
    // The third sprite still exists for a two-digit number; zero alpha is what hides it.
    EXPECT_FLOAT_EQ(seventy.digitSprites[0][2].colour.current.getW(), 0.0f) << "no hundreds";
    EXPECT_GT(seventy.digitSprites[0][1].colour.current.getW(), 0.0f);

    Mg16::Popup& seven = *game().firstFreePopup();
    game().spawnPopup(seven, 7, Vector3(0, 0, 40), 1.0f, 0, nullptr);
    EXPECT_FLOAT_EQ(seven.scale, 0.0064f * 1.68f) << "far hits show larger";
    seven.update(kFrame);
    // Checked on the second sprite set, index 1, which must line up in the same way as set 0 does
    // above.
    const float half = 56.0f * seven.scale * seven.pop.current / 2.0f;
    EXPECT_NEAR(seven.digitSprites[1][0].position.current.getX(), seven.position.getX() - half, 1e-5f);

    // Big hits sort two seconds later; a null entry equals anything.
    EXPECT_FLOAT_EQ(big->sortKey, seventy.sortKey + 2.0f);
    // The smaller key compares lower, which puts the big hit after the ordinary one.
    EXPECT_EQ(MG16::comparePopups(&seventy, big), -1);
    EXPECT_EQ(MG16::comparePopups(big, &seventy), 1);
    EXPECT_EQ(MG16::comparePopups(nullptr, big), 0);
    // Shown 2.2 s, then free.
    for (int n = 0; n < 60; ++n) {
        // With the single update above this makes 61 frames, about 2.03 s; the eight that follow
        // bring it to 69 frames, past the 66 that 2.2 s takes.
        seven.update(kFrame);
    }
    EXPECT_FALSE(seven.isFree()) << "2.03 s";
    for (int n = 0; n < 8; ++n) {
        seven.update(kFrame);
    }
    EXPECT_TRUE(seven.isFree()) << "2.3 s";
}

TEST_F(Mg16Combat, ThePlayersNumberFollowsWithoutRising) {
    armedParty();
    Mg16::Chr& player = *game().play.player();
    Mg16::Popup& p = *game().firstFreePopup();
    // The spawn place (9, 9, 9) is a decoy: with a character to follow, the number must show at
    // that character's place instead.
    game().spawnPopup(p, 42, Vector3(9, 9, 9), 1.0f, 2, &player);
    EXPECT_FLOAT_EQ(p.scale, 0.00192f);
    // The qualified call runs ObjectBase's own setPosition even if a derived class overrides it.
    // The number is expected to read this place, as nothing here writes the player's position
    // member.
    player.charWork->ObjectBase::setPosition(Vector3(2, 3, 4));
    p.update(kFrame);
    const float firstY = p.digitSprites[0][0].position.current.getY();
    EXPECT_FLOAT_EQ(firstY, 3.0f);
    for (int n = 0; n < 10; ++n) {
        p.update(kFrame);
    }
    EXPECT_FLOAT_EQ(p.digitSprites[0][0].position.current.getY(), 3.0f) << "no rise";
    EXPECT_FLOAT_EQ(p.digitSprites[0][0].position.current.getZ(), 4.0f);
    EXPECT_NEAR(p.digitSprites[0][0].uvOffset[1], 48.0f / p.textureHeight, 1e-6f) << "the player's strip";
    // A hit on the player places such a number.
    game().applyDamage(30, kFrame, player, Mg16::HitResult());
    // Record 0 still holds the number spawned above, only 11 frames old, so the hit's number lands
    // in record 1.
    EXPECT_EQ(game().popups[1].kind, 2);
    EXPECT_EQ(game().popups[1].follow, &player);
}

TEST_F(Mg16Combat, KillParticlesFlyIntoTheBombGauge) {
    (void)game().uiMgr->bombGauge->setValue(10.0f, 0.0f);
    Mg16::KillParticle* a = game().newKillParticle(1, 0.0f, 22.5f, Vector3(0, 0, 20));
    Mg16::KillParticle* b = game().newKillParticle(2, 90.0f, 22.5f, Vector3(0, 0, 20));
    Mg16::KillParticle* still = game().newKillParticle(0, 0.0f, 22.5f, Vector3(0, 0, 20));
    // New particles join the end of the list, so the walk meets them in order of creation.
    ASSERT_EQ(game().play.killParticles, a);
    ASSERT_EQ(a->next, b);
    ASSERT_EQ(b->next, still);
    // The range is 3.6 s give or take 20 percent: 3.6 * 0.8 = 2.88 and 3.6 * 1.2 = 4.32.
    EXPECT_GE(a->life, 2.88f);
    EXPECT_LT(a->life, 4.32f);
    EXPECT_NEAR(Zizuz::Math::length(a->velocity), 22.5f, 1e-3f);
    // Early on the particle drifts away; at t = 1 the move covers the rest.
    const Vector3 start = b->screenPosition;
    game().moveKillParticles(kFrame);
    EXPECT_GT(Zizuz::Math::length(b->screenPosition - start), 0.0f);
    // Setting elapsed to the whole life jumps to t = 1. The next move only brings the particle to
    // its target; the one after collects it, so 10 becomes 12 from the two particles together.
    a->elapsed = a->life;
    b->elapsed = b->life;
    game().moveKillParticles(kFrame);
    EXPECT_LT(Zizuz::Math::length(a->target - a->screenPosition), 30.0f);
    EXPECT_FLOAT_EQ(game().uiMgr->bombGauge->value, 10.0f) << "collected the next frame";
    game().moveKillParticles(kFrame);
    EXPECT_FLOAT_EQ(game().uiMgr->bombGauge->value, 12.0f) << "one step each";
    EXPECT_EQ(game().play.killParticles, still) << "a kind-0 node never arrives";
    // A shield burst: kinds by the burst counter, kept across bursts.
    game().freeKillParticles();
    // The list was emptied first, as the kind-0 particle never leaves by itself and would make the
    // count 21.
    game().burstKillParticles(Vector3(0, 0, 20));
    int kind1 = 0;
    int nodes = 0;
    for (Mg16::KillParticle* n = game().play.killParticles; n != nullptr; n = n->next) {
        kind1 += n->kind == 1 ? 1 : 0;
        ++nodes;
    }
    EXPECT_EQ(nodes, 20);
    // Nodes 0, 3, 6, 9, 12, 15 and 18 make seven. The counter stays at 20, so the next burst goes
    // on from there and does not start again at a first node.
    EXPECT_EQ(kind1, 7) << "every third, from the first";
    EXPECT_EQ(game().burstCount, 20u);
}

TEST_F(Mg16Combat, TheBombGaugeReportsWhenItWasFull) {
    Mg16::UIItem_bombGuage& gauge = *game().uiMgr->bombGauge;
    EXPECT_FALSE(gauge.setValue(100.0f, 0.1f));
    // The result tells of the state before the call, so the call that fills the gauge still
    // returns false, though 279.6 is stored as the full 280.
    EXPECT_FALSE(gauge.setValue(279.6f, 0.1f)) << "it just filled";
    EXPECT_FLOAT_EQ(gauge.value, 280.0f);
    EXPECT_TRUE(gauge.setValue(281.0f, 0.1f)) << "already full";
    // Coming from full is not enough for true: this call follows a full gauge too, but asks for
    // less and returns false, with the value held at 0.
    EXPECT_FALSE(gauge.setValue(-5.0f, 0.0f));
    EXPECT_FLOAT_EQ(gauge.value, 0.0f);
}

}  // namespace
