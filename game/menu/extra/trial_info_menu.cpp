// The trial screen's open, frame, drawing and close.
#include "game/menu/extra/trial_info_menu.h"

#include <vector>

#include "engine/core/log.h"
#include "framework/core/math_helpers.h"
#include "game/app/game_data_tables.h"
#include "game/app/kx3_app.h"
#include "game/draw/texture_entry.h"
#include "game/draw/texture_mgr.h"
#include "game/draw/three_slice.h"
#include "game/field/field_map.h"
#include "game/missions/jump/map_jump_art.h"
#include "game/script/script_thread.h"
#include "game/tables/text_tables.h"
#include "game/ui/ui_services.h"
#include "game/ui/ui_wave.h"
#include "framework/core/text_helpers.h"

namespace {

constexpr const char* kMenuTexture = "I_MENU_GACHA";
constexpr const char* kMarkTexture = "I_JMP000";
constexpr const char* kAnnounceHook = "FC_TrialInfo";
constexpr const char* kCloseHook = "FC_TrialInfoClose";
constexpr std::int32_t kConfirm = 1000;
constexpr std::int32_t kCancel = 1001;
constexpr std::uint32_t kPadConfirm = 1;
constexpr std::uint32_t kPadCancel = 2;
constexpr std::uint16_t kSeDecide = 35002;
constexpr std::uint16_t kSeCancel = 35003;
constexpr std::uint16_t kSeBuzzer = 35004;
// Chosen by a random number modulo 3: remainders 1 and 2 play the first voice, 0 the second.
constexpr std::uint16_t kVoiceOften = 26887;
constexpr std::uint16_t kVoiceSeldom = 26888;
constexpr std::int32_t kTextTitle = 1347;
constexpr std::int32_t kTextQuestion = 1348;
constexpr std::int32_t kTextStart = 1349;
constexpr std::int32_t kTextBack = 1350;
constexpr std::int32_t kTextNoTrial = 1353;
constexpr std::uint32_t kAvailableBit = 0x20000000u;
constexpr std::uint32_t kWheelImage = 14;
constexpr std::uint32_t kHeaderSheet = 3;
constexpr std::int16_t kVisibleRows = 16;
constexpr float kFade = 0.25f;
constexpr std::int32_t kEaseOut = 2;
constexpr std::uint32_t kFirstFadeChannel = 0;

KX3App* app() { return getApp(); }

// Falls back to an empty string, never null, so the result can go straight into formatting and
// drawing.
const char* text(std::int32_t id) {
    const KX3App* a = app();
    const TextTable* texts = a != nullptr ? a->getTables().text : nullptr;
    const char* found = texts != nullptr ? texts->find(id) : nullptr;
    return found != nullptr ? found : "";
}

void playSe(std::uint16_t id) {
    if (KX3App* a = app()) {
        (void)a->playSe(id, 1.0f);
    }
}

// The map script's function run to its end (it yields nothing here).
void runMapFunction(const char* name) {
    KX3App* a = app();
    auto* field = a != nullptr ? static_cast<FieldMap*>(a->getFieldMap()) : nullptr;
    if (field != nullptr) {
        (void)runScriptFunction(&field->getScript(FieldMap::kMapScript), name, 0xFFFF);
    }
}

}  // namespace

// closeScreen may have run destroy already, so destroy has to cope with members that are emptied
// before it starts.
TrialInfoMenu::~TrialInfoMenu() { destroy(); }

bool TrialInfoMenu::hasHeldTrials() {
    const KX3App* a = app();
    const SCraftLvTable* trials = a != nullptr ? a->getTables().sCraftLv : nullptr;
    return trials != nullptr && trials->hasOwnedBoxes();
}

// Members are tested in slot order and the first failure decides the text, availability before
// level. With a boxKind of 30, a member at level 29 gives kTextTooWeak and one at level 30 passes.
std::int32_t TrialInfoMenu::checkMembers(const Trial& trial) {
    KX3App* a = app();
    if (a == nullptr) {
        return kTextUnavailable;
    }
    for (const std::uint16_t id : trial.chrIds) {
        if (id == kNoCharacter) {
            continue;
        }
        // A character the party cannot have is never read.
        if (id >= KX3App::kCharacterCount || !a->check_menu_chr_flag(id, kAvailableBit, -1)) {
            return kTextUnavailable;
        }
        const KX3App::CharacterStatus* status = a->getCharacterStatus(id);
        if (status == nullptr || status->level < trial.boxKind) {
            return kTextTooWeak;
        }
    }
    return 0;
}

// Rebuilds heldTrials from the table; without a table it stays empty. The entries are plain
// pointers to trial records that this screen does not own.
void TrialInfoMenu::collectHeldTrials() {
    (void)heldTrials.reset();
    const KX3App* a = app();
    const SCraftLvTable* trials = a != nullptr ? a->getTables().sCraftLv : nullptr;
    if (trials == nullptr) {
        return;
    }
    // Sized for the whole table, so there is room even if every trial is held.
    std::vector<const Trial*> held(trials->boxes.count());
    const std::uint32_t count = trials->collectOwnedBoxes(held.data(), static_cast<std::uint32_t>(held.size()));
    for (std::uint32_t n = 0; n < count; ++n) {
        (void)heldTrials.pushBack(held[n]);
    }
}

void TrialInfoMenu::announce(const Trial* trial) {
    KX3App* a = app();
    // Stored before the null check, so a null trial clears the selection without running the
    // script, and update does not announce the same trial again.
    selected = trial;
    if (a == nullptr || trial == nullptr) {
        return;
    }
    // The flag is up only while the script function runs; the key item stays in the work
    // afterwards, where the close hook can still read it.
    a->setFlag(kAnnounceFlag);
    a->setWork(kKeyWork, trial->itemId);
    runMapFunction(kAnnounceHook);
    a->resetFlag(kAnnounceFlag);
}

// Also serves to open the screen again: the earlier menu sheet and widgets are given back before
// new ones replace their pointers. The close hook runs once here with work 23 at 9999, before any
// trial is announced.
void TrialInfoMenu::open() {
    KX3App* a = app();
    if (a == nullptr) {
        return;
    }
    releaseMenuTexture();
    menuTexture = a->getTextureMgr().loadTexture(kMenuTexture, nullptr, 0, -1);
    state = kClosed;
    a->setWork(kKeyWork, kNoKeyItem);
    collectHeldTrials();
    runMapFunction(kCloseHook);
    dialogOpen = false;

    Zizuz::PRendering::PTexture2D* window = UIServices::systemTexture(UIServices::kImageWindow1);
    // Has to come before the widgets are created, since it deletes whatever the three pointers
    // hold.
    close();
    screenSprite = UIItem_WaveSprite::create(nullptr, 0, 0, 96, 64, 0, 384, 96, 448, 0, 0, window, 1.0f);
    if (screenSprite != nullptr) {
        screenSprite->setWave(12.0f, 0.0f, 0.65f, true, 3);
    }
    backdrop = new UIItem_WheelTrim();
    backdrop->setData(nullptr, UIServices::systemTexture(kWheelImage), -0.1f, 0, 0, 250.88f, 230.4f, 2.7f, 261.12f,
                      281.6f);
    cursorSprite = UIItem_WaveSprite::create(nullptr, 0, 0, 96, 64, 0, 384, 96, 448, 0, 0, window, 1.0f);
    if (cursorSprite != nullptr) {
        cursorSprite->setWave(0.0f, 4.0f, 0.8f, true, 3);
    }
    openFade.set(1.0f, kFade, 0);
    headerSlide.easeFrom(-128.0f, 0.0f, 0.2f, kEaseOut);
    markTexture = a->getTextureMgr().loadTexture(kMarkTexture, nullptr, 0, -1);
    emptyMessageDelay = 0.0f;

    // The list is filled from this second collection, made after the close hook has run.
    collectHeldTrials();
    if (!(heldTrials.count() == 0)) {
        // The list gets the address of the pointer, not the texture, so it sees the null that
        // close leaves there.
        list.markTexture = &markTexture;
        list.cursorSprite = cursorSprite;
        list.listAlpha.set(0.0f, 0.0f, 0);
        list.listX.set(-48.0f, 0.0f, 0);
        fillList();
        list.visibleRows = kVisibleRows;
        list.openAt(0, 160, false);
        list.m_flags &= ~Window::kFrozen;
        list.listX.easeFrom(76.0f, 124.0f, 0.2f, kEaseOut);
        list.listAlpha.easeFrom(0.0f, 1.0f, 0.2f, kEaseOut);
        (void)list.setNoInput(true);
        // Overrides the y that filling the list may have set, so the pointer glides in from the
        // top.
        list.cursorY = 0.0f;
        (void)a->playVoice(randomUint() % 3 != 0 ? kVoiceOften : kVoiceSeldom, -1, 1.0f);
    } else {
        // With nothing held, the screen darkens and the message follows after 0.3 seconds, counted
        // down in update.
        dimming.easeFrom(0.0f, 0.35f, 0.55f, 0);
        emptyMessageDelay = 0.3f;
        list.clearItems();
        (void)list.setNoInput(false);
    }
    state = kOpening;
    // Announces the first row at once; update then runs the script again only when the cursor
    // reaches another trial.
    announce((heldTrials.count() == 0) ? nullptr : heldTrials[0]);
}

// The window is created on the first call and only emptied on later ones. Rows are added in the
// order of heldTrials, because update and decide use the cursor index for both. The application
// pointer is used unchecked, as open has tested it.
void TrialInfoMenu::fillList() {
    KX3App* a = app();
    if (list.hasMesh()) {
        list.clearItems();
    } else {
        (void)list.create(&a->windowLists[0]);
        list.textSize = 32.0f;
    }
    // The screen takes the decide and cancel presses itself.
    list.inputMask = ListMenu::kInputUp | ListMenu::kInputDown | ListMenu::kInputPageUp | ListMenu::kInputPageDown;
    list.cursorRow = 0;
    list.scrollTop = 0;
    for (const Trial* trial : heldTrials) {
        // A trial that cannot start keeps its row, dimmed, so it can still be browsed and its
        // reason shown.
        const std::uint32_t flags = checkMembers(*trial) != 0 ? ListMenuEntry::kDimmed | ListMenuEntry::kDisabled : 0;
        // The key item becomes the row's value, by which drawText finds the trial for the cleared
        // mark.
        list.addItem(trial->name.text(), trial->itemId, flags,
                     static_cast<std::int64_t>(reinterpret_cast<std::uintptr_t>(trial)));
    }
}

// Runs in stages, and an earlier one holds back the rest: first the wait for the empty message,
// then an open message, then the question, and only then the state machine with its input. The
// animated values are stepped ahead of all these returns, so fades go on behind a message or
// question.
void TrialInfoMenu::update(float dt) {
    KX3App* a = app();
    if (a == nullptr || state == kClosed) {
        return;
    }
    for (LerpedValue<float>* value : {&spareAlpha, &headerSlide, &dimming, &openFade, &list.listAlpha, &list.listX}) {
        (void)value->update(dt);
    }
    if (backdrop != nullptr) {
        (void)backdrop->update(dt);
    }
    if (cursorSprite != nullptr && !dialogOpen) {
        (void)cursorSprite->update(dt);
    }
    // The message appears in the one frame where the delay crosses zero; from then on the value is
    // no longer positive and this block is skipped.
    if (emptyMessageDelay > 0.0f) {
        emptyMessageDelay -= dt;
        if (emptyMessageDelay <= 0.0f) {
            (void)a->showSystemMessage(text(kTextNoTrial), 3, false);
        }
        return;
    }
    if (a->isSystemMessageOpen(false)) {
        if (a->isPadAction(kPadCancel, 1, false) || a->isPadAction(kPadConfirm, 1, false)) {
            a->closeSystemMessage();
            // Tells the two messages apart: after a refusal trials are still held and the list
            // resumes, while with none held the screen closes. This way out does not run the close
            // hook; when nothing was held at opening, open has already run it with 9999.
            collectHeldTrials();
            if (!(heldTrials.count() == 0)) {
                (void)list.setNoInput(true);
            } else {
                playSe(kSeCancel);
                openFade.set(0.0f, kFade, 0);
                if (screenSprite != nullptr) {
                    screenSprite->fadeTo(0.0f, kFade, 0);
                }
                a->fadeOut(kFirstFadeChannel, 0, kFade, 1.0f);
                state = kClosing;
            }
        }
        return;
    }
    // The row under the cursor is what the script shows.
    const std::int32_t index = list.getCursorIndex();
    // Checked against both counts, because heldTrials can be collected again without the rows
    // being refilled.
    if (index >= 0 && index < list.getCount() && static_cast<std::uint32_t>(index) < heldTrials.count()) {
        const Trial* trial = heldTrials[static_cast<std::uint32_t>(index)];
        if (trial != selected) {
            announce(trial);
        }
    }
    if (dialogOpen) {
        // Answer 1 starts the trial, and work 23 still holds its key item from announce. Answers 0
        // and -2 return to the list; any other value leaves the question up for the next frame.
        const std::int32_t answer = a->getChoiceResult(true);
        if (answer == 1) {
            a->closeSystemDialog(false);
            dialogOpen = false;
            beginClosing();
        } else if (answer == 0 || answer == -2) {
            a->closeSystemDialog(false);
            dimming.set(0.0f, 0.1f, 0);
            (void)list.setNoInput(true);
            dialogOpen = false;
        }
        return;
    }
    switch (state) {
        case kOpening:
            // Decide and cancel are ignored until the opening fade of 0.25 seconds has ended.
            if (!openFade.isRunning()) {
                state = kActive;
            }
            break;
        case kActive:
            if (a->checkAction(kCancel, 1)) {
                playSe(kSeCancel);
                // Has to be written before beginClosing, whose script hook would otherwise find
                // the key item of the row under the cursor.
                a->setWork(kKeyWork, kNoKeyItem);
                beginClosing();
            } else if (a->checkAction(kConfirm, 1)) {
                decide();
            }
            break;
        case kClosing:
            // Only the menu sheet goes when the fade ends; the widgets and the mark texture stay
            // until the next open or destroy.
            if (!openFade.isRunning()) {
                releaseMenuTexture();
                state = kClosed;
            }
            break;
        default: break;
    }
    if (screenSprite != nullptr) {
        (void)screenSprite->update(dt);
    }
}

// Checks the members again instead of relying on the row's dimming. Across this class,
// setNoInput(false) accompanies each handover to a message or question and setNoInput(true) each
// return to the list.
void TrialInfoMenu::decide() {
    KX3App* a = app();
    const std::int32_t index = list.getCursorIndex();
    if (index < 0 || static_cast<std::uint32_t>(index) >= heldTrials.count() || index >= list.getCount()) {
        return;
    }
    const std::int32_t refusal = checkMembers(*heldTrials[static_cast<std::uint32_t>(index)]);
    // The refusal is itself the id of the text to show.
    if (refusal != 0) {
        playSe(kSeBuzzer);
        (void)a->showSystemMessage(text(refusal), 3, false);
        (void)list.setNoInput(false);
        return;
    }
    playSe(kSeDecide);
    char question[512];
    (void)snprintf_s(question, sizeof question, "#3C%s", text(kTextQuestion));
    a->showYesNo(question, true, 3, false, text(kTextStart), text(kTextBack), -1);
    (void)list.setNoInput(false);
    dimming.set(0.5f, 0.1f, 0);
    // From the next update on, the answer is polled and the state machine waits.
    dialogOpen = true;
}

// Starts the fades, all of the same length, and frees nothing; update finishes the closing once
// openFade has run out. A chosen trial and a cancel both come through here and differ only in work
// 23.
void TrialInfoMenu::beginClosing() {
    KX3App* a = app();
    state = kClosing;
    openFade.set(0.0f, kFade, 0);
    if (screenSprite != nullptr) {
        screenSprite->fadeTo(0.0f, kFade, 0);
    }
    a->fadeOut(kFirstFadeChannel, 0, kFade, 1.0f);
    // Work 23 holds the chosen trial, or 9999 after a cancel.
    runMapFunction(kCloseHook);
    if (list.isOpen()) {
        list.close(0.0f);
    }
}

void TrialInfoMenu::render() {
    KX3App* a = app();
    if (a == nullptr || state == kClosed) {
        return;
    }
    // The two values multiply: an openFade of 0.8 with a spareAlpha of 0.25 gives 0.6.
    const float alpha = openFade.current * (1.0f - spareAlpha.current);
    if (backdrop != nullptr) {
        backdrop->fadeTo(alpha, 0.0f, 0);
        backdrop->render();
    }
    if (screenSprite != nullptr && !(heldTrials.count() == 0)) {
        screenSprite->fadeTo(alpha, 0.0f, 0);
    }
    // One offset moves strip, picture and title together: at the start, -128, the strip lies at y
    // -160 and the title at -70; at rest they are at -32 and 58.
    const float s = headerSlide.current;
    const float white[4] = {1.0f, 1.0f, 1.0f, alpha};
    drawThreeSliceSymmetric(a->getSystemTexture(kHeaderSheet), 180.0f, s - 32.0f, 1992.0f, 64.0f, 0.0f, 0.0f, 32.0f,
                            16.0f, white, nullptr, 272.0f, 1.0f, 0);
    if (menuTexture != nullptr) {
        MapJumpArt::drawCell(menuTexture->texture, 1000.0f, 712.0f, 184.0f, 152.0f, 102.0f, s - 13.0f, 184.0f, 152.0f,
                             white);
    }
    (void)a->drawPlainTextAt(266.0f, s + 58.0f, text(kTextTitle), 0xFFFFFFFFu, 0.0f, alpha, 64.0f, 1.0f, 0xFF000000u,
                             0, 0);
    // Drawn last, so the darkening also covers the header and backdrop.
    if (dimming.current > 0.0f) {
        MapJumpArt::fillScreen(0.0f, 0.0f, 0.0f, dimming.current);
    }
}

// Row 3 with the question up gives 0x10003; an empty list without it gives 0xFFFF.
std::int32_t TrialInfoMenu::getScreenCursor() const {
    const std::int32_t cursor = list.getCount() > 0 ? list.getCursorIndex() & 0xFFFF : 0xFFFF;
    return (dialogOpen ? 0x10000 : 0) | cursor;
}

void TrialInfoMenu::close() {
    if (KX3App* a = app(); a != nullptr && markTexture != nullptr) {
        a->getTextureMgr().releaseTexture(markTexture);
    }
    markTexture = nullptr;
    deleteItem(screenSprite);
    deleteItem(backdrop);
    deleteItem(cursorSprite);
    // The list only borrowed this sprite and would otherwise read its wave after the deletion.
    list.cursorSprite = nullptr;
}

void TrialInfoMenu::releaseMenuTexture() {
    if (KX3App* a = app(); a != nullptr && menuTexture != nullptr) {
        a->getTextureMgr().releaseTexture(menuTexture);
    }
    menuTexture = nullptr;
}

void TrialInfoMenu::destroy() {
    close();
    // Deleted before its closing fade ended, the screen still held its sheet.
    releaseMenuTexture();
    list.release();
    (void)heldTrials.reset();
    selected = nullptr;
    state = kClosed;
}

// The maker hands over a new screen that its receiver must delete. The content query is static, so
// it can be asked before a screen exists.
void installTrialInfoMenu() {
    setExtraScreenMaker(ExtraMenuSet::kTrialScreen, [](std::uint32_t) -> ExtraScreenBase* { return new TrialInfoMenu(); });
    setExtraScreenContentQuery(ExtraMenuSet::kTrialScreen, &TrialInfoMenu::hasHeldTrials);
}
