/*
 * Carries a casino table from set-up to end around its own rules: it borrows the dealer and a talk
 * window from the field, filters each frame before the states run, and gives back what it took.
 * beginSetup comes before finishSetup, and endCommon copes with a set-up that stopped halfway.
 * Nothing here blocks: speak, openChoice and askYesNo start something, and later frames learn the
 * outcome from messageDone, pollChoice and pollYesNo. The item manager holds the real medal count,
 * while the counters only ease the shown figures towards it.
 */
#include "game/minigames/casino/casino_table.h"

#include <cstdio>

#include "framework/core/text_helpers.h"
#include "game/app/kx3_app.h"
#include "game/draw/custom_sprite.h"
#include "game/draw/texture_entry.h"
#include "game/draw/texture_mgr.h"
#include "game/draw/windows/popup_msg_window.h"
#include "game/draw/windows/system_dialogs.h"
#include "game/field/char_work.h"
#include "game/field/field_map.h"
#include "game/minigames/casino/casino_data_table.h"
#include "game/minigames/casino/ui_casino_portrait.h"
#include "game/missions/item_manager.h"
#include "game/tables/text_tables.h"
#include "game/ui/ui_3d.h"
#include "game/ui/ui_bitmap_text.h"
#include "game/ui/ui_draw.h"
#include "game/ui/ui_sprite.h"

namespace {

// The largest number that fits the seven digits of the HUD's counters.
constexpr std::uint32_t kMedalCap = 9999999;
constexpr float kMenuY = 675.0f;
constexpr float kMenuTextSize = 42.0f;
// The HUD's bitmap digits: 40 x 60 cells of the table art, 40 apart.
constexpr float kDigitU = 1100.0f;
constexpr float kDigitV = 1980.0f;
constexpr float kDigitWidth = 40.0f;
constexpr float kDigitHeight = 60.0f;
constexpr std::int32_t kLadderCompleteText = 1285;
constexpr float kTalkRight = 1720.0f;
constexpr float kTalkY = 235.0f;

FieldMap* tableField() {
    KX3App* app = getApp();
    return app != nullptr ? static_cast<FieldMap*>(app->getFieldMap()) : nullptr;
}

// The menu belongs to the field, so it is looked up on each use and not kept; callers handle null.
ListMenu* fieldChoiceMenu() {
    FieldMap* field = tableField();
    return field != nullptr ? &field->m_listMenus[0] : nullptr;
}

Zizuz::PRendering::PTexture2D* textureOf(const TextureEntry* entry) { return entry != nullptr ? entry->texture : nullptr; }

}  // namespace

// UV offsets are fractions of the texture, so the texels are divided by its size: 512 texels on a
// texture 2048 wide give 0.25. A texture without a size leaves the sprite as it is, which also
// avoids dividing by zero.
void CasinoTable::setTexelOffset(UIItem_Sprite* sprite, float du, float dv) {
    if (sprite == nullptr || sprite->sprite == nullptr) {
        return;
    }
    const float w = UIDraw::textureWidth(sprite->sprite->m_texture);
    const float h = UIDraw::textureHeight(sprite->sprite->m_texture);
    if (w > 0.0f && h > 0.0f) {
        sprite->sprite->setUV(1.0f, 1.0f, du / w, dv / h);
    }
}

void CasinoTable::renderItem(UIItem* item) {
    if (item != nullptr) {
        item->render();
    }
}

void CasinoTable::updateItem(UIItem* item, float dt) {
    if (item != nullptr) {
        (void)item->update(dt);
    }
}

void CasinoTable::playSe(std::int32_t id) {
    if (KX3App* app = getApp(); app != nullptr) {
        (void)app->playSe(id, 1.0f, 0.0f, 0.0f, 0.0f, 0, nullptr, 0.0f, nullptr, -1, false);
    }
}

bool CasinoTable::padAction(std::uint32_t action, std::uint32_t mode) {
    KX3App* app = getApp();
    return app != nullptr && app->isPadAction(action, mode, true);
}

bool CasinoTable::gameAction(std::int32_t action) {
    KX3App* app = getApp();
    return app != nullptr && app->checkAction(action, kPressed);
}

// Never null, so the result can go straight into the menu, dialog and draw calls.
const char* CasinoTable::appText(std::int32_t id) {
    const KX3App* app = getApp();
    const TextTable* texts = app != nullptr ? app->getTables().text : nullptr;
    const char* text = texts != nullptr ? texts->find(id) : nullptr;
    return text != nullptr ? text : "";
}

void CasinoTable::beginSetup(const char* uiAsset, const char* cardAsset) {
    KX3App* app = getApp();
    if (app == nullptr) {
        return;
    }
    if (FieldMap* field = tableField(); field != nullptr) {
        field->minigameValue = 0;
    }
    app->minigameActive = 1;
    app->setStateFlags(app->getStateFlags() | kScreenFlag);
    app->setTimerPairA(0.0f);
    app->setTimerPairB(0.0f);
    // The entries are kept beside their textures because endCommon needs them to release the load;
    // a failed load leaves the texture null.
    assetHandles[0] = app->getTextureMgr().loadTexture(uiAsset, nullptr, 0, -1);
    assetHandles[1] = app->getTextureMgr().loadTexture(cardAsset, nullptr, 0, -1);
    uiTexture = textureOf(assetHandles[0]);
    cardTexture = textureOf(assetHandles[1]);
}

// Everything that can refuse the table comes before the two pointers are stored. A missing script
// or dealer is only logged and the table still opens; a missing talk window is the one failure
// that ends the set-up.
std::int32_t CasinoTable::finishSetup(const char* scriptPath, std::int16_t dealerChrId, UIItem_3DChar* portrait,
                                      CasinoDataTable* lines) {
    if (!script.load(scriptPath)) {
        frameworkLog(1, "Casino: \"%s\" could not be loaded; its help does nothing.\n", scriptPath);
    }
    FieldMap* field = tableField();
    talkWindow = field != nullptr ? field->getPopupWindow(0xFFFF) : nullptr;
    if (talkWindow == nullptr) {
        frameworkLog(1, "Casino: no free popup window for the dealer's lines; the table closes at once.\n");
        // portraitView and lineTable are still null at this point, so endCommon will not free
        // these two again, and with setUpDone still false it leaves the field alone.
        delete portrait;
        delete lines;
        return kNoTalkWindow;
    }
    dealerId = dealerChrId;
    // A talk window can only have come from a field, so field needs no further null test below.
    dealer = field->findChara(static_cast<std::uint16_t>(dealerId), 1);
    if (dealer != nullptr) {
        // Counts as shown only when neither the inactive nor the hidden flag is set; restoreDealer
        // reactivates the dealer on this basis.
        dealerWasShown = (dealer->getCharFlags() & (CharWork::kFlagInactive | CharWork::kFlagHidden)) == 0 ? 1 : 0;
    } else {
        KX3App* app = getApp();
        const NameTable* names = app != nullptr ? app->getNameTable() : nullptr;
        const NameTableData* row = names != nullptr ? names->find(dealerChrId) : nullptr;
        if (row != nullptr) {
            const Zizuz::Math::Vector3 zero(0.0f, 0.0f, 0.0f);
            dealer = field->createChara(row->m_model.text(), row->m_name.text(), static_cast<std::uint16_t>(dealerId),
                                        zero, zero, Zizuz::Math::Vector3(1.0f, 1.0f, 1.0f), -1.0f, -1.0f, 1, 1, 3, 8,
                                        true, 0, false);
            if (dealer != nullptr) {
                (void)dealer->loadAniScript(row->m_animationScript.text(), false, false);
                // Marks the character as the table's to release; one found on the map stays there
                // after the end.
                dealerCreated = 1;
            }
        } else {
            frameworkLog(1, "Casino: dealer %d is neither on the map nor in the name table.\n",
                         static_cast<int>(dealerChrId));
        }
    }
    if (dealer != nullptr) {
        dealer->lookAtDirection(Zizuz::Math::Vector4(0.0f, 0.0f, 0.0f, 0.0f), 0.0f);
        talkWindow->setSpeaker(dealer);
        // Saved before the two changes below; taken after them, restoreDealer would put back the
        // table's flags and not the dealer's own.
        savedDealerFlags = dealer->getCharFlags();
        dealer->setFlags(kDealerFlagsSet, true);
        dealer->clearFlags(kDealerFlagsClear, true);
        (void)dealer->playAni("AniWait");
    }
    portraitView = portrait;
    if (portraitView != nullptr) {
        // Nothing in the shared code assigns root, so the table has to build it before this call
        // for the portrait to hang from it.
        portraitView->setParent(root);
        (void)setupDealerPortrait(*portraitView, dealer);
    }
    lineTable = lines;
    const std::int32_t medals = medalCount();
    // All three values are set directly, so the HUD starts at the present count and does not run
    // up to it from zero.
    medalCounter.start = medalCounter.target = medalCounter.current = medals;
    // Set last, because endCommon reinitialises the field only after a set-up that got this far.
    setUpDone = true;
    return 0;
}

void CasinoTable::restoreDealer() {
    if (dealer == nullptr) {
        return;
    }
    if (dealerWasShown != 0 && (savedDealerFlags & (CharWork::kFlagInactive | CharWork::kFlagHidden)) == 0) {
        dealer->activate(true);
    }
    // The two calls together bring back the exact flags: the first clears every bit that was not
    // saved, the second sets those that were. With 0x10 saved, the first drops the table's 0x80
    // and 0x80000 and the second returns 0x10.
    dealer->clearFlags(~savedDealerFlags, true);
    dealer->setFlags(savedDealerFlags, true);
    if (dealerCreated != 0) {
        if (FieldMap* field = tableField(); field != nullptr) {
            field->releaseCharacter(dealer);
        }
    }
    // Forgotten here, so that a second call returns at once and does not release the character
    // again.
    dealer = nullptr;
    dealerCreated = 0;
}

void CasinoTable::endCommon() {
    KX3App* app = getApp();
    // The portrait was set up from the dealer, so it goes before restoreDealer, which may release
    // that character.
    if (portraitView != nullptr) {
        portraitView->releaseChara(nullptr);
    }
    delete portraitView;
    portraitView = nullptr;
    if (app != nullptr) {
        for (TextureEntry*& entry : assetHandles) {
            if (entry != nullptr) {
                app->getTextureMgr().releaseTexture(entry);
            }
            entry = nullptr;
        }
    }
    uiTexture = cardTexture = nullptr;
    // The window was obtained from the field, so it is closed and later forgotten, not deleted.
    if (talkWindow != nullptr && talkWindow->isShown()) {
        talkWindow->close(0.0f);
    }
    if (choiceOpen != 0) {
        if (ListMenu* menu = fieldChoiceMenu(); menu != nullptr) {
            menu->close(0.0f);
        }
        choiceOpen = 0;
    }
    if (questionOpen != 0 && app != nullptr) {
        app->closeSystemDialog(true);
        questionOpen = 0;
    }
    const bool wasSetUp = setUpDone;
    restoreDealer();
    if (FieldMap* field = tableField(); field != nullptr && wasSetUp) {
        field->reinitAfterMinigame();
    }
    script.release();
    talkWindow = nullptr;
    delete lineTable;
    lineTable = nullptr;
    // Only the head of the list is dropped; this function deletes none of the items.
    widgets = nullptr;
    if (app != nullptr) {
        app->setStateFlags(app->getStateFlags() & ~kScreenFlag);
        app->minigameActive = 0;
    }
    setUpDone = false;
}

// Gives two answers. The return value is false while a fade or an open dealer's line holds the
// table; runStates tells whether the states may advance, and stays false during a message, a wait
// or a script even though the function returns true.
bool CasinoTable::frameFront(float dt, bool busyWidgets, bool* runStates) {
    *runStates = false;
    KX3App* app = getApp();
    if (app != nullptr && (app->isFadeState(0, 1) || app->isFadeState(0, 2))) {
        return false;
    }
    // A dealer's line holds the table until the player closes it.
    if (talkWindow != nullptr && talkWindow->isOpen() &&
        (talkWindow->m_flags & (Window::kOpening | Window::kClosing)) == 0) {
        if (padAction(kPadCloseB, kPressed) || padAction(kPadCloseA, kPressed)) {
            // The first press while the text is still being typed shows it whole, and only a
            // further press closes the line, so one press cannot skip unread text.
            if (talkWindow->progress < TextWindow::kWholeText) {
                talkWindow->showWholeText();
                if (dealer != nullptr) {
                    talkWindow->setSpeaker(dealer);
                }
            } else {
                playSe(kSeClose);
                talkWindow->close(0.0f);
                if (dealer != nullptr) {
                    dealer->setTalking(false);
                }
                // This is what the waiting steps test, such as steps 10 and 20 of payOrCollect.
                messageDone = 1;
            }
        }
        // The frame that closes the line returns false as well, so that press is not also offered
        // to the states.
        return false;
    }
    bool busy = false;
    if (app != nullptr && app->isSystemMessageOpen(false)) {
        if (padAction(kPadCloseB, kPressed) || padAction(kPadCloseA, kPressed)) {
            app->closeSystemMessage();
        }
        // Busy also on the frame that closes the message, for the same reason.
        busy = true;
    }
    if (waitWidgets != 0) {
        if (busyWidgets) {
            busy = true;
        } else {
            // Cleared on the first frame the widgets are idle; busy stays as it was, so a timed
            // wait can start on that same frame.
            waitWidgets = 0;
        }
    }
    // The time runs only when nothing else holds the table, so it follows a widget wait and does
    // not overlap it. With 0.05 left and frames of 0.02 it goes to 0.03, 0.01 and 0, all three
    // busy, and the states run on the fourth frame.
    if (waitTime > 0.0f && !busy) {
        waitTime = waitTime > dt ? waitTime - dt : 0.0f;
        busy = true;
    }
    *runStates = !busy && !script.isRunning();
    return true;
}

// Clearing the sub-step lets payOrCollect begin at its first case in the new state. Passing the
// current state restarts it, and prevState then equals state.
void CasinoTable::changeState(std::int32_t next) {
    prevState = state;
    state = next;
    stateStep = 0;
}

void CasinoTable::runScript(const char* name) {
    if (KX3App* app = getApp(); app != nullptr) {
        // Cleared before the start, as clearing it afterwards could wipe what the function has
        // written. While the function runs, frameFront keeps runStates false.
        app->setWork(kHelpWork, 0);
    }
    if (!script.startFunction(name)) {
        frameworkLog(6, "Casino: the table's script has no function \"%s\".\n", name);
    }
}

void CasinoTable::updateShared(float dt) {
    // The link is read after the item's update, so an item must not delete itself there.
    for (UIItem* item = widgets; item != nullptr; item = item->m_next) {
        (void)item->update(dt);
    }
    script.update(dt);
    if (portraitView != nullptr) {
        (void)portraitView->update(dt);
    }
    updateCounters(dt);
}

void CasinoTable::speak(std::int32_t situation) {
    const char* line = lineTable != nullptr ? lineTable->findLine(dealerId, situation) : nullptr;
    if (line == nullptr || talkWindow == nullptr) {
        // Nothing to close: a wait for the line must not hold the table.
        frameworkLog(6, "Casino: dealer %d has no line %d.\n", static_cast<int>(dealerId), static_cast<int>(situation));
        messageDone = 1;
        return;
    }
    // The window joins the application's first window list, where the
    // frame updates and draws it.
    KX3App* app = getApp();
    DrawList* list = app != nullptr ? &app->windowLists[0] : nullptr;
    // The same window serves line after line, so its mesh is created only when it has none.
    if (!talkWindow->hasMesh()) {
        (void)talkWindow->create(list);
    }
    if (!talkWindow->isOpen()) {
        (void)talkWindow->prepare(list);
        // The line stands at its fixed place: no growing motion.
        talkWindow->m_flags &= ~Window::kMotionPending;
        talkWindow->openPopup(0.1f);
    } else {
        // A window still open from the line before is reused, and its typing starts again for the
        // new text.
        talkWindow->resetTyping();
        talkWindow->openPopup(0.0f);
    }
    if (dealer != nullptr) {
        talkWindow->setSpeaker(dealer);
    }
    talkWindow->setSpeakerName("");
    talkWindow->setText(line);
    // The size has to be worked out after the text is set and before the position, which uses the
    // width to hold the right edge at 1720: a width of 600 puts the left edge at 1120.
    talkWindow->calcSize();
    talkWindow->setPosition(kTalkRight - talkWindow->m_width, kTalkY, 0.0f);
    (void)talkWindow->setNoInput(true);
    // Lowered only once a line really stands in the window; frameFront raises it when the player
    // closes it.
    messageDone = 0;
}

// The entries' values come back through pollChoice beside kWaiting (-2) and kCancelled (-1), so
// they have to differ from both.
void CasinoTable::openChoice(const std::int32_t (*entries)[2], std::uint32_t count) {
    ListMenu* menu = fieldChoiceMenu();
    KX3App* app = getApp();
    if (menu == nullptr) {
        // choiceOpen is left alone here, and pollChoice answers a missing menu with a cancel.
        return;
    }
    // The field's menu may still have a mesh from an earlier use, which is released before a new
    // one is created.
    if (menu->hasMesh()) {
        menu->release();
    }
    (void)menu->create(app != nullptr ? &app->windowLists[0] : nullptr);
    menu->clearItems();
    menu->textSize = kMenuTextSize;
    // As many rows as entries, so all of them show without scrolling.
    menu->visibleRows = static_cast<std::int16_t>(count);
    for (std::uint32_t n = 0; n < count; ++n) {
        menu->addItem(appText(entries[n][0]), entries[n][1], 0, 0);
    }
    menu->openAt(-1, static_cast<std::int32_t>(kMenuY), false);
    choiceOpen = 1;
}

std::int32_t CasinoTable::pollChoice() {
    ListMenu* menu = fieldChoiceMenu();
    if (menu == nullptr || choiceOpen == 0) {
        // No field menu to ask: a cancel, so the table can leave.
        choiceOpen = 0;
        return kCancelled;
    }
    // Input is left unread during the opening and closing motions, so a press made too early
    // chooses nothing.
    if (!menu->isOpen() || (menu->m_flags & (Window::kOpening | Window::kClosing)) != 0) {
        return kWaiting;
    }
    if (gameAction(kActionCancel)) {
        playSe(kSeCancel);
        menu->close(0.0f);
        choiceOpen = 0;
        return kCancelled;
    }
    const std::int32_t result = menu->getResult();
    // A negative result means no entry has been chosen yet.
    if (result < 0) {
        return kWaiting;
    }
    // Taken before the close, so it does not depend on what closing does to the menu's items.
    const auto value = static_cast<std::int32_t>(menu->getResultData());
    menu->close(0.0f);
    choiceOpen = 0;
    return value;
}

void CasinoTable::askYesNo(std::int32_t textId) {
    if (KX3App* app = getApp(); app != nullptr) {
        app->showYesNo(appText(textId), true, 3, false, nullptr, nullptr, -1);
        questionOpen = 1;
    }
}

// Without an application it answers 0, the same as a no, so a state waiting on the question cannot
// hang.
std::int32_t CasinoTable::pollYesNo() {
    KX3App* app = getApp();
    if (app == nullptr) {
        questionOpen = 0;
        return 0;
    }
    const std::int32_t answer = app->getChoiceResult(false);
    if (answer == -1) {
        return kWaiting;
    }
    app->closeSystemDialog(true);
    questionOpen = 0;
    return answer == 1 ? 1 : 0;
}

std::int32_t CasinoTable::medalCount() {
    const KX3App* app = getApp();
    const ItemManager* items = app != nullptr ? app->getItemManager() : nullptr;
    return items != nullptr ? static_cast<std::int32_t>(items->getMedals()) : 0;
}

// Takes a positive amount, although stakes are held as negatives: a stake of -50 arrives here as
// 50. Zero and negative amounts are ignored, which also keeps the cast to unsigned from turning
// them into huge numbers.
void CasinoTable::payMedals(std::int32_t amount) {
    const KX3App* app = getApp();
    if (ItemManager* items = app != nullptr ? app->getItemManager() : nullptr; items != nullptr && amount > 0) {
        items->subMedals(static_cast<std::uint32_t>(amount));
    }
}

void CasinoTable::collectMedals(std::int32_t amount) {
    const KX3App* app = getApp();
    if (ItemManager* items = app != nullptr ? app->getItemManager() : nullptr; items != nullptr && amount > 0) {
        items->addMedal(static_cast<std::uint32_t>(amount));
        // The counter's cap holds whatever the item manager does.
        if (items->getMedals() > kMedalCap) {
            // Only the surplus is taken off: 9999990 medals and 20 more make 10000010, so 11 are
            // removed and 9999999 remain.
            items->subMedals(items->getMedals() - kMedalCap);
        }
    }
}

bool CasinoTable::countersAtRest() const {
    return !medalCounter.isRunning() && !payoutCounter.isRunning() && !nextCounter.isRunning();
}

void CasinoTable::updateCounters(float dt) {
    (void)payoutCounter.update(dt);
    (void)nextCounter.update(dt);
    (void)medalCounter.update(dt);
}

// The format must take exactly one int. Sixteen bytes hold any 32-bit value in the formats used
// here, the longest being a sign, ten digits and the terminator.
void CasinoTable::drawDigits(float x, float y, const char* format, std::int32_t value, bool grey) const {
    char text[16];
    (void)std::snprintf(text, sizeof text, format, value);
    const float white[4] = {1.0f, 1.0f, 1.0f, 1.0f};
    const float dim[4] = {0.6f, 0.6f, 0.6f, 1.0f};
    const float none[4] = {0.0f, 0.0f, 0.0f, 0.0f};
    drawBitmapTextSimple(x, y, text, kDigitU, kDigitV, kDigitWidth, kDigitHeight, kDigitWidth, 0, uiTexture,
                         grey ? dim : white, none);
}

void CasinoTable::drawCounters(float roundX, float roundY) const {
    drawDigits(1500.0f, 470.0f, "%07d", medalCounter.current, false);
    drawDigits(1500.0f, 540.0f, "%07d", payoutCounter.current, false);
    // A value of -1 stands for no further payout. The shown value is tested, not the target, so
    // the text appears once the counter itself has come to -1.
    if (nextCounter.current == -1) {
        if (KX3App* app = getApp(); app != nullptr) {
            const float colour[4] = {1.0f, 1.0f, 1.0f, 1.0f};
            const float shadow[4] = {0.0f, 0.0f, 0.0f, 1.0f};
            app->drawTaggedTextAt(1500, 610, appText(kLadderCompleteText), colour, shadow, 1.0f, 48.0f, 1.0f, 0.0f,
                                  1.0f, 1.0f, 0, false, false, nullptr, nullptr, nullptr, nullptr, nullptr, nullptr,
                                  nullptr, nullptr, nullptr, 3);
        }
    } else {
        drawDigits(1500.0f, 610.0f, "%07d", nextCounter.current, false);
    }
    drawDigits(roundX, roundY, "%d", roundNumber, false);
}

// The order of the draws is the layering: the portrait covers the frame, the plate covers the
// portrait, and the name comes last on top.
void CasinoTable::drawPortraitCorner(UIItem_Sprite* frame, UIItem_Sprite* plate) const {
    if (root == nullptr || !(root->getWorldAlpha(true) > 0.0f)) {
        return;
    }
    if (frame != nullptr) {
        frame->render();
    }
    if (portraitView != nullptr) {
        portraitView->render();
    }
    if (plate != nullptr) {
        plate->render();
    }
    KX3App* app = getApp();
    const NameTable* names = app != nullptr ? app->getNameTable() : nullptr;
    const char* name = names != nullptr ? names->findName(static_cast<std::uint16_t>(dealerId)) : nullptr;
    if (app != nullptr && name != nullptr) {
        // The width is measured first to centre the name on x 1725: a name 200 wide starts at
        // 1625.
        std::int32_t width = 0;
        (void)app->getPlainTextWidth(name, 28.0f, &width, nullptr, 3);
        (void)app->drawPlainText(1725 - width / 2, 331, name, 0xFF000000u, 0.0f, 1.0f, 28.0f, 1.0f, 0, 0, 3);
    }
}

void CasinoTable::drawHint(std::int32_t id, float x, float y) const {
    const char* hint = lineTable != nullptr ? lineTable->findHint(id) : nullptr;
    KX3App* app = getApp();
    if (hint == nullptr || app == nullptr) {
        return;
    }
    app->drawTextAt(static_cast<std::int32_t>(x), static_cast<std::int32_t>(y), hint, 0xFFFFFFFFu, 0.0f, 1.0f, 42.0f,
                    1.0f, 0xFF000000u, 1.0f, 0, false, false, nullptr, nullptr, nullptr, nullptr, nullptr, nullptr,
                    nullptr, nullptr, nullptr, 1.0f, 3);
}

void CasinoTable::drawQuestion() {
    if (KX3App* app = getApp(); app != nullptr) {
        drawSystemDialogs(*app);
    }
}

// Called once per frame, it moves through the steps 0, 20, 21, 0 to collect and 0, 10, 11, 0 to
// pay. With a payout of 300 and a stake of -50, the 300 are collected first, then 50 are paid, and
// the next visit to step 0 returns true. collected is only ever set here, so the caller has to
// clear it.
bool CasinoTable::payOrCollect(std::int32_t collectLine, std::int32_t stakeLine, std::int32_t& collected) {
    switch (stateStep) {
        case 0:
            if (payoutCounter.current >= 1) {
                speak(collectLine);
                collected = 1;
                stateStep = 20;
            } else if (stakeToPay < 0) {
                speak(stakeLine);
                stateStep = 10;
            } else {
                return true;
            }
            break;
        case 10:
            if (messageDone != 0) {
                payMedals(-static_cast<std::int32_t>(stakeToPay));
                // The medals have already changed hands; the counter just runs to the new count
                // over the given time.
                medalCounter.set(medalCount(), 0.5f, 0);
                stateStep = 11;
            }
            break;
        case 11:
            if (!medalCounter.isRunning()) {
                // Cleared before going back to step 0, which would otherwise find a stake below
                // zero and charge it again.
                stakeToPay = 0;
                stateStep = 0;
            }
            break;
        case 20:
            if (messageDone != 0) {
                // The target is the full payout even if the shown figure is still running, and it
                // has to be read before the payout counter is set to 0 below.
                collectMedals(payoutCounter.target);
                medalCounter.set(medalCount(), 0.5f, 0);
                payoutCounter.set(0, 0.5f, 0);
                stateStep = 21;
            }
            break;
        default:
            // Step 21 waits for the payout figure to arrive at 0; going back sooner, step 0 would
            // find it still at 1 or more and speak the collect line again.
            if (!medalCounter.isRunning() && !payoutCounter.isRunning()) {
                stateStep = 0;
            }
            break;
    }
    return false;
}
