/*
 * Stores a menu's entries, moves a cursor and a scroll position over them from pad input, and
 * draws them as sliding rows that fade at the edges. The chosen entry is scrollTop + cursorRow:
 * cursorRow counts from the first visible row. openAt() needs the entries in place, because it
 * measures them to size the window and then joins the draw list. After that update() takes input
 * while no scroll is running and advances the scroll, and drawing reads its progress. `result`
 * carries the outcome, and processInput() compares it before and after the input to decide on
 * callbacks and sounds.
 */
#include "game/draw/windows/list_menu.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstring>
#include <new>

#include "framework/core/text_helpers.h"
#include "game/app/kx3_app.h"
#include "game/draw/draw_math.h"
#include "game/draw/sprite_renderer.h"
#include "game/draw/three_slice.h"
#include "game/draw/windows/window_images.h"

namespace {

// The check-box marks "□" and "■" in UTF-8.
constexpr const char* kUnchecked = "\xE2\x96\xA1";
constexpr const char* kChecked = "\xE2\x96\xA0";

}  // namespace

// Null text becomes an owned empty string, so a null return means the allocation failed. The
// caller frees the copy with delete[].
char* ListMenu::copyText(const char* text) {
    const std::size_t size = text != nullptr ? std::strlen(text) + 1 : 1;
    char* copy = new (std::nothrow) char[size];
    if (copy != nullptr) {
        std::memcpy(copy, text != nullptr ? text : "", size);
    }
    return copy;
}

ListMenu::ListMenu() { textSize = 42.0f; }

ListMenu::~ListMenu() {
    ListMenu::release();
    // release() keeps the title, so it is freed here.
    delete[] m_title;
    m_title = nullptr;
}

// Leaves `count` alone: addItem() calls this halfway through growing the array and relies on the
// old count. Callers that empty the list reset it themselves.
void ListMenu::freeEntries() {
    for (std::uint32_t n = 0; n < m_stored; ++n) {
        delete[] m_entries[n].text;
    }
    delete[] m_entries;
    m_entries = nullptr;
    m_stored = 0;
}

void ListMenu::release() {
    freeEntries();
    Window::release();
}

// Back to an empty list with default margins and colours. The title text stays; its height is 0
// until layoutItems() measures it again.
void ListMenu::resetList() {
    result = kNoResult;
    visibleRows = 0;
    menuFlags = 0;
    cursorRow = 0;
    count = 0;
    scrollTop = 0;
    decideCallback = cancelCallback = cursorCallback = nullptr;
    freeEntries();
    titleHeight = rowHeight = 0;
    setOrigin(44.0f, 28.0f, 44.0f, 28.0f);
    scrolling = false;
    textColor = 0xffffffffu;
    shadowColor = 0xff000000u;
}

bool ListMenu::create(DrawList* list) {
    (void)Window::create(list);
    resetList();
    return true;
}

// Grows the array by one on each call, copying every text again, so a long list is cheaper through
// reserveItems() and appendItem(). Both allocations are made before the old array is touched: if
// either fails, the list stays as it was.
void ListMenu::addItem(const char* text, std::int64_t value, std::uint32_t flags, std::int64_t extra) {
    ListMenuEntry* grown = new (std::nothrow) ListMenuEntry[m_stored + 1];
    char* copy = copyText(text);
    if (grown == nullptr || copy == nullptr) {
        delete[] grown;
        delete[] copy;
        frameworkLog(1, "ListMenu::addItem: no memory for entry %u\n", m_stored);
        return;
    }
    for (std::uint32_t n = 0; n < m_stored; ++n) {
        grown[n] = m_entries[n];
        // The line above copied the pointer too. The entry needs its own text, because
        // freeEntries() below deletes the old ones.
        grown[n].text = copyText(m_entries[n].text);
    }
    grown[m_stored] = {copy, value, extra, flags, 1.0f};
    // Taken before freeEntries(), which sets m_stored to 0.
    const std::uint32_t stored = m_stored + 1;
    freeEntries();
    m_entries = grown;
    m_stored = stored;
    ++count;
}

// Prepares storage for n appendItem() calls and returns 0, or 13 when there is no memory. `count`
// restarts at 0 in every case. When the size is unchanged the old entries and their texts stay
// until appendItem() overwrites them; on failure the old storage is kept as well.
int ListMenu::reserveItems(std::uint32_t n) {
    count = 0;
    if (n == m_stored) {
        return 0;
    }
    if (n == 0) {
        freeEntries();
        return 0;
    }
    ListMenuEntry* storage = new (std::nothrow) ListMenuEntry[n];
    if (storage == nullptr) {
        return 13;
    }
    freeEntries();
    m_entries = storage;
    m_stored = n;
    return 0;
}

void ListMenu::appendItem(const char* text, std::int64_t value, std::uint32_t flags, std::int64_t extra) {
    // Only into storage reserved beforehand: the entry past the end is not ours.
    if (count < 0 || static_cast<std::uint32_t>(count) >= m_stored) {
        frameworkLog(1, "ListMenu::appendItem: entry %d is past the %u reserved\n", count, m_stored);
        return;
    }
    ListMenuEntry& entry = m_entries[count];
    // The slot may still hold a text from an earlier filling of the same storage.
    delete[] entry.text;
    entry = {copyText(text), value, extra, flags, 1.0f};
    ++count;
}

void ListMenu::addIconItem(const char* text, std::int32_t icon, std::int32_t x, std::int32_t y, std::int64_t value) {
    // Packs the icon number above two offset bytes. Icon 3 at (4, -2) becomes 3 * 65536 + 4 * 256
    // + 254 = 197886. drawText() reads the bytes back as signed, so offsets must lie within -128
    // to 127.
    const std::int64_t extra = static_cast<std::int64_t>(icon) * 65536 + (x & 0xff) * 256 + (y & 0xff);
    addItem(text, value, ListMenuEntry::kIcon, extra);
}

void ListMenu::setEntryText(std::int32_t index, const char* text) {
    if (index < 0 || static_cast<std::uint32_t>(index) >= m_stored) {
        return;
    }
    // Copied before the old text is deleted, so `text` may be the entry's own, and a failed
    // allocation keeps the old one.
    char* copy = copyText(text);
    if (copy == nullptr) {
        return;
    }
    delete[] m_entries[index].text;
    m_entries[index].text = copy;
}

// Unlike resetList(), keeps margins, colours and row height, for refilling a menu already set up.
void ListMenu::clearItems() {
    menuFlags = 0;
    cursorRow = 0;
    count = 0;
    result = kNoResult;
    visibleRows = 0;
    scrollTop = 0;
    decideCallback = cancelCallback = cursorCallback = nullptr;
    freeEntries();
}

void ListMenu::setTitle(const char* text) {
    // The old title goes first, so `text` must not point into it. Null or empty text leaves no
    // title, and layoutItems() then reserves no height for one.
    delete[] m_title;
    m_title = text != nullptr && text[0] != '\0' ? copyText(text) : nullptr;
}

// Bounded by the storage, not by `count`: after reserveItems() a slot not yet filled is also
// returned. A negative index gives null.
const ListMenuEntry* ListMenu::getEntry(std::int32_t index) const {
    return index >= 0 && static_cast<std::uint32_t>(index) < m_stored ? &m_entries[index] : nullptr;
}

const ListMenuEntry* ListMenu::getResultEntry() const { return getEntry(result); }

// 0 stands for "no entry" too, so a menu that uses 0 as a value must look at getResultEntry() to
// tell them apart.
std::int64_t ListMenu::getResultData() const {
    const ListMenuEntry* entry = getResultEntry();
    return entry != nullptr ? entry->value : 0;
}

// With duplicate values the first entry wins.
const ListMenuEntry* ListMenu::findEntry(std::int64_t value) const {
    for (std::uint32_t n = 0; n < m_stored; ++n) {
        if (m_entries[n].value == value) {
            return &m_entries[n];
        }
    }
    return nullptr;
}

const ListMenuEntry* ListMenu::getCursorEntry() const { return getEntry(getCursorIndex()); }

std::int64_t ListMenu::getCursorData() const {
    const ListMenuEntry* entry = getCursorEntry();
    return entry != nullptr ? entry->value : 0;
}

// Sets the result directly, with no callback, sound or check for a disabled entry. processInput()
// takes its old result at the start of each call, so it does not report this as a change.
std::int32_t ListMenu::selectCursorEntry() {
    result = static_cast<std::int16_t>(scrollTop + cursorRow);
    return result;
}

void ListMenu::getCursor(std::int16_t out[2]) const {
    out[0] = cursorRow;
    out[1] = scrollTop;
}

// Takes the pair in getCursor()'s order, row then top, so a saved position can be put back. Two -1
// values change nothing; a top of -1 with a row inside the view scrolls to the start.
void ListMenu::setCursor(const std::int16_t cursor[2]) {
    const std::int16_t row = cursor[0];
    const std::int16_t top = cursor[1];
    if (top == -1 && row == -1) {
        return;
    }
    if (top == -1 && row >= visibleRows) {
        cursorRow = row;
        // Here the row lies beyond the view, and the list scrolls down under it. Each pass moves
        // one step from cursorRow to scrollTop, so their sum still names the same entry. With 10
        // entries, 4 visible and the top at 0, row 6 ends at top 5, row 1; row 9 stops at top 6,
        // row 3, where the end of the list is reached.
        for (std::int32_t n = 0; n < count && scrollTop + visibleRows < count; ++n) {
            const std::int16_t before = cursorRow;
            ++scrollTop;
            --cursorRow;
            if (before <= 2) {
                break;
            }
        }
        return;
    }
    // With 10 entries and 4 visible, a top of 9 becomes 6, so that the last page is full.
    scrollTop = static_cast<std::int16_t>(std::min<std::int32_t>(std::max<std::int32_t>(top, 0), count - visibleRows));
    cursorRow = static_cast<std::int16_t>(std::min<std::int32_t>(row, std::max(visibleRows - 1, 0)));
}

// Scrolls to the start even when no entry has the value; the cursor row is left as it was in that
// case.
void ListMenu::setCursorByValue(std::int64_t value) {
    scrollTop = 0;
    std::int32_t found = -1;
    for (std::uint32_t n = 0; n < m_stored; ++n) {
        if (m_entries[n].value == value) {
            found = static_cast<std::int32_t>(n);
            break;
        }
    }
    if (found < 0) {
        return;
    }
    cursorRow = static_cast<std::int16_t>(found);
    const std::int32_t stored = static_cast<std::int32_t>(m_stored);
    const std::int32_t m = std::min<std::int32_t>(stored, visibleRows);
    // True from the last visible row on, so the entry found gets rows shown after it where the
    // list has them. With 10 entries and 4 visible, index 2 stays put, while index 3 ends at top
    // 2, row 1.
    if (found > m - 2) {
        for (std::int32_t n = 0; n < stored && m + scrollTop < stored; ++n) {
            const std::int16_t before = cursorRow;
            ++scrollTop;
            --cursorRow;
            if (before < 3) {
                break;
            }
        }
    }
}

// Kinds are 1 cursor, 2 decide, 3 cancel and 4 buzzer, in the table's order; other values are
// ignored.
void ListMenu::playSound(std::int32_t kind) {
    static constexpr std::uint16_t kSounds[] = {kSoundCursor, kSoundDecide, kSoundCancel, kSoundBuzzer};
    KX3App* app = getApp();
    if (app != nullptr && kind >= 1 && kind <= 4) {
        (void)app->playSe(kSounds[kind - 1], 1.0f);
    }
}

void ListMenu::decide() {
    // A normal choice ends input, since processInput() needs kActive; in check mode the menu stays
    // active so that more boxes can be switched. The flag is cleared before the callback, so a
    // callback that sets it again has its way.
    if ((menuFlags & kCheckMode) == 0) {
        m_flags &= ~kActive;
    }
    if (decideCallback != nullptr) {
        (void)decideCallback(this, result, 0);
    }
}

// The result changes after the callback, which therefore still sees the earlier one. The menu is
// used after the callback returns, so the callback must not delete it.
void ListMenu::onCancel() {
    if (cancelCallback != nullptr) {
        (void)cancelCallback(this, 0, 0);
    }
    result = kCancelled;
    playSound(3);
}

// Passes the row within the view, not the entry's index; a callback that needs the entry asks
// getCursorEntry().
void ListMenu::onCursorMove() {
    if (cursorCallback != nullptr) {
        (void)cursorCallback(this, cursorRow, userValue);
    }
}

// Moves the row first, scrolls once the row is at the top, and wraps to the end when neither can
// move. With kScrollOnly the cursor row stays and nothing wraps.
void ListMenu::cursorUp() {
    if ((m_flags & kScrollOnly) != 0) {
        if (scrollTop > 0) {
            --scrollTop;
        }
        return;
    }
    if (cursorRow > 0) {
        --cursorRow;
    } else if (scrollTop > 0) {
        --scrollTop;
    } else {
        KX3App* app = getApp();
        // Mode 1 is the one inputFires() uses for inputs outside repeatMask, so an input that
        // merely repeats does not wrap. With 10 entries and 4 visible the wrap lands on top 6, row
        // 3.
        if (app != nullptr && app->isPadAction(12, 1, true)) {
            scrollTop = static_cast<std::int16_t>(count - visibleRows);
            cursorRow = static_cast<std::int16_t>(visibleRows > 0 ? visibleRows - 1 : 0);
        }
    }
}

void ListMenu::cursorDown() {
    if ((m_flags & kScrollOnly) != 0) {
        // count - visibleRows is the furthest scroll position: beyond it the view would show blank
        // rows.
        if (scrollTop < count - visibleRows) {
            ++scrollTop;
        }
        return;
    }
    if (cursorRow < visibleRows - 1) {
        ++cursorRow;
    } else if (scrollTop < count - visibleRows) {
        ++scrollTop;
    } else {
        KX3App* app = getApp();
        if (app != nullptr && app->isPadAction(14, 1, true)) {
            scrollTop = 0;
            cursorRow = 0;
        }
    }
}

// Scrolls by a full view and keeps the cursor row; the row moves to the first one when the list is
// already at its start. With 4 visible, top 6 goes to 2, then 0, then the cursor jumps to row 0.
void ListMenu::pageUp() {
    if (scrollTop == 0) {
        cursorRow = 0;
    } else if (scrollTop > visibleRows) {
        scrollTop = static_cast<std::int16_t>(scrollTop - visibleRows);
    } else {
        scrollTop = 0;
    }
}

// The mirror of pageUp(), with the last step cut short. With 10 entries and 4 visible, the top
// goes 0, 4, 6, and a further press puts the cursor on row 3.
void ListMenu::pageDown() {
    if (count < visibleRows) {
        scrollTop = 0;
        cursorRow = static_cast<std::int16_t>(count - 1);
    } else if (scrollTop == count - visibleRows) {
        cursorRow = static_cast<std::int16_t>(visibleRows - 1);
    } else {
        scrollTop = static_cast<std::int16_t>(std::min<std::int32_t>(scrollTop + visibleRows, count - visibleRows));
    }
    // An empty list produces -1 above.
    if (cursorRow < 0) {
        cursorRow = 0;
    }
}

// Records the choice; processInput() sees the changed result and calls decide(). A disabled entry
// buzzes and leaves the result alone.
void ListMenu::select() {
    const std::int32_t index = getCursorIndex();
    if (index < 0 || static_cast<std::uint32_t>(index) >= m_stored) {
        return;
    }
    ListMenuEntry& entry = m_entries[index];
    if ((entry.flags & ListMenuEntry::kDisabled) != 0) {
        playSound(4);
        return;
    }
    if ((menuFlags & kCheckMode) != 0 && (entry.flags & ListMenuEntry::kCheckBox) != 0) {
        entry.flags ^= ListMenuEntry::kChecked;
    }
    result = static_cast<std::int16_t>(index);
}

// Ignored unless openAt() allowed it. The window is closed before onCancel() runs the callback, so
// the closing does not undo what the callback does to the window.
void ListMenu::cancel() {
    if ((menuFlags & kCancellable) == 0) {
        return;
    }
    Window::close(0.0f);
    onCancel();
}

// inputMask switches an input on at all, and repeatMask picks mode 2 over mode 1 for it.
// `gameAction` sends the number to checkAction() instead of isPadAction(), where `withStick` has
// no part.
bool ListMenu::inputFires(std::uint8_t bit, std::uint32_t padAction, bool gameAction, bool withStick) {
    if ((inputMask & bit) == 0) {
        return false;
    }
    KX3App* app = getApp();
    if (app == nullptr) {
        return false;
    }
    const std::uint32_t mode = (repeatMask & bit) != 0 ? 2 : 1;
    if (gameAction) {
        return app->checkAction(static_cast<std::int32_t>(padAction), mode);
    }
    return app->isPadAction(padAction, mode, withStick);
}

void ListMenu::processInput(float dt) {
    if ((m_flags & kFrozen) != 0) {
        return;
    }
    // Runs before the checks below, so the window keeps advancing while it takes no input.
    Window::update(dt);
    // A dt of 0 reads no input, which lets openAt() call update(0.0f) without the button press
    // that opened the menu acting on it. Both kOpen and kActive must be set.
    if (dt == 0.0f || (m_flags & (kOpening | kClosing)) != 0 || holdTime > 0.0f ||
        (m_flags & (kOpen | kActive)) != (kOpen | kActive)) {
        return;
    }
    const std::int16_t oldRow = cursorRow;
    const std::int16_t oldResult = result;
    const std::int16_t oldTop = scrollTop;
    // One input acts per frame, the first in this order: with up and select together, the cursor
    // moves and nothing is selected.
    if (inputFires(kInputUp, 12, false, stickMoves)) {
        cursorUp();
    } else if (inputFires(kInputDown, 14, false, stickMoves)) {
        cursorDown();
    } else if (inputFires(kInputPageUp, 15, false, stickMoves)) {
        pageUp();
    } else if (inputFires(kInputPageDown, 13, false, stickMoves)) {
        pageDown();
    } else if (inputFires(kInputSelect, 1000, true, false)) {
        select();
    } else if (inputFires(kInputCancel, 1001, true, false)) {
        cancel();
    } else if (inputFires(kInputAction3, 3, false, true)) {
        onPadAction3();
    } else if (inputFires(kInputAction0, 0, false, true)) {
        onPadAction0();
    }
    // Reacts to a change, so selecting the index that already stands in `result` calls nothing;
    // reset the result before the same entry is to be reported again.
    if (result >= 0 && result != oldResult) {
        decide();
    }
    // Read after decide(), whose callback may have altered the result. Cancelling is left out
    // because onCancel() has played its own sound, and quietFirstEntry mutes a choice of index 0.
    if (!silent && result != oldResult && result != kCancelled && (!quietFirstEntry || result != 0)) {
        playSound(2);
        return;
    }
    if (cursorRow != oldRow || scrollTop != oldTop) {
        playSound(1);
        onCursorMove();
    }
}

void ListMenu::update(float dt) {
    if ((m_flags & kFrozen) != 0) {
        return;
    }
    // While a scroll runs, processInput() is not called, so further moves wait until the rows have
    // settled. prevScrollTop is taken just before input and is where the slide starts from.
    if (!scrolling) {
        prevScrollTop = scrollTop;
        processInput(dt);
        if (scrollTop != prevScrollTop) {
            scrolling = true;
            scrollElapsed = 0.0f;
            scrollProgress = 0.0f;
        }
    }
    // Not an else: the frame that starts a scroll already advances it by dt. The elapsed time is
    // capped at the duration, so the progress ends at exactly 1 and the rows land on scrollTop.
    if (scrolling) {
        const float duration = std::abs(scrollTop - prevScrollTop) > 1 ? kPageScroll : kStepScroll;
        scrollElapsed = std::min(scrollElapsed + dt, duration);
        scrollProgress = scrollElapsed / duration;
        if (scrollProgress >= 1.0f) {
            scrolling = false;
        }
    }
}

// Sizes the window to its texts. The width is the widest of all stored entries, so scrolling
// cannot reveal a row too wide for it; the height adds up the visible number of rows. With a
// widest text of 300 plus 48 for a check box and margins of 44, the width is 436. rowHeight ends
// as the height of the last row measured, and drawing spaces every row by it.
void ListMenu::layoutItems() {
    KX3App* app = getApp();
    if (app == nullptr) {
        return;
    }
    const float size = textSize * textScale;
    FontMgr& fonts = app->getFontMgr();
    // The same pitch drawText() sets, so that measured and drawn widths agree; it is put back to
    // -1 at the end.
    fonts.setFixedPitch(79, 56);
    // The sizes a script's font size gives are summed wide: each row may
    // measure as much as the text measure answers.
    std::int64_t contentWidth = 0;
    for (std::uint32_t n = 0; n < m_stored; ++n) {
        std::int32_t width = 0;
        (void)app->getTextSize(m_entries[n].text, size, 1, &width, nullptr);
        std::int64_t wide = width;
        if ((m_entries[n].flags & ListMenuEntry::kCheckBox) != 0) {
            wide += 48;
        }
        contentWidth = std::max(contentWidth, wide);
    }
    std::int64_t total = 0;
    for (std::int32_t n = 0; n < visibleRows && static_cast<std::uint32_t>(n) < m_stored; ++n) {
        std::int32_t height = 0;
        (void)app->getTextSize(m_entries[n].text, size, 1, nullptr, &height);
        total += height;
        rowHeight = height;
    }
    if (m_title != nullptr) {
        std::int32_t width = 0;
        std::int32_t height = 0;
        (void)fonts.measureText(m_title, size, &width, &height, nullptr, 1.0f);
        contentWidth = std::max<std::int64_t>(contentWidth, width);
        total += height;
        titleHeight = height;
    } else {
        titleHeight = 0;
    }
    m_width = static_cast<float>(contentWidth) + marginLeft + marginRight;
    m_height = static_cast<float>(total) + marginTop + marginBottom;
    fonts.setFixedPitch(79, -1);
}

// Set a limit in visibleRows before calling this; 0 or more than there are entries shows them all.
// The steps are ordered: layoutItems() gives the size that centring needs, and the -2 rule then
// replaces the y just set, three rows giving 1080 - 237 = 843.
void ListMenu::openAt(std::int32_t x, std::int32_t y, bool cancellable) {
    if (visibleRows == 0 || visibleRows > count) {
        visibleRows = count;
    }
    // Equal positions and a finished progress make the menu open at its scroll position instead of
    // sliding there.
    prevScrollTop = scrollTop;
    scrollElapsed = scrollProgress = 1.0f;
    scrolling = false;
    KX3App* app = getApp();
    if (app != nullptr) {
        app->getFontMgr().setFixedPitch(79, -1);
    }
    layoutItems();
    buildFrame();
    setPosition(static_cast<float>(x), static_cast<float>(y), 0.0f);
    centerOnScreen(x == -1, y == -1);
    if (y == -2) {
        m_position[1] = 1080.0f - static_cast<float>(visibleRows) * 79.0f;
    }
    // Both VR flags are dropped on every opening, so they must be set after this call.
    m_flags &= ~(kClosing | kClearedByOpen | kVrPlacement | kVrOverlay);
    m_flags |= kVisible | kOpening | kOpen | kActive;
    // Fades in from the present opacity, so reopening a window that is still fading out does not
    // flash.
    alpha.start = alpha.current;
    alpha.target = 1.0f;
    alpha.duration = kFadeTime;
    alpha.elapsed = 0.0f;
    alpha.kind = 0;
    // Rewrites the cancel bit alone; kCheckMode and the others survive.
    menuFlags = static_cast<std::int16_t>(cancellable ? (menuFlags | kCancellable) : (menuFlags & ~kCancellable));
    if (app != nullptr) {
        (void)addToDrawList(this, &app->windowLists[0]);
    }
    update(0.0f);
}

// Draws from back to front: background, scroll bar, cursor bar, then text on top. Style 100 has no
// background.
void ListMenu::render() {
    if ((m_flags & kVisible) == 0) {
        return;
    }
    SpriteCameraGuard camera;
    setSpriteCamera(placement);
    if (style != 100) {
        drawBack();
    }
    if ((m_flags & kNoScrollBar) == 0) {
        drawScrollBar();
    }
    if ((m_flags & kNoCursorBar) == 0) {
        drawCursor();
    }
    drawText();
}

void ListMenu::drawText() {
    KX3App* app = getApp();
    if (app == nullptr) {
        return;
    }
    const bool placed = placement != nullptr;
    const float ox = marginLeft + (placed ? 0.0f : m_position[0]);
    float oy = marginTop + (placed ? 0.0f : m_position[1]);
    const float size = textSize * textScale;
    const float windowAlpha = m_colour[3];
    app->getFontMgr().setFixedPitch(79, 56);
    const float row = static_cast<float>(rowHeight);
    // Slides between the old and new scroll positions, cut to whole pixels. With rows of 60, going
    // from top 0 to 1 moves the offset from 0 to 60.
    const float offset = std::trunc(DrawMath::lerpCosine(scrollProgress, row * prevScrollTop, row * scrollTop));
    if (m_title != nullptr) {
        app->drawText(ox, oy, m_title, textColor, 0.0f, windowAlpha, size, 1.0f, shadowColor, 0.0f, 0, false, false,
                      nullptr, nullptr, nullptr, nullptr, nullptr, nullptr, nullptr, nullptr, nullptr, 1.0f, 3);
        oy += static_cast<float>(titleHeight);
    }
    const float half = row / 2.0f;
    for (std::uint32_t n = 0; n < m_stored; ++n) {
        const ListMenuEntry& entry = m_entries[n];
        const float rowY = static_cast<float>(n) * row - offset;
        if (rowY < -row || rowY >= row * static_cast<float>(visibleRows + 1)) {
            continue;
        }
        // Fades over half a row outside the view: with rows of 60, one at -15 gets (30 - 15) / 30
        // = 0.5. The test on `half` avoids dividing by zero when no row height has been measured.
        float t = 1.0f;
        if (half > 0.0f && rowY < 0.0f) {
            t = (half + rowY) / half;
        } else if (half > 0.0f && rowY >= row * static_cast<float>(visibleRows - 1)) {
            t = (half - (rowY - row * static_cast<float>(visibleRows - 1))) / half;
        }
        const float rowAlpha = std::max(0.0f, t) * windowAlpha;
        char marked[512];
        const char* shown = entry.text != nullptr ? entry.text : "";
        if ((entry.flags & ListMenuEntry::kCheckBox) != 0) {
            // The mark is put in front of the text in a fixed buffer; snprintf cuts off what does
            // not fit.
            std::snprintf(marked, sizeof marked, "%s%s", (entry.flags & ListMenuEntry::kChecked) != 0 ? kChecked : kUnchecked,
                          shown);
            shown = marked;
        }
        if ((entry.flags & ListMenuEntry::kIcon) != 0) {
            // Undoes addIconItem()'s packing: 197886 gives icon 3, dx 4 and, from the byte 254, dy
            // -2.
            const std::uint32_t spec = static_cast<std::uint32_t>(entry.extra);
            const std::int32_t icon = static_cast<std::int32_t>(spec >> 16);
            const float dx = static_cast<float>(static_cast<std::int8_t>(spec >> 8));
            const float dy = static_cast<float>(static_cast<std::int8_t>(spec));
            float u0 = 0.0f, v0 = 0.0f, u1 = 1.0f, v1 = 1.0f;
            Zizuz::PRendering::PTexture2D* texture = app->getIconTexture(icon, &u0, &v0, &u1, &v1, 0.0f, 0.0f, false);
            if (texture == nullptr) {
                texture = WindowImages::get(icon < 400 ? WindowImages::kIcons : WindowImages::kIcons2, 256.0f, 256.0f)
                              .texture;
            }
            const float white[4] = {1.0f, 1.0f, 1.0f, rowAlpha};
            const float side = textSize * 1.2f;
            (void)drawTexture(texture, ox + dx, oy + rowY + dy, 0.0f, 0.0f, side, side, u0, v0, u1, v1, 0.0f, white,
                              nullptr, 0);
        }
        app->drawText(ox, oy + rowY, shown, textColor, 0.0f, rowAlpha, size, 1.0f, shadowColor, 0.0f, 0, false, false,
                      nullptr, nullptr, nullptr, nullptr, nullptr, nullptr, nullptr, nullptr, nullptr,
                      (entry.flags & ListMenuEntry::kDimmed) != 0 ? 0.5f : 1.0f, 3);
    }
    app->getFontMgr().setFixedPitch(79, -1);
}

void ListMenu::drawCursor() { drawCursorBar(nullptr); }

// A null texture takes the sheet that belongs to the style.
void ListMenu::drawCursorBar(Zizuz::PRendering::PTexture2D* texture) {
    KX3App* app = getApp();
    if (app == nullptr) {
        return;
    }
    const float row = static_cast<float>(rowHeight);
    if (style == 2) {
        const WindowImages::Image image = WindowImages::get(WindowImages::kWindow3, 2048.0f, 1024.0f);
        const float white[4] = {1.0f, 1.0f, 1.0f, m_colour[3]};
        // This style reaches 55 pixels past the window on each side, hence the 110 added to the
        // width.
        drawThreeSlice(texture != nullptr ? texture : image.texture, m_position[0] - 55.0f,
                       m_position[1] + marginTop + static_cast<float>(titleHeight) + cursorRow * row, m_width + 110.0f,
                       32.0f, 1536.0f, 256.0f, 112.0f, 32.0f, 112.0f, white, nullptr, row, 1.0f, 0);
        return;
    }
    const WindowImages::Image image = WindowImages::get(WindowImages::kWindow1, 256.0f, 256.0f);
    const bool placed = placement != nullptr;
    // Half the average side margin: margins of 44 and 44 give 22, and the bar is 44 narrower than
    // the window.
    const float inset = (marginLeft + marginRight) / 4.0f;
    const float x = inset + (placed ? 0.0f : m_position[0]);
    // Moves the bar up by half of what the row exceeds the text size, 9 pixels for a row of 60 and
    // text of 42.
    const float y = marginTop + static_cast<float>(titleHeight) + cursorRow * row - (row - textSize) / 2.0f +
                    (placed ? 0.0f : m_position[1]);
    // appTimeSin swings below zero: the pulse stays a valid alpha.
    const float pulse = std::clamp((app->appTimeSin(1.0f) + 0.65f) * m_colour[3], 0.0f, 1.0f);
    const float white[4] = {1.0f, 1.0f, 1.0f, pulse};
    drawThreeSlice(texture != nullptr ? texture : image.texture, x, y, m_width - 2.0f * inset, 48.0f, 0.0f, 288.0f, 48.0f, 48.0f, 48.0f, white,
                   nullptr, row, 1.0f, 0);
}

// Draws nothing when every entry fits; the test on `count` also protects the divisions below.
void ListMenu::drawScrollBar() {
    if (visibleRows >= count || count <= 0) {
        return;
    }
    const WindowImages::Image image = WindowImages::get(WindowImages::kWindow1, 256.0f, 256.0f);
    const float iw = image.width;
    const float ih = image.height;
    const float x = m_position[0] + m_width;
    const float y = m_position[1];
    const float h = std::max(0.0f, m_height);
    // One 24-pixel-wide slice. Track and thumb are each built from two ends of 45 and a 6-texel
    // middle that is stretched, the track from column 96 and the thumb from column 120.
    auto piece = [&](float top, float height, float srcX, float srcTop, float srcBottom) {
        (void)drawTexture(image.texture, x, top, 0.0f, 0.0f, 24.0f, height, srcX / iw, srcTop / ih, (srcX + 24.0f) / iw,
                          srcBottom / ih, 0.0f, m_colour, nullptr, 0);
    };
    const float middle = std::max(0.0f, h - 90.0f);
    piece(y, 45.0f, 96.0f, 384.0f, 429.0f);
    piece(y + 45.0f, middle, 96.0f, 429.0f, 435.0f);
    piece(y + 45.0f + middle, 45.0f, 96.0f, 435.0f, 480.0f);
    // The thumb's share of the height is the visible share of the entries: 5 of 20 at height 400
    // gives 100. Each scrolled row then moves it 400 / 20 = 20, so at the last position, 15, it
    // spans 300 to 400. Its two ends already take 90, so for a shorter length the next line
    // reduces the step per row.
    const float length = std::max(32.0f, static_cast<float>(visibleRows) * h / static_cast<float>(count));
    const float top = y + (h - std::max(0.0f, 90.0f - length)) / static_cast<float>(count) * scrollTop;
    const float thumbMiddle = std::max(0.0f, length - 90.0f);
    piece(top, 45.0f, 120.0f, 384.0f, 429.0f);
    piece(top + 45.0f, thumbMiddle, 120.0f, 429.0f, 435.0f);
    piece(top + 45.0f + thumbMiddle, 45.0f, 120.0f, 435.0f, 480.0f);
}
