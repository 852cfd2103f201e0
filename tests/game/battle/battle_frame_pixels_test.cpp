// The battle as the player sees it on the Vulkan device: the party and the
// monsters the set-up placed round the encounter's centre, drawn through the
// field's frame from the battle camera, each in its own colour where its
// place projects. The frame is written into the build folder and compared
// with its golden picture.
#include "tests/game/battle/battle_frame_pixels_fixture.h"

#include <cstdlib>

#include "game/battle/hud/battle_view.h"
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

}  // namespace
