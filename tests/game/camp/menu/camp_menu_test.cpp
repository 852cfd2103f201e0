// The camp menu on the demo field, stepped by the field's own frames under
// a fixed time step: its widget tree and stage table, the field it takes
// over and gives back, the main page's entries and member row with the
// member swap and the leader change, the frame's guards, the highlight
// pulse and the page changes.
#include <gtest/gtest.h>

#include <cmath>
#include <cstring>
#include <functional>
#include <string>
#include <vector>

#include "framework/sound/sound_base.h"
#include "engine/d3d11/texture_d3d11.h"
#include "game/app/kx3_app.h"
#include "game/draw/custom_sprite.h"
#include "game/app/save/save_image_layout.h"
#include "game/app/kx3_app_save_areas.h"
#include "game/app/services/rider_seats.h"
#include "game/battle/link/link_data_mgr.h"
#include "game/camp/field_menus.h"
#include "game/camp/menu/camp_menu_services.h"
#include "game/camp/screens/infinity_home.h"
#include "game/camera_effects/kx3_camera_mngr.h"
#include "game/draw/texture_mgr.h"
#include "engine/rendering/scene_settings.h"
#include "game/camp/screens/camp_pages.h"
#include "game/field/char_work.h"
#include "game/field/field_map.h"
#include "game/ui/ui_item.h"
#include "game/ui/ui_lumicore.h"
#include "game/ui/ui_master_quartz_info.h"
#include "game/ui/ui_quartz_list.h"
#include "game/ui/ui_tactics.h"
#include "game/ui/ui_tgt_list.h"
#include "game/ui/ui_char_image.h"
#include "game/ui/ui_frame.h"
#include "game/ui/ui_sprite.h"
#include "game/camp/menu/camp_exp_drop_item_mgr.h"
#include "game/tables/text_tables.h"
#include "game/ui/ui_option_mgr.h"
#include "tests/game/camp/camp_field_fixture.h"
#include "tests/support/sound_command_reader.h"
#include "tools/demo/demo_maps.h"
#include "tools/demo/demo_portraits.h"
#include "tools/demo/demo_puzzle.h"
#include "tools/demo/demo_sound.h"

namespace {

// The order given is the order of the list, and the tests rely on it: place 0 of a party is its
// first member.
CharacterList listOf(std::initializer_list<std::uint16_t> ids) {
    CharacterList list;
    for (const std::uint16_t id : ids) {
        (void)list.add(id);
    }
    return list;
}

// Tests drive the menu either by pad presses or by writing its members directly, and settle in
// between so that a press does not arrive during an animation. The helpers prepare the party and
// the equipment snapshot that the menu reads.
class CampMenuOnDemo : public CampTest::CampFieldOnDemo {
protected:
    // Opened on the main page and settled (nothing moves any more).
    void open(std::uint32_t flags = 0) {
        camp().open(CampMenu::kMainPage, static_cast<std::int32_t>(flags));
        settle();
    }
    // Runs until nothing is animating, then one frame more, so the menu has handled at least one
    // frame at rest. The limit of 60 keeps a widget that does not come to rest from hanging the
    // test.
    void settle() {
        for (int n = 0; n < 60 && camp().isAnimating(); ++n) {
            step(kFrame);
        }
        step(kFrame);
    }
    void pressSettled(std::uint32_t pad) {
        press(pad);
        settle();
    }
    // The stage's equipment snapshot with one slot of a character changed
    // from what the save holds now.
    void changeEquipmentSince(std::uint16_t id, std::uint32_t slot) {
        // The table is laid out as [character][slot], so the id must be below kCharacterCount and
        // the slot below 10. Adding 1 to a single entry makes the snapshot differ from the save in
        // that slot alone. The save is only read, so the next comparison finds exactly one change.
        std::uint16_t table[KX3App::kCharacterCount][10];
        std::memcpy(table, m_app->getSaveImage() + SaveImage::kEquipmentSlots.offset, sizeof table);
        table[id][slot] = static_cast<std::uint16_t>(table[id][slot] + 1);
        camp().m_stage.takeEquipmentSnapshot(&table[0][0]);
    }
    // A party of the ids, the first leading.
    void useParty(std::initializer_list<std::uint16_t> ids, std::initializer_list<std::uint16_t> support = {}) {
        m_app->setPartyList(listOf(ids));
        m_app->setFixedMemberList(listOf(support));
        // The first id is read without a check, so the list of ids must not be empty.
        field().setPlayerChr(*ids.begin());
        // Everyone stands: a swap keeps a living front member.
        for (const std::uint16_t id : ids) {
            if (KX3App::CharacterStatus* status = m_app->getCharacterStatus(id)) {
                status->hp = status->maxHp = 100;
            }
        }
    }
};

TEST_F(CampMenuOnDemo, TheWidgetTreeHandsTheStageItsTableOnce) {
    CampMenu& menu = camp();
    EXPECT_FALSE(menu.isOpen());
    EXPECT_EQ(menu.m_page, CampMenu::kClosed);
    ASSERT_NE(menu.m_uiRoot, nullptr);
    EXPECT_EQ(menu.m_uiCharImages.count(), CampMenu::kRowPanels);
    EXPECT_EQ(menu.m_uiMainIcons.count(), 8u);
    // slotHandle gives the address of the menu's own pointer, while slot gives the widget it
    // points to. The stage therefore sees a panel that the menu sets or clears later without being
    // told again.
    EXPECT_EQ(menu.m_stage.slotHandle(0), &menu.m_uiPanels[88]) << "entries 0 and 1: the one character list";
    EXPECT_EQ(menu.m_stage.slotHandle(1), menu.m_stage.slotHandle(0));
    EXPECT_EQ(menu.m_stage.slotHandle(CampCharStage::kNoSlot), nullptr);
    EXPECT_EQ(menu.m_stage.slotHandle(CampCharStage::kCursor), &menu.m_uiCursor);
    EXPECT_EQ(menu.m_stage.slot(CampCharStage::kDim), menu.m_uiPanels[132]);
    // Every page's panel is there from the start, the option screen too,
    // with its two tabs, and drawn from the widget list.
    for (std::uint32_t n = 0; n < CampMenu::kPanelCount; ++n) {
        EXPECT_NE(menu.m_uiPanels[n], nullptr) << "panel " << n;
    }
    auto* options = dynamic_cast<UIItem_OptionMgr*>(menu.m_uiPanels[129]);
    ASSERT_NE(options, nullptr);
    EXPECT_EQ(menu.m_optionPanel, options);
    EXPECT_EQ(options->getParent(), menu.m_uiPanels[128]);
    EXPECT_EQ(options->tabs.getTabCount(), 2u);
    bool listed = false;
    for (UIItem* item = menu.getUIItems(); item != nullptr; item = item->m_next) {
        listed = listed || item == options;
    }
    EXPECT_TRUE(listed) << "the options page shows its screen";
    EXPECT_NE(dynamic_cast<UIItem_Lumicore*>(menu.m_uiPanels[78]), nullptr);
    EXPECT_NE(dynamic_cast<UIItem_QuartzList*>(menu.m_uiPanels[81]), nullptr);
    EXPECT_NE(dynamic_cast<UIItem_MasterQuartzInfo*>(menu.m_uiPanels[86]), nullptr);
    EXPECT_NE(dynamic_cast<UIItem_TgtList*>(menu.m_uiPanels[114]), nullptr);
    EXPECT_NE(dynamic_cast<UIItem_Tactics*>(menu.m_uiPanels[123]), nullptr);
    EXPECT_NE(dynamic_cast<UIItem_TacticsAbility*>(menu.m_uiPanels[125]), nullptr);
    // Each column's row texts and marks sit on that column's row plates, in
    // the order the stage writes them (row s of column c: entry 2 s + c).
    for (std::uint32_t c = 0; c < 2; ++c) {
        for (std::uint32_t s = 0; s < 5; ++s) {
            // Row 3 of column 1 gives 2 * 3 + 1 = 7: equipment text entry 21 on plate panel 9 with
            // mark panel 19, and costume text entry 35 on plate panel 45. The plates in turn sit
            // on column panels 0 and 1 for equipment, and 36 and 37 for costumes.
            const std::uint32_t row = 2 * s + c;
            UIItem* text = menu.m_stage.slot(14 + row);
            ASSERT_NE(text, nullptr) << row;
            EXPECT_EQ(text->getParent(), menu.m_uiPanels[2 + row]) << "equipment text of column " << c << ", row " << s;
            EXPECT_EQ(menu.m_uiPanels[12 + row]->getParent(), menu.m_uiPanels[2 + row]) << "its mark";
            EXPECT_EQ(menu.m_uiPanels[2 + row]->getParent(), menu.m_uiPanels[c]);
            UIItem* costume = menu.m_stage.slot(28 + row);
            ASSERT_NE(costume, nullptr) << row;
            EXPECT_EQ(costume->getParent(), menu.m_uiPanels[38 + row]) << "costume text of column " << c << ", row " << s;
            EXPECT_EQ(menu.m_uiPanels[38 + row]->getParent(), menu.m_uiPanels[36 + c]);
        }
    }
    // The lists in their fixed order: the three roots first, the dim last.
    UIItem* first = menu.getUIItems();
    ASSERT_NE(first, nullptr);
    EXPECT_EQ(first, menu.m_uiRoot);
    EXPECT_EQ(first->m_next, menu.m_uiCharRoot);
    UIItem* last = first;
    while (last->m_next != nullptr) {
        last = last->m_next;
    }
    EXPECT_EQ(last, menu.m_uiPanels[132]);
    EXPECT_EQ(menu.getBackItems(), static_cast<UIItem*>(menu.m_uiBack));
    // A closed menu's frame changes nothing.
    const float pulse = menu.m_pulseTime;
    // The pulse time moves on with the frames of an open menu, so an unchanged value after three
    // frames shows that the closed menu's frame did no work.
    frames(3);
    EXPECT_EQ(menu.m_pulseTime, pulse);
}

TEST_F(CampMenuOnDemo, ABattleFaceIsLoadedOnceAndAFullTableGivesNone) {
    open();
    CampMenu& menu = camp();
    // A record counts only when it has both the id and a texture, so an emptied record is not
    // taken for a loaded face.
    auto holding = [&menu](std::int16_t id) {
        std::uint32_t count = 0;
        for (const CampMenu::BattleFace& face : menu.m_battleFaces) {
            count += face.character == id && face.texture != nullptr ? 1 : 0;
        }
        return count;
    };
    Zizuz::PRendering::PTexture2D* tovin = menu.loadBattleFace(0);
    ASSERT_NE(tovin, nullptr) << "Tovin's battle face";
    EXPECT_EQ(menu.loadBattleFace(0), tovin) << "the same face again";
    EXPECT_EQ(holding(0), 1u) << "loaded once";
    EXPECT_EQ(menu.loadBattleFace(-1), nullptr);
    EXPECT_EQ(menu.loadBattleFace(63), nullptr) << "no name row";
    // The other 54 records taken by stand-ins: Merel, the 56th, gets none.
    std::int32_t package = 0;
    // A free record is recognised by its package being 0, so the fillers need a real package
    // number. They borrow the one of character 0's record.
    for (const CampMenu::BattleFace& face : menu.m_battleFaces) {
        package = face.character == 0 ? face.package : package;
    }
    std::int16_t standIn = 100;
    // The fillers' ids start at 100, so a search for character 1 cannot find one of them, and the
    // loop further down can pick them out again.
    for (CampMenu::BattleFace& face : menu.m_battleFaces) {
        if (face.package == 0) {
            face = {package, tovin, standIn++};
        }
    }
    EXPECT_EQ(menu.loadBattleFace(1), nullptr) << "the table is full";
    EXPECT_EQ(holding(1), 0u);
    // The fillers all share character 0's texture. They are emptied before the close, which gives
    // the loaded faces back and would otherwise meet that one texture once for every filler.
    for (CampMenu::BattleFace& face : menu.m_battleFaces) {
        if (face.character >= 100) {
            face = CampMenu::BattleFace();
        }
    }
    menu.closeMenu();
    settle();
    EXPECT_EQ(holding(0), 0u) << "the close gives the faces back";
}

TEST_F(CampMenuOnDemo, TheOptionsPageOpensTheScreenItWasBuiltWithOnItsFirstTab) {
    open();
    UIItem_OptionMgr* options = camp().m_optionPanel;
    ASSERT_NE(options, nullptr);
    // The options page is entered from the system page here, and left to it again below, so the
    // second visit starts the same way as the first.
    camp().setPage(CampMenu::kSystemPage);
    settle();
    camp().setPage(CampMenu::kOptionsPage);
    settle();
    EXPECT_EQ(camp().m_optionPanel, options) << "no screen made for the visit";
    EXPECT_EQ(options->currentTab, 0);
    EXPECT_GT(options->getWorldAlpha(true), 0.0f) << "shown with its page";
    // The panel's own tab number and that of its tab bar are two separate values. Both are moved
    // so that the next visit has to set both back to 0.
    options->currentTab = 1;
    options->tabs.setCurrent(1);
    camp().setPage(CampMenu::kSystemPage);
    settle();
    EXPECT_EQ(camp().m_optionPanel, options) << "kept when the page is left";
    camp().setPage(CampMenu::kOptionsPage);
    settle();
    EXPECT_EQ(options->currentTab, 0) << "back on the first tab";
    EXPECT_EQ(options->tabs.current, 0u);
    camp().closeMenu();
    settle();
}

TEST_F(CampMenuOnDemo, OpenTakesTheFieldOverAndCloseGivesItBack) {
    // A flag and a mode word that are not the defaults, so that restoring them can be told from
    // clearing them. Opening adds 0x2 and 0x10 to the flags, making 0x52, and sets the mode word
    // to 0.
    m_app->setStateFlags(0x40);
    m_app->setModeWord(3);
    open();
    ASSERT_TRUE(camp().isOpen());
    EXPECT_EQ(m_app->getStateFlags(), 0x40u | 0x2u | 0x10u);
    EXPECT_EQ(m_app->getModeWord(), 0);
    EXPECT_TRUE(field().isWorldPaused());
    EXPECT_EQ(camp().m_active, 1);
    EXPECT_EQ(camp().m_leader, static_cast<std::int16_t>(field().getPlayerChrId(false)));
    // The close writes the stored flags back instead of taking its own two bits away. The flags
    // stand at 0x152 here and end at 0x40, so a flag set during the menu is lost with it.
    m_app->setStateFlags(m_app->getStateFlags() | 0x100);
    press(kPadCancel);
    ASSERT_FALSE(camp().isOpen());
    EXPECT_EQ(camp().m_page, CampMenu::kClosed);
    EXPECT_EQ(m_app->getStateFlags(), 0x40u) << "what was set while it was open goes with it";
    EXPECT_EQ(m_app->getModeWord(), 3);
    EXPECT_FALSE(field().isWorldPaused());
    EXPECT_EQ(camp().m_active, 0);
    EXPECT_EQ(getCampMemberList().count(), 0u) << "the party globals are emptied";
}

TEST_F(CampMenuOnDemo, WhileOpenTheFieldWearsTheMenuLookAndTheCloseSnapsTheCameraAndFreesHighIdPictures) {
    Zizuz::PRendering::PRendererSettings* scene = m_app->renderer.m_sceneSettings;
    ASSERT_NE(scene, nullptr);
    // A fog colour other than 0 is needed to tell the map's own look from the menu's, which sets
    // it to 0.
    scene->m_fogColour[0] = 0.5f;
    // A picture of an id from 10000 loaded and one still pending.
    TextureEntry* picture = m_app->getTextureMgr().loadTexture(DemoTool::kDemoUnknownFaceImage, nullptr, 0, -1);
    ASSERT_NE(picture, nullptr);
    // Two different records: number 3 holds a loaded texture, number 7 only an id whose picture is
    // still to come. The close has to bring both to id -1 without a texture, and the pending mark
    // to 0.
    m_app->m_highIdImages[3] = {10003, picture};
    m_app->m_highIdImages[7].id = 10007;
    m_app->m_highIdImagesPending = 1;
    // The camera still easing out.
    KX3CameraMngr& camera = field().getCameraMngr();
    const float distance = camera.getTargetDistance();
    // The target goes 4 beyond the present distance while the camera itself has hardly moved.
    // Snapping makes the target the place the camera has reached, so a target still at distance +
    // 4 would fail the check for less than distance + 2.
    camera.setDistance(distance + 4.0f, 3.0f, 0, 0);
    open();
    EXPECT_TRUE(field().hasMenuLook());
    EXPECT_EQ(scene->m_fogColour[0], 0.0f) << "no fog over the menu's look";
    EXPECT_EQ(m_app->m_highIdImages[3].texture, picture) << "kept while open";
    press(kPadCancel);
    ASSERT_FALSE(camp().isOpen());
    EXPECT_FALSE(field().hasMenuLook()) << "the map's own look again";
    for (const KX3App::HighIdImage& image : m_app->m_highIdImages) {
        EXPECT_EQ(image.id, -1);
        EXPECT_EQ(image.texture, nullptr);
    }
    EXPECT_EQ(m_app->m_highIdImagesPending, 0);
    EXPECT_EQ(m_app->getTextureMgr().findTexture(DemoTool::kDemoUnknownFaceImage), nullptr) << "given back";
    EXPECT_LT(camera.getTargetDistance(), distance + 2.0f) << "the camera no longer eases to where it was going";
}

TEST_F(CampMenuOnDemo, TheRowShowsTheNarrowStripUpToFiveLeadingMembersAndTheWideOneAbove) {
    struct Case {
        std::initializer_list<std::uint16_t> party;
        std::initializer_list<std::uint16_t> support;
        float left;
    };
    // The second party has seven members of whom 4 and 5 are support, which brings more than five
    // into the leading places.
    for (const Case& c : {Case{{0, 1}, {}, 684.0f}, Case{{0, 1, 2, 3, 4, 5, 6}, {4, 5}, 648.0f}}) {
        SCOPED_TRACE(c.left);
        useParty(c.party, c.support);
        open();
        const UIItem_SpriteCharaImage* image = camp().m_uiCharImages[0];
        ASSERT_NE(image, nullptr);
        // Floats 0 and 1 of a vertex are its position, 3 and 4 its texture coordinates. The strip
        // is centred in a picture 2048 wide: a left edge of 684 puts the right one at 1364, 680
        // wide, and 648 puts it at 1400, 752 wide. A coordinate times 2048 must give the position
        // again, otherwise the picture would be shifted or stretched.
        const float* first = image->vertices;
        const float* last = image->vertices + (UIItem_SpriteCharaImage::kVertexCount - 1) *
                                                  UIItem_SpriteCharaImage::kFloatsPerVertex;
        EXPECT_FLOAT_EQ(first[0], c.left);
        EXPECT_FLOAT_EQ(last[0], 2048.0f - c.left) << "about the picture's middle";
        EXPECT_FLOAT_EQ(first[1], 96.0f) << "from row 96";
        // Each texel where the whole picture (the portraits) has it.
        EXPECT_FLOAT_EQ(first[3] * 2048.0f, first[0]);
        EXPECT_FLOAT_EQ(last[3] * 2048.0f, last[0]);
        EXPECT_FLOAT_EQ(first[4] * 2048.0f, first[1]);
        press(kPadCancel);
        ASSERT_FALSE(camp().isOpen());
    }
}

TEST_F(CampMenuOnDemo, TheOnePersonPartysHomeIsStoredAndItsNewLeaderStandsThere) {
    // Character 1 has to stand on the field, since both the stored home and the return to it are
    // about a character's position there.
    ASSERT_TRUE(m_app->joinPartyMember(1));
    frames(2);
    CharWork* merel = field().findChara(1);
    ASSERT_NE(merel, nullptr);
    field().setPlayerChr(1);
    merel->setPosition(Zizuz::Math::Vector3(1.0f, 0.0f, 2.0f));
    storeInfinityHome(field());
    EXPECT_EQ(field().m_infinityHome.id, -1) << "only in one-person play";
    // An alternative party that is not empty is what makes this one-person play, so the same call
    // that stored nothing above now records character 1 and where it stands.
    m_app->setAltPartyList(listOf({1, 0}));
    storeInfinityHome(field());
    EXPECT_EQ(field().m_infinityHome.id, 1);
    EXPECT_FLOAT_EQ(field().m_infinityHome.position[2], 2.0f);
    // She wanders off; chosen leader again, she is back home.
    merel->setPosition(Zizuz::Math::Vector3(5.0f, 0.0f, 5.0f));
    // Control goes to character 0 first, so the restore has to bring back the controlled character
    // as well as the position. An id of -1 restores nothing and returns false.
    field().setPlayerChr(0);
    EXPECT_FALSE(restoreInfinityHome(field(), -1));
    ASSERT_TRUE(restoreInfinityHome(field(), 1));
    EXPECT_EQ(field().getAltLeaderChrId(), 1);
    EXPECT_EQ(field().getPlayerChrId(false), 1);
    EXPECT_FLOAT_EQ(merel->getPosition().getX(), 1.0f) << "where the leader stood";
    EXPECT_FLOAT_EQ(merel->getPosition().getZ(), 2.0f);
    // The menu's leader change in one-person play is the field's record's.
    field().setAltLeaderChrId(1);
    open();
    camp().setLeader(0);
    EXPECT_EQ(field().getAltLeaderChrId(), 0);
    EXPECT_EQ(field().getPlayerChrId(false), 1) << "the field's controlled character waits for the close";
    m_app->setAltPartyList(CharacterList());
}

TEST_F(CampMenuOnDemo, TheOpeningSoundPlaysForItsKindsUnlessTheFlagsSkipTheCapture) {
    listenToSounds();
    ASSERT_FALSE(HasFatalFailure());
    const std::string opening = DemoTool::demoMenuSeFile(35000);
    struct Case {
        std::int32_t kind;
        std::uint32_t flags;
        bool sound;
    };
    // Kinds 0, 2 and 3 sound and kind 1 does not. The last two cases use kind 0, which sounds
    // without flags, so their silence comes from 0x8000 or 0x10000 alone.
    for (const Case c : {Case{0, 0, true}, Case{1, 0, false}, Case{2, 0, true}, Case{3, 0, true},
                         Case{0, 0x8000, false}, Case{0, 0x10000, false}}) {
        (void)takeSounds();
        // Sounds heard earlier were taken and dropped just before, so a match can only come from
        // this opening.
        camp().open(c.kind, static_cast<std::int32_t>(c.flags));
        ASSERT_TRUE(camp().isOpen()) << c.kind;
        EXPECT_EQ(holds(takeSounds(), opening), c.sound) << "kind " << c.kind << " flags " << c.flags;
        camp().closeMenu();
        // The field's scripts after a close hold sounds back until they end.
        ASSERT_TRUE(runUntil([&] { return !field().isEventControlBusy(); }, 300));
    }
}

TEST_F(CampMenuOnDemo, RefusalsPlayTheRefusalSound) {
    listenToSounds();
    ASSERT_FALSE(HasFatalFailure());
    const std::string refused = DemoTool::demoPuzzleSeFile(35004);
    // A party of one has nobody to swap with.
    useParty({0});
    open();
    // Page state 1 with swap state 0 is the member row with nobody picked yet. It is written in by
    // hand because Up does not lead to the row when the party has one member.
    camp().m_pageState = 1;
    camp().m_swapState = 0;
    (void)takeSounds();
    pressSettled(kPadConfirm);
    EXPECT_TRUE(holds(takeSounds(), refused)) << "one member";
    camp().closeMenu();
    settle();
    // The last entry barred by the open flags.
    open(0x80);
    camp().m_mainCursor = 7;
    (void)takeSounds();
    pressSettled(kPadConfirm);
    EXPECT_TRUE(holds(takeSounds(), refused)) << "entry 7 with 0x80";
    EXPECT_EQ(camp().m_page, CampMenu::kMainPage);
}

TEST_F(CampMenuOnDemo, AnEntryBarredByItsScenarioFlagIsGreyAndRefused) {
    // The flag is set before the open, and the bit is then found among the open flags although the
    // caller passed none.
    m_app->setFlag(854);
    open();
    EXPECT_NE(camp().m_openFlags & 0x10u, 0u) << "entry 5's bit";
    // The target is the colour the icon is heading for, so the check does not depend on how far a
    // fade has come.
    const auto colour = reinterpret_cast<UIItem*>(camp().m_uiMainIcons[5])->getColorValue().target;
    EXPECT_NEAR(colour.getX(), 0.4f, 1e-5f);
    camp().m_mainCursor = 5;
    pressSettled(kPadConfirm);
    EXPECT_EQ(camp().m_page, CampMenu::kMainPage) << "the tactics page stays shut";
    // Entry 3 serves as the counter-check: it opens its page in the same menu, so the refusal
    // above concerns entry 5 alone and not the confirm as such.
    camp().m_mainCursor = 3;
    pressSettled(kPadConfirm);
    EXPECT_EQ(camp().m_page, CampMenu::kCraftsPage);
    pressSettled(kPadCancel);
    EXPECT_EQ(camp().m_page, CampMenu::kMainPage);
    EXPECT_EQ(camp().m_mainCursor, 3) << "back on the entry it came from";
}

TEST_F(CampMenuOnDemo, TheMainPageCursorWrapsAndTheQuitQuestionClosesOnceOnYes) {
    open(static_cast<std::uint32_t>(CampMenu::kAskBeforeQuit));
    // The title band shows the entry's cell: its texture moved down 48
    // texels a cell, on the sprite it was made with.
    ASSERT_NE(camp().m_uiPageTitle, nullptr);
    CustomSprite* band = camp().m_uiPageTitle->sprite;
    ASSERT_NE(band, nullptr);
    ASSERT_NE(band->m_texture, nullptr);
    // The offset is a share of the texture's height. With a height of 480 a cell would be 0.1, and
    // entry 7 would sit at 0.7.
    const float cell = 48.0f / static_cast<float>(band->m_texture->m_height);
    // Left from entry 0 wraps to entry 7, the last of the eight, and Right from there comes back
    // to 0.
    press(kPadLeft);
    EXPECT_EQ(camp().m_mainCursor, 7);
    EXPECT_FLOAT_EQ(band->m_uvOffset[1], 7.0f * cell);
    EXPECT_EQ(camp().m_uiPageTitle->sprite, band);
    press(kPadRight);
    EXPECT_EQ(camp().m_mainCursor, 0);
    EXPECT_FLOAT_EQ(band->m_uvOffset[1], 0.0f);
    settle();
    // Without kAskBeforeQuit this press closes the menu at once. With it the page goes to state 2
    // and waits for the answer.
    press(kPadCancel);
    EXPECT_TRUE(camp().isOpen()) << "the question comes first";
    EXPECT_EQ(camp().m_pageState, 2);
    // The question needs some frames to come up before it can take the confirm.
    frames(30);
    press(kPadConfirm);
    ASSERT_TRUE(camp().isOpen() || m_app->getChoiceResult(true) != -1);
    // The close may come some frames after the answer, so the menu is stepped until it has shut,
    // 60 frames at the most.
    for (int n = 0; n < 60 && camp().isOpen(); ++n) {
        step(kFrame);
    }
    EXPECT_FALSE(camp().isOpen()) << "yes closes the menu";
    EXPECT_EQ(m_app->getStateFlags() & 0x2u, 0u);
}

TEST_F(CampMenuOnDemo, ThePulseRisesAndFallsOverItsPeriod) {
    open();
    CampMenu& menu = camp();
    // The page is written directly, without setPage, because updatePulse chooses its range by the
    // page and nothing else of the page is wanted here.
    menu.m_page = CampMenu::kItemPage;
    struct Case {
        float time;
        float pulse;
    };
    // The period is 1.6: the pulse is at its lowest, 0.4, at both ends, at its highest, 0.8, in
    // the middle, and halfway between them at 0.6 after a quarter.
    for (const Case& c : {Case{0.0f, 0.4f}, Case{0.8f, 0.8f}, Case{1.6f, 0.4f}, Case{0.4f, 0.6f}}) {
        menu.m_pulseTime = c.time;
        // A step of 0 works the pulse out from the time just written without moving that time on.
        menu.updatePulse(0.0f);
        EXPECT_NEAR(menu.m_pulse, c.pulse, 1e-4f) << c.time;
    }
    // On the main page in state 0 the same time, 0.8, gives a peak of 0.6 where the item page
    // reaches 0.8.
    menu.m_page = CampMenu::kMainPage;
    menu.m_pageState = 0;
    menu.m_pulseTime = 0.8f;
    menu.updatePulse(0.0f);
    EXPECT_NEAR(menu.m_pulse, 0.6f, 1e-4f) << "the entry row's peak";
}

TEST_F(CampMenuOnDemo, PageChangesPutTheCursorOnTheEntryTheyCameFrom) {
    open();
    // No frames run between these changes: the last sub page is noted and the cursor placed within
    // setPage itself, not by a later frame.
    camp().setPage(CampMenu::kCraftsPage);
    EXPECT_EQ(camp().m_lastSubPage, CampMenu::kCraftsPage);
    camp().setPage(CampMenu::kMainPage);
    EXPECT_EQ(camp().m_mainCursor, 3);
    camp().setPage(CampMenu::kSystemPage);
    settle();
    UIItem* system = camp().m_uiPanels[126];
    ASSERT_NE(system, nullptr);
    // An entry animation would start the panel moving. A panel that is not animating and still has
    // the same target shows that coming back from a help book left it where it was.
    const auto at = system->getPositionValue().target;
    camp().setPage(CampMenu::kHelpBookPage0);
    camp().setPage(CampMenu::kSystemPage);
    EXPECT_EQ(camp().m_mainCursor, 3) << "the first help book's entry";
    EXPECT_FALSE(UIItem::isAnimating(system)) << "the page's entry is not played again";
    EXPECT_EQ(system->getPositionValue().target.getX(), at.getX());
    // Page 9 is noted as the last sub page like any other, though no handler serves it. The frames
    // after it must neither close the menu nor fail.
    camp().setPage(9);
    EXPECT_EQ(camp().m_lastSubPage, 9);
    frames(5);
    EXPECT_TRUE(camp().isOpen()) << "a page without a handler leaves the menu idle";
}

TEST_F(CampMenuOnDemo, EachCharacterPageTakesTheStatusPanelsUnderItsOwnColumns) {
    useParty({0, 1});
    open();
    struct Case {
        std::int32_t page;
        std::uint32_t left, right;  // the columns the status panels go under
        bool attackPanels;          // the attack-level panels go along
        // Which panel shows once settled (the left column holds nobody on
        // a page's first showing; the costume page, and the Lumicore page
        // while its slots are browsed, show neither).
        bool leftShown, rightShown;
    };
    // Each row reads: page, left and right column, whether the attack-level panels move too, and
    // whether panels 91 and 92 end up visible. The tactics page must stay last, since the check
    // after the loop looks at where it left panel 109.
    const Case cases[] = {
        {CampMenu::kEquipPage, 0, 1, true, false, true},
        {CampMenu::kLumicorePage, 71, 72, true, false, false},
        {CampMenu::kCraftsPage, 89, 90, true, false, true},
        {CampMenu::kCostumePage, 36, 37, false, false, false},
        // One panel names the member under the board's cursor.
        {CampMenu::kTacticsPage, 122, 122, false, true, false},
    };
    UIItem** p = camp().m_uiPanels;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.page);
        camp().setPage(c.page);
        settle();
        ASSERT_NE(p[91], nullptr);
        ASSERT_NE(p[92], nullptr);
        EXPECT_EQ(p[91]->getParent(), p[c.left]);
        EXPECT_EQ(p[92]->getParent(), p[c.right]);
        // Where this is false, panels 109 and 110 are not looked at in the loop, as they may still
        // hang under the columns of an earlier page.
        if (c.attackPanels) {
            EXPECT_EQ(p[109]->getParent(), p[c.left]);
            EXPECT_EQ(p[110]->getParent(), p[c.right]);
            EXPECT_FLOAT_EQ(p[110]->getPosition().getX(), 128.0f);
            EXPECT_FLOAT_EQ(p[110]->getPosition().getY(), 668.0f);
        }
        // The left side is checked one way only: false makes no claim about panel 91. The right
        // side is compared both ways, so false there means panel 92 must be hidden.
        if (c.leftShown) {
            EXPECT_FALSE(p[91]->isHiddenInTree());
        }
        EXPECT_EQ(!p[92]->isHiddenInTree(), c.rightShown);
        camp().setPage(CampMenu::kMainPage);
        settle();
    }
    // Going back to the main page does not move the panel to another parent, so after the loop it
    // still hangs where the last case put it.
    EXPECT_EQ(p[109]->getParent(), p[122]) << "the tactics page keeps the first attack-level panel";
}

TEST_F(CampMenuOnDemo, PagesPlaceTheirDecorationStripsUnderTheirOwnPanels) {
    useParty({0, 1});
    open();
    struct Strip {
        std::uint32_t set, sprite;  // m_uiDecoration[set][sprite]
        std::int32_t panel;         // its parent; -1: hidden
        float x, y, degrees;
    };
    struct Case {
        std::int32_t page;
        Strip strips[4];
        // The number of strips filled in. The unused ones are all zero and would read as strip
        // [0][0] under panel 0, so the loop must stop at this count.
        std::uint32_t count;
    };
    // The equipment page's first strip reads: sprite [0][1] under panel 0 at x 1383, y 228, turned
    // 248 degrees. Its second is the same place in the other column, sprite [1][1] under panel 1.
    // The system page has one column, so the second set's strip is hidden.
    const Case cases[] = {
        {CampMenu::kEquipPage, {{0, 1, 0, 1383, 228, 248}, {1, 1, 1, 1383, 228, 248}}, 2},
        {CampMenu::kLumicorePage, {{0, 2, 71, 518, 1124, 102}, {1, 2, 72, 518, 1124, 102}}, 2},
        {CampMenu::kCostumePage, {{0, 2, 36, 518, 1124, 112}, {1, 2, 37, 518, 1124, 112}}, 2},
        {CampMenu::kSystemPage, {{0, 2, 126, 518, 1124, 102}, {1, 2, -1, 0, 0, 0}}, 2},
        // The sweeps end at their places.
        {CampMenu::kLinkPage,
         {{0, 0, 116, 124, 804, 70}, {0, 2, 116, 1790, 148, 250}, {1, 0, -1, 0, 0, 0}, {1, 2, -1, 0, 0, 0}},
         4},
    };
    UIItem** p = camp().m_uiPanels;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.page);
        camp().setPage(c.page);
        settle();
        for (std::uint32_t n = 0; n < c.count; ++n) {
            const Strip& s = c.strips[n];
            // Three sprites to a set make this number unique in the trace: set 1, sprite 2 gives
            // 5.
            SCOPED_TRACE(s.set * 3 + s.sprite);
            UIItem_Sprite* strip = camp().m_uiDecoration[s.set][s.sprite];
            ASSERT_NE(strip, nullptr);
            // Its own flag: a column may hide its strip with itself.
            const bool hidden = (strip->getFlags() & UIItem::kHidden) != 0;
            if (s.panel < 0) {
                EXPECT_TRUE(hidden);
                // A hidden strip may keep the parent and place an earlier page gave it, so nothing
                // further is asked of it.
                continue;
            }
            EXPECT_EQ(strip->getParent(), p[s.panel]);
            EXPECT_FALSE(hidden);
            EXPECT_FLOAT_EQ(strip->getWorldAlpha(false), 1.0f);
            EXPECT_FLOAT_EQ(strip->getPosition().getX(), s.x);
            EXPECT_FLOAT_EQ(strip->getPosition().getY(), s.y);
            EXPECT_FLOAT_EQ(strip->getRotation().getZ(), s.degrees);
        }
        camp().setPage(CampMenu::kMainPage);
        settle();
    }
    // Opened on the Lumicore page, its strips stay where they were.
    camp().close();
    settle();
    (void)camp().setup();
    // Opening on this page is not the same as changing to it. The table above expects strip [0][2]
    // under panel 71 after setPage, whereas here it stays hidden under another parent.
    camp().open(CampMenu::kLumicorePage, 0);
    settle();
    UIItem_Sprite* strip = camp().m_uiDecoration[0][2];
    ASSERT_NE(strip, nullptr);
    EXPECT_NE(strip->getParent(), p[71]);
    EXPECT_NE(strip->getFlags() & UIItem::kHidden, 0u);
}

TEST_F(CampMenuOnDemo, AnOpenMessageTakesTheConfirmAndTheNotebookFreezesTheFrame) {
    open();
    (void)m_app->showSystemMessage("note", 3, true);
    frames(30);
    // Entry 3 would open the crafts page on a confirm, so staying on the main page proves that the
    // message took the press. One press closes the message and does nothing more.
    camp().m_mainCursor = 3;
    press(kPadConfirm);
    EXPECT_FALSE(m_app->isSystemMessageOpen(false));
    EXPECT_EQ(camp().m_page, CampMenu::kMainPage) << "the page did not see the press";

    NoteMenu* note = field().getHeapMembers().noteMenu;
    note->open();
    // The pulse time moves with every frame the open menu runs, which makes it a measure of
    // whether the frame was skipped.
    const float pulse = camp().m_pulseTime;
    frames(5);
    EXPECT_EQ(camp().m_pulseTime, pulse) << "nothing runs while the notebook is open";
    // The notebook is only asked to close, so frames have to run before the menu's own time is
    // expected to move again.
    note->requestClose();
    frames(2);
    EXPECT_GT(camp().m_pulseTime, pulse);
}

TEST_F(CampMenuOnDemo, AOneMemberPartyCannotSwapAndItsPlateSitsInTheMiddle) {
    useParty({0});
    open();
    pressSettled(kPadUp);
    EXPECT_EQ(camp().m_pageState, 0) << "one member: no member row";
    // Up has just been refused, so the member row is entered by hand. The confirm then has to be
    // stopped by the check on the swap itself.
    camp().m_pageState = 1;
    camp().m_swapState = 0;
    pressSettled(kPadConfirm);
    EXPECT_EQ(camp().m_swapState, 0) << "refused";
}

TEST_F(CampMenuOnDemo, TwoMembersSwapAndTheNewLeaderIsControlledAfterTheClose) {
    // Merel joins as the game's own party command has her: on the field too.
    ASSERT_TRUE(m_app->joinPartyMember(1));
    frames(2);
    ASSERT_NE(field().findChara(1), nullptr) << "Merel stands on the field";
    // Joining alone leaves the order and the hit points to the game. This sets character 0 in
    // front and both alive, which the swap below depends on.
    useParty({0, 1});
    open();
    ASSERT_EQ(camp().m_membersShown.count(), 2u);
    pressSettled(kPadUp);
    ASSERT_EQ(camp().m_pageState, 1);
    pressSettled(kPadConfirm);
    // Swap state 1 means the first member is picked. m_swapFirst remembers its place in the row
    // while the cursor moves on to the second.
    EXPECT_EQ(camp().m_swapState, 1);
    EXPECT_EQ(camp().m_swapFirst, 0);
    pressSettled(kPadRight);
    EXPECT_EQ(camp().m_memberCursor, 1);
    pressSettled(kPadConfirm);
    ASSERT_FALSE(m_app->isSystemMessageOpen(false)) << m_app->messageWindow.getShownText();
    // The swap is played over several frames, and the state returns to 0 when it is through. The
    // party order is read only after that.
    for (int n = 0; n < 60 && camp().m_swapState != 0; ++n) {
        step(kFrame);
    }
    EXPECT_EQ(camp().m_swapState, 0);
    EXPECT_EQ(m_app->getPartyList().at(0), 1);
    EXPECT_EQ(m_app->getPartyList().at(1), 0);
    // The leader is kept as a character id and not as a place. The order has gone from 0, 1 to 1,
    // 0, yet the leader is still character 0, who now stands second.
    EXPECT_EQ(camp().m_leader, 0) << "two front members: the leader stays";
    // Left takes the cursor back to place 0, where character 1 stands since the swap, so the next
    // press makes that character the leader.
    pressSettled(kPadLeft);
    pressSettled(kPadCamp);
    EXPECT_EQ(camp().m_leader, 1) << "E on Merel makes her the leader";
    EXPECT_EQ(camp().m_leaderChanged, 1);
    // The first cancel leaves the member row for the entries and the second closes the menu. Only
    // the close hands the new leader to the field as its controlled character.
    pressSettled(kPadCancel);
    EXPECT_EQ(camp().m_pageState, 0);
    press(kPadCancel);
    ASSERT_FALSE(camp().isOpen());
    EXPECT_EQ(field().getPlayerChrId(false), 1);
    ASSERT_NE(field().getPlayerChara(), nullptr);
    EXPECT_EQ(field().getPlayerChara()->getId(), 1) << "Merel is the controlled character";
}

TEST_F(CampMenuOnDemo, MembersOfDifferentTeamsAreNotSwapped) {
    useParty({0, 1});
    // Each of the two gets a team of its own, which is the one thing that sets this party apart
    // from the pair that swaps in the test above.
    m_app->setTeamList(0, listOf({0}));
    m_app->setTeamList(1, listOf({1}));
    open();
    pressSettled(kPadUp);
    pressSettled(kPadConfirm);
    pressSettled(kPadRight);
    pressSettled(kPadConfirm);
    EXPECT_EQ(camp().m_swapState, 1) << "refused: the first member stays picked";
    EXPECT_TRUE(m_app->isSystemMessageOpen(false) || m_app->isSystemMessageOpen(true));
    EXPECT_EQ(m_app->getPartyList().at(0), 0);
}

// On the endless mode's hub the bench stays the bench; front members still
// trade places.
TEST_F(CampMenuOnDemo, OnTheModesHubABenchMemberIsNotSwappedIn) {
    listenToSounds();
    ASSERT_FALSE(HasFatalFailure());
    useParty({0, 1, 2, 3, 4});
    // All five are put in the same team, so the rule against mixing teams cannot be what refuses
    // the swap.
    m_app->setTeamList(m_app->getCurrentTeam(), listOf({0, 1, 2, 3, 4}));
    const std::string mapName = m_app->getCurrentMapName();
    // The hub is recognised by the current map's name, so setting the name is enough and no map is
    // loaded. The real name is put back at the end.
    m_app->setCurrentMapName("d8001");
    open();
    ASSERT_EQ(camp().m_membersFront.count(), 4u);
    ASSERT_EQ(camp().m_membersShown.count(), 5u) << "Four in front and one on the bench";
    const std::uint16_t bench = camp().m_membersShown[4];
    pressSettled(kPadUp);
    pressSettled(kPadConfirm);
    ASSERT_EQ(camp().m_swapState, 1);
    for (int n = 0; n < 4; ++n) {
        pressSettled(kPadRight);
    }
    // The row can scroll, so a member's place is the scroll plus the cursor. Four steps from place
    // 0 must give 4, however the two share it.
    ASSERT_EQ(camp().m_memberScroll + camp().m_memberCursor, 4);
    (void)takeSounds();
    pressSettled(kPadConfirm);
    EXPECT_TRUE(holds(takeSounds(), DemoTool::demoPuzzleSeFile(35004)));
    EXPECT_EQ(camp().m_swapState, 1) << "refused: the first member stays picked";
    ASSERT_TRUE(m_app->isSystemMessageOpen(false));
    EXPECT_STREQ(m_app->messageWindow.text, getSystemText(1155) != nullptr ? getSystemText(1155) : "");
    EXPECT_EQ(m_app->getPartyList().at(4), bench);
    // An open message would take the next presses, so it is closed before the cursor is moved.
    m_app->closeSystemMessage();
    settle();
    for (int n = 0; n < 3; ++n) {
        pressSettled(kPadLeft);
    }
    ASSERT_EQ(camp().m_memberScroll + camp().m_memberCursor, 1);
    // The first pick, place 0, was kept through the refusal, so this confirm on place 1 completes
    // a swap without picking again.
    pressSettled(kPadConfirm);
    EXPECT_EQ(m_app->getPartyList().at(0), 1) << "two front members swap";
    EXPECT_EQ(m_app->getPartyList().at(1), 0);
    camp().closeMenu();
    settle();
    m_app->setCurrentMapName(mapName.c_str());
}

TEST_F(CampMenuOnDemo, TheRowCursorStopsAtTheLastSupportMemberThenTheRowScrolls) {
    // Nine members make four in front, two in support (4 and 5) and three on the bench. They are
    // all put in one team as well.
    useParty({0, 1, 2, 3, 4, 5, 6, 7, 8}, {4, 5});
    m_app->setTeamList(m_app->getCurrentTeam(), listOf({0, 1, 2, 3, 4, 5, 6, 7, 8}));
    open();
    ASSERT_EQ(camp().m_membersFront.count(), 4u);
    ASSERT_EQ(camp().m_membersReserve.count(), 2u);
    ASSERT_EQ(camp().m_membersShown.count(), 9u);
    pressSettled(kPadUp);
    // Eight presses are enough: five bring the cursor from place 0 to 5, the last support member,
    // and three scroll the row, so 5 + 3 = 8 is the ninth member. The other four check that the
    // row stops at its end.
    for (int n = 0; n < 12; ++n) {
        press(kPadRight);
    }
    EXPECT_EQ(camp().m_memberCursor, 5);
    EXPECT_EQ(camp().m_memberScroll, 3) << "the three bench members came in";
}

TEST_F(CampMenuOnDemo, WhileTheAlternativePartyShowsTheLinksAreItsOwn) {
    LinkDataMgr* links = m_app->getLinkDataMgr();
    ASSERT_NE(links, nullptr);
    open();
    EXPECT_FALSE(links->isEditing());
    camp().closeMenu();
    settle();
    // Whether the links are switched to the alternative party's is decided on opening, so the
    // party is set while the menu is closed.
    m_app->setAltPartyList(listOf({0}));
    open();
    EXPECT_TRUE(links->isEditing());
    // No frame runs between the close and the check: closeMenu itself has to give the links back.
    camp().closeMenu();
    EXPECT_FALSE(links->isEditing()) << "the close gives the party's links back";
    m_app->setAltPartyList(CharacterList());
}

TEST_F(CampMenuOnDemo, InOnePersonPlayAChangedLookIsCountedNotRedressed) {
    ASSERT_TRUE(m_app->joinPartyMember(1));
    frames(2);
    CharWork* merel = field().findChara(1);
    ASSERT_NE(merel, nullptr);
    const std::string map = m_app->getCurrentMapName();
    struct Case {
        const char* map;
        std::initializer_list<std::uint16_t> altParty;
        std::uint16_t changed;
        std::int32_t result;
        const char* why;
    };
    // The result is 2 when the changed character follows in the alternative party and the map is
    // an Infinity one. Taking character 1 out of that party, emptying it, or being on another map
    // gives 1. Character 5 is not on the field, which gives 0 even under the conditions of the
    // first case.
    const Case cases[] = {
        {"d8000", {0, 1}, 1, 2, "a follower"},
        {"d8000", {0}, 1, 1, "someone else on the field"},
        {"d8000", {0, 1}, 5, 0, "nobody on the field"},
        {"d8000", {}, 1, 1, "no one-person party: re-dressed"},
        {map.c_str(), {0, 1}, 1, 1, "not an Infinity map: re-dressed"},
    };
    for (const Case& c : cases) {
        m_app->setCurrentMapName(c.map);
        m_app->setAltPartyList(listOf(c.altParty));
        field().setPlayerChr(0);
        // The snapshot is taken anew for each case, so a difference from the case before cannot
        // add to the result.
        changeEquipmentSince(c.changed, 0);
        EXPECT_EQ(camp().m_stage.refreshChangedEquipment(true), c.result) << c.why;
    }
    // A clone of a character standing on the field counts as a follower.
    const std::uint16_t clone = field().getCharaCloneSlots().takeSlot(5);
    ASSERT_NE(clone, CharaCloneSlots::kNone);
    if (field().findChara(clone) == nullptr) {
        ASSERT_NE(field().addCharacter(clone), nullptr);
    }
    m_app->setCurrentMapName("d8000");
    m_app->setAltPartyList(listOf({0, 1}));
    changeEquipmentSince(5, 0);
    EXPECT_EQ(camp().m_stage.refreshChangedEquipment(true), 2) << "a clone";
    // Look-only refreshes pass over slots 1 to 4.
    changeEquipmentSince(1, 2);
    EXPECT_EQ(camp().m_stage.refreshChangedEquipment(true), 0);
    m_app->setCurrentMapName(map.c_str());
    m_app->setAltPartyList(CharacterList());
}

TEST_F(CampMenuOnDemo, WithItsFlagTheCloseGivesTheBikesTheirPaintAgain) {
    // Two bikes of the first row, their paint repainted behind their back.
    CharWork* bikes[2] = {field().addCharacter(3904), field().addCharacter(3907)};
    ASSERT_NE(bikes[0], nullptr);
    ASSERT_NE(bikes[1], nullptr);
    RiderSeats& seats = m_app->getSaveAreas()->riderSeats;
    // This writes the paint into the saved seats only. The bikes already on the field keep the one
    // they were made with until something applies the saved value to them.
    seats.setValue(RiderSeats::kBike, 0, 3, 1207);
    open();
    camp().closeMenu();
    EXPECT_NE(bikes[0]->m_bikePaint, 1207) << "without flag 898 the look stays";
    // The same open and close run again with nothing but the flag changed, so the new paint is the
    // flag's doing. It is cleared at the end because it belongs to the application.
    m_app->setFlag(898);
    open();
    camp().closeMenu();
    EXPECT_EQ(bikes[0]->m_bikePaint, 1207);
    EXPECT_EQ(bikes[1]->m_bikePaint, 1207);
    m_app->resetFlag(898);
}

// The drop window's counter: -1 keeps that side, and the frame follows
// the counter at once.
TEST_F(CampMenuOnDemo, TheDropWindowsCounterResizesWithItsFrameAndKeepsASideGivenMinusOne) {
    CampMenuExpDropItemMgr::UICounter counter;
    // There is no frame yet, so the resize has to work with a null frame pointer.
    counter.resize(120.0f, 40.0f);
    EXPECT_EQ(counter.getSize().getX(), 120.0f) << "without a frame";
    counter.createFrame();
    ASSERT_NE(counter.frame, nullptr);
    struct Case {
        float width, height;
        float wantWidth, wantHeight;
    };
    // The cases build on one another, so their order matters. createFrame has left the width at
    // 183, not the 120 set before, and the first case keeps it: 183 by 80. The second changes the
    // width to 260 and keeps that 80, the third keeps both, and the last replaces both.
    for (const Case& c : {Case{-1.0f, 80.0f, 183.0f, 80.0f}, Case{260.0f, -1.0f, 260.0f, 80.0f},
                          Case{-1.0f, -1.0f, 260.0f, 80.0f}, Case{300.0f, 120.0f, 300.0f, 120.0f}}) {
        counter.resize(c.width, c.height);
        EXPECT_EQ(counter.getSize().getX(), c.wantWidth) << c.width << " x " << c.height;
        EXPECT_EQ(counter.getSize().getY(), c.wantHeight) << c.width << " x " << c.height;
        EXPECT_EQ(counter.frame->getSize().getX(), c.wantWidth) << "the frame";
        EXPECT_EQ(counter.frame->getSize().getY(), c.wantHeight) << "the frame";
    }
}

TEST(CampMenuExpDropItemList, DrawsItsItemsInOrderSkippingHiddenAndInvisibleOnes) {
    // Drawing only notes the widget's number, so the vector shows which items were drawn and in
    // what order. The pointer must be set before an item is rendered.
    struct Recorded : UIItem {
        std::vector<int>* drawn = nullptr;
        int number = 0;
        void render() override { drawn->push_back(number); }
    };
    std::vector<int> drawn;
    Recorded parent;
    Recorded items[5];
    for (int n = 0; n < 5; ++n) {
        items[n].drawn = &drawn;
        items[n].number = n;
        items[n].m_next = n < 4 ? &items[n + 1] : nullptr;
    }
    // Each of the items 1 to 4 is left out for a different reason: hidden itself, alpha 0 itself,
    // a hidden parent, and a parent with alpha 0. The fades take a time of 0 because no frame runs
    // here to carry them on.
    items[1].hide();
    items[2].fadeTo(0.0f, 0.0f, 0);
    // Hidden with its parent, and invisible through the parent's alpha.
    parent.hide();
    items[3].setParent(&parent);
    Recorded faded;
    faded.fadeTo(0.0f, 0.0f, 0);
    items[4].setParent(&faded);
    // A parent's alpha reaches a child only with this flag. Hiding needs no such flag: item 3 is
    // skipped through its parent without one.
    items[4].addFlags(UIItem::kInheritAlpha);
    CampMenuExpDropItemMgr::UIItemList list;
    list.m_itemList = &items[0];
    CampMenuExpDropItemMgr::UIItemList::renderItemList(list.m_itemList);
    EXPECT_EQ(drawn, std::vector<int>{0});
    parent.show();
    // Any alpha above 0 is enough to be drawn, so half is used here. Items 1 and 2 are still out
    // through their own state, which leaves 0, 3 and 4.
    faded.fadeTo(0.5f, 0.0f, 0);
    // The vector only grows, so the first pass is removed before the second is compared.
    drawn.clear();
    CampMenuExpDropItemMgr::UIItemList::renderItemList(list.m_itemList);
    EXPECT_EQ(drawn, (std::vector<int>{0, 3, 4}));
    CampMenuExpDropItemMgr::UIItemList::renderItemList(nullptr);
    EXPECT_EQ(drawn.size(), 3u) << "an empty list draws nothing";
}

TEST_F(CampMenuOnDemo, ReleasingTheResourcesLeavesNoWidget) {
    open();
    // The resources are released while the menu is open, the harder case: the page must end as
    // closed and the menu must not keep a pointer to a widget that is gone.
    ASSERT_EQ(camp().releaseResources(), 0);
    CampMenu& menu = camp();
    EXPECT_EQ(menu.m_page, CampMenu::kClosed);
    EXPECT_EQ(menu.m_uiRoot, nullptr);
    EXPECT_EQ(menu.m_uiCharRoot, nullptr);
    EXPECT_EQ(menu.m_uiCursor, nullptr);
    EXPECT_EQ(menu.m_uiHelp, nullptr);
    EXPECT_EQ(menu.m_uiCharImageSW_A, nullptr);
    EXPECT_EQ(menu.m_uiEffect, nullptr);
    EXPECT_EQ(menu.m_charImage, nullptr);
    EXPECT_EQ(menu.getUIItems(), nullptr);
    EXPECT_EQ(menu.m_uiCharImages.count(), 0u);
    for (UIItem* panel : menu.m_uiPanels) {
        EXPECT_EQ(panel, nullptr);
    }
    // The handles themselves must be null, not just the widgets behind them, so the stage gives up
    // the addresses of the menu's pointers too.
    for (std::uint32_t n = 0; n < CampCharStage::kSlotCount; ++n) {
        EXPECT_EQ(menu.m_stage.slotHandle(n), nullptr);
    }
}

}  // namespace
