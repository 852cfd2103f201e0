// The controller's long-lived objects on a real field: the field's set-up
// builds them and the HUD once, its exit deletes them; the automatic-mode
// indicator takes its row; a controller whose objects cannot be had answers
// so (its line naming the map is written while the heap is exhausted, which
// the recording sink cannot keep) and frees what it made (AddressSanitizer
// watches).
#include <gtest/gtest.h>

#include <algorithm>
#include <iterator>
#include <memory>

#include "game/battle/battle_actor_widgets.h"
#include "game/battle/battle_area.h"
#include "game/battle/battle_brave_order.h"
#include "game/battle/hud/battle_hud_widgets.h"
#include "game/battle/hud/battle_marker_mgr.h"
#include "game/battle/hud/battle_view.h"
#include "game/battle/hud/ui_item_brave_order_eff.h"
#include "game/battle/hud/ui_item_btl_press_cmd.h"
#include "game/battle/vardan_target_line_mgr.h"
#include "game/ui/ui_sprite.h"
#include "tests/engine/core/heap_exhaustion.h"
#include "tests/game/battle/battle_fighter.h"
#include "tests/game/battle/battle_fixture.h"
#include "game/battle/battle_at_manager.h"
#include "game/battle/battle_magic.h"
#include "game/field/char_work.h"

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
    EXPECT_EQ(b.battleMenu->variant, 0);
    ASSERT_NE(b.markerMgr->fieldOutline, nullptr);
    EXPECT_TRUE(std::all_of(std::begin(b.markerMgr->pool), std::end(b.markerMgr->pool),
                            [](const BattleGroundMarker* m) { return m != nullptr && m->isFree(); }))
        << "the 64 ground markers made, all free";
    EXPECT_EQ(b.gameDataBlock, static_cast<void*>(m_app.getSaveAreas()));
    EXPECT_EQ(b.ui->getItem(14), static_cast<UIItem*>(b.braveOrder->banner)) << "the banner places itself";
    EXPECT_STREQ(b.pressCmd->getTag(), "UIItem_BtlPressCmd");
    // The demo's row 10820 places the automatic-mode mark; alpha 0, hidden.
    auto* automatic = static_cast<UIItem_Sprite2*>(b.autoModeSprite);
    EXPECT_TRUE(automatic->isHiddenInTree());
    EXPECT_EQ(automatic->getColorValue().current.getW(), 0.0f);
    EXPECT_FLOAT_EQ(automatic->getPosition().getX(), 1800.0f);
    // The application's own tick moves the mark's fade, outside the
    // battle's update.
    automatic->show();
    automatic->fadeTo(1.0f, 1.0f, 0);
    b.updateInterface(0.5f);
    EXPECT_NEAR(automatic->getColorValue().current.getW(), 0.5f, 0.01f);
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

namespace {

using BattleTest::enemyRow;

// Stand places on a Bullet ground (group 2, under mask 6146) with a wall
// (group 1024, under the free-space and sight masks).
class StandPositions : public BattleTest::BattleOnField {
protected:
    void writeFiles() override {
        m_monsterRows = {enemyRow("mons_plain", 1.0, 1.0)};
        BattleOnField::writeFiles();
    }
    void SetUp() override {
        BattleOnField::SetUp();
        if (HasFatalFailure()) {
            return;
        }
        m_boxes->addBox(btVector3(0, -0.5f, 0), btVector3(50, 0.5f, 50), 2);
        m_battle->setupBattle(0, 0);
    }
};

TEST_F(StandPositions, AFreePlaceInSightIsFoundAndABlockedOneIsNot) {
    BattleCharWork* mover = spawnEnemy(2600, "mons_plain", 0.0f);
    BattleCharWork* seen = spawnEnemy(2601, "mons_plain", 6.0f);
    ASSERT_NE(mover, nullptr);
    ASSERT_NE(seen, nullptr);
    Zizuz::Math::Vector3 at(0.0f, 0.0f, 3.0f);
    ASSERT_TRUE(m_battle->findStandPosition(mover, at, seen));
    EXPECT_NEAR(at.getX(), 0.0f, 1e-4f) << "free ground in sight: the position itself";
    EXPECT_NEAR(at.getY(), 0.0f, 1e-3f) << "on the ground";
    EXPECT_TRUE(m_sink.contains(2, "検索回数0 1\n")) << "ring 0, first try";

    // A wall between the place and the other: the first candidates out of
    // sight are passed over.
    m_boxes->addBox(btVector3(3.0f, 1.0f, 3.0f), btVector3(0.2f, 1.0f, 0.6f), 1024);
    Zizuz::Math::Vector3 behind(0.0f, 0.0f, 3.0f);
    ASSERT_TRUE(m_battle->findStandPosition(mover, behind, seen));
    Zizuz::Math::Vector3 from = behind;
    Zizuz::Math::Vector3 to = seen->getPosition();
    EXPECT_FALSE(m_battle->testLineOfSight(nullptr, from, to));
    EXPECT_FLOAT_EQ(from.getY(), behind.getY() + 1.0f) << "the caller's points are raised";
    Zizuz::Math::Vector3 a(0.0f, 0.0f, 3.0f);
    Zizuz::Math::Vector3 b(6.0f, 0.0f, 3.0f);
    EXPECT_TRUE(m_battle->testLineOfSight(nullptr, a, b)) << "through the wall";

    // Everything blocked (mask 64 over the whole field): 220 tries, false,
    // the position as it was.
    m_boxes->addBox(btVector3(0, 0.5f, 0), btVector3(60, 0.5f, 60), 64);
    Zizuz::Math::Vector3 blocked(1.0f, 0.0f, 2.0f);
    EXPECT_FALSE(m_battle->findStandPosition(mover, blocked, seen));
    EXPECT_EQ(blocked.getX(), 1.0f);
    EXPECT_EQ(blocked.getZ(), 2.0f);
}

TEST_F(StandPositions, SideCentresAimAndHeightBands) {
    Zizuz::Math::Vector3 centre(9.0f, 9.0f, 9.0f);
    (void)m_battle->getSideCentre(centre, true, false, false, nullptr);
    EXPECT_EQ(centre.getX(), 0.0f) << "no members: the origin";
    BattleCharWork* one = spawnEnemy(2600, "mons_plain", 4.0f);
    ASSERT_NE(one, nullptr);
    (void)m_battle->getSideCentre(centre, true, false, false, nullptr);
    EXPECT_FLOAT_EQ(centre.getX(), one->getPosition().getX()) << "one member, undivided";
    BattleCharWork* two = spawnEnemy(2601, "mons_plain", 8.0f);
    ASSERT_NE(two, nullptr);
    (void)m_battle->getSideCentre(centre, true, false, false, nullptr);
    EXPECT_FLOAT_EQ(centre.getX(), 0.5f * (one->getPosition().getX() + two->getPosition().getX()));

    // Straight above its target point: the pitch is clamped to the limit.
    one->magicWork->setTargetPoint(one->getPosition() - Zizuz::Math::Vector3(0.0f, 5.0f, 0.0f));
    Zizuz::Math::Vector3 pitch;
    one->aimLimit = 0.0f;
    EXPECT_NEAR(m_battle->getAimPitch(pitch, one->chara).getX(), 1.5707963f, 1e-4f);
    one->aimLimit = 30.0f;
    EXPECT_NEAR(m_battle->getAimPitch(pitch, one->chara).getX(), 0.5235988f, 1e-4f);

    const Zizuz::Math::Vector3 ref(0.0f, 1.0f, 0.0f);
    EXPECT_TRUE(BattleProc::isWithinHeightBand(Zizuz::Math::Vector3(0, 2, 0), ref, 1.0f, -1.0f));
    EXPECT_FALSE(BattleProc::isWithinHeightBand(Zizuz::Math::Vector3(0, 2.1f, 0), ref, 1.0f, -1.0f));
    EXPECT_FALSE(BattleProc::isWithinHeightBand(Zizuz::Math::Vector3(0, -0.1f, 0), ref, 1.0f, -1.0f));
}

TEST_F(StandPositions, TheTurnCameraFacesFromTheActorToTheEnemies) {
    // Without an actor: the area's yaw + 30, then 30 more as the final turn.
    FieldMap* field = m_battle->setupTurnCamera();
    EXPECT_EQ(field, m_field);
    EXPECT_FLOAT_EQ(m_battle->lastTurnAngles.getX(), 15.0f);
    EXPECT_FLOAT_EQ(m_battle->lastTurnAngles.getY(), 60.0f);
    EXPECT_FLOAT_EQ(m_battle->lastTurnLook.getY(), 1.0f) << "the area's centre raised by 1";
    // A party actor at the origin with the enemy straight ahead on +z.
    BattleCharWork* enemy = spawnEnemy(2600, "mons_plain", 0.0f);
    ASSERT_NE(enemy, nullptr);
    CharWork* hero = fieldCharacter(0, 0.0f);
    hero->setPosition(Zizuz::Math::Vector3(0.0f, 0.0f, -3.0f));
    BattleCharWork* actor = BattleTest::joinBattle(*m_battle, *hero);
    ASSERT_NE(actor, nullptr);
    m_battle->atManager->currentActor = actor;
    (void)m_battle->setupTurnCamera();
    EXPECT_NEAR(m_battle->lastTurnAngles.getY(), 0.0f * 57.295776f - 180.0f + 30.0f, 1e-3f);
    EXPECT_NEAR(m_battle->lastTurnLook.getY(), 0.85f * actor->getHeight(), 1e-4f);
    m_battle->atManager->currentActor = nullptr;
}

}  // namespace
