// The application's system dialogs: one message window and one choice menu
// that camp menus, shops, the save menu, mini-games and scripts raise over
// whatever screen is up, opened, polled and closed here.
#include "game/draw/windows/system_dialogs.h"

#include <cmath>

#include "game/app/kx3_app.h"
#include "game/camera_effects/kx3_camera_mngr.h"
#include "game/draw/windows/window_view_placement.h"

namespace {

constexpr std::int32_t kYesText = 32;
constexpr std::int32_t kNoText = 33;
constexpr float kMenuGap = 20.0f;

// The common opening of the message window; the caller places it first.
void openMessageWindow(KX3App& app, TextWindow& window) {
    window.m_flags &= ~Window::kFollowSpeaker;
    window.buildFrame();
    (void)window.open(Window::kFadeTime);
    // The text appears complete at once, so a speaker still attached to the window has their
    // talking ended right after.
    window.progress = TextWindow::kWholeText;
    if (window.speaker != nullptr) {
        app.getTextSpeaker().endTalking(*window.speaker, true);
    }
}

// The encoding is set before the layout, and the callers centre the window and read its height
// only after this.
void prepareMessageWindow(KX3App& app, TextWindow& window, const char* text, std::int32_t encoding) {
    (void)window.create(&app.windowLists[0]);
    window.setText(text);
    window.encoding = encoding;
    window.layoutText();
}

}  // namespace

std::int32_t KX3App::showSystemMessage(const char* text, std::int32_t encoding, bool showWaitMarker) {
    prepareMessageWindow(*this, messageWindow, text, encoding);
    messageWindow.centerOnScreen(true, true);
    openMessageWindow(*this, messageWindow);
    // The message itself is active here; the question dialogs set it inactive and open the choice
    // menu beside it.
    messageWindow.setActive(true);
    messageWindow.showWaitMarker = showWaitMarker ? 1 : 0;
    dialogKind = kDialogMessage;
    return 1;
}

// Both ends count: texts 10 to 12 make three pages. The first page is shown at once, and
// nextSystemMessagePage turns the rest.
std::int32_t KX3App::showPagedSystemMessage(std::int32_t firstText, std::int32_t lastText, std::uint32_t step) {
    systemMessagePager = {firstText, 0, lastText - firstText + 1, step};
    (void)showSystemMessage(getSystemText(static_cast<std::int16_t>(firstText)), 3, false);
    return 1;
}

// Each call counts one tick, and a page stays for step ticks. With step 30 and three pages, ticks
// 0 to 29 show the first page, 30 to 59 the second, and the count wraps at 90.
void KX3App::nextSystemMessagePage() {
    SystemMessagePager& pager = systemMessagePager;
    // Guards the division by step and the remainder below, which would otherwise divide by zero.
    if (pager.step == 0 || pager.pageCount <= 0) {
        return;
    }
    const std::int32_t page = static_cast<std::int32_t>(pager.index / pager.step);
    messageWindow.setText(getSystemText(static_cast<std::int16_t>(pager.firstText + page)));
    messageWindow.progress = TextWindow::kWholeText;
    if (messageWindow.speaker != nullptr) {
        getTextSpeaker().endTalking(*messageWindow.speaker, true);
    }
    pager.index = (pager.index + 1) % (static_cast<std::uint32_t>(pager.pageCount) * pager.step);
}

// For either axis -2 keeps the present position and -1 centres; other values are taken as pixels.
// It neither creates the window nor sets dialogKind, so it relies on a show call having done so.
void KX3App::setSystemMessageText(const char* text, std::int32_t x, std::int32_t y) {
    messageWindow.setText(text);
    messageWindow.setPosition(x == -2 ? messageWindow.m_position[0] : static_cast<float>(x),
                              y == -2 ? messageWindow.m_position[1] : static_cast<float>(y), 0.0f);
    messageWindow.centerOnScreen(x == -1, y == -1);
    openMessageWindow(*this, messageWindow);
}

void KX3App::showYesNo(const char* text, bool cancellable, std::int32_t encoding, bool quietYes, const char* yesText,
                       const char* noText, std::int32_t y) {
    prepareMessageWindow(*this, messageWindow, text, encoding);
    messageWindow.setPosition(0.0f, static_cast<float>(y), 0.0f);
    messageWindow.centerOnScreen(true, false);
    openMessageWindow(*this, messageWindow);
    messageWindow.setActive(false);
    dialogKind = kDialogQuestion;

    (void)choiceMenu.create(nullptr);
    choiceMenu.visibleRows = 2;
    choiceMenu.textSize = 42.0f;
    // Yes carries the value 1 and no the value 0, whatever texts the caller gives them.
    choiceMenu.addItem(yesText != nullptr ? yesText : getSystemText(kYesText), 1, 0, 0);
    choiceMenu.addItem(noText != nullptr ? noText : getSystemText(kNoText), 0, 0, 0);
    // The menu starts 20 pixels below the message: one at y 300.5 with a height of 200 ends at
    // 500.5, so the menu opens at 520.
    const float messageBottom = messageWindow.m_position[1] + messageWindow.m_height;
    choiceMenu.openAt(0, static_cast<std::int32_t>(std::trunc(messageBottom)) + 20, cancellable);
    choiceMenu.centerOnScreen(true, false);
    // Deciding and cancelling share one callback, so either closes the message together with the
    // menu.
    choiceMenu.decideCallback = choiceMenu.cancelCallback = closeSystemDialogCallback;
    choiceMenu.style = 0;
    choiceMenu.cursorCallback = nullptr;
    choiceMenu.quietFirstEntry = quietYes;
    choiceMenu.silent = false;
    // A negative y centres both windows as one block, which needs the height of the opened menu.
    // Heights 210 and 150 with the gap make 380, so the message goes to 350 and the menu to 580.
    if (y < 0) {
        const float top = (1080.0f - (choiceMenu.m_height + messageWindow.m_height + kMenuGap)) * 0.5f;
        messageWindow.m_position[1] = top;
        choiceMenu.m_position[1] = top + messageWindow.m_height + kMenuGap;
    }
}

void KX3App::showYesNoInView(const char* text, bool cancellable, float distance, std::int32_t encoding,
                             bool quietYes, const char* yesText, const char* noText, bool useFieldCamera) {
    // The -1 centres the pair on the screen, and they stay there when there is no camera.
    showYesNo(text, cancellable, encoding, quietYes, yesText, noText, -1);
    const KX3CameraMngr* camera = getCameraMngr();
    if (camera == nullptr) {
        return;
    }
    // One window pixel is s / 540 units: the screen's height at that
    // distance over its 1080 pixels, by the camera's factor.
    const float s = std::tan(camera->getParam().fov / 2.0f) * 2.0f * distance * camera->getDistanceFactor() * 0.5f;
    // The message's height in world units. With s 5.4 and 200 pixels it is 2, so the message is
    // placed at height 1 and the menu at -1.
    const float h = s * messageWindow.m_height / 540.0f;
    (void)placeWindowInView(messageWindow, distance, 0.0f, h / 2.0f, s, messageWindow.m_width, useFieldCamera);
    (void)placeWindowInView(choiceMenu, distance, 0.0f, h / 2.0f - h, s, choiceMenu.m_width, useFieldCamera);
}

void KX3App::showChoices(const char* text, bool cancellable, const ListMenuEntry* entries, std::uint32_t entryCount,
                         bool silent, ListMenu::Callback cursorCallback, std::int32_t x, std::int32_t y) {
    // Passes the window's own encoding back in, so the one used last stays in force.
    prepareMessageWindow(*this, messageWindow, text, messageWindow.encoding);
    messageWindow.setPosition(static_cast<float>(x), static_cast<float>(y), 0.0f);
    messageWindow.centerOnScreen(true, false);
    openMessageWindow(*this, messageWindow);
    messageWindow.setActive(false);
    dialogKind = kDialogQuestion;
    // Without entries the message stands alone at the given y: the menu is not rebuilt, and the
    // centring for a negative y is not reached.
    if (entries == nullptr) {
        return;
    }
    (void)choiceMenu.create(nullptr);
    // As many rows as entries, so the list needs no scrolling.
    choiceMenu.visibleRows = static_cast<std::int16_t>(entryCount);
    choiceMenu.textSize = 42.0f;
    for (std::uint32_t n = 0; n < entryCount; ++n) {
        choiceMenu.addItem(entries[n].text, entries[n].value, entries[n].flags, 0);
    }
    choiceMenu.openAt(0, static_cast<std::int32_t>(std::trunc(messageWindow.m_height + messageWindow.m_position[1] + 20.0f)),
                      cancellable);
    choiceMenu.centerOnScreen(true, false);
    choiceMenu.decideCallback = choiceMenu.cancelCallback = closeSystemDialogCallback;
    choiceMenu.style = 0;
    choiceMenu.cursorCallback = cursorCallback;
    choiceMenu.quietFirstEntry = false;
    choiceMenu.silent = silent;
    if (y < 0) {
        const float top = (1080.0f - (choiceMenu.m_height + messageWindow.m_height + kMenuGap)) * 0.5f;
        messageWindow.m_position[1] = top;
        choiceMenu.m_position[1] = top + messageWindow.m_height + kMenuGap;
    }
}

void KX3App::closeSystemDialog(bool immediately) {
    if (immediately) {
        messageWindow.release();
        choiceMenu.release();
        return;
    }
    // The release flag is set before close, so it is already in place when the closing ends.
    messageWindow.m_flags |= Window::kReleaseWhenClosed;
    messageWindow.close(0.0f);
    choiceMenu.m_flags |= Window::kReleaseWhenClosed;
    choiceMenu.close(0.0f);
}

// Leaves the choice menu as it is, unlike closeSystemDialog.
void KX3App::closeSystemMessage() {
    messageWindow.m_flags |= Window::kReleaseWhenClosed;
    messageWindow.close(0.0f);
}

// Takes away visibility but not the open state, so isSystemMessageOpen can still give true for a
// hidden message when visibleOnly is false.
void KX3App::hideSystemDialog() {
    messageWindow.m_flags &= ~Window::kVisible;
    choiceMenu.m_flags &= ~Window::kVisible;
}

// Gives -1 while the question is open and -2 for a cancel the caller accepts, otherwise the chosen
// entry's data. Entry values of -1 or -2 could not be told apart from these.
std::int32_t KX3App::getChoiceResult(bool allowCancel) const {
    if (dialogKind == kDialogQuestion && choiceMenu.isOpen()) {
        return -1;
    }
    if (allowCancel && choiceMenu.result == ListMenu::kCancelled) {
        return -2;
    }
    return static_cast<std::int32_t>(choiceMenu.getResultData());
}

bool KX3App::isChoiceOpen() const { return dialogKind == kDialogQuestion && choiceMenu.isOpen(); }

bool KX3App::isSystemMessageOpen(bool visibleOnly) const {
    return dialogKind == kDialogMessage &&
           (messageWindow.m_flags & (visibleOnly ? Window::kVisible : Window::kOpen)) != 0;
}

void KX3App::releaseWindowLists() {
    for (DrawList& list : windowLists) {
        releaseDrawList(list);
        detachDrawList(list);
    }
}

// The menu is drawn second, so it lies over the message where the two overlap.
void drawSystemDialogs(KX3App& app) {
    if (app.messageWindow.isShown()) {
        app.messageWindow.render();
    }
    if (app.choiceMenu.isShown()) {
        app.choiceMenu.render();
    }
}

void KX3App::renderWindowLists() {
    for (DrawList& list : windowLists) {
        renderDrawList(list);
    }
}

// Runs from inside the menu, so it asks for the gradual close; the immediate one would release the
// menu during its own callback.
int KX3App::closeSystemDialogCallback(ListMenu* menu, std::int64_t, std::int64_t) {
    KX3App* app = getApp();
    if (menu != nullptr && app != nullptr) {
        app->closeSystemDialog(false);
    }
    return 0;
}
