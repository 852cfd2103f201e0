// Scene commands that put talk texts in the field's message window, set
// where the next texts appear, close the window, and drive the field's two
// sets of four choice menus: entries built, the menu shown, the decision
// waited for and read into a work value, the cursor kept for the next show.
#include <algorithm>
#include <cstdio>
#include <cstring>

#include "framework/core/text_helpers.h"
#include "game/app/kx3_app.h"
#include "game/app/tagged_text_bytes.h"
#include "game/battle/link/like_lv_mgr.h"
#include "game/draw/windows/button_menu.h"
#include "game/draw/windows/popup_msg_window.h"
#include "game/missions/msg_log.h"
#include "game/script/chara_refs.h"
#include "game/script/command_constants.h"
#include "game/script/command_support.h"
#include "game/script/message_layout.h"
#include "game/script/popup_chain.h"
#include "game/script/script_world.h"
#include "game/tables/character_tables.h"

namespace {

// One layout serves the whole program. msg_layout's sub-commands 1, 2 and 5 write it and msg_show
// reads it, so a setting stays in force over later texts until it is overwritten or reset.
MessageLayout g_layout;

}  // namespace

MessageLayout& messageLayout() { return g_layout; }

// Assigns a freshly built MessageLayout, so the fields go back to their defaults. The object
// itself stays in place, and a reference taken from messageLayout() earlier remains valid.
void resetMessageLayout() { g_layout = MessageLayout(); }

namespace ScriptCommands {

namespace {

// Stands for the thread's own character: msgShowCommand replaces it with getChrId() before it
// tests the id or looks for a speaker.
constexpr std::uint16_t kActingChara = 0xFFFE;
// Either of these speaker ids makes msg_show bring up the last item explanation too. The id is
// handed on as a signed 16-bit value, so 0xFE17 arrives as -489 and 0xFE18 as -488.
constexpr std::uint16_t kItemExplainA = 0xFE17;
constexpr std::uint16_t kItemExplainB = 0xFE18;
// Menu numbers run from 0 to 3 in both sets; findMenu gives an empty target for 4 and above.
constexpr std::uint32_t kMenuCount = 4;
// Room for two joined texts including the closing zero. snprintf cuts a longer result at 255
// bytes.
constexpr std::uint32_t kEntryTextSize = 256;
constexpr std::uint32_t kMessageSize = TextWindow::kTextCapacity;
// Width given to the placement of button menus. List menus pass their current m_width instead.
constexpr float kButtonPlacementWidth = 768.0f;
constexpr std::int32_t kAffinityIconX = 214;
constexpr std::int32_t kAffinityIconY = 251;

// Copies the bits rather than converting the number: 0x3F800000 becomes 1.0f, where a static_cast
// would give 1065353216.0f. memcpy also keeps clear of the aliasing rule that a pointer cast would
// break.
float asFloat(std::uint32_t bits) {
    float value = 0.0f;
    std::memcpy(&value, &bits, sizeof value);
    return value;
}

// Reads n words and takes each as the bits of a float; out must have room for n values. A fault is
// not reported from here, so callers test thread.m_codeFault before they use out.
void readFloatBits(ScriptThread& thread, std::uint32_t& pos, float* out, std::uint32_t n) {
    for (std::uint32_t i = 0; i < n; ++i) {
        out[i] = asFloat(thread.readCode<std::uint32_t>(pos));
    }
}

// ---- msg_show, msg_layout, msg_close ----

// The text in the window: buttons named for the player's device, cut at
// the window's buffer.
void setMessageText(KX3App& app, TextWindow& window, const std::uint8_t* text, std::uint32_t length) {
    // Zero-filled, so whatever is copied in below already has its closing zero behind it.
    char source[kMessageSize] = {};
    // Copies at most kMessageSize - 1 bytes, which leaves the buffer's last zero standing. A
    // longer text loses its tail instead of overrunning the buffer.
    const std::uint32_t n = length < kMessageSize - 1 ? length : kMessageSize - 1;
    std::memcpy(source, text, n);
    char expanded[kMessageSize] = {};
    // The length passed counts the closing zero, hence n + 1. When the expansion returns false,
    // the text is shown with its button tags as they were written.
    if (!app.expandButtonTags(expanded, sizeof expanded, source, false, n + 1)) {
        std::memcpy(expanded, source, n + 1);
    }
    window.setText(expanded);
    // setText stops at the first zero byte, a payload's too: a voice code's
    // id below 2^24 has one, and the page after it would be lost. The whole
    // text, payloads and all, from the zero-filled buffer.
    const std::size_t whole = taggedTextLength(expanded, sizeof expanded - 1);
    // Copies the text again from its first byte, over what setText stored. The limit of
    // kTextCapacity - 1 keeps the copy from reaching the last byte of the window's buffer.
    std::memcpy(window.text, expanded, std::min<std::size_t>(whole, TextWindow::kTextCapacity - 1));
}

// Shows one text and finishes in the same call; waiting for the player is not done here. The steps
// depend on their order: open, speaker, text, measuring, placing, then typing and the log.
int msgShowCommand(KX3Script&, ScriptThread& thread, std::uint8_t) {
    std::uint32_t pos = thread.readLineWord();
    std::uint16_t chr = thread.readCode<std::uint16_t>(pos);
    // messageTextEnd returns the offset just past the text, and 0 is taken as a fault. The test in
    // front of it keeps the search from starting at a position that came from a failed read.
    const std::uint32_t end = thread.m_codeFault ? 0 : messageTextEnd(thread.getImage(), thread.m_imageSize, pos);
    if (end == 0) {
        thread.m_codeFault = true;
        return next(thread, pos);
    }
    const std::uint8_t* text = thread.getImage() + pos;
    // The byte before end closes the text and is not counted: with pos 100 and end 106 the length
    // is 5.
    const std::uint32_t length = end - 1 - pos;
    if (chr == kActingChara) {
        chr = thread.getChrId();
    }
    KX3App* app = getApp();
    ScriptFieldMap* field = getFieldMap();
    TextWindow* window = field != nullptr ? field->getMessageWindow() : nullptr;
    if (app == nullptr || window == nullptr) {
        // Without an app or a window the text is skipped. The script must go on from end here,
        // because pos still points at the first byte of the text.
        return next(thread, end);
    }
    if (chr == kItemExplainA || chr == kItemExplainB) {
        field->showLastItemExplain(static_cast<std::int16_t>(chr));
    }
    field->clearCharaFlag28();
    const MessageLayout& layout = messageLayout();
    // A window that is already open is reused for the next text and keeps its style and name.
    // layout.style is therefore applied here just when the window opens, while position and size
    // are applied for each text.
    if (!window->isOpen()) {
        (void)window->create(&app->windowLists[0]);
        window->style = layout.style;
        (void)window->open(Window::kFadeTime);
        window->setWindowName("wndMain");
    }
    // The speaker's name before the text is measured: a named talk window
    // keeps a line for it above the text.
    if (ScriptCharacter* speaker = field->findChara(chr, 1); speaker != nullptr) {
        // When the reference finds no character, this is skipped and the window's speaker name
        // stays as it was.
        window->setSpeakerName(speaker->getDisplayName());
    }
    setMessageText(*app, *window, text, length);
    // Runs before the size overrides below, so that a fixed width or height from the layout has
    // the last word over the measured one.
    window->layoutText();
    // A coordinate of -1 goes in as it stands; centerOnScreen replaces it once the final width and
    // height are known. With x -1 and y 400, centring is asked for on the horizontal axis alone.
    window->setPosition(layout.x, layout.y, 0.0f);
    // -1 keeps the width that came out of layoutText; the height below follows the same rule.
    if (layout.width != -1) {
        window->m_width = layout.width;
    }
    if (layout.height != -1) {
        window->m_height = layout.height;
    }
    window->centerOnScreen(layout.x == -1, layout.y == -1);
    window->resetTyping();
    window->setActive(true);
    // The log receives the window's own text and size instead of the script's bytes, so button
    // names are already filled in. This has to come after setMessageText and the speaker's name. A
    // field without a log just skips it.
    if (MsgLog* log = field->getBacklog()) {
        log->addMessage(window->name, window->getShownText(), 0, window->shownTextSize());
    }
    return next(thread, end);
}

// Two kinds of work share this command. Sub-commands 1, 2 and 5 store values that later windows
// pick up, while 0, 6 to 8 and 10 to 13 act at once on the message window or on a character's
// popup. Any other number changes nothing.
int msgLayoutCommand(KX3Script& script, ScriptThread& thread, std::uint8_t) {
    std::uint32_t pos = thread.readLineWord();
    const auto sub = thread.readCode<std::uint8_t>(pos);
    KX3App* app = getApp();
    ScriptFieldMap* field = getFieldMap();
    TextWindow* window = field != nullptr ? field->getMessageWindow() : nullptr;
    // The flag protects the stored layout only. Sub-commands 1, 2 and 5 still read their operands,
    // so pos ends behind them, but then store nothing. The ones that act at once do not look at
    // it.
    const bool frozen = app != nullptr && app->checkFlag(kLayoutFrozenFlag);
    MessageLayout& layout = messageLayout();
    switch (sub) {
    case 0: {
        // These four are unsigned: 0xFFFF means 65535 here, not the -1 with which sub-command 5
        // asks for centring.
        const auto x = thread.readCode<std::uint16_t>(pos);
        const auto y = thread.readCode<std::uint16_t>(pos);
        const auto sx = thread.readCode<std::uint16_t>(pos);
        const auto sy = thread.readCode<std::uint16_t>(pos);
        const auto style = thread.readCode<std::uint8_t>(pos);
        if (!thread.m_codeFault && window != nullptr) {
            window->setPosition(x, y, 0.0f);
            window->setScale(sx, sy);
            window->style = style;
        }
        break;
    }
    case 1: {
        const auto a = thread.readCode<std::int16_t>(pos);
        const auto b = thread.readCode<std::int16_t>(pos);
        const auto c = thread.readCode<std::uint8_t>(pos);
        const auto d = thread.readCode<std::uint8_t>(pos);
        // Tested once after the last read, so a fault halfway through leaves all four stored
        // values as they were.
        if (!thread.m_codeFault && !frozen) {
            layout.popupA = a;
            layout.popupB = b;
            layout.popupC = c;
            layout.popupD = d;
        }
        break;
    }
    case 2: {
        const auto e = thread.readCode<std::int16_t>(pos);
        const auto f = thread.readCode<std::int16_t>(pos);
        if (!thread.m_codeFault && !frozen) {
            layout.popupE = e;
            layout.popupF = f;
        }
        break;
    }
    case 5: {
        // Signed on purpose of the -1 rule in msgShowCommand: 0xFFFF reads as -1, which centres x
        // or y and keeps the measured size for w or h. Nothing moves until msg_show runs again.
        const auto x = thread.readCode<std::int16_t>(pos);
        const auto y = thread.readCode<std::int16_t>(pos);
        const auto w = thread.readCode<std::int16_t>(pos);
        const auto h = thread.readCode<std::int16_t>(pos);
        const auto style = thread.readCode<std::uint8_t>(pos);
        if (!thread.m_codeFault && !frozen) {
            layout.x = x;
            layout.y = y;
            layout.width = w;
            layout.height = h;
            layout.style = style;
        }
        break;
    }
    case 6:
    case 7:
    case 8: {
        float values[3];
        readFloatBits(thread, pos, values, 3);
        if (!thread.m_codeFault && window != nullptr) {
            // Sub-commands 6, 7 and 8 become placement modes 0, 1 and 2. The window was obtained
            // from field, so a window that is not null proves that field is not null either.
            field->placeWindow(sub - 6, window, values);
        }
        break;
    }
    case 10:
    case 11:
    case 12: {
        const auto chr = thread.readCode<std::uint16_t>(pos);
        float values[3];
        readFloatBits(thread, pos, values, 3);
        if (thread.m_codeFault || field == nullptr) {
            break;
        }
        // The three placement modes again, 10 to 12 giving 0 to 2, but for the popup of one
        // character. If the character does not resolve or has no popup, nothing is placed.
        ScriptCharacter* character = script.resolveChara(chr, &thread, 0);
        PopupMsgWindow* bubble = character != nullptr ? field->getPopupWindowOf(character) : nullptr;
        if (bubble != nullptr) {
            field->placeWindow(sub - 10, bubble, values);
        }
        break;
    }
    case 13: {
        float values[4];
        readFloatBits(thread, pos, values, 4);
        const auto flag = thread.readCode<std::uint8_t>(pos);
        if (!thread.m_codeFault && window != nullptr) {
            // Passes the width the window has at this moment. A text shown later can change that
            // width, and this placement is not repeated for it.
            field->placeWindowAtCamera(window, values, window->m_width, flag != 0);
        }
        break;
    }
    default:
        break;
    }
    return next(thread, pos);
}

// Sub-command 0 starts the closing and returns at once; 1 holds the script while the window still
// shows. A script that needs the window gone therefore issues 0 and then 1.
int msgCloseCommand(KX3Script&, ScriptThread& thread, std::uint8_t) {
    std::uint32_t pos = thread.readLineWord();
    const auto sub = thread.readCode<std::uint8_t>(pos);
    ScriptFieldMap* field = getFieldMap();
    TextWindow* window = field != nullptr ? field->getMessageWindow() : nullptr;
    if (thread.m_codeFault || window == nullptr) {
        return next(thread, pos);
    }
    if (sub == 0) {
        // Set before close(), so the flag is in place however quickly the closing ends.
        window->m_flags |= Window::kReleaseWhenClosed;
        window->close(0.0f);
        // msgShowCommand can bring the item explanation up together with the window, so it is
        // taken down together with it.
        if (field->isItemExplainShown()) {
            field->hideItemExplain();
        }
    } else if (sub == 1 && window->isShown()) {
        // Leaves without next(), so the command does not count as finished and the script stays on
        // it.
        return 0;
    }
    return next(thread, pos);
}

// ---- list_menu and button_menu ----

struct MenuTarget {
    // Filled for both sets; for a button menu it points at the same object as buttons. Whenever it
    // is not null, saved is not null either.
    ListMenu* menu = nullptr;
    ButtonMenu* buttons = nullptr;  // set for the button menus
    // Two values that belong to the field, the row and then the top row. The pair -1, -1 is
    // written when no position is to be kept.
    std::int16_t* saved = nullptr;
};

// Turns the script's menu number into the menu and its saved cursor. Without a field, or with a
// number past the last menu, the pointers all stay null, and the command then reads its operands
// without acting.
MenuTarget findMenu(bool buttons, std::uint8_t number) {
    MenuTarget target;
    ScriptFieldMap* field = getFieldMap();
    if (field == nullptr || number >= kMenuCount) {
        return target;
    }
    if (buttons) {
        target.buttons = field->getButtonMenu(number);
        target.menu = target.buttons;
    } else {
        target.menu = field->getListMenu(number);
    }
    // Asked for by number alone, so list menu 2 and button menu 2 use the same saved pair.
    target.saved = field->getSavedCursor(number);
    if (target.saved == nullptr) {
        // A menu without a place for its cursor is dropped altogether. showMenu and readDecision
        // rely on this, as they use saved without testing it.
        target.menu = nullptr;
        target.buttons = nullptr;
    }
    return target;
}

// The index comes straight from the script and is signed, so both ends are checked: with three
// entries, 0 to 2 are accepted, while -1 and 3 give null.
ListMenuEntry* entryAt(ListMenu& menu, std::int32_t index) {
    if (index < 0 || index >= menu.getCount()) {
        return nullptr;
    }
    return &menu.getEntries()[index];
}

void setSaved(std::int16_t* saved, std::int16_t row, std::int16_t top) {
    saved[0] = row;
    saved[1] = top;
}

// Sub-command 0: the menu made anew with its rows, style and font size.
void createMenu(const MenuTarget& target, std::uint16_t rows, float fontSize, std::uint32_t style) {
    KX3App* app = getApp();
    if (app != nullptr) {
        // Building a menu turns the hold on. Sub-command 3 turns it off again, but only while the
        // script is in event mode.
        setMenuHold(*app, true);
    }
    ListMenu& menu = *target.menu;
    // A menu number can be used again and again. What is left of its last use is released before
    // create() runs anew.
    if (menu.hasMesh()) {
        menu.release();
    }
    (void)menu.create(app != nullptr ? &app->windowLists[0] : nullptr);
    menu.visibleRows = static_cast<std::int16_t>(rows);
    // Keeps only the low byte of the 32-bit operand: 0x0102 becomes 2.
    menu.style = static_cast<std::uint8_t>(style & 0xFF);
    menu.textSize = fontSize;
}

// Sub-command 2: placed and opened, the cursor of the last show restored
// when asked; a menu already up takes input again.
void showMenu(const MenuTarget& target, bool cancellable, std::int16_t x, std::int16_t y, bool keep) {
    ListMenu& menu = *target.menu;
    // For a menu that is already open, the new position, the cancel setting and keep are all
    // ignored, and the saved cursor is left alone.
    if (menu.isOpen()) {
        menu.setActive(true);
        return;
    }
    menu.openAt(x, y, cancellable);
    if (!keep) {
        // Wipes the pair, so a position from an earlier show cannot return through a later show
        // with keep, unless a decision or sub-command 11 has written a new one by then.
        setSaved(target.saved, -1, -1);
        return;
    }
    // Comes after openAt, so the kept row and top row are applied to the opened menu.
    menu.setCursor(target.saved);
    if (target.buttons != nullptr) {
        target.buttons->moveCursor(0.0f);
    }
}

// Sub-command 4: waits for the decision; true when it has been read.
bool readDecision(KX3Script& script, const MenuTarget& target, std::uint8_t work) {
    ListMenu& menu = *target.menu;
    const std::int32_t r = menu.getResult();
    // Negative results mean that nothing is decided yet, with one exception: kCancelled counts as
    // a decision, or backing out of the menu would leave the script waiting.
    if (r < 0 && r != ListMenu::kCancelled) {
        return false;
    }
    // The result r is only tested. What the script receives is the data of the chosen entry, or
    // kCancelled when the player backed out.
    script.m_intResult = r == ListMenu::kCancelled ? ListMenu::kCancelled
                                                   : static_cast<std::int32_t>(menu.getResultData());
    // Fills the pair that a later show with keep restores. It is stored after a cancel as well.
    menu.getCursor(target.saved);
    if (KX3App* app = getApp(); app != nullptr) {
        // The work value gets the same number as m_intResult. Without an app, m_intResult alone
        // carries the decision.
        app->setWork(work, script.m_intResult);
    }
    return true;
}

// Goes through the whole list without stopping at the first match, so entries that share a value
// are all marked.
void markValue(ListMenu& menu, std::int16_t value) {
    for (std::int32_t n = 0; n < menu.getCount(); ++n) {
        ListMenuEntry& entry = menu.getEntries()[n];
        if (entry.value == value) {
            // The old flags are replaced, not added to. That is why kIcon is tested first: an icon
            // entry ends with 0x23, any other with 3, and every other bit is dropped.
            entry.flags = (entry.flags & ListMenuEntry::kIcon) != 0 ? 0x23 : 3;
        }
    }
}

void appendEntryText(ListMenu& menu, std::int32_t index, const char* more) {
    const ListMenuEntry* entry = entryAt(menu, index);
    if (entry == nullptr) {
        return;
    }
    // Joins in a separate buffer because the entry's present text is one of the sources;
    // setEntryText then replaces it. An entry without text counts as empty.
    char joined[kEntryTextSize];
    std::snprintf(joined, sizeof joined, "%s%s", entry->text != nullptr ? entry->text : "", more);
    menu.setEntryText(index, joined);
}

// The points the character still lacks for its highest affinity level.
std::int32_t pointsToMax(const KX3App& app, const LikeLvTable& table, const LikeLvTable::LikeChara& row) {
    std::int32_t total = 0;
    // The bound is inclusive: with maxLevel 3 the points of levels 0, 1, 2 and 3 are added up.
    for (std::uint32_t level = 0; level <= row.maxLevel; ++level) {
        total += table.getLevelExp(static_cast<std::uint8_t>(level));
    }
    const LikeLvMgr* likes = app.getLikeLvMgr();
    // With 500 points needed and 420 held the answer is 80. Without a manager nothing counts as
    // held and the full total is returned; holding more than the total gives a negative number,
    // which the caller treats as close enough.
    return total - (likes != nullptr ? static_cast<std::int32_t>(likes->getSlotPoints(static_cast<std::uint32_t>(row.slot))) : 0);
}

// Sub-command 18: an entry that shows the character's affinity stage.
void addAffinityEntry(ListMenu& menu, const char* text, std::uint16_t chr, std::uint32_t value) {
    const KX3App* app = getApp();
    const std::uint16_t id = mapCharaId(chr);
    const LikeLvTable* table = app != nullptr ? app->getTables().likeLv : nullptr;
    // An id of 0xFFFF from mapCharaId counts as no character and is not looked up.
    const LikeLvTable::LikeChara* row = table != nullptr && id != 0xFFFF ? table->find(id) : nullptr;
    // Without a row the entry is still added, only plain, so the choice itself does not disappear
    // from the menu.
    if (row == nullptr) {
        menu.addItem(text, value, 0, 0);
        return;
    }
    // A row can only come from a table, and the table only from the app, so neither pointer needs
    // another test from here on.
    const bool eventSeen = app->checkFlag(static_cast<std::uint16_t>(row->eventFlag));
    std::int32_t icon = 0;
    // Flag number 0 means the row has no such flag. Both numbers must be set and both flags raised
    // for the second stage, and the points are then no longer looked at.
    if (row->unlockFlag != 0 && row->secondStageFlag != 0 && app->checkFlag(static_cast<std::uint16_t>(row->unlockFlag)) &&
        app->checkFlag(static_cast<std::uint16_t>(row->secondStageFlag))) {
        icon = eventSeen ? 353 : 354;
    } else if (pointsToMax(*app, *table, *row) > 100) {
        // The limit is exact: 101 missing points give a plain entry, 100 already give icon 351 or
        // 352.
        menu.addItem(text, value, 0, 0);
        return;
    } else {
        icon = eventSeen ? 351 : 352;
    }
    menu.addIconItem(text, icon, kAffinityIconX, kAffinityIconY, value);
}

// Serves both sets, with opcode 117 meaning the button menus. Sub-commands 0 to 7 read the same
// operands for both; from 8 on, the set decides what a number reads and does, so a change there
// has to be checked on both sides.
int menuCommand(KX3Script& script, ScriptThread& thread, std::uint8_t opcode) {
    // Taken before anything is read. A wait puts it back into m_codeOffset, which makes the
    // command start over with all its operands.
    const std::uint32_t head = thread.m_codeOffset;
    std::uint32_t pos = thread.readLineWord();
    const bool buttons = opcode == 117;
    const auto sub = thread.readCode<std::uint8_t>(pos);
    const auto number = thread.readCode<std::uint8_t>(pos);
    const MenuTarget target = findMenu(buttons, number);
    // Null after a fault in the first reads. target keeps its own pointers, so branches that use
    // target.buttons test the fault themselves.
    ListMenu* menu = thread.m_codeFault ? nullptr : target.menu;
    KX3App* app = getApp();
    ScriptFieldMap* field = getFieldMap();
    // Operands first, in the order the sub-command lists them; then the act.
    switch (sub) {
    case 0: {
        const auto rows = thread.readCode<std::uint16_t>(pos);
        const auto size = thread.readCode<float>(pos);
        const auto style = thread.readCode<std::uint32_t>(pos);
        if (menu != nullptr && !thread.m_codeFault) {
            createMenu(target, rows, size, style);
        }
        break;
    }
    case 1: {
        const char* text = thread.readCodeString(pos);
        const auto value = thread.readCode<std::uint32_t>(pos);
        // Entries are changed only while the menu is not shown. On a shown menu the operands are
        // still read, to move pos past them, and the entry is dropped.
        if (menu != nullptr && !thread.m_codeFault && !menu->isShown()) {
            menu->addItem(text, value, 0, 0);
        }
        break;
    }
    case 2: {
        const auto flag = thread.readCode<std::uint8_t>(pos);
        const auto x = thread.readCode<std::int16_t>(pos);
        const auto y = thread.readCode<std::int16_t>(pos);
        const auto keep = thread.readCode<std::uint8_t>(pos);
        // The mode word goes to 0 when a button menu is shown and back to 1 when its decision has
        // been read in sub-command 4.
        if (buttons && app != nullptr && !thread.m_codeFault) {
            app->setModeWord(0);
        }
        if (menu != nullptr && !thread.m_codeFault) {
            showMenu(target, flag != 0, x, y, keep != 0);
        }
        break;
    }
    case 3:
        if (menu != nullptr) {
            // Counterpart of the hold that createMenu turned on. Outside event mode it is left on
            // here.
            if (script.m_eventMode != 0 && app != nullptr) {
                setMenuHold(*app, false);
            }
            menu->m_flags |= Window::kReleaseWhenClosed;
            menu->close(0.0f);
        }
        break;
    case 4: {
        const auto work = thread.readCode<std::uint8_t>(pos);
        if (menu != nullptr && !thread.m_codeFault) {
            if (!readDecision(script, target, work)) {
                thread.m_codeOffset = head;
                return 0;
            }
            if (buttons && app != nullptr) {
                app->setModeWord(1);
            }
        }
        break;
    }
    case 5: {
        const auto index = thread.readCode<std::int16_t>(pos);
        const auto value = thread.readCode<std::uint32_t>(pos);
        ListMenuEntry* entry = menu != nullptr && !menu->isShown() ? entryAt(*menu, index) : nullptr;
        if (entry != nullptr) {
            entry->value = value;
        }
        break;
    }
    case 6: {
        const auto index = thread.readCode<std::int16_t>(pos);
        ListMenuEntry* entry = menu != nullptr && !menu->isShown() ? entryAt(*menu, index) : nullptr;
        if (entry != nullptr) {
            entry->flags = 3;
        }
        break;
    }
    case 12:
        // One number, two unrelated jobs: for a button menu it places the menu, for a list menu it
        // sets the flags of one entry to 1.
        if (buttons) {
            float values[4];
            for (float& v : values) {
                v = typedFloat(script, thread, pos);
            }
            const auto chr = static_cast<std::uint16_t>(typedInt(script, thread, pos));
            const auto flag = thread.readCode<std::uint8_t>(pos);
            if (menu == nullptr || thread.m_codeFault || field == nullptr) {
                break;
            }
            // A character that resolves decides the placement. The camera is used, and flag
            // matters, only when none does.
            if (ScriptCharacter* character = script.resolveChara(chr, &thread, 0); character != nullptr) {
                field->placeWindowAtChara(menu, values, kButtonPlacementWidth, character);
            } else {
                field->placeWindowAtCamera(menu, values, kButtonPlacementWidth, flag != 0);
            }
        } else {
            const auto index = thread.readCode<std::int16_t>(pos);
            ListMenuEntry* entry = menu != nullptr && !menu->isShown() ? entryAt(*menu, index) : nullptr;
            if (entry != nullptr) {
                entry->flags = 1;
            }
        }
        break;
    case 7: {
        const auto value = thread.readCode<std::int16_t>(pos);
        if (menu != nullptr && !thread.m_codeFault && !menu->isShown() && menu->getCount() > 0) {
            markValue(*menu, value);
        }
        break;
    }
    case 8:
        if (buttons) {
            // Holds the script until a button menu has finished closing. For list menus the same
            // wait is sub-command 16.
            if (menu != nullptr && (menu->m_flags & Window::kClosing) != 0) {
                thread.m_codeOffset = head;
                return 0;
            }
        } else {
            const char* text = thread.readCodeString(pos);
            const auto value = thread.readCode<std::uint32_t>(pos);
            const std::int32_t a = typedInt(script, thread, pos);
            const std::int32_t b = typedInt(script, thread, pos);
            if (menu != nullptr && !thread.m_codeFault && !menu->isShown()) {
                char joined[kEntryTextSize];
                // Equal values put system text 35 in front of the entry, different ones text 34: 2
                // and 2 give 35, 2 and 3 give 34.
                std::snprintf(joined, sizeof joined, "%s%s", getSystemText(a == b ? 35 : 34), text);
                menu->addItem(joined, value, 0, 0);
            }
        }
        break;
    case 9:
    case 10:
    case 11:
        if (buttons) {
            float values[3];
            readFloatBits(thread, pos, values, 3);
            if (menu != nullptr && !thread.m_codeFault && field != nullptr) {
                // Modes 0 to 2 once more, from 9 to 11. List menus reach the same placement
                // through 19 to 21.
                field->placeWindow(sub - 9, menu, values);
            }
        } else if (sub == 9) {
            const char* text = thread.readCodeString(pos);
            const std::int32_t index = typedInt(script, thread, pos);
            if (menu != nullptr && !thread.m_codeFault && !menu->isShown()) {
                appendEntryText(*menu, index, text);
            }
        } else if (sub == 10) {
            if (target.saved != nullptr) {
                setSaved(target.saved, -1, -1);
            }
        } else {
            const std::int32_t row = typedInt(script, thread, pos);
            if (target.saved != nullptr && !thread.m_codeFault) {
                // Chooses the starting row without a decision having been read: a later show with
                // keep hands this row to setCursor, with -1 as the top row.
                setSaved(target.saved, static_cast<std::int16_t>(row), -1);
            }
        }
        break;
    case 13:
        if (buttons) {
            float values[4];
            for (float& v : values) {
                v = typedFloat(script, thread, pos);
            }
            if (target.buttons != nullptr && !thread.m_codeFault) {
                target.buttons->placementWidth = kButtonPlacementWidth;
                target.buttons->setVrPlacement(values[0], values[1], values[2], values[3]);
            }
        } else {
            const auto bits = thread.readCode<std::uint32_t>(pos);
            if (menu != nullptr && !thread.m_codeFault) {
                menu->m_flags |= bits;
            }
        }
        break;
    case 14:
        if (buttons) {
            const auto on = thread.readCode<std::uint8_t>(pos);
            if (menu != nullptr && !thread.m_codeFault) {
                menu->m_flags = on != 0 ? menu->m_flags | Window::kVrOverlay : menu->m_flags & ~Window::kVrOverlay;
            }
        } else {
            const auto bits = thread.readCode<std::uint32_t>(pos);
            if (menu != nullptr && !thread.m_codeFault) {
                // Clears exactly the bits named and leaves the rest: 0x0F with 0x05 becomes 0x0A.
                // Sub-command 13 is the setting side.
                menu->m_flags &= ~bits;
            }
        }
        break;
    case 15:
        if (buttons) {
            const auto on = thread.readCode<std::uint8_t>(pos);
            if (target.buttons != nullptr && !thread.m_codeFault) {
                target.buttons->buttonSwitch = on != 0;
            }
        } else if (menu != nullptr) {
            // Looks at the result without waiting, so an undecided menu gives its negative number
            // here. Unlike sub-command 4, it stores neither the cursor nor a work value.
            script.m_intResult = menu->getResult();
        }
        break;
    case 16:
        if (buttons) {
            const auto value = thread.readCode<std::uint32_t>(pos);
            if (target.buttons != nullptr && !thread.m_codeFault) {
                target.buttons->layoutValue = value;
            }
        } else if (menu != nullptr && (menu->m_flags & Window::kClosing) != 0) {
            thread.m_codeOffset = head;
            return 0;
        }
        break;
    case 17:
        if (!buttons) {
            const char* text = thread.readCodeString(pos);
            const auto icon = thread.readCode<std::uint16_t>(pos);
            const auto b = thread.readCode<std::uint8_t>(pos);
            const auto c = thread.readCode<std::uint8_t>(pos);
            const auto value = thread.readCode<std::uint32_t>(pos);
            if (menu != nullptr && !thread.m_codeFault && !menu->isShown()) {
                menu->addIconItem(text, icon, b, c, value);
            }
        }
        break;
    case 18:
        if (!buttons) {
            const char* text = thread.readCodeString(pos);
            const auto chr = thread.readCode<std::uint16_t>(pos);
            const auto value = thread.readCode<std::uint32_t>(pos);
            if (menu != nullptr && !thread.m_codeFault && !menu->isShown()) {
                addAffinityEntry(*menu, text, chr, value);
            }
        }
        break;
    case 19:
    case 20:
    case 21:
        if (!buttons) {
            float values[3];
            readFloatBits(thread, pos, values, 3);
            if (menu != nullptr && !thread.m_codeFault && field != nullptr) {
                field->placeWindow(sub - 19, menu, values);
            }
        }
        break;
    case 22:
        if (!buttons) {
            float values[4];
            readFloatBits(thread, pos, values, 4);
            const auto flag = thread.readCode<std::uint8_t>(pos);
            if (menu != nullptr && !thread.m_codeFault && field != nullptr) {
                field->placeWindowAtCamera(menu, values, menu->m_width, flag != 0);
            }
        }
        break;
    default:
        break;
    }
    return next(thread, pos);
}

}  // namespace

void registerMessageWindowCommands(ScriptCommand* scene) {
    scene[34] = msgShowCommand;
    scene[35] = msgLayoutCommand;
    scene[37] = msgCloseCommand;
    scene[41] = menuCommand;
    // Shares its handler with 41; the opcode passed in tells the two sets apart.
    scene[117] = menuCommand;
}

}  // namespace ScriptCommands
