// The camp menu's close, which gives the field back with what the player
// changed inside (leader, party, equipment), and its release at map exit.
#include "engine/core/log.h"
#include "engine/core/memory.h"
#include "game/app/kx3_app.h"
#include "game/camp/field_menus.h"
#include "game/camp/menu/camp_menu_char_image.h"
#include "game/camp/menu/camp_menu_internal.h"
#include "game/camp/menu/ui_camp_button.h"
#include "game/camp/screens/infinity_home.h"
#include "game/camera_effects/kx3_camera_mngr.h"
#include "game/script/kx3_script.h"
#include "game/field/char_work.h"
#include "game/field/field_map.h"
#include "game/script/script_thread.h"
#include "game/ui/ui_3d.h"
#include "game/ui/ui_camp_panels.h"
#include "game/ui/ui_char_image.h"
#include "game/ui/ui_char_list.h"
#include "game/ui/ui_char_status.h"
#include "game/ui/ui_effect.h"
#include "game/ui/ui_frame.h"
#include "game/ui/ui_num.h"
#include "game/ui/ui_sprite.h"
#include "game/ui/ui_option_mgr.h"
#include "game/ui/ui_text.h"

namespace {

// Handed to SetMemTag as the last memory step of closeMenu, once the releases are done.
constexpr std::uint32_t kCloseTag = 0x2000000;
// Loaded into the map's m_campCloseTimer by closeMenu, and there just when the player is riding as
// the menu closes.
constexpr float kRidingCooldown = 0.5f;
// Set while the vehicles' look may have changed in the menu.
constexpr std::uint32_t kVehicleLookFlag = 898;
// The work value the one-person set-up leaves its chosen leader in (-1:
// the menu's leader stays).
constexpr std::uint32_t kInfinityLeaderWork = 91;

// Takes the pointer by reference, so the member itself becomes null and a second release finds
// nothing to delete; delete on null does nothing. T must be a complete type here for its
// destructor to run, so the headers of the widget classes have to stay included.
template <class T>
void deleteWidget(T*& item) {
    delete item;
    item = nullptr;
}

// A close on an Infinity map in one-person play: the system script's set-up,
// the chosen leader back at home, the followers re-dressed when the
// equipment refresh gave 2.
void returnOnePersonHome(CampMenu& menu, std::int32_t result) {
    KX3App* app = CampMenuFlow::app();
    FieldMap* map = CampMenuFlow::field();
    // Leaves before the fade out, so a missing app or map cannot leave the screen black without
    // the fadeIn at the end.
    if (app == nullptr || map == nullptr) {
        return;
    }
    // Behind a black screen the system script sets the one-person party
    // up; its chosen leader (work 91, else the menu's) stands at home.
    app->fadeOut(0, 0, 0.0f, 1.0f);
    // Steps the fades by hand, because everything up to the fadeIn happens inside this one call
    // with no frame in between.
    app->updateScreenFades(1.0f);
    KX3Script* system = app->getSystemScript();
    if (system != nullptr) {
        (void)runScriptFunction(system, "FC_InfPlayerSetting", 0xFFFF);
    }
    // Read after FC_InfPlayerSetting has run, since that function leaves its choice there. With 5
    // in the work, character 5 goes home; with -1 it is menu.m_leader.
    const std::int32_t chosen = app->getWork(kInfinityLeaderWork);
    (void)restoreInfinityHome(*map, static_cast<std::int16_t>(chosen != -1 ? chosen : menu.m_leader));
    map->resetPlayer(false, true);
    // The home's NPCs are left alone when the menu came from the party select, when panel 88 was
    // not built, or when there is no system script to start.
    if ((menu.m_openFlags & CampMenu::kFromPartySelect) == 0 && menu.m_uiPanels[88] != nullptr && system != nullptr) {
        (void)startScriptFunction(system, &map->getFieldThread(0), "FC_InfinityUpdateHomeNPC", true, false, true,
                                  true);
    }
    if (result == 2) {
        CharWork* followers[CampMenuFlow::kFollowers] = {};
        // fieldFollowers gives the number of entries it filled; the rest of the array stays null
        // and is not visited.
        const std::uint32_t count = CampMenuFlow::fieldFollowers(followers);
        for (std::uint32_t n = 0; n < count; ++n) {
            menu.m_stage.redressFieldChar(followers[n], false);
        }
    }
    app->fadeIn(0, 0, 0.5f, 1.0f);
}

}  // namespace

// Reached from updateFrame when a page asks to leave, from updateLeaveSequence before a map
// change, and from releaseResources when the menu is still open. The order is: release the stage's
// characters, give the field back, hide the widgets, pass party and equipment changes on, then
// reset the camera and look. Widgets are hidden here, not deleted, so the menu can be shown again;
// releaseResources does the deleting.
void CampMenu::closeMenu() {
    KX3App* app = CampMenuFlow::app();
    FieldMap* map = CampMenuFlow::field();
    m_stage.releaseCampChars(-1);
    m_stage.releaseBoardTargets();
    m_active = 0;
    // m_fieldTaken pairs each endMenu with one taking of the field; clearing it keeps a later
    // close from ending the menu on the map twice.
    if (map != nullptr && m_fieldTaken) {
        map->endMenu(*this);
        m_fieldTaken = false;
    }
    // The script is finished but its object stays, and is deleted in releaseResources.
    if (m_script != nullptr) {
        m_script->finish();
    }
    // updateFrame, renderFrame and renderFrame3D all return at once while the page is kClosed, so
    // from here on the menu neither runs nor draws.
    setPage(kClosed);
    m_open = false;
    // The frame's widgets hide.
    if (m_uiCharRoot != nullptr) {
        m_uiCharRoot->addFlags(UIItem::kAutoHide);
        m_uiCharRoot->fadeTo(0.0f, 0.0f, 0);
    }
    // The casts give the initializer list a single element type, which a range-for over a braced
    // list needs.
    for (UIItem* bar : {static_cast<UIItem*>(m_uiHeader), static_cast<UIItem*>(m_uiFooter)}) {
        if (bar != nullptr) {
            bar->hide();
            bar->fadeTo(0.0f, 0.0f, 0);
        }
    }
    for (auto& set : m_uiDecoration) {
        for (UIItem_Sprite* strip : set) {
            if (strip != nullptr) {
                strip->hide();
                strip->fadeTo(0.0f, 0.0f, 0);
            }
        }
    }
    // These are hidden without touching their alpha, unlike the bars and strips above, which are
    // also faded to 0.
    for (UIItem* item : {m_uiRoot, m_uiCursor, static_cast<UIItem*>(m_uiHelp), static_cast<UIItem*>(m_uiCaption),
                         static_cast<UIItem*>(m_uiVariantBase), static_cast<UIItem*>(m_uiVariant[0]),
                         static_cast<UIItem*>(m_uiVariant[1]), static_cast<UIItem*>(m_uiVariant[2]),
                         static_cast<UIItem*>(m_uiVariant[3])}) {
        if (item != nullptr) {
            item->hide();
        }
    }
    dropImageTextures();
    // Panels are stored as UIItem, so the cast finds the list's own type; an empty panel entry
    // gives null and is skipped.
    if (auto* characters = dynamic_cast<UIItem_CharList*>(m_uiPanels[88])) {
        characters->release();
    }
    if (m_uiEffect != nullptr) {
        m_uiEffect->releaseEffect();
    }
    if (app != nullptr) {
        app->releaseHighIdImages();
    }
    // Has to stay ahead of the tests of m_partyChanged and m_leaderChanged below, which decide
    // what the field is given.
    checkPartyChanged();
    // The field takes over what changed, unless the map is about to change.
    const bool onePersonHome = app != nullptr && app->hasAltPartyList() && CampMenuFlow::onInfinityMap();
    // With a load or a return to the title pending, the field is about to be replaced, so nothing
    // is handed to it here.
    if (m_loadRequest == 0 && m_titleRequest == 0 && map != nullptr && app != nullptr) {
        // A requested map change counts as a change too, so the player is refreshed even when
        // party and leader are as before.
        const bool changed = m_partyChanged != 0 || m_leaderChanged != 0 || app->isMapChangeRequested();
        // Called whether or not the party changed, because its result matters twice: above 0 it
        // starts the hand-over alone, and 2 makes returnOnePersonHome re-dress the followers. With
        // 0 and nothing changed, the field's player is left as it is.
        const std::int32_t result = m_stage.refreshChangedEquipment(true);
        if (result > 0 || changed) {
            if (onePersonHome) {
                returnOnePersonHome(*this, result);
            } else if (!app->hasAltPartyList() && m_leader >= 0) {
                // Taken in ordinary play with a valid leader. An alternative party list away from
                // an Infinity map takes neither branch and gets just the refreshPlayer below.
                map->setPlayerChr(static_cast<std::uint16_t>(m_leader));
                (void)map->changeLeader(0, static_cast<std::uint16_t>(m_leader));
            }
            m_stage.refreshPlayer();
        }
    }
    m_scriptSwitch = 0;
    if (m_partyChanged != 0 && map != nullptr) {
        map->rebuildFollowers();
    }
    // onePersonHome can be true only with a non-null app, so app needs no test of its own here.
    if ((m_openFlags & kFromPartySelect) == 0 && m_leaderChanged != 0 && onePersonHome) {
        app->clearLocalFlags();
    }
    if ((m_openFlags & kFromPartySelect) == 0 && map != nullptr && app != nullptr && app->checkFlag(kVehicleLookFlag)) {
        HorseMenu::refreshVehicleLook(*map);
    }
    if ((m_openFlags & kFromPartySelect) == 0 && map != nullptr && map->isPlayerRiding()) {
        // The riders taken again from the party the menu leaves.
        (void)map->mountVehicle(true, true);
        // A pending load or title return puts the riders in their waiting animations, because the
        // ride does not go on; otherwise they get the running ones.
        if (m_loadRequest != 0 || m_titleRequest != 0) {
            map->setRiderWaitAnimations();
        } else {
            map->setRiderRunAnimations();
        }
        map->m_campCloseTimer = kRidingCooldown;
    }
    if (app != nullptr) {
        app->releaseSpriteList();
        (void)app->applySystemSettings();
    }
    if (m_charImage != nullptr) {
        // Empties the image cache but keeps the object for the next opening; releaseResources
        // deletes it.
        m_charImage->releaseAll();
    }
    unloadBattleFaces();
    // The field's camera jumps to where it follows, at once; the map's own
    // look comes back.
    if (map != nullptr) {
        KX3CameraMngr& camera = map->getCameraMngr();
        // The snap must be requested before updateCamera, whose step of 0.0f advances no time and
        // serves to put the camera in place within this call.
        camera.requestSnap();
        camera.reset();
        (void)map->updateCamera(0.0f);
        map->setMenuLook(false);
    }
    if (m_uiPanels[113] != nullptr) {
        m_uiPanels[113]->fadeTo(0.0f, 0.0f, 0);
    }
    Zizuz::logPrintf(7, "-----------------------------------------------------------\n");
    Zizuz::logPrintf(7, "-----------------------------------------------------------\n");
    SetMemTag(kCloseTag);
    Zizuz::logPrintf(2, "-CampMenu::close()\n");
}

// Tears down what the menu owns. Deleted pointers are nulled and their lists reset, so nothing is
// left pointing at freed widgets, and it always returns 0.
int CampMenu::releaseResources() {
    if (m_open) {
        // A map left with the menu open gives the field back first.
        closeMenu();
    }
    // Written directly and not through setPage, so the page is closed here even when closeMenu had
    // no reason to run.
    m_page = kClosed;
    // A borrowed pointer to a widget deleted further down; left set, setCursorTarget or
    // updatePulse would call through freed memory.
    m_cursorTarget = nullptr;
    (void)m_textures.reset();
    for (Zizuz::PArray<std::uint16_t>* list : {&m_membersShown, &m_membersFront, &m_membersReserve, &m_membersSpecial}) {
        (void)list->reset();
    }
    m_stage.releaseCampChars(-1);
    deleteWidget(m_3dChar[0]);
    deleteWidget(m_3dChar[1]);
    // Every widget goes, children before their parents.
    for (std::uint32_t n = 0; n < m_uiCharImageNames.count(); ++n) {
        // Array entries are deleted without being nulled; the reset of both arrays after the loops
        // removes the stale pointers.
        delete m_uiCharImageNames[n];
    }
    for (std::uint32_t n = 0; n < m_uiCharImages.count(); ++n) {
        delete m_uiCharImages[n];
    }
    (void)m_uiCharImageNames.reset();
    (void)m_uiCharImages.reset();
    for (std::uint32_t n = 0; n < m_uiMainIcons.count(); ++n) {
        delete m_uiMainIcons[n];
    }
    for (std::uint32_t n = 0; n < m_uiMainButtons.count(); ++n) {
        delete m_uiMainButtons[n];
    }
    (void)m_uiMainIcons.reset();
    (void)m_uiMainButtons.reset();
    for (UIItem*& entry : m_uiSystemEntries) {
        deleteWidget(entry);
    }
    // The option screen is panel 129, deleted with the panels.
    m_optionPanel = nullptr;
    // The index is signed because an unsigned one would never fall below 0 and the loop would not
    // end. Higher panel numbers go first.
    for (std::int32_t n = static_cast<std::int32_t>(kPanelCount) - 1; n >= 0; --n) {
        deleteWidget(m_uiPanels[n]);
    }
    for (int n = 0; n < 2; ++n) {
        deleteWidget(m_uiPortraitStatus[n]);
    }
    deleteWidget(m_uiCharImageSW_A);
    deleteWidget(m_uiCharImageSelect);
    for (int n = 0; n < 3; ++n) {
        deleteWidget(m_uiTabLine[n]);
        deleteWidget(m_uiTabSprite[n]);
        deleteWidget(m_uiTabPanel[n]);
    }
    deleteWidget(m_uiSupportList[0]);
    deleteWidget(m_uiSupportList[1]);
    deleteWidget(m_uiPlayTime);
    deleteWidget(m_uiClockIcon);
    deleteWidget(m_uiPageBar);
    for (UIItem_Num*& counter : m_uiCounter) {
        deleteWidget(counter);
    }
    deleteWidget(m_uiSmallIcon);
    deleteWidget(m_uiItemIcon);
    deleteWidget(m_uiCounterIcon);
    for (UIItem_Line*& line : m_uiCounterLine) {
        deleteWidget(line);
    }
    for (UIItem_Sprite*& variant : m_uiVariant) {
        deleteWidget(variant);
    }
    deleteWidget(m_uiVariantBase);
    deleteWidget(m_uiTitlePlate);
    deleteWidget(m_uiTitleText);
    deleteWidget(m_uiTitleLine);
    deleteWidget(m_uiCaption);
    deleteWidget(m_uiHelp);
    deleteWidget(m_uiPageTitle);
    deleteWidget(m_uiHelpBar);
    for (auto& set : m_uiDecoration) {
        // Taken by reference, so that deleteWidget clears the member and not a copy of the
        // pointer.
        for (UIItem_Sprite*& strip : set) {
            deleteWidget(strip);
        }
    }
    deleteWidget(m_uiFooter);
    deleteWidget(m_uiHeader);
    deleteWidget(m_uiEffect);
    deleteWidget(m_uiBack);
    deleteWidget(m_uiCursor);
    deleteWidget(m_uiStageRoot);
    deleteWidget(m_uiPanelRoot);
    deleteWidget(m_uiCharRoot);
    // The root goes last of all the widgets, after the stage, panel and character roots.
    deleteWidget(m_uiRoot);
    clearItemLists();
    m_stage.reset();
    (void)m_charImageUsers.reset();
    // Deleted after the widgets that may show its textures.
    deleteWidget(m_charImage);
    unloadBattleFaces();
    delete m_script;
    m_script = nullptr;
    return 0;
}
