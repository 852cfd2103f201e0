// The controller's long-lived objects on a real field: the field's set-up
// builds them and the HUD once, its exit deletes them; the automatic-mode
// indicator takes its row; a controller whose objects cannot be had answers
// so (its line naming the map is written while the heap is exhausted, which
// the recording sink cannot keep) and frees what it made (AddressSanitizer
// watches).
#include <gtest/gtest.h>

#include <memory>

#include "game/battle/battle_actor_widgets.h"
#include "game/battle/battle_area.h"
#include "game/battle/battle_brave_order.h"
#include "game/battle/hud/battle_hud_widgets.h"
#include "game/battle/hud/battle_view.h"
#include "game/battle/hud/ui_item_brave_order_eff.h"
#include "game/battle/hud/ui_item_btl_press_cmd.h"
#include "game/battle/vardan_target_line_mgr.h"
#include "game/ui/ui_sprite.h"
#include "tests/engine/core/heap_exhaustion.h"
#include "tests/game/battle/battle_fixture.h"

namespace {

class BattleSubObjects : public BattleTest::BattleOnField {};

TEST_F(BattleSubObjects, TheFieldsControllerHoldsEveryObjectAndItsHud) {
    BattleProc& b = *m_battle;
    EXPECT_TRUE(b.tempChars != nullptr && b.view != nullptr && b.battleArea != nullptr && b.mapGimmick != nullptr);
    EXPECT_TRUE(b.battleTable != nullptr && b.requestQueue != nullptr && b.monsInfo != nullptr);
    EXPECT_TRUE(b.magicAniScript != nullptr && b.itemAniScript != nullptr);
    EXPECT_TRUE(b.linkPoint != nullptr && b.breakStance != nullptr && b.resultManager != nullptr);
    EXPECT_TRUE(b.targetLineMgr != nullptr && b.modeNamePlate != nullptr && b.markerMgr != nullptr);
    EXPECT_TRUE(b.linkMgr != nullptr && b.braveOrder != nullptr && b.battleMenu != nullptr && b.targetInfo != nullptr);
    EXPECT_NE(b.valiantRage, nullptr);
    EXPECT_EQ(b.battleMenu->kind, 0);
    EXPECT_EQ(b.markerMgr->built, 1);
    EXPECT_EQ(b.gameDataBlock, static_cast<void*>(m_app.getSaveAreas()));
    EXPECT_EQ(b.ui->getItem(14), static_cast<UIItem*>(b.braveOrder->banner)) << "the banner places itself";
    EXPECT_STREQ(b.pressCmd->getTag(), "UIItem_BtlPressCmd");
    // The demo's row 10820 places the automatic-mode mark; alpha 0, hidden.
    auto* automatic = static_cast<UIItem_Sprite2*>(b.autoModeSprite);
    EXPECT_TRUE(automatic->isHiddenInTree());
    EXPECT_EQ(automatic->getColorValue().current.getW(), 0.0f);
    EXPECT_FLOAT_EQ(automatic->getPosition().getX(), 1800.0f);
    // The animation scripts are missing here: the set-up goes on.
    EXPECT_TRUE(m_sink.contains(1, "btlmagic.dat"));
}

TEST_F(BattleSubObjects, AControllerWhoseObjectsCannotBeHadAnswersSoAndFreesWhatItMade) {
    for (std::size_t hole : {std::size_t{0}, std::size_t{4096}, std::size_t{65536}}) {
        auto battle = std::make_unique<BattleProc>(m_field);
        std::int32_t result = 0;
        {
            ZizuzTest::HeapExhaustion exhausted(hole);
            result = battle->createSubObjects();
        }
        EXPECT_NE(result, 0) << hole;
        battle->release();
        battle.reset();
    }
}

}  // namespace
