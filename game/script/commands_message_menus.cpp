// Scene commands that wait for the player to read the field's message
// windows, open the shop, the extra screens and the party menus and wait
// for them, and upgrade the S-crafts of a table row's characters.
#include "game/app/kx3_app.h"
#include "game/app/battle_proc_base.h"
#include "game/camp/field_menus.h"
#include "game/draw/windows/free_wait_marker.h"
#include "game/draw/windows/popup_msg_window.h"
#include "game/missions/msg_log.h"
#include "game/script/command_constants.h"
#include "game/script/command_support.h"
#include "game/script/script_world.h"
#include "game/tables/lumicore_tables.h"

namespace ScriptCommands {

namespace {

constexpr std::uint16_t kPageSound = 35009;
constexpr std::uint16_t kAutoToggleSound = 35006;
constexpr std::uint32_t kNoTypingSound = TextWindow::kNoTypingSound;
// Given to update() as a step large enough to bring a page that is still typing to its end in one
// call.
constexpr float kCompleteTyping = 1000.0f;

// Without an event control no skip can be running, so the waits fall back to the player's input
// and auto reading.
bool eventSkipRunning() {
    ScriptEventControl* events = getEventControl();
    return events != nullptr && events->isBusy();
}

// Progress doubles as a state: kPageShown means the page is out and more text follows, kWholeText
// that the text has ended. Any other value is a page still being typed.
bool isTyping(const TextWindow& window) {
    return window.progress != TextWindow::kPageShown && window.progress != TextWindow::kWholeText;
}

// The next page starts where the shown one ended; after a break byte 3
// there, past it, with the window as it stands (true).
bool turnPage(TextWindow& window) {
    // A pageEnd that is negative or at or beyond the text's size leaves pageStart where it was.
    // The range test also guards the read of the byte below.
    const std::int64_t next = window.pageEnd;
    bool inPlace = false;
    if (next >= 0 && static_cast<std::size_t>(next) < window.shownTextSize()) {
        // With pageEnd 40 and byte 3 at that place, pageStart becomes 41 and the result is true.
        // With any other byte there, pageStart becomes 40 and the result is false, which tells
        // finishMessagePage() to size the window anew.
        inPlace = static_cast<std::uint8_t>(window.getShownText()[next]) == 3;
        window.pageStart = inPlace ? next + 1 : next;
    }
    window.resetTyping();
    return inPlace;
}

// The windows the waits look at: the six bubbles and the message window.
struct MessageWindows {
    PopupMsgWindow* popups[kPopupCount] = {};
    TextWindow* message = nullptr;

    // Collects the pointers for a single run of a wait, without owning them. With no field all
    // stay null, and the queries then answer that nothing is opening and that everything is done.
    explicit MessageWindows(ScriptFieldMap* field) {
        if (field == nullptr) {
            return;
        }
        for (std::uint32_t n = 0; n < kPopupCount; ++n) {
            popups[n] = field->getPopupWindowAt(n);
        }
        message = field->getMessageWindow();
    }
    bool anyOpening() const {
        for (const PopupMsgWindow* popup : popups) {
            if (popup != nullptr && (popup->m_flags & Window::kOpening) != 0) {
                return true;
            }
        }
        return message != nullptr && (message->m_flags & Window::kOpening) != 0;
    }
    // Every open window's text has been shown long enough to turn by itself.
    bool allDone() const {
        // Closed and missing windows count as done, so one open window that is not yet due is
        // enough to hold the answer at false. With no window open the result is true.
        for (const PopupMsgWindow* popup : popups) {
            if (popup != nullptr && popup->isOpen() && !popup->isAutoAdvanceDue()) {
                return false;
            }
        }
        return message == nullptr || !message->isOpen() || message->isAutoAdvanceDue();
    }
};

// Looks at the log without trying to open it, unlike logHoldsWait(). waitConfirmCommand() uses
// this one.
bool backlogBusy(ScriptFieldMap* field) {
    const MsgLog* log = field != nullptr ? field->getBacklog() : nullptr;
    return log != nullptr && log->isOpen();
}

// The message log opens on its action while the wait holds an event page;
// the wait goes on once it has closed.
bool logHoldsWait(ScriptFieldMap* field) {
    MsgLog* log = field != nullptr ? field->getBacklog() : nullptr;
    if (log == nullptr) {
        return false;
    }
    (void)log->tryOpen(true);
    // Asked after the attempt to open, so one test covers both a log opened in this run and one
    // still open from an earlier run.
    return log->isOpen();
}

// Either action counts as a confirmation. Blocked input is not considered here, so callers combine
// this with messageState.inputBlocked.
bool confirmGiven(KX3App& app) { return app.checkAction(1000, 1) || app.checkAction(1001, 2); }

// The auto-reading state of this run of a wait.
bool autoReading(KX3App& app, const MessageWindows& windows) {
    // In this state timing alone decides: every open window must be due and autoDelay must have
    // run down to 0 or below. The player's auto mode and the battle's message mode are not asked.
    if (app.isFieldIdleInState()) {
        return windows.allDone() && app.messageState.autoDelay <= 0.0f;
    }
    // The player's auto reading, or a battle that reads its messages by
    // its own mode.
    return app.getAutoMode() ||
           (battleRunning(app) && app.getBattleProc()->getMessageMode() == BattleProcBase::kAutoMessages);
}

// The message window's page: typing completes, a shown page turns. True
// when its text is done.
bool finishMessagePage(KX3App& app, TextWindow& window, bool pageSound) {
    // Each call takes one step, so a confirmation during typing shows the full page and the next
    // one turns it. A two-page text confirmed during typing each time takes four: complete, turn,
    // complete, finish.
    if (isTyping(window)) {
        window.update(kCompleteTyping);
        return false;
    }
    if (window.progress == TextWindow::kPageShown) {
        if (pageSound && (window.m_flags & kNoTypingSound) == 0) {
            (void)app.playSe(kPageSound, 1.0f);
        }
        // A page turned in place keeps the window as it stands. An ordinary new page may need a
        // different size, so it is calculated again.
        if (!turnPage(window)) {
            window.calcSize();
        }
        return false;
    }
    // Reached once the whole text is out, so the voice plays on while pages are completed and
    // turned.
    app.stopCharacterVoice(0, 0.0f);
    return true;
}

// A bubble's page. True when the bubble has closed for the command.
bool finishPopupPage(KX3App& app, PopupMsgWindow& popup, bool pageSound, bool skip) {
    // A bubble that is still opening is neither typed on nor closed, even during a skip, and keeps
    // the wait going.
    if ((popup.m_flags & Window::kOpening) != 0) {
        return false;
    }
    // Unlike finishMessagePage(), completing and turning can both happen in one call. A bubble
    // whose last page is completed here reaches kWholeText and is closed by the same confirmation.
    if (isTyping(popup)) {
        popup.update(kCompleteTyping);
    }
    if (popup.progress == TextWindow::kPageShown) {
        if (pageSound && (popup.m_flags & kNoTypingSound) == 0) {
            (void)app.playSe(kPageSound, 1.0f);
        }
        (void)turnPage(popup);
    }
    // During a skip the bubble closes with pages still unread. Otherwise it stays until its text
    // has reached the end.
    if (popup.progress != TextWindow::kWholeText && !skip) {
        return false;
    }
    // The flag goes in before close(), so it is already set when the closing is carried out.
    popup.m_flags |= Window::kReleaseWhenClosed;
    popup.close(0.0f);
    return true;
}

// Runs again each frame it returns 0, and keeps its state in the windows and the app rather than
// in the thread. A run first rules out what holds the wait, then looks for a reason to advance,
// then moves every open window one step. The thread goes on when no window asks for more.
int messageWaitCommand(KX3Script&, ScriptThread& thread, std::uint8_t) {
    std::uint32_t pos = thread.readLineWord();
    KX3App* app = getApp();
    ScriptFieldMap* field = getFieldMap();
    if (thread.m_codeFault || app == nullptr) {
        return next(thread, pos);
    }
    app->setModeWord(0);
    app->messageWaiting = 1;
    app->messageState.waitMarker = 1;
    const MessageWindows windows(field);
    // The order matters: while a window is opening, the log is not even given the chance to open.
    if (windows.anyOpening() || logHoldsWait(field)) {
        return 0;
    }
    // The toggle uses up this run. Returning here lets the new mode count from the next run and
    // keeps this one from also advancing a page.
    if (app->messageState.inputAllowed != 0 && app->messageState.inputBlocked == 0 && app->checkAction(12, 1)) {
        (void)app->playSe(kAutoToggleSound, 1.0f);
        app->setAutoMode(!app->getAutoMode());
        return 0;
    }
    const bool autoOn = autoReading(*app, windows);
    const bool skip = eventSkipRunning();
    // A skip or auto reading advances without input, even while input is blocked. A confirmation
    // counts only when it is not blocked.
    if (!skip && !autoOn && !(confirmGiven(*app) && app->messageState.inputBlocked == 0)) {
        return 0;
    }
    // Pages that turn by auto reading are silent. A skip without auto reading still has the sound.
    const bool pageSound = !autoOn;
    bool waiting = false;
    // Past a shown page the event's next page goes into the log.
    const bool advanced = windows.message == nullptr || !windows.message->isOpen() || !isTyping(*windows.message);
    // The answer was taken before the windows are changed below. A page still typing is merely
    // completed by this run, so it is not committed until the run that goes past it.
    if (advanced) {
        if (MsgLog* log = field != nullptr ? field->getBacklog() : nullptr) {
            log->commitPage();
        }
    }
    // During a skip the message window is neither advanced nor waited for, while the bubbles below
    // are still closed.
    if (!skip && windows.message != nullptr && windows.message->isOpen()) {
        waiting = !finishMessagePage(*app, *windows.message, pageSound);
    }
    for (PopupMsgWindow* popup : windows.popups) {
        if (popup != nullptr && popup->isOpen()) {
            // The call stands left of the || on purpose: it must run for each open bubble.
            // Swapped, the first unfinished window would short-circuit it and the remaining
            // bubbles would not advance.
            waiting = !finishPopupPage(*app, *popup, pageSound, skip) || waiting;
        }
    }
    if (waiting) {
        return 0;
    }
    if (pageSound) {
        (void)app->playSe(kPageSound, 1.0f);
    }
    // Undoes the waiting state set at the top of each run. The early returns with 0 leave it in
    // place because the command will run again.
    app->setModeWord(1);
    app->messageWaiting = 0;
    return next(thread, pos);
}

// Waits like messageWaitCommand() but leaves the windows open at their full text, and neither
// opens the log nor toggles auto reading. The two operands are the place for the wait marker.
int waitConfirmCommand(KX3Script&, ScriptThread& thread, std::uint8_t) {
    std::uint32_t pos = thread.readLineWord();
    const auto a = thread.readCode<std::uint16_t>(pos);
    const auto b = thread.readCode<std::uint16_t>(pos);
    KX3App* app = getApp();
    ScriptFieldMap* field = getFieldMap();
    if (thread.m_codeFault || app == nullptr) {
        return next(thread, pos);
    }
    app->setModeWord(0);
    const MessageWindows windows(field);
    if (backlogBusy(field) || windows.anyOpening()) {
        return 0;
    }
    FreeWaitMarker* marker = field != nullptr ? field->getWaitMarker() : nullptr;
    if (!eventSkipRunning() && !autoReading(*app, windows) &&
        !(confirmGiven(*app) && app->messageState.inputBlocked == 0)) {
        // The marker is placed again in each run that still lacks a confirmation, with the same
        // operands, and is hidden once the wait ends.
        if (marker != nullptr) {
            marker->place(a, b);
        }
        return 0;
    }
    bool waiting = false;
    // Completing the text still counts as waiting, so another run has to find it whole and pass
    // the confirmation test again before the thread goes on.
    if (windows.message != nullptr && windows.message->isOpen() && windows.message->progress != TextWindow::kWholeText) {
        windows.message->update(kCompleteTyping);
        app->resetMessageSpeaker();
        waiting = true;
    }
    for (PopupMsgWindow* popup : windows.popups) {
        if (popup == nullptr || !popup->isOpen()) {
            continue;
        }
        if (isTyping(*popup)) {
            popup->update(kCompleteTyping);
        }
        if (popup->progress == TextWindow::kPageShown) {
            (void)turnPage(*popup);
        }
        // Here the short-circuit does no harm, since the bubble has already been completed and
        // turned above and this merely reads its progress.
        waiting = waiting || popup->progress != TextWindow::kWholeText;
    }
    if (waiting) {
        return 0;
    }
    app->setModeWord(1);
    if (marker != nullptr) {
        marker->hide();
    }
    thread.m_flags &= ~ScriptThread::kWaiting;
    return next(thread, pos);
}

int shopCommand(KX3Script&, ScriptThread& thread, std::uint8_t) {
    std::uint32_t pos = thread.readLineWord();
    const auto shopId = thread.readCode<std::uint16_t>(pos);
    const auto kind = thread.readCode<std::int32_t>(pos);
    const auto value = thread.readCode<float>(pos);
    ScriptFieldMap* field = getFieldMap();
    ShopMenu* shop = field != nullptr ? field->getShopMenu() : nullptr;
    // After a fault or without a shop menu nothing opens, but the thread still yields as it would
    // for an opened shop.
    if (!thread.m_codeFault && shop != nullptr) {
        shop->open(shopId, kind, value);
    }
    // Past its operands, yet the thread waits for the next frame.
    return yieldAt(thread, pos);
}

// The bit is cleared only while m_eventMode is not 0. With 0 it stays set after the menu has
// closed, and something else has to clear it.
void clearScriptMenuBit(KX3App& app, const KX3Script& script) {
    if (script.m_eventMode != 0) {
        app.setStateFlags(app.getStateFlags() & ~kMenuHoldBit);
    }
}


// The ops come in pairs: 10 opens the extra screen and 11 waits for it, 20 opens the party menu
// and 21 waits for it. The opening ops go on at once, so a script that needs the player's choice
// must follow with the waiting op.
int extraMenuCommand(KX3Script& script, ScriptThread& thread, std::uint8_t) {
    std::uint32_t pos = thread.readLineWord();
    const auto op = thread.readCode<std::uint8_t>(pos);
    std::uint8_t a = 0;
    std::uint8_t b = 0;
    if (op == 20) {
        a = thread.readCode<std::uint8_t>(pos);
        b = thread.readCode<std::uint8_t>(pos);
    }
    KX3App* app = getApp();
    ScriptFieldMap* field = getFieldMap();
    if (thread.m_codeFault || app == nullptr || field == nullptr) {
        return next(thread, pos);
    }
    // Both giant-robot screens need a pilot in the main list.
    const bool haveCrew = app->getVardanParty().count != 0;
    ExtraMenuSet* extra = field->getExtraMenus();
    VardanPartyMenu* party = field->getVardanPartyMenu();
    switch (op) {
        case 10:
            if (haveCrew && extra != nullptr) {
                extra->openScreen(0);
            }
            break;
        case 11:
            if (extra != nullptr && extra->isOpen(0, true)) {
                return 0;
            }
            if (extra != nullptr) {
                // Reached when isOpen() no longer holds the thread, so the screen is closed after
                // the player is done with it and not cut short.
                extra->closeScreen(0);
            }
            break;
        case 20:
            if (haveCrew && party != nullptr) {
                // The hold bit goes up with the menu and comes down in op 21 through
                // clearScriptMenuBit(). Without a crew or a menu it is not touched.
                app->setStateFlags(app->getStateFlags() | kMenuHoldBit);
                party->open(a, b);
            }
            break;
        case 21:
            if (party != nullptr && party->isOpen()) {
                return 0;
            }
            clearScriptMenuBit(*app, script);
            break;
        default: break;
    }
    return next(thread, pos);
}

// The array's length sets how many bytes are taken from the script: a four-entry array consumes
// four. Resizing a caller's buffer therefore changes the operand layout as well.
template <std::size_t N>
void readByteArray(ScriptThread& thread, std::uint32_t& pos, std::uint8_t (&out)[N]) {
    for (std::uint8_t& value : out) {
        value = thread.readCode<std::uint8_t>(pos);
    }
}

// Reads the operands by op first, then acts. Ops 2 and 3 work on the stored player setting and are
// dealt with before the menu is tested, so they do not depend on it. Op 0 opens the menu, op 1
// waits for it to close, and the others prepare its teams and rows.
int partySelectMenuCommand(KX3Script& script, ScriptThread& thread, std::uint8_t) {
    std::uint32_t pos = thread.readLineWord();
    const auto op = thread.readCode<std::uint8_t>(pos);
    std::uint8_t a = 0;
    std::uint8_t b = 0;
    std::uint32_t bit = 0;
    std::uint8_t slots[PartySelectMenu::kRowCount] = {};
    std::uint8_t range[4] = {};
    switch (op) {
        case 0:
            a = thread.readCode<std::uint8_t>(pos);
            b = thread.readCode<std::uint8_t>(pos);
            break;
        case 4: case 6: a = thread.readCode<std::uint8_t>(pos); break;
        case 7: bit = thread.readCode<std::uint32_t>(pos); break;
        case 9: case 10: readByteArray(thread, pos, slots); break;
        case 12:
            a = thread.readCode<std::uint8_t>(pos);
            readByteArray(thread, pos, range);
            break;
        default: break;
    }
    KX3App* app = getApp();
    ScriptFieldMap* field = getFieldMap();
    if (thread.m_codeFault || app == nullptr || field == nullptr) {
        return next(thread, pos);
    }
    PartySelectMenu* menu = field->getPartySelectMenu();
    PartySwitchObject* setting = field->getPartySwitchObject();
    if (op == 2 || op == 3) {
        if (setting == nullptr) {
            return next(thread, pos);
        }
        if (op == 2) {
            // Without a player character nothing is stored, and the setting keeps what it held
            // before.
            if (ScriptCharacter* player = field->getPlayerChara()) {
                float position[3];
                player->getPosition(position);
                setting->storePlayer(player->getId(), position);
            }
        } else {
            // With flag 915 set, the script function is started before the stored setting is
            // applied. The order must stay, as the function's name points to the same setting.
            if (app->checkFlag(915)) {
                (void)runScriptFunction(field->getScript(2), "FC_InfPlayerSetting", 0xFFFF);
            }
            field->applyPlayerSetting(*setting);
        }
        return next(thread, pos);
    }
    if (menu == nullptr) {
        return next(thread, pos);
    }
    switch (op) {
        case 0:
            app->setStateFlags(app->getStateFlags() | kMenuHoldBit);
            (void)menu->open(a, b);
            break;
        case 1:
            // Holds the thread while the menu is open. The hold bit set by op 0 is released after
            // that, so it covers the whole time the menu is up.
            if (menu->isOpen()) {
                return 0;
            }
            clearScriptMenuBit(*app, script);
            break;
        case 4: menu->splitRosterTeamWithSpares(a); break;
        case 5: menu->restorePartyTeams(); break;
        case 6: menu->splitRosterTeam(a); break;
        case 7: menu->markScriptRow(bit); break;
        case 8: menu->clearScriptRows(); break;
        case 9: menu->setRowTargets(slots); break;
        case 10: menu->setMergeTeams(slots); break;
        case 11: menu->clearTargets(); break;
        case 12: menu->formThreeParties(a, range); break;
        default: break;
    }
    return next(thread, pos);
}

// Marks an absent craft: upgradeSlot() has nothing to replace for it, and op 6 of
// scraftLevelCommand() takes it from getUpgrade() as no upgrade.
constexpr std::uint16_t kNoCraft = 0xFFFF;

// The field works the other way round: 0 means the row has the option, anything else that it has
// not.
bool hasOption(const SCraftLvTable::SCraftLvBoxData& row) { return row.zeroFlag == 0; }

// Upgrades the slot's character from its old craft to its new one when it
// knows the old one and not yet the new one.
void upgradeSlot(KX3App& app, const SCraftLvTable::SCraftLvBoxData& row, std::int32_t slot) {
    // The slot comes from a work value that scripts can set, so it is limited to 0 to 3 before it
    // indexes the row's arrays.
    if (slot < 0 || slot > 3) {
        return;
    }
    const std::uint16_t character = row.chrIds[slot];
    const std::uint16_t from = row.fromCrafts[slot];
    const std::uint16_t to = row.toCrafts[slot];
    ItemManager* items = app.getItemManager();
    // The empty character is ruled out before it is used for a lookup. Once the new craft is known
    // the function returns here, so a second run for the same slot changes nothing.
    if (character == kNoCharacter || items == nullptr || !app.hasLearnedCraft(character, from) ||
        app.hasLearnedCraft(character, to)) {
        return;
    }
    app.learnCraft(character, to);
    if (from != kNoCraft) {
        // The chosen S-craft is moved over before the old craft is removed, so the choice does not
        // point at a craft the character has lost. If 100 becomes 101 and 100 was chosen, 101 is
        // chosen now; a different choice stays as it is.
        if (items->getSCraft(character) == from) {
            items->area().sCraft[character] = to;
        }
        items->removeCraft(character, from);
    }
}

// The table row is found by the item id in work 23, cut to 16 bits. If no row matches, every op is
// passed over and m_intResult keeps its old value, so a script cannot rely on a 0 in that case.
int scraftLevelCommand(KX3Script& script, ScriptThread& thread, std::uint8_t) {
    std::uint32_t pos = thread.readLineWord();
    const auto op = thread.readCode<std::uint8_t>(pos);
    KX3App* app = getApp();
    const SCraftLvTable* table = app != nullptr ? app->getTables().sCraftLv : nullptr;
    const SCraftLvTable::SCraftLvBoxData* row =
        table != nullptr ? table->findByItem(static_cast<std::uint16_t>(app->getWork(23))) : nullptr;
    if (thread.m_codeFault || row == nullptr) {
        return next(thread, pos);
    }
    switch (op) {
        case 0: case 1: script.m_intResult = 0; break;
        case 3: upgradeSlot(*app, *row, app->getWork(99)); break;
        case 4: {
            std::int32_t count = 0;
            bool anyFlag = false;
            // Goes over all boxes of the table, not just the row found above. Boxes whose order is
            // 0 have no flag and are left out.
            for (std::uint32_t n = 0; n < table->boxes.count(); ++n) {
                const std::uint16_t flag = table->boxes[n].order;
                if (flag != 0) {
                    anyFlag = true;
                    count += app->checkFlag(flag) ? 1 : 0;
                }
            }
            app->getMissionTracker().setCondValue(33, count);
            // Nine set flags are needed: at 8 the count is merely stored as condition 33, at 9 the
            // trophy is unlocked too.
            if (anyFlag && count > 8) {
                app->unlockTrophy(35);
            }
            break;
        }
        case 5: script.m_intResult = hasOption(*row) ? 1 : 0; break;
        case 6: {
            std::int32_t count = 0;
            if (hasOption(*row)) {
                for (const std::uint16_t character : row->chrIds) {
                    // Counts the row's characters that have an upgrade for this item, whether or
                    // not they have learned it already. Empty slots are ruled out before the
                    // lookup.
                    count += character != kNoCharacter && table->getUpgrade(character, row->itemId) != kNoCraft ? 1 : 0;
                }
            }
            script.m_intResult = count;
            break;
        }
        case 7:
            // Sets the flag that op 4 counts. An order of 0 means the row has no flag, so nothing
            // is set.
            if (row->order != 0) {
                app->setFlag(row->order);
            }
            break;
        default: break;
    }
    return next(thread, pos);
}

}  // namespace

// The index is the opcode by which a script reaches the handler, so moving an entry changes what
// existing scripts do. The table needs at least 208 entries.
void registerMessageMenuCommands(ScriptCommand* scene) {
    scene[38] = messageWaitCommand;
    scene[98] = waitConfirmCommand;
    scene[125] = shopCommand;
    scene[186] = extraMenuCommand;
    scene[197] = partySelectMenuCommand;
    scene[207] = scraftLevelCommand;
}

}  // namespace ScriptCommands
