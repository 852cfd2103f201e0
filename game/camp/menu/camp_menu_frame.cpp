// The open camp menu's frame: the guards that freeze it while another screen
// has the input, the counters, the clock and the highlight pulse, the page
// dispatch, the widget updates with the stand-image cache, the leave
// sequence after a load or the return to the title, and the two draw hooks.
#include <cmath>
#include <cstring>

#include "game/app/kx3_app.h"
#include "game/app/save/save_image_layout.h"
#include "game/camp/field_menus.h"
#include "game/camp/menu/camp_menu_char_image.h"
#include "game/camp/menu/camp_menu_internal.h"
#include "game/camp/menu/camp_menu_services.h"
#include "game/camp/menu/ui_camp_button.h"
#include "game/camp/screens/camp_pages.h"
#include "game/draw/sprite_renderer.h"
#include "game/field/field_map.h"
#include "game/missions/item_manager.h"
#include "game/script/script_thread.h"
#include "game/tables/small_tables.h"
#include "game/title/screens/dlc_check_dialog.h"
#include "game/title/screens/save_menu.h"
#include "game/ui/ui_3d.h"
#include "game/ui/ui_char_image.h"
#include "game/ui/ui_char_status.h"
#include "game/ui/ui_item.h"
#include "game/ui/ui_num.h"
#include "game/ui/ui_option_mgr.h"
#include "game/ui/ui_sprite.h"

namespace {

// The field's portrait hook takes no result.
void drawStageFloorHook(void* user) { (void)drawStageFloor(user); }

constexpr float kPulsePeriod = 1.6f;
// Must stay half of kPulsePeriod: updatePulse folds the time at this point and divides by it,
// which makes t run from 0 to 1 and back.
constexpr float kPulseHalf = 0.8f;
constexpr float kPulseLow = 0.4f;
constexpr float kPulseHigh = 0.8f;
// The lower peak used on the main page while m_pageState is 0.
constexpr float kMainPulseHigh = 0.6f;
constexpr std::int32_t kFadeFinished = 3;
constexpr std::uint16_t kFirstCounterItem = 300;
constexpr std::uint16_t kThirdCounterItem = 303;

// Eases along half a cosine wave, flat at both ends. For low 0.4 and high 0.8, t of 0, 0.5 and 1
// gives 0.4, 0.6 and 0.8.
float pulseBetween(float t, float low, float high) {
    return low + (high - low) * (1.0f - std::cos(3.14159265f * t)) * 0.5f;
}

// Gives the texture a sprite widget shows now, without passing ownership. A null item, another
// kind of widget, or a sprite widget with no sprite all give null.
Zizuz::PRendering::PTexture2D* shownTexture(UIItem* item) {
    auto* sprite = dynamic_cast<UIItem_Sprite*>(item);
    return sprite != nullptr && sprite->sprite != nullptr ? sprite->sprite->m_texture : nullptr;
}

// The counters and the clock of the open menu.
void refreshCounters(CampMenu& menu, KX3App& app) {
    const ItemManager* items = app.getItemManager();
    // Without an item manager the money counter shows 0.
    const std::int64_t money = items != nullptr ? items->getVuve() : 0;
    const std::int32_t values[3] = {app.getPartyItemCount(kFirstCounterItem), static_cast<std::int32_t>(money),
                                    app.getPartyItemCount(kThirdCounterItem)};
    for (int n = 0; n < 3; ++n) {
        if (menu.m_uiCounter[n] != nullptr) {
            // Right-aligned in eight places: 1234 comes out with four blanks ahead of it.
            menu.m_uiCounter[n]->setText("%8d", values[n]);
        }
    }
    if (menu.m_uiPlayTime != nullptr) {
        std::int32_t h = 0;
        std::int32_t m = 0;
        std::int32_t s = 0;
        app.getPlayTime(&h, &m, &s);
        // Three hours, five minutes and nine seconds read 03/05/09.
        menu.m_uiPlayTime->setText("%02d/%02d/%02d", h, m, s);
    }
}

}  // namespace

// Moves the highlight to another widget, or to none when target is null. The menu does not own the
// target, so it must be cleared before the widget is deleted, as releaseResources does.
void CampMenu::setCursorTarget(UIItem* target) {
    if (m_cursorTarget != nullptr) {
        // Takes the pulse's added colour off the old target; updatePulse tints just the current
        // one, so the old one would otherwise keep its last brightness.
        m_cursorTarget->addColorTo(0.0f, 0.0f, 0.0f, 0.0f, 0.0f, 0);
    }
    m_cursorTarget = target;
    if (m_uiCursor != nullptr) {
        m_uiCursor->fadeTo(0.0f, 0.0f, 0);
    }
}

// Advances the shared pulse and applies it to what is highlighted on the current page. m_pulse is
// set first, since the tints below read it.
void CampMenu::updatePulse(float dt) {
    m_pulseTime += dt;
    if (m_pulseTime >= kPulsePeriod) {
        // Subtracting the period keeps the remainder, so the wave runs on without a jump: 1.55
        // plus 0.1 is 1.65, which becomes 0.05.
        m_pulseTime -= kPulsePeriod;
    }
    // A triangle from 0 to 1 and back: times 0.4 and 1.2 both give 0.5, and 0.8 gives 1.
    const float t = (m_pulseTime < kPulseHalf ? m_pulseTime : kPulsePeriod - m_pulseTime) / kPulseHalf;
    m_pulse = pulseBetween(t, kPulseLow, kPulseHigh);
    if (m_page == kLumicorePage) {
        // Slot cursor 0 pulses panel 74 and any other value panel 76. The other one is cleared
        // each time, so no tint stays behind when the cursor moves.
        UIItem* pulsed = m_uiPanels[m_stage.m_slotCursor != 0 ? 76 : 74];
        UIItem* other = m_uiPanels[m_stage.m_slotCursor != 0 ? 74 : 76];
        if (pulsed != nullptr) {
            pulsed->addColorTo(m_pulse, m_pulse, m_pulse, 0.0f, 0.0f, 0);
        }
        if (other != nullptr) {
            other->addColorTo(0.0f, 0.0f, 0.0f, 0.0f, 0.0f, 0);
        }
    }
    if (m_page == kMainPage && m_pageState == 0) {
        // Replaces the value computed above before the cursor target is tinted, so that target
        // peaks at 0.6 here.
        m_pulse = pulseBetween(t, kPulseLow, kMainPulseHigh);
    }
    if (m_page == kSystemPage && m_mainCursor >= 0 && m_mainCursor < kSystemEntries &&
        m_uiSystemEntries[m_mainCursor] != nullptr) {
        m_uiSystemEntries[m_mainCursor]->addColorTo(m_pulse, m_pulse, m_pulse, 0.0f, 0.0f, 0);
    }
    // Without a target the swap blink stands still and the portrait tints below keep their last
    // values.
    if (m_cursorTarget == nullptr) {
        return;
    }
    m_cursorTarget->addColorTo(m_pulse, m_pulse, m_pulse, 0.0f, 0.0f, 0);
    m_swapBlink = std::fmod(m_swapBlink + dt, 1.0f);
    // Swings between 0 and 0.2 once per unit of m_swapBlink, with the peak at 0.5, where the
    // cosine is -1.
    const float blink = std::fmin(1.0f, 0.2f * (0.5f - 0.5f * std::cos(6.2831853f * m_swapBlink)));
    // A lone member gets no steady glow, as there is nobody else to choose; otherwise a pulse of
    // 0.8 gives 0.6.
    const float g = m_membersShown.count() == 1 ? 0.0f : 0.75f * m_pulse;
    if (m_uiCharImageSelect != nullptr) {
        const float v = g + blink;
        m_uiCharImageSelect->addColorTo(v, v, v, 0.0f, 0.0f, 0);
    }
    if (m_uiPortraitStatus[1] != nullptr) {
        // Scroll plus cursor is the index in the shown list, so scroll 2 and cursor 1 mean member
        // 3. The blink is added just when that member is the one picked first for the swap.
        const float v = g + (m_memberScroll + m_memberCursor == m_swapFirst ? blink : 0.0f);
        m_uiPortraitStatus[1]->addColorTo(v, v, v, 0.0f, 0.0f, 0);
    }
}

// Runs one frame of the open menu. An open note menu stops everything, an open help menu still
// lets the counters refresh, and the DLC dialog or the save menu take the rest of the frame after
// the pulse, timer and script have run. A system message holds back the pages alone. Page handlers
// return false to ask for the close, which is carried out at the very end.
void CampMenu::updateFrame(float dt) {
    KX3App* app = CampMenuFlow::app();
    FieldMap* map = CampMenuFlow::field();
    if (m_page == kClosed || app == nullptr || map == nullptr) {
        return;
    }
    const FieldHeapMembers& heap = map->getHeapMembers();
    if (heap.noteMenu != nullptr && heap.noteMenu->isOpen()) {
        return;
    }
    refreshCounters(*this, *app);
    if (heap.helpMenu != nullptr && heap.helpMenu->isOpen()) {
        return;
    }
    updatePulse(dt);
    (void)updateTimer(dt);
    if (m_script != nullptr) {
        m_script->update(dt);
    }
    // A one-time request: the cursor fades in once and the request is cleared, even if the stage
    // has no cursor widget.
    if (m_fadeCursorIn != 0) {
        if (UIItem* cursor = m_stage.slot(CampCharStage::kCursor)) {
            cursor->fadeTo(1.0f, 0.075f, 2);
        }
        m_fadeCursorIn = 0;
    }
    // Taken before any page runs, so the whole frame works with one answer about running
    // animations.
    m_uiBusy = isAnimating() ? 1 : 0;
    if (auto* dlc = dynamic_cast<DlcCheckDialog*>(heap.dlcCheckDialog); dlc != nullptr && dlc->getState() != 0) {
        dlc->update(dt);
        return;
    }
    if (auto* save = dynamic_cast<SaveMenu*>(heap.saveMenu); save != nullptr && save->isActive()) {
        save->update(dt);
        return;
    }
    bool stays = true;
    const bool busy = m_uiBusy != 0;
    // The message: closed by either button once it is fully shown; no page
    // runs while it opens or shows.
    const bool opening = app->isSystemMessageOpen(true) && (app->messageWindow.m_flags & Window::kOpening) != 0;
    if (app->isSystemMessageOpen(false) || opening) {
        if (!opening && (CampMenuFlow::confirmPressed(busy) || CampMenuFlow::cancelPressed(busy))) {
            app->closeSystemMessage();
        }
    } else if (m_loadRequest != 0 || m_titleRequest != 0) {
        stays = updateLeaveSequence();
        // updateLeaveSequence closes the menu itself, so a closed page means the work is done;
        // returning avoids widget updates on it and a second closeMenu.
        if (!stays || m_page == kClosed) {
            return;
        }
    } else {
        switch (m_page) {
            case kMainPage: stays = updateMainPage(dt); break;
            case kEquipPage:
                // -1 means the player backs out of the page. Opened straight from the party
                // select, that ends the menu; otherwise it goes back to the main page.
                if (m_stage.updateEquipPage(dt) == -1) {
                    if ((m_openFlags & kPartySelectEquip) != 0) {
                        stays = false;
                    } else {
                        setPage(kMainPage);
                    }
                }
                break;
            case kLumicorePage:
                if (m_stage.updateLumicorePage(dt) == -1) {
                    // Either direct way in closes the menu on backing out, as on the equipment
                    // page.
                    if ((m_openFlags & (kFromLumicoreShortcut | kPartySelectLumicore)) != 0) {
                        stays = false;
                    } else {
                        setPage(kMainPage);
                    }
                }
                break;
            case kItemPage: stays = updateItemPage(dt); break;
            case kCraftsPage: stays = updateCraftsPage(dt); break;
            case kTacticsPage: stays = updateTacticsPage(dt); break;
            case kLinkPage: stays = updateLinkStatusPage(dt); break;
            case kCostumePage:
                if (m_stage.updateCostumePage(dt) == -1) {
                    setPage(kMainPage);
                }
                break;
            case kSystemPage: stays = updateSystemPage(dt); break;
            case kOptionsPage: updateOptionsPage(dt); break;
            case kHelpBookPage0:
            case kHelpBookPage1:
                // An open help menu already ended the frame near the top, so this page is normally
                // reached once the book has been closed, and it then goes back to the system page.
                if (heap.helpMenu == nullptr || !heap.helpMenu->isOpen()) {
                    setPage(kSystemPage);
                }
                break;
            default: break;
        }
        // Tested again because a page handler may have closed the page during this frame.
        if (m_page != kClosed) {
            updateSortIndicator();
            updateHelp();
        }
        placeMainIcons();
        m_stage.update(dt);
    }
    // Also runs under a system message and while leaving: updateLeaveSequence waits for the
    // animations to end, so the widgets have to keep being updated.
    if (m_page != kClosed) {
        updateUIItems(dt);
        updateBackItems(dt);
        for (std::uint32_t n = 0; n < m_charImageUsers.count(); ++n) {
            UIItem* user = m_charImageUsers[n];
            Zizuz::PRendering::PTexture2D* texture = shownTexture(user);
            if (texture == nullptr) {
                continue;
            }
            // A texture the cache no longer holds must not stay in a widget, so losing its slot
            // leads to the pointer being dropped below.
            const bool held = m_charImage != nullptr && m_charImage->findSlot(texture) >= 0;
            // Visible or still animating users keep their image fresh in the cache; a hidden, idle
            // one gives its texture pointer up.
            if (held && (user->getWorldAlpha(true) > 0.0f || UIItem::isAnimating(user))) {
                m_charImage->touch(texture);
            } else if (auto* sprite = dynamic_cast<UIItem_Sprite*>(user); sprite != nullptr) {
                // The inner sprite is known to exist, since shownTexture found a texture through
                // it.
                sprite->sprite->m_texture = nullptr;
            }
        }
        if (m_charImage != nullptr) {
            // Ages the cache after the loop, so images in use have been touched first.
            m_charImage->age(dt);
        }
    }
    // The close waits until the pages and widgets are done with this frame, as it releases things
    // they use.
    if (!stays) {
        closeMenu();
    }
}

// Called each frame while a load or title return is pending. It waits for fade 2 to finish, does
// the one-time set-up, waits for the animations, then closes the menu and requests the map. It
// returns true throughout; the caller learns of the close from m_page.
bool CampMenu::updateLeaveSequence() {
    KX3App* app = CampMenuFlow::app();
    FieldMap* map = CampMenuFlow::field();
    if (app == nullptr || map == nullptr || !app->isFadeState(2, kFadeFinished)) {
        return true;
    }
    // Done once per departure: the black moves from fade 2 to fade 0 with no length, and the
    // field's script threads are stopped so they do not run on while the menu waits.
    if (!m_leaving) {
        app->fadeIn(2, 0, 0.0f, 1.0f);
        app->fadeOut(0, 0, 0.0f, 1.0f);
        for (std::uint32_t n = 0; n < FieldMap::kFieldThreadCount; ++n) {
            map->getFieldThread(n).finish();
        }
        m_leaving = true;
    }
    if (isAnimating()) {
        return true;
    }
    const bool title = m_titleRequest != 0;
    closeMenu();
    if (title) {
        // The name is released after the request has been made with it; if none was given, title00
        // is used.
        char* name = nullptr;
        (void)TitleTable::getTitleMapName(name);
        (void)app->requestMapChange(name != nullptr ? name : "title00", "", 0, false, true);
        Zizuz::PString::release(name);
    } else {
        map->m_restoreFromSave = 1;
        // One byte longer than the stored field and zeroed, so the copy is terminated even when
        // the name fills the whole field.
        char stored[SaveImage::kMapName.size + 1] = {};
        if (const std::uint8_t* image = app->getSaveImage()) {
            std::memcpy(stored, image + SaveImage::kMapName.offset, SaveImage::kMapName.size);
        }
        (void)app->requestMapChange(stored, nullptr, 0, true, true);
    }
    // Cleared after closeMenu, which reads both requests to hold changes back from the old field
    // and to choose the riders' animations.
    m_loadRequest = 0;
    m_titleRequest = 0;
    m_leaving = false;
    return true;
}

// Draws back to front: background items, then the dark bands or the group frames, then the widgets
// on top.
void CampMenu::renderFrame() {
    if (m_page == kClosed) {
        return;
    }
    renderBackItems();
    if (m_page != kMainPage) {
        KX3App* app = CampMenuFlow::app();
        Zizuz::PRendering::PTexture2D* black = app != nullptr ? app->getSystemTexture(CampMenuUi::kBlack) : nullptr;
        // White leaves the texture's own colour, and 0.2 lets most of the background through. The
        // bands cover 0 to 176 and 757 to 1080, since 757 plus 323 is 1080.
        const float colour[4] = {1.0f, 1.0f, 1.0f, 0.2f};
        (void)fillRect(black, 0.0f, 0.0f, 1920.0f, 176.0f, colour);
        (void)fillRect(black, 0.0f, 757.0f, 1920.0f, 323.0f, colour);
    } else if (m_uiCharImages.count() != 0 && m_uiCharImages[0] != nullptr) {
        renderGroupFrames();
    }
    renderUIItems();
}

void CampMenu::renderFrame3D() {
    if (m_page == kClosed) {
        return;
    }
    // The stage floor goes under the two models, drawn before them in
    // their portraits' pass.
    FieldMap* map = CampMenuFlow::field();
    if (map != nullptr) {
        map->setPortraitPreHook(&drawStageFloorHook, this);
    }
    // Also true on another page whose last sub-page was the costume page, so the models keep being
    // drawn that way there.
    const bool costume = m_page == kCostumePage || m_lastSubPage == kCostumePage;
    for (UIItem_3DChar* holder : m_3dChar) {
        if (holder != nullptr && !reinterpret_cast<UIItem*>(holder)->isHiddenInTree()) {
            holder->renderCharacter(costume);
        }
    }
    if (map != nullptr) {
        // The hook is removed once the models are drawn, so it does not keep this menu's pointer
        // and the panels below are drawn without it.
        map->setPortraitPreHook(nullptr, nullptr);
    }
    for (std::uint32_t n : {77u, 78u}) {
        if (m_uiPanels[n] != nullptr) {
            m_uiPanels[n]->render3D();
        }
    }
}
