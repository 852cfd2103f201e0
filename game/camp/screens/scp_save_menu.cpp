/*
 * Runs a small question on the field as a state machine: open builds the list and starts in the
 * choosing state, update passes time to whichever screen is in front, and choose turns input into
 * the save menu or a fade-out. Open sets the application's mode word to 0 and hides a visible talk
 * window; the end of the fade in update gives both back. The list pointer doubles as the sign that
 * there is anything to update or draw.
 */
#include "game/camp/screens/scp_save_menu.h"

#include "game/app/kx3_app.h"
#include "game/camp/screens/camp_pages.h"
#include "game/field/field_map.h"
#include "game/title/screens/dlc_check_dialog.h"
#include "game/title/screens/save_menu.h"
#include "game/ui/ui_list.h"
#include "game/ui/ui_services.h"

namespace {

constexpr std::uint32_t kPadUp = 12;
constexpr std::uint32_t kPadRight = 13;
constexpr std::uint32_t kPadDown = 14;
constexpr std::uint32_t kPadLeft = 15;
constexpr std::int16_t kVisibleRows = 3;
constexpr float kAppearTime = 0.5f;
constexpr float kDisappearTime = 0.25f;

// Null without a field, and also when the field's save menu is unset or of another type, so
// callers test the result.
SaveMenu* saveMenuOf(FieldMap* field) {
    return field != nullptr ? dynamic_cast<SaveMenu*>(field->getHeapMembers().saveMenu) : nullptr;
}

DlcCheckDialog* dlcDialogOf(FieldMap* field) {
    return field != nullptr ? dynamic_cast<DlcCheckDialog*>(field->getHeapMembers().dlcCheckDialog) : nullptr;
}

}  // namespace

// A second text of 0, as for a kind outside 0 to 6, makes open build a list of one entry.
ScpSaveMenu::Entries ScpSaveMenu::entriesOf(std::int32_t kind) {
    switch (kind) {
        case 0: return {919, 923};
        case 1: return {919, 924};
        case 2: return {926, 923};
        case 3: return {919, 925};
        case 4: return {928, 927};
        case 5: return {919, 929};
        case 6: return {919, 1587};
        default: return {919, 0};
    }
}

std::int32_t ScpSaveMenu::saveMenuKindOf(std::int32_t kind) {
    return kind == 2 || kind == 4 ? SaveMenu::kSaveClearGame : SaveMenu::kSaveGame;
}

ScpSaveMenu::ScpSaveMenu(FieldMap* field) : m_field(field) {}

ScpSaveMenu::~ScpSaveMenu() { release(); }

void ScpSaveMenu::setState(std::int32_t state) {
    m_state = state;
    m_open = state != kClosed;
}

void ScpSaveMenu::open(std::int32_t kind) {
    KX3App* app = m_field != nullptr ? m_field->getApp() : getApp();
    if (app != nullptr) {
        m_savedModeWord = app->getModeWord();
        app->setModeWord(0);
    }
    // A list left from an earlier open is deleted first, because the pointer is overwritten below.
    release();
    // "I_WINDOW1", or the fallback image when it is missing.
    Zizuz::PRendering::PTexture2D* frame = UIServices::systemTexture(UIServices::kImageWindow1);
    m_list = UIItem_List::create(nullptr, 0.0f, 0.0f, 36, 36, 72, 72, 0, 0, 0.0f, 0.0f, frame, nullptr, 0.0f);
    if (m_list == nullptr) {
        frameworkLog(1, "ScpSaveMenu: the list of kind %d could not be made\n", static_cast<int>(kind));
        // Without a list, update returns early and would not reach the step that restores the mode
        // word, so it is given back here.
        if (app != nullptr) {
            app->setModeWord(m_savedModeWord);
        }
        return;
    }
    m_list->menu.clearItems();
    const Entries entries = entriesOf(kind);
    const char* first = getSystemText(entries.first);
    m_list->menu.addItem(first != nullptr ? first : "", kOpenSaveMenu, 0, 0);
    if (entries.second != 0) {
        const char* second = getSystemText(entries.second);
        m_list->menu.addItem(second != nullptr ? second : "", kLeave, 0, 0);
    }
    m_list->menu.openList(0, 0, ListMenu::kCancellable, true, kVisibleRows, true);
    // Kinds 1 and 4 start on the leaving entry, so an immediate confirm closes the list instead of
    // opening the save menu.
    const bool startOnSecond = (kind == 1 || kind == 4) && entries.second != 0;
    m_list->setCursor(startOnSecond ? 1 : 0, 0);
    m_list->fadeTo(1.0f, kAppearTime, 0);
    // Centres the list on the point (960, 540), with half the size cut to a whole number: a width
    // of 301 gives 150, so x is 810.
    m_list->moveTo(static_cast<float>(960 - static_cast<std::int32_t>(m_list->menu.m_width / 2.0f)),
                   static_cast<float>(540 - static_cast<std::int32_t>(m_list->menu.m_height / 2.0f)), 0.0f, 0);
    setState(kChoosing);
    m_kind = kind;
    m_messageWindowTaken = false;
    // Taken only when open and visible, so a window that was already hidden is not made visible by
    // the close.
    if (m_field != nullptr && m_field->m_msgWindow.isOpen() && (m_field->m_msgWindow.m_flags & Window::kVisible) != 0) {
        m_field->m_msgWindow.m_flags &= ~Window::kVisible;
        m_messageWindowTaken = true;
    }
}

void ScpSaveMenu::update(float dt) {
    ++m_updates;
    if (m_list == nullptr) {
        return;
    }
    // One screen takes the input: the DLC dialog comes before the save menu, and the list's states
    // run when neither is active and no animation is going. The fade-in therefore blocks choosing,
    // and the fade-out delays the release.
    if (DlcCheckDialog* dlc = dlcDialogOf(m_field); dlc != nullptr && dlc->getState() != 0) {
        dlc->update(dt);
    } else if (SaveMenu* save = saveMenuOf(m_field); save != nullptr && save->isActive()) {
        save->update(dt);
    } else if (!UIItem::isAnimating(m_list)) {
        switch (m_state) {
            case kChoosing: choose(); break;
            case kInSaveMenu:
                // The save menu is done: the list again.
                setState(kChoosing);
                return;
            case kDisappearing:
                release();
                setState(kClosed);
                // The talk window may have closed in the meantime, so it is tested again before
                // its flag is put back.
                if (m_messageWindowTaken && m_field != nullptr && m_field->m_msgWindow.isOpen()) {
                    m_field->m_msgWindow.m_flags |= Window::kVisible;
                }
                m_messageWindowTaken = false;
                // The mode word the script had before the question.
                if (KX3App* app = m_field != nullptr ? m_field->getApp() : nullptr) {
                    app->setModeWord(m_savedModeWord);
                }
                return;
            default: break;
        }
    }
    if (m_list != nullptr) {
        (void)m_list->update(dt);
    }
}

void ScpSaveMenu::choose() {
    KX3App* app = m_field != nullptr ? m_field->getApp() : nullptr;
    if (app == nullptr) {
        return;
    }
    const bool busy = m_field->m_eventControl.isBusy();
    // While the event control is busy no press is needed: control falls through to the selection
    // below, which then closes the list.
    if (!busy && !app->checkAction(CampScreens::kActionConfirm, 1)) {
        if (app->checkAction(CampScreens::kActionCancel, 1)) {
            if ((m_list->menu.menuFlags & ListMenu::kCancellable) != 0) {
                (void)app->playSe(CampScreens::kSeCancel, 1.0f);
                beginClose();
            }
        } else if (app->isPadAction(kPadUp, 2, true)) {
            m_list->menu.cursorUp();
        } else if (app->isPadAction(kPadDown, 2, true)) {
            m_list->menu.cursorDown();
        } else if (app->isPadAction(kPadLeft, 2, true)) {
            m_list->menu.pageUp();
        } else if (app->isPadAction(kPadRight, 2, true)) {
            m_list->menu.pageDown();
        }
        return;
    }
    const ListMenuEntry* entry = m_list->getSelectedEntry();
    if (entry == nullptr) {
        return;
    }
    (void)app->playSe(CampScreens::kSeDecide, 1.0f);
    // A skipped scene leaves the question as if the player had left it.
    const std::int64_t value = busy ? kLeave : entry->value;
    if (value == kOpenSaveMenu) {
        if (SaveMenu* save = saveMenuOf(m_field)) {
            (void)save->open(saveMenuKindOf(m_kind), nullptr, nullptr);
        }
        // Set even when there is no save menu or it did not open: a later update then finds none
        // active and returns to choosing.
        setState(kInSaveMenu);
    } else if (value == kLeave) {
        beginClose();
    }
}

// The list stays alive for the fade; update deletes it once the animation is over.
void ScpSaveMenu::beginClose() {
    m_list->fadeTo(0.0f, kDisappearTime, 0);
    setState(kDisappearing);
}

void ScpSaveMenu::render() {
    // Also matters after closing: once update has deleted the list and shown the talk window
    // again, going on would clear that window's visible flag.
    if (m_list == nullptr) {
        return;
    }
    m_list->render();
    // The talk window stays above the question while it shows.
    if (m_field != nullptr && m_field->m_msgWindow.isOpen()) {
        Window& window = m_field->m_msgWindow;
        const std::uint32_t flags = window.m_flags;
        window.m_flags |= Window::kVisible;
        window.render();
        // Puts back the flags from before the draw with the visible bit off, so the window shows
        // through this call while the question is up.
        window.m_flags = flags & ~Window::kVisible;
    }
}

// Deleting null does nothing, so repeated calls are harmless. The state is left for the caller to
// set.
void ScpSaveMenu::release() {
    delete m_list;
    m_list = nullptr;
}
