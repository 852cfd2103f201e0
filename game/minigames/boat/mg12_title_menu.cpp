/*
 * Runs the course and difficulty lists as states on a four-level stack. The two input states wait
 * at the bottom level and push the opening, closing and refusal states, which do their setup on
 * frame 0, wait on later frames and then pop themselves. An input state requests its successor on
 * its own level, so that successor takes over after the pop. The outcome collects in result,
 * course and difficulty, to be read once the closed state has run.
 */
#include "game/minigames/boat/mg12_title_menu.h"

#include "game/app/kx3_app.h"
#include "game/battle/link/like_lv_mgr.h"
#include "game/draw/windows/text_window.h"
#include "framework/core/text_helpers.h"
#include "game/field/field_map.h"
#include "game/minigames/boat/mg12_data_table.h"
#include "game/tables/text_tables.h"
#include "game/ui/ui_list.h"
#include "game/ui/ui_wave.h"

namespace Mg12 {
namespace {

constexpr std::uint32_t kUpAction = 12;
constexpr std::uint32_t kDownAction = 14;
constexpr std::int32_t kConfirm = 1000;
constexpr std::int32_t kCancel = 1001;
constexpr std::uint32_t kPressed = 1;
constexpr std::uint32_t kRepeat = 2;
constexpr std::uint16_t kSeDecide = 35002;
constexpr std::uint16_t kSeCancel = 35003;
constexpr std::uint16_t kSeRefuse = 35004;
constexpr std::uint16_t kSeConfirmMessage = 35009;
constexpr float kFade = 0.2f;
constexpr float kCursorDx = 93.0f;
constexpr float kCursorDy = 34.0f;

KX3App* app() { return getApp(); }

// Falls back to an empty string when the app, the table or the text is absent, so callers can pass
// the result on without a null test.
const char* text(std::int32_t id) {
    KX3App* a = app();
    const TextTable* texts = a != nullptr ? a->getTables().text : nullptr;
    const char* found = texts != nullptr ? texts->find(id) : nullptr;
    return found != nullptr ? found : "";
}

void playSe(std::uint16_t id) {
    if (KX3App* a = app(); a != nullptr) {
        (void)a->playSe(id, 1.0f);
    }
}

bool pad(std::uint32_t action, std::uint32_t mode) {
    KX3App* a = app();
    return a != nullptr && a->isPadAction(action, mode, true);
}

bool action(std::int32_t id) {
    KX3App* a = app();
    return a != nullptr && a->checkAction(id, kPressed);
}

}  // namespace

// The window is a member of the field, so the pointer lives no longer than the field does; the
// functions here fetch it anew instead of keeping it.
TextWindow* fieldMessageWindow() {
    KX3App* a = app();
    auto* field = a != nullptr ? dynamic_cast<FieldMap*>(a->getFieldMap()) : nullptr;
    return field != nullptr ? &field->m_msgWindow : nullptr;
}

// Two state numbers share stateClosed, but isClosed accepts only kClosed. A menu that was never
// opened sits in kClosedFirst and so does not read as finished.
TitleMenu::TitleMenu() {
    states.setOwner(this);
    states.setState(kClosedFirst, stateClosed);
    states.setState(kOpenCourses, stateOpenCourses);
    states.setState(kCloseCourses, stateCloseCourses);
    states.setState(kCourseInput, stateCourseInput);
    states.setState(kRefusal, stateRefusal);
    states.setState(kOpenDifficulties, stateOpenDifficulties);
    states.setState(kCloseDifficulties, stateCloseDifficulties);
    states.setState(kDifficultyInput, stateDifficultyInput);
    states.setState(kClosed, stateClosed);
    states.restart(kClosedFirst);
}

// The opening state runs first at level 1 while the course input waits at level 0. The reset also
// leaves level 0 without a current state, so isClosed turns false at once, before the next step.
void TitleMenu::open() {
    if (activeFlag != nullptr) {
        *activeFlag = true;
    }
    result = kNone;
    states.reset(kCourseInput, kOpenCourses);
}

// The range test comes before the array access because course 1 reads index 0: course 3 reads
// index 2, flag 28034, and a number outside 0 to 3 counts as locked.
bool TitleMenu::isCourseOpen(const KX3App* a, std::int32_t course) {
    if (course == 0) {
        return true;
    }
    return course >= 1 && course <= 3 && a != nullptr && a->checkFlag(kCourseFlags[course - 1]);
}

// The refusal argument decides three things: vertical centring in place of y 190, the input block,
// and whether the point indicator is left out. It is also stored in refusalOpen, which
// stateRefusal waits on. Without an app or a window nothing changes, refusalOpen included.
void TitleMenu::showMessage(std::int32_t textId, bool refusal) {
    KX3App* a = app();
    TextWindow* window = fieldMessageWindow();
    if (a == nullptr || window == nullptr) {
        return;
    }
    window->reset();
    (void)window->create(&a->windowLists[0]);
    window->style = 0;
    window->setWindowName("wndMain");
    window->setTextRef(text(textId), false);
    window->layoutText();
    window->setPosition(-1.0f, 190.0f, 0.0f);
    window->centerOnScreen(true, refusal);
    (void)window->open(kFade);
    a->resetMessageSpeaker();
    (void)window->setNoInput(refusal);
    refusalOpen = refusal;
    if (LikeLvMgr* like = a->getLikeLvMgr(); like != nullptr && !refusal) {
        // The point indicator counts work value 10 down (no character).
        like->showPointInfo(LikeLvMgr::kNoCharacter, 0, 1);
    }
}

// The point indicator is hidden even when no window is shown; the window itself is closed only
// while shown, so a second call does not start another fade.
void TitleMenu::closeMessage() {
    KX3App* a = app();
    if (LikeLvMgr* like = a != nullptr ? a->getLikeLvMgr() : nullptr; like != nullptr) {
        like->hidePointInfo(false);
    }
    if (TextWindow* window = fieldMessageWindow(); window != nullptr && window->isShown()) {
        window->m_flags |= Window::kReleaseWhenClosed;
        window->close(kFade);
    }
}

void TitleMenu::setupList(std::int16_t third) {
    if (list == nullptr) {
        return;
    }
    UI_ListMenu& menu = list->menu;
    menu.visibleRows = static_cast<std::int16_t>(menu.getCount());
    menu.layoutItems();
    // Half the list's size is taken from the screen's middle, so a list 400 wide and 300 high goes
    // to 760, 390. The size is read after layoutItems has placed the current entries.
    list->moveTo(960.0f - static_cast<float>(menu.m_width) / 2.0f, 540.0f - static_cast<float>(menu.m_height) / 2.0f,
                 0.0f, 0);
    const std::int16_t rows = static_cast<std::int16_t>(menu.getCount() < 13 ? menu.getCount() : 13);
    menu.openList(0, 0, third, true, rows, true);
    list->setCursor(0, 0);
    if (handCursor != nullptr) {
        const auto at = list->getCursorPosition();
        handCursor->moveTo(at.getX() - kCursorDx, at.getY() - kCursorDy, 0.0f, 2);
    }
    fadeList(1.0f);
}

// List and hand get the same fade time, which lets listAnimating watch the list alone. With no
// list it reports no animation, so the waiting states pop on their second frame instead of
// hanging.
void TitleMenu::fadeList(float alpha) {
    if (list != nullptr) {
        list->fadeTo(alpha, kFade, 3);
    }
    if (handCursor != nullptr) {
        handCursor->fadeTo(alpha, kFade, 3);
    }
}

bool TitleMenu::listAnimating() const { return list != nullptr && UIItem::isAnimating(list); }

void TitleMenu::moveCursor() {
    if (list == nullptr) {
        return;
    }
    if (pad(kUpAction, kRepeat)) {
        list->menu.cursorUp();
    } else if (pad(kDownAction, kRepeat)) {
        list->menu.cursorDown();
    }
    // The hand is placed again on each call, not just after a key press, with the same offset
    // setupList uses.
    if (handCursor != nullptr) {
        const auto at = list->getCursorPosition();
        handCursor->moveTo(at.getX() - kCursorDx, at.getY() - kCursorDy, 0.075f, 2);
    }
}

// Runs on every step spent closed, so the flag stays false until open sets it again.
void TitleMenu::stateClosed(TitleMenu& menu, float) {
    if (menu.activeFlag != nullptr) {
        *menu.activeFlag = false;
    }
}

void TitleMenu::stateOpenCourses(TitleMenu& menu, float) {
    if (menu.states.frames() == 0) {
        menu.showMessage(633, false);
        if (menu.list != nullptr) {
            KX3App* a = app();
            UI_ListMenu& list = menu.list->menu;
            // Each entry carries a fixed value: 0 to 3 for courses, 4 partner, 5 help, 6 quit.
            // Input goes by that value, not by the row: while course 3 is locked its entry is left
            // out and the fourth row holds value 4. Courses 1 and 2 stay listed but dimmed.
            list.clearItems();
            list.addItem(text(639), 0, 0, 0);
            list.addItem(text(640), 1, isCourseOpen(a, 1) ? 0u : ListMenuEntry::kDimmed, 0);
            list.addItem(text(641), 2, isCourseOpen(a, 2) ? 0u : ListMenuEntry::kDimmed, 0);
            if (isCourseOpen(a, 3)) {
                list.addItem(text(642), 3, 0, 0);
            }
            list.addItem(text(645), 4, 0, 0);
            list.addItem(text(637), 5, 0, 0);
            list.addItem(text(638), 6, 0, 0);
        }
        menu.setupList(0);
        return;
    }
    if (!menu.listAnimating()) {
        menu.states.pop();
    }
}

void TitleMenu::stateCloseCourses(TitleMenu& menu, float) {
    if (menu.states.frames() == 0) {
        menu.closeMessage();
        menu.fadeList(0.0f);
        return;
    }
    if (!menu.listAnimating()) {
        menu.states.pop();
    }
}

// Dimmed courses can still be confirmed; they lead to the refusal, which explains why. Cancel is
// tested even when no entry is selected, so an empty or absent list can still be left.
void TitleMenu::stateCourseInput(TitleMenu& menu, float) {
    menu.moveCursor();
    const ListMenuEntry* entry = menu.list != nullptr ? menu.list->getSelectedEntry() : nullptr;
    if (action(kConfirm) && entry != nullptr) {
        const auto value = static_cast<std::int32_t>(entry->value);
        if (value >= 0 && value <= 3) {
            // Stored before the check because stateRefusal picks its text from it.
            menu.course = value;
            KX3App* a = app();
            if (isCourseOpen(a, value) && a != nullptr && a->getWork(kPermitWork) > 0) {
                playSe(kSeDecide);
                menu.closeMessage();
                // The request goes to the level that is running, so the difficulty input starts
                // only after the pushed opening state has popped.
                menu.states.request(kDifficultyInput);
                menu.states.push(kOpenDifficulties);
                menu.list->hide();
            } else {
                playSe(kSeRefuse);
                // Nothing is requested here, so after the refusal pops the course input goes on
                // with its list as it was.
                menu.states.push(kRefusal);
            }
            return;
        }
        playSe(kSeDecide);
        menu.result = value == 4 ? kPartner : value == 5 ? kHelp : kQuit;
        menu.states.request(kClosed);
        menu.states.push(kCloseCourses);
        return;
    }
    if (action(kCancel)) {
        playSe(kSeCancel);
        menu.result = kQuit;
        menu.states.request(kClosed);
        menu.states.push(kCloseCourses);
    }
}

void TitleMenu::stateRefusal(TitleMenu& menu, float) {
    TextWindow* window = fieldMessageWindow();
    if (menu.states.frames() == 0) {
        menu.closeMessage();
        KX3App* a = app();
        // Text 634 covers an open course refused because work value 10 is below 1. With course 2
        // locked the text is 644 instead.
        std::int32_t id = 634;
        if (!isCourseOpen(a, menu.course)) {
            id = menu.course == 1 ? 643 : menu.course == 2 ? 644 : 634;
        }
        menu.showMessage(id, true);
        return;
    }
    if (menu.refusalOpen) {
        if (window == nullptr) {
            menu.refusalOpen = false;
        } else if (window->isReady() && action(kConfirm)) {
            playSe(kSeConfirmMessage);
            window->m_flags |= Window::kReleaseWhenClosed;
            window->close(kFade);
            menu.refusalOpen = false;
        }
        return;
    }
    // The refusal's fade must end before text 633 goes up, since both use the same field window.
    if (window == nullptr || !window->isShown()) {
        menu.showMessage(633, false);
        menu.states.pop();
    }
}

// Refills the widget the courses used, so their entries are cleared first. The entry values, 0 for
// text 636 and 1 for text 635, become the difficulty.
void TitleMenu::stateOpenDifficulties(TitleMenu& menu, float) {
    if (menu.states.frames() == 0) {
        if (menu.list != nullptr) {
            UI_ListMenu& list = menu.list->menu;
            list.clearItems();
            list.addItem(text(636), 0, 0, 0);
            list.addItem(text(635), 1, 0, 0);
            menu.list->show();
        }
        menu.setupList(1);
        menu.showMessage(1427, false);
        return;
    }
    if (!menu.listAnimating()) {
        menu.states.pop();
    }
}

void TitleMenu::stateCloseDifficulties(TitleMenu& menu, float) {
    if (menu.states.frames() == 0) {
        menu.fadeList(0.0f);
        menu.closeMessage();
        return;
    }
    if (!menu.listAnimating()) {
        menu.states.pop();
    }
}

void TitleMenu::stateDifficultyInput(TitleMenu& menu, float) {
    menu.moveCursor();
    const ListMenuEntry* entry = menu.list != nullptr ? menu.list->getSelectedEntry() : nullptr;
    if (action(kConfirm) && entry != nullptr) {
        const auto value = static_cast<std::int32_t>(entry->value);
        if (menu.table == nullptr || !menu.table->isPlayable(menu.course, value)) {
            // No difficulty row or no route for it: the run could not be set up.
            frameworkLog(1, "Mg12::TitleMenu: course %d on difficulty %d has no row or no route; refused\n",
                         static_cast<int>(menu.course), static_cast<int>(value));
            playSe(kSeRefuse);
            return;
        }
        playSe(kSeDecide);
        // Result and difficulty are written only after the table has accepted the pair; a refused
        // difficulty leaves the list up for another try.
        menu.result = kPlay;
        menu.difficulty = value;
        menu.states.request(kClosed);
        menu.states.push(kCloseDifficulties);
        return;
    }
    // Goes back one list instead of closing: result stays kNone, and the course list is rebuilt
    // with its cursor on the first entry before input resumes.
    if (action(kCancel)) {
        playSe(kSeCancel);
        menu.states.request(kCourseInput);
        menu.states.push(kOpenCourses);
        if (menu.list != nullptr) {
            menu.list->hide();
        }
    }
}

}  // namespace Mg12
