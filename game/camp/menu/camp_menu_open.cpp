// The camp menu's one-time set-up and its open: the field taken over and
// captured as the backdrop, the opening effect, the party and equipment
// snapshots, the member lists and the start page.
#include <cstring>

#include "engine/core/log.h"
#include "engine/core/memory.h"
#include "game/app/kx3_app.h"
#include "game/app/kx3_app_save_areas.h"
#include "game/app/save/save_image_layout.h"
#include "game/camp/field_menus.h"
#include "game/ui/ui_char_list.h"
#include "game/camp/menu/camp_menu_char_image.h"
#include "game/camp/menu/camp_menu_internal.h"
#include "game/camp/screens/infinity_home.h"
#include "game/field/field_map.h"
#include "game/script/script_thread.h"
#include "game/ui/ui_char_image.h"
#include "game/ui/ui_effect.h"
#include "game/ui/ui_item.h"
#include "game/ui/ui_camp_panels.h"
#include "game/ui/ui_text.h"

namespace {

// Sets the camp menu up in two stages. create builds the widgets, hands the stage a table of
// widget handles and makes the script thread; openMenu then resets the state, takes the field over
// and puts the widgets in a starting pose before setPage brings in the wanted page. The order
// counts: m_openFlags is stored before the entry loop adds bits to it, and the member lists are
// rebuilt before they are counted. setPage comes near the end because page entry reads the flags,
// the shown members and the stage's two lumicore marks.
constexpr std::uint32_t kOpenTag = 0x8000000;
constexpr std::uint32_t kShownPanelRoots[] = {35, 70, 87, 111, 116, 122, 126};
// Entry k's open bit and the scenario flag that also bars it.
using CampMenuFlow::kEntryBits;
// In the order of kEntryBits, not of the flag numbers: entry 4 pairs bit 0x20 with flag 855, entry
// 5 bit 0x10 with flag 854.
constexpr std::uint16_t kEntryFlags[CampMenu::kMainEntries] = {850, 851, 852, 853, 855, 854, 858, 857};
constexpr const char* kOpenEffects[4] = {"system/ui_camp00.eff", "system/ui_camp03.eff", "system/ui_camp01.eff",
                                         "system/ui_camp02.eff"};
constexpr std::uint32_t kWideStripMembers = 5;
constexpr std::int32_t kPreloaded = 4;
constexpr std::int32_t kPreloadedNow = 2;

}  // namespace

int CampMenu::create() {
    buildUI();
    Zizuz::PArray<UIItem**> handles;
    UIItem** p = m_uiPanels;
    // Each entry is the address of a pointer member, not the widget itself, so a handle still
    // leads to the right widget when the member is assigned again. The position is the slot
    // number: p[88] fills slots 0 and 1, and the null near the end keeps p[132] in its place.
    // Leaving an entry out would still compile, but would shift the later slots and leave the last
    // one null.
    UIItem** table[CampCharStage::kSlotCount] = {
        &p[88], &p[88], reinterpret_cast<UIItem**>(&m_3dChar[0]), reinterpret_cast<UIItem**>(&m_3dChar[1]), &p[34],
        &p[89], &p[90], &p[91], &p[92], &p[0], &p[1], &m_uiCursor, &p[32], &p[33], &p[22], &p[23], &p[24], &p[25],
        &p[26], &p[27], &p[28], &p[29], &p[30], &p[31], &p[36], &p[37], &p[68], &p[69], &p[58], &p[59], &p[60],
        &p[61], &p[62], &p[63], &p[64], &p[65], &p[66], &p[67], &p[71], &p[72], &p[114], &p[79], &p[80], &p[81],
        &p[82], &p[85], &p[77], &p[78], &p[73], &p[75], &p[74], &p[76], &p[83], &p[86], &p[84],
        reinterpret_cast<UIItem**>(&m_uiDecoration[0][2]), reinterpret_cast<UIItem**>(&m_uiDecoration[1][2]),
        reinterpret_cast<UIItem**>(&m_uiHelp), reinterpret_cast<UIItem**>(&m_uiCaption), &p[130], &p[131], nullptr,
        &p[132]};
    for (UIItem** handle : table) {
        (void)handles.pushBack(handle);
    }
    m_stage.m_drawList = &m_figures;
    // The stage gets the address of m_shownChar, so both work on one variable; the pages set it to
    // -1 before they call showCharacter.
    m_stage.init(handles, &m_shownChar, this, nullptr);
    // Made only once: a second create keeps the thread, and openMenu starts it afresh with init.
    if (m_script == nullptr) {
        m_script = new ScriptScnThread;
    }
    m_swapBlink = 0.0f;
    return 0;
}

void CampMenu::openMenu(std::int32_t kind, std::uint32_t flags) {
    KX3App* app = CampMenuFlow::app();
    FieldMap* map = CampMenuFlow::field();
    Zizuz::logPrintf(2, "-CampMenu::open()\n");
    SetMemTag(kOpenTag);
    // The opening sound sits under the same test as the capture, so an open with either flag is
    // silent too. A held capture is kept as the backdrop instead of being taken again.
    if (app != nullptr && (flags & (kNoCapture | kFromPartySelect)) == 0) {
        if (app->m_menuCaptureHeld == 0) {
            app->captureMenuBackground();
        }
        if (kind == kMainPage || kind == kLumicorePage || kind == kItemPage) {
            CampMenuFlow::playSe(CampMenuFlow::kSeOpen);
        }
    }
    resetForOpen();
    clearSavedState();
    // m_fieldTaken keeps beginMenu from running twice when the menu is opened again while it still
    // has the field; the menu look is set on each open.
    if (map != nullptr && !m_fieldTaken) {
        map->beginMenu(*this);
        m_fieldTaken = true;
    }
    if (map != nullptr) {
        map->setMenuLook(true);
    }
    if (m_script != nullptr) {
        m_script->init();
    }
    m_openFlags = flags;
    m_fadeCursorIn = 0;
    setCursorTarget(nullptr);
    // The pages' panels and the status panels start clear; the pictures go.
    for (std::uint32_t n : kShownPanelRoots) {
        // A fade of zero time sets the alpha at once, so no panel of an earlier visit shows before
        // setPage slides the wanted one in.
        if (m_uiPanels[n] != nullptr) {
            m_uiPanels[n]->fadeTo(0.0f, 0.0f, 0);
        }
    }
    for (UIItem* item : {m_uiStageRoot, m_uiPanels[91], m_uiPanels[92]}) {
        if (item != nullptr) {
            item->fadeTo(0.0f, 0.0f, 0);
        }
    }
    dropImageTextures();
    (void)m_charImageUsers.reset();
    // The list was emptied just above, so opening again does not enter the same widgets twice.
    for (std::uint32_t n = 0; n < m_uiCharImages.count(); ++n) {
        (void)m_charImageUsers.pushBack(m_uiCharImages[n]);
    }
    (void)m_charImageUsers.pushBack(m_uiCharImageSW_A);
    (void)m_charImageUsers.pushBack(m_uiCharImageSelect);
    // The opening effect of the menu's look.
    if (m_uiEffect != nullptr && app != nullptr) {
        // Later choices win: the party select's own variant replaces the application's, and work 3
        // at zero forces variant 1 over both.
        std::int32_t variant = app->getMenuVariant(false);
        if ((flags & kFromPartySelect) != 0 && map != nullptr && map->getHeapMembers().partySelectMenu != nullptr &&
            map->getHeapMembers().partySelectMenu->isOpen()) {
            variant = map->getHeapMembers().partySelectMenu->getCampVariant();
        }
        if (app->getWork(3) == 0) {
            variant = 1;
        }
        // Keeps the index inside kOpenEffects: -1 or 4 becomes 0 and plays "system/ui_camp00.eff",
        // while 1 plays "system/ui_camp03.eff".
        variant = variant >= 0 && variant < 4 ? variant : 0;
        if (m_uiEffect->loadEffect(kOpenEffects[variant])) {
            m_uiEffect->moveTo(960.0f, 540.0f, 0.0f, 0);
            m_uiEffect->playScreen(-1, nullptr, 0x1000000);
        }
    }
    Zizuz::logPrintf(7, "-----------------------------------------------------------\n");
    Zizuz::logPrintf(7, "-----------------------------------------------------------\n");
    if (map != nullptr && CampMenuFlow::onInfinityMap()) {
        storeInfinityHome(*map);
    }
    // The main-menu entries the flags or the scenario bar.
    for (std::int32_t k = 0; k < kMainEntries; ++k) {
        // An entry barred only by its scenario flag gets its open bit as well, so m_openFlags
        // alone then tells which entries are barred. With flag 855 set, entry 4 adds 0x20.
        const bool barred = (m_openFlags & kEntryBits[k]) != 0 || (app != nullptr && app->checkFlag(kEntryFlags[k]));
        if (barred) {
            m_openFlags |= kEntryBits[k];
        }
        const float c = barred ? 0.4f : 1.0f;
        // Either array may be shorter than kMainEntries; an index past its end gives null, which
        // the loop skips.
        for (UIItem* item : {static_cast<UIItem*>(k < static_cast<std::int32_t>(m_uiMainIcons.count())
                                                       ? reinterpret_cast<UIItem*>(m_uiMainIcons[k])
                                                       : nullptr),
                             static_cast<UIItem*>(k < static_cast<std::int32_t>(m_uiMainButtons.count())
                                                       ? reinterpret_cast<UIItem*>(m_uiMainButtons[k])
                                                       : nullptr)}) {
            if (item != nullptr) {
                item->colorTo(c, c, c, 1.0f, 0.0f, 0);
            }
        }
    }
    if (app != nullptr) {
        app->buildMenuTextLayout();
        app->latchInput();
    }
    if (map != nullptr && map->isPlayerRiding()) {
        (void)map->mountVehicle(true, false);
    }
    for (UIItem* tab : m_uiTabPanel) {
        if (tab != nullptr) {
            tab->fadeTo(0.0f, 0.0f, 0);
        }
    }
    m_systemWork = app != nullptr && app->isTeamModeActive() ? app->getWork(40) : -1;
    m_active = 1;
    // The stage: the equipment page's view and the equipment as it stands.
    m_stage.resetModelView(CampCharStage::kEquipView);
    m_scriptSwitch = 0;
    if (app != nullptr) {
        if (const std::uint8_t* image = app->getSaveImage()) {
            std::uint16_t table[CampCharStage::kCharacters * CampCharStage::kEquipSlots];
            // The save image is a byte buffer, so the table is copied into an aligned array of
            // 16-bit values instead of being read through a cast pointer.
            std::memcpy(table, image + SaveImage::kEquipmentSlots.offset, sizeof table);
            m_stage.takeEquipmentSnapshot(table);
        }
    }
    buildPartyLists();
    rebuildMemberLists();
    // The character pages pick from the party as it stands now.
    if (auto* characters = dynamic_cast<UIItem_CharList*>(m_uiPanels[88])) {
        characters->build(0);
    }
    for (std::uint32_t n = 0; n < m_uiCharImages.count(); ++n) {
        if (UIItem_SpriteCharaImage* image = m_uiCharImages[n]) {
            image->colorTo(1.0f, 1.0f, 1.0f, 1.0f, 0.0f, 0);
        }
    }
    if (m_uiSupportList[1] != nullptr) {
        reinterpret_cast<UIItem*>(m_uiSupportList[1])->moveTo(1756.0f, 768.0f, 0.0f, 0);
    }
    const std::uint32_t leading = m_membersFront.count() + m_membersReserve.count();
    // Two to five members get the 680-texel strip and six or more the 752 one; with fewer than two
    // the strips are left as they are.
    if (leading >= 2) {
        const std::uint32_t width = leading > kWideStripMembers ? CampMenuUi::kWideStrip : CampMenuUi::kNarrowStrip;
        for (std::uint32_t n = 0; n < m_uiCharImages.count(); ++n) {
            if (m_uiCharImages[n] != nullptr) {
                CampMenuUi::showStandStrip(m_uiCharImages[n], width);
            }
        }
    }
    // At most four pictures are asked for ahead: members 0 and 1 with the second argument false,
    // members 2 and 3 with true.
    for (std::int32_t n = 0; n < kPreloaded && n < static_cast<std::int32_t>(m_membersShown.count()); ++n) {
        if (m_charImage != nullptr) {
            (void)m_charImage->loadImage(static_cast<std::int16_t>(m_membersShown[n]), n >= kPreloadedNow);
        }
    }
    layoutMainMenu((flags & kFromPartySelect) != 0 ? 0.0f : 0.2f);
    m_stage.m_lumicoreDirect = 0;
    m_stage.m_lumicoreFromTeam = 0;
    // A menu opened straight on one of these pages keeps the main panel root clear and 480 to the
    // left, the place showPanelRoot slides it in from.
    if (kind == kEquipPage || kind == kItemPage || kind == kLumicorePage) {
        // The conditional picks which of the two fields is assigned, so exactly one mark becomes 1
        // here. Entering the lumicore page leaves its decoration strips out when either is set,
        // which is why both are cleared first.
        if (kind == kLumicorePage) {
            ((flags & kPartySelectLumicore) != 0 ? m_stage.m_lumicoreFromTeam : m_stage.m_lumicoreDirect) = 1;
        }
        if (m_uiPanelRoot != nullptr) {
            m_uiPanelRoot->moveTo(-480.0f, 0.0f, 0.0f, 0);
            m_uiPanelRoot->fadeTo(0.0f, 0.0f, 0);
        }
    } else {
        showPanelRoot();
    }
    if (app != nullptr) {
        app->clearPendingList();
    }
    m_open = true;
    setPage(kind);
    // Cleared after setPage, so a mark made while the first page is entered does not count as a
    // change either.
    m_leaderChanged = 0;
    m_partyChanged = 0;
    if (app != nullptr && app->getSaveAreas() != nullptr) {
        m_stage.loadCharViews(app->getSaveAreas()->characterBlockRest + KX3App::SaveAreas::kCostumeViewOffset);
    }
}
