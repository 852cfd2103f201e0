// Every page change of the camp menu: the old page slides out, the new one
// is prepared and slides in over the same 0.2 s, with the title band and
// the bar of the page put in place.
#include "game/app/kx3_app.h"
#include "game/camp/field_menus.h"
#include "game/camp/menu/camp_item_list.h"
#include "game/camp/menu/camp_menu_internal.h"
#include "game/camp/menu/ui_camp_button.h"
#include "game/field/char_work.h"
#include "game/field/field_map.h"
#include "game/ui/ui_char_image.h"
#include "game/ui/ui_char_status.h"
#include "game/ui/ui_item.h"
#include "game/ui/ui_list.h"
#include "game/ui/ui_num.h"
#include "game/ui/ui_option_mgr.h"
#include "game/ui/ui_sprite.h"
#include "game/ui/ui_tactics.h"
#include "game/ui/ui_tgt_list.h"

namespace {

// The item page's list on its first tab, built afresh, and the party as the
// targets its items may go to.
void enterItemList(CampMenu& menu) {
    // The cast gives null for a missing panel as well as for one of another type, and the list
    // steps are then skipped.
    if (auto* items = dynamic_cast<UIItem_List*>(menu.m_uiPanels[CampItemList::kListPanel])) {
        items->menu.selectTab(0);
        items->setCursor(0, 0);
    }
    // Cleared before the build, so the list does not start from the tab of an earlier visit.
    menu.m_itemTab = -1;
    menu.buildItemList(false, false, false);
    if (auto* targets = dynamic_cast<UIItem_TgtList*>(menu.m_uiPanels[114])) {
        const Zizuz::PArray<std::uint16_t>& members = CampParty::members();
        targets->setMembers(members.begin(), members.count(), false);
    }
}

// The two character status panels and the two attack-level panels go under
// a page's two columns (the attack-level ones at (128, 668)); with show,
// each is shown at full alpha at once.
constexpr std::uint32_t kStatusPanel = 91;
// Column c takes panels 91 + c and 109 + c, so the right column gets 92 and 110.
constexpr std::uint32_t kAttackPanel = 109;
void placeStatusPanels(CampMenu& menu, UIItem* left, UIItem* right, bool withAttack, bool show) {
    UIItem* columns[2] = {left, right};
    for (std::uint32_t c = 0; c < 2; ++c) {
        if (columns[c] == nullptr) {
            continue;
        }
        // Without withAttack the second entry is null: the attack panel keeps its former parent,
        // place and alpha.
        UIItem* panels[2] = {menu.m_uiPanels[kStatusPanel + c], withAttack ? menu.m_uiPanels[kAttackPanel + c] : nullptr};
        for (UIItem* panel : panels) {
            if (panel == nullptr) {
                continue;
            }
            // The pages share this one set of panels, so each page that uses them has to take them
            // over from the page before. Without show, their visibility and alpha stay as they
            // were.
            panel->setParent(columns[c]);
            if (show) {
                panel->show();
                panel->fadeTo(1.0f, 0.0f, 0);
            }
        }
        if (panels[1] != nullptr) {
            panels[1]->moveTo(128.0f, 668.0f, 0.0f, 0);
        }
    }
}

// One length for leaving and entering, so the old page is gone at the moment the new one arrives.
constexpr float kSlide = 0.2f;
constexpr float kCursorMove = 0.075f;

// Each pair of calls sets the start with zero time and then the end with kSlide, so the item
// leaves from rest at full alpha even if an earlier slide was cut short. The item's rest place
// must be (0, 0), as y is forced to 0 too.
void slideOut(UIItem* item, float x, std::int32_t alphaCurve) {
    if (item == nullptr) {
        return;
    }
    item->addFlags(UIItem::kAutoHide);
    item->moveTo(0.0f, 0.0f, 0.0f, 0);
    item->moveTo(x, 0.0f, kSlide, 3);
    item->fadeTo(1.0f, 0.0f, 0);
    item->fadeTo(0.0f, kSlide, alphaCurve);
}

// The reverse of slideOut, beginning with show() because the panel may have been hidden since it
// last left. Pages mostly enter from +480 and leave to -480, so both move left; coming back from
// the options, the system page enters from -480 and both move right.
void slideIn(UIItem* item, float x, std::int32_t alphaCurve) {
    if (item == nullptr) {
        return;
    }
    item->show();
    item->moveTo(x, 0.0f, 0.0f, 0);
    item->moveTo(0.0f, 0.0f, kSlide, 3);
    item->fadeTo(0.0f, 0.0f, 0);
    item->fadeTo(1.0f, kSlide, alphaCurve);
}

// The character list under a page's panel, shown, fading in over 0.2 s
// (or at once).
void showCharListUnder(UIItem* list, UIItem* panel, bool fade) {
    // Without a panel the list stays under its former parent, untouched.
    if (list == nullptr || panel == nullptr) {
        return;
    }
    list->setParent(panel);
    list->show();
    list->fadeTo(fade ? 0.0f : 1.0f, 0.0f, 0);
    if (fade) {
        list->fadeTo(1.0f, kSlide, 3);
    }
}

// The start is set explicitly, so the result does not depend on the alpha the item has now. Null
// is accepted, which lets callers pass optional widgets unchecked.
void fadeFromTo(UIItem* item, float from, float to, float time, std::int32_t curve) {
    if (item != nullptr) {
        item->fadeTo(from, 0.0f, 0);
        item->fadeTo(to, time, curve);
    }
}

void moveFromTo(UIItem* item, float x0, float y0, float x1, float y1, float time, std::int32_t curve) {
    if (item != nullptr) {
        item->moveTo(x0, y0, 0.0f, 0);
        item->moveTo(x1, y1, time, curve);
    }
}

// A decoration strip under a page's panel at its place and turn, shown at
// alpha 1, or fading in from 0 over the slide; a missing panel leaves it.
void placeStrip(UIItem_Sprite* strip, UIItem* panel, float x, float y, float degrees, bool fadeIn) {
    if (strip == nullptr || panel == nullptr) {
        return;
    }
    strip->setParent(panel);
    strip->show();
    strip->moveTo(x, y, 0.0f, 0);
    strip->rotateTo(degrees, 0.0f, 0);
    // Without fadeIn both ends are 1 and the time is 0, so the strip stands at full alpha at once.
    fadeFromTo(strip, fadeIn ? 0.0f : 1.0f, 1.0f, fadeIn ? kSlide : 0.0f, 3);
}

// The pages' pair of strips, one of each decoration set (sprite n of set s
// under panel s).
void placeStripPair(CampMenu& menu, std::uint32_t n, UIItem* left, UIItem* right, float x, float y, float degrees) {
    // The same strips serve several pages, so place and turn are set anew each time: sprite 2
    // stands at 112 degrees on the costume page and at 102 on the lumicore and system pages.
    placeStrip(menu.m_uiDecoration[0][n], left, x, y, degrees, false);
    placeStrip(menu.m_uiDecoration[1][n], right, x, y, degrees, false);
}

// The title band shows cell k (the title of page k + 1).
void showTitleCell(UIItem_Sprite* band, std::int32_t cell, float fromY, float toY) {
    if (band == nullptr) {
        return;
    }
    // The shared function of the same name only moves the texture, by 288 texels for cell 6; the
    // band's place and fade are set here.
    CampMenuUi::showTitleCell(band, cell);
    band->show();
    fadeFromTo(band, 0.0f, 1.0f, kSlide, 2);
    moveFromTo(band, 872.0f, fromY, 872.0f, toY, kSlide, 2);
}

}  // namespace

// Chooses the bar from m_page, so the new page must be stored there before the call. The main page
// has the header and its subpages the footer; either rises 480 units, for the footer from 1316 to
// 836.
void CampMenu::showPageBar() {
    UIItem* bar = m_page != kMainPage && m_page != kClosed ? static_cast<UIItem*>(m_uiFooter)
                                                            : static_cast<UIItem*>(m_uiHeader);
    if (bar == nullptr) {
        return;
    }
    const bool lower = bar == m_uiFooter;
    bar->show();
    fadeFromTo(bar, 0.0f, 1.0f, kSlide, 2);
    moveFromTo(bar, 0.0f, lower ? 1316.0f : 1234.0f, 0.0f, lower ? 836.0f : 754.0f, kSlide, 2);
}

// Takes the page kind as an argument because setPage has already put the new page in m_page when
// the old one leaves. The title and bar go down the 480 units they came up, the title from 756 to
// 1236 on the main page.
void CampMenu::hidePageBar(bool mainPage) {
    if (m_uiPageTitle != nullptr) {
        fadeFromTo(m_uiPageTitle, 1.0f, 0.0f, kSlide, 2);
        moveFromTo(m_uiPageTitle, 872.0f, mainPage ? 756.0f : 802.0f, 872.0f, mainPage ? 1236.0f : 1282.0f, kSlide, 2);
    }
    UIItem* bar = mainPage ? static_cast<UIItem*>(m_uiHeader) : static_cast<UIItem*>(m_uiFooter);
    if (bar == nullptr) {
        return;
    }
    fadeFromTo(bar, 1.0f, 0.0f, kSlide, 2);
    moveFromTo(bar, 0.0f, mainPage ? 754.0f : 836.0f, 0.0f, mainPage ? 1234.0f : 1316.0f, kSlide, 2);
}

// Only clears the sprites' texture pointers; no texture is released here.
void CampMenu::dropImageTextures() {
    auto drop = [](UIItem_Sprite* image) {
        if (image != nullptr && image->sprite != nullptr) {
            image->sprite->m_texture = nullptr;
        }
    };
    for (std::uint32_t n = 0; n < m_uiCharImages.count(); ++n) {
        drop(m_uiCharImages[n]);
    }
    drop(m_uiCharImageSelect);
    drop(m_uiCharImageSW_A);
}

// Undoes the parking at -480 that openMenu does for a direct open on the equipment, item or
// lumicore page.
void CampMenu::showPanelRoot() {
    if (m_uiPanelRoot == nullptr) {
        return;
    }
    moveFromTo(m_uiPanelRoot, -480.0f, 0.0f, 0.0f, 0.0f, kSlide, 3);
    fadeFromTo(m_uiPanelRoot, 0.0f, 1.0f, kSlide, 3);
}

// Stores the new page first, because showPageBar and enterPage read m_page, and keeps the old one
// in a local for the leaving switch and for enterPage. Nothing stops a call with the current page:
// it plays that page's leaving and then its entry.
void CampMenu::setPage(std::int32_t newPage) {
    const std::int32_t old = m_page;
    m_page = newPage;
    // The main page and closing leave m_lastSubPage alone, so it still names the last subpage
    // visited.
    if (newPage != kMainPage && newPage != kClosed) {
        m_lastSubPage = newPage;
    }
    // The old page leaves.
    switch (old) {
        case kMainPage:
            // Closing from the main page slides nothing out here: the member row, the title and
            // the header keep their places.
            if (newPage != kClosed) {
                slideOut(m_uiCharRoot, -480.0f, 3);
                if (m_membersShown.count() == 1 && m_uiCharImageSelect != nullptr) {
                    m_uiCharImageSelect->fadeTo(0.0f, kSlide, 3);
                }
                for (UIItem* item : {static_cast<UIItem*>(m_uiVariantBase), static_cast<UIItem*>(m_uiVariant[0]),
                                     static_cast<UIItem*>(m_uiVariant[1]), static_cast<UIItem*>(m_uiVariant[2]),
                                     static_cast<UIItem*>(m_uiVariant[3])}) {
                    if (item != nullptr) {
                        item->fadeTo(0.0f, 0.0f, 0);
                    }
                }
                hidePageBar(true);
            }
            break;
        case kEquipPage:
        case kCostumePage:
            // The two pages share the stage but have different roots, so the old page decides
            // which one leaves. m_stagePageActive is cleared even for a change from one to the
            // other; enterPage sets it again.
            slideOut(old == kEquipPage ? m_uiStageRoot : m_uiPanels[35], -480.0f, 3);
            m_stagePageActive = 0;
            hidePageBar(false);
            break;
        case kLumicorePage:
            slideOut(m_uiPanels[70], -480.0f, 3);
            // placeStatusPanels sets no position for panels 91 and 92, so a place left over from
            // this page would carry over to the next one that uses them.
            for (std::uint32_t n : {91u, 92u}) {
                if (m_uiPanels[n] != nullptr) {
                    m_uiPanels[n]->moveTo(128.0f, 192.0f, 0.0f, 0);
                    m_uiPanels[n]->fadeTo(0.0f, 0.0f, 0);
                }
            }
            m_stagePageActive = 0;
            hidePageBar(false);
            break;
        case kItemPage: slideOut(m_uiPanels[111], -480.0f, 3); hidePageBar(false); break;
        case kCraftsPage: slideOut(m_uiPanels[87], -480.0f, 0); hidePageBar(false); break;
        case kTacticsPage:
            slideOut(m_uiPanels[122], -480.0f, 3);
            hidePageBar(false);
            // The board lets the menu's cursor go.
            if (auto* board = dynamic_cast<UIItem_Tactics*>(m_uiPanels[123]); board != nullptr && board->highlight) {
                // The added colour is taken off before the pointer is dropped; afterwards the
                // board could no longer reach the item and it would keep its glow.
                board->highlight->addColorTo(0.0f, 0.0f, 0.0f, 0.0f, 0.0f, 0);
                board->highlight = nullptr;
            }
            break;
        case kLinkPage: slideOut(m_uiPanels[116], -105.0f, 3); hidePageBar(false); break;
        case kSystemPage:
            // The options and the help book belong to the system page, so its title and footer
            // stay for them. The options entry slides panel 126 out itself, and the help book
            // pages leave it where it is.
            if (newPage != kOptionsPage && newPage != kHelpBookPage0 && newPage != kHelpBookPage1) {
                slideOut(m_uiPanels[126], -480.0f, 3);
                if (m_uiPanels[127] != nullptr) {
                    m_uiPanels[127]->fadeTo(0.0f, 0.0f, 0);
                }
                if (m_uiPlayTime != nullptr) {
                    m_uiPlayTime->fadeTo(0.0f, 0.0f, 0);
                }
                hidePageBar(false);
            }
            break;
        case kOptionsPage:
            // Moves opposite to the options entry: panel 128 goes back to the right and panel 126
            // returns from the left. The title and footer need nothing, as they stayed up.
            slideOut(m_uiPanels[128], 480.0f, 3);
            slideIn(m_uiPanels[126], -480.0f, 3);
            break;
        default: break;
    }
    // Comes after the leaving steps because both pages may use the title band, the footer and the
    // status panels, and the settings of the new page have to be the last ones made.
    enterPage(old, false);
}

// Enters the page that m_page names. The old page only decides where the cursor lands on the main
// page and whether the system page is a return from one of its own screens.
void CampMenu::enterPage(std::int32_t old, bool argument) {
    (void)argument;
    const std::int32_t page = m_page;
    m_pageState = 0;
    auto cursorIn = [this] { fadeFromTo(m_uiCursor, 0.0f, 1.0f, kSlide, 3); };
    // An entry outside the icon array gives null instead of a read past its end.
    auto iconOf = [this](std::int32_t entry) -> UIItem* {
        return entry >= 0 && entry < static_cast<std::int32_t>(m_uiMainIcons.count())
                   ? reinterpret_cast<UIItem*>(m_uiMainIcons[entry])
                   : nullptr;
    };
    switch (page) {
        case kMainPage: {
            // Entry k leads to page k + 1, so the cursor returns to the entry just left: coming
            // from page 3 it lands on entry 2. An old page that fits neither test leaves the
            // cursor as it was.
            if (old >= 2 && old <= 8) {
                m_mainCursor = old - 1;
            } else if (old == 1 || old == kClosed) {
                m_mainCursor = 0;
            }
            m_swapState = 0;
            m_memberCursor = 0;
            m_memberScroll = 0;
            // Held within 0 to 8 for the title only; m_mainCursor itself is not changed.
            const std::int32_t cell = m_mainCursor < 0 ? 0 : m_mainCursor > 8 ? 8 : m_mainCursor;
            showTitleCell(m_uiPageTitle, cell, 1236.0f, 756.0f);
            // With kNoCapture the start is already the rest place, so the row fades in without
            // sliding.
            slideIn(m_uiCharRoot, (m_openFlags & kNoCapture) != 0 ? 0.0f : 480.0f, 3);
            if (m_membersShown.count() == 1 && m_uiCharImageSelect != nullptr) {
                m_uiCharImageSelect->fadeTo(1.0f, kSlide, 3);
            }
            if (KX3App* app = CampMenuFlow::app()) {
                const std::int32_t variant = app->getMenuVariant(true);
                if (m_uiVariantBase != nullptr) {
                    m_uiVariantBase->show();
                    m_uiVariantBase->fadeTo(0.0f, 0.0f, 0);
                }
                // All overlays are cleared first, so the one from an earlier visit does not stay
                // when the variant has changed.
                for (UIItem_Sprite* overlay : m_uiVariant) {
                    if (overlay != nullptr) {
                        overlay->show();
                        overlay->fadeTo(0.0f, 0.0f, 0);
                    }
                }
                // Variants 1 to 4 use overlay variant - 1, so 3 shows m_uiVariant[2]; any other
                // value leaves the base and the overlays clear.
                if (variant >= 1 && variant <= 4 && m_uiVariantBase != nullptr) {
                    m_uiVariantBase->fadeTo(1.0f, kSlide, 3);
                    if (m_uiVariant[variant - 1] != nullptr) {
                        m_uiVariant[variant - 1]->fadeTo(1.0f, kSlide, 3);
                    }
                }
            }
            showPageBar();
            // Has to come before the row is laid out; afterwards it would wipe any picture the
            // layout had put on the widgets.
            dropImageTextures();
            layoutMemberRow(false, 0.0f, 0, false);
            m_stage.placeCursorOn(iconOf(m_mainCursor), kCursorMove, 24.0f, 0.0f, 2, true);
            setCursorTarget(iconOf(m_mainCursor));
            markMember(2, 0, m_membersShown.count() <= 1);
            if (m_uiPortraitStatus[1] != nullptr) {
                m_uiPortraitStatus[1]->moveTo(m_membersShown.count() == 1 ? 1152.0f : 786.6f, 1073.28f, 0.0f, 0);
            }
            placeNamePlates();
            break;
        }
        case kEquipPage:
        case kCostumePage: {
            m_stage.prepareModelItems();
            showTitleCell(m_uiPageTitle, page == kEquipPage ? 0 : 6, 1282.0f, 802.0f);
            showPageBar();
            cursorIn();
            slideIn(page == kEquipPage ? m_uiStageRoot : m_uiPanels[35], 480.0f, page == kEquipPage ? 3 : 0);
            // There is one character list, panel 88, and each page that needs it moves it under
            // its own root. The costume page shows it at once, the equipment page fades it in.
            showCharListUnder(m_uiPanels[88], page == kEquipPage ? m_uiStageRoot : m_uiPanels[35], page == kEquipPage);
            if (page == kEquipPage) {
                placeStatusPanels(*this, m_uiPanels[0], m_uiPanels[1], true, false);
            } else {
                placeStatusPanels(*this, m_uiPanels[36], m_uiPanels[37], false, false);
            }
            if (page == kEquipPage) {
                placeStripPair(*this, 1, m_uiPanels[0], m_uiPanels[1], 1383.0f, 228.0f, 248.0f);
            } else {
                placeStripPair(*this, 2, m_uiPanels[36], m_uiPanels[37], 518.0f, 1124.0f, 112.0f);
            }
            m_stagePageActive = 1;
            // No character counts as shown, so the one left from an earlier visit is not taken for
            // the one showCharacter is about to set up.
            m_shownChar = -1;
            // The default view comes first because the costume page may replace it below with the
            // character's stored view; resetting later would lose that.
            m_stage.resetModelView(page == kEquipPage ? CampCharStage::kEquipView : CampCharStage::kCostumeView);
            if (page == kEquipPage) {
                m_stage.placeCursorOnEquipSlot(0, 0.0f, 2);
            } else {
                m_stage.placeCursorOnCostumeSlot(0, 0.0f, 2);
            }
            m_stage.setStatusPanelMode(page == kEquipPage ? 1 : 2);
            // May be kNoCharacter, so the costume branch below tests for it before using the value
            // as an index.
            const std::uint16_t selected = m_stage.selectedCharacter();
            m_stage.showCharacter(static_cast<std::int16_t>(selected), page, true);
            if (page == kEquipPage) {
                if (CharWork* model = m_stage.getCampModel(selected, CampCharStage::kFollowLink)) {
                    model->activate(true);
                    (void)model->callAniFunction("OnCampIn", 0);
                }
            } else if (selected == CampCharStage::kNoCharacter) {
                m_stage.m_costumePose = 1;
            } else if (selected < CampCharStage::kCharacters) {
                // Only ids below kCharacters have a stored view; for any other the view just reset
                // stays. The pose goes to the model's hook, while the angles, distance and offsets
                // go straight into the stage's fields.
                const CampCharStage::CharView view = m_stage.storedView(selected);
                m_stage.playCostumeHook(m_stage.getCampModel(selected, CampCharStage::kCreate), view.pose);
                m_stage.m_viewPitch = view.pitch;
                m_stage.m_viewYaw = view.yaw;
                m_stage.m_viewDistance = view.distance;
                m_stage.m_viewOffsetX = view.offsetX;
                m_stage.m_viewOffsetY = view.offsetY;
            }
            break;
        }
        case kLumicorePage:
            m_stage.prepareBoardItems();
            showTitleCell(m_uiPageTitle, 1, 1282.0f, 802.0f);
            showPageBar();
            cursorIn();
            slideIn(m_uiPanels[70], 480.0f, 3);
            showCharListUnder(m_uiPanels[88], m_uiPanels[70], true);
            placeStatusPanels(*this, m_uiPanels[71], m_uiPanels[72], true, false);
            // Not when the menu opened on this page.
            if (m_stage.m_lumicoreDirect == 0 && m_stage.m_lumicoreFromTeam == 0) {
                placeStripPair(*this, 2, m_uiPanels[71], m_uiPanels[72], 518.0f, 1124.0f, 102.0f);
            }
            m_stagePageActive = 1;
            m_shownChar = -1;
            m_stage.placeCursorOn(m_uiPanels[74], kCursorMove, 20.0f, 0.0f, 2, true);
            m_stage.setStatusPanelMode(3);
            m_stage.showCharacter(static_cast<std::int16_t>(m_stage.selectedCharacter()), page, true);
            break;
        case kItemPage:
        case kCraftsPage:
        case kTacticsPage:
        case kLinkPage: {
            static constexpr std::uint32_t kRoots[] = {111, 87, 122, 116};
            static constexpr float kFrom[] = {480.0f, 480.0f, 480.0f, 105.0f};
            // Indexes kRoots and kFrom, so the four page numbers must stay consecutive in the
            // order item, crafts, tactics, link. The crafts page gives 1, panel 87 from 480; the
            // link page gives 3, panel 116 from 105, the same distance it leaves by.
            const std::int32_t n = page - kItemPage;
            showTitleCell(m_uiPageTitle, page - 1, 1282.0f, 802.0f);
            showPageBar();
            // The tactics page neither fades the menu's cursor in nor places it below.
            if (page != kTacticsPage) {
                cursorIn();
            }
            slideIn(m_uiPanels[kRoots[n]], kFrom[n], page == kCraftsPage ? 0 : 3);
            if (page != kTacticsPage) {
                m_mainCursor = 0;
            }
            if (page == kTacticsPage) {
                m_swapState = 1;
                // The faces of front and reserve members are asked for before prepareTacticsPage
                // runs.
                for (std::uint32_t i = 0; i < m_membersFront.count(); ++i) {
                    (void)loadBattleFace(static_cast<std::int16_t>(m_membersFront[i]));
                }
                for (std::uint32_t i = 0; i < m_membersReserve.count(); ++i) {
                    (void)loadBattleFace(static_cast<std::int16_t>(m_membersReserve[i]));
                }
                showCharListUnder(m_uiPanels[88], m_uiPanels[122], true);
                // One status panel names the member under the cursor.
                placeStatusPanels(*this, m_uiPanels[122], nullptr, true, true);
                // The call above had no right column and so never touched panel 92. It is taken
                // over here and hidden, or it would stay under the panel of the page that used it
                // last.
                if (UIItem* second = m_uiPanels[kStatusPanel + 1]) {
                    second->setParent(m_uiPanels[122]);
                    second->hide();
                    second->fadeTo(0.0f, 0.0f, 0);
                }
                prepareTacticsPage();
                m_linkRefresh = 1;
            }
            m_shownChar = -1;
            if (page != kTacticsPage) {
                m_stage.placeCursorOn(m_uiPanels[page == kItemPage ? 112 : page == kCraftsPage ? 98 : 121], 0.0f,
                                      0.0f, 0.0f, 2, true);
            }
            if (page == kCraftsPage) {
                showCharListUnder(m_uiPanels[88], m_uiPanels[87], true);
                placeStatusPanels(*this, m_uiPanels[89], m_uiPanels[90], true, true);
                prepareCraftsPage();
            } else if (page == kLinkPage) {
                showCharListUnder(m_uiPanels[88], m_uiPanels[116], true);
                if (m_uiPanels[119] != nullptr) {
                    m_uiPanels[119]->show();
                    m_uiPanels[119]->fadeTo(0.0f, 0.0f, 0);
                    m_uiPanels[119]->fadeTo(1.0f, kSlide, 3);
                }
                prepareLinkPage();
            } else if (page == kItemPage) {
                enterItemList(*this);
            }
            break;
        }
        case kSystemPage:
            // On a return the cursor goes to the entry that led away: 5 for the options, 4 and 3
            // for the two help book pages. No slide is needed, since setPage has already brought
            // panel 126 back from the options and the help book never moved it.
            if (old == kOptionsPage || old == kHelpBookPage0 || old == kHelpBookPage1) {
                m_mainCursor = old == kOptionsPage ? 5 : old == kHelpBookPage1 ? 4 : 3;
            } else {
                showTitleCell(m_uiPageTitle, 7, 1282.0f, 802.0f);
                showPageBar();
                cursorIn();
                slideIn(m_uiPanels[126], 480.0f, 3);
                // Takes off the glow left from an earlier visit before updateSystemEntryColours
                // sets the colours for the new cursor.
                for (UIItem* entry : m_uiSystemEntries) {
                    if (entry != nullptr) {
                        entry->addColorTo(0.0f, 0.0f, 0.0f, 0.0f, 0.0f, 0);
                    }
                }
                // This page has a single panel, so only the left set's strip is placed; the right
                // one is hidden because it may still be shown under another page's panel.
                placeStrip(m_uiDecoration[0][2], m_uiPanels[126], 518.0f, 1124.0f, 102.0f, true);
                if (UIItem_Sprite* other = m_uiDecoration[1][2]) {
                    other->hide();
                }
                if (m_uiPlayTime != nullptr) {
                    m_uiPlayTime->show();
                    fadeFromTo(m_uiPlayTime, 0.0f, 1.0f, kSlide, 3);
                }
                m_mainCursor = 0;
            }
            updateSystemEntryColours();
            // m_mainCursor is used as an index unchecked, so both branches above have to set it:
            // the main menu's value means something else here.
            m_stage.placeCursorOn(m_uiSystemEntries[m_mainCursor], kCursorMove, 20.0f, 0.0f, 2, true);
            break;
        case kOptionsPage:
            // The screen built with the menu opens on its first tab with
            // the settings as they are now.
            if (m_optionPanel != nullptr) {
                m_optionPanel->showFirstPage();
            }
            // The system panel leaves here and not in setPage, which skips its leaving steps for
            // this page.
            slideIn(m_uiPanels[128], 480.0f, 3);
            slideOut(m_uiPanels[126], -480.0f, 3);
            m_mainCursor = 0;
            m_stage.placeCursorOn(m_optionPanel, kCursorMove, 0.0f, 0.0f, 2, true);
            if (m_optionPanel != nullptr) {
                m_optionPanel->resetValues(1);
            }
            break;
        case kHelpBookPage0:
        case kHelpBookPage1:
            // Only the cursor is reset: the system panel, its title and its footer stay as they
            // were.
            m_mainCursor = 0;
            break;
        default: break;
    }
}
