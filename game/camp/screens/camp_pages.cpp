#include "game/camp/screens/camp_pages.h"

#include <cstring>

#include "game/app/kx3_app.h"
#include "game/app/save/save_image_layout.h"
#include "game/camp/screens/help_menu_pages.h"
#include "game/camp/screens/scp_save_menu.h"
#include "game/field/field_map.h"
#include "game/tables/small_tables.h"
#include "game/title/screens/dlc_check_dialog.h"
#include "game/title/screens/save_menu.h"
#include "game/ui/ui_option_mgr.h"

namespace {

constexpr std::int32_t kFadeFinished = 3;

CampScreens::Frame s_frame;
CampScreens::HelpPages s_helpPages;

ScriptSaveMenuBase* makeScpSaveMenu(FieldScene* field) { return new ScpSaveMenu(static_cast<FieldMap*>(field)); }

}  // namespace

namespace CampScreens {

FieldMap* field() {
    KX3App* owner = app();
    return owner != nullptr ? static_cast<FieldMap*>(owner->getFieldMap()) : nullptr;
}

KX3App* app() { return getApp(); }

bool hasPageHandler(std::int32_t page) { return page == CampMenu::kSystemPage || page == CampMenu::kOptionsPage; }

bool confirmPressed() {
    KX3App* owner = app();
    return owner != nullptr && owner->checkAction(kActionConfirm, 1);
}

bool cancelPressed() {
    KX3App* owner = app();
    return owner != nullptr && owner->checkAction(kActionCancel, 1);
}

bool Frame::update(CampMenu& menu, float dt) {
    FieldMap* map = field();
    KX3App* owner = app();
    if (map == nullptr || owner == nullptr || menu.m_page == -1) {
        return true;
    }
    const FieldHeapMembers& heap = map->getHeapMembers();
    if ((heap.noteMenu != nullptr && heap.noteMenu->isOpen()) || (heap.helpMenu != nullptr && heap.helpMenu->isOpen())) {
        return true;
    }
    // The screens the menu hands its frames to.
    if (auto* dlc = dynamic_cast<DlcCheckDialog*>(heap.dlcCheckDialog); dlc != nullptr && dlc->getState() != 0) {
        dlc->update(dt);
        return true;
    }
    if (auto* save = dynamic_cast<SaveMenu*>(heap.saveMenu); save != nullptr && save->isActive()) {
        save->update(dt);
        return true;
    }
    // The application's message: closed by either button once it is fully
    // shown; no page runs while it opens or shows.
    const bool messageOpening =
        owner->isSystemMessageOpen(true) && (owner->messageWindow.m_flags & Window::kOpening) != 0;
    if (owner->isSystemMessageOpen(false) || messageOpening) {
        if (!messageOpening && (confirmPressed() || cancelPressed())) {
            owner->closeSystemMessage();
        }
        return true;
    }
    if (menu.m_loadRequest != 0 || menu.m_titleRequest != 0) {
        return menu.updateLeaveSequence();
    }
    bool stays = true;
    switch (menu.m_page) {
        case CampMenu::kMainPage: stays = menu.updateMainPage(dt); break;
        case CampMenu::kSystemPage: stays = menu.updateSystemPage(dt); break;
        case CampMenu::kOptionsPage: menu.updateOptionsPage(dt); break;
        case CampMenu::kHelpBookPage0:
        case CampMenu::kHelpBookPage1:
            if (heap.helpMenu == nullptr || !heap.helpMenu->isOpen()) {
                menu.setPage(CampMenu::kSystemPage);
            }
            break;
        default: break;
    }
    if (menu.m_optionPanel != nullptr) {
        (void)menu.m_optionPanel->update(dt);
    }
    return stays;
}

// The open menu takes the field over (its player stands still, the field
// pauses, the input latches) until the close gives it back.
void Frame::begin(CampMenu& menu) {
    FieldMap* map = field();
    if (map == nullptr || menu.m_fieldTaken) {
        return;
    }
    menu.clearSavedState();
    map->beginMenu(menu);
    menu.m_fieldTaken = true;
}

void Frame::release(CampMenu& menu) {
    delete menu.m_optionPanel;
    menu.m_optionPanel = nullptr;
    endMenu(menu);
}

void endMenu(CampMenu& menu) {
    FieldMap* map = field();
    if (map == nullptr || !menu.m_fieldTaken) {
        return;
    }
    map->endMenu(menu);
    menu.m_fieldTaken = false;
}

}  // namespace CampScreens

void CampMenu::setPage(std::int32_t page) {
    if (m_page == kOptionsPage && page != kOptionsPage) {
        delete m_optionPanel;
        m_optionPanel = nullptr;
    }
    m_lastSubPage = m_page;
    m_page = page;
    m_pageState = 0;
    if (page == kOptionsPage && m_optionPanel == nullptr) {
        m_optionPanel = UIItem_OptionMgr::create(nullptr, 400.0f, 220.0f);
        if (m_optionPanel != nullptr) {
            m_optionPanel->build(false);
        }
    }
}

bool CampMenu::updateMainPage(float) {
    KX3App* owner = CampScreens::app();
    if (owner == nullptr) {
        return true;
    }
    if (m_pageState == 2) {
        // The quit question.
        const std::int32_t answer = owner->getChoiceResult(true);
        if (answer == -1) {
            return true;
        }
        m_pageState = 0;
        return answer != 1;
    }
    if (CampScreens::cancelPressed()) {
        (void)owner->playSe(CampScreens::kSeCancel, 1.0f);
        if ((m_openFlags & kAskBeforeQuit) == 0) {
            return false;
        }
        owner->showYesNo(getSystemText(236), true, 3, false, nullptr, nullptr, -1);
        m_pageState = 2;
        return true;
    }
    if (CampScreens::confirmPressed()) {
        const std::int32_t entry = m_mainCursor;
        // An entry the open flags bar, or whose page is not built, refuses.
        if ((m_openFlags & (1 << entry)) != 0 || !CampScreens::hasPageHandler(entry + 1)) {
            (void)owner->playSe(CampScreens::kSeRefused, 1.0f);
        } else {
            (void)owner->playSe(CampScreens::kSeDecide, 1.0f);
            setPage(entry + 1);
            m_mainCursor = 0;
        }
        return true;
    }
    std::int32_t step = 0;
    if (owner->isPadAction(15, 1, false) || owner->isPadAction(4, 2, false)) {
        step = -1;
    } else if (owner->isPadAction(13, 1, false) || owner->isPadAction(5, 2, false)) {
        step = 1;
    }
    if (step != 0) {
        (void)owner->playSe(CampScreens::kSeCursor, 1.0f);
        m_mainCursor = (m_mainCursor + step + kMainEntries) % kMainEntries;
    }
    return true;
}

bool CampMenu::updateLeaveSequence() {
    KX3App* owner = CampScreens::app();
    FieldMap* map = CampScreens::field();
    if (owner == nullptr || map == nullptr || !owner->isFadeState(2, kFadeFinished)) {
        return true;
    }
    if (!m_leaving) {
        owner->fadeIn(2, 0, 0.0f, 1.0f);
        owner->fadeOut(0, 0, 0.0f, 1.0f);
        for (std::uint32_t n = 0; n < FieldMap::kFieldThreadCount; ++n) {
            map->getFieldThread(n).finish();
        }
        m_leaving = true;
    }
    // The field is given back before the map changes.
    CampScreens::endMenu(*this);
    if (m_titleRequest != 0) {
        char* title = nullptr;
        (void)TitleTable::getTitleMapName(title);
        (void)owner->requestMapChange(title != nullptr ? title : "title00", "", 0, false, true);
        Zizuz::PString::release(title);
    } else {
        map->m_restoreFromSave = 1;
        char stored[SaveImage::kMapName.size + 1] = {};
        if (const std::uint8_t* image = owner->getSaveImage()) {
            std::memcpy(stored, image + SaveImage::kMapName.offset, SaveImage::kMapName.size);
        }
        (void)owner->requestMapChange(stored, nullptr, 0, true, true);
    }
    m_loadRequest = 0;
    m_titleRequest = 0;
    m_leaving = false;
    return false;
}

void installCampScreens() {
    CampMenu::setPages(&s_frame);
    HelpMenu::setPages(&s_helpPages);
    setScriptSaveMenuMaker(&makeScpSaveMenu);
}

void uninstallCampScreens() {
    CampMenu::setPages(nullptr);
    HelpMenu::setPages(nullptr);
    setScriptSaveMenuMaker(nullptr);
}
