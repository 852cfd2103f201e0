// The field HUD on a running field: its maker places the root and the
// charge gauge in the field's UI script; the party panel lays out the front
// members and the icons of works 37 and 38, fades by the HUD display
// setting, refreshes and flashes its windows; the gauge's cells follow the
// AP and its capacity.
#include <gtest/gtest.h>

#include <cmath>

#include "game/battle/hud/ui_status_window.h"
#include "game/camp/active_menu.h"
#include "game/field/char_work.h"
#include "game/menu/hud/field_hud_maker.h"
#include "game/menu/hud/ui_item_active_charge_gauge.h"
#include "game/menu/hud/ui_item_active_menu.h"
#include "game/script/script_world.h"
#include "game/ui/ui_script.h"
#include "game/ui/ui_sprite.h"
#include "tests/game/menu/hud/field_hud_fixture.h"

namespace {

using FieldHudTests::kStep;
using FieldHudTests::FieldHudTest;

// The fixture has already made the HUD through its maker, so the test just looks at where it ended
// up: the root and the gauge must be reachable both from the field and by their numbers in the
// field's UI script. The gauge stands at the left edge, 978 down.
TEST_F(FieldHudTest, TheRootAndTheGaugeAreTheFieldScriptsItemsTwoAndFour) {
    UIScript* script = m_field->getFieldUiScript();
    ASSERT_NE(script, nullptr);
    EXPECT_EQ(script->getItem(2), static_cast<UIItem*>(m_root));
    EXPECT_EQ(script->getItem(4), static_cast<UIItem*>(m_gauge));
    EXPECT_FLOAT_EQ(m_root->getWorldAlpha(true), 1.0f) << "the map's entry shows it";
    EXPECT_FLOAT_EQ(m_gauge->getPosition().getX(), 0.0f);
    EXPECT_FLOAT_EQ(m_gauge->getPosition().getY(), 978.0f);
    // The release must empty both sides, the script's two items and the field's own pointers. From
    // here on the checks ask the script and the field and leave m_root and m_gauge alone, as those
    // may no longer point to living items.
    m_field->releaseActiveMenu();
    EXPECT_EQ(script->getItem(2), nullptr);
    EXPECT_EQ(script->getItem(4), nullptr);
    EXPECT_EQ(m_field->getHudRoot(), nullptr);
    EXPECT_EQ(m_field->getChargeGauge(), nullptr);
}

// The first slot is 6 minus the number of listed members, so the last listed window lands in slot
// 5: one member takes slot 5, two take 4 and 5, four take 2 to 5. A fifth member changes nothing,
// since the list stops at four.
TEST_F(FieldHudTest, TheFrontMembersTakeTheLowestSlotsInPartyOrder) {
    struct Case {
        std::initializer_list<std::uint16_t> members;
        std::uint32_t firstSlot;
    } cases[] = {{{7}, 5}, {{7, 8}, 4}, {{7, 8, 9, 10}, 2}, {{7, 8, 9, 10, 11}, 2}};
    for (const Case& c : cases) {
        party(c.members);
        m_root->layoutStatusWindows();
        const auto listed = static_cast<std::uint32_t>(std::min<std::size_t>(c.members.size(), 4));
        SCOPED_TRACE(listed);
        // The loop runs over all windows and not just the listed ones, because a window without a
        // member has to hold kNoCharacter. Otherwise findStatusWindow could come upon a character
        // that is not in the front.
        for (std::uint32_t i = 0; i < UIItem_ActiveMenu::kWindowCount; ++i) {
            const UIStatusWindow* window = m_root->statusWindows[i];
            if (i >= listed) {
                EXPECT_EQ(window->getCharacter(), UIStatusWindow::kNoCharacter) << i;
                continue;
            }
            EXPECT_EQ(window->getCharacter(), *(c.members.begin() + i));
            // Window i follows party order and moves down the slots with it: with members 7 and 8,
            // window 0 shows 7 in slot 4 and window 1 shows 8 in slot 5.
            const float* slot = UIItem_ActiveMenu::kSlots[c.firstSlot + i];
            EXPECT_FLOAT_EQ(window->getPosition().getX(), slot[0]);
            EXPECT_FLOAT_EQ(window->getPosition().getY(), slot[1]);
            EXPECT_EQ(window->layoutKind, UIStatusWindow::kFieldLayout);
            EXPECT_EQ(window->getParent(), nullptr) << "the windows take their alpha from the root's update";
        }
    }
    // Back from five members to one, window 0 has to move from slot 2 to slot 5. The root's own
    // record of the place, windowPosition, must follow the layout as well.
    party({7});
    m_root->layoutStatusWindows();
    EXPECT_FLOAT_EQ(m_root->windowPosition[0][0], 1535.0f);
    EXPECT_FLOAT_EQ(m_root->windowPosition[0][1], 912.0f);
}

// Layouts are counted against a starting value, since the fixture and the explicit call have
// already laid the panel out. The setWork calls do no layout themselves; the change is noticed in
// the next frame's update, and an unchanged value in later frames must not count again.
TEST_F(FieldHudTest, TheIconsShowWorksThirtySevenAndThirtyEightAndLayOutOncePerChange) {
    party({7, 8});
    m_root->layoutStatusWindows();
    const std::uint32_t start = m_root->layoutCount;
    m_app.setWork(37, 3);
    frames(1);
    EXPECT_EQ(m_root->layoutCount, start + 1);
    frames(3);
    EXPECT_EQ(m_root->layoutCount, start + 1) << "the same value lays nothing out";
    m_app.setWork(37, 5);
    frames(3);
    EXPECT_EQ(m_root->layoutCount, start + 2) << "3 to 5 lays out exactly once";
    // Above the top window (slot 4 with two members): slot 3 plus (52, 14);
    // cell 5 of the sheet.
    const UIItem_Sprite2* icon = m_root->statusIcons[0];
    // Slot 3 lies at (1609, 738), the place just above the two windows in use, so the icon stands
    // at (1661, 752).
    EXPECT_FLOAT_EQ(icon->getPosition().getX(), 1609.0f + 52.0f);
    EXPECT_FLOAT_EQ(icon->getPosition().getY(), 738.0f + 14.0f);
    // Cells count from 1 and are 88 high, starting at 288 in the sheet: value 5 gives 4 * 88 + 288
    // = 640.
    EXPECT_FLOAT_EQ(icon->getImageUv(0).getY(), 4.0f * 88.0f + 288.0f);
    // Both ends outside the icon range are tried on work 38, which drives the second icon. The 9
    // is a real change of the work, yet it must neither lay the panel out nor leave a visible
    // icon.
    for (const std::int32_t value : {0, 9}) {
        SCOPED_TRACE(value);
        m_app.setWork(38, value);
        const std::uint32_t before = m_root->layoutCount;
        frames(2);
        EXPECT_EQ(m_root->layoutCount, before) << "no icon, no layout";
        EXPECT_FLOAT_EQ(m_root->statusIcons[1]->getColorValue().current.getW(), 0.0f) << "and transparent";
    }
    // Cleared windows lay out again at the next update while an icon shows.
    m_root->clearStatusWindows(UIStatusWindow::kNoCharacter);
    EXPECT_EQ(m_root->findStatusWindow(7), nullptr);
    const std::uint32_t cleared = m_root->layoutCount;
    frames(1);
    EXPECT_EQ(m_root->layoutCount, cleared + 1);
    EXPECT_NE(m_root->findStatusWindow(7), nullptr);
}

// The player is set by hand so that getControlledChara gives the test a character whose
// m_moveSpeed it can switch between walking and standing. Setting 1 shows the panel while walking,
// 2 while standing, and 0 shows it in both; 7 stands for a value outside these and acts like 0.
TEST_F(FieldHudTest, TheHudDisplaySettingFadesThePanelByWalkingAndStanding) {
    CharWork* player = m_field->addCharacter(1);
    ASSERT_NE(player, nullptr);
    m_field->m_player = player;
    ASSERT_EQ(m_field->getControlledChara(), player);
    struct Case {
        std::uint16_t setting;
        float walking;   // the fade after 0.2 s of walking from 0
        float held;      // 0.8 s after stopping (the hold keeps its way)
        float settled;   // 0.6 s after the hold ran out
    } cases[] = {{1, 0.5f, 1.0f, 0.0f}, {2, 0.0f, 0.0f, 1.0f}, {0, 1.0f, 1.0f, 1.0f}, {7, 1.0f, 1.0f, 1.0f}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.setting);
        m_app.getSystemSaveData().setSetting(UIItem_ActiveMenu::kHudDisplayWord, c.setting);
        // The cases share one root, so the fade and the hold start over for each. Setting 2 leaves
        // the fade at 1, and without the reset the next case would find its expected 1 already
        // there.
        m_root->hudFade = 0.0f;
        m_root->hudHoldTimer = 0.0f;
        player->m_moveSpeed = 1.0f;
        // A frame is 0.05 s, so four frames are 0.2 s, half of the 0.4 s a whole fade takes:
        // setting 1 stands at 0.5. The eight frames that follow are 0.4 s, enough to finish it.
        frames(4);
        EXPECT_NEAR(m_root->hudFade, c.walking, 1e-4f);
        // Walking on to the full level (or the empty one), then a stop.
        frames(8);
        player->m_moveSpeed = 0.0f;
        // The hold after a stop lasts 1 s. Sixteen frames are 0.8 s, still inside it, so the
        // walking level stays; sixteen more make 1.6 s, which leaves 0.6 s after the hold for the
        // 0.4 s fade to the standing level.
        frames(16);
        EXPECT_NEAR(m_root->hudFade, c.held, 1e-4f);
        frames(16);
        EXPECT_NEAR(m_root->hudFade, c.settled, 1e-4f);
    }
    // hudFade is the linear progress and getHudAlpha eases it. At 0.5 the curve crosses the line,
    // so 0.25 is tried too: (cos(1.25 pi) + 1) / 2 is about 0.146, well apart from a linear 0.25.
    m_root->hudFade = 0.5f;
    EXPECT_NEAR(m_root->getHudAlpha(), 0.5f, 1e-5f) << "the cosine ease of the fade";
    m_root->hudFade = 0.25f;
    EXPECT_NEAR(m_root->getHudAlpha(), (std::cos(0.25f * 3.14159265f + 3.14159265f) + 1.0f) / 2.0f, 1e-5f);
    // The fade is still at 0.25 here, so an alpha of 1 can only come from the battle's phase. A
    // field without a battle process skips this check.
    if (BattleProcBase* battle = m_field->getBattleProc(); battle != nullptr) {
        battle->phase = 1;
        EXPECT_FLOAT_EQ(m_root->getHudAlpha(), 1.0f) << "a field battle shows the panel whatever the fade";
        battle->phase = 0;
    }
    m_field->m_player = nullptr;
}

// Meters are copies of the character's status, taken at a refresh: changing hp alone shows
// nothing. A running event holds the copy back unless the refresh is forced, and with the event id
// back at 0 the action menu's update brings the new value in by itself.
TEST_F(FieldHudTest, TheWindowsRefreshOutsideEventsAndTheFirstFourFlash) {
    party({7, 8, 9, 10});
    m_root->layoutStatusWindows();
    UIStatusWindow* seven = m_root->findStatusWindow(7);
    ASSERT_NE(seven, nullptr);
    EXPECT_EQ(seven->meters[UIStatusWindow::kMeterHp].value, 100);
    m_app.getCharacterStatus(7)->hp = 40;
    m_field->m_runningEventId = 12;
    m_root->refreshStatusWindows(false);
    EXPECT_EQ(seven->meters[UIStatusWindow::kMeterHp].value, 100) << "a pending event keeps the meters";
    m_root->refreshStatusWindows(true);
    EXPECT_EQ(seven->meters[UIStatusWindow::kMeterHp].value, 40) << "forced";
    m_field->m_runningEventId = 0;
    m_app.getCharacterStatus(7)->hp = 30;
    m_field->getActionMenu().update(kStep);
    EXPECT_EQ(seven->meters[UIStatusWindow::kMeterHp].value, 30) << "the field's frame refreshes them";

    // Windows 4 to 6 hold the same character: only the first four flash.
    for (std::uint32_t n = 4; n < UIItem_ActiveMenu::kWindowCount; ++n) {
        m_root->statusWindows[n]->setCharacter(8);
    }
    // kNoCharacter as the target means whoever the window holds, so the windows of 7, 8, 9 and 10
    // must all flash.
    m_root->flashStatusMeters(UIStatusWindow::kNoCharacter, UIStatusWindow::kMeterEp, UIStatusWindow::kFlashMeter);
    for (std::uint32_t n = 0; n < UIItem_ActiveMenu::kWindowCount; ++n) {
        EXPECT_EQ(m_root->statusWindows[n]->meters[UIStatusWindow::kMeterEp].flash > 0.0f, n < 4) << n;
    }
    frames(20);
    // With a character named, just the window holding it flashes. The HP meter is used this time,
    // so the earlier flash of the EP meters cannot be mistaken for this one.
    m_root->flashStatusMeters(9, UIStatusWindow::kMeterHp, UIStatusWindow::kFlashMeter);
    for (std::uint32_t n = 0; n < 4; ++n) {
        const bool nine = m_root->statusWindows[n]->getCharacter() == 9;
        EXPECT_EQ(m_root->statusWindows[n]->meters[UIStatusWindow::kMeterHp].flash > 0.0f, nine) << n;
    }
}

// Bit 0x1 of the mask stands for the status panel. Hiding has to wait for the fade: the panel
// stays in the tree for the 0.2 s and is hidden by the sixth frame, at 0.3 s. Showing works the
// other way round, unhiding and laying out within the call, before any frame runs.
TEST_F(FieldHudTest, HiddenGroupsHideAfterTheirFadeAndShowingLaysThePanelOut) {
    m_field->showFieldHud(0.0f, 0x1F);
    m_field->hideFieldHud(0.2f, 0x1);
    EXPECT_FALSE(m_root->statusPanel->isHiddenInTree()) << "fading";
    frames(6);
    EXPECT_TRUE(m_root->statusPanel->isHiddenInTree()) << "hidden once the fade ends";
    const std::uint32_t before = m_root->layoutCount;
    m_field->showFieldHud(0.2f, 0x1);
    EXPECT_FALSE(m_root->statusPanel->isHiddenInTree());
    EXPECT_EQ(m_root->layoutCount, before + 1);
}

TEST_F(FieldHudTest, TheGaugeHasACellPerHundredAndFillsFromTheBottom) {
    struct Case {
        std::int32_t capacity;
        std::int32_t cells;
    } capacities[] = {{3, 3}, {0, 0}, {130, 130}, {500, 130}, {-2, 0}};
    // The work holds the number of cells, not AP, and the count is kept within 0 to 130: 500 gives
    // 130 and -2 gives 0.
    for (const Case& c : capacities) {
        m_app.setWork(UIItem_ActiveChargeGauge::kCapacityWork, c.capacity);
        EXPECT_EQ(UIItem_ActiveChargeGauge::cellCount(), c.cells) << c.capacity;
    }
    // 250 AP: two full cells and the third half; 95 looks 90, 1 a tenth.
    struct Fill {
        std::uint16_t ap;
        std::int32_t cell;
        float share;
    } fills[] = {{250, 0, 1.0f}, {250, 1, 1.0f}, {250, 2, 0.5f}, {250, 3, 0.0f},
                 {95, 0, 0.9f},  {1, 0, 0.1f},   {0, 0, 0.0f},   {300, 2, 1.0f}};
    // A cell's share is the AP above the cells below it, over 100, cut down to tenths: 250 leaves
    // 50 for cell 2, which is 0.5, and 95 shows as 0.9. An amount too small for a tenth still
    // shows one, so 1 AP does not look like none.
    for (const Fill& f : fills) {
        EXPECT_FLOAT_EQ(UIItem_ActiveChargeGauge::cellFill(f.ap, f.cell), f.share) << f.ap << " cell " << f.cell;
    }
    // The empty part of a cell 37 high is what pushes the fill's top down, so a half full cell
    // starts 18.5 below its top edge.
    EXPECT_FLOAT_EQ(37.0f * (1.0f - UIItem_ActiveChargeGauge::cellFill(250, 2)), 18.5f) << "the third cell's top";
}

TEST_F(FieldHudTest, TheGaugeGlowsOnARiseFollowsTheApAndHidesUnderItsFlag) {
    // setAp gives back the size of the change without its sign: 0 to 120 is 120, 120 to 100 is 20.
    // The glow needs both the request and a rise, so each is tried without the other before 30 to
    // 60 has both.
    EXPECT_EQ(m_gauge->setAp(120, false), 120);
    EXPECT_FALSE(m_gauge->isFlashing()) << "no glow asked";
    EXPECT_EQ(m_gauge->setAp(100, true), 20) << "the size of the change";
    EXPECT_FALSE(m_gauge->isFlashing()) << "a fall does not glow";
    (void)m_gauge->setAp(30, false);
    EXPECT_EQ(m_gauge->setAp(60, true), 30);
    EXPECT_TRUE(m_gauge->isFlashing());
    m_app.setFlag(UIItem_ActiveChargeGauge::kHiddenFlag);
    EXPECT_FALSE(m_gauge->isShown());
    ASSERT_NE(m_app.getItemManager(), nullptr);
    // Three cells make room for 300 AP, so 210 fits and fills two of them, which the pulse check
    // further down relies on.
    m_app.setWork(UIItem_ActiveChargeGauge::kCapacityWork, 3);
    m_app.getItemManager()->setAP(210, false);
    (void)m_gauge->update(kStep);
    EXPECT_EQ(m_gauge->getShownAp(), 210) << "hidden, it still follows the AP";
    m_app.resetFlag(UIItem_ActiveChargeGauge::kHiddenFlag);
    EXPECT_TRUE(m_gauge->isShown());
    // Two full cells: the glow follows the two-second pulse.
    for (std::int32_t n = 0; n < 10; ++n) {
        (void)m_gauge->update(0.1f);
    }
    EXPECT_FLOAT_EQ(m_gauge->apGlow, m_gauge->apPulse);
}

// The HUD over the maps the player walks: a map's entry fades every part in
// and puts the gauge at the lower left; a talk takes it all away at once and
// gives it back at its end; a battle starting on the field takes it away;
// the title's map never shows it.
class FieldHudOnMaps : public FieldHudTest {
protected:
    // The base's files are written first and the title's map is added to them. Its one entry,
    // EN_a, is the one the last step of the test enters by.
    void writeFiles() override {
        FieldHudTest::writeFiles();
        writeMap("title00", "Ops version=1\n  Entrys\n    EntryBox name=\"EN_a\"\n");
    }
    // An item under a hidden parent can still carry a full alpha of its own, so hidden counts as 0
    // before the alpha is asked.
    float partAlpha(const UIItem* part) const { return part->isHiddenInTree() ? 0.0f : part->getWorldAlpha(true); }
};

TEST_F(FieldHudOnMaps, AWalkedMapShowsTheHudATalkOrABattleTakesItAway) {
    const FieldHud& hud = m_field->getActionMenu();
    EXPECT_EQ(hud.getShownParts(), 0xFFu) << "every part with the map";
    EXPECT_FLOAT_EQ(hud.getFadeTime(), 0.4f);
    EXPECT_FLOAT_EQ(partAlpha(m_root->activeTodo), 0.0f) << "the to-do list fades in from nothing";
    // Ten frames are 0.5 s, past the 0.4 s fade, so every part asked here must have reached
    // exactly 1.
    frames(10);
    EXPECT_FLOAT_EQ(partAlpha(m_root->activeTodo), 1.0f);
    EXPECT_FLOAT_EQ(partAlpha(m_root->calendar), 1.0f);
    EXPECT_FLOAT_EQ(partAlpha(m_root->statusPanel), 1.0f);
    EXPECT_TRUE(m_gauge->isOnScreen());
    EXPECT_FLOAT_EQ(m_gauge->getPosition().getY(), 978.0f);

    ScriptFieldMap* world = getFieldMap();
    ASSERT_NE(world, nullptr);
    // One frame is far shorter than a fade, so an alpha of 0 after it shows that the talk's hiding
    // skips the fade.
    world->hideFieldHudNow();
    frames(1);
    EXPECT_EQ(hud.getShownParts(), 0u) << "a talk begins";
    EXPECT_FLOAT_EQ(partAlpha(m_root->calendar), 0.0f) << "at once";
    EXPECT_FALSE(m_gauge->isOnScreen());
    world->showFieldHud(0.4f);
    EXPECT_EQ(hud.getShownParts(), 0xFFu) << "the talk ends";
    frames(10);
    EXPECT_FLOAT_EQ(partAlpha(m_root->statusPanel), 1.0f);

    // The next map is named as the current one, so this is a battle on the field itself rather
    // than one behind a change of map.
    m_app.setNextMapName(m_app.getCurrentMapName());
    (void)m_field->startPendingBattle();
    frames(1);
    EXPECT_EQ(hud.getShownParts(), 0u) << "a battle takes the screen";
    EXPECT_FLOAT_EQ(partAlpha(m_root->statusPanel), 0.0f);
    EXPECT_FALSE(m_gauge->isOnScreen());

    // The battle has already left the shown parts at 0, so that mask alone could not tell whether
    // the title tried to show the HUD. The count of fade ins can: it must not move over the entry.
    const std::uint32_t shown = hud.getFadeInCount();
    enter("title00", "EN_a");
    EXPECT_EQ(hud.getFadeInCount(), shown) << "no HUD over the title";
    EXPECT_EQ(hud.getShownParts(), 0u);
}

}  // namespace
