// The title's flow: its start, the per-frame rules of the press-start layer
// and the main menu, the special-map list, the menu states and the
// hand-over to the game.
#include "game/title/screens/title_screen.h"

#include <cstring>

#include "engine/core/engine_string.h"
#include "engine/framework/main_window.h"
#include "framework/app/save_data_manager.h"
#include "game/app/kx3_app.h"
#include "game/app/save/save_image_layout.h"
#include "game/draw/texture_entry.h"
#include "game/draw/texture_mgr.h"
#include "game/draw/windows/movie_player.h"
#include "game/field/field_map.h"
#include "game/script/kx3_script.h"
#include "game/script/script_thread.h"
#include "game/tables/small_tables.h"
#include "game/title/screens/dlc_check_dialog.h"
#include "game/title/screens/save_menu.h"
#include "game/title/screens/save_slot_list.h"
#include "game/title/screens/startup_sequence.h"
#include "game/title/screens/title_item.h"
#include "game/ui/ui_list.h"
#include "game/ui/ui_option_mgr.h"
#include "game/ui/ui_option_steps.h"
#include "game/ui/ui_sprite.h"
#include "game/ui/ui_effect.h"
#include "game/ui/ui_text.h"
#include "game/ui/ui_wave.h"
#include "platform/window/window.h"

namespace {

// Pad inputs.
constexpr std::uint32_t kPadUp = 12;
constexpr std::uint32_t kPadDown = 14;
// These two codes go to checkAction, while the pad inputs above go to isPadAction.
constexpr std::int32_t kMenuDecided = 1000;
constexpr std::int32_t kMenuCancelled = 1001;

// Channel 0 black at once.
void blackOut(KX3App& app) {
    KX3App::FadeChannels& fades = app.getFadeChannels();
    fades.kind[0] = 0;
    fades.state[0] = 3;
    fades.elapsed[0] = fades.duration[0] = 0.0f;
    fades.start[0] = 0.0f;
    fades.amount[0] = 1.0f;
    fades.done[0] = 1;
}

void stopEffect(UIItem_Effect* effect) {
    if (effect != nullptr) {
        effect->stop();
    }
}

// Every press held now counts as seen.
void consumeInputs(KX3App& app) {
    // Covers inputs 0 to 25, including 16 to 23, which isAnyButtonPressed leaves out.
    for (std::uint32_t action = 0; action < 26; ++action) {
        (void)app.isPadAction(action, 1, true);
    }
}

// The user pointer is the screen that decideMainEntry gave to the save menu, so the screen must
// outlive a load in progress.
void loadFinished(bool success, void* user) {
    static_cast<TitleScreen*>(user)->onLoadFinished(success);
}

}  // namespace

TitleScreen::TitleScreen(FieldMap* field) : m_field(field) {}

// exit releases the UI as well, so releaseUI has to stand being called twice.
TitleScreen::~TitleScreen() { releaseUI(); }

// Without a field (a screen drawn on its own) the running application.
KX3App* TitleScreen::app() const { return m_field != nullptr ? m_field->getApp() : getApp(); }

// Null without a field or when the slot holds no SaveMenu; each caller tests the result.
SaveMenu* TitleScreen::saveMenu() const {
    return m_field != nullptr ? dynamic_cast<SaveMenu*>(m_field->getHeapMembers().saveMenu) : nullptr;
}

int TitleScreen::init() {
    build();
    // The table hangs on the application, not on this screen. A second init keeps the one already
    // there.
    if (KX3App* owner = app(); owner != nullptr && owner->getTables().hikitugi == nullptr) {
        owner->getTables().hikitugi = new HikitugiDataTable();
    }
    return 0;
}

int TitleScreen::exit() {
    releaseUI();
    if (KX3App* owner = app(); owner != nullptr) {
        delete owner->getTables().hikitugi;
        // Set to null so that the next init makes a new table instead of using the deleted one.
        owner->getTables().hikitugi = nullptr;
    }
    return 0;
}

bool TitleScreen::isAnyButtonPressed(KX3App& app) {
    bool pressed = false;
    for (std::uint32_t action = 0; action < 26; ++action) {
        if (action <= 15 || action == 24 || action == 25) {
            // Every press is looked at (and consumed), the directions without the stick.
            pressed = app.isPadAction(action, 1, false) || pressed;
        }
    }
    return pressed;
}

// Repeats the game-data part of start without touching the layers, cursors or menu state.
void TitleScreen::resetTitleState() {
    KX3App* owner = app();
    if (owner == nullptr) {
        return;
    }
    owner->resetGameData();
    if (m_field != nullptr) {
        m_field->resetMessageWindows();
    }
    runTitleHook(m_field, "TITLE_START");
    owner->clearTrophyRecord();
    owner->setStateFlags(owner->getStateFlags() | StartupSequence::kTitleRunningFlag);
}

void TitleScreen::start() {
    FieldScreenBase::start();
    KX3App* owner = app();
    if (owner == nullptr) {
        return;
    }
    // 1: a button held over from the previous screen is no new press.
    consumeInputs(*owner);
    // 2.
    if (m_field != nullptr) {
        m_field->hideFieldHud(0.0f, 255);
    }
    // 3.
    owner->resetGameData();
    // 4.
    bool all = true;
    // Trophy 0 stands for having all the others, so the count begins at 1 and stops at the first
    // one not reported.
    for (std::uint32_t n = 1; n < KX3App::kTrophyCount && all; ++n) {
        all = owner->isTrophyReported(n);
    }
    if (all) {
        owner->unlockTrophy(0);
    }
    // 5.
    if (m_field != nullptr) {
        m_field->resetMessageWindows();
    }
    // 6: the cursor starts on the load entry when any game save exists.
    mainCursor = 0;
    // The slot table is read again first because listsGameSave looks at the records the manager
    // last read.
    if (SaveMenu* menu = saveMenu()) {
        (void)menu->reloadSlotTable();
    }
    if (SaveSlotList::listsGameSave(owner->getSaveDataManager())) {
        mainCursor = 1;
    }
    // 7, 8.
    step = 0;
    dialogStep = 0;
    difficultyCursor = 2;
    specialCursor = 0;
    carryOver = false;
    waitTimer = 0.0f;
    idleTimer = 0.0f;
    subState = kIdle;
    mainList = difficultyList = specialList = EntryList();
    layoutEntries();
    // 9.
    if (cursor != nullptr) {
        cursor->fadeTo(0.0f, 0.0f, 0);
    }
    if (root != nullptr) {
        root->show();
    }
    if (cover != nullptr) {
        cover->show();
        cover->fadeTo(1.0f, 0.0f, 0);
    }
    // 10: a new picture at every start.
    if (picture != nullptr) {
        // The old texture is released before the pointer is reused; otherwise each return to the
        // title would keep one more.
        owner->getTextureMgr().releaseTexture(picture);
        picture = nullptr;
    }
    pictureAlpha = 0.0f;
    if (pictureSprite != nullptr) {
        pictureSprite->fadeTo(0.0f, 0.0f, 0);
    }
    // System value 9 selects the picture's name. A name that stays null leaves the title without a
    // picture.
    char* name = nullptr;
    if (const TitleTable* titles = owner->getTables().title) {
        (void)titles->getTitleName(owner->getSystemValue(9), name);
    } else {
        (void)Zizuz::PString::assign(name, "I_TITLEIMG00");
    }
    if (name != nullptr) {
        // The load is asynchronous, so the texture may not be ready when this returns; the sprite
        // has already been faded to zero.
        picture = owner->getTextureMgr().loadTextureAsync(name, nullptr, 0, -1, 0.0f);
        Zizuz::PString::release(name);
    }
    // 11.
    runTitleHook(m_field, "TITLE_START");
    owner->clearTrophyRecord();
    owner->setStateFlags(owner->getStateFlags() | StartupSequence::kTitleRunningFlag);
    // 12.
    const std::int32_t variant = owner->getSystemValue(9);
    const std::int32_t openMenu = owner->getSystemValue(15);
    // Either condition skips the press-start layer and goes straight to the main menu. The
    // menu-start hook belongs to system value 15 alone, so variant 14 by itself does not run it.
    if (variant == 14 || openMenu != 0) {
        if (openMenu != 0) {
            runTitleHook(m_field, "TITLE_MENUSTART");
        }
        (void)owner->playBgm(kTitleBgm, 1.0f, 1.0f, 0, 0, false, 0.0f);
        // setMenuState shows the menu panel only when it comes from kPressStart, so that state is
        // set by hand first.
        state = kPressStart;
        setMenuState(kMainMenu);
    } else {
        // The next update that reaches the state switch starts the music and moves on to the
        // press-start layer.
        setMenuState(kRestart);
    }
    // The request to open the menu counts once; the next start takes the normal way unless it is
    // set again.
    owner->setSystemValue(15, 0);
}

// The checks run in order of priority, and each early return keeps the input below it from being
// read. A movie comes before everything, then the save menu, the DLC dialog, the application's
// dialogs, a pending action, the wait, and last the title's own state.
void TitleScreen::update(float dt) {
    FieldScreenBase::update(dt);
    KX3App* owner = app();
    if (owner == nullptr) {
        return;
    }
    // 1.
    if (owner->moviePlayer.isActive()) {
        owner->moviePlayer.update(dt);
        return;
    }
    // 2, 3, 4.
    updateAlwaysOn(dt);
    // A closed title still gets its always-on part, but no picture, input or items.
    if (state == kClosed) {
        return;
    }
    updatePicture(dt);
    // 5, 6.
    if (SaveMenu* menu = saveMenu(); menu != nullptr && menu->isActive()) {
        menu->update(dt);
        return;
    }
    auto* dlc = m_field != nullptr ? dynamic_cast<DlcCheckDialog*>(m_field->getHeapMembers().dlcCheckDialog) : nullptr;
    if (dlc != nullptr && dlc->getState() != 0) {
        dlc->update(dt);
        return;
    }
    // 7, 8: the application's dialogs first.
    if (owner->isChoiceOpen()) {
        // The items go on animating behind the question, while the menus get no input.
        updateItems(dt);
        return;
    }
    if (owner->isSystemMessageOpen(false)) {
        if (owner->isPadAction(2, 1, false) || owner->isPadAction(1, 1, false)) {
            owner->closeSystemMessage();
        }
        updateItems(dt);
        return;
    }
    // 9.
    if (pendingAction != kNoAction) {
        runPendingAction();
        // runPendingAction waits for the animations to end, so the items have to be updated here
        // or it would wait forever.
        updateItems(dt);
        return;
    }
    // 10: nothing else runs during the wait, not even the items.
    if (waitTimer > 0.0f) {
        // Clamped at zero: 0.01 left with a dt of 0.016 gives 0, and the menus run again from the
        // next update.
        waitTimer = waitTimer - dt > 0.0f ? waitTimer - dt : 0.0f;
        return;
    }
    // 11.
    switch (state) {
        case kRestart:
            (void)owner->playBgm(kTitleBgm, 1.0f, 1.0f, 0, 0, false, 0.0f);
            idleTimer = 0.0f;
            setMenuState(kPressStart);
            break;
        case kPressStart:
            updatePressStart(dt);
            break;
        case kMainMenu:
            // The sub-menus are tested after the main menu, so an entry decided there reaches its
            // sub-menu within the same update.
            updateMainMenu(dt);
            if (subState == kDifficulty) {
                updateDifficulty();
            }
            if (subState == kSetUp) {
                updateSetUp();
            }
            if (subState == kSpecial) {
                updateSpecial();
            }
            break;
        case kOptions:
            updateOptions();
            break;
        case kCarryOver:
            updateCarryOver();
            break;
        default:
            break;
    }
    updateItems(dt);
}

// Works through four phases, of which one runs per update: leaving for the menu, fading out before
// the opening movie, the intro countdown, and waiting for a press.
void TitleScreen::updatePressStart(float dt) {
    KX3App& owner = *app();
    if (step == 1) {
        // The press has already been accepted; the menu opens only when the cover's fade is over.
        if (!isAnimating()) {
            runTitleHook(m_field, "TITLE_MENUSTART");
            if (pressStartLayer != nullptr) {
                pressStartLayer->hide();
            }
            stopEffect(titleEffect);
            setMenuState(kMainMenu);
            // Reset so that the press-start layer waits for a new press when the player comes back
            // to it.
            step = 0;
        }
        return;
    }
    if (openingPending) {
        idleTimer += dt;
        // The 0.8 seconds match the cover's fade and the music's fade-out that were started
        // together with openingPending.
        if (idleTimer >= 0.8f) {
            stopEffect(titleEffect);
            openingPending = false;
            idleTimer = 0.0f;
            // The state is changed before the movie plays. update returns early while the movie is
            // active, so the music and the intro start again only after it.
            setMenuState(kRestart);
            (void)playMovie(owner.moviePlayer, "kx3_op", 0, 0, 0);
        }
        return;
    }
    if (introCountdown > 0.0f) {
        introCountdown -= dt;
        if (introCountdown <= 0.0f) {
            // A press during the intro only skips it: the effect jumps ahead and the text is fully
            // visible at once. Opening the menu takes another press.
            startPressStartFadeIn();
        } else if (isAnyButtonPressed(owner)) {
            if (titleEffect != nullptr) {
                titleEffect->advance(4.5f);
            }
            // Zero ends the countdown phase without passing through startPressStartFadeIn.
            introCountdown = 0.0f;
            pressStartAlpha.set(1.0f, 0.0f, 0);
        }
        return;
    }
    if (isAnyButtonPressed(owner)) {
        (void)owner.playSe(kSeDecide, 1.0f);
        fadeInCover();
        // From here on step 1 waits for the cover, and further presses are not read.
        step = 1;
        idleTimer = 0.0f;
        return;
    }
    idleTimer += dt;
    // The opening movie is considered after 35 seconds without a press.
    if (idleTimer < 35.0f) {
        return;
    }
    const FFrameworkSettings& settings = owner.getSettings();
    // With movies switched off the timer starts over, so this is looked at again 35 seconds later.
    if (settings.m_skipAllMovies || settings.m_skipOpening) {
        idleTimer = 0.0f;
    } else if (owner.getSystemValue(9) >= 3) {
        // The movie does not start yet; the pending phase above gives the cover and the music time
        // to fade.
        openingPending = true;
        idleTimer = 0.0f;
        if (cover != nullptr) {
            cover->show();
            // The zero-time fade makes the cover transparent first, so the next one runs the whole
            // way from 0 to 1.
            cover->fadeTo(0.0f, 0.0f, 0);
            cover->fadeTo(1.0f, 0.8f, 0);
        }
        (void)owner.stopBgm(0.8f, 0, 0);
    }
}

void TitleScreen::decideMainEntry() {
    // The cursor is a position in the shown list, and the list gives the entry's number. With
    // entries 0, 2, 4 a cursor of 1 decides entry 2. A cursor outside the list gives -1, which
    // does nothing.
    const std::int32_t entry =
        mainCursor >= 0 && static_cast<std::uint32_t>(mainCursor) < mainList.count ? mainList.entries[mainCursor] : -1;
    switch (entry) {
        case 0:
            carryOver = false;
            subState = kDifficulty;
            dialogStep = 0;
            showDifficultyPanel();
            // No entry has index -1, so the main list loses its highlight while the sub-list holds
            // the cursor.
            highlightEntry(mainEntries, kMainEntries, -1);
            highlightEntry(difficultyEntries, kDifficultyEntries, difficultyCursor);
            moveCursorTo(difficultyEntries[difficultyCursor], kEntryCursorX, kEntryCursorY, 0.075f, 2);
            break;
        case 1:
            // A menu that refuses to open leaves the title idle.
            if (SaveMenu* menu = saveMenu()) {
                (void)menu->open(SaveMenu::kLoadAnyGame, &loadFinished, this);
            }
            break;
        case 2:
            subState = kSpecial;
            dialogStep = 0;
            showSpecialPanel();
            highlightEntry(mainEntries, kMainEntries, -1);
            highlightEntry(specialEntries, kSpecialEntries, specialCursor);
            moveCursorTo(specialEntries[specialCursor], kEntryCursorX, kEntryCursorY, 0.075f, 2);
            break;
        case 3:
            // Only noted here; a later update carries it out once nothing is animating.
            pendingAction = kMapE3500;
            break;
        case 4:
            setMenuState(kOptions);
            break;
        case 5:
            // Quit is the window's close request: the normal shutdown.
            if (Platform::WindowHandle window = Zizuz::PFramework::getMainWindow()) {
                (void)Platform::postMessage(window, Platform::kMessageClose, 0, 0);
            }
            break;
        default:
            break;
    }
}

void TitleScreen::updateMainMenu(float dt) {
    // Both ways out wait for the cover. Cancelling leads to the press-start layer directly, while
    // the time-out goes through kRestart, which starts the stopped music again.
    if (subState == kClosing || subState == kIdleTimeOut) {
        if (!isAnimating()) {
            setMenuState(subState == kClosing ? kPressStart : kRestart);
        }
        return;
    }
    // While a sub-menu is open it owns the input, and the idle time is not counted.
    if (subState != kIdle) {
        return;
    }
    KX3App& owner = *app();
    const std::int32_t before = mainCursor;
    bool input = false;
    const std::int32_t n = static_cast<std::int32_t>(mainList.count);
    // One input is handled per update; cancel wins over decide, and decide over the directions.
    if (owner.checkAction(kMenuCancelled, 1)) {
        input = true;
        (void)owner.playSe(kSeCancel, 1.0f);
        fadeInCover();
        subState = kClosing;
        stopEffect(menuEffect);
    } else if (owner.checkAction(kMenuDecided, 1)) {
        input = true;
        carryOver = false;
        (void)owner.playSe(kSeDecide, 1.0f);
        decideMainEntry();
    } else if (n > 0 && owner.isPadAction(kPadUp, 2, true)) {
        input = true;
        (void)owner.playSe(kSeCursor, 1.0f);
        // Adding n before subtracting keeps the value from going negative: with five entries,
        // cursor 0 goes to (0 + 5 - 1) % 5 = 4. The test for n > 0 also prevents a division by
        // zero.
        mainCursor = (mainCursor + n - 1) % n;
        moveCursorTo(mainEntries[mainCursor], kEntryCursorX, kEntryCursorY, 0.075f, 2);
    } else if (n > 0 && owner.isPadAction(kPadDown, 2, true)) {
        input = true;
        (void)owner.playSe(kSeCursor, 1.0f);
        mainCursor = (mainCursor + 1) % n;
        moveCursorTo(mainEntries[mainCursor], kEntryCursorX, kEntryCursorY, 0.075f, 2);
    }
    // Highlighting is left alone when the cursor stays where it was.
    if (mainCursor != before) {
        highlightEntry(mainEntries, kMainEntries, mainCursor);
    }
    idleTimer += dt;
    if (input) {
        idleTimer = 0.0f;
    } else if (idleTimer >= 30.0f && subState == kIdle) {
        idleTimer = 0.0f;
        fadeInCover();
        (void)owner.stopBgm(0.5f, 0, 0);
        subState = kIdleTimeOut;
    }
}

void TitleScreen::updateSpecial() {
    KX3App& owner = *app();
    if (dialogStep == 1 || dialogStep == 2) {
        // A missing cover counts as finished, so the choice still goes through. After this update
        // takes the pending action first and does not come back here.
        if (cover == nullptr || !UIItem::isAnimating(cover)) {
            pendingAction = dialogStep == 1 ? kMapE3600 : kMapX0000;
        }
        return;
    }
    if (owner.checkAction(kMenuCancelled, 1)) {
        (void)owner.playSe(kSeCancel, 1.0f);
        // The special list keeps its cursor, so opening it again starts on the same row.
        showMainListFromSpecial();
        highlightEntry(specialEntries, kSpecialEntries, -1);
        highlightEntry(mainEntries, kMainEntries, mainCursor);
        moveCursorTo(mainEntries[mainCursor], kEntryCursorX, kEntryCursorY, 0.075f, 2);
        subState = kIdle;
    } else if (owner.checkAction(kMenuDecided, 1)) {
        (void)owner.playSe(kSeDecide, 1.0f);
        fadeInCover();
        // Row 0 becomes step 1 and leads to kMapE3600; row 1 becomes step 2 and leads to
        // kMapX0000.
        dialogStep = specialCursor == 0 ? 1 : 2;
    } else if (owner.isPadAction(kPadUp, 2, true) || owner.isPadAction(kPadDown, 2, true)) {
        (void)owner.playSe(kSeCursor, 1.0f);
        // With two rows, up and down are the same step: 0 goes to 1, and 1 goes to (1 + 1) % 2 =
        // 0.
        specialCursor = (specialCursor + 1) % 2;
        highlightEntry(specialEntries, kSpecialEntries, specialCursor);
        moveCursorTo(specialEntries[specialCursor], kEntryCursorX, kEntryCursorY, 0.075f, 2);
    }
}

// Runs the exit of the old state, then the entry of the new one. Only the options have an exit of
// their own, and it applies whatever the next state is.
void TitleScreen::setMenuState(std::int32_t kind) {
    // Kept because state is overwritten at once, and both the exit and the main menu's entry
    // depend on where the change came from.
    const std::int32_t previous = state;
    state = kind;
    KX3App* owner = app();
    if (previous == kOptions) {
        if (optionsLayer != nullptr) {
            optionsLayer->addFlags(UIItem::kAutoHide);
            // The zero-time move sets the starting point; the timed one then slides the layer 240
            // units aside as it fades out.
            optionsLayer->moveTo(0.0f, 0.0f, 0.0f, 0);
            optionsLayer->moveTo(240.0f, 0.0f, 0.25f, 3);
            optionsLayer->fadeTo(1.0f, 0.0f, 0);
            optionsLayer->fadeTo(0.0f, 0.25f, 3);
        }
        for (UIItem* item : {static_cast<UIItem*>(dimOverlay), static_cast<UIItem*>(optionHelp1),
                             static_cast<UIItem*>(optionHelp2)}) {
            if (item != nullptr) {
                item->addFlags(UIItem::kAutoHide);
                item->fadeTo(1.0f, 0.0f, 0);
                item->fadeTo(0.0f, 0.5f, 3);
            }
        }
        // Changed options are applied on leaving the screen, once the exit animations have been
        // started.
        if (owner != nullptr) {
            (void)owner->applySystemSettings();
        }
    }
    switch (kind) {
        case kRestart:
            runTitleHook(m_field, "TITLE_CLOSEMENU");
            break;
        case kPressStart:
            playIntro();
            runTitleHook(m_field, "TITLE_CLOSEMENU");
            break;
        case kMainMenu:
            // Coming back from the options the panel is still up, so it is opened, and its hook
            // run, only after the press-start layer.
            if (previous == kPressStart) {
                showMenuPanel();
                runTitleHook(m_field, "TITLE_OPENMENU");
            }
            // The list may hold fewer entries than when the cursor was last set.
            if (mainCursor < 0 || static_cast<std::uint32_t>(mainCursor) >= mainList.count) {
                mainCursor = 0;
            }
            subState = kIdle;
            // A different bound from the one above: this is the size of the entry array, and with
            // an empty list cursor 0 still passes it.
            if (static_cast<std::uint32_t>(mainCursor) < kMainEntries) {
                moveCursorTo(mainEntries[mainCursor], kEntryCursorX, kEntryCursorY, 0.075f, 2);
            }
            highlightEntry(mainEntries, kMainEntries, mainCursor);
            break;
        case kOptions:
            if (optionMgr != nullptr) {
                optionMgr->returnToFirst();
                optionMgr->resetValues(1);
            }
            if (optionsLayer != nullptr) {
                optionsLayer->show();
                // Mirrors the exit: the layer starts 240 units aside and transparent, then slides
                // in as it becomes visible.
                optionsLayer->moveTo(240.0f, 0.0f, 0.0f, 0);
                optionsLayer->moveTo(0.0f, 0.0f, 0.25f, 3);
                optionsLayer->fadeTo(0.0f, 0.0f, 0);
                optionsLayer->fadeTo(1.0f, 0.25f, 3);
            }
            if (dimOverlay != nullptr) {
                dimOverlay->show();
                dimOverlay->fadeTo(0.0f, 0.0f, 0);
                dimOverlay->fadeTo(0.5f, 0.25f, 3);
            }
            for (UIItem* help : {static_cast<UIItem*>(optionHelp1), static_cast<UIItem*>(optionHelp2)}) {
                if (help != nullptr) {
                    help->show();
                    help->fadeTo(0.0f, 0.0f, 0);
                    help->fadeTo(1.0f, 0.25f, 3);
                }
            }
            moveCursorTo(optionMgr, -93.0f, -38.0f, 0.075f, 2);
            break;
        default:
            break;
    }
}

void TitleScreen::updateOptions() {
    KX3App& owner = *app();
    if (owner.isChoiceOpen() || optionMgr == nullptr) {
        return;
    }
    constexpr OptionQuestionCodes kQuestions{1, 2};
    // A question being answered takes the whole update, so the same press cannot also work the
    // options behind it.
    if (answerOptionQuestion(owner, *optionMgr, optionDialog, kQuestions)) {
        return;
    }
    // At most one command per update, in the order of the tests below. None is passed on as well,
    // so runOptionCommand is called even without input.
    OptionCommand command = OptionCommand::None;
    if (owner.checkAction(kMenuCancelled, 1)) {
        (void)owner.playSe(kSeCancel, 1.0f);
        command = OptionCommand::Back;
    } else if (owner.checkAction(kMenuDecided, 1)) {
        command = OptionCommand::Decide;
    } else if (owner.isPadAction(9, 1, false)) {
        command = OptionCommand::AskReset;
    } else if (owner.isPadAction(15, 2, true)) {
        command = OptionCommand::Left;
    } else if (owner.isPadAction(13, 2, true)) {
        command = OptionCommand::Right;
    } else if (owner.isPadAction(12, 2, true)) {
        command = OptionCommand::Up;
    } else if (owner.isPadAction(14, 2, true)) {
        command = OptionCommand::Down;
    } else if (owner.isPadAction(4, 1, false)) {
        command = OptionCommand::PreviousTab;
    } else if (owner.isPadAction(5, 1, false)) {
        command = OptionCommand::NextTab;
    }
    switch (runOptionCommand(owner, *optionMgr, command, optionDialog, kQuestions)) {
        // setMenuState sees that it comes from kOptions and plays the closing animations and
        // applies the settings.
        case OptionOutcome::Leave: setMenuState(kMainMenu); break;
        case OptionOutcome::SubPageClosed: moveCursorTo(optionMgr, -93.0f, -34.0f, 0.075f, 2); break;
        case OptionOutcome::Moved: moveCursorTo(optionMgr, -93.0f, -38.0f, 0.075f, 2); break;
        case OptionOutcome::None: break;
    }
}

// Called again on each update that reaches it until the animations are over, then closes the title
// and hands over to the game in one go.
void TitleScreen::runPendingAction() {
    if (isAnimating()) {
        return;
    }
    KX3App& owner = *app();
    if (carryOverList != nullptr) {
        carryOverList->menu.clearItems();
    }
    // kClosed has no entry case, but the exit part still runs if the options were open. Afterwards
    // update stops after its always-on part.
    setMenuState(kClosed);
    stopEffect(menuEffect);
    runTitleHook(m_field, "TITLE_END");
    // Clears two bits and keeps the rest: 0x20012 becomes 0x20000, so kTitleRunningFlag is not
    // removed here.
    owner.setStateFlags(owner.getStateFlags() & ~0x12u);
    // Black is set without a fade, before the map change is requested.
    blackOut(owner);
    runTitleHook(m_field, "TITLE_CLOSEMENU");
    switch (pendingAction) {
        case kNewGame: {
            // The script function is optional; without it the new game goes on with the steps
            // below.
            if (KX3Script* system = owner.getSystemScript(); system != nullptr && system->hasFunction("startGame")) {
                (void)runScriptFunction(system, "startGame", 0xFFFF);
            }
            owner.markLowDifficultyPlayed();
            // A game begun from a carried-over save keeps its play time; a fresh one starts at
            // zero.
            if (!carryOver) {
                owner.setPlayTime(0.0);
            }
            // onLoadFinished sends a save with this flag to the carry-over state, so a game that
            // has just begun must not have it.
            owner.resetFlag(774);
            break;
        }
        case kContinue: {
            if (m_field != nullptr) {
                // Set before the map change is requested, so the field already holds it when the
                // request is made.
                m_field->m_restoreFromSave = 1;
            }
            // One byte longer than the saved field and filled with zeros, so a name that uses the
            // whole field is still terminated.
            char map[SaveImage::kMapName.size + 1] = {};
            if (const std::uint8_t* image = owner.getSaveImage()) {
                std::memcpy(map, image + SaveImage::kMapName.offset, SaveImage::kMapName.size);
            }
            (void)owner.requestMapChange(map, nullptr, 0, true, true);
            break;
        }
        case kMapE3500:
        case kMapE3600:
        case kMapX0000: {
            // The outer case admits three actions, so whatever is neither of the first two is
            // kMapX0000.
            const char* map = pendingAction == kMapE3500 ? "e3500" : (pendingAction == kMapE3600 ? "e3600" : "x0000");
            (void)owner.requestMapChange(map, "DefaultEntry", 0, false, false);
            break;
        }
        default:
            break;
    }
    // Cleared last, because the switch and the map choice above still read it.
    pendingAction = kNoAction;
}

// The save menu reports here when its load ends. A failed load changes nothing, and the player is
// left in the main menu.
void TitleScreen::onLoadFinished(bool success) {
    KX3App* owner = app();
    if (!success || owner == nullptr) {
        return;
    }
    // The flag is read from the loaded save image, not from the running game. A save that has it
    // leads to the carry-over state instead of being continued.
    if (owner->checkSaveImageFlag(774)) {
        // Set directly, not through setMenuState, so no panel, cursor or script hook is touched.
        state = kCarryOver;
        step = 0;
        return;
    }
    // The action waits in runPendingAction until the half-second change of the cover to black is
    // over.
    pendingAction = kContinue;
    if (cover != nullptr) {
        cover->show();
        cover->colorTo(0.0f, 0.0f, 0.0f, 1.0f, 0.5f, 2);
    }
}
