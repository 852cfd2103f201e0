// The camp menu's character stage: the model view the sticks and buttons
// drive (on a bare stage), and on the demo field the camp models it makes,
// queues and lets go, and the equipment page's slot list over them.
#include <gtest/gtest.h>

#include <cmath>
#include <cstring>
#include <functional>
#include <string>

#include "game/app/kx3_app.h"
#include "game/app/kx3_app_save_areas.h"
#include "game/camp/camp_char_stage.h"
#include "game/camp/field_menus.h"
#include "game/field/char_lists.h"
#include "game/field/char_work.h"
#include "game/field/field_map.h"
#include "game/missions/item_area.h"
#include "game/missions/item_manager.h"
#include "game/app/game_data_tables.h"
#include "game/tables/item_table.h"
#include "game/tables/magic_table.h"
#include "game/ui/ui_3d.h"
#include "game/ui/ui_char_list.h"
#include "game/ui/ui_link_status.h"
#include "game/ui/ui_list.h"
#include "game/ui/ui_lumicore.h"
#include "game/ui/ui_quartz_list.h"
#include "game/ui/ui_text.h"
#include "framework/core/asset_loader.h"
#include "game/tables/sound_tables.h"
#include "game/tables/text_tables.h"
#include "tests/game/camp/camp_field_fixture.h"
#include "tools/demo/demo_puzzle.h"
#include "tools/demo/demo_sound.h"

namespace {

constexpr float kDt = 1.0f / 60.0f;

// One input held for a number of frames and the view it must end at. changed is true if one of
// those frames reported a change, so a view that has been standing at its limit by the last frame
// still counts as changed.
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

// zoomIn raises the view distance and zoomOut lowers it, as the cases below expect. The left stick
// and pan default to off, and reset stays as ViewInput sets it, so a test that needs it sets it by
// hand.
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
    // Right stick X turns at 150 degrees a second: 0.13 for one frame gives 0.13 / 60 * 150 =
    // 0.325, so the yaw goes from 17 to 16.675. Ten zoom frames add speeds 0.1 to 1.0, 5.5 in all,
    // over 60: 2.0 becomes about 2.092. The longer runs end on a limit: pitch 75, distance 1.25,
    // side offset 300, and for the board pitch 10 and yaw 20, with the distance untouched by its
    // zoom button.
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
        // The yaw alone is set by hand; the pitch of 8.5 and distance of 2.0 that the cases count
        // from are a new stage's own.
        stage.m_viewYaw = c.yaw0;
        bool changed = false;
        for (int n = 0; n < c.frames; ++n) {
            // The call stands left of ||: the other way round, the first true would skip the later
            // steps and leave the view where that frame put it.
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
        // Trace from 178: 180.5 is stored as -179.5, then come -177, -174.5 and -172. The first
        // step is -179.5 - 178 = -357.5, which 360 turns back into the 2.5 the other frames show.
        // Without that correction the wrap would look like a jump.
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
    // One stage is reset under two kinds in turn, so the values must come from the kind passed in.
    // The zoom speed goes to 0 as well; left at 1.0, the next zoom would start at the speed of a
    // button already held for ten frames.
    EXPECT_TRUE(stage.stepModelView(reset, kDt, CampCharStage::kCostumeView));
    EXPECT_FLOAT_EQ(stage.m_viewDistance, 1.65f);
    EXPECT_FLOAT_EQ(stage.m_viewPitch, 8.5f);
    EXPECT_FLOAT_EQ(stage.m_viewZoomSpeed, 0.0f);
    EXPECT_TRUE(stage.stepModelView(reset, kDt, CampCharStage::kLumicoreView));
    EXPECT_FLOAT_EQ(stage.m_viewPitch, -5.0f);
    EXPECT_FLOAT_EQ(stage.m_viewYaw, 5.0f);

    CampMenu busyMenu;
    // m_uiBusy alone holds the reset back: this menu was never opened, and the pitch of 40 set
    // below must survive the step, which reports no change.
    busyMenu.m_uiBusy = 1;
    stage.m_ownerCamp = &busyMenu;
    stage.resetModelView(CampCharStage::kEquipView);
    stage.m_viewPitch = 40.0f;
    EXPECT_FALSE(stage.stepModelView(reset, kDt, CampCharStage::kEquipView));
    EXPECT_FLOAT_EQ(stage.m_viewPitch, 40.0f);
    // busyMenu is declared after the stage and so destroyed first; the stage must not keep a
    // pointer to it into its own destructor.
    stage.m_ownerCamp = nullptr;
}

TEST(CampCharStageView, AStageWithoutWidgetsTakesEveryServiceQuietly) {
    CampCharStage stage;
    // A bare stage has no widgets in its slots, so these calls must return without touching one.
    // No result is checked for them: getting past them is the test. The view step at the end still
    // works because the view is plain numbers.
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

TEST(CampCharStageView, OnlyTheSixtyFourCharactersHaveAUsableCostumeView) {
    CampCharStage stage;
    // Record 5 is good and must come back as it is; 6, 7 and 8 are spoiled by one field each.
    // Record 9 holds zeros, which are finite, so a check for NaN and infinity alone would let its
    // distance of 0 through.
    stage.m_charViews[5].distance = 3.0f;
    stage.m_charViews[5].pose = 2;
    stage.m_charViews[6].yaw = std::nanf("");
    stage.m_charViews[7].offsetY = INFINITY;
    stage.m_charViews[8].pose = 77;
    // A record the game never wrote: every byte 0.
    std::memset(&stage.m_charViews[9], 0, sizeof stage.m_charViews[9]);
    const CampCharStage::CharView defaults;
    struct Case {
        std::uint16_t id;
        float distance;
        std::int32_t pose;
    };
    // 63 is the last character with a record and 64 the first without. For 64 and the two special
    // ids the answer must come from the defaults, not from memory past the table.
    for (const Case& c : {Case{5, 3.0f, 2}, Case{6, defaults.distance, 0}, Case{7, defaults.distance, 0},
                          Case{8, defaults.distance, 0}, Case{9, defaults.distance, 0}, Case{63, defaults.distance, 0}, Case{64, defaults.distance, 0},
                          Case{CampCharStage::kSpecialEntry, defaults.distance, 0},
                          Case{CampCharStage::kNoCharacter, defaults.distance, 0}}) {
        const CampCharStage::CharView view = stage.storedView(c.id);
        EXPECT_FLOAT_EQ(view.distance, c.distance) << c.id;
        EXPECT_EQ(view.pose, c.pose) << c.id;
        EXPECT_TRUE(std::isfinite(view.yaw) && std::isfinite(view.offsetY)) << c.id;
    }
}

// A sound row of the loaded table answering to another id while it lives.
class SoundRowAlias {
public:
    // Ids are compared in the row's 16 bits: 35000 does not fit a signed 16-bit field and is
    // stored as -30536, so both the search and the new id go through the same cast. With several
    // used rows of one id the last is taken; with no table or no such row m_row stays null.
    SoundRowAlias(KX3App& app, std::int32_t from, std::int32_t to) {
        SeTable* table = app.getTables().se;
        for (std::uint32_t n = 0; table != nullptr && n < table->m_records.count(); ++n) {
            if (table->m_records[n].used && table->m_records[n].id == static_cast<std::int16_t>(from)) {
                m_row = &table->m_records[n];
            }
        }
        if (m_row != nullptr) {
            m_id = m_row->id;
            m_row->id = static_cast<std::int16_t>(to);
        }
    }
    // The table belongs to the application and is shared, so the row gets its own id back. The
    // alias keeps a pointer into the table's records and must end before the table does.
    ~SoundRowAlias() {
        if (m_row != nullptr) {
            m_row->id = m_id;
        }
    }
    bool ready() const { return m_row != nullptr; }

private:
    SeTableData* m_row = nullptr;
    std::int16_t m_id = 0;
};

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
    // done is asked before each frame and once more after the last, so a condition that already
    // holds costs no frame and one met by the very last frame still counts.
    bool tickUntil(const std::function<bool()>& done, int count) {
        for (int n = 0; n < count && !done(); ++n) {
            tick();
        }
        return done();
    }
    CampCharStage& stage() { return camp().m_stage; }
    UIItem_CharList* characters() { return dynamic_cast<UIItem_CharList*>(camp().m_uiPanels[88]); }
    UIItem_3DChar* modelItem(std::uint32_t entry) { return dynamic_cast<UIItem_3DChar*>(stage().slot(entry)); }
    // Needs at least one id, because the first becomes the field's player character. The fixed
    // members are emptied so that the party is just the ids given.
    void useParty(std::initializer_list<std::uint16_t> ids) {
        CharacterList list;
        for (const std::uint16_t id : ids) {
            (void)list.add(id);
        }
        m_app->setPartyList(list);
        m_app->setFixedMemberList(CharacterList());
        field().setPlayerChr(*ids.begin());
    }
    // Gives up quietly after 60 frames, then runs one frame more even if nothing moved. The tests
    // call it between presses because the menu ignores confirm and cancel while its widgets move.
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
    // A press and a let-go, a frame each. The second frame matters: without it two calls in a row
    // would look like one long press, and the menus act on new presses.
    void hold(std::uint32_t action) {
        m_app->setActionHoldFrames(action, 1);
        tick();
        m_app->setActionHoldFrames(action, 0);
        tick();
    }
    // The model view's zoom-out button held for ten frames; the distance.
    float zoomOut() {
        m_app->setActionHoldFrames(6, 1);
        ticks(10);
        m_app->setActionHoldFrames(6, 0);
        tick();
        return stage().m_viewDistance;
    }
    // Counts duplicates too, which findCampModel() cannot show: a character queued twice could end
    // up with two models of one id.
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
    // A missing widget, one of another kind and a null text read as an empty string, so a wrong
    // entry fails the comparison instead of crashing.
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
        // The model enters both lists, the stage's models and what is drawn, so that releasing it
        // can be followed in the counts of both.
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
    (void)field().syncPartyCharacters(false);
    // Two frames run before the page opens, so that the field's own model of character 0 is there
    // for the comparison with the stage's.
    ticks(2);
    CharWork* fieldTovin = field().findChara(0);
    ASSERT_NE(fieldTovin, nullptr);
    openEquipPage();
    ASSERT_NE(characters(), nullptr);
    ASSERT_EQ(stage().selectedCharacter(), 0);
    EXPECT_EQ(camp().m_shownChar, 0);
    CharWork* model = stage().findCampModel(0);
    ASSERT_NE(model, nullptr) << "made for the stage at the page's entry";
    EXPECT_NE(model, fieldTovin) << "not the field's Tovin";
    ASSERT_EQ(camp().m_figures.count(), 1u);
    EXPECT_EQ(camp().m_figures[0], model);
    ASSERT_NE(modelItem(CampCharStage::kModelB), nullptr);
    EXPECT_EQ(modelItem(CampCharStage::kModelB)->character, model);
    // On the page's first showing the leaving column shows nobody: its
    // root is hidden and its model item has no character.
    ASSERT_NE(stage().slot(9), nullptr);
    EXPECT_TRUE(isUIItemHidden(stage().slot(9)));
    EXPECT_FALSE(isUIItemHidden(stage().slot(10)));
    ASSERT_NE(modelItem(CampCharStage::kModelA), nullptr);
    EXPECT_EQ(modelItem(CampCharStage::kModelA)->character, nullptr);
    // Tovin wears no armour, shoes or accessories: their empty icons.
    EXPECT_EQ(rowText(15 + 2 * 1), "#460I");
    // Rows lie two entries apart from 15, so slot 1 is entry 17, slot 2 entry 19 and slot 4 entry
    // 23. Slot 1 shows its empty icon although the id written for it was 4321.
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
    // The first cancel leaves the page for the main page, the second closes the menu. The widgets
    // must settle between them, or the second would be ignored.
    hold(kPadCancel);
    EXPECT_EQ(camp().m_page, CampMenu::kMainPage);
    settle();
    hold(kPadCancel);
    ASSERT_FALSE(camp().isOpen());
    EXPECT_EQ(stage().m_campChars.count(), 0u);
    EXPECT_EQ(camp().m_figures.count(), 0u);
    EXPECT_EQ(field().findChara(0), fieldTovin) << "the field's own Tovin stays";
}

TEST_F(CampStageOnDemo, SwitchingQueuesTheNextCharacterAndMakesItsModelFromItsPackagesLater) {
    useParty({0, 1});
    openEquipPage();
    settle();
    hold(5);
    ASSERT_EQ(stage().selectedCharacter(), 1);
    EXPECT_EQ(camp().m_shownChar, 1);
    // A record in a short queue starts with a delay of 3, as the queue test below shows, and
    // hold() runs two frames, so the model cannot be there yet.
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
        // Party order 0, 1, 2, with 5 for the next and 4 for the one before: the choices run 1, 2,
        // 1, 2, 1, 2. The inner loop waits for the list's scroll alone and does not call settle(),
        // so the next press comes while the last record is still waiting.
        m_app->setActionHoldFrames(action, 1);
        tick();
        m_app->setActionHoldFrames(action, 0);
        for (int n = 0; n < 8 && characters()->scrollTime > 0.0f; ++n) {
            tick();
        }
    }
    ASSERT_EQ(stage().selectedCharacter(), 2);
    ASSERT_TRUE(tickUntil([&] { return stage().findCampModel(2) != nullptr; }, 120));
    // Time for a record left behind by the earlier switches to make a second model, before the
    // counts below rule that out.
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
    // The delay depends on how many records wait already: the sixth, queued behind five, still
    // gets 3, and the seventh, behind six, gets 13.
    EXPECT_EQ(stage().m_pendingModels[0].delay, 3);
    EXPECT_EQ(stage().m_pendingModels[5].delay, 3);
    EXPECT_EQ(stage().m_pendingModels[6].delay, 13);
    // Queued again: once.
    stage().m_pendingModels[2].age = 50;
    // Queueing a character that already waits starts its record again at age 0 in the same place,
    // so repeated switches do not fill the queue.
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
    // Five models join the leader's, six in all. Of the five off stage, 20 and 47 are kept and 21,
    // 22 and 23 go, so the count falls from 6 to 5, 4 and 3 in three frames.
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
    // This passes true where registerBare() passes false, which puts the model in the field's own
    // list too. The stage's close must then take it out of both owners' lists and delete it once.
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
    // 22 names 21 as linked, so its release also takes 21 off the draw list. The stage's own list
    // must still hold 21, which is released later by the close.
    stage().releaseCampChars(22);
    EXPECT_EQ(stage().findCampModel(22), nullptr);
    EXPECT_NE(stage().findCampModel(21), nullptr) << "still the stage's: it goes on its own";
    stage().closeStage();
    EXPECT_EQ(stage().m_campChars.count(), 0u);
    EXPECT_EQ(camp().m_figures.count(), 0u);
    EXPECT_EQ(stage().m_pendingModels.count(), 0u);
    // The model behind listed is gone after closeStage(), so its address is compared here and
    // never followed.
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
    // No frame has run since the two records were queued, so the loss of 7's is the release's
    // doing and not the queue dropping unselected records by itself.
    stage().releaseCampChars(7);
    EXPECT_FALSE(queued(7));
    EXPECT_TRUE(queued(8));
    EXPECT_EQ(stage().m_campChars.count(), models);
}

TEST_F(CampStageOnDemo, ADrawListOfSixtyFourRefusesTheNextModel) {
    useParty({0});
    openEquipPage();
    // Null entries pad the list to its capacity. No frame runs until they are cut off again at the
    // end of the test.
    while (camp().m_figures.count() < CampCharStage::kDrawCapacity) {
        ASSERT_EQ(camp().m_figures.pushBack(nullptr), Zizuz::ZE_RESULT_NO_ERROR);
    }
    const std::uint32_t models = stage().m_campChars.count();
    // A refused model must be in neither list: in the stage's alone it would be kept but not
    // drawn.
    EXPECT_EQ(stage().getCampModel(1, CampCharStage::kCreate), nullptr);
    EXPECT_EQ(stage().m_campChars.count(), models);
    EXPECT_EQ(camp().m_figures.count(), CampCharStage::kDrawCapacity);
    keepFirstValues(camp().m_figures, 1);
}

TEST_F(CampStageOnDemo, ACancelPressedWhileThePageSlidesInIsTakenWhenItStops) {
    useParty({0});
    camp().open(CampMenu::kEquipPage, 0);
    tick();
    ASSERT_TRUE(camp().isAnimating());
    // Held from a frame of its own on: the press stays new until taken.
    m_app->setActionHoldFrames(KX3App::getActionButton(1001), 1);
    int busyFrames = 0;
    // The button stays down for the whole loop. The busy flag is read before the frame, so
    // busyFrames counts the frames that began with the press waiting and the widgets still moving;
    // the page must change without a second press once they stop.
    for (int n = 0; n < 60 && camp().m_page == CampMenu::kEquipPage; ++n) {
        busyFrames += camp().m_uiBusy != 0 ? 1 : 0;
        tick();
    }
    m_app->setActionHoldFrames(KX3App::getActionButton(1001), 0);
    EXPECT_GT(busyFrames, 1) << "ignored while the widgets moved";
    EXPECT_EQ(camp().m_page, CampMenu::kMainPage) << "then taken";
}

TEST_F(CampStageOnDemo, TheCostumePageKeepsEachCharactersViewAcrossSwitches) {
    useParty({0, 1});
    camp().open(CampMenu::kCostumePage, 0);
    settle();
    ASSERT_EQ(camp().m_page, CampMenu::kCostumePage);
    EXPECT_FLOAT_EQ(stage().m_viewDistance, 1.65f);
    ASSERT_NE(stage().findCampModel(0), nullptr);
    // Tovin's view zoomed out with the held zoom button.
    const float tovin = zoomOut();
    ASSERT_GT(tovin, 1.7f);
    // The view in use is copied into the character's record before any switch, which is why the
    // record already agrees here.
    EXPECT_FLOAT_EQ(stage().m_charViews[0].distance, tovin);
    hold(5);
    ASSERT_EQ(stage().selectedCharacter(), 1);
    EXPECT_FLOAT_EQ(stage().m_viewDistance, 1.65f) << "Merel comes with her own";
    hold(4);
    ASSERT_EQ(stage().selectedCharacter(), 0);
    EXPECT_FLOAT_EQ(stage().m_viewDistance, tovin) << "and Tovin with his";
    // The costume rows: the costume slot's empty icon on the right column.
    EXPECT_EQ(rowText(29), "#463I");
    hold(kPadUp);
    EXPECT_EQ(stage().m_slotCursor, 4);
    settle();
    hold(KX3App::getActionButton(1001));
    EXPECT_EQ(camp().m_page, CampMenu::kMainPage);
}

TEST_F(CampStageOnDemo, TheCostumeViewsReachTheGameDataOnlyWhenThePageIsLeft) {
    useParty({0, 1});
    // The records lie one after another from kCostumeViewOffset, so character 1's starts
    // sizeof(CharView) bytes after character 0's. They are bytes of a save block, with no promise
    // of a CharView's alignment, hence the memcpy in the lambda.
    const std::uint8_t* data = m_app->getSaveAreas()->characterBlockRest + KX3App::SaveAreas::kCostumeViewOffset;
    auto storedDistance = [data](std::uint16_t id) {
        CampCharStage::CharView view;
        std::memcpy(&view, data + sizeof view * id, sizeof view);
        return view.distance;
    };
    const float before = storedDistance(0);
    camp().open(CampMenu::kCostumePage, 0);
    settle();
    const float tovin = zoomOut();
    ASSERT_GT(tovin, 1.7f);
    // To the next character and back: two switches that would have changed the stored distance if
    // switching wrote to the game data.
    hold(5);
    hold(4);
    EXPECT_FLOAT_EQ(storedDistance(0), before) << "a switch keeps the views in the stage";
    settle();
    hold(KX3App::getActionButton(1001));
    ASSERT_EQ(camp().m_page, CampMenu::kMainPage);
    EXPECT_FLOAT_EQ(storedDistance(0), tovin) << "leaving the page stores them";
    camp().closeMenu();
    settle();
    camp().open(CampMenu::kMainPage, 0);
    settle();
    EXPECT_FLOAT_EQ(stage().m_charViews[0].distance, tovin) << "the next open takes them from the game data";
    EXPECT_FLOAT_EQ(stage().storedView(1).distance, 1.65f) << "a record never stored gives the defaults";
}

TEST_F(CampStageOnDemo, ACostumeChosenFromTheListIsWornAndStaysWornAfterTheClose) {
    useParty({0});
    constexpr std::uint16_t kCoat = 4720;
    m_app->setPartyItemCount(kCoat, 1);
    ItemManager& items = *m_app->getItemManager();
    // On the costume page the cursor's row 0 is equipment slot 5 and row 1 is slot 6; the
    // equipment page's rows are slots 0 to 4 as they stand.
    ASSERT_EQ(items.getEquip(0, 5), CampCharStage::kEmptySlot);
    // Tovin stands on the field as the party's characters do.
    (void)field().syncPartyCharacters(false);
    ticks(2);
    ASSERT_NE(field().findChara(0), nullptr);
    camp().open(CampMenu::kCostumePage, 0);
    settle();
    hold(KX3App::getActionButton(1000));
    ASSERT_EQ(stage().m_stageState, 1) << "the item list came in";
    auto* list = dynamic_cast<UIItem_List*>(stage().slot(CampCharStage::kItemList));
    ASSERT_NE(list, nullptr);
    ASSERT_EQ(list->menu.getCount(), 2) << "the remove row and the coat";
    EXPECT_EQ(list->menu.getEntry(0)->value, -1);
    EXPECT_EQ(list->menu.getEntry(1)->value, kCoat);
    // This number combines held and worn: one held and none worn gives 2 here, while none held but
    // one worn by the character himself gives 1 in the vest test below.
    EXPECT_EQ(list->menu.getEntry(1)->extra, 2) << "one held, none worn";
    settle();
    hold(kPadDown);
    ASSERT_EQ(list->getSelectedEntry()->value, kCoat);
    settle();
    // The confirm moves the coat from the party's items to the slot, so the held count must go
    // from 1 to 0. The list closes by itself and the cursor is back on the slots.
    hold(KX3App::getActionButton(1000));
    EXPECT_EQ(items.getEquip(0, 5), kCoat);
    EXPECT_EQ(stage().m_stageState, 0) << "back on the slots";
    EXPECT_NE(rowText(29).find("Festival Coat"), std::string::npos) << rowText(29);
    settle();
    // Two cancels, out of the page and then out of the menu, because the costume must survive the
    // release of the stage's models that the close brings.
    hold(KX3App::getActionButton(1001));
    settle();
    hold(KX3App::getActionButton(1001));
    ASSERT_FALSE(camp().isOpen());
    EXPECT_EQ(items.getEquip(0, 5), kCoat) << "kept after the close";
    EXPECT_EQ(m_app->getPartyItemCount(kCoat), 0) << "worn, not held";
    EXPECT_NE(field().findChara(0), nullptr) << "Tovin still stands on the field";
}

TEST_F(CampStageOnDemo, TheWeaponListHasNoRemoveRowAndAnEmptySlotCanBeEmptiedAgain) {
    useParty({0});
    openEquipPage();
    // The cursor starts on row 0, the weapon. Its list may be empty, since it offers no way to
    // take the weapon off; the armour's list below has the remove row even with nothing to wear.
    hold(KX3App::getActionButton(1000));
    ASSERT_EQ(stage().m_stageState, 1);
    auto* list = dynamic_cast<UIItem_List*>(stage().slot(CampCharStage::kItemList));
    ASSERT_NE(list, nullptr);
    EXPECT_EQ(list->menu.getCount(), 0) << "no remove row on the weapon, and no weapon held";
    settle();
    hold(KX3App::getActionButton(1001));
    EXPECT_EQ(stage().m_stageState, 0);
    hold(kPadDown);
    settle();
    hold(KX3App::getActionButton(1000));
    ASSERT_EQ(stage().m_stageState, 1);
    ASSERT_EQ(list->menu.getCount(), 1);
    EXPECT_EQ(list->menu.getEntry(0)->value, -1);
    settle();
    // Confirming the remove row on an empty slot is accepted: the list closes and the slot still
    // reads kEmptySlot.
    hold(KX3App::getActionButton(1000));
    EXPECT_EQ(stage().m_stageState, 0);
    EXPECT_EQ(m_app->getItemManager()->getEquip(0, 1), CampCharStage::kEmptySlot);
}

TEST_F(CampStageOnDemo, ACostumeThatOnlyAnotherWearsIsTakenOverThroughItsHolder) {
    useParty({0, 1});
    constexpr std::uint16_t kCoat = 4720;
    ItemManager& items = *m_app->getItemManager();
    // Written straight into the item area, so the party holds no coat and the list must find it by
    // looking at what the members wear.
    items.area().equipment[1][5] = kCoat;
    ASSERT_EQ(m_app->getPartyItemCount(kCoat), 0);
    camp().open(CampMenu::kCostumePage, 0);
    settle();
    ASSERT_EQ(stage().selectedCharacter(), 0);
    hold(KX3App::getActionButton(1000));
    auto* list = dynamic_cast<UIItem_List*>(stage().slot(CampCharStage::kItemList));
    ASSERT_NE(list, nullptr);
    ASSERT_EQ(list->menu.getCount(), 2) << "the remove row and Merel's coat";
    settle();
    hold(kPadDown);
    settle();
    hold(KX3App::getActionButton(1000));
    // On the costume page the stage state is 0 on the slots, 1 in the item list, 2 in the holder
    // list and 3 at the question. The equipment page numbers them otherwise: there 3 is the holder
    // list and 2 the auto-equip choice.
    ASSERT_EQ(stage().m_stageState, 2) << "the holder list";
    auto* holders = dynamic_cast<UIItem_List*>(stage().slot(CampCharStage::kHolderList));
    ASSERT_NE(holders, nullptr);
    ASSERT_EQ(holders->menu.getCount(), 2) << "the cancel row and Merel";
    EXPECT_EQ(holders->menu.getEntry(1)->extra >> 4, 1);
    EXPECT_EQ(holders->menu.getEntry(1)->flags & ListMenuEntry::kDisabled, 0u);
    settle();
    hold(kPadDown);
    settle();
    hold(KX3App::getActionButton(1000));
    ASSERT_EQ(stage().m_stageState, 3) << "asked whether Merel gives it";
    ASSERT_TRUE(m_app->isChoiceOpen());
    ticks(30);
    hold(KX3App::getActionButton(1000));
    ASSERT_TRUE(tickUntil([&] { return stage().m_stageState == 0; }, 60));
    EXPECT_EQ(items.getEquip(0, 5), kCoat) << "Tovin wears it";
    EXPECT_EQ(items.getEquip(1, 5), CampCharStage::kEmptySlot) << "Merel no longer";
}

TEST_F(CampStageOnDemo, AHolderListCancelledComesBackToTheItemListWhereItWas) {
    useParty({0, 1});
    constexpr std::uint16_t kCoat = 4720;
    m_app->getItemManager()->area().equipment[1][5] = kCoat;
    camp().open(CampMenu::kCostumePage, 0);
    settle();
    hold(KX3App::getActionButton(1000));
    settle();
    hold(kPadDown);
    settle();
    hold(KX3App::getActionButton(1000));
    ASSERT_EQ(stage().m_stageState, 2);
    settle();
    // Cancel goes back one step, from 2 to 1, not to the slots. Nothing has changed hands, and the
    // list must still stand on the coat, or a player would have to search for it again.
    hold(KX3App::getActionButton(1001));
    EXPECT_EQ(stage().m_stageState, 1);
    auto* list = dynamic_cast<UIItem_List*>(stage().slot(CampCharStage::kItemList));
    ASSERT_NE(list, nullptr);
    ASSERT_NE(list->getSelectedEntry(), nullptr);
    EXPECT_EQ(list->getSelectedEntry()->value, kCoat) << "on the row it left from";
    EXPECT_EQ(m_app->getItemManager()->getEquip(1, 5), kCoat);
}

// The equipment page's answers to a chosen row, from the demo's swords,
// armour and boots worn by one member or the other.
TEST_F(CampStageOnDemo, TheItemListAnswersEachChoiceWithItsSoundTextAndList) {
    constexpr std::uint16_t kBronze = 4200;
    constexpr std::uint16_t kSteel = 4201;
    constexpr std::uint16_t kVest = 4202;
    constexpr std::uint16_t kBoots = 4203;
    struct Worn {
        std::uint16_t character;
        std::uint32_t slot;
        std::uint16_t item;
    };
    struct Case {
        const char* what;
        Worn worn;
        std::int32_t held;
        std::int32_t slot;
        std::uint16_t item;
        std::int32_t state;     // the stage state after the confirm
        std::int32_t text;      // the message shown, 0 for none
        std::uint16_t sound;    // a sound the confirm plays, 0 for none
    };
    // What decides is whether a copy is held and which slot is asked for. A held item is put on at
    // once and the state returns to 0. With none held, boots worn by another lead to the holder
    // list, state 3, while a weapon stays where it is and gets a text: 357 if another wears it,
    // 356 if he wears it himself.
    const Case cases[] = {
        {"boots only Merel wears, on the boots", {1, 2, kBoots}, 0, 2, kBoots, 3, 0, 35002},
        {"a sword only Merel wears, on the weapon", {1, 0, kSteel}, 0, 0, kSteel, 1, 357, 0},
        {"his own sword again, none held", {0, 0, kBronze}, 0, 0, kBronze, 1, 356, 0},
        {"a held sword on the weapon", {0, 0, kBronze}, 1, 0, kSteel, 0, 0, 35016},
        {"a held vest on the armour", {0, 0, kBronze}, 1, 1, kVest, 0, 0, 35017},
    };
    listenToSounds();
    ASSERT_FALSE(HasFatalFailure());
    // The demo has no rows of the two equip sounds: for this test the rows
    // of the menus' opening sounds answer to their ids.
    SoundRowAlias weapon(*m_app, 35000, 35016);
    // The aliases last until the test ends. A request for 35016 now finds the row of 35000 and
    // plays that row's file, which is why the checks below look for the file of 35000 for the
    // weapon and of 35001 for the rest.
    SoundRowAlias rest(*m_app, 35001, 35017);
    ASSERT_TRUE(weapon.ready() && rest.ready());
    useParty({0, 1});
    ItemManager& items = *m_app->getItemManager();
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        for (std::uint16_t id : {std::uint16_t{0}, std::uint16_t{1}}) {
            // Both members are stripped first: an item left on by the case before would add a row
            // or change who wears what.
            for (std::uint32_t s = 0; s < 5; ++s) {
                items.area().equipment[id][s] = CampCharStage::kEmptySlot;
            }
        }
        items.area().equipment[c.worn.character][c.worn.slot] = c.worn.item;
        for (std::uint16_t item : {kBronze, kSteel, kVest, kBoots}) {
            m_app->setPartyItemCount(item, item == c.item ? c.held : 0);
        }
        // The equipment was written behind the owned list's back.
        m_app->clearPendingList();
        openEquipPage();
        stage().m_slotCursor = c.slot;
        hold(KX3App::getActionButton(1000));
        ASSERT_EQ(stage().m_stageState, 1);
        auto* list = dynamic_cast<UIItem_List*>(stage().slot(CampCharStage::kItemList));
        ASSERT_NE(list, nullptr);
        // Walks down to the item's row, eight presses at most. The loop also ends on a null entry,
        // as an empty list gives, and the check after it reports that.
        for (int n = 0; n < 8 && list->getSelectedEntry() != nullptr && list->getSelectedEntry()->value != c.item;
             ++n) {
            settle();
            hold(kPadDown);
        }
        ASSERT_NE(list->getSelectedEntry(), nullptr);
        ASSERT_EQ(list->getSelectedEntry()->value, c.item) << "the row is listed";
        settle();
        (void)takeSounds();
        // The queue was emptied just before, so the sounds of opening and walking the list do not
        // count as the confirm's.
        hold(KX3App::getActionButton(1000));
        const std::vector<std::string> sounds = takeSounds();
        EXPECT_EQ(stage().m_stageState, c.state);
        if (c.text != 0) {
            ASSERT_TRUE(m_app->isSystemMessageOpen(false));
            EXPECT_STREQ(m_app->messageWindow.text, getSystemText(c.text));
            EXPECT_FALSE(holds(sounds, DemoTool::demoPuzzleSeFile(35004))) << "a text alone";
        } else {
            EXPECT_FALSE(m_app->isSystemMessageOpen(false));
        }
        if (c.sound == 35002) {
            EXPECT_TRUE(holds(sounds, DemoTool::demoPuzzleSeFile(c.sound)));
        } else if (c.sound != 0) {
            // Both directions are checked, the right file played and the other one not, since a
            // confirm that played both would pass the first check alone.
            const bool toWeapon = c.sound == 35016;
            EXPECT_TRUE(holds(sounds, DemoTool::demoMenuSeFile(toWeapon ? 35000 : 35001)));
            EXPECT_FALSE(holds(sounds, DemoTool::demoMenuSeFile(toWeapon ? 35001 : 35000)));
            EXPECT_EQ(items.getEquip(0, static_cast<std::uint32_t>(c.slot)), c.item);
            EXPECT_TRUE(m_app->checkMarkedItem(c.item)) << "no longer new";
        }
        if (c.state == 3) {
            // The holder list holds the cancel row and Merel, who may give it.
            auto* holders = dynamic_cast<UIItem_List*>(stage().slot(CampCharStage::kHolderList));
            ASSERT_NE(holders, nullptr);
            ASSERT_EQ(holders->menu.getCount(), 2);
            EXPECT_EQ(holders->menu.getEntry(1)->extra >> 4, 1);
        }
        // Back to the slots the player's way, then out.
        m_app->closeSystemMessage();
        // The holder list needs two cancels, 3 to 1 to 0, and the item list one. A case that
        // equipped is at 0 already and skips the loop.
        for (int n = 0; n < 3 && stage().m_stageState != 0; ++n) {
            settle();
            hold(KX3App::getActionButton(1001));
        }
        ASSERT_EQ(stage().m_stageState, 0);
        camp().closeMenu();
        settle();
    }
}

TEST_F(CampStageOnDemo, OnesOwnArmourInTheHolderListIsRefusedAsWornAlready) {
    constexpr std::uint16_t kVest = 4202;
    listenToSounds();
    ASSERT_FALSE(HasFatalFailure());
    useParty({0, 1});
    ItemManager& items = *m_app->getItemManager();
    items.area().equipment[0][1] = kVest;
    m_app->setPartyItemCount(kVest, 0);
    m_app->clearPendingList();
    openEquipPage();
    stage().m_slotCursor = 1;
    hold(KX3App::getActionButton(1000));
    auto* list = dynamic_cast<UIItem_List*>(stage().slot(CampCharStage::kItemList));
    ASSERT_NE(list, nullptr);
    ASSERT_EQ(list->menu.getCount(), 2) << "the remove row and the vest he wears";
    EXPECT_EQ(list->menu.getEntry(1)->extra, 1) << "none held, worn by him";
    settle();
    hold(kPadDown);
    settle();
    hold(KX3App::getActionButton(1000));
    ASSERT_EQ(stage().m_stageState, 3) << "every vest is worn: the holder list";
    auto* holders = dynamic_cast<UIItem_List*>(stage().slot(CampCharStage::kHolderList));
    ASSERT_NE(holders, nullptr);
    ASSERT_EQ(holders->menu.getCount(), 2);
    EXPECT_EQ(holders->menu.getEntry(1)->extra >> 4, 0) << "Tovin himself";
    // A disabled entry can still be stood on and confirmed; the flag goes with a refusal, not with
    // a cursor that passes the row by.
    EXPECT_NE(holders->menu.getEntry(1)->flags & ListMenuEntry::kDisabled, 0u);
    settle();
    hold(kPadDown);
    settle();
    (void)takeSounds();
    hold(KX3App::getActionButton(1000));
    // The refusal text is 356, the same as for his own sword, but here sound 35004 comes with it,
    // where the weapon's text came alone.
    EXPECT_TRUE(holds(takeSounds(), DemoTool::demoPuzzleSeFile(35004)));
    EXPECT_EQ(stage().m_stageState, 3) << "no question";
    EXPECT_FALSE(m_app->isChoiceOpen());
    ASSERT_TRUE(m_app->isSystemMessageOpen(false));
    EXPECT_STREQ(m_app->messageWindow.text, getSystemText(356));
    EXPECT_EQ(items.getEquip(0, 1), kVest);
}

TEST_F(CampStageOnDemo, TheSortButtonFlipsTheListsKindAndTheNextListKeepsIt) {
    useParty({0});
    // Bit 0 of this word picks the list's display mode, 1 when clear and 26 when set. It starts at
    // 0 so that the first list must open in mode 1.
    m_app->m_menuSortWord = 0;
    m_app->setPartyItemCount(4202, 1);
    openEquipPage();
    stage().m_slotCursor = 1;
    hold(KX3App::getActionButton(1000));
    ASSERT_EQ(stage().m_stageState, 1);
    auto* list = dynamic_cast<UIItem_List*>(stage().slot(CampCharStage::kItemList));
    ASSERT_NE(list, nullptr);
    EXPECT_EQ(list->menu.displayMode, 1);
    const std::int32_t rows = list->menu.getCount();
    settle();
    hold(11);
    EXPECT_EQ(m_app->m_menuSortWord & 0x1u, 0x1u);
    EXPECT_EQ(list->menu.displayMode, 26);
    EXPECT_EQ(list->menu.getCount(), rows);
    EXPECT_EQ(stage().m_stageState, 1) << "still in the list";
    settle();
    hold(KX3App::getActionButton(1001));
    ASSERT_EQ(stage().m_stageState, 0);
    settle();
    hold(KX3App::getActionButton(1000));
    EXPECT_EQ(list->menu.displayMode, 26) << "the bit is the game's, not the list's";
    settle();
    hold(11);
    EXPECT_EQ(m_app->m_menuSortWord & 0x1u, 0u);
    EXPECT_EQ(list->menu.displayMode, 1);
}

// The costume page's attachments: one that clashes with the one in slot 7
// is listed but refused; the remove row on an empty costume leaves the
// model as it is.
TEST_F(CampStageOnDemo, AClashingAttachmentIsRefusedAndAnEmptyCostumeIsNotRebuilt) {
    constexpr std::uint16_t kCap = 4721;
    constexpr std::uint16_t kCrown = 4722;
    listenToSounds();
    ASSERT_FALSE(HasFatalFailure());
    useParty({0});
    ItemManager& items = *m_app->getItemManager();
    items.area().equipment[0][7] = kCrown;
    m_app->setPartyItemCount(kCap, 1);
    m_app->clearPendingList();
    camp().open(CampMenu::kCostumePage, 0);
    settle();
    stage().m_slotCursor = 1;
    hold(KX3App::getActionButton(1000));
    ASSERT_EQ(stage().m_stageState, 1);
    auto* list = dynamic_cast<UIItem_List*>(stage().slot(CampCharStage::kItemList));
    ASSERT_NE(list, nullptr);
    const ListMenuEntry* cap = nullptr;
    for (std::int32_t n = 0; n < list->menu.getCount(); ++n) {
        if (list->menu.getEntry(n)->value == kCap) {
            cap = list->menu.getEntry(n);
        }
    }
    ASSERT_NE(cap, nullptr) << "listed";
    EXPECT_NE(cap->flags & ListMenuEntry::kDisabled, 0u) << "shown disabled";
    // The cap's row is disabled but the cursor can rest on it, so walking down reaches it and the
    // confirm gets an answer.
    for (int n = 0; n < 8 && list->getSelectedEntry()->value != kCap; ++n) {
        settle();
        hold(kPadDown);
    }
    settle();
    (void)takeSounds();
    hold(KX3App::getActionButton(1000));
    EXPECT_TRUE(holds(takeSounds(), DemoTool::demoPuzzleSeFile(35004)));
    ASSERT_TRUE(m_app->isSystemMessageOpen(false));
    EXPECT_STREQ(m_app->messageWindow.text, getSystemText(378));
    EXPECT_EQ(items.getEquip(0, 6), CampCharStage::kEmptySlot);
    m_app->closeSystemMessage();
    settle();
    hold(KX3App::getActionButton(1001));
    ASSERT_EQ(stage().m_stageState, 0);
    // The remove row on the empty costume slot.
    ASSERT_EQ(items.getEquip(0, 5), CampCharStage::kEmptySlot);
    settle();
    hold(kPadLeft);
    ASSERT_EQ(stage().m_slotCursor, 0);
    settle();
    hold(KX3App::getActionButton(1000));
    ASSERT_EQ(stage().m_stageState, 1);
    ASSERT_EQ(list->getSelectedEntry()->value, -1);
    settle();
    UIItem_3DChar* shown = modelItem(CampCharStage::kModelB);
    ASSERT_NE(shown, nullptr);
    ASSERT_NE(shown->character, nullptr);
    // The target of the colour is read, not its present value, so a fade that had just been
    // started would show at once. isAnimating() below catches one that ends on the same alpha.
    const float alpha = shown->getColorValue().target.getW();
    hold(KX3App::getActionButton(1000));
    EXPECT_EQ(stage().m_stageState, 0);
    EXPECT_FLOAT_EQ(shown->getColorValue().target.getW(), alpha) << "no fade of a rebuilt model";
    EXPECT_FALSE(UIItem::isAnimating(shown));
}

// Three of the demo's attachments standing in for armour while a test runs:
// their priorities and upgrade chain set by the test.
class CampAutoEquipOnDemo : public CampStageOnDemo {
protected:
    static constexpr std::uint16_t kItems[3] = {4721, 4722, 4723};
    // The three rows are edited in the loaded table itself, so each is copied first. Category 190
    // makes them pass for armour, and quartzKind, here the next item of an upgrade chain, is set
    // to kEmptySlot so that no chain starts from them.
    void SetUp() override {
        CampStageOnDemo::SetUp();
        for (std::uint32_t n = 0; n < 3; ++n) {
            ItemData* row = m_app->getTables().item->findIndexed(kItems[n]);
            ASSERT_NE(row, nullptr);
            m_saved[n] = *row;
            row->action.category = 190;
            row->quartzKind = CampCharStage::kEmptySlot;
        }
    }
    void TearDown() override {
        // The rows go back before the base fixture ends the application that owns the table.
        for (std::uint32_t n = 0; n < 3; ++n) {
            if (ItemData* row = m_app->getTables().item->findIndexed(kItems[n])) {
                *row = m_saved[n];
            }
        }
        CampStageOnDemo::TearDown();
    }
    ItemData& row(std::uint32_t n) { return *m_app->getTables().item->findIndexed(kItems[n]); }
    ItemData m_saved[3];
};

TEST_F(CampAutoEquipOnDemo, AnEmptySlotTakesTheHeldItemOfTheHighestPriorityTheEarlierOnATie) {
    useParty({0});
    camp().open(CampMenu::kEquipPage, 0);
    settle();
    struct Case {
        std::int32_t kind;
        std::uint16_t priorities[3][4];
        std::uint16_t expected;
    };
    // Kinds 2 to 5 compare one priority each, the column kind - 2. For kind 2 that is 5, 9, 9: the
    // tie goes to the earlier, 4722. For kind 3 it is 1, 2, 7, and 4723 wins although 4721 has a 9
    // in the column kind 2 reads. Three equal 3s give the first, 4721; 1, 8, 2 gives 4722.
    const Case cases[] = {
        {2, {{5, 0, 0, 0}, {9, 0, 0, 0}, {9, 0, 0, 0}}, 4722},
        {3, {{9, 1, 0, 0}, {0, 2, 0, 0}, {0, 7, 0, 0}}, 4723},
        {4, {{0, 0, 3, 0}, {0, 0, 3, 0}, {0, 0, 3, 0}}, 4721},
        {5, {{0, 0, 0, 1}, {0, 0, 0, 8}, {0, 0, 0, 2}}, 4722},
    };
    ItemManager& items = *m_app->getItemManager();
    for (const Case& c : cases) {
        for (std::uint32_t n = 0; n < 3; ++n) {
            for (std::uint32_t p = 0; p < 4; ++p) {
                row(n).quartzValues[p] = c.priorities[n][p];
            }
            m_app->setPartyItemCount(kItems[n], 1);
        }
        items.area().equipment[0][1] = CampCharStage::kEmptySlot;
        stage().autoEquip(0, c.kind);
        EXPECT_EQ(items.getEquip(0, 1), c.expected) << "kind " << c.kind;
        (void)items.unequipItem(0, 1, true);
    }
    // The accessories' choice leaves the armour on.
    stage().autoEquip(0, 2);
    const std::uint16_t armour = items.getEquip(0, 1);
    stage().removeAccessories(0);
    EXPECT_EQ(items.getEquip(0, 1), armour);
}

TEST_F(CampAutoEquipOnDemo, AnUpgradeChainThatComesBackOnItselfEnds) {
    useParty({0});
    camp().open(CampMenu::kEquipPage, 0);
    settle();
    ItemManager& items = *m_app->getItemManager();
    // 4721 -> 4722 -> 4723 -> 4722 -> ...: walked until 9999 it would never
    // end.
    row(0).quartzKind = kItems[1];
    row(1).quartzKind = kItems[2];
    row(2).quartzKind = kItems[1];
    items.area().equipment[0][1] = kItems[0];
    // Kind 1 follows the chain from the worn item. Entering at 4721 it reaches the loop of 4722
    // and 4723, so a stop that looks just for the starting item would not end the walk; the case
    // further down, 4721 to itself, is the one such a stop does cover.
    stage().autoEquip(0, 1);
    const std::uint16_t worn = items.getEquip(0, 1);
    EXPECT_TRUE(worn == kItems[0] || worn == kItems[1] || worn == kItems[2]) << worn;
    // A chain back to the worn item itself.
    row(0).quartzKind = kItems[0];
    items.area().equipment[0][1] = kItems[0];
    stage().autoEquip(0, 1);
    EXPECT_EQ(items.getEquip(0, 1), kItems[0]);
}

TEST_F(CampAutoEquipOnDemo, WithEveryEquipmentSlotLockedTheChoiceIsRefused) {
    useParty({0});
    openEquipPage();
    // Five flags for the five equipment slots; the check of slot 4 shows that the last slot is
    // among those they lock.
    m_app->set_menu_chr_flag(0, 0x800 | 0x1000 | 0x2000 | 0x4000 | 0x8000, -1);
    ASSERT_TRUE(m_app->getItemManager()->isEquipSlotLocked(0, 4));
    EXPECT_FALSE(stage().openAutoEquipChoice(0));
    EXPECT_FALSE(m_app->isChoiceOpen());
    EXPECT_TRUE(m_app->isSystemMessageOpen(false) || m_app->isSystemMessageOpen(true));
    m_app->closeSystemMessage();
    m_app->reset_menu_chr_flag(0, 0x800 | 0x1000 | 0x2000 | 0x4000 | 0x8000, -1);
    ASSERT_FALSE(m_app->getItemManager()->isEquipSlotLocked(0, 4));
    ticks(5);
    // The same button that sorts an open item list opens this choice while the cursor is on the
    // slots. State 2 is the equipment page's choice; no holder list is involved.
    hold(11);
    EXPECT_EQ(stage().m_stageState, 2) << "the choice is open";
    EXPECT_TRUE(m_app->isChoiceOpen());
}

TEST_F(CampStageOnDemo, TheLinkPageFollowsTheSelectorInTwoColumns) {
    useParty({0, 1});
    camp().open(CampMenu::kMainPage, 0);
    settle();
    camp().setPage(CampMenu::kLinkPage);
    settle();
    auto* leaving = dynamic_cast<UIItem_LinkAbility*>(camp().m_uiPanels[120]);
    auto* current = dynamic_cast<UIItem_LinkAbility*>(camp().m_uiPanels[121]);
    auto* status = dynamic_cast<UIItem_LinkStatus*>(camp().m_uiPanels[119]);
    ASSERT_NE(leaving, nullptr);
    ASSERT_NE(current, nullptr);
    ASSERT_NE(status, nullptr);
    ASSERT_EQ(camp().m_shownChar, 0);
    EXPECT_EQ(current->m_charid, 0);
    EXPECT_EQ(status->centreId, 0);
    // A status panel of one page does not turn.
    const std::int16_t page = status->page;
    if (status->pageCount <= 1) {
        hold(3);
        EXPECT_EQ(status->page, page);
    }
    hold(5);
    EXPECT_EQ(camp().m_shownChar, 1);
    EXPECT_EQ(current->m_charid, 1) << "the new character in the current column";
    EXPECT_EQ(leaving->m_charid, 0) << "the one before in the column that leaves";
    EXPECT_EQ(current->selectedRow, 0);
    EXPECT_EQ(status->centreId, 1);
    // The widgets keep their parts and the ids move between them: after the first step current and
    // leaving show 1 and 0, after the step back 0 and 1.
    hold(4);
    EXPECT_EQ(camp().m_shownChar, 0);
    EXPECT_EQ(current->m_charid, 0);
    EXPECT_EQ(leaving->m_charid, 1);
    settle();
    hold(KX3App::getActionButton(1001));
    EXPECT_EQ(camp().m_page, CampMenu::kMainPage);
}

// The crafts page on the party's two demo arts, the second standing in for
// a special craft of Tovin's while the test runs.
class CampCraftsOnDemo : public CampStageOnDemo {
protected:
    static constexpr std::uint16_t kCraft = 410;
    static constexpr std::uint16_t kSpecial = 420;
    void SetUp() override {
        CampStageOnDemo::SetUp();
        // find() gives a const row; the cast is there because the test edits the loaded table in
        // place. Category 31 with owner 0 is what sorts this art among Tovin's special crafts, and
        // the saved copy undoes it in TearDown().
        auto* row = const_cast<MagicRow*>(m_app->getTables().magic->find(kSpecial));
        ASSERT_NE(row, nullptr);
        m_saved = *row;
        row->action.category = 31;
        row->action.ownerId = 0;
        MagicIdList& crafts = m_app->getItemManager()->area().crafts[0];
        (void)crafts.reset();
        ASSERT_EQ(crafts.pushBack(kCraft), Zizuz::ZE_RESULT_NO_ERROR);
        ASSERT_EQ(crafts.pushBack(kSpecial), Zizuz::ZE_RESULT_NO_ERROR);
    }
    void TearDown() override {
        if (auto* row = const_cast<MagicRow*>(m_app->getTables().magic->find(kSpecial))) {
            *row = m_saved;
        }
        CampStageOnDemo::TearDown();
    }
    // The three lists are panels 98, 100 and 102: special crafts, crafts and brave orders.
    UIItem_List* list(std::uint32_t n) { return dynamic_cast<UIItem_List*>(camp().m_uiPanels[98 + 2 * n]); }
    MagicRow m_saved;
};

TEST_F(CampCraftsOnDemo, TheThreeListsWalkAsOneAndOnlyASpecialCraftIsChosen) {
    useParty({0});
    camp().open(CampMenu::kMainPage, 0);
    settle();
    camp().setPage(CampMenu::kCraftsPage);
    settle();
    ASSERT_EQ(camp().m_shownChar, 0);
    ASSERT_NE(list(0), nullptr);
    ASSERT_EQ(list(0)->menu.getCount(), 1);
    EXPECT_EQ(list(0)->menu.getEntry(0)->value, kSpecial);
    ASSERT_EQ(list(1)->menu.getCount(), 1);
    EXPECT_EQ(list(1)->menu.getEntry(0)->value, kCraft);
    EXPECT_EQ(list(2)->menu.getCount(), 0) << "no brave orders";
    // Down from the last row goes on to the next list; without brave orders
    // the two lists take turns.
    hold(kPadDown);
    // The cursor is the list's number. Down gives 1, then 0, as the empty list 2 is passed over;
    // up from 0 gives 1 for the same reason.
    EXPECT_EQ(camp().m_mainCursor, 1);
    hold(kPadDown);
    EXPECT_EQ(camp().m_mainCursor, 0);
    hold(kPadUp);
    EXPECT_EQ(camp().m_mainCursor, 1);
    settle();
    hold(KX3App::getActionButton(1000));
    EXPECT_EQ(camp().m_pageState, 0) << "a craft is not chosen";
    EXPECT_FALSE(m_app->isChoiceOpen());
    hold(kPadUp);
    ASSERT_EQ(camp().m_mainCursor, 0);
    settle();
    hold(KX3App::getActionButton(1000));
    ASSERT_EQ(camp().m_pageState, 1) << "the question about the special craft";
    ASSERT_TRUE(m_app->isChoiceOpen());
    ticks(30);
    hold(KX3App::getActionButton(1000));
    ASSERT_TRUE(tickUntil([&] { return camp().m_pageState == 0; }, 60));
    EXPECT_EQ(m_app->getItemManager()->getSCraft(0), kSpecial) << "yes stores it";
    ticks(30);
    // Chosen again: refused.
    hold(KX3App::getActionButton(1000));
    // 420 is the stored one already: a message comes instead of the question, and the state stays
    // 0.
    EXPECT_EQ(camp().m_pageState, 0);
    EXPECT_TRUE(m_app->isSystemMessageOpen(false) || m_app->isSystemMessageOpen(true));
    m_app->closeSystemMessage();
    ticks(10);
    settle();
    hold(KX3App::getActionButton(1001));
    EXPECT_EQ(camp().m_page, CampMenu::kMainPage);
}

// A brave order of Tovin's (one of the demo's page crafts taken as one).
class CampBraveOrderOnDemo : public CampCraftsOnDemo {
protected:
    static constexpr std::uint16_t kOrder = 460;
    void SetUp() override {
        CampCraftsOnDemo::SetUp();
        auto* row = const_cast<MagicRow*>(m_app->getTables().magic->find(kOrder));
        ASSERT_NE(row, nullptr);
        m_savedOrder = *row;
        // Two things make 460 Tovin's order: magicKind 6 on its row and an entry in the saved
        // orders that names him. That list is emptied again in TearDown(), ahead of the base's own
        // restoring.
        row->magicKind = 6;
        BraveOrder order;
        order.magicId = kOrder;
        order.chrId = 0;
        ASSERT_EQ(m_app->getItemManager()->area().braveOrders.pushBack(order), Zizuz::ZE_RESULT_NO_ERROR);
    }
    void TearDown() override {
        if (auto* row = const_cast<MagicRow*>(m_app->getTables().magic->find(kOrder))) {
            *row = m_savedOrder;
        }
        (void)m_app->getItemManager()->area().braveOrders.reset();
        CampCraftsOnDemo::TearDown();
    }
    MagicRow m_savedOrder;
};

TEST_F(CampBraveOrderOnDemo, WithABraveOrderTheThreeListsTakeTurnsAndItsConfirmDoesNothing) {
    useParty({0});
    camp().open(CampMenu::kMainPage, 0);
    settle();
    camp().setPage(CampMenu::kCraftsPage);
    settle();
    ASSERT_NE(list(2), nullptr);
    ASSERT_EQ(list(2)->menu.getCount(), 1);
    EXPECT_EQ(list(2)->menu.getEntry(0)->value, kOrder);
    // Down walks special crafts, crafts, brave orders and round again; up
    // from the special crafts comes to the brave orders.
    for (const std::int32_t expected : {1, 2, 0}) {
        // Trace: 0 to 1, 1 to 2, 2 back to 0. With a row in list 2 it is no longer passed over as
        // in the test above.
        hold(kPadDown);
        EXPECT_EQ(camp().m_mainCursor, expected);
    }
    hold(kPadUp);
    ASSERT_EQ(camp().m_mainCursor, 2);
    EXPECT_EQ(list(2)->getSelectedEntry()->value, kOrder);
    // Read before the confirm, because this fixture does not choose a special craft: what matters
    // is that the stored id is the same afterwards.
    const std::uint16_t designated = m_app->getItemManager()->getSCraft(0);
    settle();
    hold(KX3App::getActionButton(1000));
    EXPECT_EQ(camp().m_pageState, 0) << "a brave order is not chosen";
    EXPECT_FALSE(m_app->isChoiceOpen());
    EXPECT_FALSE(m_app->isSystemMessageOpen(false));
    EXPECT_EQ(m_app->getItemManager()->getSCraft(0), designated);
}

// The Lumicore page's columns on the party's two demo arts, the second one
// marked to come first while the test runs.
TEST_F(CampStageOnDemo, TheLumicoreColumnsListTheMarkedArtsFirstAndKeepTheChosenRow) {
    constexpr std::uint16_t kPlain = 410;
    constexpr std::uint16_t kMarked = 420;
    auto* row = const_cast<MagicRow*>(m_app->getTables().magic->find(kMarked));
    ASSERT_NE(row, nullptr);
    const MagicRow saved = *row;
    // Bit 0x20 is what brings an art to the top. The arts are stored with 410 first, so a list
    // that kept the stored order would fail below.
    row->magicFlagA = static_cast<std::uint8_t>(row->magicFlagA | 0x20);
    for (const std::uint16_t id : {0, 1}) {
        MagicIdList& arts = m_app->getItemManager()->area().arts[id];
        (void)arts.reset();
        ASSERT_EQ(arts.pushBack(kPlain), Zizuz::ZE_RESULT_NO_ERROR);
        ASSERT_EQ(arts.pushBack(kMarked), Zizuz::ZE_RESULT_NO_ERROR);
    }
    useParty({0, 1});
    camp().open(CampMenu::kMainPage, 0);
    settle();
    camp().setPage(CampMenu::kLumicorePage);
    settle();
    ASSERT_EQ(camp().m_shownChar, 0);
    auto* list = dynamic_cast<UIItem_List*>(camp().m_uiPanels[80]);
    ASSERT_NE(list, nullptr);
    ASSERT_EQ(list->menu.getCount(), 2);
    EXPECT_EQ(list->menu.getEntry(0)->value, kMarked) << "the marked art first";
    EXPECT_EQ(list->menu.getEntry(1)->value, kPlain);
    EXPECT_EQ(list->menu.character, 0);
    auto* quartz = dynamic_cast<UIItem_QuartzList*>(camp().m_uiPanels[82]);
    auto* board = dynamic_cast<UIItem_Lumicore*>(camp().m_uiPanels[78]);
    ASSERT_NE(quartz, nullptr);
    ASSERT_NE(board, nullptr);
    EXPECT_EQ(quartz->charId, 0);
    EXPECT_EQ(board->charId, 0);
    // The next character keeps the row chosen on the right; the left column
    // takes the one before.
    quartz->cursor = 3;
    // The right column passes to character 1 and the left takes over 0. The chosen row 3 must
    // survive, and the board's cursor must follow it, or the two would point at different slots.
    stage().showCharacter(1, CampCharStage::kLumicoreView, false);
    EXPECT_EQ(quartz->charId, 1);
    EXPECT_EQ(quartz->cursor, 3);
    EXPECT_EQ(board->cursorSlot, 3);
    EXPECT_EQ(dynamic_cast<UIItem_QuartzList*>(camp().m_uiPanels[81])->charId, 0);
    EXPECT_EQ(dynamic_cast<UIItem_List*>(camp().m_uiPanels[79])->menu.character, 0);
    *row = saved;
}

}  // namespace
