// The like panel as a player sees it on the Vulkan device: a character of
// five like levels counted to level 2 and most of the way to 3, its face
// over the frame, the two pips reached and the third in progress, drawn from
// a sheet of flat-colour blocks so that each piece's colour tells where it
// was cut from; judged by a golden image and by the colours where the pieces
// must land.
#include <gtest/gtest.h>

#include "game/app/kx3_app.h"
#include "game/battle/link/like_lv_mgr.h"
#include "game/tables/character_tables.h"
#include "tests/game/battle/block_sheet.h"
#include "tests/game/ui/panel_vulkan_fixture.h"

namespace {

using DrawTest::Image;
using PanelVulkan::PanelsVulkan;

constexpr auto sheetColour = BlockSheet::largeBlockColour;

class LikeWindowVulkan : public PanelsVulkan {
protected:
    void SetUp() override {
        PanelsVulkan::SetUp();
        ASSERT_FALSE(HasFatalFailure());
        install(6, makeTexture(BlockSheet::kSize, BlockSheet::kSize, DrawTest::argbTexels(BlockSheet::rgba(sheetColour))));
        auto* likes = new LikeLvTable();
        LikeLvTable::LikeChara chara;
        chara.slot = 3;
        chara.chrId = 2;
        chara.maxLevel = 5;
        chara.used = true;
        ASSERT_EQ(likes->m_charas.pushBack(chara), Zizuz::ZE_RESULT_NO_ERROR);
        for (std::uint8_t level = 1; level <= 5; ++level) {
            LikeLvTable::LevelExp row;
            row.level = level;
            row.points = 100;
            row.used = true;
            ASSERT_EQ(likes->m_levels.pushBack(row), Zizuz::ZE_RESULT_NO_ERROR);
        }
        delete m_app->getTables().likeLv;
        m_app->getTables().likeLv = likes;
    }
};

TEST_F(LikeWindowVulkan, TwoLevelsReachedAndTheThirdInProgress) {
    LikeLvMgr* manager = m_app->getLikeLvMgr();
    ASSERT_NE(manager, nullptr);
    manager->setLikePoints(2, 250);
    manager->setPendingLikePoints(2, 30);
    ASSERT_TRUE(manager->openWindow(false));
    // The 0.2 s fade, then the 30 points over two frames.
    for (int n = 0; n < 20; ++n) {
        manager->update(1.0f / 60.0f);
    }
    ASSERT_EQ(manager->getLikePoints(2), 280u);
    ASSERT_EQ(manager->getLikeLevel(2), 2);
    const Image image = drawFrame([&] { manager->renderWindow(); });
    ASSERT_FALSE(image.empty());
    // Five levels: the panel is 700 wide from x 610.
    const float x0 = 610.0f;
    // The pips of levels 1 and 2 in the colour below level 3 (texel 436).
    expectColour(image, x0 + 186.0f + 42.0f, 563.0f, sheetColour(436 + 42, 560 + 56), "the first pip");
    expectColour(image, x0 + 186.0f + 87.0f + 42.0f, 563.0f, sheetColour(436 + 42, 560 + 56), "the second pip");
    // The third pip in progress: 0.9 x 80 / 100 + 0.05 of its 84 texels.
    const float progress = (0.9f * 0.8f + 0.05f) * 84.0f;
    const float third = x0 + 186.0f + 2.0f * 87.0f;
    expectColour(image, third + progress - 6.0f, 563.0f, sheetColour(436 + static_cast<std::uint32_t>(progress) - 6, 616),
                 "the progress pip's cut end");
    // Past it the second middle piece of the frame (from x0 + 360, texel 232).
    const float past = third + progress + 6.0f;
    expectColour(image, past, 563.0f, sheetColour(232 + static_cast<std::uint32_t>(past - (x0 + 360.0f)), 562 + 102),
                 "the frame past it");
    expectMatchesGolden("like_lv_window", image);
}

}  // namespace
