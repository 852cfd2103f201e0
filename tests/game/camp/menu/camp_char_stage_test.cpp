// The camp menu's character stage: the model view the sticks and buttons
// drive (on a bare stage), and on the demo field the camp models it makes,
// queues and lets go, and the equipment page's slot list over them.
#include <gtest/gtest.h>

#include <cstring>
#include <functional>
#include <string>

#include "game/app/kx3_app.h"
#include "game/camp/camp_char_stage.h"
#include "game/camp/field_menus.h"
#include "game/field/char_lists.h"
#include "game/field/char_work.h"
#include "game/field/field_map.h"
#include "game/missions/item_manager.h"
#include "game/ui/ui_3d.h"
#include "game/ui/ui_char_list.h"
#include "game/ui/ui_text.h"
#include "framework/core/asset_loader.h"
#include "tests/game/camp/camp_field_fixture.h"

namespace {

constexpr float kDt = 1.0f / 60.0f;

struct ViewCase {
    const char* what;
    std::int32_t kind;
    CampCharStage::ViewInput input;
    int frames;
    float yaw0;
    // Expected view afterwards.
    float pitch, yaw, distance, offsetX, offsetY;
    bool changed;
};

CampCharStage::ViewInput input(float rx, float ry, bool zoomIn, bool zoomOut, bool pan = false, float lx = 0.0f,
                               float ly = 0.0f) {
    CampCharStage::ViewInput in;
    in.rightStick[0] = rx;
    in.rightStick[1] = ry;
    in.leftStick[0] = lx;
    in.leftStick[1] = ly;
    in.zoomIn = zoomIn;
    in.zoomOut = zoomOut;
    in.pan = pan;
    return in;
}

TEST(CampCharStageView, TheSticksAndZoomButtonsMoveTheViewWithinTheirLimits) {
    // Zoom speed grows by 0.1 a frame: after n frames the distance moved by
    // 0.1 * n (n + 1) / 2 * dt.
    const float zoomed10 = 2.0f + 0.1f * 55.0f * kDt;
    const ViewCase cases[] = {
        {"a deflection inside the dead zone", 1, input(0.12f, 0.0f, false, false), 10, 17.0f, 8.5f, 17.0f, 2.0f, 0.0f,
         0.0f, false},
        {"a small vector past the dead zone on one axis", 1, input(0.13f, 0.0f, false, false), 1, 17.0f, 8.5f,
         17.0f - 0.13f * kDt * 150.0f, 2.0f, 0.0f, 0.0f, true},
        {"pitch up to its limit", 1, input(0.0f, 1.0f, false, false), 60, 17.0f, 75.0f, 17.0f, 2.0f, 0.0f, 0.0f, true},
        {"both zoom buttons: only zooming in counts", 1, input(0.0f, 0.0f, true, true), 10, 17.0f, 8.5f, 17.0f,
         zoomed10, 0.0f, 0.0f, true},
        {"zooming out stops at the nearest", 1, input(0.0f, 0.0f, false, true), 120, 17.0f, 8.5f, 17.0f, 1.25f, 0.0f,
         0.0f, true},
        {"the equipment page never pans sideways", 1, input(0.0f, 0.0f, false, false, true, 1.0f, 0.0f), 30, 17.0f,
         8.5f, 17.0f, 2.0f, 0.0f, 0.0f, false},
        {"the costume page pans up to its edge", 7, input(0.0f, 0.0f, false, false, true, 1.0f, 0.0f), 60, 17.0f, 8.5f,
         17.0f, 2.0f, 300.0f, 0.0f, true},
        {"vertical pan without the pan button does nothing", 7, input(0.0f, 0.0f, false, false, false, 0.0f, 1.0f), 10,
         17.0f, 8.5f, 17.0f, 2.0f, 0.0f, 0.0f, false},
        {"the board turns within its narrower limits", 2, input(-1.0f, 1.0f, true, false), 60, 5.0f, 10.0f, 20.0f,
         2.0f, 0.0f, 0.0f, true},
        {"other kinds do nothing", 3, input(1.0f, 1.0f, true, false), 10, 17.0f, 8.5f, 17.0f, 2.0f, 0.0f, 0.0f,
         false},
    };
    for (const ViewCase& c : cases) {
        CampCharStage stage;
        stage.m_viewYaw = c.yaw0;
        bool changed = false;
        for (int n = 0; n < c.frames; ++n) {
            changed = stage.stepModelView(c.input, kDt, c.kind) || changed;
        }
        EXPECT_EQ(changed, c.changed) << c.what;
        EXPECT_NEAR(stage.m_viewPitch, c.pitch, 1e-3f) << c.what;
        EXPECT_NEAR(stage.m_viewYaw, c.yaw, 1e-3f) << c.what;
        EXPECT_NEAR(stage.m_viewDistance, c.distance, 1e-3f) << c.what;
        EXPECT_NEAR(stage.m_viewOffsetX, c.offsetX, 1e-3f) << c.what;
        EXPECT_NEAR(stage.m_viewOffsetY, c.offsetY, 1e-3f) << c.what;
    }
}

TEST(CampCharStageView, TheYawGoesOnPastAHalfTurnWithoutAJump) {
    CampCharStage stage;
    stage.m_viewYaw = 178.0f;
    // Full left: the yaw grows by 2.5 degrees a frame.
    const CampCharStage::ViewInput left = input(-1.0f, 0.0f, false, false);
    float last = stage.m_viewYaw;
    bool wrapped = false;
    for (int n = 0; n < 4; ++n) {
        ASSERT_TRUE(stage.stepModelView(left, kDt, CampCharStage::kEquipView));
        const float now = stage.m_viewYaw;
        EXPECT_GE(now, -180.0f);
        EXPECT_LT(now, 180.0f);
        float step = now - last;
        if (step < -180.0f) {
            step += 360.0f;
            wrapped = true;
        }
        EXPECT_NEAR(step, 2.5f, 1e-3f) << "frame " << n;
        last = now;
    }
    EXPECT_TRUE(wrapped);
    EXPECT_NEAR(stage.m_viewYaw, -172.0f, 1e-3f);
}

TEST(CampCharStageView, TheResetButtonGivesTheDefaultsOfTheKindButWaitsWhileTheMenuMoves) {
    CampCharStage stage;
    CampCharStage::ViewInput reset;
    reset.reset = true;
    stage.m_viewDistance = 3.0f;
    stage.m_viewPitch = 40.0f;
    stage.m_viewZoomSpeed = 1.0f;
    EXPECT_TRUE(stage.stepModelView(reset, kDt, CampCharStage::kCostumeView));
    EXPECT_FLOAT_EQ(stage.m_viewDistance, 1.65f);
    EXPECT_FLOAT_EQ(stage.m_viewPitch, 8.5f);
    EXPECT_FLOAT_EQ(stage.m_viewZoomSpeed, 0.0f);
    EXPECT_TRUE(stage.stepModelView(reset, kDt, CampCharStage::kLumicoreView));
    EXPECT_FLOAT_EQ(stage.m_viewPitch, -5.0f);
    EXPECT_FLOAT_EQ(stage.m_viewYaw, 5.0f);

    CampMenu busyMenu;
    busyMenu.m_uiBusy = 1;
    stage.m_ownerCamp = &busyMenu;
    stage.resetModelView(CampCharStage::kEquipView);
    stage.m_viewPitch = 40.0f;
    EXPECT_FALSE(stage.stepModelView(reset, kDt, CampCharStage::kEquipView));
    EXPECT_FLOAT_EQ(stage.m_viewPitch, 40.0f);
    stage.m_ownerCamp = nullptr;
}

TEST(CampCharStageView, AStageWithoutWidgetsTakesEveryServiceQuietly) {
    CampCharStage stage;
    stage.placeCursorOn(nullptr, 0.075f, 0.0f, 0.0f, 2, true);
    stage.placeCursorOnEquipSlot(2, 0.075f, 2);
    stage.showItemList(false);
    stage.hideHolderList(true);
    stage.applyLumicoreView(nullptr, 1, true, true);
    EXPECT_EQ(stage.getSlotWidget(3), nullptr);
    EXPECT_EQ(stage.getSlotWidget(63), nullptr);
    EXPECT_EQ(stage.selectedCharacter(), CampCharStage::kNoCharacter);
    EXPECT_TRUE(stage.stepModelView(input(1.0f, 0.0f, false, false), kDt, CampCharStage::kEquipView));
}

// ---- On the demo field ----

class CampStageOnDemo : public CampTest::CampFieldOnDemo {
protected:
    // A frame as the application runs it: the finished background loads
    // taken first.
    void tick() {
        m_app->getAssetLoader()->processAsyncLoads();
        step(kFrame);
    }
    void ticks(int count) {
        for (int n = 0; n < count; ++n) {
            tick();
        }
    }
    bool tickUntil(const std::function<bool()>& done, int count) {
        for (int n = 0; n < count && !done(); ++n) {
            tick();
        }
        return done();
    }
    CampCharStage& stage() { return camp().m_stage; }
    UIItem_CharList* characters() { return dynamic_cast<UIItem_CharList*>(camp().m_uiPanels[88]); }
    UIItem_3DChar* modelItem(std::uint32_t entry) { return dynamic_cast<UIItem_3DChar*>(stage().slot(entry)); }
    void useParty(std::initializer_list<std::uint16_t> ids) {
        CharacterList list;
        for (const std::uint16_t id : ids) {
            (void)list.add(id);
        }
        m_app->setPartyList(list);
        m_app->setFixedMemberList(CharacterList());
        field().setPlayerChr(*ids.begin());
    }
    void settle() {
        for (int n = 0; n < 60 && camp().isAnimating(); ++n) {
            tick();
        }
        tick();
    }
    // Open on the equipment page, settled.
    void openEquipPage() {
        camp().open(CampMenu::kEquipPage, 0);
        settle();
    }
    void hold(std::uint32_t action) {
        m_app->setActionHoldFrames(action, 1);
        tick();
        m_app->setActionHoldFrames(action, 0);
        tick();
    }
    std::uint32_t countModelsOf(std::uint16_t id) {
        std::uint32_t count = 0;
        for (std::uint32_t n = 0; n < stage().m_campChars.count(); ++n) {
            count += stage().m_campChars[n]->getId() == id ? 1 : 0;
        }
        return count;
    }
    bool queued(std::uint16_t id) {
        for (std::uint32_t n = 0; n < stage().m_pendingModels.count(); ++n) {
            if (stage().m_pendingModels[n].character == id) {
                return true;
            }
        }
        return false;
    }
    std::string rowText(std::uint32_t entry) {
        auto* text = dynamic_cast<UIItem_Text*>(stage().slot(entry));
        return text != nullptr && text->getText() != nullptr ? text->getText() : "";
    }
    // A camp model of the id on a party member's model, made the field's
    // way but with no name-table row of its own.
    CharWork* registerBare(std::uint16_t id) {
        const Zizuz::Math::Vector3 zero(0.0f, 0.0f, 0.0f);
        CharWork* model = field().createChara("chr000", "", id, zero, zero, Zizuz::Math::Vector3(1.0f, 1.0f, 1.0f),
                                              0.0f, 0.0f, 0, 1, 3, 8, false, 0, false);
        if (model != nullptr) {
            (void)stage().m_campChars.pushBack(model);
            (void)stage().m_drawList->pushBack(model);
        }
        return model;
    }
};

TEST_F(CampStageOnDemo, TheEquipmentPageShowsTheLeadersOwnCampModelAndItsSlotRows) {
    useParty({0, 1});
    // A saved id the item table does not know shows as an empty slot.
    m_app->getItemManager()->area().equipment[0][1] = 4321;
    openEquipPage();
    ASSERT_NE(characters(), nullptr);
    ASSERT_EQ(stage().selectedCharacter(), 0);
    EXPECT_EQ(camp().m_shownChar, 0);
    CharWork* model = stage().findCampModel(0);
    ASSERT_NE(model, nullptr) << "made for the stage at the page's entry";
    EXPECT_NE(model, field().findChara(0)) << "not the field's Tovin";
    ASSERT_EQ(camp().m_figures.count(), 1u);
    EXPECT_EQ(camp().m_figures[0], model);
    ASSERT_NE(modelItem(CampCharStage::kModelB), nullptr);
    EXPECT_EQ(modelItem(CampCharStage::kModelB)->character, model);
    // Tovin wears no armour, shoes or accessories: their empty icons.
    EXPECT_EQ(rowText(15 + 2 * 1), "#460I");
    EXPECT_EQ(rowText(15 + 2 * 2), "#461I");
    EXPECT_EQ(rowText(15 + 2 * 4), "#462I");
    // The slot cursor wraps upwards and jumps with left and right.
    hold(kPadUp);
    EXPECT_EQ(stage().m_slotCursor, 4);
    hold(kPadDown);
    EXPECT_EQ(stage().m_slotCursor, 0);
    hold(kPadRight);
    EXPECT_EQ(stage().m_slotCursor, 4);
    hold(kPadLeft);
    EXPECT_EQ(stage().m_slotCursor, 0);
    settle();
    hold(kPadCancel);
    EXPECT_EQ(camp().m_page, CampMenu::kMainPage);
    settle();
    hold(kPadCancel);
    ASSERT_FALSE(camp().isOpen());
    EXPECT_EQ(stage().m_campChars.count(), 0u);
    EXPECT_EQ(camp().m_figures.count(), 0u);
    EXPECT_EQ(field().findChara(0), field().getPlayerChara()) << "the field's own Tovin stays";
}

TEST_F(CampStageOnDemo, SwitchingQueuesTheNextCharacterAndMakesItsModelFromItsPackagesLater) {
    useParty({0, 1});
    openEquipPage();
    settle();
    hold(5);
    ASSERT_EQ(stage().selectedCharacter(), 1);
    EXPECT_EQ(camp().m_shownChar, 1);
    EXPECT_EQ(stage().findCampModel(1), nullptr) << "not made at once";
    EXPECT_TRUE(queued(1) || stage().findCampModel(1) != nullptr);
    UIItem_3DChar* right = modelItem(CampCharStage::kModelB);
    ASSERT_NE(right, nullptr);
    ASSERT_TRUE(tickUntil([&] { return stage().findCampModel(1) != nullptr; }, 120)) << "made once its turn came";
    EXPECT_FALSE(queued(1));
    EXPECT_EQ(right->character, stage().findCampModel(1)) << "shown as soon as it is ready";
    EXPECT_EQ(countModelsOf(1), 1u);
}

TEST_F(CampStageOnDemo, QuickSwitchesMakeAModelOnlyForTheCharacterThatStays) {
    useParty({0, 1, 2});
    openEquipPage();
    settle();
    ASSERT_NE(stage().findCampModel(0), nullptr) << "made at the page's entry";
    // Six switches, each taken before the last one's model could be made:
    // Ardin stays after the last.
    for (const std::uint32_t action : {5u, 5u, 4u, 5u, 4u, 5u}) {
        m_app->setActionHoldFrames(action, 1);
        tick();
        m_app->setActionHoldFrames(action, 0);
        for (int n = 0; n < 8 && characters()->scrollTime > 0.0f; ++n) {
            tick();
        }
    }
    ASSERT_EQ(stage().selectedCharacter(), 2);
    ASSERT_TRUE(tickUntil([&] { return stage().findCampModel(2) != nullptr; }, 120));
    ticks(30);
    EXPECT_EQ(countModelsOf(2), 1u);
    EXPECT_EQ(stage().findCampModel(1), nullptr) << "left before its model was made";
    EXPECT_FALSE(queued(1));
    EXPECT_FALSE(queued(2));
}

TEST_F(CampStageOnDemo, TheQueueWaitsLongerWhenItIsBusyAndMakesNothingWithoutANameRow) {
    useParty({0});
    openEquipPage();
    for (std::uint16_t id = 30; id < 36; ++id) {
        ASSERT_TRUE(stage().queueModelRebuild(id));
    }
    ASSERT_TRUE(stage().queueModelRebuild(36));
    ASSERT_EQ(stage().m_pendingModels.count(), 7u);
    EXPECT_EQ(stage().m_pendingModels[0].delay, 3);
    EXPECT_EQ(stage().m_pendingModels[5].delay, 3);
    EXPECT_EQ(stage().m_pendingModels[6].delay, 13);
    // Queued again: once.
    stage().m_pendingModels[2].age = 50;
    ASSERT_TRUE(stage().queueModelRebuild(32));
    EXPECT_EQ(stage().m_pendingModels.count(), 7u);
    EXPECT_EQ(stage().m_pendingModels[2].age, 0);
    // A model that is there needs no rebuild.
    EXPECT_FALSE(stage().queueModelRebuild(0));
    const std::uint32_t figures = camp().m_figures.count();
    EXPECT_EQ(stage().getCampModel(4000, CampCharStage::kCreate), nullptr);
    EXPECT_EQ(camp().m_figures.count(), figures);
    // Nobody selected them: the records go, one a frame.
    ASSERT_TRUE(tickUntil([&] { return stage().m_pendingModels.count() == 0; }, 30));
}

TEST_F(CampStageOnDemo, ModelsOffStageGoOneAFrameButTwoCharactersKeepTheirs) {
    useParty({0});
    openEquipPage();
    settle();
    UIItem_CharList* list = characters();
    ASSERT_NE(list, nullptr);
    for (const std::uint16_t id : {20, 21, 22, 47, 23}) {
        ASSERT_NE(registerBare(id), nullptr);
        ASSERT_NE(list->addRow(id, 0), nullptr);
    }
    ASSERT_EQ(stage().m_campChars.count(), 6u);
    std::uint32_t before = stage().m_campChars.count();
    for (int n = 0; n < 3; ++n) {
        tick();
        EXPECT_EQ(stage().m_campChars.count(), before - 1) << "frame " << n;
        before = stage().m_campChars.count();
    }
    ticks(5);
    EXPECT_NE(stage().findCampModel(0), nullptr) << "on stage";
    EXPECT_NE(stage().findCampModel(20), nullptr);
    EXPECT_NE(stage().findCampModel(47), nullptr);
    for (const std::uint16_t id : {21, 22, 23}) {
        EXPECT_EQ(stage().findCampModel(id), nullptr) << id;
    }
    EXPECT_EQ(camp().m_figures.count(), 3u);
}

TEST_F(CampStageOnDemo, EveryModelGoesOnceWhateverListsItSitsIn) {
    useParty({0});
    openEquipPage();
    settle();
    // One the field owns and one that names another camp model as linked:
    // the field's release of the first deletes it, and that of the second
    // drops the linked one from the draw list while the stage walks.
    const Zizuz::Math::Vector3 zero(0.0f, 0.0f, 0.0f);
    CharWork* listed = field().createChara("chr002", "", 2, zero, zero, Zizuz::Math::Vector3(1.0f, 1.0f, 1.0f), 0.0f,
                                           0.0f, 0, 1, 3, 8, true, 0, false);
    ASSERT_NE(listed, nullptr);
    ASSERT_TRUE(stage().registerCampModel(listed));
    CharWork* linked = registerBare(21);
    CharWork* owner = registerBare(22);
    ASSERT_NE(linked, nullptr);
    ASSERT_NE(owner, nullptr);
    ASSERT_TRUE(owner->addSpawnedChar(21, 0));
    ASSERT_TRUE(stage().queueModelRebuild(1));
    stage().releaseCampChars(22);
    EXPECT_EQ(stage().findCampModel(22), nullptr);
    EXPECT_NE(stage().findCampModel(21), nullptr) << "still the stage's: it goes on its own";
    stage().closeStage();
    EXPECT_EQ(stage().m_campChars.count(), 0u);
    EXPECT_EQ(camp().m_figures.count(), 0u);
    EXPECT_EQ(stage().m_pendingModels.count(), 0u);
    for (std::uint32_t n = 0; n < field().getCharacterCount(); ++n) {
        EXPECT_NE(field().getCharacter(n), listed) << "out of the field's list";
    }
    stage().closeStage();
    stage().releaseCampChars(5);
    EXPECT_EQ(stage().m_campChars.count(), 0u);
}

TEST_F(CampStageOnDemo, ReleasingACharacterWithoutAModelOnlyDropsItsRecord) {
    useParty({0});
    openEquipPage();
    ASSERT_TRUE(stage().queueModelRebuild(7));
    ASSERT_TRUE(stage().queueModelRebuild(8));
    const std::uint32_t models = stage().m_campChars.count();
    stage().releaseCampChars(7);
    EXPECT_FALSE(queued(7));
    EXPECT_TRUE(queued(8));
    EXPECT_EQ(stage().m_campChars.count(), models);
}

TEST_F(CampStageOnDemo, ADrawListOfSixtyFourRefusesTheNextModel) {
    useParty({0});
    openEquipPage();
    while (camp().m_figures.count() < CampCharStage::kDrawCapacity) {
        ASSERT_EQ(camp().m_figures.pushBack(nullptr), Zizuz::ZE_RESULT_NO_ERROR);
    }
    const std::uint32_t models = stage().m_campChars.count();
    EXPECT_EQ(stage().getCampModel(1, CampCharStage::kCreate), nullptr);
    EXPECT_EQ(stage().m_campChars.count(), models);
    EXPECT_EQ(camp().m_figures.count(), CampCharStage::kDrawCapacity);
    keepFirstValues(camp().m_figures, 1);
}

}  // namespace
