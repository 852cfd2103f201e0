// The battle as the player sees it on the Vulkan device: the party and the
// monsters the set-up placed round the encounter's centre, drawn through the
// field's frame from the battle camera, each in its own colour where its
// place projects. The frame is written into the build folder and compared
// with its golden picture.
#include "tests/game/battle/battle_frame_pixels_fixture.h"

#include <algorithm>
#include <cstdlib>

#include "game/battle/battle_condition_kinds.h"
#include "game/battle/battle_magic.h"
#include "game/battle/hud/battle_view.h"
#include "framework/animation/dae_controller.h"
#include "tools/cluster/model_kit_motion.h"
#include "tests/support/golden_image.h"
#include "tests/support/png_writer.h"

namespace {

using BattleTest::BattleFramePixels;
using BattleTest::kHeight;
using BattleTest::kWidth;

// The set-up stands the party and the three monsters on free places round
// the centre; a second into the start presentation the battle camera looks
// at the centre, and every fighter shows its own colour at the middle of its
// figure, with the floor between them. The picture is the golden.
TEST_F(BattleFramePixels, TheFightersShowTheirColoursWhereTheirPlacesProject) {
    startBattle();
    if (HasFatalFailure()) {
        return;
    }
    ASSERT_EQ(m_colours.size(), 6u) << "three members and three monsters";
    EXPECT_EQ(runFrames(30), 1) << "the battle goes on";
    const ZizuzTest::DrawnImage image = renderBattle("battle_fighters");
    ASSERT_EQ(image.size(), std::size_t{kWidth} * kHeight * 3);

    std::uint32_t enemies = 0;
    for (const auto& [fighter, colour] : m_colours) {
        SCOPED_TRACE(fighter->getCharId());
        enemies += fighter->isEnemy() ? 1 : 0;
        const Vector3 feet = fighter->chara->getPosition();
        EXPECT_NEAR(feet.getY(), 0.0f, 0.05f) << "on the ground";
        bool inside = false;
        const Vector3 middle = pixelOf(image, *fighter, Vector3(0.0f, 0.5f * kFigureHeight, 0.0f), &inside);
        ASSERT_TRUE(inside) << "in the battle camera's frame";
        EXPECT_TRUE(near(middle, colour, 3.0f))
            << "its colour at its place: " << middle.getX() << ", " << middle.getY() << ", " << middle.getZ();
        // Above its head the floor or the sky, never its own colour.
        const Vector3 above = pixelOf(image, *fighter, Vector3(0.0f, kFigureHeight + 0.6f, 0.0f), &inside);
        EXPECT_FALSE(inside && near(above, colour, 3.0f)) << "no taller than its figure";
    }
    EXPECT_EQ(enemies, 3u);
    ZizuzTest::expectMatchesGolden(std::string(KORVANE_SOURCE_DIR) + "/tests/data/golden", "battle_frame_fighters",
                                   image, kWidth, kHeight, 8);
}

// A frozen enemy is drawn in the freeze's tint (0.63, 0.63, 1): once the
// battle runs its turns, the blue of the enemy's figure against its red is
// 1/0.63 times what it was before the freeze, the other fighters keep
// theirs. The battle colours a fighter's model when it is animated, as every
// fighter of the game is; the enemy's figure has a clip bound. Both frames
// are written as PNGs.
TEST_F(BattleFramePixels, AFrozenEnemyIsDrawnInTheFreezesTint) {
    startBattle();
    if (HasFatalFailure()) {
        return;
    }
    BattleCharWork* enemy = nullptr;
    BattleCharWork* member = nullptr;
    for (BattleCharWork* c : m_battle->chars) {
        BattleCharWork*& first = c->isEnemy() ? enemy : member;
        if (first == nullptr && c->chara != nullptr) {
            first = c;
        }
    }
    ASSERT_NE(enemy, nullptr);
    ASSERT_NE(member, nullptr);
    ASSERT_NE(enemy->chara->getModel(), nullptr);
    // The enemy's clips, bound as a character's are: its model is animated.
    std::vector<std::string> problems;
    writeBytes(std::string(DemoTool::kDemoAssetFolder) + "CHR_FRZ_MOT.pkg",
               ZizuzTools::writeModelKitMotionPackage("CHR_FRZ_MOT", {{"WAIT", 0.0f, 1.0f}}, &problems));
    EXPECT_TRUE(problems.empty());
    enemy->chara->add_chr_animeclip("CHR_FRZ_MOT", "", nullptr, 0, 2, 0);
    ASSERT_NE(enemy->chara->getModel()->getAnimationController(), nullptr);
    for (int n = 0; n < 900 && m_battle->phase != 2 && m_battle->phase != 3; ++n) {
        ASSERT_EQ(runFrames(1), 1) << "the battle goes on";
    }
    ASSERT_TRUE(m_battle->phase == 2 || m_battle->phase == 3) << "the turns run";
    // The colour eases in over an eighth of a second.
    ASSERT_EQ(runFrames(8), 1);
    const ZizuzTest::DrawnImage plain = renderBattle("battle_enemy_unfrozen");
    bool inside = false;
    const Vector3 middle(0.0f, 0.5f * kFigureHeight, 0.0f);
    const Vector3 before = pixelOf(plain, *enemy, middle, &inside);
    ASSERT_TRUE(inside);
    ASSERT_GT(before.getX(), 20.0f) << "the unfrozen enemy shows red to compare with";

    enemy->magicWork->addCondition(member, enemy, COND_FREEZE, 1000, 3, true, 0, false);
    ASSERT_NE(enemy->magicWork->getConditionFlags(false) & COND_FREEZE, 0u) << "frozen";
    EXPECT_NEAR(enemy->magicWork->tint[0], 0.63f, 1e-4f);
    EXPECT_NEAR(enemy->magicWork->tint[2], 1.0f, 1e-4f);
    ASSERT_EQ(runFrames(8), 1);
    const ZizuzTest::DrawnImage frozen = renderBattle("battle_enemy_frozen");
    const Vector3 after = pixelOf(frozen, *enemy, middle, &inside);
    ASSERT_TRUE(inside);
    ASSERT_GT(after.getX(), 0.0f);
    const float ratio = (after.getZ() / after.getX()) / (before.getZ() / std::max(before.getX(), 1.0f));
    EXPECT_NEAR(ratio, 1.0f / 0.63f, 0.1f) << "before " << before.getX() << ", " << before.getZ() << " after "
                                          << after.getX() << ", " << after.getZ();
    const Vector3 memberBefore = pixelOf(plain, *member, middle, &inside);
    const Vector3 memberAfter = pixelOf(frozen, *member, middle, &inside);
    EXPECT_NEAR(memberAfter.getZ() - memberBefore.getZ(), 0.0f, 3.0f) << "the others keep their colours";
    EXPECT_NEAR(memberAfter.getX() - memberBefore.getX(), 0.0f, 3.0f);
}

}  // namespace
